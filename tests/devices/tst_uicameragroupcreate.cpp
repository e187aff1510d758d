// The camera-group dialogs driven as a user would, offscreen, over a session store of five cameras: the
// grid choice; picking up to the capacity (and the tooltip beyond it), unpicking, deleting from the picked
// list and the positions that follow; a filter that hides picked cameras; the group name (blank refused,
// spaces kept, 30 characters); editing a group whose camera left the account, in stored grid order; plain
// names.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "GlobalWidgetHelper.h"
#include "UICameraGroupCreate.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The cast gives nullptr for a row without such a widget, and TileOf() uses the result unchecked,
// so both camera lists must hold a tile in each row they show.
CListWidgetItemShowDeviceGroup* Tile(QListWidget* pList, int i) {
    return qobject_cast<CListWidgetItemShowDeviceGroup*>(pList->itemWidget(pList->item(i)));
}

// Searches the rows by key and returns nullptr when no row has that uid. filterKeepsHiddenPicks()
// uses this to tell a camera that is filtered out from one that is merely not picked; callers that
// chain a call on the result need the row to be there.
CListWidgetItemShowDeviceGroup* TileOf(QListWidget* pList, const QString& strUid) {
    for (int i = 0; i < pList->count(); ++i) {
        if (Tile(pList, i)->GetKey() == strUid) {
            return Tile(pList, i);
        }
    }
    return nullptr;
}

// Toggles a camera through its tile in the available list, so the filter must not be hiding it.
// QVERIFY2 returns from this helper only: a missing tile marks the test as failed, but the calling
// test goes on.
void Click(CUICameraGroupCreate& dialog, const QString& strUid) {
    CListWidgetItemShowDeviceGroup* pTile = TileOf(dialog.GetAvailableList(), strUid);
    QVERIFY2(pTile, qPrintable(strUid));
    QTest::mouseClick(pTile, Qt::LeftButton, {}, QPoint(30, 30));
}

// Returns the picked uids in position order and checks the numbering on the way. Positions 0 and
// 2, for example, stop at the second pair (2 against an expected 1) and give back a single text
// that is no uid, so the caller's comparison fails and prints the reason.
QStringList Picked(const CUICameraGroupCreate& dialog) {
    typeCameraGroupMembers members;
    dialog.GetSelectedCameras(members);
    QStringList uids;
    int position = 0;
    for (const auto& member : members) {
        if (member.first != position++) {
            return {"positions not 0, 1, 2 ..."};
        }
        uids << member.second;
    }
    return uids;
}

}  // namespace

// Qt Test runs initTestCase() first, then each slot, once per row where a _data slot supplies
// rows. The tests share the session store filled there; each builds its own dialog, so no picks
// carry over from one test to the next.
class TestUICameraGroupCreate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        typeDeviceInfoMap devices;
        // The third name carries markup on purpose: the name tests expect it back character for
        // character.
        const QStringList names{"Alpha", "Beta", "<b>Gamma</b>", "Delta", "Epsilon"};
        for (int i = 0; i < names.size(); ++i) {
            STRU_DEVICE_INFO device;
            device.uid = QString("CAM%1").arg(i + 1);
            device.name = names[i];
            // Index 1 is CAM2, the one camera with a PIN; editingStartsWithTheStoredGroup() relies
            // on it.
            device.hasPincode = i == 1;
            devices[device.uid] = device;
        }
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(devices);
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
    }

    void typeDialogChoices() {
        CUICameraGroupCreateSelectType dialog(nullptr);
        QCOMPARE(dialog.GetSelectedType(), 2);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QWidget*>("widget_3x3"), Qt::LeftButton);
        QCOMPARE(dialog.GetSelectedType(), 3);
        QTest::mouseClick(dialog.findChild<QWidget*>("widget_2x2"), Qt::LeftButton);
        QCOMPARE(dialog.GetSelectedType(), 2);
        QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
        // The 2x2 grid was selected just before, so 0 here shows that closing drops a choice
        // already made.
        QCOMPARE(dialog.GetSelectedType(), 0);
        QVERIFY(!dialog.isVisible());
    }

    // The grid is chosen only with OK: closed by its close button or by the end of the sign-in, nothing is.
    void typeChosenOnlyWithOk_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("type");
        QTest::newRow("OK") << "pushButton_OK" << 2;
        QTest::newRow("close button") << "pushButton_close" << 0;
        QTest::newRow("sign-in ended") << "" << 0;
    }
    void typeChosenOnlyWithOk() {
        QFETCH(QString, how);
        QFETCH(int, type);
        // ChooseType() does not return until its dialog is answered, so the answer has to come
        // from a timer that is started before the call and fires inside the dialog's event loop.
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* pDialog = qobject_cast<CUICameraGroupCreateSelectType*>(QApplication::activeModalWidget());
            // A tick that comes before the dialog is on screen leaves the timer running, and the
            // next one, 20 ms later, looks again.
            if (!pDialog || !pDialog->isVisible()) {
                return;
            }
            // Stopped before the dialog is answered, so that no further tick can act on it while
            // it closes.
            answer.stop();
            if (how.isEmpty()) {
                globalCloseSignInWindows();
            } else {
                pDialog->findChild<QPushButton*>(how)->click();
            }
        });
        answer.start(20);
        QCOMPARE(CUICameraGroupCreateSelectType::ChooseType(nullptr), type);
    }

    void countAndOkStartEmpty_data() {
        QTest::addColumn<int>("capacity");
        QTest::newRow("four") << 4;
        QTest::newRow("nine") << 9;
    }
    void countAndOkStartEmpty() {
        QFETCH(int, capacity);
        CUICameraGroupCreate dialog(capacity, nullptr, DEF_CAMERA_GROUP_DLG_CREATE, QString(), {});
        QCOMPARE(dialog.GetCountLabel()->text(), QString("0/%1").arg(capacity));
        QVERIFY(!dialog.findChild<QPushButton*>("pushButton_OK")->isEnabled());
        QCOMPARE(dialog.GetAvailableList()->count(), 5);
        // Each row's item also holds the camera's uid under Qt::UserRole; the first row is the
        // first camera of the store.
        QCOMPARE(dialog.GetAvailableList()->item(0)->data(Qt::UserRole).toString(), QString("CAM1"));
    }

    void pickingUpToTheCapacity() {
        CUICameraGroupCreate dialog(4, nullptr, DEF_CAMERA_GROUP_DLG_CREATE, QString(), {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The click order differs from the store order, so the comparison below proves that
        // positions follow the picking and not the list.
        for (const char* uid : {"CAM4", "CAM1", "CAM3", "CAM2"}) {
            Click(dialog, uid);
        }
        QCOMPARE(Picked(dialog), (QStringList{"CAM4", "CAM1", "CAM3", "CAM2"}));
        QCOMPARE(dialog.GetCountLabel()->text(), QString("4/4"));
        QVERIFY(dialog.findChild<QPushButton*>("pushButton_OK")->isEnabled());
        // A fifth camera is refused with the capacity in the tooltip.
        Click(dialog, "CAM5");
        QCOMPARE(Picked(dialog).size(), 4);
        QVERIFY(!TileOf(dialog.GetAvailableList(), "CAM5")->IsSelected());
        // Polled because the tooltip need not be there as soon as the click returns.
        QTRY_COMPARE(QToolTip::text(), QString("View up to 4 cameras simultaneously"));
        // A picked camera clicked again in the available list is unpicked.
        Click(dialog, "CAM1");
        // CAM1 held position 1. The cameras after it close up, CAM3 from 2 to 1 and CAM2 from 3 to
        // 2; Picked() would report a gap.
        QCOMPARE(Picked(dialog), (QStringList{"CAM4", "CAM3", "CAM2"}));
        QVERIFY(!TileOf(dialog.GetAvailableList(), "CAM1")->IsSelected());
    }

    // The tiles draw their names: a screen reader (and a UI tester) reads each list's rows by the camera's
    // name, in both lists, and finds the name field by what it asks for.
    void tilesNamedForScreenReaders() {
        CUICameraGroupCreate dialog(4, nullptr, DEF_CAMERA_GROUP_DLG_CREATE, QString(), {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        Click(dialog, "CAM3");
        // Reads the names through the accessibility interface, as a screen reader does. Children
        // are filtered by role because a list view may expose more than its rows.
        const auto rowNames = [](QListWidget* pList) {
            QStringList names;
            QAccessibleInterface* pAccessible = QAccessible::queryAccessibleInterface(pList);
            for (int i = 0; i < pAccessible->childCount(); ++i) {
                if (pAccessible->child(i)->role() == QAccessible::ListItem) {
                    names << pAccessible->child(i)->text(QAccessible::Name);
                }
            }
            return names;
        };
        QCOMPARE(rowNames(dialog.GetAvailableList()),
                 (QStringList{"Alpha", "Beta", "<b>Gamma</b>", "Delta", "Epsilon"}));
        QCOMPARE(rowNames(dialog.findChild<QListWidget*>("listWidget_Group")), QStringList{"<b>Gamma</b>"});
        QCOMPARE(QAccessible::queryAccessibleInterface(dialog.findChild<QLineEdit*>("lineEdit_gourpname"))
                     ->text(QAccessible::Name),
                 QString("Enter the group name"));
    }

    // The picked list keeps the same gap below it, to the OK button, as above it, to the name line: a
    // partly scrolled tile never touches the button.
    void pickedListClearsTheOkButton() {
        CUICameraGroupCreate dialog(9, nullptr, DEF_CAMERA_GROUP_DLG_CREATE, QString(), {});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const char* uid : {"CAM1", "CAM2", "CAM3", "CAM4", "CAM5"}) {
            Click(dialog, uid);
        }
        // Converts to the dialog's coordinates, since geometry() is relative to each widget's own
        // parent and could not be compared between widgets with different parents.
        const auto rectIn = [&dialog](const QWidget* pWidget) {
            return QRect(pWidget->mapTo(&dialog, QPoint(0, 0)), pWidget->size());
        };
        const QRect list = rectIn(dialog.GetPickedList());
        const QRect name = rectIn(dialog.findChild<QLineEdit*>("lineEdit_gourpname"));
        const QRect ok = rectIn(dialog.findChild<QPushButton*>("pushButton_OK"));
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1: a name field
        // ending at y = 99 and a list starting at y = 110 leave rows 100 to 109 free, which is 110
        // - 99 - 1 = 10.
        const int iGapAbove = list.top() - name.bottom() - 1;
        const int iGapBelow = ok.top() - list.bottom() - 1;
        // Without this check, two equal gaps of zero or less, with the widgets touching or
        // overlapping, would pass the comparison below.
        QVERIFY(iGapAbove > 0);
        QCOMPARE(iGapBelow, iGapAbove);
    }

    void deletingFromThePickedList() {
        CUICameraGroupCreate dialog(9, nullptr, DEF_CAMERA_GROUP_DLG_CREATE, QString(), {});
        dialog.show();
        for (const char* uid : {"CAM1", "CAM2", "CAM3"}) {
            Click(dialog, uid);
        }
        // Presses the button on the tile in the picked list. The removal must also reach the other
        // list, where the camera's tile loses its mark, and CAM3 must move up from position 2 to
        // 1.
        QTest::mouseClick(TileOf(dialog.GetPickedList(), "CAM2")->findChild<QPushButton*>("pushButton"),
                          Qt::LeftButton);
        QCOMPARE(Picked(dialog), (QStringList{"CAM1", "CAM3"}));
        QVERIFY(!TileOf(dialog.GetAvailableList(), "CAM2")->IsSelected());
        QCOMPARE(dialog.GetCountLabel()->text(), QString("2/9"));
    }

    void filterKeepsHiddenPicks() {
        CUICameraGroupCreate dialog(4, nullptr, DEF_CAMERA_GROUP_DLG_CREATE, QString(), {});
        dialog.show();
        Click(dialog, "CAM1");
        Click(dialog, "CAM4");
        QLineEdit* pFilter = dialog.findChild<QLineEdit*>("lineEdit_filterdevicename");
        // Upper-case text against lower-case letters in the names shows that the filter ignores
        // case.
        QTest::keyClicks(pFilter, "TA");
        QCOMPARE(dialog.GetAvailableList()->count(), 2);  // Beta, Delta
        QVERIFY(TileOf(dialog.GetAvailableList(), "CAM4")->IsSelected());
        QVERIFY(!TileOf(dialog.GetAvailableList(), "CAM1"));
        // CAM1 has no row now but still counts as picked, at its old position: the picks must not
        // be derived from the visible rows.
        QCOMPARE(Picked(dialog), (QStringList{"CAM1", "CAM4"}));
        pFilter->clear();
        QCOMPARE(dialog.GetAvailableList()->count(), 5);
        // The row that comes back has to take its mark from the picks. CAM2 stayed out of them, so
        // its row returns unmarked.
        QVERIFY(TileOf(dialog.GetAvailableList(), "CAM1")->IsSelected());
        QVERIFY(!TileOf(dialog.GetAvailableList(), "CAM2")->IsSelected());
    }

    // A result of 1 means OK was accepted, 0 that the dialog stayed open. The last column is what
    // GetGroupName() returns afterwards: surrounding spaces are kept, and the 31st typed character
    // is dropped without refusing the name.
    void groupName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "" << 0 << "";
        QTest::newRow("spaces only") << "   " << 0 << "   ";
        QTest::newRow("spaces around") << "  Yard  " << 1 << "  Yard  ";
        QTest::newRow("31 characters") << QString(31, 'x') << 1 << QString(30, 'x');
    }
    void groupName() {
        QFETCH(QString, typed);
        QFETCH(int, result);
        QFETCH(QString, name);
        CUICameraGroupCreate dialog(4, nullptr, DEF_CAMERA_GROUP_DLG_CREATE, QString(), {});
        dialog.show();
        // Cameras are picked first because OK is disabled while none is, and a click on a disabled
        // button does nothing; the refusal would then never be reached.
        Click(dialog, "CAM1");
        Click(dialog, "CAM3");
        QTest::keyClicks(dialog.findChild<QLineEdit*>("lineEdit_gourpname"), typed);
        QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_OK"), Qt::LeftButton);
        QCOMPARE(dialog.GetResult(), result);
        QCOMPARE(dialog.GetGroupName(), name);
        QCOMPARE(dialog.GetErrorStrip()->isVisible(), result == 0);
        QCOMPARE(dialog.isVisible(), result == 0);
        if (result == 0) {
            QCOMPARE(dialog.GetErrorText(), QString("Please enter group name"));
            // QRect built from two points includes both corners, so the strip is 446 - 103 + 1 =
            // 344 pixels wide and 266 - 233 + 1 = 34 high.
            QCOMPARE(dialog.GetErrorStrip()->geometry(), QRect(QPoint(103, 233), QPoint(446, 266)));
        }
    }

    void editingStartsWithTheStoredGroup() {
        // CAM9 left the account; the picks follow the stored grid order.
        const typeCameraGroupMembers members{{0, "CAM5"}, {1, "CAM9"}, {2, "CAM2"}, {3, "CAM3"}};
        CUICameraGroupCreate dialog(4, nullptr, DEF_CAMERA_GROUP_DLG_EDIT, "Stored", members);
        QCOMPARE(dialog.GetGroupName(), QString("Stored"));
        // CAM9, stored at position 1, is skipped and the rest close up: CAM2 goes from 2 to 1 and
        // CAM3 from 3 to 2. The count below is therefore 3 of 4.
        QCOMPARE(Picked(dialog), (QStringList{"CAM5", "CAM2", "CAM3"}));
        QCOMPARE(dialog.GetCountLabel()->text(), QString("3/4"));
        QVERIFY(TileOf(dialog.GetAvailableList(), "CAM5")->IsSelected());
        QVERIFY(TileOf(dialog.GetPickedList(), "CAM2")->IsNeedPinCode());
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton*>("pushButton_OK"), Qt::LeftButton);
        QCOMPARE(dialog.GetResult(), 1);
        // Accepting without a change keeps the order and the closed-up positions.
        QCOMPARE(Picked(dialog), (QStringList{"CAM5", "CAM2", "CAM3"}));
    }

    void namesAreShownAsTyped() {
        CUICameraGroupCreate dialog(4, nullptr, DEF_CAMERA_GROUP_DLG_CREATE, QString(), {});
        auto* pLabel = TileOf(dialog.GetAvailableList(), "CAM3")->findChild<QLabel*>("label_deviceName");
        QCOMPARE(pLabel->text(), QString("<b>Gamma</b>"));
        // The text alone proves little, as QLabel returns the string it was given even when it
        // draws it as rich text. Its default format would detect the tags, so plain text must be
        // set explicitly.
        QCOMPARE(pLabel->textFormat(), Qt::PlainText);
    }
};

// Generates main() with a QApplication, which the widgets need. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(TestUICameraGroupCreate)
#include "tst_uicameragroupcreate.moc"
