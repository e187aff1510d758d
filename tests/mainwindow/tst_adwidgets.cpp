// The advert widgets against the real advert caches: loading from the stored file or from the bytes kept
// in memory, frame-by-frame animation, clicks that open only web addresses, adverts that cannot be shown
// leaving both caches, the popups' closing rules, and the main window's two advert entry points.

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "GlobalClock.h"
#include "GlobalSetting.h"
#include "QZClient.h"
#include "QZRecordingDoubles.h"
#include "RecordingShell.h"
#include "UIADWidgets.h"
#include "cache/ADSImageCache.h"
#include "cache/ADSInfoCache.h"
#include "session/QZUserInfoMgr.h"

namespace {

// PNG is lossless and the image has one solid colour, so tests can compare pixels for exact
// equality.
QByteArray pngBytes(int iWidth, int iHeight, QColor color) {
    QImage image(iWidth, iHeight, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Gives empty bytes when the file cannot be opened, which the caller has to check. TEST_DATA_DIR
// must be a string literal, as it is joined to the file name at compile time.
QByteArray gifBytes() {
    QFile file(QStringLiteral(TEST_DATA_DIR "/two_frames.gif"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

STRU_QZLOGIC_ADS_INFO advert(int iSlot, const QString& strImgUrl, const QString& strLink) {
    const QDateTime now = QDateTime::currentDateTime();
    STRU_QZLOGIC_ADS_INFO info;
    info.id = 500 + iSlot;
    info.slot = iSlot;
    info.imgUrl = strImgUrl;
    info.adsUrl = strLink;
    // The dates run from a day before to a day after the real current time, so the advert is valid
    // whenever the tests run.
    info.startDate = now.addDays(-1).toString("yyyy-MM-dd hh:mm:ss");
    info.expireDate = now.addDays(1).toString("yyyy-MM-dd hh:mm:ss");
    return info;
}

// An advert whose image is stored as a file, as a download leaves it.
void storeAdvert(int iSlot, const QString& strLink, const QByteArray& bytes, const QString& strSuffix = "png") {
    // The record goes in before the image, because SaveADSImage() is given only the slot and the
    // bytes. Afterwards CADSImageCache also has an entry for the slot, with the path of the stored
    // file.
    CADSInfoCache::GetInstance()->SetADSInfo(iSlot, advert(iSlot, "https://img.example/a." + strSuffix, strLink));
    CADSInfoCache::GetInstance()->SaveADSImage(iSlot, bytes);
}

// An advert whose image only exists in memory.
void keepAdvertBytes(int iSlot, const QString& strLink, const QByteArray& bytes) {
    STRU_QZLOGIC_ADS_IMAGE_INFO info;
    // The cast assigns just the base part of the image info, and the bytes follow separately. No
    // local path is set here, so the widget has to load from memory. The address ends in .gif even
    // when a test passes PNG bytes.
    static_cast<STRU_QZLOGIC_ADS_INFO&>(info) = advert(iSlot, "https://img.example/a.gif", strLink);
    info.imageData = bytes;
    CADSImageCache::GetInstance()->SetADSImageInfo(iSlot, info);
}

QColor pixel(QWidget* pWidget) {
    return pWidget->grab().toImage().pixelColor(2, 2);
}

}  // namespace

class TestAdWidgets : public QObject {
    Q_OBJECT

private slots:
    // Only the image cache is emptied. Records in CADSInfoCache can outlast a test, so each test
    // stores the advert it needs.
    void init() { CADSImageCache::GetInstance()->Clear(); }

    void titleAdvertFromFile() {
        storeAdvert(DEF_ADS_SLOT_MAINTITLE, "https://shop.example/offer", pngBytes(120, 40, Qt::green));
        CUIADMainTitle title;
        QVERIFY(title.LoadAd());
        QCOMPARE(title.sizeHint(), QSize(120, 40));
        // No layout applies the size hint here, so the widget is resized by hand before its pixel
        // is read.
        title.resize(title.sizeHint());
        QCOMPARE(pixel(&title), QColor(Qt::green));
        title.Clear();
        // A cleared advert reports 0 by 0, unlike a widget that never loaded one, which reports -1
        // by -1.
        QCOMPARE(title.sizeHint(), QSize(0, 0));
    }

    void clicksOpenOnlyWebAddresses_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://shop.example/offer?id=1" << true;
        QTest::newRow("http") << "http://shop.example/offer" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        // A bare path has no scheme and is refused like file: and javascript:.
        QTest::newRow("program") << "/usr/bin/xterm" << false;
    }
    void clicksOpenOnlyWebAddresses() {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        CRecordingShell shell;
        storeAdvert(DEF_ADS_SLOT_MAINTITLE, link, pngBytes(30, 20, Qt::green));
        CUIADMainTitle title;
        // Loading succeeds for refused links too, so the scheme matters only at the click. An
        // empty link, by contrast, already fails in LoadAd().
        QVERIFY(title.LoadAd());
        title.resize(title.sizeHint());
        // Any mouse button opens the link.
        QTest::mouseClick(&title, Qt::RightButton);
        QCOMPARE(shell.m_listUrls, opened ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});

        // Drops the title's address so that the next comparison sees only the popup's click.
        shell.Clear();
        storeAdvert(DEF_ADS_SLOT_LOGIN, link, pngBytes(30, 20, Qt::green));
        CUIADAPPCenterShowOnceWhenLogin popup;
        QVERIFY(popup.LoadAd());
        popup.resize(popup.GetAdImageSize());
        popup.show();
        // The point lies inside the 30 by 20 image. The popup stays open after the click, whether
        // or not the link was opened.
        QTest::mouseClick(popup.GetImageArea(), Qt::LeftButton, {}, QPoint(5, 15));
        QCOMPARE(shell.m_listUrls, opened ? QList<QUrl>{QUrl(link)} : QList<QUrl>{});
        QVERIFY(popup.isVisible());
    }

    void animatedBytesStepFrameByFrame() {
        const QByteArray gif = gifBytes();
        QVERIFY(!gif.isEmpty());
        keepAdvertBytes(DEF_ADS_SLOT_MAINTITLE, "https://shop.example/gif", gif);
        CUIADMainTitle title;
        QVERIFY(title.LoadAd());
        QCOMPARE(title.sizeHint(), QSize(20, 10));
        title.resize(title.sizeHint());
        QCOMPARE(pixel(&title), QColor(Qt::red));
        // QTRY_COMPARE keeps the event loop running until the colour matches or its time runs out,
        // which lets the animation advance. Seeing red again afterwards shows that it loops.
        QTRY_COMPARE(pixel(&title), QColor(Qt::blue));
        QTRY_COMPARE(pixel(&title), QColor(Qt::red));
    }

    void unusableAdvertLeavesBothCaches_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("junkFile");
        QTest::newRow("file without an image") << "https://shop.example/offer" << true;
        // Here the image is good and only the link is missing. The row above is the reverse.
        QTest::newRow("empty link") << "" << false;
    }
    void unusableAdvertLeavesBothCaches() {
        QFETCH(QString, link);
        QFETCH(bool, junkFile);
        storeAdvert(DEF_ADS_SLOT_LOGIN, link, pngBytes(30, 20, Qt::green));
        STRU_QZLOGIC_ADS_IMAGE_INFO ready;
        // Shows that the entry exists beforehand. Otherwise the checks for its absence at the end
        // would prove nothing.
        QVERIFY(CADSImageCache::GetInstance()->GetADSImageInfo(DEF_ADS_SLOT_LOGIN, ready));
        // Copied now because ready is passed to the cache again later, while the path is still
        // needed for the last check.
        const QString path = ready.localImagePath;
        QVERIFY(QFile::exists(path));
        if (junkFile) {
            // The file object closes at the end of this block, so the junk is on disk before
            // LoadAd() reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not an image");
        }
        CUIADAPPCenterShowOnceWhenLogin popup;
        QVERIFY(!popup.LoadAd());
        QVERIFY(!CADSImageCache::GetInstance()->GetADSImageInfo(DEF_ADS_SLOT_LOGIN, ready));
        STRU_QZLOGIC_ADS_INFO stored;
        QVERIFY(!CADSInfoCache::GetInstance()->GetValidADSInfo(DEF_ADS_SLOT_LOGIN, stored));
        QVERIFY(!QFile::exists(path));
    }

    void noAdvertLoadsNothing() {
        CUIADMainTitle title;
        QVERIFY(!title.LoadAd());
        // This is QWidget's own default hint for a widget without a layout.
        QCOMPARE(title.sizeHint(), QSize(-1, -1));
    }

    void loginPopupClosesItself() {
        storeAdvert(DEF_ADS_SLOT_LOGIN, "https://shop.example/offer", pngBytes(200, 100, Qt::green));
        // The scale matters only while the popup is constructed and goes back to 1 straight after.
        // At full length the 5 s would run up against the default 5 s limit of QTRY_VERIFY.
        globalSetTimerScale(0.1);  // the 5 s before it closes run in 500 ms
        CUIADAPPCenterShowOnceWhenLogin popup;
        globalSetTimerScale(1);
        QVERIFY(popup.LoadAd());
        popup.show();
        QTRY_VERIFY(!popup.isVisible());

        // Built at normal scale, so its timer is far from due and the click must be what closes
        // it.
        CUIADAPPCenterShowOnceWhenLogin closed;
        QVERIFY(closed.LoadAd());
        closed.show();
        QTest::mouseClick(closed.GetCloseButton(), Qt::LeftButton);
        QVERIFY(!closed.isVisible());
    }

    void videoPauseCloseLeavesClosingToOwner() {
        keepAdvertBytes(DEF_ADS_SLOT_VIDEOPAUSE, "https://shop.example/pause", pngBytes(200, 100, Qt::yellow));
        // Created with new because it deletes itself once closed. On the stack it would be
        // destroyed twice.
        auto* pPopup = new CUIADVideoPauseDlg;
        QVERIFY(pPopup->LoadAd());
        QCOMPARE(pPopup->GetAdImageSize(), QSize(200, 100));
        pPopup->show();
        QSignalSpy closeMe(pPopup, &CUIADVideoPauseDlg::signal_closeMe);
        QTest::mouseClick(pPopup->GetCloseButton(), Qt::LeftButton);
        // The close button only emits the signal, and the popup stays visible until its owner
        // calls CloseDialog().
        QCOMPARE(closeMe.count(), 1);
        QVERIFY(pPopup->isVisible());
        // QPointer turns null when the object is deleted, so the deletion can be observed without
        // touching a dangling pointer.
        QPointer<CUIADVideoPauseDlg> guard(pPopup);
        pPopup->CloseDialog();
        QTRY_VERIFY(guard.isNull());  // deletes itself when closed
    }

    void loginAdvertRunsOverTheWelcomePage_data() {
        QTest::addColumn<int>("videoPage");
        QTest::addColumn<bool>("shown");
        QTest::newRow("welcome page") << int(DEF_VIDEOSHOW_PAGE_WELCOME) << true;
        QTest::newRow("live view") << int(DEF_VIDEOSHOW_PAGE_LIVEVIEW) << false;
    }
    void loginAdvertRunsOverTheWelcomePage() {
        QFETCH(int, videoPage);
        QFETCH(bool, shown);
        QStringList log;
        // Declared before client and so destroyed after it, because the registry inside the
        // client's page stack holds a pointer to this object.
        CRecordingVideoShowMain video(&log);
        video.m_iPage = videoPage;
        QZClient client;
        auto* pMainFrame = new CRecordingRegistry;
        pMainFrame->m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, &video);
        QStackedWidget* pStack = client.findChild<QStackedWidget*>("stackedWidget");
        // Deleting the page also takes it out of the stack, so the insert at the same index puts
        // the recording registry exactly in its place. The stack then owns the registry.
        delete pStack->widget(DEF_QZCLIENT_PAGE_MAINFRAME);
        pStack->insertWidget(DEF_QZCLIENT_PAGE_MAINFRAME, pMainFrame);
        globalSetInterfaceMgr(&client);
        client.show();
        keepAdvertBytes(DEF_ADS_SLOT_LOGIN, "https://shop.example/login", pngBytes(300, 120, Qt::green));
        QSize seenSize;
        // Armed before the image is stored because a modal popup runs its own event loop, in which
        // this timer can still fire. It notes the popup's size and closes it. With no popup,
        // seenSize keeps its invalid default, which the live view row expects.
        QTimer::singleShot(100, [&seenSize] {
            if (auto* pPopup = qobject_cast<CUIADAPPCenterShowOnceWhenLogin*>(QApplication::activeModalWidget())) {
                seenSize = pPopup->size();
                pPopup->CloseDialog();
            }
        });
        // Storing slot 2's image is what runs the popup.
        CADSImageCache::GetInstance()->SetADSImageInfo(DEF_ADS_SLOT_LOGIN, [] {
            // Reads the stored entry back and stores it again unchanged, so the advert is the same
            // 300 by 120 image.
            STRU_QZLOGIC_ADS_IMAGE_INFO info;
            CADSImageCache::GetInstance()->GetADSImageInfo(DEF_ADS_SLOT_LOGIN, info);
            return info;
        }());
        QCOMPARE(seenSize, shown ? QSize(300, 120) : QSize());
        // Outlasts the 100 ms timer, whose lambda refers to seenSize, so it cannot fire after that
        // variable is gone.
        QTest::qWait(150);
        globalSetInterfaceMgr(nullptr);
    }

    void mainWindowShowsTitleAdvertOnMainPageOnly() {
        QZClient client;
        globalSetInterfaceMgr(&client);
        // Storing the image tells the main window, which shows the advert only on the main page.
        storeAdvert(DEF_ADS_SLOT_MAINTITLE, "https://shop.example/offer", pngBytes(120, 40, Qt::green));
        QWidget* pAdvert = client.findChild<QWidget*>("widget_AD");
        // The client is never shown in this test, so isVisible() would be false either way.
        // isHidden() reports the advert's own state.
        QVERIFY(pAdvert->isHidden());
        client.SetPage(DEF_QZCLIENT_PAGE_MAINFRAME);
        client.ShowTitleAd();
        QVERIFY(!pAdvert->isHidden());
        // Without the video area on its welcome page the popup after sign-in is not run.
        storeAdvert(DEF_ADS_SLOT_LOGIN, "https://shop.example/offer", pngBytes(200, 100, Qt::green));
        QVERIFY(!QApplication::activeModalWidget());
        // The sign-out ends a sign-in.
        CQZUserInfoMgr::GetInstance()->SetAccountType(enum_account_type_quzen);
        client.Logout();
        QVERIFY(pAdvert->isHidden());
        // Signing out empties the advert as well as hiding it: 0 by 0 is the hint left by Clear().
        QCOMPARE(pAdvert->sizeHint(), QSize(0, 0));
        // The client is destroyed at the end of this function, so the global pointer to it is
        // dropped first.
        globalSetInterfaceMgr(nullptr);
    }
};

QTEST_MAIN(TestAdWidgets)
#include "tst_adwidgets.moc"
