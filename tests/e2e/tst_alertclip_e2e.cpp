// The alert clip viewer end to end: the real main window under X, signed in with the demo account against
// the simulated service, whose alerts of today are set for the test (newest first): a photo, a clip, a clip
// with three pictures, a clip whose addresses have expired, a clip encrypted under another password (all
// of the own camera "Front door") and a clip of the shared camera "Garage". The viewer shows the photo's
// decrypted picture and saves it; plays the clip on the surface (moving pictures, position, seek, end,
// sound); shows the strip of three and saves the clip with its pictures; shows the expired and the
// undecryptable clips' messages; steps with the arrow keys; refuses to delete the shared camera's alert
// (Delete disabled, a forged delete answered "Delete Fail"); deletes own alerts until "No Alerts Today";
// and after a restart the deleted alerts stay away and the watched marks stay. No log holds a secret. The
// full-screen buttons show the state the video area is in, however full screen begins or ends.
//
// LUMADESK_SHOTS_DIR=folder saves screenshots of the viewer there.

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include "AlertClipOverlay.h"
#include "AlertMsgListView.h"
#include "CameraShowMgr.h"
#include "E2EClient.h"
#include "FFprobe.h"
#include "GlobalApplication.h"
#include "GlobalSetting.h"
#include "LogSecrets.h"
#include "LoginPageChild.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RecordingFileChooser.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "SliderVideoShowAlertMsg.h"
#include "UICameraShowWidgetDDraw.h"
#include "UICameraVideoShowCommonTip.h"
#include "UIMainFrameAlertMsgList.h"
#include "UIVideoShowAlertMsg.h"
#include "UIVideoShowAlertMsgState.h"
#include "interface/IUIQZVideoShowMain.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Key of the account in the service's "alerts" and "alerts_deleted" sections and in the client's
// per-user paths, so it has to be the id the demo account signs in with.
const qint64 kUserId = 1000001;
const char* const kCamA = "RAZ-100001-DEMOA";       // "Front door", own
const char* const kCamShared = "RAZ-100003-DEMOC";  // "Garage", shared with the account
// The picture passwords pair with pictures by position in SetAlerts: the yard password with
// alert_yard.jpg, the door password with alert_door.png, and the third with the strip's last
// picture, which is the yard file again under a key of its own. kClipPwd is announced as video_pwd
// for each clip.
const char* const kYardPwd = "Pq8w2Ey6Rt1Yu5Io";
const char* const kDoorPwd = "Zx7c4Vb1Nm8As5Df";
const char* const kThirdPwd = "Mn3b5Vc7Xz9Lk2Jh";
const char* const kClipPwd = "Vk3p9QmZ2xR7tL4c";

void SaveShot(QWidget* pWidget, const QString& strName) {
    // Does nothing unless the variable is set, so the rows can call it unconditionally. grab()
    // renders the widget with its children, which leaves out separate top-level windows.
    const QString dir = qEnvironmentVariable("LUMADESK_SHOTS_DIR");
    if (!dir.isEmpty() && pWidget) {
        QDir().mkpath(dir);
        pWidget->grab().save(QDir(dir).filePath(strName + ".png"));
    }
}

// The whole screen, with the floating windows (the thumbnail strip) over the main window.
void SaveScreenShot(const QString& strName) {
    const QString dir = qEnvironmentVariable("LUMADESK_SHOTS_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(dir).filePath(strName + ".png"));
    }
}

// The tolerance is strict and per channel: 100 against 123 passes, 100 against 124 does not. It
// absorbs the small colour shifts of scaling a picture into the widget.
bool Near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) < 24 && qAbs(a.green() - b.green()) < 24 && qAbs(a.blue() - b.blue()) < 24;
}

// How full screen begins or ends.
enum EFullScreenWay { kByButton, kByDoubleClick, kByEsc };

// Rows of the list, by what the test set.
enum { kPhoto, kClip, kStrip, kExpired, kWrongPwd, kShared, kRowCount };

}  // namespace

// One client and one simulated service live through the whole class, and Qt Test runs the private
// slots in the order they are declared, so the rows build on each other. The opening rows mark the
// alerts as watched, the shared-camera row takes that alert off the service, the restart row
// deletes the undecryptable clip and checks the watched marks, the next row empties the list, and
// the last one stops the client before it searches its files. Moving a row or running one alone
// changes what it finds.
class TestAlertClipE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    // Stopped and started again in the restart row, which is why the helpers below look their
    // widgets up on each call and keep no pointers.
    QZClient* m_pClient = nullptr;
    CRecordingFileChooser m_chooser;
    QString m_strSaveDir;
    // Seconds since the epoch, indexed by the item enum. The time is the identity of an alert
    // here: RowOf and ShownTime compare by it, so the six values have to differ.
    qint64 m_aiTimes[kRowCount] = {};
    // Kept because the same number appears as Expires= in the media addresses, where the expired
    // row searches for it.
    qint64 m_i64ExpiredAt = 0;
    // One entry for each dialog AnswerDialog has answered, its label texts joined by '|'. A row
    // that counts dialogs clears it first.
    QStringList m_listDialogTexts;

    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pClient, szName);
    }
    CUIMainFrameAlertMsgList* Page() { return Child<CUIMainFrameAlertMsgList>("page_alertmsglist"); }
    QStackedWidget* ListStack() { return Page()->findChild<QStackedWidget*>("stackedWidget"); }
    CAlertMsgListViewModel* Model() { return Page()->GetModel(); }
    CUIVideoShowAlertMsg* Viewer() { return Child<CUIVideoShowAlertMsg>("widget_alertMsgVideo"); }
    template <typename T>
    T* ViewerChild(const char* szName) {
        // Aborts the run on a wrong object name instead of returning null, as the callers use the
        // result without a check.
        T* pChild = Viewer()->findChild<T*>(szName);
        if (!pChild) {
            qFatal("no viewer child %s", szName);
        }
        return pChild;
    }
    QPushButton* Button(const char* szName) { return ViewerChild<QPushButton>(szName); }
    QString Duration() { return ViewerChild<QLabel>("label_duration")->text(); }
    CUICameraShowWidgetDDraw* Surface() { return ViewerChild<CUICameraShowWidgetDDraw>("widget_video"); }
    CUIVideoShowAlertMsgState* State() { return ViewerChild<CUIVideoShowAlertMsgState>("widget_alertMsgState"); }
    int VideoPage() {
        auto* pArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
        // Gives -1 while the interface is not registered, so a polling comparison goes on waiting
        // instead of crashing.
        return pArea ? pArea->GetCurrentPage() : -1;
    }
    // The state widget's overlay as text. The rows expect "-" over a plainly shown picture,
    // "loading", "text:" with a message, or "retry:" with a message when the retry button is
    // offered.
    QString Overlay() { return globalAlertClipOverlay(State()); }
    QString TipText() {
        CUICameraVideoShowCommonTip* pTip = Viewer()->GetCommonTip();
        return pTip ? pTip->findChild<QLabel*>("label")->text() : QString();
    }
    // Item numbers equal row numbers just while the list is complete; deletions shift the rows, so
    // the row is searched by time. The result -1 also serves as the proof that an alert is gone.
    int RowOf(int iItem) {
        for (int i = 0; i < Model()->rowCount(); ++i) {
            QString strName;
            QImage thumbnail;
            STRU_QZLOGIC_ALERTMSG_INFO alert;
            Model()->GetAlertMsg(i, &strName, &thumbnail, &alert);
            if (alert.time == uint(m_aiTimes[iItem])) {
                return i;
            }
        }
        return -1;
    }
    // Opens an alert as a user would, by a real click in the list, and returns once the viewer
    // holds that alert and the video area shows the alert page.
    void OpenItem(int iItem) {
        const int iRow = RowOf(iItem);
        QVERIFY2(iRow >= 0, qPrintable(QString("item %1 not listed").arg(iItem)));
        CAlertMsgListView* pView = Page()->GetListView();
        // A row outside the viewport has a rectangle outside it too, and a click there would miss.
        // The click goes to the viewport because visualRect() is in its coordinates.
        pView->scrollTo(Model()->index(iRow));
        QTest::mouseClick(pView->viewport(), Qt::LeftButton, {}, pView->visualRect(Model()->index(iRow)).center());
        QTRY_COMPARE_WITH_TIMEOUT(Viewer()->GetCurrentAlertMsg().time, uint(m_aiTimes[iItem]), 5000);
        QTRY_COMPARE(VideoPage(), DEF_VIDEOSHOW_PAGE_ALERTMSG);
    }
    // The delete rows read 0 as no alert being open.
    uint ShownTime() { return Viewer()->GetCurrentAlertMsg().time; }
    // Answers the next common dialog (OK or Cancel) once it is up, keeping its text.
    void AnswerDialog(bool bOk) {
        // Has to be armed before the action that opens the dialog. The timer ticks in whatever
        // event loop runs, including a modal dialog's own, while the test function itself cannot
        // go on. One call answers one dialog; a second dialog needs a second call.
        auto* pTimer = new QTimer(this);
        connect(pTimer, &QTimer::timeout, this, [this, pTimer, bOk] {
            // With no modal widget up, or one of another class, the cast gives null and the next
            // tick looks again.
            auto* pDlg = qobject_cast<CQZCommonShowDlg*>(QApplication::activeModalWidget());
            if (!pDlg) {
                return;
            }
            // Stopped before the answer, because the answer may run an event loop in which a
            // further tick would answer the following dialog as well. The timer is deleted later
            // since this is its own timeout handler.
            pTimer->stop();
            pTimer->deleteLater();
            // The texts are read before the button slot runs, while the dialog is sure to be
            // there.
            QStringList listTexts;
            for (QLabel* pLabel : pDlg->findChildren<QLabel*>()) {
                if (!pLabel->text().isEmpty()) {
                    listTexts << pLabel->text();
                }
            }
            m_listDialogTexts << listTexts.join('|');
            if (bOk) {
                pDlg->slot_btnClickOK();
            } else {
                pDlg->slot_btnClickCancel();
            }
        });
        pTimer->start(20);
    }
    int MediaRequests(const QString& strNeedle = QString()) {
        int iCount = 0;
        // Counts requests for alert media whose query contains the needle. The default empty
        // needle is contained in any string, so without an argument all requests under
        // /media/alerts/ count.
        for (const QJsonValue& request : m_sim.Requests()) {
            const QJsonObject object = request.toObject();
            iCount +=
                object["path"].toString().startsWith("/media/alerts/") && object["query"].toString().contains(strNeedle)
                    ? 1
                    : 0;
        }
        return iCount;
    }
    // The hmac and media signature values the service saw so far.
    QSet<QString> m_setSecrets;
    // Adds to the set instead of replacing it, so the values from before and after the restart are
    // both searched for in the end.
    void CollectSecrets() {
        for (const QJsonValue& request : m_sim.Requests()) {
            const QUrlQuery query(request.toObject()["query"].toString());
            for (const char* szName : {"hmac", "Signature", "accessToken"}) {
                // Decoded, so that the plain value is looked for and not its percent-encoded form.
                // Values under 8 characters are left out, as they could match unrelated text by
                // chance.
                const QString strValue = query.queryItemValue(szName, QUrl::FullyDecoded);
                if (strValue.size() >= 8) {
                    m_setSecrets << strValue;
                }
            }
        }
    }
    // The mean absolute difference of two pictures of the same size, per channel.
    static double Difference(const QImage& a, const QImage& b) {
        // Pictures that cannot be compared count as equal, so a missing or resized grab fails the
        // caller's check for movement instead of passing it.
        if (a.size() != b.size() || a.isNull()) {
            return 0;
        }
        double dSum = 0;
        for (int y = 0; y < a.height(); y += 4) {
            for (int x = 0; x < a.width(); x += 4) {
                const QColor ca = a.pixelColor(x, y);
                const QColor cb = b.pixelColor(x, y);
                dSum += qAbs(ca.red() - cb.red()) + qAbs(ca.green() - cb.green()) + qAbs(ca.blue() - cb.blue());
            }
        }
        // Each fourth pixel in both directions is sampled. For 640 x 360 that is 160 * 90 pixels
        // with 3 channels, so the sum is divided by 43200.
        return dSum / ((a.width() / 4) * (a.height() / 4) * 3);
    }

    bool SetAlerts() {
        const QDateTime now = QDateTime::currentDateTime();
        const qint64 i64SecondsToday = now.time().msecsSinceStartOfDay() / 1000;
        // The oldest of the six lies 6 steps back, and with a step of at most an eighth of the day
        // so far it still falls on today. At 00:02:00 the step is 120 / 8 = 15 s and the oldest
        // alert is from 00:00:30; from 00:04:00 on the step stays at 30 s.
        const qint64 i64Step = qMin<qint64>(30, i64SecondsToday / 8);
        // In the first 8 seconds of the day the division gives 0, which would put all alerts at
        // the same second. The caller then skips the test.
        if (i64Step < 1) {
            return false;
        }
        for (int i = 0; i < kRowCount; ++i) {
            // Item 0 is the newest, so the enum's order is the order of the list; the arrow-key
            // row depends on that.
            m_aiTimes[i] = now.toSecsSinceEpoch() - (i + 1) * i64Step;
        }
        // All clips share one media file, one clip password and 250 ms; they differ in sub-type,
        // time, pictures and picture passwords. The 250 comes back in the deletion record of the
        // shared-camera row and has to stay the same there.
        auto clip = [this](int iItem, int iSubType, const QJsonArray& pictures, const QString& strPicPwd) {
            return QJsonObject{
                {"type", 0},           {"sub_type", iSubType},     {"time", m_aiTimes[iItem]}, {"ms", 250},
                {"message", "Alert"},  {"clip", "alert_clip.mp4"}, {"pictures", pictures},     {"video_pwd", kClipPwd},
                {"pic_pwd", strPicPwd}};
        };
        // Type 2 with pictures and no clip, where the clips have type 0.
        QJsonObject photo{{"type", 2},          {"sub_type", 3},      {"time", m_aiTimes[kPhoto]},
                          {"ms", 10},           {"message", "Photo"}, {"pictures", QJsonArray{"alert_yard.jpg"}},
                          {"pic_pwd", kYardPwd}};
        QJsonObject expired = clip(kExpired, 1, {"alert_door.png"}, kDoorPwd);
        m_i64ExpiredAt = now.toSecsSinceEpoch() - 3600;
        expired["expires_at"] = m_i64ExpiredAt;
        QJsonObject wrong = clip(kWrongPwd, 2, {"alert_door.png"}, kDoorPwd);
        // The service encrypts under this password while the alert still announces the usual ones,
        // so the download succeeds and the decryption fails.
        wrong["encrypt_pwd"] = "Another-Key-0000";
        QJsonObject shared = clip(kShared, 1, {"alert_yard.jpg"}, kYardPwd);
        // Marks the alert as one of a shared camera; the deletion record written later carries the
        // same category.
        shared["category"] = 1;
        // The strip's passwords are joined by commas in the order of its pictures. Changing one
        // list means changing the other.
        const QJsonObject cameras{
            {kCamA, QJsonArray{photo, clip(kClip, 1, {"alert_door.png"}, kDoorPwd),
                               clip(kStrip, 4, {"alert_yard.jpg", "alert_door.png", "alert_yard.jpg"},
                                    QString("%1,%2,%3").arg(kYardPwd, kDoorPwd, kThirdPwd)),
                               expired, wrong}},
            {kCamShared, QJsonArray{shared}}};
        // Partner alerts are emptied as well, since initTestCase expects exactly the rows set
        // here.
        return m_sim.SetSection("partner_alerts", QJsonObject()) &&
               m_sim.SetSection("alerts", QJsonObject{{QString::number(kUserId), cameras}});
    }

    void StartClient() { QVERIFY(globalStartE2EClient(m_pClient, QSize(1300, 860))); }
    void StopClient() { globalStopE2EClient(m_pClient); }
    void SignInAndOpenAlerts() {
        QVERIFY(globalSignInE2E(m_pClient));
        // The devices come in after the sign-in, so the list is opened once at least four of them
        // are known. The restart row goes through the same wait.
        QTRY_VERIFY_WITH_TIMEOUT(CQZUserInfoMgr::GetInstance()->GetDeviceMap().size() >= 4, 10000);
        QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ListStack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
    }

private slots:
    void initTestCase() {
        // Lets SDL play sound on a machine without an audio device. It has to be in the
        // environment before the client opens its audio.
        qputenv("SDL_AUDIODRIVER", "dummy");
        QVERIFY(m_sim.Start());
        // No sign-in advert: its modal popup would come whenever its reply does, in the middle of a row's dialogs.
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig().isEmpty());
        // The alerts are set before the client starts, so its first fetch already brings them. A
        // skip here skips all rows, as none could work without the alerts.
        if (!SetAlerts()) {
            QSKIP("too close after midnight for distinct alerts of today");
        }
        // Inside the home folder, so the search for secrets in the last row covers the saved files
        // too.
        m_strSaveDir = QDir::home().filePath("AlertSaves");
        QVERIFY(QDir().mkpath(m_strSaveDir));
        // The folder the chooser hands out when the viewer asks where to save.
        m_chooser.m_strFolder = m_strSaveDir;
        globalPrepareE2EClient();
        // From here on the service's record holds just what this client asks for.
        QVERIFY(m_sim.ClearRequests());
        StartClient();
        SignInAndOpenAlerts();
        QCOMPARE(Model()->rowCount(), int(kRowCount));
    }

    // Stops the client in runs where the last row did not get as far as its own stop.
    void cleanupTestCase() { StopClient(); }

    void photoShowsItsPictureAndSaves() {
        OpenItem(kPhoto);
        // The decrypted picture, without the mask: the colours of the fixture's picture.
        const QImage original(CSimService::ProgramFolder() + "/sim-fixtures/media/alerts/alert_yard.jpg");
        // Waits for the size of the original and not for just any cover, so that another picture
        // shown in the meantime does not end the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!State()->GetCover().isNull() && State()->GetCover().size() == original.size(), 10000);
        QCOMPARE(Overlay(), QString("-"));
        QVERIFY(!State()->IsMaskShown());
        const QImage shot = State()->grab().toImage();
        const QRect rect = State()->GetCoverRect();
        // Scaling leaves the middle of a picture in the middle, so the centre of the cover's
        // rectangle can be held against the centre of the original whatever the widget's size.
        QVERIFY(Near(shot.pixelColor(rect.center()), original.pixelColor(original.width() / 2, original.height() / 2)));
        SaveShot(m_pClient, "alertclip_photo");
        QTRY_VERIFY(Button("pushButton_SaveAlertMsgVideo")->isEnabled());
        QTest::mouseClick(Button("pushButton_SaveAlertMsgVideo"), Qt::LeftButton);
        // Camera name, underscore, the alert's local time to the second. The file is checked right
        // after the click, so this row also requires the save to be finished when the click
        // returns.
        const QString strFile =
            QDir(m_strSaveDir)
                .filePath("Front door_" + QDateTime::fromSecsSinceEpoch(m_aiTimes[kPhoto]).toString("yyyyMMddhhmmss") +
                          ".jpg");
        QVERIFY2(QFile::exists(strFile), qPrintable(strFile));
        QCOMPARE(QImage(strFile).size(), original.size());
        QCOMPARE(TipText(), QString("Success"));
        // The chosen folder has to be stored as the setting for the save path.
        QString strStored;
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH, strStored));
        QCOMPARE(strStored, m_strSaveDir);
    }

    void clipPlaysOnTheSurface() {
        OpenItem(kClip);
        // Either state is right at this point: a quick download may have created the player before
        // the check runs.
        QVERIFY(Overlay() == "loading" || Viewer()->HasPlayer());
        QTRY_VERIFY_WITH_TIMEOUT(Viewer()->HasPlayer(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(Surface()->HasFrame(), 10000);
        // Page 0 holds the video surface, page 1 the still picture; the strip row switches between
        // the two.
        QCOMPARE(ViewerChild<QStackedWidget>("stackedWidget_video")->currentIndex(), 0);
        // The label stands for a whole second, far longer than the polling interval, so the wait
        // cannot miss it. The two grabs are taken at seconds 1 and 2, about a second of movement
        // apart.
        QTRY_COMPARE_WITH_TIMEOUT(Duration(), QString("00:01/00:05"), 5000);
        const QImage first = Surface()->grab().toImage();
        const int iSliderFirst = ViewerChild<CSliderVideoShowAlertMsg>("horizontalSlider")->value();
        QTRY_COMPARE_WITH_TIMEOUT(Duration(), QString("00:02/00:05"), 5000);
        const QImage second = Surface()->grab().toImage();
        // A mean of 2 levels per channel is the least change taken as movement; a frozen picture
        // gives 0.
        QVERIFY2(Difference(first, second) > 2.0, "the pictures do not move");
        QVERIFY(ViewerChild<CSliderVideoShowAlertMsg>("horizontalSlider")->value() > iSliderFirst);
        SaveShot(m_pClient, "alertclip_playing");
        // Sound on and off.
        QTest::mouseClick(Button("pushButton_mute"), Qt::LeftButton);
        QVERIFY(Button("pushButton_unMute")->isVisible());
        QTest::mouseClick(Button("pushButton_unMute"), Qt::LeftButton);
        QVERIFY(Button("pushButton_mute")->isVisible());
        // The end: paused, the duration on both sides, the slider at its end.
        QTRY_VERIFY_WITH_TIMEOUT(Viewer()->IsPlayEnd(), 8000);
        QCOMPARE(Duration(), QString("00:05/00:05"));
        // The slider runs from 0 to 99, so 99 is the end and not one step before it.
        QCOMPARE(ViewerChild<CSliderVideoShowAlertMsg>("horizontalSlider")->value(), 99);
        QVERIFY(Button("pushButton_alertVideoPlay")->isVisible());
        // Play starts again from 0.
        QTest::mouseClick(Button("pushButton_alertVideoPlay"), Qt::LeftButton);
        // Checked without waiting: the slider has to be back at 0 when the click returns, before
        // the first new position arrives.
        QCOMPARE(ViewerChild<CSliderVideoShowAlertMsg>("horizontalSlider")->value(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(Duration(), QString("00:01/00:05"), 5000);
        // Seeking past the middle (60 / 99 of 5 s): second 4 comes within about a second, where playing on
        // would take three.
        ViewerChild<CSliderVideoShowAlertMsg>("horizontalSlider")->setValue(60);
        QTRY_COMPARE_WITH_TIMEOUT(Duration(), QString("00:04/00:05"), 1800);
        // The slider follows whole seconds in integer arithmetic: 4 * 99 / 5 = 396 / 5 = 79.
        QCOMPARE(ViewerChild<CSliderVideoShowAlertMsg>("horizontalSlider")->value(), 4 * 99 / 5);
    }

    void stripOfThreePicturesAndSaveWithThem() {
        OpenItem(kStrip);
        CUIVideoShowAlertMsgImgTumb* pStrip = Viewer()->GetThumbnailStrip();
        QVERIFY(pStrip);
        // Tile 0 stands for the clip, tiles 1 and 2 for the second and third picture.
        QCOMPARE(pStrip->Tiles().size(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(pStrip->isVisible(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(Viewer()->IsPlaying() && Surface()->HasFrame(), 15000);
        // The addresses have the same indices as the tiles. Both pictures have to be ready before
        // the save below, which is expected to write them.
        const QStringList listUrls = Viewer()->GetCurrentAlertMsg().videoImageUrl;
        QTRY_COMPARE_WITH_TIMEOUT(pStrip->GetItem(listUrls.at(1)).state, int(enum_alertvideo_state_ready), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(pStrip->GetItem(listUrls.at(2)).state, int(enum_alertvideo_state_ready), 10000);
        // Taken from the screen because the strip is a floating window that a grab of the main
        // window would leave out.
        SaveScreenShot("alertclip_strip");
        // A picture tile pauses the clip and shows the picture.
        QTest::mousePress(pStrip->Tiles().at(1), Qt::LeftButton);
        QVERIFY(!Viewer()->IsPlaying());
        QCOMPARE(ViewerChild<QStackedWidget>("stackedWidget_video")->currentIndex(), 1);
        QCOMPARE(Overlay(), QString("-"));
        const QImage door(CSimService::ProgramFolder() + "/sim-fixtures/media/alerts/alert_door.png");
        QCOMPARE(State()->GetCover().size(), door.size());
        // Save: the clip (5 s, as the fixture's) and the two pictures.
        QTest::mouseClick(Button("pushButton_SaveAlertMsgVideo"), Qt::LeftButton);
        const QString strBase =
            QDir(m_strSaveDir)
                .filePath("Front door_" + QDateTime::fromSecsSinceEpoch(m_aiTimes[kStrip]).toString("yyyyMMddhhmmss"));
        QVERIFY(QFile::exists(strBase + ".mp4"));
        // The options make ffprobe print the bare number of seconds. Output that is no number
        // converts to 0 and fails the comparison with 5.
        const ffprobe::Result format = ffprobe::run("ffprobe", {"-v", "error", "-show_entries", "format=duration",
                                                                "-of", "default=nw=1:nk=1", strBase + ".mp4"});
        QVERIFY(format.ok);
        QVERIFY2(qAbs(format.out.trimmed().toDouble() - 5.0) < 0.2, format.out.constData());
        // The suffix is the picture's index in the alert. Index 0 belongs to the clip's own tile,
        // so no _0 file may appear.
        QCOMPARE(QImage(strBase + "_1.jpg").size(), door.size());
        QVERIFY(!QImage(strBase + "_2.jpg").isNull());
        QVERIFY(!QFile::exists(strBase + "_0.jpg"));
        QCOMPARE(TipText(), QString("Success"));
        // Saving several files must not have asked for the name of a single one; such questions
        // are recorded with the prefix "file:".
        QVERIFY(m_chooser.m_listAsked.filter(QRegularExpression("^file:")).isEmpty());
        // Back on the clip's tile the clip can play on.
        QTest::mousePress(pStrip->Tiles().at(0), Qt::LeftButton);
        QCOMPARE(ViewerChild<QStackedWidget>("stackedWidget_video")->currentIndex(), 0);
        QVERIFY(Button("pushButton_alertVideoPlay")->isEnabled());
    }

    void expiredAndUndecryptableClips() {
        // Taken before either clip is opened, so the last check shows that the undecryptable clip
        // did reach the media service.
        const int iBefore = MediaRequests();
        OpenItem(kExpired);
        QTRY_COMPARE_WITH_TIMEOUT(Overlay(), QString("text:The link has expired, please retry after refreshing"), 5000);
        // No retry is offered here, since the same expired address would fail again; the message
        // points to a refresh.
        QVERIFY(!State()->findChild<QPushButton*>("pushButton_retry")->isVisible());
        SaveShot(m_pClient, "alertclip_expired");
        // The client has to notice the expiry by itself, without asking the service. The '&'
        // closes the number, so a longer one with the same beginning does not match.
        QCOMPARE(MediaRequests(QString("Expires=%1&").arg(m_i64ExpiredAt)), 0);

        OpenItem(kWrongPwd);
        // The message speaks of the download although the data arrives: a clip that cannot be
        // decrypted is reported in the same way.
        QTRY_COMPARE_WITH_TIMEOUT(Overlay(), QString("retry:Unable to download"), 15000);
        QVERIFY(State()->findChild<QPushButton*>("pushButton_retry")->isVisible());
        QVERIFY(MediaRequests() > iBefore);
    }

    void arrowKeysStepThroughTheList() {
        OpenItem(kClip);
        // Key 3 steps down to the older alert and key 2 up to the newer one, when the second
        // argument is 1. With 0 nothing may move: after the call with (3, 0), one step up from the
        // strip has to land on the clip.
        CCameraShowMgr::GetInstance()->OnGlobalKeyEvent(3, 1);
        QTRY_COMPARE(ShownTime(), uint(m_aiTimes[kStrip]));
        CCameraShowMgr::GetInstance()->OnGlobalKeyEvent(3, 0);
        CCameraShowMgr::GetInstance()->OnGlobalKeyEvent(2, 1);
        QTRY_COMPARE(ShownTime(), uint(m_aiTimes[kClip]));
        CCameraShowMgr::GetInstance()->OnGlobalKeyEvent(2, 1);
        QTRY_COMPARE(ShownTime(), uint(m_aiTimes[kPhoto]));
        // The photo is the top row, so a further step up neither wraps round nor closes the alert
        // and just brings the tip.
        CCameraShowMgr::GetInstance()->OnGlobalKeyEvent(2, 1);
        QCOMPARE(ShownTime(), uint(m_aiTimes[kPhoto]));
        QCOMPARE(TipText(), QString("There's no more"));
    }

    void sharedCameraCannotDelete() {
        OpenItem(kShared);
        QVERIFY(!Button("pushButton_removeAlertMsg")->isEnabled());
        // A forged delete: the service refuses it.
        const int iDeletes = m_sim.Requests("/us/v4/alert/events").size();
        m_listDialogTexts.clear();
        // Answers the question whether to delete; the second call below answers the failure
        // message. Each is armed when its dialog is due.
        AnswerDialog(true);
        // Calls the slot directly, as the disabled button would swallow a click. Queued, so that
        // the dialog opens from the event loop while the test is already polling.
        QMetaObject::invokeMethod(Viewer(), "slot_btnClickAlertMsgVideoDelete", Qt::QueuedConnection);
        QTRY_COMPARE_WITH_TIMEOUT(m_listDialogTexts.size(), 1, 5000);
        AnswerDialog(true);
        QTRY_COMPARE_WITH_TIMEOUT(m_listDialogTexts.size(), 2, 15000);
        QVERIFY2(m_listDialogTexts.at(1).contains("Delete Fail"), qPrintable(m_listDialogTexts.at(1)));
        // The refused delete is sent again, as every failed delete, before it is reported.
        QVERIFY(m_sim.Requests("/us/v4/alert/events").size() > iDeletes);
        // A refused delete must leave the alert in the list.
        QVERIFY(RowOf(kShared) >= 0);
        // The shared alert goes from the service (the test removes it there), so the list can empty.
        QJsonObject section = m_sim.Section("alerts").toObject();
        QJsonObject cameras = section[QString::number(kUserId)].toObject();
        cameras.remove(kCamShared);
        section[QString::number(kUserId)] = cameras;
        QVERIFY(m_sim.SetSection("alerts", section));
        // The record has to name the very alert that was set: camera, type, sub-type, category,
        // and the time in milliseconds made of the seconds times 1000 plus the 250 ms given by
        // SetAlerts.
        QVERIFY(m_sim.SetSection(
            "alerts_deleted", QJsonObject{{QString::number(kUserId),
                                           QJsonArray{QJsonObject{{"uid", kCamShared},
                                                                  {"type", 0},
                                                                  {"sub_type", 1},
                                                                  {"time_ms", double(m_aiTimes[kShared] * 1000 + 250)},
                                                                  {"category", 1}}}}}));
        QTest::mouseClick(Page()->findChild<QPushButton*>("pushButton_refresh"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ListStack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(RowOf(kShared), -1, 10000);
    }

    // The viewer's full-screen buttons show the state the video area is in, however full screen begins or
    // ends: by the buttons, by a double click on the picture, by Esc.
    void fullScreenButtonsFollowTheArea_data() {
        QTest::addColumn<int>("enter");
        QTest::addColumn<int>("leave");
        QTest::newRow("buttons") << int(kByButton) << int(kByButton);
        QTest::newRow("double clicks") << int(kByDoubleClick) << int(kByDoubleClick);
        // Full screen is entered by the button here, since Esc can end it but not begin it.
        QTest::newRow("Esc") << int(kByButton) << int(kByEsc);
    }
    void fullScreenButtonsFollowTheArea() {
        QFETCH(int, enter);
        QFETCH(int, leave);
        OpenItem(kPhoto);
        auto* pArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
        QVERIFY(pArea);
        // A failed check returns from the function early. The guard then still ends full screen,
        // so the next data row starts in the frame.
        const auto backInTheFrame = qScopeGuard([pArea] { pArea->ToggleFullScreen(false); });
        QPushButton* pFullScreen = Button("pushButton_ShowFullScreen");
        QPushButton* pRestore = Button("pushButton_ShowNormal");
        QTRY_VERIFY(pFullScreen->isVisible() && !pRestore->isVisible());

        if (enter == kByButton) {
            QTest::mouseClick(pFullScreen, Qt::LeftButton);
        } else {
            // The double click goes to the state widget because a photo is open, and its picture
            // is drawn there and not on the video surface.
            QTest::mouseDClick(State(), Qt::LeftButton);
        }
        // The viewer has to come along into full screen, so its visibility is checked together
        // with the state.
        QTRY_VERIFY(pArea->IsFullScreen() && Viewer()->isVisible());
        QTRY_VERIFY2(pRestore->isVisible() && !pFullScreen->isVisible(),
                     "in full screen the button still offers full screen");

        if (leave == kByButton) {
            QTest::mouseClick(pRestore, Qt::LeftButton);
        } else if (leave == kByDoubleClick) {
            QTest::mouseDClick(State(), Qt::LeftButton);
        } else {
            // The window is asked for at this moment, as the viewer's top-level window may be
            // another one in full screen.
            QTest::keyClick(Viewer()->window(), Qt::Key_Escape);
        }
        QTRY_VERIFY(!pArea->IsFullScreen() && Viewer()->isVisible());
        QTRY_VERIFY2(pFullScreen->isVisible() && !pRestore->isVisible(),
                     "back in the frame the button still offers to restore");
    }

    void leavingThePageStopsThePlayer() {
        OpenItem(kClip);
        // Leaving has to be tested on a clip that really plays, so both the player and a first
        // picture are awaited.
        QTRY_VERIFY_WITH_TIMEOUT(Viewer()->HasPlayer() && Surface()->HasFrame(), 15000);
        QTest::mouseClick(Button("pushButton_backoff"), Qt::LeftButton);
        QTRY_COMPARE(VideoPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
        QVERIFY(!Viewer()->HasPlayer());
        QVERIFY(!Surface()->HasFrame());
        QVERIFY(!Surface()->IsVideoWindowShown());
        // The player is gone (no handler call comes after its stop), so no more pictures reach the surface;
        // the next queued events change nothing either.
        QApplication::processEvents();
        QVERIFY(!Surface()->HasFrame());
    }

    void deleteOneThenRestart() {
        // The undecryptable clip goes; after a restart it stays away and the opened alerts stay watched.
        OpenItem(kWrongPwd);
        const int iRows = Model()->rowCount();
        // Armed before the queued click, whose confirmation dialog holds up the event that opened
        // it until it is answered.
        AnswerDialog(true);
        QMetaObject::invokeMethod(Button("pushButton_removeAlertMsg"), "click", Qt::QueuedConnection);
        QTRY_COMPARE_WITH_TIMEOUT(Model()->rowCount(), iRows - 1, 10000);
        QCOMPARE(RowOf(kWrongPwd), -1);
        // The viewer goes on to another alert after a delete. Waiting for it lets the delete run
        // to its end before the client is stopped.
        QTRY_VERIFY_WITH_TIMEOUT(ShownTime() != 0 && ShownTime() != uint(m_aiTimes[kWrongPwd]), 5000);
        CollectSecrets();
        StopClient();
        StartClient();
        SignInAndOpenAlerts();
        // The count shows that the fetch after the restart did not bring the deleted alert back.
        QCOMPARE(Model()->rowCount(), iRows - 1);
        QCOMPARE(RowOf(kWrongPwd), -1);
        // The four alerts left of six: the shared one and the undecryptable one are gone. Earlier
        // rows opened each of these, and that has to have marked them as watched for good.
        for (int iItem : {kPhoto, kClip, kStrip, kExpired}) {
            const int iRow = RowOf(iItem);
            QVERIFY(iRow >= 0);
            QVERIFY2(Model()->data(Model()->index(iRow), Qt::UserRole).value<STRU_QZLOGIC_ALERTMSG_INFO_UI>().watched,
                     qPrintable(QString("item %1").arg(iItem)));
        }
        SaveShot(m_pClient, "alertclip_restart");
    }

    void deleteOwnAlertsUntilNoneIsLeft() {
        m_listDialogTexts.clear();
        // Starts at the newest alert; from there the viewer moves on by itself after each delete,
        // and the loop opens nothing.
        OpenItem(kPhoto);
        QVERIFY(Button("pushButton_removeAlertMsg")->isEnabled());
        const int iBefore = m_sim.Requests("/us/v4/alert/events").size();
        // Fixed before the loop, as the model shrinks in it. With 4 rows the expected counts are
        // 3, 2, 1 and 0.
        const int iRows = Model()->rowCount();
        for (int iDeleted = 0; iDeleted < iRows; ++iDeleted) {
            // Read before the delete, because the viewer then changes to the next alert and this
            // time is needed to check the request.
            const uint uiTime = ShownTime();
            AnswerDialog(true);
            QMetaObject::invokeMethod(Button("pushButton_removeAlertMsg"), "click", Qt::QueuedConnection);
            QTRY_VERIFY2_WITH_TIMEOUT(Model()->rowCount() == iRows - iDeleted - 1,
                                      qPrintable(QString("rows %1, shown %2, dialogs %3, deletes %4")
                                                     .arg(Model()->rowCount())
                                                     .arg(ShownTime())
                                                     .arg(m_listDialogTexts.join(" / "))
                                                     .arg(m_sim.Requests("/us/v4/alert/events").size() - iBefore)),
                                      10000);
            const QJsonArray deletes = m_sim.Requests("/us/v4/alert/events");
            // Exactly one request for each accepted delete; repeats are for refused ones. The
            // requests of the earlier rows are in iBefore.
            QCOMPARE(deletes.size(), iBefore + iDeleted + 1);
            const QJsonObject request = deletes.last().toObject();
            QCOMPARE(request["method"].toString(), QString("DELETE"));
            // The query carries the events as a percent-encoded JSON array, which is decoded
            // before it is parsed.
            const QJsonArray events =
                QJsonDocument::fromJson(
                    QUrlQuery(request["query"].toString()).queryItemValue("events", QUrl::FullyDecoded).toUtf8())
                    .array();
            QCOMPARE(events.size(), 1);
            // The request gives milliseconds, so the integer division drops the alert's ms part:
            // the photo's 10 or a clip's 250.
            QCOMPARE(qint64(events.at(0).toObject()["time"].toDouble()) / 1000, qint64(uiTime));
            // After the last delete there is no next alert, and the welcome page is expected
            // instead.
            if (iDeleted + 1 < iRows) {
                // The next alert opens.
                QTRY_VERIFY_WITH_TIMEOUT(ShownTime() != uiTime && ShownTime() != 0, 5000);
            }
        }
        QTRY_COMPARE(VideoPage(), DEF_VIDEOSHOW_PAGE_WELCOME);
        QCOMPARE(ListStack()->currentIndex(), DEF_ALERTMSGLIST_PAGE_EMPTY);
        QCOMPARE(Page()->findChild<QLabel*>("label_5")->text(), QString("No Alerts Today"));
        SaveShot(m_pClient, "alertclip_none_left");
    }

    void logsHoldNoSecretsAndFilesAreOwnersOnly() {
        CollectSecrets();
        // The token is read while the client is still signed in, before it is stopped.
        m_setSecrets << kSimPassword << QString::fromStdWString(CQZUserInfoMgr::GetInstance()->GetUserInfo().token);
        // Stopped before the search, so that the files are looked at after the client's last
        // writes.
        StopClient();
        QStringList listSecrets = m_setSecrets.values();
        // An empty string is contained in any file and would report a find where there is none.
        listSecrets.removeAll(QString());
        // Guards against an empty search: with hardly any values collected, finding none of them
        // would prove nothing.
        QVERIFY(listSecrets.size() > 5);
        const QString error = globalFindSecretInFiles({QDir::homePath()}, listSecrets);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const QString& strPath : {globalGetAlertMsgDbPath(kUserId), globalGetAlertVideoPath(kUserId)}) {
            QVERIFY2(QFile::exists(strPath), qPrintable(strPath));
            // The mask keeps the read and write bits of group and others, and none of them may be
            // set on the database or the video path.
            QCOMPARE(QFile::permissions(strPath) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ReadOther | QFileDevice::WriteOther),
                     QFileDevice::Permissions());
        }
    }
};

// The client's application object, which turns Esc into the end of full screen.
int main(int argc, char** argv) {
    CGlobalApplication app(argc, argv);
    // Declared after the application object, so it is destroyed first, while the application still
    // exists.
    TestAlertClipE2E test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_alertclip_e2e.moc"
