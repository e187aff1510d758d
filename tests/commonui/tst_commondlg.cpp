// The popup base and the common dialogs: a popup closes only through its buttons, globalShowCommonDlg
// answers 0, 1 and 2, the message popup's options and its size for a long text, the loading dots and the clipping label.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

#include "LabelAutoClip.h"
#include "QZCommonShowDlg.h"
#include "QZCommonShowLoadingWidget.h"
#include "QZRecordingDoubles.h"

namespace {

// Runs the action on the modal popup as soon as the nested event loop of its exec() runs.
void OnModalPopup(std::function<void(CQZCommonShowDlg*)> action) {
    // A zero-delay timer fires only once an event loop runs, so this must be called before the
    // blocking call that opens the popup. The lambda keeps its own copy of the action. What the
    // action captures by reference stays alive because the test function is still waiting inside
    // that call.
    QTimer::singleShot(0, [action] {
        auto* pDlg = qobject_cast<CQZCommonShowDlg*>(QApplication::activeModalWidget());
        // A failed QVERIFY returns from this lambda only. The failure is recorded, but the popup
        // gets no click from the action and the test function itself goes on. The same holds for
        // checks made inside an action.
        QVERIFY(pDlg);
        action(pDlg);
    });
}

// Looks the button up by object name at any depth below the popup. A name that matches no
// QPushButton gives null, and the callers use the result unchecked, so the names here must stay
// equal to those of the popup's form.
QPushButton* Button(QWidget* pDlg, const char* szName) {
    return pDlg->findChild<QPushButton*>(szName);
}

// Returns the single character after the last slash of the dot's style sheet, so a path ending in
// "/2.png" gives "2". This works only while the image names differ in their first character.
QString DotImage(QWidget* pLoading, const char* szDot) {
    const QString style = pLoading->findChild<QWidget*>(szDot)->styleSheet();
    return style.mid(style.lastIndexOf('/') + 1, 1);
}

}  // namespace

class TestCommonDlg : public QObject {
    Q_OBJECT

    CRecordingUIMain m_main;
    // Holds the address of m_main, so both live as members of the test object and stay valid
    // through all test functions.
    CRecordingRegistry m_registry;
    QWidget m_mainWidget;

private slots:
    // The main widget is 800 x 600, larger than the popup's own 384 x 250, which gives the
    // centring test room on all sides. The registry is filled before it is made global, so the
    // popup can find its parent from the first call on.
    void initTestCase() {
        m_mainWidget.resize(800, 600);
        m_mainWidget.show();
        m_main.m_pWidget = &m_mainWidget;
        m_registry.m_mapInterfaces.insert(DEF_QZ_INTERFACE_ID_UIMAIN, &m_main);
        globalSetInterfaceMgr(&m_registry);
        globalInstallCommonShowDlg();
    }

    // The registry is a member of this object, so the global pointer is reset before the object
    // goes away.
    void cleanupTestCase() { globalSetInterfaceMgr(nullptr); }

    void showCommonDlgResults_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        // The cast gives the exact type of the "result" column. Qt Test rejects a row whose value
        // has another type than its column.
        QTest::newRow("OK") << "pushButton_OK" << int(DEF_COMMONDLG_RESULT_OK);
        QTest::newRow("Cancel") << "pushButton_Cancel" << int(DEF_COMMONDLG_RESULT_CANCEL);
        QTest::newRow("close") << "pushButton_close" << int(DEF_COMMONDLG_RESULT_CLOSED);
    }
    void showCommonDlgResults() {
        QFETCH(QString, button);
        QFETCH(int, result);
        QWidget* pParent = nullptr;
        QString shownText;
        // Parent and text are copied out while the popup is open, because the popup must not be
        // touched once the call that shows it has returned.
        OnModalPopup([&](CQZCommonShowDlg* pDlg) {
            pParent = pDlg->parentWidget();
            shownText = pDlg->findChild<QLabel*>("label")->text();
            QTest::mouseClick(Button(pDlg, qPrintable(button)), Qt::LeftButton);
        });
        // Blocks until the queued action has clicked a button, so the two locals are filled when
        // the comparisons below run.
        QCOMPARE(globalShowCommonDlg("Delete this camera?", DEF_COMMONDLG_BUTTON_OK | DEF_COMMONDLG_BUTTON_CANCEL),
                 result);
        QCOMPARE(pParent, &m_mainWidget);
        QCOMPARE(shownText, QString("Delete this camera?"));
    }

    // Esc, Return and Enter (also on a focused button) and a close request leave the popup open; only
    // its own buttons end it.
    void popupIgnoresClosingKeys() {
        bool stillOpen = false;
        OnModalPopup([&](CQZCommonShowDlg* pDlg) {
            QPushButton* pOK = Button(pDlg, "pushButton_OK");
            // Focus on OK makes this the hardest case: a focused button is where Return or Enter
            // would normally count as a press.
            pOK->setFocus();
            QTest::keyClick(pDlg, Qt::Key_Escape);
            QTest::keyClick(pOK, Qt::Key_Return);
            QTest::keyClick(pOK, Qt::Key_Enter);
            QTest::keyClick(pDlg, Qt::Key_Return);
            // QWidget::close() returns false when the close event was ignored, which is the
            // refusal wanted here.
            QVERIFY(!pDlg->close());
            // Visibility alone would not show that a key had already stored an answer. CLOSED is
            // also the value before any button is pressed, so both together prove that nothing
            // happened yet.
            stillOpen = pDlg->isVisible() && pDlg->GetResult() == DEF_COMMONDLG_RESULT_CLOSED;
            // Cancel is clicked and not OK, so the answer tells the two apart: had one of the keys
            // pressed OK, the call would return OK.
            QTest::mouseClick(Button(pDlg, "pushButton_Cancel"), Qt::LeftButton);
        });
        QCOMPARE(globalShowCommonDlg("Stop recording?", DEF_COMMONDLG_BUTTON_OK | DEF_COMMONDLG_BUTTON_CANCEL),
                 int(DEF_COMMONDLG_RESULT_CANCEL));
        QVERIFY(stillOpen);
    }

    // The counterpart of the test above: blocking Return and Enter must not block the keyboard
    // altogether. Space on a focused button counts as a click and ends the popup with that
    // button's result.
    void spaceStillPressesAFocusedButton() {
        OnModalPopup([](CQZCommonShowDlg* pDlg) {
            QPushButton* pOK = Button(pDlg, "pushButton_OK");
            pOK->setFocus();
            QTest::keyClick(pOK, Qt::Key_Space);
        });
        QCOMPARE(globalShowCommonDlg("Saved.", DEF_COMMONDLG_BUTTON_OK), int(DEF_COMMONDLG_RESULT_OK));
    }

    void maskZeroEndsOnlyThroughClose() {
        bool noButtons = false;
        OnModalPopup([&](CQZCommonShowDlg* pDlg) {
            // The buttons exist even when the mask leaves them out; they are only hidden. The
            // close button does not depend on the mask, so a popup with mask 0 can still be ended.
            noButtons = Button(pDlg, "pushButton_OK")->isHidden() && Button(pDlg, "pushButton_Cancel")->isHidden();
            QTest::mouseClick(Button(pDlg, "pushButton_close"), Qt::LeftButton);
        });
        QCOMPARE(globalShowCommonDlg("Camera offline", 0), int(DEF_COMMONDLG_RESULT_CLOSED));
        QVERIFY(noButtons);
    }

    // Without a main window (while it is destroyed) the popup is shown without a parent.
    void showCommonDlgWithoutMainWindow() {
        globalSetInterfaceMgr(nullptr);
        // Starts as a non-null pointer, so the final comparison with nullptr also proves that the
        // action ran.
        QWidget* pParent = &m_mainWidget;
        OnModalPopup([&](CQZCommonShowDlg* pDlg) {
            pParent = pDlg->parentWidget();
            QTest::mouseClick(Button(pDlg, "pushButton_OK"), Qt::LeftButton);
        });
        const int result = globalShowCommonDlg("Bye", DEF_COMMONDLG_BUTTON_OK);
        // Restored before the comparisons, since a failing QCOMPARE leaves the function at once
        // and the tests after it would run without a registry.
        globalSetInterfaceMgr(&m_registry);
        QCOMPARE(result, int(DEF_COMMONDLG_RESULT_OK));
        QCOMPARE(pParent, nullptr);
    }

    void centredOverMainWindow() {
        QRect shown;
        OnModalPopup([&](CQZCommonShowDlg* pDlg) {
            shown = pDlg->geometry();
            // Calls the close slot directly, as this test is about the position and not about the
            // click.
            pDlg->slot_btnClickClose();
        });
        globalShowCommonDlg("Centred", DEF_COMMONDLG_BUTTON_OK);
        QCOMPARE(shown.size(), QSize(384, 250));
        // With the main window at (x, y), a centred popup starts at (x + 208, y + 175). Both
        // centres are then (x + 399, y + 299) in QRect's whole-number arithmetic.
        QCOMPARE(shown.center(), m_mainWidget.geometry().center());
    }

    void wholeTextShown_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ownSize");
        const QString strData = "/home/someone-with-a-long-name/.local/share/NimboLumadeskIntl";
        const QString strCache = "/home/someone-with-a-long-name/.cache/NimboLumadeskIntl";
        QTest::newRow("short") << "The camera was deleted." << true;
        QTest::newRow("two folders named")
            << QString(
                   "The folder %1 cannot be used: it is not a folder of the user's own. The folder %2 cannot be "
                   "used: it is not a folder of the user's own. This time the client runs without it and "
                   "changes nothing there. Start the client again once the folder can be used.")
                   .arg(strData, strCache)
            << false;
        // Each folder appears twice here, so the text holds four long paths. The two-argument
        // arg() replaces every place of a marker in one pass, so the text of one path is not
        // searched for markers again.
        QTest::newRow("two folders named, Chinese")
            << QString::fromUtf8(
                   "无法使用文件夹 %1：%1 属于其他用户。无法使用文件夹 %2：%2 属于其他用户。"
                   "本次运行客户端不使用该文件夹，也不会改动其中的任何内容。请在该文件夹可以使用后重新启动客户端。")
                   .arg(strData, strCache)
            << false;
    }
    // The box shows its whole text, no line cut at its edges: a short text in the box's own size, a long one
    // in a box made to fit it, on the screen.
    void wholeTextShown() {
        QFETCH(QString, text);
        QFETCH(bool, ownSize);
        QRect shown;
        QRect needed;
        QRect label;
        OnModalPopup([&](CQZCommonShowDlg* pDlg) {
            // The frame geometry is taken because the screen check at the end must cover the whole
            // window.
            shown = pDlg->frameGeometry();
            QLabel* pLabel = pDlg->findChild<QLabel*>("label");
            label = pLabel->contentsRect();
            // Measures the text independently of the popup, with the label's own font, alignment
            // and width. The height of 100000 leaves only the width as a limit. The result can
            // still be wider than the label when a piece of text has no place to break.
            needed = pLabel->fontMetrics().boundingRect(QRect(QPoint(), QSize(label.width(), 100000)),
                                                        int(pLabel->alignment()) | Qt::TextWordWrap, text);
            pDlg->slot_btnClickClose();
        });
        globalShowCommonDlg(text, DEF_COMMONDLG_BUTTON_OK);
        // Both directions count: a path that cannot be broken would overflow the width even if the
        // height is enough.
        QVERIFY2(needed.width() <= label.width() && needed.height() <= label.height(),
                 qPrintable(QStringLiteral("the text needs %1 x %2, the label shows %3 x %4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(label.width())
                                .arg(label.height())));
        // Compares two truth values, so it works both ways: the short text must keep 384 x 250 and
        // the long ones must not.
        QCOMPARE(shown.size() == QSize(384, 250), ownSize);
        QVERIFY(m_mainWidget.screen()->availableGeometry().contains(shown));
    }

    void mask1WithoutTitle() {
        // Built and shown without the blocking call, so the checks can run in the test body and
        // the popup dies with the function.
        CQZCommonShowDlg dlg("Text", DEF_COMMONDLG_BUTTON_OK, nullptr, "", "", "", true, 0, "");
        dlg.show();
        QVERIFY(dlg.findChild<QLabel*>("label_title")->isHidden());
        QVERIFY(Button(&dlg, "pushButton_OK")->isVisible());
        QVERIFY(Button(&dlg, "pushButton_Cancel")->isHidden());
        QCOMPARE(Button(&dlg, "pushButton_OK")->text(), QString("OK"));
        QCOMPARE(dlg.GetResult(), int(DEF_COMMONDLG_RESULT_CLOSED));
    }

    void ownTextsAndTitle() {
        CQZCommonShowDlg dlg("Text", DEF_COMMONDLG_BUTTON_OK | DEF_COMMONDLG_BUTTON_CANCEL, nullptr, "Stop", "Stay",
                             "Recording", true, 0, "");
        dlg.show();
        QCOMPARE(Button(&dlg, "pushButton_OK")->text(), QString("Stop"));
        QCOMPARE(Button(&dlg, "pushButton_Cancel")->text(), QString("Stay"));
        QLabel* pTitle = dlg.findChild<QLabel*>("label_title");
        QVERIFY(pTitle->isVisible());
        QCOMPARE(pTitle->text(), QString("Recording"));
        // The seventh argument picks the page: true shows the text in the plain label, false in
        // the text browser, as the next test checks.
        QCOMPARE(dlg.findChild<QStackedWidget*>("stackedWidget")->currentWidget()->objectName(), QString("page_label"));
    }

    void htmlTextBlanksTheTitle() {
        CQZCommonShowDlg dlg("<b>Plan</b> expires", DEF_COMMONDLG_BUTTON_OK, nullptr, "", "", "Cloud", false, 0, "");
        dlg.show();
        QLabel* pTitle = dlg.findChild<QLabel*>("label_title");
        QVERIFY(pTitle->isVisible());
        // The title label keeps its place but loses its text, although "Cloud" was passed. Testing
        // only isVisible() would miss this.
        QVERIFY(pTitle->text().isEmpty());
        QCOMPARE(dlg.findChild<QStackedWidget*>("stackedWidget")->currentWidget()->objectName(),
                 QString("page_textBrowser"));
        // The tags are gone from the plain text, so the browser read the string as markup and did
        // not show it literally.
        QCOMPARE(dlg.findChild<QTextBrowser*>("textBrowser")->toPlainText(), QString("Plan expires"));
    }

    void checkState_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("read");
        QTest::newRow("hidden") << 0 << false << int(DEF_COMMONDLG_CHECK_UNCHECKED);
        QTest::newRow("checked") << 1 << true << int(DEF_COMMONDLG_CHECK_CHECKED);
        QTest::newRow("unchecked") << 2 << true << int(DEF_COMMONDLG_CHECK_UNCHECKED);
        // Values above 2 are accepted and behave like 2: the box is shown without a tick. Only 0
        // hides it.
        QTest::newRow("other value") << 7 << true << int(DEF_COMMONDLG_CHECK_UNCHECKED);
    }
    void checkState() {
        QFETCH(int, state);
        QFETCH(bool, visible);
        QFETCH(int, read);
        CQZCommonShowDlg dlg("Snapshot saved", DEF_COMMONDLG_BUTTON_OK, nullptr, "", "", "", true, state,
                             "Don't show again");
        dlg.show();
        QCheckBox* pCheck = dlg.findChild<QCheckBox*>("checkBox");
        QCOMPARE(pCheck->isVisible(), visible);
        QCOMPARE(pCheck->text(), QString("Don't show again"));
        QCOMPARE(dlg.GetCheckState(), read);
        // The click shows that GetCheckState() follows the box itself and does not just repeat the
        // constructor argument: state 1 reads as checked first and as unchecked after the click.
        if (visible) {
            pCheck->click();
            QCOMPARE(dlg.GetCheckState(), read == DEF_COMMONDLG_CHECK_CHECKED ? int(DEF_COMMONDLG_CHECK_UNCHECKED)
                                                                              : int(DEF_COMMONDLG_CHECK_CHECKED));
        }
    }

    void dragAreas() {
        CQZCommonShowDlg dlg("Text", DEF_COMMONDLG_BUTTON_OK, nullptr, "", "", "", true, 0, "");
        dlg.show();
        // The positions below depend on the finished layout, so the window has to be on screen
        // before they are mapped.
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QPushButton* pOK = Button(&dlg, "pushButton_OK");
        QPushButton* pCancel = Button(&dlg, "pushButton_Cancel");
        QLabel* pLabel = dlg.findChild<QLabel*>("label");
        // IsPointOnControl takes a point in the popup's own coordinates, hence the mapTo from the
        // button. True means that the button gets the mouse; false, as for the label or the
        // border, means that the place drags the popup.
        QVERIFY(dlg.IsPointOnControl(pOK->mapTo(&dlg, pOK->rect().center())));
        QVERIFY(!dlg.IsPointOnControl(pLabel->mapTo(&dlg, pLabel->rect().center())));
        QVERIFY(!dlg.IsPointOnControl(QPoint(3, 3)));
        // A hidden button's place drags the popup.
        QVERIFY(!dlg.IsPointOnControl(pCancel->mapTo(&dlg, pCancel->rect().center())));
        // NcHitTest takes a global position, unlike IsPointOnControl. A caption hit makes the
        // window system move the window as if by its title bar.
        QCOMPARE(dlg.NcHitTest(dlg.mapToGlobal(QPoint(3, 3))), int(enum_hit_test_caption));
    }

    void loadingDots() {
        QWidget parent;
        CQZCommonShowLoadingWidget* pLoading = new CQZCommonShowLoadingWidget(&parent);
        QTimer* pTimer = pLoading->findChild<QTimer*>();
        QVERIFY(!pTimer->isActive());
        // Showing the parent also makes the child visible, and that starts the timer. A loading
        // widget that is created but not shown costs no ticks.
        parent.show();
        QVERIFY(pTimer->isActive());
        QCOMPARE(pTimer->interval(), 300);
        const char* dots[] = {"widget_load1", "widget_load2", "widget_load3"};
        // Reads the three dots from left to right as one string, so each step can be compared as a
        // whole.
        auto pattern = [&] {
            return DotImage(pLoading, dots[0]) + DotImage(pLoading, dots[1]) + DotImage(pLoading, dots[2]);
        };
        QCOMPARE(pattern(), QString("123"));
        // The starting order "123" is not part of the cycle. The first step gives "213", and from
        // there three steps lead back to it: "213", "321", "132", "213".
        const QStringList steps{"213", "321", "132", "213"};
        for (const QString& expected : steps) {
            // Called by hand, so the test does not wait 300 ms for each step.
            pLoading->slot_timeoutLoad();
            QCOMPARE(pattern(), expected);
        }
        pLoading->hide();
        QVERIFY(!pTimer->isActive());
        pLoading->show();
        // The dots stood at "213" when the widget was hidden, so "123" proves that showing it
        // starts the pattern afresh.
        QCOMPARE(pattern(), QString("123"));
    }

    void autoClipText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("shown");
        // All widths come from the application font, the same one the test passes in, so the rows
        // do not depend on a fixed pixel size.
        QFontMetrics fm(QApplication::font());
        const QString word = "Frontdoor";
        const int wordWidth = fm.horizontalAdvance(word);
        QTest::newRow("single line fits") << word << wordWidth + 2 << word;
        // The width is exactly that of the wider line, which pins the limit: a line as wide as the
        // space still fits.
        QTest::newRow("lines fit") << "Door\nGarden" << fm.horizontalAdvance("Garden") << "Door\nGarden";
        QTest::newRow("empty line kept") << "Door\n\nGarden" << fm.horizontalAdvance("Garden") << "Door\n\nGarden";
        // The first line fits, but the second does not. It is dropped as a whole and the dots go
        // behind the last line kept, with 4 pixels to spare.
        QTest::newRow("second line too wide")
            << "Door\nGarden camera by the pond" << fm.horizontalAdvance("Door...") + 4 << "Door...";
        QTest::newRow("first line cut") << "Kitchen window\nA" << fm.horizontalAdvance("Kitch...") << "Kitch...";
        // One pixel has room for nothing, yet the first character and the dots stay, so the result
        // can be wider than asked for.
        QTest::newRow("one character stays") << "W\nW" << 1 << "W...";
    }
    void autoClipText() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, shown);
        QCOMPARE(globalGetAutoClipText(QFontMetrics(QApplication::font()), text, width), shown);
    }

    void autoClipSingleLine() {
        const QFontMetrics fm(QApplication::font());
        const QString text = "Living room camera";
        const QString shown = globalGetAutoClipText(fm, text, fm.horizontalAdvance("Living") + 2);
        QVERIFY(shown.endsWith("..."));
        // How many letters remain depends on the font, so the test only asks that the part before
        // the three dots is an unchanged beginning of the text.
        QVERIFY(text.startsWith(shown.chopped(3)));
        QVERIFY(fm.horizontalAdvance(shown) <= fm.horizontalAdvance("Living") + 2);
    }

    void autoClipLabelPaints() {
        CLabelAutoClip label;
        label.setText("Door\nGarden camera by the pond");
        label.resize(40, 40);
        QImage image(label.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        label.render(&image);
        bool drewSomething = false;
        for (int y = 0; y < image.height() && !drewSomething; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // qRgb() gives opaque white, the value that the fill stored, so a pixel nobody
                // painted compares equal. The break leaves only this row; the outer loop's own
                // condition ends the search.
                if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                    drewSomething = true;
                    break;
                }
            }
        }
        QVERIFY(drewSomething);
    }
};

// Widgets need a QApplication, which this macro creates before it runs the tests. The moc include
// is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestCommonDlg)
#include "tst_commondlg.moc"
