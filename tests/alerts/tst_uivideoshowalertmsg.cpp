// The alert clip viewer on the offscreen platform, against the recording doubles of the alert controller,
// the list page and the video area, with a recording clip player and with the real clip player on the
// simulated service's clip (heard through SDL's disk driver): the header, the render table, download and picture
// results, playback (end, positions, seeking, sound), keys, retry, delete and save.

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <thread>

#include "AlertClipOverlay.h"
#include "AlertListFixture.h"
#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "LogicAlertMsg.h"
#include "QZCommonShowDlg.h"
#include "RecordingFileChooser.h"
#include "SafeFileName.h"
#include "SimService.h"
#include "SliderVideoShowAlertMsg.h"
#include "SwscaleReference.h"
#include "UICameraShowWidgetDDraw.h"
#include "UICameraVideoShowCommonTip.h"
#include "UIVideoShowAlertMsg.h"
#include "UIVideoShowAlertMsgState.h"

namespace {

// Log of the running test that the recording players write to. It is set in init and goes back to
// null in cleanup only after the viewer has been destroyed, so the "player.delete" of a player
// still open lands in a live list. While it is null the calls are dropped.
QStringList* g_pPlayerLog = nullptr;
// Answer of open() for the recording players. It is read when the viewer opens the player, so a
// test that wants a failure must set it before it delivers the download result; init puts it back
// to true.
bool g_bPlayerOpens = true;

// Writes each call as text such as "player.seekToSeconds(0)", so that a test can compare order and
// arguments as a string list. It raises no events itself: length, position, end and error reach
// the viewer only because a test calls its slots or emits its signal.
class CRecordingClipPlayer : public IAlertClipPlayer {
public:
    explicit CRecordingClipPlayer(const std::string& strAddress) {
        Log("new(" + QString::fromStdString(strAddress) + ")");
    }
    ~CRecordingClipPlayer() override { Log("delete"); }
    void setHandler(pbase::QZPlayViewHandler*) override { Log("setHandler"); }
    bool open(float fSpeed) override {
        Log(QString("open(%1)").arg(fSpeed));
        return g_bPlayerOpens;
    }
    void play() override { Log("play"); }
    void togglePause() override { Log("togglePause"); }
    // Four fixed decimals keep the text stable for fractions that do not end: slider value 33 of
    // 99 is logged as 0.3333.
    void seekToFraction(double dFraction) override { Log(QString("seekToFraction(%1)").arg(dFraction, 0, 'f', 4)); }
    void seekToSeconds(int64_t i64Seconds) override { Log(QString("seekToSeconds(%1)").arg(i64Seconds)); }
    void setMute(int iVolume) override { Log(QString("setMute(%1)").arg(iVolume)); }
    void stop() override { Log("stop"); }

private:
    static void Log(const QString& strCall) {
        if (g_pPlayerLog) {
            g_pPlayerLog->append("player." + strCall);
        }
    }
};

QStringList g_listCommonDlg;
// Replaces the common dialog function and answers OK at once, without an event loop. An entry is
// the text and the buttons, as in "Delete Fail|" and the OK button's value. The question before a
// delete does not come through here; it is a real modal dialog, which AnswerDialog clicks.
int RecordCommonDlg(const QString& strText, int iButtons) {
    g_listCommonDlg << QString("%1|%2").arg(strText).arg(iButtons);
    return DEF_COMMONDLG_RESULT_OK;
}

// The list page double whose previous and next answers are set by the test.
class CStepAlertList : public CRecordingAlertList {
public:
    using CRecordingAlertList::CRecordingAlertList;
    // Answer of both steps: false means the end of the list, where the viewer shows its "There's
    // no more" tip.
    bool m_bMore = false;
    bool SelectPrevious() override {
        // The base is called for its log entry, which the arrow key test reads back; the answer
        // comes from m_bMore instead.
        CRecordingAlertList::SelectPrevious();
        return m_bMore;
    }
    bool SelectNext() override {
        CRecordingAlertList::SelectNext();
        return m_bMore;
    }
};

// Expected texts are made from this value with QDateTime in local time, never written out, so the
// tests do not depend on the time zone of the machine.
const uint kTime = 1767265200;  // 2026-01-01 11:00:00 UTC

}  // namespace

// Each test runs one path: Show hands an alert to the viewer, whose requests land in the fixture's
// log; the test plays the controller and calls the result slot itself; the viewer then makes a
// player through the factory, whose calls land in m_playerLog. What the user would see is read
// from the child widgets by object name. Fixture, list and viewer are made anew for each test,
// while the folders, the chooser and the dialog recorder serve the whole run.
class TestUIVideoShowAlertMsg : public QObject {
    Q_OBJECT

    std::unique_ptr<CAlertListFixture> m_pFixture;
    // Registered with the fixture's registry as a plain pointer, so the viewer has to go before it
    // and the fixture after it, as cleanup does.
    std::unique_ptr<CStepAlertList> m_pList;
    std::unique_ptr<CUIVideoShowAlertMsg> m_pViewer;
    QStringList m_playerLog;
    // Stands for the user in file and folder dialogs: m_listFiles and m_listFolders hold the
    // answers to come, m_listAsked the questions put. With no answer waiting, a question counts as
    // cancelled.
    CRecordingFileChooser m_chooser;
    QTemporaryDir m_dir;
    // Kept apart from m_dir, because cleanup empties that folder and several tests count the files
    // in it.
    QTemporaryDir m_soundDir;
    // Reads the whole file again at each call, since SDL goes on appending to it while a clip
    // plays. Before the file exists the result is empty.
    QByteArray PlayedSound() {
        QFile played(m_soundDir.filePath("played.raw"));
        return played.open(QIODevice::ReadOnly) ? played.readAll() : QByteArray();
    }
    // An empty array counts as all zero too. A check for silence therefore has to wait for some
    // bytes first, while a wait for sound simply goes on as long as nothing new has been written.
    static bool AllZero(const QByteArray& bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return byte == 0; });
    }

    // A missing child ends the whole run with its name in the message, so callers use the pointer
    // without a check. Both the type and the object name must match.
    template <typename T>
    T* Child(const char* szName) {
        T* pChild = m_pViewer->findChild<T*>(szName);
        if (!pChild) {
            qFatal("no child %s", szName);
        }
        return pChild;
    }
    QPushButton* Button(const char* szName) { return Child<QPushButton>(szName); }
    QString Text(const char* szName) { return Child<QLabel>(szName)->text(); }
    // The whole seconds the position label shows ("mm:ss/mm:ss").
    int ShownSeconds() {
        // Takes the part before the slash: "01:05/01:05" gives 1 * 60 + 5 = 65. Text that does not
        // parse gives -1, which keeps a wait for "at least n seconds" waiting.
        const QTime shown = QTime::fromString(Text("label_duration").section(u'/', 0, 0), QStringLiteral("mm:ss"));
        return shown.isValid() ? shown.minute() * 60 + shown.second() : -1;
    }
    // Page 0 holds the video surface, page 1 the state widget with its cover, mask and overlay.
    int Page() { return Child<QStackedWidget>("stackedWidget_video")->currentIndex(); }
    CUIVideoShowAlertMsgState* State() { return Child<CUIVideoShowAlertMsgState>("widget_alertMsgState"); }
    // The overlay as one string: "loading", "text:" or "retry:" with the message shown, and "-"
    // when there is nothing over the cover.
    QString Overlay() { return globalAlertClipOverlay(State()); }
    CSliderVideoShowAlertMsg* Slider() { return Child<CSliderVideoShowAlertMsg>("horizontalSlider"); }
    // Hands out the calls since the last time and empties the log, so each comparison covers one
    // step only. Calling it and dropping the result discards the calls of a preparing step.
    QStringList PlayerCalls() {
        QStringList listCalls = m_playerLog;
        m_playerLog.clear();
        return listCalls;
    }

    // One plain colour, so that a single pixel tells which picture ended up in the cover or in a
    // tile.
    static QPixmap Picture(const QColor& colour) {
        QImage image(160, 90, QImage::Format_RGB32);
        image.fill(colour);
        return QPixmap::fromImage(image);
    }
    // Reads the user info singleton at the time of the call; a test that changes a camera must
    // commit the change before it calls Show.
    static STRU_DEVICE_INFO Device(const QString& strUid) {
        STRU_DEVICE_INFO device;
        CQZUserInfoMgr::GetInstance()->GetDeviceInfoByDID(strUid, &device);
        return device;
    }
    static STRU_QZLOGIC_ALERTMSG_INFO ClipAlert(uint uiTime = kTime, int iType = enum_alertmsg_type_move,
                                                const QStringList& listPictures = {"https://m/pic0.jpg"}) {
        STRU_QZLOGIC_ALERTMSG_INFO alert =
            CAlertListFixture::Alert("CAM1", uiTime, iType, listPictures, {"pw0", "pw1", "pw2"});
        alert.videoUrl = "https://m/clip.mp4";
        alert.video_pwd = "vpw";
        return alert;
    }
    static STRU_QZLOGIC_ALERTMSG_INFO StripAlert() {
        // Three pictures bring up the strip. The time is 100 s later, so the viewer takes it for a
        // new alert even when ClipAlert() is already showing.
        return ClipAlert(kTime + 100, enum_alertmsg_type_move,
                         {"https://m/pic0.jpg", "https://m/pic1.jpg", "https://m/pic2.jpg"});
    }
    void Show(const STRU_QZLOGIC_ALERTMSG_INFO& alert, const QString& strUid = "CAM1", QPixmap picture = QPixmap()) {
        // A null picture is replaced by a red one. Tests of an alert without its picture therefore
        // have to call ShowAlertMsg directly.
        m_pViewer->ShowAlertMsg(Device(strUid), picture.isNull() ? Picture(Qt::red) : picture, alert);
    }
    // Shows a clip alert whose download succeeded: the recording player is open.
    void ShowPlaying() {
        Show(ClipAlert());
        m_pViewer->slot_downloadAlertMsgVideoResult("https://m/clip.mp4", enum_alertmsg_media_ok, "x");
        // Drops the calls that opened the player, so that a test's first comparison sees only its
        // own step.
        PlayerCalls();
    }
    // Answers the next modal common dialog with OK or Cancel once it is up.
    void AnswerDialog(bool bOk) {
        // Has to be armed before the click, since the click does not return until the dialog is
        // closed. The timer then fires inside the dialog's own event loop and looks every 10 ms
        // whether the dialog is up.
        auto* pTimer = new QTimer(this);
        connect(pTimer, &QTimer::timeout, this, [pTimer, bOk] {
            if (auto* pDlg = qobject_cast<CQZCommonShowDlg*>(QApplication::activeModalWidget())) {
                // Stopped before the button is clicked, so that one call answers one dialog. The
                // timer is deleted later because this code still runs inside its timeout signal.
                pTimer->stop();
                pTimer->deleteLater();
                if (bOk) {
                    pDlg->slot_btnClickOK();
                } else {
                    pDlg->slot_btnClickCancel();
                }
            }
        });
        pTimer->start(10);
    }
    QString TipText() {
        CUICameraVideoShowCommonTip* pTip = m_pViewer->GetCommonTip();
        // No tip gives an empty string, so a test that expects a text fails on the comparison and
        // not on a null pointer.
        return pTip ? pTip->findChild<QLabel*>("label")->text() : QString();
    }

private slots:
    void initTestCase() {
        // SDL's disk driver: the played sound lands in a file, so "Unmute" can be heard.
        QVERIFY(m_dir.isValid());
        QVERIFY(m_soundDir.isValid());
        // The environment must be in place before SDL opens its audio device, which the real
        // player does in one of the later tests.
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(m_soundDir.filePath("played.raw")));
        globalSetShowCommonDlgFunc(RecordCommonDlg);
    }

    void init() {
        m_pFixture = std::make_unique<CAlertListFixture>();
        m_pList = std::make_unique<CStepAlertList>(&m_pFixture->log);
        // The list is registered and the player factory set before the viewer is made, so the
        // viewer finds the doubles from the start and cannot reach a real player.
        m_pFixture->registry.Register(DEF_QZ_INTERFACE_ID_UIALERTMSGLIST, m_pList.get());
        m_playerLog.clear();
        g_pPlayerLog = &m_playerLog;
        g_bPlayerOpens = true;
        CUIVideoShowAlertMsg::SetPlayerFactory([](const std::string& strAddress) {
            return std::unique_ptr<IAlertClipPlayer>(new CRecordingClipPlayer(strAddress));
        });
        m_pViewer = std::make_unique<CUIVideoShowAlertMsg>();
        m_pFixture->registry.Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG, m_pViewer.get());
        m_pViewer->resize(762, 543);
        // The viewer must really be on screen: isVisible of a child is false under a hidden
        // parent, and key presses are ignored while the viewer is hidden.
        m_pViewer->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pViewer.get()));
        // Cleared after the viewer has been built and shown, so that anything it asked for on the
        // way does not count in a test.
        m_pFixture->log.clear();
        g_listCommonDlg.clear();
        m_chooser.Clear();
        // A stored folder that exists lets Save write without asking; the test of the folder
        // question overwrites this setting.
        globalWriteSetting(DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH, m_dir.path());
    }
    void cleanup() {
        // The viewer goes first, while the log, the list and the fixture it may still call are
        // alive.
        m_pViewer.reset();
        // A null factory stands for the real player, as the real player test uses it; init sets
        // the recording one again.
        CUIVideoShowAlertMsg::SetPlayerFactory(nullptr);
        g_pPlayerLog = nullptr;
        m_pList.reset();
        m_pFixture.reset();
        // Several tests shorten the timers, and the scale is global.
        globalSetTimerScale(1);
        // The folder outlives the single test, and a file left at a default name would make the
        // next Save ask for a name.
        for (const QString& strFile : QDir(m_dir.path()).entryList(QDir::Files)) {
            QFile::remove(m_dir.filePath(strFile));
        }
    }

    // ---- header ----

    void header_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("blue");
        QTest::addColumn<bool>("typeLabel");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("deletable");
        const QString strTime = QDateTime::fromSecsSinceEpoch(kTime).toString("hh:mm:ss");
        // A memomotion alert shows a span instead of one time: from the alert's time to its
        // timeOriginal, which header() sets one hour later.
        const QString strMemo = QDateTime::fromSecsSinceEpoch(kTime).toString("yyyy/MM/dd hh:mm") + " - " +
                                QDateTime::fromSecsSinceEpoch(kTime + 3600).toString("yyyy/MM/dd hh:mm");
        QTest::newRow("motion") << int(enum_alertmsg_type_move) << "CAM1" << strTime << "Activities" << false << true
                                << true << true;
        QTest::newRow("photo") << int(enum_alertmsg_type_qzphoto) << "CAM1" << strTime << "Orbo Photo Notification"
                               << true << false << true << true;
        QTest::newRow("video notification") << int(enum_alertmsg_type_pirqzrecord) << "CAM1" << strTime
                                            << "Orbo Video Notification" << true << false << true << true;
        QTest::newRow("memomotion") << int(enum_alertmsg_type_memomotion) << "CAM1" << strMemo << "Time Hourglass"
                                    << true << false << false << true;
        // The camera here is a shared one, which takes away only the delete button; name, badge
        // and sound stay as for an own camera.
        QTest::newRow("shared camera") << int(enum_alertmsg_type_people) << "SHR" << strTime << "Activities" << false
                                       << true << true << false;
    }
    void header() {
        QFETCH(int, type);
        QFETCH(QString, uid);
        QFETCH(QString, time);
        QFETCH(QString, badge);
        QFETCH(bool, blue);
        QFETCH(bool, typeLabel);
        QFETCH(bool, sound);
        QFETCH(bool, deletable);
        STRU_QZLOGIC_ALERTMSG_INFO alert = ClipAlert(kTime, type);
        // ClipAlert makes its alerts for CAM1, so the device in the alert must be changed along
        // with the one handed to Show.
        alert.deviceId = uid;
        alert.timeOriginal = kTime + 3600;
        Show(alert, uid);
        QCOMPARE(Text("label_videocameraname"), Device(uid).name);
        QCOMPARE(Text("label_alerttime"), time);
        QCOMPARE(Text("label_camerastate"), badge);
        // The badge colour exists only in the style sheet, so the test looks for the rgb text of
        // the blue or the red there.
        QVERIFY(
            Child<QLabel>("label_camerastate")->styleSheet().contains(blue ? "rgb(39, 149, 209)" : "rgb(253, 62, 71)"));
        QCOMPARE(Child<QLabel>("label_alerttype")->isVisible(), typeLabel);
        QCOMPARE(Child<QWidget>("widget_listen")->isVisible(), sound);
        QCOMPARE(Button("pushButton_removeAlertMsg")->isEnabled(), deletable);
        QCOMPARE(Text("label_duration"), QString("00:00/00:00"));
        // No download result has come yet, so there is nothing to play, save or hear and each of
        // these controls must be off.
        for (const char* szName : {"pushButton_alertVideoPlay", "pushButton_alertVideoPause",
                                   "pushButton_SaveAlertMsgVideo", "pushButton_mute", "pushButton_unMute"}) {
            QVERIFY2(!Button(szName)->isEnabled(), szName);
        }
        QVERIFY(!Slider()->isEnabled());
    }

    // ---- showing ----

    void sameAlertOpensOnceButATypeMakesAnother() {
        Show(ClipAlert());
        Show(ClipAlert());
        QCOMPARE(m_pFixture->Calls("DownloadAlertVideo").size(), 1);
        // A failed download does not make the alert new: showing it again still asks for nothing,
        // so the count stays at 1. A second request for the same alert comes from the retry
        // button.
        m_pViewer->slot_downloadAlertMsgVideoResult("https://m/clip.mp4", enum_alertmsg_media_failed, "x");
        Show(ClipAlert());
        QCOMPARE(m_pFixture->Calls("DownloadAlertVideo").size(), 1);
        // Another type in the same second is another alert.
        Show(ClipAlert(kTime, enum_alertmsg_type_people));
        QCOMPARE(m_pFixture->Calls("DownloadAlertVideo").size(), 2);
        QCOMPARE(m_pViewer->GetCurrentAlertMsg().type, int(enum_alertmsg_type_people));
    }

    void alertsWithoutClip() {
        STRU_QZLOGIC_ALERTMSG_INFO alert =
            CAlertListFixture::Alert("CAM1", kTime, enum_alertmsg_type_move, {"https://m/p.jpg"});
        // With no clip address the viewer must not wait for a download: the text comes at once
        // over the darkened cover, and Save stays off.
        Show(alert);
        QCOMPARE(Page(), 1);
        QCOMPARE(Overlay(), QString("text:This activities has no video"));
        QVERIFY(State()->IsMaskShown());
        QVERIFY(m_pFixture->Calls("DownloadAlertVideo").isEmpty());
        QVERIFY(!Button("pushButton_SaveAlertMsgVideo")->isEnabled());

        // A photo with its picture: only the picture, and Save at once.
        Show(CAlertListFixture::Alert("CAM1", kTime, enum_alertmsg_type_qzphoto, {"https://m/p.jpg"}), "CAM1",
             Picture(Qt::green));
        QCOMPARE(Overlay(), QString("-"));
        QVERIFY(!State()->IsMaskShown());
        QCOMPARE(State()->GetCover().toImage().pixelColor(3, 3), QColor(Qt::green));
        QVERIFY(Button("pushButton_SaveAlertMsgVideo")->isEnabled());

        // Without its picture, Save comes with the list's thumbnail; only once, and only for a photo.
        m_pViewer->ShowAlertMsg(Device("CAM1"), QPixmap(),
                                CAlertListFixture::Alert("CAM1", kTime + 1, enum_alertmsg_type_qzphoto));
        // ShowAlertMsg was called directly, as Show would have put its red picture in place of the
        // null one. The time one second later makes it another alert than the photo before.
        QVERIFY(!Button("pushButton_SaveAlertMsgVideo")->isEnabled());
        m_pViewer->SetThumbnail(Picture(Qt::yellow));
        QVERIFY(Button("pushButton_SaveAlertMsgVideo")->isEnabled());
        QCOMPARE(State()->GetCover().toImage().pixelColor(3, 3), QColor(Qt::yellow));
        m_pViewer->SetThumbnail(Picture(Qt::blue));
        // Still yellow: once the photo has a picture, a later thumbnail does not replace it.
        QCOMPARE(State()->GetCover().toImage().pixelColor(3, 3), QColor(Qt::yellow));
        Show(ClipAlert());
        m_pViewer->SetThumbnail(Picture(Qt::blue));
        // A clip alert gets its Save button from the finished download, so a thumbnail must not
        // switch it on.
        QVERIFY(!Button("pushButton_SaveAlertMsgVideo")->isEnabled());
    }

    void downloadResults_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("overlay");
        QTest::addColumn<bool>("player");
        // The results are written as plain numbers, so the rows also fix which value leads to
        // which state. In this row the overlay keeps its "loading" text, as the stack has turned
        // to the video page.
        QTest::newRow("0: plays") << "https://m/clip.mp4" << 0 << int(enum_alertvideo_state_ready) << 0 << "loading"
                                  << true;
        QTest::newRow("1: failed") << "https://m/clip.mp4" << 1 << int(enum_alertvideo_state_downloadfail) << 1
                                   << "retry:Unable to download" << false;
        QTest::newRow("2: bad data") << "https://m/clip.mp4" << 2 << int(enum_alertvideo_state_downloadfail) << 1
                                     << "retry:Unable to download" << false;
        QTest::newRow("3: expired") << "https://m/clip.mp4" << 3 << int(enum_alertvideo_state_expired) << 1
                                    << "text:The link has expired, please retry after refreshing" << false;
        // A result value the viewer does not know leaves everything as it was: loading state, page
        // 1, no player.
        QTest::newRow("other value") << "https://m/clip.mp4" << 7 << int(enum_alertvideo_state_loading) << 1
                                     << "loading" << false;
        // A good result for a different address must not open the player; it may belong to an
        // alert shown earlier.
        QTest::newRow("another clip") << "https://m/other.mp4" << 0 << int(enum_alertvideo_state_loading) << 1
                                      << "loading" << false;
    }
    void downloadResults() {
        QFETCH(QString, url);
        QFETCH(int, result);
        QFETCH(int, state);
        QFETCH(int, page);
        QFETCH(QString, overlay);
        QFETCH(bool, player);
        Show(ClipAlert());
        // Compares the whole list of requests, so a second request for the same clip would fail
        // here as well.
        QCOMPARE(m_pFixture->Calls("DownloadAlertVideo"),
                 QStringList{QString("DownloadAlertVideo(https://m/clip.mp4,%1)").arg(enum_alertmsg_type_move)});
        QCOMPARE(Page(), 1);
        QCOMPARE(Overlay(), QString("loading"));
        m_pViewer->slot_downloadAlertMsgVideoResult(url, result, "ignored");
        QCOMPARE(m_pViewer->GetState(), state);
        QCOMPARE(Page(), page);
        QCOMPARE(Overlay(), overlay);
        QCOMPARE(m_pViewer->HasPlayer(), player);
        if (player) {
            const QStringList listCalls = PlayerCalls();
            // The player gets the path of the local file the download was written to, not the web
            // address.
            QCOMPARE(listCalls.first(), "player.new(" + globalGetAlertVideoPath(0) + ")");
            QVERIFY(listCalls.contains("player.setHandler"));
            QVERIFY(listCalls.contains("player.open(1)"));
            // The argument is a volume in spite of the name: 0 is silence, so a clip starts muted.
            QVERIFY(listCalls.contains("player.setMute(0)"));
            QVERIFY(m_pViewer->IsPlaying());
            QVERIFY(Button("pushButton_alertVideoPause")->isVisible());
            QVERIFY(!Button("pushButton_alertVideoPlay")->isVisible());
            for (const char* szName : {"pushButton_alertVideoPlay", "pushButton_alertVideoPause",
                                       "pushButton_SaveAlertMsgVideo", "pushButton_mute", "pushButton_unMute"}) {
                QVERIFY2(Button(szName)->isEnabled(), szName);
            }
        }
    }

    // A memomotion clip whose result is known at once (expired, an address that is no web address), through
    // the real alert controller: the viewer shows that result, not "loading" for ever.
    void immediateMemomotionResultIsShown_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<qint64>("expire");
        QTest::addColumn<QString>("overlay");
        // Both values are seconds since 1970. 1000000000 lies in 2001 and has passed, while
        // 4000000000 lies in 2096, so the second row can fail only for its address. That second
        // value is too large for an int, hence the qint64 column.
        QTest::newRow("expired") << "https://m/memo.m3u8" << qint64(1000000000)
                                 << "text:The link has expired, please retry after refreshing";
        QTest::newRow("not a web address") << "file:///etc/passwd" << qint64(4000000000) << "retry:Unable to download";
    }
    void immediateMemomotionResultIsShown() {
        QFETCH(QString, url);
        QFETCH(qint64, expire);
        QFETCH(QString, overlay);
        // The real controller takes the place of the double in the registry, and BindLogic makes
        // the viewer use it. It must be bound before Show, because that is when the viewer asks
        // for the clip.
        CLogicAlertMsg logic;
        m_pFixture->registry.Register(DEF_QZ_INTERFACE_ID_LOGICALERTMSG, &logic);
        m_pViewer->BindLogic();
        STRU_QZLOGIC_ALERTMSG_INFO alert = ClipAlert(kTime, enum_alertmsg_type_memomotion);
        alert.videoUrl = url;
        alert.videoExpire = uint(expire);
        Show(alert);
        // Waits with the event loop running, as the controller may deliver its result only after
        // Show has returned.
        QTRY_COMPARE(Overlay(), overlay);
        m_pFixture->registry.Register(DEF_QZ_INTERFACE_ID_LOGICALERTMSG, &m_pFixture->logic);
    }

    void playerThatDoesNotOpen() {
        g_bPlayerOpens = false;
        Show(ClipAlert());
        m_pViewer->slot_downloadAlertMsgVideoResult("https://m/clip.mp4", enum_alertmsg_media_ok, "x");
        QCOMPARE(m_pViewer->GetState(), int(enum_alertvideo_state_playfail));
        QVERIFY(!m_pViewer->HasPlayer());
        QCOMPARE(Overlay(), QString("retry:Unable to play this video"));
        // The player that failed to open is destroyed right away and not kept for the retry.
        QVERIFY(PlayerCalls().contains("player.delete"));

        // An error of an open player ends the same way, with retry.
        g_bPlayerOpens = true;
        // The same alert is still showing, so Show asks for no new download; the good result
        // delivered again is what opens the second player.
        ShowPlaying();
        QVERIFY(m_pViewer->HasPlayer());
        emit m_pViewer->signal_onVideoPlayError(1);
        QCOMPARE(m_pViewer->GetState(), int(enum_alertvideo_state_playfail));
        QCOMPARE(Overlay(), QString("retry:Unable to play this video"));
        QVERIFY(!m_pViewer->HasPlayer());
        // Neither failure brings up a dialog; the overlay with its retry button is the whole
        // message.
        QVERIFY(g_listCommonDlg.isEmpty());
    }

    // ---- strip ----

    void stripRendersItsSelection() {
        Show(StripAlert());
        CUIVideoShowAlertMsgImgTumb* pStrip = m_pViewer->GetThumbnailStrip();
        QVERIFY(pStrip);
        QCOMPARE(pStrip->Tiles().size(), 3);
        // Only the second and third pictures are asked for, each with the password at its own
        // index. The first belongs to the clip's tile and is already there: it is the red picture
        // Show passed in.
        QCOMPARE(m_pFixture->Calls("LoadAlertVideoImg"),
                 (QStringList{"LoadAlertVideoImg(https://m/pic1.jpg,pw1,2000000000,1)",
                              "LoadAlertVideoImg(https://m/pic2.jpg,pw2,2000000000,1)"}));
        QCOMPARE(pStrip->GetItem("https://m/pic0.jpg").image.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(pStrip->GetItem("https://m/pic1.jpg").image.pixelColor(1, 1), QColor(Qt::blue));  // the placeholder
        QCOMPARE(Overlay(), QString("loading"));
        // Placed over the bottom of the video stack, as wide as it, 70 px high.
        auto* pStack = Child<QStackedWidget>("stackedWidget_video");
        QCOMPARE(pStrip->geometry(),
                 QRect(pStack->mapToGlobal(QPoint(0, pStack->height() - 70)), QSize(pStack->width(), 70)));

        // A picture tile: the picture without the mask; a failed one: retry with the cover under the mask.
        pStrip->SetCurrentItem(pStrip->Tiles().at(1));
        QCOMPARE(Overlay(), QString("loading"));
        m_pViewer->slot_loadAlertVideoImgResult("https://m/pic1.jpg", enum_alertmsg_media_ok,
                                                Picture(Qt::green).toImage());
        QCOMPARE(Page(), 1);
        QCOMPARE(Overlay(), QString("-"));
        QVERIFY(!State()->IsMaskShown());
        QCOMPARE(State()->GetCover().toImage().pixelColor(2, 2), QColor(Qt::green));
        m_pViewer->slot_loadAlertVideoImgResult("https://m/pic2.jpg", enum_alertmsg_media_failed, QImage());
        // The result belongs to a tile that is not selected. It is kept with that tile and must
        // not disturb the picture on show; it appears once the tile is chosen.
        QCOMPARE(Overlay(), QString("-"));
        pStrip->SetCurrentItem(pStrip->Tiles().at(2));
        QCOMPARE(Overlay(), QString("retry:Unable to download"));
        QVERIFY(State()->IsMaskShown());
        m_pViewer->slot_loadAlertVideoImgResult("https://m/pic2.jpg", enum_alertmsg_media_expired, QImage());
        // The tile is selected this time, so the new result replaces the old state and the overlay
        // at once.
        QCOMPARE(Overlay(), QString("text:The link has expired, please retry after refreshing"));
        // A picture result for the clip's tile keeps its state; another address changes nothing.
        m_pViewer->slot_loadAlertVideoImgResult("https://m/pic0.jpg", enum_alertmsg_media_failed, QImage());
        // The first tile carries the state of the clip's download. A failed picture must not turn
        // it into a failed clip.
        QCOMPARE(pStrip->GetItem("https://m/pic0.jpg").state, int(enum_alertvideo_state_loading));
        m_pViewer->slot_loadAlertVideoImgResult("https://m/other.jpg", enum_alertmsg_media_ok, QImage());

        // The clip arrives while a picture is selected: ready, not opened, until the clip's tile is chosen.
        m_pViewer->slot_downloadAlertMsgVideoResult("https://m/clip.mp4", enum_alertmsg_media_ok, "x");
        QCOMPARE(pStrip->GetItem("https://m/pic0.jpg").state, int(enum_alertvideo_state_ready));
        QVERIFY(!m_pViewer->HasPlayer());
        pStrip->SetCurrentItem(pStrip->Tiles().at(0));
        QVERIFY(m_pViewer->HasPlayer());
        QCOMPARE(Page(), 0);
        QVERIFY(m_pViewer->IsPlaying());
        // A picture tile pauses the clip and disables its controls.
        PlayerCalls();
        pStrip->SetCurrentItem(pStrip->Tiles().at(1));
        // Exactly one call: the clip is paused but the player stays open, so its position is kept
        // for the way back.
        QCOMPARE(PlayerCalls(), QStringList{"player.togglePause"});
        QVERIFY(!m_pViewer->IsPlaying());
        QVERIFY(!Button("pushButton_alertVideoPlay")->isEnabled());
        QVERIFY(!Slider()->isEnabled());
        QCOMPARE(Page(), 1);
        // Back on the clip: the controls again, the clip stays paused and is not opened again.
        pStrip->SetCurrentItem(pStrip->Tiles().at(0));
        QCOMPARE(Page(), 0);
        QVERIFY(Button("pushButton_alertVideoPlay")->isEnabled());
        // The empty log shows both halves: no second open and no play. The user has to start the
        // clip again.
        QVERIFY(PlayerCalls().isEmpty());

        // One picture only: no strip.
        Show(ClipAlert(kTime + 5));
        // The strip of the previous alert must be gone, not just left without tiles.
        QVERIFY(!m_pViewer->GetThumbnailStrip());
    }

    void retryAsksAgain() {
        Show(ClipAlert());
        m_pViewer->slot_downloadAlertMsgVideoResult("https://m/clip.mp4", enum_alertmsg_media_failed, "x");
        // Emptied here so that the count below covers the retry alone and not the request made by
        // Show.
        m_pFixture->log.clear();
        State()->slot_btnClickRetry();
        QCOMPARE(m_pFixture->Calls("DownloadAlertVideo").size(), 1);
        QCOMPARE(m_pViewer->GetState(), int(enum_alertvideo_state_loading));
        QCOMPARE(Overlay(), QString("loading"));

        Show(StripAlert());
        CUIVideoShowAlertMsgImgTumb* pStrip = m_pViewer->GetThumbnailStrip();
        m_pViewer->slot_loadAlertVideoImgResult("https://m/pic1.jpg", enum_alertmsg_media_failed, QImage());
        pStrip->SetCurrentItem(pStrip->Tiles().at(1));
        m_pFixture->log.clear();
        State()->slot_btnClickRetry();
        // Compares the whole log: the retry asks for the selected picture only, with neither the
        // clip nor the other picture.
        QCOMPARE(m_pFixture->log, QStringList{"LoadAlertVideoImg(https://m/pic1.jpg,pw1,2000000000,1)"});
        QCOMPARE(Overlay(), QString("loading"));
        // The clip fails while a picture tile is selected, so the message appears only after the
        // clip's tile is chosen; from there retry goes to the clip.
        m_pViewer->slot_downloadAlertMsgVideoResult("https://m/clip.mp4", enum_alertmsg_media_baddata, "x");
        pStrip->SetCurrentItem(pStrip->Tiles().at(0));
        QCOMPARE(Overlay(), QString("retry:Unable to download"));
        m_pFixture->log.clear();
        State()->slot_btnClickRetry();
        QCOMPARE(m_pFixture->Calls("DownloadAlertVideo").size(), 1);
        m_pViewer->slot_downloadAlertMsgVideoResult("https://m/clip.mp4", enum_alertmsg_media_ok, "x");
        // The clip's tile is selected when the result comes, so the player opens at once without
        // another selection.
        QVERIFY(m_pViewer->HasPlayer());
    }

    // ---- playback ----

    void playPauseAndTheEnd() {
        ShowPlaying();
        QTest::mouseClick(Button("pushButton_alertVideoPause"), Qt::LeftButton);
        QCOMPARE(PlayerCalls(), QStringList{"player.togglePause"});
        QVERIFY(!m_pViewer->IsPlaying());
        QVERIFY(Button("pushButton_alertVideoPlay")->isVisible());
        QTest::mouseClick(Button("pushButton_alertVideoPlay"), Qt::LeftButton);
        // Resuming uses play, not a second togglePause.
        QCOMPARE(PlayerCalls(), QStringList{"player.play"});
        QVERIFY(m_pViewer->IsPlaying());

        m_pViewer->slot_OnVideoOpend(65);
        // The length arrives in whole seconds: 65 is one minute and five seconds, "01:05".
        QCOMPARE(Text("label_duration"), QString("00:00/01:05"));
        m_pViewer->slot_onVideoPlayEnd();
        // At the end the viewer pauses the player itself and keeps it open, which is what makes
        // playing again without a new download possible.
        QCOMPARE(PlayerCalls(), QStringList{"player.togglePause"});
        QVERIFY(m_pViewer->IsPlayEnd());
        QVERIFY(!m_pViewer->IsPlaying());
        QCOMPARE(Text("label_duration"), QString("01:05/01:05"));
        // The slider runs from 0 to 99, so 99 is the very end.
        QCOMPARE(Slider()->value(), 99);
        QTest::mouseClick(Button("pushButton_alertVideoPlay"), Qt::LeftButton);
        // Order matters in this comparison: after the end the player is set running first and then
        // sent back to second 0.
        QCOMPARE(PlayerCalls(), (QStringList{"player.play", "player.seekToSeconds(0)"}));
        QCOMPARE(Slider()->value(), 0);
        QVERIFY(!m_pViewer->IsPlayEnd());
    }

    void positionsAndSeeking() {
        ShowPlaying();
        // Before the duration is known only the label moves.
        m_pViewer->onPlayProgress(2500, 0);
        QTRY_COMPARE(Text("label_duration"), QString("00:02/00:00"));
        QCOMPARE(Slider()->value(), 0);
        m_pViewer->slot_OnVideoOpend(10);
        // Only whole seconds above the last one pass.
        m_pViewer->onPlayProgress(2900, 10000);
        m_pViewer->onPlayProgress(-5, 10000);
        m_pViewer->onPlayProgress(5100, 10000);
        QTRY_COMPARE(Text("label_duration"), QString("00:05/00:10"));
        // 5 of 10 seconds on the scale of 99 is 49.5, cut to 49.
        QCOMPARE(Slider()->value(), 49);
        m_pViewer->onPlayProgress(4000, 10000);
        // Nothing may change here, so there is nothing to wait for. Pending events are delivered
        // first; otherwise the label could look right only because the report had not arrived yet.
        QApplication::processEvents();
        QCOMPARE(Text("label_duration"), QString("00:05/00:10"));
        // A click on the groove seeks there at once; while the mouse holds the slider only the label moves.
        const QPoint quarter(Slider()->width() / 4, Slider()->height() / 2);
        QTest::mousePress(Slider(), Qt::LeftButton, {}, quarter);
        const int iClicked = Slider()->value();
        // The same whole number arithmetic as the slider: with a width of 400 the click at 100
        // gives 99 * 100 / 400 = 24, and the seek goes to 24 / 99.
        QCOMPARE(iClicked, 99 * (Slider()->width() / 4) / Slider()->width());
        QCOMPARE(PlayerCalls().last(), QString("player.seekToFraction(%1)").arg(iClicked / 99.0, 0, 'f', 4));
        m_pViewer->onPlayProgress(7000, 10000);
        QTRY_COMPARE(Text("label_duration"), QString("00:07/00:10"));
        // The clock has moved to second 7, but the slider stays under the user's finger until the
        // button is released.
        QCOMPARE(Slider()->value(), iClicked);
        QTest::mouseRelease(Slider(), Qt::LeftButton, {}, quarter);
        // A seek goes to value / 99 and sets the last position, so that later seconds pass again.
        Slider()->setValue(33);
        // One entry only: neither the release of the mouse before it nor the label update caused a
        // seek of its own.
        QCOMPARE(PlayerCalls(), QStringList{"player.seekToFraction(0.3333)"});
        // Second 4 is below the 7 shown before. It passes because the seek put the last position
        // at about a third of 10 s, which is second 3.
        m_pViewer->onPlayProgress(4000, 10000);
        QTRY_COMPARE(Text("label_duration"), QString("00:04/00:10"));
        // Silent sets never seek.
        Slider()->SetValueSilently(80);
        // This is the way the viewer can move the slider along with playback without sending the
        // player back to where it already is.
        QVERIFY(PlayerCalls().isEmpty());
    }

    // The player's clock runs on to the last frame's time, which may lie past the container's stated length:
    // the position shown stops at the length shown, and so does the slider.
    void positionStopsAtTheLength_data() {
        QTest::addColumn<int>("lengthMs");
        QTest::addColumn<double>("lastFrameMs");
        QTest::addColumn<QString>("shown");
        // 5800 ms is shown as 5 s, while the last frame at 6040 would be second 6; without the
        // limit the label would read "00:06/00:05".
        QTest::newRow("last frame a second past a fraction") << 5800 << 6040.0 << QString("00:05/00:05");
        QTest::newRow("last frame just past a whole length") << 5000 << 5040.0 << QString("00:05/00:05");
        // Checks the limit past a minute: 65400 gives "01:05", and the frame at 66010 would be
        // second 66.
        QTest::newRow("long clip") << 65400 << 66010.0 << QString("01:05/01:05");
    }
    void positionStopsAtTheLength() {
        QFETCH(int, lengthMs);
        QFETCH(double, lastFrameMs);
        QFETCH(QString, shown);
        ShowPlaying();
        // As the player's threads report them: the length at the opening, then the clock.
        std::thread([this, lengthMs, lastFrameMs] {
            // Called from another thread, as the viewer must not touch its widgets there. The
            // length is cut to whole seconds, 5800 / 1000 = 5, and it goes first because the limit
            // depends on it.
            m_pViewer->onDuration(lengthMs / 1000);
            m_pViewer->onPlayProgress(lengthMs / 2.0, lengthMs);
            m_pViewer->onPlayProgress(lastFrameMs, lengthMs);
        }).join();
        QTRY_COMPARE(Text("label_duration"), shown);
        // At the limit the slider stands at its maximum, so a clip that ends this way looks
        // finished.
        QCOMPARE(Slider()->value(), Slider()->maximum());
    }

    void sound() {
        ShowPlaying();
        // The buttons are named after the state they show: pushButton_mute is visible while the
        // clip is silent, and a click on it turns the sound on. The tool tips name the action.
        QVERIFY(Button("pushButton_mute")->isVisible());
        QCOMPARE(Button("pushButton_mute")->toolTip(), QString("Unmute"));
        QTest::mouseClick(Button("pushButton_mute"), Qt::LeftButton);
        // Sound on is passed as volume 128, sound off as 0.
        QCOMPARE(PlayerCalls(), QStringList{"player.setMute(128)"});
        QVERIFY(Button("pushButton_unMute")->isVisible());
        QCOMPARE(Button("pushButton_unMute")->toolTip(), QString("Mute"));
        QTest::mouseClick(Button("pushButton_unMute"), Qt::LeftButton);
        QCOMPARE(PlayerCalls(), QStringList{"player.setMute(0)"});
        QVERIFY(Button("pushButton_mute")->isVisible());
    }

    // ---- keys ----

    void spaceOnlyWhenTheClipIsReady() {
        Show(ClipAlert());
        // The first argument is the key: 4 is the space bar, 3 steps to the next alert and 2 to
        // the previous one. The second must be 1 for the viewer to act; with 0 it does nothing.
        m_pViewer->OnKeyPress(4, 1);
        QVERIFY(PlayerCalls().isEmpty());
        m_pViewer->slot_downloadAlertMsgVideoResult("https://m/clip.mp4", enum_alertmsg_media_ok, "x");
        PlayerCalls();
        m_pViewer->OnKeyPress(4, 0);
        QVERIFY(PlayerCalls().isEmpty());
        m_pViewer->OnKeyPress(4, 1);
        QCOMPARE(PlayerCalls(), QStringList{"player.togglePause"});
        m_pViewer->OnKeyPress(4, 1);
        QCOMPARE(PlayerCalls(), QStringList{"player.play"});
        m_pViewer->OnKeyPress(0, 1);
        m_pViewer->OnKeyPress(1, 1);
        QVERIFY(PlayerCalls().isEmpty());

        // With a strip only while the clip's tile is selected.
        Show(StripAlert());
        m_pViewer->slot_downloadAlertMsgVideoResult("https://m/clip.mp4", enum_alertmsg_media_ok, "x");
        CUIVideoShowAlertMsgImgTumb* pStrip = m_pViewer->GetThumbnailStrip();
        pStrip->SetCurrentItem(pStrip->Tiles().at(1));
        // Choosing the picture tile has just paused the clip; that call is dropped, so the next
        // check is about the key alone.
        PlayerCalls();
        m_pViewer->OnKeyPress(4, 1);
        QVERIFY(PlayerCalls().isEmpty());
        pStrip->SetCurrentItem(pStrip->Tiles().at(0));
        m_pViewer->OnKeyPress(4, 1);
        // The clip was paused by the picture tile, so the key resumes it here.
        QCOMPARE(PlayerCalls(), QStringList{"player.play"});

        // Hidden: nothing.
        m_pViewer->hide();
        // The clip's tile is still selected and the clip is open, so being hidden is the only
        // thing that can stop the key.
        m_pViewer->OnKeyPress(4, 1);
        QVERIFY(PlayerCalls().isEmpty());
    }

    void arrowsNeedACurrentRowAndTheEndShowsATip() {
        // Timers run at a fiftieth of their length, so the 3 s of the tip become 60 ms.
        globalSetTimerScale(0.02);
        Show(ClipAlert());
        m_pViewer->OnKeyPress(3, 1);
        // The list has no current row, so there is nothing to step from and the list is not even
        // asked.
        QCOMPARE(m_pFixture->Calls("Select"), QStringList());
        m_pList->m_bHasCurrent = true;
        m_pList->m_bMore = true;
        m_pViewer->OnKeyPress(3, 1);
        m_pViewer->OnKeyPress(2, 1);
        QCOMPARE(m_pFixture->Calls("Select"), (QStringList{"SelectNext()", "SelectPrevious()"}));
        // The list had another alert in both directions, so no tip may appear.
        QVERIFY(!m_pViewer->GetCommonTip());
        m_pList->m_bMore = false;
        m_pViewer->OnKeyPress(3, 1);
        QVERIFY(m_pViewer->GetCommonTip());
        QCOMPARE(TipText(), QString("There's no more"));
        // Placed at the top of the video, centred.
        auto* pStack = Child<QStackedWidget>("stackedWidget_video");
        const QRect tip = m_pViewer->GetCommonTip()->geometry();
        QCOMPARE(tip.top(), pStack->mapToGlobal(QPoint(0, 0)).y());
        // One pixel of play, since halving an odd width rounds.
        QVERIFY(qAbs(tip.center().x() - pStack->mapToGlobal(pStack->rect().center()).x()) <= 1);
        // It goes by itself after 3 s (scaled).
        QTRY_VERIFY(!m_pViewer->GetCommonTip());
        QTest::mouseClick(Button("pushButton_alertMsgVideoPre"), Qt::LeftButton);
        // The button takes the same way as the key, down to the tip at the end of the list.
        QCOMPARE(TipText(), QString("There's no more"));
    }

    // ---- delete ----

    void deleteAsksAndReportsFailures() {
        Show(ClipAlert());
        // Armed before the click, which blocks until the dialog has been answered. Cancel must
        // leave the controller untouched.
        AnswerDialog(false);
        QTest::mouseClick(Button("pushButton_removeAlertMsg"), Qt::LeftButton);
        QVERIFY(m_pFixture->Calls("DeleteAlertMsg").isEmpty());
        AnswerDialog(true);
        QTest::mouseClick(Button("pushButton_removeAlertMsg"), Qt::LeftButton);
        QCOMPARE(m_pFixture->Calls("DeleteAlertMsg"), QStringList{"DeleteAlertMsg(0)"});

        // Results of other alerts are ignored.
        m_pViewer->OnDeleteAlertMsgResult(false, "CAM1", kTime + 1, enum_alertmsg_type_move);
        m_pViewer->OnDeleteAlertMsgResult(false, "CAM1", kTime, enum_alertmsg_type_people);
        m_pViewer->OnDeleteAlertMsgResult(true, "CAM2", kTime, enum_alertmsg_type_move);
        QVERIFY(g_listCommonDlg.isEmpty());
        QVERIFY(m_pFixture->Calls("UpdateAlertMsg").isEmpty());
        m_pViewer->OnDeleteAlertMsgResult(false, "CAM1", kTime, enum_alertmsg_type_move);
        // One message for the one failure that belongs to this alert.
        QCOMPARE(g_listCommonDlg, QStringList{QString("Delete Fail|%1").arg(DEF_COMMONDLG_BUTTON_OK)});
        m_pViewer->OnDeleteAlertMsgResult(true, "CAM1", kTime, enum_alertmsg_type_move);
        // Only after the server's success is the list told to update, with the camera, time and
        // type that name the alert.
        QCOMPARE(m_pFixture->Calls("UpdateAlertMsg"),
                 QStringList{QString("UpdateAlertMsg(CAM1,%1,%2)").arg(kTime).arg(enum_alertmsg_type_move)});

        // A partner camera's alert goes to the partner server.
        STRU_QZLOGIC_ALERTMSG_INFO partner = ClipAlert();
        partner.deviceId = "P1";
        Show(partner, "P1");
        m_pFixture->log.clear();
        AnswerDialog(true);
        QTest::mouseClick(Button("pushButton_removeAlertMsg"), Qt::LeftButton);
        // The argument tells the servers apart: 0 for an own camera, as above, and 1 for a partner
        // camera.
        QCOMPARE(m_pFixture->Calls("DeleteAlertMsg"), QStringList{"DeleteAlertMsg(1)"});
    }

    // ---- save ----

    void savePhotoAndClip() {
        globalSetTimerScale(0.02);
        // The stamp in file names is local time, as the viewer builds it, down to the second.
        const QString strStamp = QDateTime::fromSecsSinceEpoch(kTime).toString("yyyyMMddhhmmss");
        // The photo: "<name>_<time>.jpg"; the camera name from the service is made safe.
        STRU_QZLOGIC_ALERTMSG_INFO photo =
            CAlertListFixture::Alert("CAM1", kTime, enum_alertmsg_type_qzphoto, {"https://m/p.jpg"});
        Show(photo, "CAM1", Picture(Qt::green));
        QTest::mouseClick(Button("pushButton_SaveAlertMsgVideo"), Qt::LeftButton);
        const QString strPhoto = m_dir.filePath("Front door_" + strStamp + ".jpg");
        QVERIFY(QFile::exists(strPhoto));
        QCOMPARE(TipText(), QString("Success"));
        // The folder is stored and the default name is free, so the first save puts no question.
        QVERIFY(m_chooser.m_listAsked.isEmpty());
        // A second save asks for a name; cancelling writes nothing.
        QTest::mouseClick(Button("pushButton_SaveAlertMsgVideo"), Qt::LeftButton);
        // The default name is taken by now, which is what brings up the question. The chooser has
        // no answer waiting, so this is a cancel.
        QCOMPARE(m_chooser.m_listAsked, QStringList{"file:Front door_" + strStamp + ".jpg:*.jpg"});
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 1);
        // The name chosen replaces an existing file.
        m_chooser.m_listFiles << strPhoto;
        const QDateTime before = QFileInfo(strPhoto).lastModified();
        QTest::mouseClick(Button("pushButton_SaveAlertMsgVideo"), Qt::LeftButton);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 1);
        // Not strictly later, because the file system's time may be too coarse to tell the two
        // saves apart; the count of one file shows that no second one was made.
        QVERIFY(QFileInfo(strPhoto).lastModified() >= before);

        // The clip: "<name>_<time>.mp4" beside the strip's ready pictures, _1 and _2, not the failed _3.
        QFile clip(globalGetAlertVideoPath(0));
        QVERIFY(clip.open(QIODevice::WriteOnly));
        clip.write("clip bytes");
        clip.close();
        Show(ClipAlert(kTime, enum_alertmsg_type_move,
                       {"https://m/pic0.jpg", "https://m/pic1.jpg", "https://m/pic2.jpg", "https://m/pic3.jpg"}));
        m_pViewer->slot_downloadAlertMsgVideoResult("https://m/clip.mp4", enum_alertmsg_media_ok, "x");
        m_pViewer->slot_loadAlertVideoImgResult("https://m/pic1.jpg", enum_alertmsg_media_ok,
                                                Picture(Qt::green).toImage());
        m_pViewer->slot_loadAlertVideoImgResult("https://m/pic2.jpg", enum_alertmsg_media_ok,
                                                Picture(Qt::blue).toImage());
        m_pViewer->slot_loadAlertVideoImgResult("https://m/pic3.jpg", enum_alertmsg_media_failed, QImage());
        QTest::mouseClick(Button("pushButton_SaveAlertMsgVideo"), Qt::LeftButton);
        const QString strBase = m_dir.filePath("Front door_" + strStamp);
        QFile saved(strBase + ".mp4");
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("clip bytes"));
        QVERIFY(QFile::exists(strBase + "_1.jpg"));
        QVERIFY(QFile::exists(strBase + "_2.jpg"));
        QVERIFY(!QFile::exists(strBase + "_3.jpg"));
        // The first picture belongs to the clip's own tile, and that one is not written beside the
        // clip.
        QVERIFY(!QFile::exists(strBase + "_0.jpg"));

        // Saved again under a name the user chose: the pictures take that name, beside the clip.
        const QString strChosen = m_dir.filePath("Porch visit.mp4");
        m_chooser.m_listFiles << strChosen;
        QTest::mouseClick(Button("pushButton_SaveAlertMsgVideo"), Qt::LeftButton);
        QCOMPARE(TipText(), QString("Success"));
        QVERIFY(QFile::exists(strChosen));
        QVERIFY(QImage(m_dir.filePath("Porch visit_1.jpg")).pixelColor(0, 0).green() > 200);  // JPEG: near green
        QVERIFY(QImage(m_dir.filePath("Porch visit_2.jpg")).pixelColor(0, 0).blue() > 200);
        // Saving must not leave half-written or temporary files behind in the user's folder.
        QCOMPARE(QDir(m_dir.path()).entryList({"*.jpg.*", "*.tmp", "*~"}, QDir::Files), QStringList());
    }

    void failedSaveKeepsTheOldFile() {
        globalSetTimerScale(0.02);
        const QString strTarget =
            m_dir.filePath("Front door_" + QDateTime::fromSecsSinceEpoch(kTime).toString("yyyyMMddhhmmss") + ".mp4");
        QFile old(strTarget);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old clip");
        old.close();
        // With the source gone the copy must fail. The existing file at the default name makes
        // Save ask, and the answer is that same file, so the failure hits a file that is about to
        // be replaced.
        QFile::remove(globalGetAlertVideoPath(0));
        ShowPlaying();
        m_chooser.m_listFiles << strTarget;
        QTest::mouseClick(Button("pushButton_SaveAlertMsgVideo"), Qt::LeftButton);
        QCOMPARE(TipText(), QString("Failed"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old clip"));
        // The old clip is the only file left, so the failed save has removed what it may have
        // begun.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QFileInfo(strTarget).fileName()});
    }

    void saveFolderIsAskedAndStored() {
        globalSetTimerScale(0.02);
        QFile clip(globalGetAlertVideoPath(0));
        QVERIFY(clip.open(QIODevice::WriteOnly));
        clip.write("clip");
        clip.close();
        // A stored folder that is gone is forgotten; the user's choice is written, an empty one too.
        globalWriteSetting(DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH, m_dir.filePath("gone"));
        ShowPlaying();
        QTest::mouseClick(Button("pushButton_SaveAlertMsgVideo"), Qt::LeftButton);
        QCOMPARE(m_chooser.m_listAsked,
                 QStringList{"folder:" + QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
        // Starts with a value that could not have been stored, so the comparison shows that the
        // setting was really read.
        QString strStored = "x";
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH, strStored));
        QCOMPARE(strStored, QString());
        // A cancelled save is neither a success nor a failure, so it shows no tip.
        QVERIFY(!m_pViewer->GetCommonTip());

        QTemporaryDir chosen;
        m_chooser.m_listFolders << chosen.path();
        QTest::mouseClick(Button("pushButton_SaveAlertMsgVideo"), Qt::LeftButton);
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH, strStored));
        QCOMPARE(strStored, chosen.path());
        // The second save asks for the folder again, as the first left none stored, and then
        // writes the clip into the one chosen without another question.
        QCOMPARE(QDir(chosen.path()).entryList(QDir::Files).size(), 1);
    }

    void cameraNameBecomesASafeFileName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::newRow("plain") << "Front door"
                               << "Front door";
        // Each separator becomes an underscore and dots at the start are dropped, so the name
        // cannot lead out of the save folder; dots further in remain.
        QTest::newRow("separators") << "../../etc/x\\y"
                                    << "_.._etc_x_y";
        QTest::newRow("leading dot") << ".hidden"
                                     << "hidden";
        // The zero character is added separately, because inside the literal it would end the
        // string. Each control character becomes one underscore.
        QTest::newRow("control characters") << QString("a\tb") + QChar(0) + "c"
                                            << "a_b_c";
        // The limit holds for the camera name alone; the time stamp and the ending are added after
        // it.
        QTest::newRow("long") << QString(300, 'n') << QString(DEF_SAFEFILENAME_MAX_LENGTH, 'n');
    }
    void cameraNameBecomesASafeFileName() {
        QFETCH(QString, name);
        QFETCH(QString, base);
        // The camera list is held by the user info singleton, so the new name must be committed
        // before Show looks the camera up.
        typeDeviceInfoMap devices = CAlertListFixture::StandardDevices();
        devices["CAM1"].name = name;
        CAlertListFixture::CommitDevices(devices);
        Show(ClipAlert());
        const QString strStamp = QDateTime::fromSecsSinceEpoch(kTime).toString("yyyyMMddhhmmss");
        QCOMPARE(m_pViewer->GetDefaultBaseName(), base + "_" + strStamp);
        QCOMPARE(m_pViewer->GetDefaultClipFileName(), base + "_" + strStamp + ".mp4");
        CAlertListFixture::CommitDevices(CAlertListFixture::StandardDevices());
    }

    // ---- the real player ----

    void realPlayerPlaysTheFixtureClip() {
        CUIVideoShowAlertMsg::SetPlayerFactory(nullptr);
        const QString strClip = CSimService::ProgramFolder() + "/sim-fixtures/media/alerts/alert_clip.mp4";
        QVERIFY2(QFile::exists(strClip), qPrintable(strClip));
        // QFile::copy does not overwrite, so a file left by an earlier test has to go first.
        QFile::remove(globalGetAlertVideoPath(0));
        QVERIFY(QFile::copy(strClip, globalGetAlertVideoPath(0)));
        Show(ClipAlert());
        m_pViewer->slot_downloadAlertMsgVideoResult("https://m/clip.mp4", enum_alertmsg_media_ok, "x");
        QVERIFY(m_pViewer->HasPlayer());
        // Only the length after the slash is compared, since the position may already be moving.
        QTRY_COMPARE_WITH_TIMEOUT(Text("label_duration").right(5), QString("00:05"), 5000);
        auto* pSurface = Child<CUICameraShowWidgetDDraw>("widget_video");
        QTRY_VERIFY_WITH_TIMEOUT(pSurface->HasFrame(), 5000);
        // Silent until "Unmute", then the clip's tone.
        QTRY_VERIFY_WITH_TIMEOUT(PlayedSound().size() > 4096, 5000);
        // Checked only once more than 4096 bytes are there, because an empty recording would pass
        // for silence.
        QVERIFY(AllZero(PlayedSound()));
        // Marks where the silent part ends; the tone is looked for behind it.
        const int iSilent = PlayedSound().size();
        QTest::mouseClick(Button("pushButton_mute"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!AllZero(PlayedSound().mid(iSilent)), 5000);
        // The position moves on (a busy machine may show it past any one second).
        QTRY_VERIFY_WITH_TIMEOUT(ShownSeconds() >= 2, 5000);
        // Second 2 of 5 on the scale of 99 is 39.6, cut to 39; a later position only gives more.
        QVERIFY(Slider()->value() >= 39);
        QTRY_VERIFY_WITH_TIMEOUT(m_pViewer->IsPlayEnd(), 8000);
        QCOMPARE(Text("label_duration"), QString("00:05/00:05"));
        QCOMPARE(Slider()->value(), 99);
        QVERIFY(Button("pushButton_alertVideoPlay")->isVisible());
        // Play again from 0.
        QTest::mouseClick(Button("pushButton_alertVideoPlay"), Qt::LeftButton);
        QCOMPARE(Slider()->value(), 0);
        // First the label has to leave the end position, then it has to climb again; together that
        // shows the clip runs anew and does not just stand at 0.
        QTRY_VERIFY_WITH_TIMEOUT(ShownSeconds() < 5, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(ShownSeconds() >= 1, 5000);
        // A file that is not a clip ends in the play-failed state.
        m_pViewer->Reset();
        QFile bad(globalGetAlertVideoPath(0));
        QVERIFY(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("not a clip");
        bad.close();
        Show(ClipAlert(kTime + 9));
        m_pViewer->slot_downloadAlertMsgVideoResult("https://m/clip.mp4", enum_alertmsg_media_ok, "x");
        // The file itself exists, so the error may be found only after the result slot has
        // returned; hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(m_pViewer->GetState(), int(enum_alertvideo_state_playfail), 5000);
        QCOMPARE(Overlay(), QString("retry:Unable to play this video"));
    }

    // A clip picture of odd width and height reaches the surface whole, its last chroma rows included: the
    // renderer keeps the picture as it came, the painted mode shows it as libswscale converts it.
    void oddSizedClipPictureReachesTheSurfaceWhole() {
        ShowPlaying();
        auto* pSurface = Child<CUICameraShowWidgetDDraw>("widget_video");
        // Both sides are odd on purpose: the chroma planes of a 4:2:0 picture round up to 173 by
        // 99, and plain halving to 172 by 98 would lose the last column and row.
        const auto picture = videotest::gradientPicture(345, 197);
        // As the player's thread hands it over.
        std::thread([this, &picture] { m_pViewer->onVideoFrame(picture.data(), 345, 197); }).join();
        QTRY_VERIFY(pSurface->HasFrame());
        int iWidth = 0;
        int iHeight = 0;
        int iSize = 0;
        bool bI420 = false;
        // Between lock and unlock the frame is only copied. The checks come after the unlock,
        // because a failing check returns from the method at once and would leave the frame
        // locked.
        const unsigned char* pFrame = pSurface->LockCurrentFrame(&iWidth, &iHeight, &iSize, &bI420);
        QByteArray stored;
        QImage shown;
        if (pFrame && bI420) {
            stored = QByteArray(reinterpret_cast<const char*>(pFrame), iSize);
        } else if (pFrame) {
            // QImage on a foreign buffer does not own the pixels, so copy() takes them before the
            // unlock lets the surface change them.
            shown = QImage(pFrame, iWidth, iHeight, QImage::Format_RGB32).copy();
        }
        pSurface->UnlockCurrentFrame();
        QCOMPARE(QSize(iWidth, iHeight), QSize(345, 197));
        if (bI420) {
            // The renderer mode keeps the planes unconverted, so every byte must match, the last
            // chroma rows included.
            QVERIFY(stored == QByteArray(reinterpret_cast<const char*>(picture.data()), int(picture.size())));
        } else {
            const int difference =
                videotest::largestDifference(shown, shown.rect(), videotest::swscaleRGB(picture, 345, 197));
            // The conversion to RGB may round differently from libswscale's, so a small difference
            // per colour value is allowed.
            QVERIFY2(difference <= 8, qPrintable(QString::number(difference)));
        }
    }

    void resetStopsEverything() {
        Show(StripAlert());
        m_pViewer->slot_downloadAlertMsgVideoResult("https://m/clip.mp4", enum_alertmsg_media_ok, "x");
        // QPointer becomes null by itself when the strip is destroyed, so its end can be watched
        // without touching a dead object.
        QPointer<CUIVideoShowAlertMsgImgTumb> pStrip = m_pViewer->GetThumbnailStrip();
        QVERIFY(pStrip);
        PlayerCalls();
        m_pViewer->HideVideoWindow();
        // The player is stopped before it is destroyed, and nothing else is called on it.
        QCOMPARE(PlayerCalls(), (QStringList{"player.stop", "player.delete"}));
        QTRY_VERIFY(!pStrip);
        QVERIFY(m_pViewer->GetCurrentAlertMsg().deviceId.isEmpty());
        QCOMPARE(m_pViewer->GetState(), int(enum_alertvideo_state_loading));
        QVERIFY(!Child<CUICameraShowWidgetDDraw>("widget_video")->IsVideoWindowShown());
        // The same alert opens again after a reset.
        Show(StripAlert());
        QVERIFY(Child<CUICameraShowWidgetDDraw>("widget_video")->IsVideoWindowShown());
        // The reset has cleared the current alert, so the same one counts as new and its clip is
        // asked for a second time.
        QCOMPARE(m_pFixture->Calls("DownloadAlertVideo").size(), 2);
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestUIVideoShowAlertMsg)
#include "tst_uivideoshowalertmsg.moc"
