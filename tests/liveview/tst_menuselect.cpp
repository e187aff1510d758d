// The pick-one menus: buttons, values, the current-value marks and the once-only result.

#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "MenuSelect.h"

namespace {

// Looks the button up by object name anywhere below the menu. qFatal ends the whole run, so a
// renamed button stops here by name instead of handing a null pointer to mouseClick.
QPushButton* Button(QWidget* pMenu, const QString& strName) {
    QPushButton* pButton = pMenu->findChild<QPushButton*>(strName);
    if (!pButton) {
        qFatal("no button %s", qPrintable(strName));
    }
    return pButton;
}

// Gives the names in the order of Buttons(), so an expected list with several names would have to
// follow that order. No checked button gives an empty list.
QStringList CheckedButtons(CMenuSelectBase* pMenu) {
    QStringList list;
    for (QPushButton* pButton : pMenu->Buttons()) {
        if (pButton->isChecked()) {
            list << pButton->objectName();
        }
    }
    return list;
}

// Every kind other than "quality" and "sd" falls through to the cloud menu, so a new kind needs
// its own branch above the last return. The menus have no parent: the caller owns the result.
CMenuSelectBase* MakeMenu(const QString& strKind) {
    if (strKind == "quality") {
        return new CMenuSelectVideoResolution(nullptr);
    }
    if (strKind == "sd") {
        return new CMenuSelectSDCardPlaySpeed(nullptr);
    }
    return new CMenuSelectCloudStoragePlaySpeed(nullptr);
}

// What Qt does to an open popup on a click outside it or when another window is activated.
void Leave(QWidget* pMenu) {
    pMenu->close();
}

}  // namespace

class TestMenuSelect : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls a slot named with _data first and then runs the slot of the same name once for
    // each row it added.
    void form_data();
    void form();
    void clickEmitsValue_data();
    void clickEmitsValue();
    void secondClickEmitsNothing();
    void leavingWithoutChoiceEmitsZero();
    void leavingAfterChoiceEmitsNothing();
    void currentSpeed_data();
    void currentSpeed();
    void currentResolutionByText();
    void closeDeletes();
};

// Names and texts stand in the order that Buttons() must return, which is also top to bottom. The
// speed menus differ by two buttons and by 124 - 68 = 56 in height, so a button more or less moves
// the height by 28.
void TestMenuSelect::form_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("title");
    QTest::newRow("quality") << "quality"
                             << "CMenuSelectVideoResolution"
                             << QStringList{"pushButton_HD", "pushButton_SD", "pushButton_Auto"}
                             << QStringList{"HD", "SD", "Auto"} << 182 << "Quality";
    QTest::newRow("sd") << "sd"
                        << "CMenuSelectSDCardPlaySpeed"
                        << QStringList{"pushButton_X8", "pushButton_X4", "pushButton_X1"}
                        << QStringList{"8X", "4X", "1X"} << 68 << "Playback speed";
    QTest::newRow("cloud") << "cloud"
                           << "CMenuSelectCloudStoragePlaySpeed"
                           << QStringList{"pushButton_X32", "pushButton_X16", "pushButton_X8", "pushButton_X4",
                                          "pushButton_X1"}
                           << QStringList{"32X", "16X", "8X", "4X", "1X"} << 124 << "Playback speed";
}

void TestMenuSelect::form() {
    QFETCH(QString, kind);
    QFETCH(QString, className);
    QFETCH(QStringList, names);
    QFETCH(QStringList, texts);
    QFETCH(int, height);
    QFETCH(QString, title);

    // Nothing in this test closes the menu, so its delete-on-close never acts and the scoped
    // pointer is what frees it.
    QScopedPointer<CMenuSelectBase> menu(MakeMenu(kind));
    QCOMPARE(menu->objectName(), className);
    QCOMPARE(menu->windowTitle(), title);
    // Has to come before the loop at the end, where adjustSize() may change the window's size.
    QCOMPARE(menu->size(), QSize(96, height));
    // A popup: placed by the client, never by a window manager.
    QCOMPARE(menu->windowType(), Qt::Popup);
    QVERIFY(menu->windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(menu->testAttribute(Qt::WA_DeleteOnClose));
    // Collected first and compared as whole lists, so that a missing, extra or misplaced button
    // fails as well as a wrong name.
    QStringList actualNames, actualTexts;
    for (QPushButton* pButton : menu->Buttons()) {
        actualNames << pButton->objectName();
        actualTexts << pButton->text();
        QVERIFY(pButton->isCheckable());
        QVERIFY(!pButton->isChecked());
        QCOMPARE(pButton->focusPolicy(), Qt::NoFocus);
        QCOMPARE(pButton->size(), QSize(40, 20));
        QCOMPARE(pButton->cursor().shape(), Qt::PointingHandCursor);
    }
    QCOMPARE(actualNames, names);
    QCOMPARE(actualTexts, texts);
    // Top to bottom in the window.
    for (int i = 1; i < menu->Buttons().size(); ++i) {
        // The menu is never shown here, so its layout has to be run by hand. Without that the
        // buttons might not have their places yet, and the comparison of their y positions would
        // mean nothing.
        menu->adjustSize();
        menu->layout()->activate();
        QVERIFY(menu->Buttons()[i]->y() > menu->Buttons()[i - 1]->y());
    }
}

// A speed button reports its factor, so X16 gives 16; the quality buttons report 3, 2 and 1 from
// top to bottom. No button reports 0, which is kept for a menu left without a choice.
void TestMenuSelect::clickEmitsValue_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("value");
    QTest::newRow("HD") << "quality"
                        << "pushButton_HD" << 3;
    QTest::newRow("SD") << "quality"
                        << "pushButton_SD" << 2;
    QTest::newRow("Auto") << "quality"
                          << "pushButton_Auto" << 1;
    QTest::newRow("sd 8X") << "sd"
                           << "pushButton_X8" << 8;
    QTest::newRow("sd 4X") << "sd"
                           << "pushButton_X4" << 4;
    QTest::newRow("sd 1X") << "sd"
                           << "pushButton_X1" << 1;
    QTest::newRow("cloud 32X") << "cloud"
                               << "pushButton_X32" << 32;
    QTest::newRow("cloud 16X") << "cloud"
                               << "pushButton_X16" << 16;
    QTest::newRow("cloud 8X") << "cloud"
                              << "pushButton_X8" << 8;
    QTest::newRow("cloud 4X") << "cloud"
                              << "pushButton_X4" << 4;
    QTest::newRow("cloud 1X") << "cloud"
                              << "pushButton_X1" << 1;
}

void TestMenuSelect::clickEmitsValue() {
    QFETCH(QString, kind);
    QFETCH(QString, button);
    QFETCH(int, value);

    QScopedPointer<CMenuSelectBase> menu(MakeMenu(kind));
    menu->show();
    // The signal belongs to the base class, so one spy serves all three kinds. It has to exist
    // before the click, because it records only what is emitted after its creation.
    QSignalSpy spy(menu.data(), &CMenuSelectBase::signal_SelectResult);
    QTest::mouseClick(Button(menu.data(), button), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), value);
    QVERIFY(menu->HasSelected());
    QVERIFY(menu->isVisible());  // the opener closes it
}

void TestMenuSelect::secondClickEmitsNothing() {
    // On the stack, so this test must not close the menu: with delete-on-close set, Qt would then
    // be asked to delete an object it did not allocate.
    CMenuSelectSDCardPlaySpeed menu(nullptr);
    menu.show();
    QSignalSpy spy(&menu, &CMenuSelectBase::signal_SelectResult);
    QTest::mouseClick(Button(&menu, "pushButton_X4"), Qt::LeftButton);
    // The menu is still open after the first choice, so this click does reach a button. The first
    // value, 4, has to remain the only result, and 8 must neither follow nor replace it.
    QTest::mouseClick(Button(&menu, "pushButton_X8"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 4);
}

void TestMenuSelect::leavingWithoutChoiceEmitsZero() {
    // Allocated with new because closing deletes it. The QPointer turns null at that moment, which
    // lets the test see the deletion.
    QPointer<CMenuSelectCloudStoragePlaySpeed> menu = new CMenuSelectCloudStoragePlaySpeed(nullptr);
    menu->show();
    QSignalSpy spy(menu.data(), &CMenuSelectBase::signal_SelectResult);
    Leave(menu);
    // Compared without waiting: the result has to be emitted inside close(), while the deletion
    // checked below only comes later from the event loop.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    // Closed, it is deleted (the opener only forgets it).
    QTRY_VERIFY(menu.isNull());
}

void TestMenuSelect::leavingAfterChoiceEmitsNothing() {
    QPointer<CMenuSelectVideoResolution> menu = new CMenuSelectVideoResolution(nullptr);
    menu->show();
    QSignalSpy spy(menu.data(), &CMenuSelectBase::signal_SelectResult);
    QTest::mouseClick(Button(menu, "pushButton_SD"), Qt::LeftButton);
    Leave(menu);
    // The close must not add a 0 after the 2 that was already reported.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QTRY_VERIFY(menu.isNull());
}

// A speed without a button of its own marks nothing, and the nearest one is not taken: 16 marks
// X16 in the cloud menu but nothing in the SD card menu, and 2 has no button in either.
void TestMenuSelect::currentSpeed_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QStringList>("checked");
    QTest::newRow("sd 1") << "sd" << 1 << QStringList{"pushButton_X1"};
    QTest::newRow("sd 4") << "sd" << 4 << QStringList{"pushButton_X4"};
    QTest::newRow("sd 8") << "sd" << 8 << QStringList{"pushButton_X8"};
    QTest::newRow("sd 2 checks none") << "sd" << 2 << QStringList{};
    QTest::newRow("sd 16 checks none") << "sd" << 16 << QStringList{};
    QTest::newRow("cloud 16") << "cloud" << 16 << QStringList{"pushButton_X16"};
    QTest::newRow("cloud 32") << "cloud" << 32 << QStringList{"pushButton_X32"};
    QTest::newRow("cloud 2 checks none") << "cloud" << 2 << QStringList{};
}

void TestMenuSelect::currentSpeed() {
    QFETCH(QString, kind);
    QFETCH(int, speed);
    QFETCH(QStringList, checked);
    QScopedPointer<CMenuSelectBase> menu(MakeMenu(kind));
    // SetCurrentSpeed is called on the concrete class, hence the casts. The else branch expects
    // the cloud menu, so the rows may only use the kinds "sd" and "cloud".
    if (auto* pSD = qobject_cast<CMenuSelectSDCardPlaySpeed*>(menu.data())) {
        pSD->SetCurrentSpeed(speed);
    } else {
        qobject_cast<CMenuSelectCloudStoragePlaySpeed*>(menu.data())->SetCurrentSpeed(speed);
    }
    QCOMPARE(CheckedButtons(menu.data()), checked);
}

void TestMenuSelect::currentResolutionByText() {
    CMenuSelectVideoResolution menu(nullptr);
    menu.SetCurrentResolution("HD");
    QCOMPARE(CheckedButtons(&menu), QStringList{"pushButton_HD"});
    // A fresh menu, so that the mark set for "HD" cannot influence the result for a text that no
    // button carries.
    CMenuSelectVideoResolution other(nullptr);
    other.SetCurrentResolution("4K");
    QCOMPARE(CheckedButtons(&other), QStringList{});
}

void TestMenuSelect::closeDeletes() {
    QWidget opener;
    QPointer<CMenuSelectVideoResolution> menu = new CMenuSelectVideoResolution(&opener);
    QSignalSpy spy(menu.data(), &CMenuSelectBase::signal_SelectResult);
    menu->show();
    // Although it has a parent, the popup type makes the menu a window of its own.
    QVERIFY(menu->isWindow());
    // Qt closes a popup on a click outside it: no choice, reported once; the opener's CloseDialog follows.
    QVERIFY(menu->close());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), 0);
    // The menu still exists here because delete-on-close waits for the event loop. A CloseDialog
    // in that gap has to succeed without reporting a second result.
    QVERIFY(menu->CloseDialog());
    QTRY_VERIFY(menu.isNull());
    // Counted again after the deletion, so that a late second 0 would be noticed.
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestMenuSelect)
#include "tst_menuselect.moc"
