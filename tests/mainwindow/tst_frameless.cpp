// The frameless windows under a real window manager (openbox on the test display), driven with real
// pointer and key events: the main window is moved by its title bar, resized by its grip and maximised by
// a double click on the title, and minimised with its popups; a popup is moved by its background but not by
// its buttons and stays open on Alt+F4.

#include <QDeadlineTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <functional>

#include "ClientWindow.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"

namespace {

// Runs xdotool while the event loop keeps serving the windows.
bool Xdotool(const QStringList& args) {
    QProcess xdotool;
    QSignalSpy finished(&xdotool, &QProcess::finished);
    xdotool.start("xdotool", args);
    return finished.wait(10000) && xdotool.exitCode() == 0;
}

QStringList At(const QPoint& ptGlobal) {
    return {"mousemove", QString::number(ptGlobal.x()), QString::number(ptGlobal.y())};
}

// Counts the left button's releases that reach a window.
class ReleaseCounter : public QObject {
public:
    explicit ReleaseCounter(QWindow* pWindow) { pWindow->installEventFilter(this); }
    int count() const { return m_iCount; }
    bool eventFilter(QObject*, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
            ++m_iCount;
        }
        return false;
    }

private:
    int m_iCount = 0;
};

// Whether a window manager has taken the screen: it names its check window on the root.
bool WindowManagerRunning() {
    QProcess xprop;
    xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
    return xprop.waitForFinished(10000) && xprop.readAllStandardOutput().contains("window id");
}

// Where the X server has the window's top left corner now. Qt learns of a move that the window manager carries out
// only when it ends.
QPoint ServerPos(const QWidget& window) {
    return globalTestScreenRect(window.winId()).topLeft();
}

// Presses at the point, waits until the client has seen the press, moves twice and releases. With `followed`, a
// move or resize that the window manager carries out: the client asks for it on the press or the first step, and
// the manager follows the pointer from when it takes it over. On a busy machine the second step can come before
// that, so until `followed` holds the pointer goes on moving, a pixel to and fro at the end (10 s at most).
void Drag(const QPoint& from, const QPoint& delta, const std::function<bool()>& followed = nullptr) {
    QVERIFY(Xdotool(At(from) << "mousedown"
                             << "1"));
    QTRY_VERIFY(QGuiApplication::mouseButtons() & Qt::LeftButton);
    QVERIFY(Xdotool(At(from + delta / 2)));
    QVERIFY(Xdotool(At(from + delta)));
    const QDeadlineTimer deadline(10000);
    for (int i = 1; followed && !QTest::qWaitFor(followed, 500) && !deadline.hasExpired(); ++i) {
        QVERIFY(Xdotool(At(from + delta + QPoint(i % 2, 0))));
    }
    QVERIFY(Xdotool({"mouseup", "1"}));
}

}  // namespace

class TestFrameless : public QObject {
    Q_OBJECT

private slots:
    // The window manager is there from the first row on: scripts/with-display starts the command once it is.
    void initTestCase() { QVERIFY(WindowManagerRunning()); }

    void titleBarMovesTheWindow() {
        QZClient client;
        client.move(100, 80);
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        QTRY_COMPARE(client.pos(), ServerPos(client));  // once the client knows where the window manager put it
        const QPoint start = client.pos();
        // The move starts with the first drag step: the window follows the second one.
        Drag(client.mapToGlobal(QPoint(600, 30)), QPoint(120, 90), [&] {
            const QPoint pt = ServerPos(client);
            return pt.x() >= start.x() + 50 && pt.y() >= start.y() + 40;
        });
        QTRY_VERIFY(client.pos().x() >= start.x() + 50 && client.pos().y() >= start.y() + 40);
    }

    void buttonsDoNotMoveTheWindow() {
        QZClient client;
        client.move(100, 80);
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        QPushButton* pMin = client.findChild<QPushButton*>("pushButton_min");
        QTRY_COMPARE(client.pos(), ServerPos(client));  // once the client knows where the window manager put it
        const QPoint start = client.pos();
        // Pressed on the button and released away from it: neither a move nor a click.
        Drag(pMin->mapToGlobal(pMin->rect().center()), QPoint(-120, 90));
        QTRY_VERIFY(!(QGuiApplication::mouseButtons() & Qt::LeftButton));
        QCOMPARE(client.pos(), start);
        QVERIFY(!client.isMinimized());
    }

    void gripResizesTheWindow() {
        QZClient client;
        client.move(100, 80);
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        const QSize start = client.size();
        const auto resized = [&] {
            return client.width() > start.width() + 50 && client.height() > start.height() + 30;
        };
        Drag(client.mapToGlobal(QPoint(client.width() - 4, client.height() - 4)), QPoint(100, 60), resized);
        QTRY_VERIFY(resized());
    }

    void doubleClickOnTitleMaximisesAndRestores() {
        QZClient client;
        client.move(100, 80);
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        // Each click is sent once the client has seen the one before: on a busy machine the window manager, which
        // sees every press on a window first, can hold one back; the two may be as far apart as that takes.
        ReleaseCounter releases(client.windowHandle());
        QStyleHints* pHints = QGuiApplication::styleHints();
        const auto restoreInterval = qScopeGuard([pHints, iInterval = pHints->mouseDoubleClickInterval()] {
            pHints->setMouseDoubleClickInterval(iInterval);
        });
        pHints->setMouseDoubleClickInterval(60000);
        const auto doubleClick = [&] {
            const QStringList click = At(client.mapToGlobal(QPoint(600, 30))) << "click"
                                                                              << "1";
            const int iBefore = releases.count();
            QVERIFY(Xdotool(click));
            QTRY_COMPARE(releases.count(), iBefore + 1);
            QVERIFY(Xdotool(click));
        };
        doubleClick();
        QTRY_VERIFY(client.isMaximized());
        // The window's state changes at once; its place, and so its title bar, once the window manager has
        // carried the change out.
        QTRY_COMPARE(client.geometry(), client.screen()->availableGeometry());
        doubleClick();
        QTRY_VERIFY(!client.isMaximized());
    }

    void popupMovesByItsBackgroundOnly() {
        CQZCommonShowDlg dlg("Camera offline", DEF_COMMONDLG_BUTTON_OK, nullptr, "", "", "", true, 0, "");
        dlg.move(300, 300);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QPushButton* pOK = dlg.findChild<QPushButton*>("pushButton_OK");
        QTRY_COMPARE(dlg.pos(), ServerPos(dlg));  // once the client knows where the window manager put it
        const QPoint start = dlg.pos();

        Drag(pOK->mapToGlobal(pOK->rect().center()), QPoint(80, 60));
        QTRY_VERIFY(!(QGuiApplication::mouseButtons() & Qt::LeftButton));
        QCOMPARE(dlg.pos(), start);
        QVERIFY(dlg.isVisible());

        Drag(dlg.mapToGlobal(QPoint(40, 60)), QPoint(80, 60), [&] {
            const QPoint pt = ServerPos(dlg);
            return pt.x() >= start.x() + 30 && pt.y() >= start.y() + 20;
        });
        QTRY_VERIFY(dlg.pos().x() >= start.x() + 30 && dlg.pos().y() >= start.y() + 20);
    }

    // Minimised by its title button, the window counts as not shown and takes its open popups along; a
    // modal question stays with the window system. Restored, the popups come back.
    void minimiseTakesThePopupsAlong() {
        QZClient client;
        client.move(100, 80);
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        QDialog popup(&client);
        popup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        QVERIFY(client.IsWindowShown());

        client.findChild<QPushButton*>("pushButton_min")->click();
        QTRY_VERIFY(client.isMinimized());
        QTRY_VERIFY(!client.IsWindowShown());
        QTRY_VERIFY(!popup.isVisible());

        client.showNormal();
        client.activateWindow();
        QTRY_VERIFY(client.IsWindowShown());
        QTRY_VERIFY(popup.isVisible());
        QVERIFY(!client.isMinimized());
    }

    void popupStaysOpenOnAltF4() {
        CQZCommonShowDlg dlg("Stop recording?", DEF_COMMONDLG_BUTTON_OK, nullptr, "", "", "", true, 0, "");
        dlg.move(300, 300);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.activateWindow();
        QTRY_VERIFY(dlg.isActiveWindow());
        QVERIFY(Xdotool({"key", "alt+F4"}));
        QVERIFY(Xdotool({"key", "Escape"}));
        QVERIFY(Xdotool({"key", "Return"}));
        // Input is served in order: had any of those keys closed it, the click would find no OK button.
        QPushButton* pOK = dlg.findChild<QPushButton*>("pushButton_OK");
        QVERIFY(Xdotool(At(pOK->mapToGlobal(pOK->rect().center())) << "click"
                                                                   << "1"));
        QTRY_VERIFY(!dlg.isVisible());
        QCOMPARE(dlg.GetResult(), int(DEF_COMMONDLG_RESULT_OK));
    }
};

QTEST_MAIN(TestFrameless)
#include "tst_frameless.moc"
