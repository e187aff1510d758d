// The frameless windows under a real window manager (openbox on the test display), driven with real
// pointer and key events: the main window is moved by its title bar, resized by its grip and maximised by
// a double click on the title, and minimised with its popups; a popup is moved by its background but not by
// its buttons and stays open on Alt+F4.

#include <QDialog>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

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

// Presses at the point, waits until the client has seen the press, moves twice and releases.
void Drag(const QPoint& from, const QPoint& delta) {
    QVERIFY(Xdotool(At(from) << "mousedown"
                             << "1"));
    QTRY_VERIFY(QGuiApplication::mouseButtons() & Qt::LeftButton);
    QVERIFY(Xdotool(At(from + delta / 2)));
    QVERIFY(Xdotool(At(from + delta)));
    QVERIFY(Xdotool({"mouseup", "1"}));
}

}  // namespace

class TestFrameless : public QObject {
    Q_OBJECT

private slots:
    void titleBarMovesTheWindow() {
        QZClient client;
        client.move(100, 80);
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        const QPoint start = client.pos();
        // The move starts with the first drag step: the window follows the second one.
        Drag(client.mapToGlobal(QPoint(600, 30)), QPoint(120, 90));
        QTRY_VERIFY(client.pos().x() >= start.x() + 50 && client.pos().y() >= start.y() + 40);
    }

    void buttonsDoNotMoveTheWindow() {
        QZClient client;
        client.move(100, 80);
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        QPushButton* pMin = client.findChild<QPushButton*>("pushButton_min");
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
        Drag(client.mapToGlobal(QPoint(client.width() - 4, client.height() - 4)), QPoint(100, 60));
        QTRY_VERIFY(client.width() > start.width() + 50 && client.height() > start.height() + 30);
    }

    void doubleClickOnTitleMaximisesAndRestores() {
        QZClient client;
        client.move(100, 80);
        client.show();
        QVERIFY(QTest::qWaitForWindowExposed(&client));
        const QStringList doubleClick = QStringList{"click", "--repeat", "2", "--delay", "80", "1"};
        QVERIFY(Xdotool(At(client.mapToGlobal(QPoint(600, 30))) + doubleClick));
        QTRY_VERIFY(client.isMaximized());
        QVERIFY(Xdotool(At(client.mapToGlobal(QPoint(600, 30))) + doubleClick));
        QTRY_VERIFY(!client.isMaximized());
    }

    void popupMovesByItsBackgroundOnly() {
        CQZCommonShowDlg dlg("Camera offline", DEF_COMMONDLG_BUTTON_OK, nullptr, "", "", "", true, 0, "");
        dlg.move(300, 300);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QPushButton* pOK = dlg.findChild<QPushButton*>("pushButton_OK");
        const QPoint start = dlg.pos();

        Drag(pOK->mapToGlobal(pOK->rect().center()), QPoint(80, 60));
        QTRY_VERIFY(!(QGuiApplication::mouseButtons() & Qt::LeftButton));
        QCOMPARE(dlg.pos(), start);
        QVERIFY(dlg.isVisible());

        Drag(dlg.mapToGlobal(QPoint(40, 60)), QPoint(80, 60));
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
