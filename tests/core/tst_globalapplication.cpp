// The application object's hooks: mouse activity and the keys that drive the video reach the camera-show
// manager, text fields and other windows keep their keys, Esc leaves full screen and still reaches its
// widget, and the hidden word switches the camera information; memory that a thread freed goes back to the
// system.

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "GlobalApplication.h"
#include "GlobalClock.h"
#include "MemoryLimit.h"
#include "QZRecordingDoubles.h"
#include "ResidentMemory.h"

namespace {

// The time the application sees once initTestCase has installed FakeNow. Only the tests move it,
// and only forward, so the pauses between typed letters are exact and cost no waiting.
qint64 g_i64Now = 1000000;
qint64 FakeNow() {
    return g_i64Now;
}

// A widget that counts the keys it receives.
class CKeyCounter : public QWidget {
public:
    // The keys in order of arrival. A key that the application took for the video is missing here,
    // which is how the tests tell the two cases apart.
    QList<int> m_listPressed;
    CKeyCounter() { setFocusPolicy(Qt::StrongFocus); }

protected:
    // QWidget's own handler would ignore the event and so pass it on to the parent. Without that
    // call the key ends here and is counted once.
    void keyPressEvent(QKeyEvent* pEvent) override { m_listPressed.append(pEvent->key()); }
};

// Builds the event by hand because QTest::keyClick cannot mark a key as auto-repeated. sendEvent
// goes through the application object and returns after delivery, so the log can be checked at
// once and the event may live on the stack.
void SendKey(QWidget* pWidget, QEvent::Type type, int iKey, bool bAutoRepeat, const QString& strText = QString()) {
    QKeyEvent event(type, iKey, Qt::NoModifier, strText, bAutoRepeat);
    QApplication::sendEvent(pWidget, &event);
}

}  // namespace

class TestGlobalApplication : public QObject {
    Q_OBJECT

    QStringList m_log;
    // The doubles that get m_log write their calls to it as text, and the tests compare those
    // lines. The list is declared before them, so it is destroyed after them and their pointers
    // stay valid.
    CRecordingCameraShowMgr m_cameraShow{&m_log};
    CRecordingVideoShowMain m_video{&m_log};
    CRecordingLiveView m_liveView{&m_log};
    CRecordingUIDeviceList m_deviceList{&m_log};
    CRecordingUIMain m_main;
    CRecordingRegistry m_registry;

    QWidget m_window;
    // The three widgets belong to m_window once its layout has taken them, so they are not deleted
    // by hand.
    CKeyCounter* m_pVideo = nullptr;
    QLineEdit* m_pEdit = nullptr;
    QPushButton* m_pWindowButton = nullptr;

    // Picks the key lines out of the log. Their first number is the code of the key; the second is
    // 1 for a press and 0 for a release.
    QStringList KeyEvents() const { return m_log.filter("OnGlobalKeyEvent"); }

    // Types the text as key presses and releases, the given milliseconds apart.
    void Type(QWidget* pWidget, const QString& strText, int iGapMs) {
        for (const QChar ch : strText) {
            // The clock moves before each letter, so the gap also lies between the last key before
            // the call and the first letter of the text.
            g_i64Now += iGapMs;
            QTest::keyClick(pWidget, ch.toLatin1());
        }
    }

private slots:
    void initTestCase() {
        globalSetClockFunc(FakeNow);
        auto* pLayout = new QVBoxLayout(&m_window);
        m_pEdit = new QLineEdit;
        m_pVideo = new CKeyCounter;
        // Without mouse tracking a widget gets move events only while a button is held, and
        // mouseActivityIsReportedOnce moves the pointer with none pressed.
        m_pVideo->setMouseTracking(true);
        m_pVideo->setMinimumSize(200, 150);
        m_pWindowButton = new QPushButton("Refresh");
        pLayout->addWidget(m_pEdit);
        pLayout->addWidget(m_pVideo);
        pLayout->addWidget(m_pWindowButton);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));

        // Makes m_window the main frame's window. The dialogs in the tests are its children but
        // windows of their own, and are treated as such.
        m_main.m_pWidget = &m_window;
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIMAIN, &m_main);
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN, &m_video);
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN, &m_liveView);
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIDEVICELIST, &m_deviceList);
        globalSetCameraShowMgr(&m_cameraShow);
    }

    // Puts back the state in which the keys drive the video: main page 1, live view, no full
    // screen. The registry is set each time because noHooksWithoutMainWindow takes it away.
    void init() {
        globalSetInterfaceMgr(&m_registry);
        m_main.m_iMainPage = 1;
        m_video.m_iPage = DEF_VIDEOSHOW_PAGE_LIVEVIEW;
        m_liveView.m_bFullScreen = false;
        m_pVideo->m_listPressed.clear();
        m_log.clear();
    }

    // The globals point to members of this object, and in main the application outlives it, so
    // they are taken back while their targets still exist.
    void cleanupTestCase() {
        globalSetInterfaceMgr(nullptr);
        globalSetCameraShowMgr(nullptr);
        globalSetClockFunc(nullptr);
    }

    void noHooksWithoutMainWindow() {
        // Without the registry the application cannot reach the main frame, so it must report
        // nothing and let the key go to its widget as in a plain Qt program.
        globalSetInterfaceMgr(nullptr);
        QTest::keyClick(m_pVideo, Qt::Key_Right);
        QTest::mouseClick(m_pVideo, Qt::LeftButton);
        QVERIFY(m_log.isEmpty());
        QCOMPARE(m_pVideo->m_listPressed, QList<int>{Qt::Key_Right});
    }

    void holdingAnArrowSendsOneStartAndOneStop() {
        SendKey(m_pVideo, QEvent::KeyPress, Qt::Key_Right, false);
        // A key that is held down arrives on X11 as pairs of release and press, both marked as
        // auto-repeat. These six events must neither stop and restart the move nor reach the
        // widget.
        for (int i = 0; i < 3; ++i) {
            SendKey(m_pVideo, QEvent::KeyRelease, Qt::Key_Right, true);
            SendKey(m_pVideo, QEvent::KeyPress, Qt::Key_Right, true);
        }
        SendKey(m_pVideo, QEvent::KeyRelease, Qt::Key_Right, false);
        QCOMPARE(KeyEvents(), (QStringList{"OnGlobalKeyEvent(3,1)", "OnGlobalKeyEvent(3,0)"}));
        QVERIFY(m_pVideo->m_listPressed.isEmpty());
    }

    // A move started over the video stops when its key is released, wherever the focus went meanwhile.
    void releaseInAnotherWindowStopsTheMove() {
        SendKey(m_pVideo, QEvent::KeyPress, Qt::Key_Left, false);
        QDialog dialog(&m_window);
        auto* pButton = new QPushButton("OK", &dialog);
        dialog.show();
        // The release goes to a button in another window, where an arrow normally belongs to that
        // window. It counts here only because the press of the same key was taken over the video
        // before.
        SendKey(pButton, QEvent::KeyRelease, Qt::Key_Left, false);
        QCOMPARE(KeyEvents(), (QStringList{"OnGlobalKeyEvent(2,1)", "OnGlobalKeyEvent(2,0)"}));
        // The move is over: a later release in that window is its own again.
        m_log.clear();
        SendKey(pButton, QEvent::KeyRelease, Qt::Key_Left, false);
        QVERIFY(KeyEvents().isEmpty());
    }

    // A window that lost the focus gets no release: leaving the client stops the moves it started.
    void leavingTheClientStopsTheMoves() {
        SendKey(m_pVideo, QEvent::KeyPress, Qt::Key_Up, false);
        SendKey(m_pVideo, QEvent::KeyPress, Qt::Key_Right, false);
        // Two keys are held at this point, and each must get a stop of its own: code 0 for up and
        // code 3 for right.
        QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
        QApplication::sendEvent(qApp, &inactive);
        QCOMPARE(KeyEvents(), (QStringList{"OnGlobalKeyEvent(0,1)", "OnGlobalKeyEvent(3,1)", "OnGlobalKeyEvent(0,0)",
                                           "OnGlobalKeyEvent(3,0)"}));
        // The held keys are forgotten by now, so a second change to inactive must not send their
        // stops again.
        m_log.clear();
        QApplication::sendEvent(qApp, &inactive);
        QVERIFY(KeyEvents().isEmpty());
    }

    void arrowCodes_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("code");
        QTest::newRow("up") << int(Qt::Key_Up) << 0;
        QTest::newRow("down") << int(Qt::Key_Down) << 1;
        QTest::newRow("left") << int(Qt::Key_Left) << 2;
        QTest::newRow("right") << int(Qt::Key_Right) << 3;
    }
    void arrowCodes() {
        QFETCH(int, key);
        QFETCH(int, code);
        // keyClick sends a press and a release, hence two lines with the same code.
        QTest::keyClick(m_pVideo, Qt::Key(key));
        QCOMPARE(KeyEvents(), (QStringList{QString("OnGlobalKeyEvent(%1,1)").arg(code),
                                           QString("OnGlobalKeyEvent(%1,0)").arg(code)}));
    }

    // Space differs from the arrows: each press is passed on, auto-repeated or not, and the
    // release sends nothing. Two presses and one release thus give two equal lines.
    void spaceOverTheVideoRepeats() {
        SendKey(m_pVideo, QEvent::KeyPress, Qt::Key_Space, false, " ");
        SendKey(m_pVideo, QEvent::KeyPress, Qt::Key_Space, true, " ");
        SendKey(m_pVideo, QEvent::KeyRelease, Qt::Key_Space, false, " ");
        QCOMPARE(KeyEvents(), (QStringList{"OnGlobalKeyEvent(4,1)", "OnGlobalKeyEvent(4,1)"}));
        QVERIFY(m_pVideo->m_listPressed.isEmpty());
    }

    void arrowInTextFieldMovesTheCursor() {
        m_pEdit->setText("abcde@x.com");
        m_pEdit->setCursorPosition(3);
        // The cursor goes from 3 to 2, and the space typed next lands there, between "ab" and
        // "cde". The page is one where the keys drive the video, so it is the text field alone
        // that keeps them.
        QTest::keyClick(m_pEdit, Qt::Key_Left);
        QCOMPARE(m_pEdit->cursorPosition(), 2);
        QTest::keyClick(m_pEdit, Qt::Key_Space);
        QCOMPARE(m_pEdit->text(), QString("ab cde@x.com"));
        QVERIFY(KeyEvents().isEmpty());
        // Typing counts as activity too: it is logged with 0, while a mouse click is logged with
        // 1.
        QVERIFY(m_log.contains("OnGlobalMousePress(0)"));
    }

    // The keys drive the video only while the main frame shows a video page.
    void keysKeptWithoutVideo_data() {
        // Each row breaks one condition and keeps the other: the first has the live view but main
        // page 0, the other two have main page 1 but a page without video.
        QTest::addColumn<int>("mainPage");
        QTest::addColumn<int>("videoPage");
        QTest::newRow("sign-in page") << 0 << int(DEF_VIDEOSHOW_PAGE_LIVEVIEW);
        QTest::newRow("welcome page") << 1 << int(DEF_VIDEOSHOW_PAGE_WELCOME);
        QTest::newRow("add-camera page") << 1 << int(DEF_VIDEOSHOW_PAGE_BINDDEVICE);
    }
    void keysKeptWithoutVideo() {
        QFETCH(int, mainPage);
        QFETCH(int, videoPage);
        m_main.m_iMainPage = mainPage;
        m_video.m_iPage = videoPage;
        // The space must still press the button and the arrow must still reach the widget; an
        // empty key log alone would not show that they arrived.
        QSignalSpy clicked(m_pWindowButton, &QPushButton::clicked);
        QTest::keyClick(m_pWindowButton, Qt::Key_Space);
        QTest::keyClick(m_pVideo, Qt::Key_Up);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(m_pVideo->m_listPressed, QList<int>{Qt::Key_Up});
        QVERIFY(KeyEvents().isEmpty());
    }

    void otherWindowsKeepTheirKeys() {
        // The pages are those on which the keys drive the video, so only the other window can be
        // the reason why the list and the button keep theirs.
        QDialog dialog(&m_window);
        auto* pLayout = new QVBoxLayout(&dialog);
        auto* pList = new QListWidget;
        pList->addItems({"North America", "Israel", "Europe"});
        pList->setCurrentRow(0);
        auto* pButton = new QPushButton("OK");
        pLayout->addWidget(pList);
        pLayout->addWidget(pButton);
        dialog.show();
        QSignalSpy clicked(pButton, &QPushButton::clicked);
        QTest::keyClick(pList, Qt::Key_Down);
        QTest::keyClick(pButton, Qt::Key_Space);
        QCOMPARE(pList->currentRow(), 1);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(KeyEvents().isEmpty());
    }

    void escapeLeavesFullScreenAndReachesTheWidget() {
        // One Esc has three effects: full screen ends first, then an open menu or filter is
        // closed, and the key still arrives at the widget.
        m_liveView.m_bFullScreen = true;
        QTest::keyClick(m_pVideo, Qt::Key_Escape);
        QCOMPARE(m_log.filter(QRegularExpression("SetFullScreen|CloseMenuOrFilter")),
                 (QStringList{"SetFullScreen(0)", "CloseMenuOrFilter()"}));
        QCOMPARE(m_pVideo->m_listPressed, QList<int>{Qt::Key_Escape});
        QVERIFY(!m_liveView.m_bFullScreen);

        // Full screen is off now, so the second Esc must not switch it again and only closes the
        // menu or filter.
        m_log.clear();
        QTest::keyClick(m_pVideo, Qt::Key_Escape);
        QCOMPARE(m_log.filter(QRegularExpression("SetFullScreen|CloseMenuOrFilter")),
                 QStringList{"CloseMenuOrFilter()"});
    }

    void mouseActivityIsReportedOnce() {
        // QWidget ignores a mouse press, so Qt offers the same click to the parent as well. It
        // must be logged once all the same.
        QTest::mouseClick(m_pVideo, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(m_log.filter("OnGlobalMousePress"), QStringList{"OnGlobalMousePress(1)"});
        m_log.clear();
        // On a window system the pointer really moves: its events come asynchronously and may pass other
        // points on the way, so wait for the one under the target.
        QTest::mouseMove(m_pVideo, QPoint(30, 40));
        // The manager is given screen coordinates, so the point inside the widget is converted
        // before it is looked for.
        const QPoint global = m_pVideo->mapToGlobal(QPoint(30, 40));
        QTRY_VERIFY2(m_log.contains(QString("OnGlobalMouseMove(%1,%2)").arg(global.x()).arg(global.y())),
                     qPrintable(m_log.join(' ')));
    }

    void hiddenWordToggles() {
        Type(m_pEdit, "showcamerainfo", 300);
        QCOMPARE(m_log.count("ToggleCameraInfoOnAllTiles()"), 1);
        // A gap of 999 ms still keeps the word together, while the 1000 ms in
        // hiddenWordBrokenByAPause break it: the limit lies between the two.
        Type(m_pEdit, "showcamerainfo", 999);
        QCOMPARE(m_log.count("ToggleCameraInfoOnAllTiles()"), 2);
    }

    void hiddenWordUpperCase() {
        m_pEdit->setFocus();
        // Capitals typed with Shift must count as the same letters.
        for (const QChar ch : QString("SHOWCAMERAINFO")) {
            g_i64Now += 100;
            QTest::keyClick(m_pEdit, ch.toLatin1(), Qt::ShiftModifier);
        }
        QCOMPARE(m_log.count("ToggleCameraInfoOnAllTiles()"), 1);
    }

    void hiddenWordBrokenByAPause() {
        Type(m_pEdit, "showcam", 100);
        // The next call adds a gap of 0, so exactly 1000 ms lie between "m" and "e". Both halves
        // are right, but they no longer make up one word.
        g_i64Now += 1000;
        Type(m_pEdit, "erainfo", 0);
        QCOMPARE(m_log.count("ToggleCameraInfoOnAllTiles()"), 0);
    }

    void hiddenWordBrokenByAnotherLetter() {
        Type(m_pEdit, "showcamx", 100);
        Type(m_pEdit, "erainfo", 100);
        // The breaking letter is not taken as a new start: "s" after it starts again.
        Type(m_pEdit, "sshowcamerainfo", 100);
        // The first "s" starts the word, the second breaks it and is itself dropped, and the "h"
        // after it cannot start one. So the rest of the word counts for nothing until it is typed
        // again from its beginning.
        QCOMPARE(m_log.count("ToggleCameraInfoOnAllTiles()"), 0);
        Type(m_pEdit, "showcamerainfo", 100);
        QCOMPARE(m_log.count("ToggleCameraInfoOnAllTiles()"), 1);
    }

    // A thread fills 64 MiB in blocks that its pool serves (as a camera's received frames are) and frees
    // them all but the last, which keeps the pool from shrinking by itself: the pages come back to the
    // system without anything else happening.
    void freedMemoryGoesBackToTheSystem() {
#ifdef LUMADESK_TEST_UNDER_SANITIZER
        QSKIP("the sanitizer's allocator keeps freed memory by its own rules");
#endif
        // With glibc, blocks of 64 KiB lie under the default threshold of 128 KiB, above which
        // malloc gives a block a mapping of its own that free returns at once. Larger blocks would
        // leave nothing to test.
        constexpr size_t kBlock = 64 * 1024;
        constexpr size_t kBlocks = 1024;
        void* pKept = nullptr;
        std::thread([&pKept] {
            std::vector<void*> blocks;
            for (size_t i = 0; i < kBlocks; ++i) {
                void* pBlock = std::malloc(kBlock);
                // Memory counts as resident only once it has been written to, so each block is
                // filled.
                std::memset(pBlock, 1, kBlock);
                blocks.push_back(pBlock);
            }
            pKept = blocks.back();
            blocks.pop_back();
            for (void* pBlock : blocks) {
                std::free(pBlock);
            }
        }).join();
        // 1023 freed blocks of 64 KiB are 65472 KiB. The check below asks for a drop of more than
        // three quarters of that, 49104 KiB, which leaves room for other changes in the process.
        const qint64 llFreedKiB = qint64(kBlock * (kBlocks - 1) / 1024);
        const qint64 llBefore = globalResidentKiB();
        // llBefore was taken after the thread had freed its blocks, so only pages returned later
        // count. QTRY runs the event loop while it waits, which lets the application's timers
        // fire.
        QTRY_VERIFY_WITH_TIMEOUT(globalResidentKiB() < llBefore - llFreedKiB * 3 / 4, 20000);
        std::free(pKept);
    }

    void keysWithoutTextDoNotBreakTheWord() {
        Type(m_pEdit, "showca", 100);
        // These keys carry no text and must be passed over, with "showca" kept. They do not move
        // the clock either, so "m" comes 100 ms after the last "a".
        QTest::keyClick(m_pEdit, Qt::Key_Shift);
        QTest::keyClick(m_pEdit, Qt::Key_Control);
        QTest::keyClick(m_pEdit, Qt::Key_Left);
        Type(m_pEdit, "merainfo", 100);
        QCOMPARE(m_log.count("ToggleCameraInfoOnAllTiles()"), 1);
    }
};

// A main of its own is needed because the application object is itself what is tested. The timer
// scale is set before that object exists, so no timer can start at full length. The test object
// comes after it, since its members include widgets, which need a running QApplication.
int main(int argc, char* argv[]) {
    // The application's periodic work comes within milliseconds.
    globalSetTimerScale(0.001);
    CGlobalApplication app(argc, argv);
    TestGlobalApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_globalapplication.moc"
