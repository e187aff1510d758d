// The region and language dialog: its rows, the checked current entry, storing a changed choice, the
// label click and a row's accessible action, the keys that do nothing, and the hit test that drags it by its
// free area.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>

#include "GlobalSetting.h"
#include "RegionLanguageMgr.h"
#include "UISelectLocation.h"

namespace {

// Opens the file anew on each call, so the answer is what is stored at that moment; a missing key
// comes back as an empty string.
QString SetIniValue(const char* szKey) {
    return QSettings(globalGetAppDataDir() + "Set.ini", QSettings::IniFormat).value(szKey).toString();
}

}  // namespace

// Each test sets the current region or language in the shared manager, builds a dialog on the
// stack, works it through child widgets found by object name, and then checks GetChosenName() and
// Set.ini. Renaming a child in the dialog makes findChild return null here.
class TestUISelectLocation : public QObject {
    Q_OBJECT

    static QListWidget* List(CUISelectLocation& dialog) { return dialog.findChild<QListWidget*>("listWidget"); }
    // The row widget is the one attached to the list item, not the item itself. Callers use the
    // result unchecked, so i has to be an existing row.
    static CUISelectLocationListWidgetItemShow* Row(CUISelectLocation& dialog, int i) {
        QListWidget* pList = List(dialog);
        return qobject_cast<CUISelectLocationListWidgetItemShow*>(pList->itemWidget(pList->item(i)));
    }
    // Returns all checked rows in ascending order instead of the first one, so a comparison with a
    // single index also fails when two rows are checked or none is.
    static QList<int> CheckedRows(CUISelectLocation& dialog) {
        QList<int> rows;
        for (int i = 0; i < List(dialog)->count(); ++i) {
            if (Row(dialog, i)->IsChecked()) {
                rows.append(i);
            }
        }
        return rows;
    }
    static void ClickOk(CUISelectLocation& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_Ok"), Qt::LeftButton);
    }

private slots:
    // The manager outlives each dialog, so a choice stored by one test would otherwise be the
    // starting point of the next. The later expectations, NorthAmerica in Set.ini and English
    // texts, rest on these values.
    void init() {
        CRegionLanguageMgr::GetInstance()->SetApplication(qApp);
        CRegionLanguageMgr::GetInstance()->SetCurRegion(0);
        CRegionLanguageMgr::GetInstance()->SetCurLanguage(1);
    }

    void regionRows() {
        // Has to precede the constructor, which takes over the current entry. Index 6 is the last
        // of the seven rows, the one furthest from the top, which gives the visibility check below
        // its meaning.
        CRegionLanguageMgr::GetInstance()->SetCurRegion(6);
        CUISelectLocation dialog(DEF_SELECT_LOCATION_MODE_REGION, nullptr);
        dialog.show();
        QCOMPARE(List(dialog)->count(), 7);
        QCOMPARE(CheckedRows(dialog), QList<int>({6}));
        QCOMPARE(dialog.findChild<QLabel*>("label")->text(), QString("Select your current country"));
        // Region names stay in their own script although the dialog text around them is English.
        QCOMPARE(Row(dialog, 3)->findChild<QLabel*>()->text(), QString("台灣"));
        QCOMPARE(List(dialog)->item(0)->sizeHint(), QSize(100, 42));
        // The checked last row is scrolled into view.
        const QRect last = List(dialog)->visualItemRect(List(dialog)->item(6));
        // The whole row rectangle must lie inside the viewport; a partly visible row fails.
        QVERIFY(List(dialog)->viewport()->rect().contains(last));
    }

    void languageRows() {
        // This dialog is never shown, so rows, checked entry and label text must be complete when
        // the constructor returns.
        CUISelectLocation dialog(DEF_SELECT_LOCATION_MODE_LANGUAGE, nullptr);
        QCOMPARE(List(dialog)->count(), 2);
        QCOMPARE(CheckedRows(dialog), QList<int>({1}));
        QCOMPARE(dialog.findChild<QLabel*>("label")->text(), QString("Select Language"));
    }

    void choosingAnotherRegionStoresIt() {
        CUISelectLocation dialog(DEF_SELECT_LOCATION_MODE_REGION, nullptr);
        dialog.show();
        Row(dialog, 3)->GetRadioButton()->click();
        // Row 0 was checked at first, so the single entry 3 also proves that the old row was
        // unchecked.
        QCOMPARE(CheckedRows(dialog), QList<int>({3}));
        ClickOk(dialog);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.GetChosenName(), QString("台灣"));
        QCOMPARE(SetIniValue("CurLocation"), QString("TW"));
        // Confirming a region also switches the API address of the running program, taken from the
        // same index of the region table.
        QCOMPARE(g_strApiBaseUrl, CRegionLanguageMgr::GetRegionTable()[3].strApiUrl);
    }

    void confirmingCurrentStoresNothing() {
        CUISelectLocation dialog(DEF_SELECT_LOCATION_MODE_REGION, nullptr);
        dialog.show();
        // A marker that differs from the current region 0: if OK stored the unchanged choice, it
        // would overwrite this value.
        QSettings(globalGetAppDataDir() + "Set.ini", QSettings::IniFormat).setValue("CurLocation", "Japan");
        ClickOk(dialog);
        QCOMPARE(dialog.GetChosenName(), QString());
        QCOMPARE(SetIniValue("CurLocation"), QString("Japan"));  // read once, at construction
    }

    void closeButtonStoresNothing() {
        CUISelectLocation dialog(DEF_SELECT_LOCATION_MODE_REGION, nullptr);
        dialog.show();
        // Selects something other than the current region, so there is a pending choice for the
        // close button to discard.
        Row(dialog, 4)->GetRadioButton()->click();
        QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.GetChosenName(), QString());
        QCOMPARE(SetIniValue("CurLocation"), QString("NorthAmerica"));
    }

    void labelPressChecksRow() {
        CUISelectLocation dialog(DEF_SELECT_LOCATION_MODE_REGION, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Only a press is sent, without a release, so the row must react to the press itself.
        QTest::mousePress(Row(dialog, 2)->findChild<QLabel*>(), Qt::LeftButton);
        QCOMPARE(CheckedRows(dialog), QList<int>({2}));
        // A second press must not toggle the row off.
        QTest::mousePress(Row(dialog, 2)->findChild<QLabel*>(), Qt::LeftButton);
        QCOMPARE(CheckedRows(dialog), QList<int>({2}));
    }

    // A screen reader's action on a row of either list chooses that row, and OK stores it.
    void rowActionChoosesItsRow_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::newRow("region") << DEF_SELECT_LOCATION_MODE_REGION << 3 << QString("台灣");
        QTest::newRow("language") << DEF_SELECT_LOCATION_MODE_LANGUAGE << 0 << QString("简体中文");
    }
    void rowActionChoosesItsRow() {
        QFETCH(int, mode);
        QFETCH(int, row);
        QFETCH(QString, name);
        CUISelectLocation dialog(mode, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QAccessibleInterface* pRow = QAccessible::queryAccessibleInterface(List(dialog))->child(row);
        QVERIFY(pRow && pRow->actionInterface());
        // Ties the accessible child to the row widget of the same index, so the action below is
        // known to reach the intended row.
        QCOMPARE(pRow->object(), Row(dialog, row));
        QCOMPARE(pRow->text(QAccessible::Name), name);
        QCOMPARE(pRow->actionInterface()->actionNames().first(), QAccessibleActionInterface::pressAction());
        pRow->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Polls while events are processed, so the choice need not be in place when doAction
        // returns.
        QTRY_COMPARE(CheckedRows(dialog), QList<int>({row}));
        ClickOk(dialog);
        QCOMPARE(dialog.GetChosenName(), name);
    }

    void escapeAndReturnDoNothing() {
        CUISelectLocation dialog(DEF_SELECT_LOCATION_MODE_REGION, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Leaves an unconfirmed choice behind, so a key that triggered OK would show up as a
        // stored region.
        Row(dialog, 5)->GetRadioButton()->click();
        // The keys go where a user's keys go: to the focused widget, the list or the OK button.
        dialog.activateWindow();
        // Without an active window QApplication::focusWidget() stays null and the key loop has no
        // target.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        for (QWidget* pFocus : {static_cast<QWidget*>(dialog.findChild<QListWidget*>("listWidget")),
                                static_cast<QWidget*>(dialog.findChild<QPushButton*>("pushButton_Ok"))}) {
            pFocus->setFocus(Qt::TabFocusReason);
            QTRY_COMPARE(QApplication::focusWidget(), pFocus);
            // A plain QDialog closes on Escape and clicks its default button on Return or keypad
            // Enter, so each key is tried on both focus widgets.
            for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QVERIFY(dialog.isVisible());
            }
        }
        QCOMPARE(dialog.GetChosenName(), QString());
        QCOMPARE(SetIniValue("CurLocation"), QString("NorthAmerica"));
    }

    void systemCloseClosesLikeCloseButton() {
        CUISelectLocation dialog(DEF_SELECT_LOCATION_MODE_REGION, nullptr);
        dialog.show();
        Row(dialog, 5)->GetRadioButton()->click();
        QVERIFY(dialog.close());
        QCOMPARE(dialog.GetChosenName(), QString());
    }

    void choosingLanguageRetranslatesFirst() {
        CUISelectLocation dialog(DEF_SELECT_LOCATION_MODE_LANGUAGE, nullptr);
        dialog.show();
        Row(dialog, 0)->GetRadioButton()->click();
        ClickOk(dialog);
        QCOMPARE(dialog.GetChosenName(), QString("简体中文"));
        QCOMPARE(SetIniValue("CurLanguage"), QString("SimpChinese"));
        // Polled because the new texts may arrive through the event loop after the click. Once the
        // button has changed, the title label is compared without further waiting.
        QTRY_COMPARE(dialog.findChild<QPushButton*>("pushButton_Ok")->text(), QString("确定"));
        QCOMPARE(dialog.findChild<QLabel*>("label")->text(), QString("选择语言"));
    }

    void hitTest() {
        CUISelectLocation dialog(DEF_SELECT_LOCATION_MODE_REGION, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // NcHitTest takes global coordinates, so the centre of each widget is mapped to the
        // screen; the dialog must be shown first for its layout to be settled.
        auto at = [&dialog](QWidget* pWidget) { return pWidget->mapToGlobal(pWidget->rect().center()); };
        QCOMPARE(dialog.NcHitTest(at(dialog.findChild<QPushButton*>("pushButton_Ok"))), int(enum_hit_test_client));
        QCOMPARE(dialog.NcHitTest(at(List(dialog))), int(enum_hit_test_client));
        QCOMPARE(dialog.NcHitTest(at(dialog.findChild<QPushButton*>("pushButton_close"))), int(enum_hit_test_client));
        // The title label counts as free area, so pressing it drags the dialog like a caption.
        QCOMPARE(dialog.NcHitTest(at(dialog.findChild<QLabel*>("label"))), int(enum_hit_test_caption));
    }
};

QTEST_MAIN(TestUISelectLocation)
#include "tst_uiselectlocation.moc"
