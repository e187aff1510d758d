// The device-list page, the camera-group dialogs and the device-information page end to end: the real
// main window under X, signed in by typing the demo account's e-mail and password against the simulated
// service. The page lists the fixture's six cameras with their backgrounds and the locked camera's PIN
// mark; the filter narrows per keystroke in English and Simplified Chinese; groups of 4 and 9 are made
// through the two dialogs, listed in creation order as made and after a sign-out and sign-in, edited
// (renamed, re-ordered, a member taken out) and removed, and survive a restart of the client; 200 groups bring the limit message; a right click opens a row's menu without
// selecting the row; the information page shows a camera and a group.
//
// LUMADESK_SHOTS_DIR=folder saves screenshots of the page, the dialogs and the information page there.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QParallelAnimationGroup>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "E2EClient.h"
#include "GlobalSetting.h"
#include "ListWidgetShowDeviceList.h"
#include "LogicLoadCameraFrameImg.h"
#include "LoginPageChild.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "SimService.h"
#include "UICameraGroupCreate.h"
#include "UIDeviceInfo.h"
#include "UISetDeviceList.h"
#include "cache/CameraGroupCache.h"
#include "log/QZLog.h"
#include "session/QZUserInfoMgr.h"

namespace {

const char* const kPinCamera = "RAZ-100002-DEMOB";
const QStringList kCameraNames{"Front door", "Garden", "Garage", "Porch", "Attic", "Hallway"};

void SaveShot(QWidget* pWidget, const QString& strName) {
    const QString dir = qEnvironmentVariable("LUMADESK_SHOTS_DIR");
    if (!dir.isEmpty() && pWidget) {
        QDir().mkpath(dir);
        pWidget->grab().save(QDir(dir).filePath(strName + ".png"));
    }
}

}  // namespace

class TestDevicePagesE2E : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QZClient* m_pClient = nullptr;

    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(m_pClient, szName);
    }
    CUISetDeviceList* Page() { return Child<CUISetDeviceList>("page_set_devicelist"); }
    QListWidget* List() { return Page()->GetListWidget(); }
    CListWidgetItemShowDevice* Row(int i) { return Page()->RowOf(List()->item(i)); }
    // "kind:name" of every row the filter shows, top to bottom.
    QStringList Rows() {
        QStringList rows;
        for (int i = 0; i < List()->count(); ++i) {
            if (!List()->isRowHidden(i)) {
                rows << QString("%1:%2").arg(Row(i)->GetKind()).arg(Row(i)->GetName());
            }
        }
        return rows;
    }
    int RowIndexOfName(const QString& strName) {
        for (int i = 0; i < List()->count(); ++i) {
            if (Row(i)->GetName() == strName) {
                return i;
            }
        }
        return -1;
    }

    void StartClient() { QVERIFY(globalStartE2EClient(m_pClient, QSize(1200, 800))); }
    void StopClient() { globalStopE2EClient(m_pClient); }
    void SignIn() {
        QVERIFY(globalSignInE2E(m_pClient));
        QTRY_COMPARE_WITH_TIMEOUT(Page()->GetLoadState(), 0, 10000);
    }

    // The side panel's slide has ended, so a screenshot shows it at rest.
    void WaitPanelAtRest() {
        for (QParallelAnimationGroup* pSlide : m_pClient->findChildren<QParallelAnimationGroup*>()) {
            QTRY_COMPARE(pSlide->state(), QAbstractAnimation::Stopped);
        }
    }

    // Runs the handlers one after the other on each new modal dialog while pStart runs (a click that opens
    // the first); a handler that is not reached fails the test.
    void WithDialogs(const std::function<void()>& start, QList<std::function<void(QWidget*)>> handlers) {
        int iHandled = 0;
        QWidget* pLast = nullptr;
        // The polling timer belongs to this call: however the call ends (a failed check returns at once),
        // the polling ends with it and never reaches the call's variables afterwards.
        QTimer poll;
        poll.setInterval(50);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget* pModal = QApplication::activeModalWidget();
            if (pModal && pModal != pLast && pModal->isVisible() && iHandled < handlers.size()) {
                pLast = pModal;
                handlers[iHandled++](pModal);
            }
            if (iHandled >= handlers.size()) {
                poll.stop();
            }
        });
        poll.start();
        start();
        QTRY_COMPARE_WITH_TIMEOUT(iHandled, int(handlers.size()), 10000);
    }

    static QListWidget* AvailableList(QWidget* pDialog) { return pDialog->findChild<QListWidget*>("listWidget"); }
    static QListWidget* PickedList(QWidget* pDialog) { return pDialog->findChild<QListWidget*>("listWidget_Group"); }
    static void PickByName(QWidget* pDialog, const QString& strName) {
        QListWidget* pList = AvailableList(pDialog);
        for (int i = 0; i < pList->count(); ++i) {
            auto* pTile = qobject_cast<CListWidgetItemShowDeviceGroup*>(pList->itemWidget(pList->item(i)));
            if (pTile && pTile->GetName() == strName) {
                pList->scrollToItem(pList->item(i));
                QTest::mouseClick(pTile, Qt::LeftButton, {}, QPoint(40, 40));
                return;
            }
        }
        QFAIL(qPrintable("no tile " + strName));
    }
    static QStringList PickedNames(QWidget* pDialog) {
        QStringList names;
        QListWidget* pList = PickedList(pDialog);
        for (int i = 0; i < pList->count(); ++i) {
            names << qobject_cast<CListWidgetItemShowDeviceGroup*>(pList->itemWidget(pList->item(i)))->GetName();
        }
        return names;
    }
    static void DeletePicked(QWidget* pDialog, const QString& strName) {
        QListWidget* pList = PickedList(pDialog);
        for (int i = 0; i < pList->count(); ++i) {
            auto* pTile = qobject_cast<CListWidgetItemShowDeviceGroup*>(pList->itemWidget(pList->item(i)));
            if (pTile->GetName() == strName) {
                QTest::mouseClick(pTile->findChild<QPushButton*>("pushButton"), Qt::LeftButton);
                return;
            }
        }
        QFAIL(qPrintable("not picked " + strName));
    }
    static void TypeName(QWidget* pDialog, const QString& strName) {
        QLineEdit* pName = pDialog->findChild<QLineEdit*>("lineEdit_gourpname");
        pName->selectAll();
        QTest::keyClick(pName, Qt::Key_Delete);
        QTest::keyClicks(pName, strName);
    }

    // Creates a group through both dialogs.
    void CreateGroup(int iGrid, const QString& strName, const QStringList& listCameras,
                     const QString& strShots = QString()) {
        WithDialogs([this] { QTest::mouseClick(Child<QPushButton>("pushButton_CreateCameraGroup"), Qt::LeftButton); },
                    {[iGrid, strShots](QWidget* pType) {
                         QVERIFY(qobject_cast<CUICameraGroupCreateSelectType*>(pType));
                         if (iGrid == 3) {
                             QTest::mouseClick(pType->findChild<QWidget*>("widget_3x3"), Qt::LeftButton);
                         }
                         if (!strShots.isEmpty()) {
                             SaveShot(pType, strShots + "_type");
                         }
                         QTest::mouseClick(pType->findChild<QPushButton*>("pushButton_OK"), Qt::LeftButton);
                     },
                     [strName, listCameras, strShots](QWidget* pDialog) {
                         QVERIFY(qobject_cast<CUICameraGroupCreate*>(pDialog));
                         TypeName(pDialog, strName);
                         for (const QString& name : listCameras) {
                             PickByName(pDialog, name);
                         }
                         QCOMPARE(PickedNames(pDialog), listCameras);
                         if (!strShots.isEmpty()) {
                             SaveShot(pDialog, strShots + "_group");
                         }
                         QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_OK"), Qt::LeftButton);
                     }});
    }

    void ChooseLanguage(const QString& strKey) {
        const auto& table = CRegionLanguageMgr::GetLanguageTable();
        for (int i = 0; i < table.size(); ++i) {
            if (table[i].strKey == strKey) {
                CRegionLanguageMgr::GetInstance()->SetCurLanguage(i);
            }
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        // No sign-in advert: its modal popup would come whenever its reply does, in the middle of a row's dialogs.
        QVERIFY(m_sim.DropSignInAdvert());
        QVERIFY(!m_sim.WriteClientConfig().isEmpty());
        globalPrepareE2EClient();
        StartClient();
        SignIn();
    }

    void cleanupTestCase() { StopClient(); }

    void listShowsTheAccountsCameras() {
        QStringList expected;
        for (const QString& name : kCameraNames) {
            expected << "1:" + name;
        }
        QCOMPARE(Rows(), expected);
        QVERIFY(Child<QPushButton>("pushButton_CreateCameraGroup")->isEnabled());
        for (int i = 0; i < List()->count(); ++i) {
            // Placeholder backgrounds until a frame exists; the locked camera shows its PIN mark.
            QVERIFY(!Row(i)->GetBkImage().isNull());
            QCOMPARE(Row(i)->IsNeedPinCode(), Row(i)->GetKey() == kPinCamera);
            QCOMPARE(Row(i)->findChild<QWidget*>("widget")->isVisible(), Row(i)->GetKey() == kPinCamera);
        }
        // A frame handed over becomes the row's thumbnail.
        auto* pImages = globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG);
        QVERIFY(pImages);
        const QImage placeholder = Row(0)->GetBkImage();
        QImage frame(320, 180, QImage::Format_RGB32);
        frame.fill(QColor(200, 40, 40));
        pImages->SaveCameraOneFrame(
            Row(0)->GetKey(), QByteArray(reinterpret_cast<const char*>(frame.constBits()), int(frame.sizeInBytes())),
            320, 180, false);
        QTRY_VERIFY(Row(0)->GetBkImage() != placeholder);
        QCOMPARE(Row(0)->GetBkImage().size(), QSize(174, 98));
        QVERIFY(Row(0)->GetBkImage().pixelColor(87, 49).red() > 100);
        SaveShot(m_pClient, "devicelist_page");
    }

    void loadingAndEmptyStates() {
        QStackedWidget* pStack = Page()->findChild<QStackedWidget*>("stackedWidget");
        Page()->SetLoadState(1);
        QCOMPARE(pStack->currentWidget()->objectName(), QString("page_2"));
        QVERIFY(Page()->findChild<QWidget*>("widget_load1")->isVisible());
        QVERIFY(!Child<QWidget>("label_devicelistfail")->isVisible());
        Page()->SetLoadState(3);
        QVERIFY(Child<QWidget>("label_devicelistfail")->isVisible());
        QVERIFY(!Page()->findChild<QWidget*>("widget_load1")->isVisible());
        Page()->SetLoadState(2);
        QCOMPARE(pStack->currentWidget()->objectName(), QString("page_empty"));
        Page()->BuildDeviceList();
        QCOMPARE(pStack->currentWidget()->objectName(), QString("page"));
    }

    void filterNarrowsPerKeystroke_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << "English"
                                 << "All Cameras";
        QTest::newRow("Simplified Chinese") << "SimpChinese"
                                            << "全部摄像机";
    }
    void filterNarrowsPerKeystroke() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        ChooseLanguage(language);
        QTRY_COMPARE(Page()->findChild<QLabel*>("label_name")->text(), title);
        QTest::mouseClick(Child<QPushButton>("pushButton_filter"), Qt::LeftButton);
        QLineEdit* pFilter = Child<QLineEdit>("lineEdit_filterDeviceName");
        QTRY_VERIFY(pFilter->isVisible());
        QTest::keyClick(pFilter, Qt::Key_G);
        QCOMPARE(Rows(), (QStringList{"1:Garden", "1:Garage"}));
        QTest::keyClick(pFilter, Qt::Key_A);
        QCOMPARE(Rows(), (QStringList{"1:Garden", "1:Garage"}));
        QTest::keyClick(pFilter, Qt::Key_R);
        QTest::keyClick(pFilter, Qt::Key_A);
        QCOMPARE(Rows(), QStringList{"1:Garage"});
        QTest::keyClick(pFilter, Qt::Key_X);
        QCOMPARE(Rows(), QStringList());
        QCOMPARE(Page()->findChild<QStackedWidget*>("stackedWidget")->currentWidget()->objectName(),
                 QString("page_empty"));
        QVERIFY(!Child<QPushButton>("pushButton_CreateCameraGroup")->isEnabled());
        if (language == "SimpChinese") {
            SaveShot(m_pClient, "devicelist_empty_zh");
        }
        QTest::mouseClick(Child<QPushButton>("pushButton_filterCancel"), Qt::LeftButton);
        QCOMPARE(Rows().size(), kCameraNames.size());
        QVERIFY(Page()->findChild<QLabel*>("label_name")->isVisible());
        ChooseLanguage("English");
    }

    void groupsAreCreatedEditedAndRemoved() {
        CreateGroup(2, "Outside", {"Front door", "Garden", "Garage", "Porch"}, "groupdialog");
        CreateGroup(3, "Everything", {"Hallway", "Attic", "Porch", "Garage", "Garden", "Front door"});
        // New groups follow the groups made before them, in creation order, as the next sign-in lists them.
        const QStringList made = Rows();
        QCOMPARE(made.mid(0, 2), (QStringList{"2:Outside", "3:Everything"}));
        QVERIFY(globalSignOutE2E(m_pClient));
        SignIn();
        QCOMPARE(Rows(), made);
        // The cameras of groups carry the in-group button.
        QVERIFY(Row(RowIndexOfName("Front door"))->IsMoreButtonVisible());
        QCOMPARE(Row(RowIndexOfName("Hallway"))->GetGroupMarks().size(), 1);

        // Edit the group of 4: renamed, re-ordered (Garage first), Porch taken out.
        const int iOutside = RowIndexOfName("Outside");
        const int iId = Row(iOutside)->GetKey().toInt();
        QStringList shownPicks;
        WithDialogs([&] { QMetaObject::invokeMethod(Row(iOutside), "signal_EditMeGroup"); },
                    {[&shownPicks](QWidget* pDialog) {
                        shownPicks = PickedNames(pDialog);
                        DeletePicked(pDialog, "Front door");
                        DeletePicked(pDialog, "Garden");
                        DeletePicked(pDialog, "Porch");
                        PickByName(pDialog, "Front door");
                        PickByName(pDialog, "Garden");
                        TypeName(pDialog, "Yard");
                        QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_OK"), Qt::LeftButton);
                    }});
        QCOMPARE(shownPicks, (QStringList{"Front door", "Garden", "Garage", "Porch"}));
        STRU_CAMERA_GROUP_INFO group = CCameraGroupCache::GetInstance()->GetCameraGroup(iId);
        QCOMPARE(group.strName, QString("Yard"));
        QCOMPARE(group.mapMembers,
                 (typeCameraGroupMembers{{0, "RAZ-100003-DEMOC"}, {1, "RAZ-100001-DEMOA"}, {2, "RAZ-100002-DEMOB"}}));
        QCOMPARE(Rows().first(), QString("2:Yard"));

        // Only a new order of the same cameras is still a change that is saved.
        WithDialogs([&] { QMetaObject::invokeMethod(Row(RowIndexOfName("Yard")), "signal_EditMeGroup"); },
                    {[](QWidget* pDialog) {
                        QCOMPARE(PickedNames(pDialog), (QStringList{"Garage", "Front door", "Garden"}));
                        DeletePicked(pDialog, "Garage");
                        PickByName(pDialog, "Garage");
                        QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_OK"), Qt::LeftButton);
                    }});
        group = CCameraGroupCache::GetInstance()->GetCameraGroup(iId);
        QCOMPARE(group.mapMembers,
                 (typeCameraGroupMembers{{0, "RAZ-100001-DEMOA"}, {1, "RAZ-100002-DEMOB"}, {2, "RAZ-100003-DEMOC"}}));

        // A third group, removed from its row's menu action.
        CreateGroup(2, "Spare", {"Attic", "Hallway"});
        QCOMPARE(Rows().mid(0, 3), (QStringList{"2:Yard", "3:Everything", "2:Spare"}));
        const int iSpareCount = CCameraGroupCache::GetInstance()->GetCameraGroupCount();
        QMetaObject::invokeMethod(Row(RowIndexOfName("Spare")), "signal_RemoveMe");
        QCOMPARE(CCameraGroupCache::GetInstance()->GetCameraGroupCount(), iSpareCount - 1);
        QCOMPARE(RowIndexOfName("Spare"), -1);
        QCOMPARE(Row(RowIndexOfName("Hallway"))->GetGroupMarks().size(), 1);
    }

    void groupsSurviveARestart() {
        const QStringList before = Rows();
        StopClient();
        StartClient();
        SignIn();
        QCOMPARE(Rows(), before);
        QCOMPARE(Rows().mid(0, 2), (QStringList{"2:Yard", "3:Everything"}));
        SaveShot(m_pClient, "devicelist_groups");
    }

    void rightClickOpensTheMenuWithoutSelecting() {
        // The client was started again just before: a menu opened while the window manager still activates
        // the new window would be closed by that activation.
        QVERIFY(globalActivateE2EWindow(m_pClient));
        const int iRow = RowIndexOfName("Everything");
        List()->clearSelection();
        List()->setCurrentItem(nullptr);
        // The menu's texts are read, and the menu closed, once it is open.
        QStringList actions;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&actions, &poll] {
            if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* pAction : pMenu->actions()) {
                    actions << pAction->text();
                }
                poll.stop();
                pMenu->close();
            }
        });
        poll.start(20);
        const QRect rect = List()->visualItemRect(List()->item(iRow));
        QTest::mouseClick(List()->viewport(), Qt::RightButton, {}, rect.center());
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(40, 40), Row(iRow)->mapToGlobal(QPoint(40, 40)));
        QApplication::sendEvent(Row(iRow), &event);
        QCOMPARE(actions, (QStringList{"Edit group", "Cancel group"}));
        QVERIFY(List()->selectedItems().isEmpty());
        QVERIFY(!Page()->GetCurrentItem(nullptr, nullptr));
    }

    void informationPageForACameraAndAGroup() {
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          List()->visualItemRect(List()->item(RowIndexOfName("Garage"))).center());
        bool bIsGroup = true;
        QString strKey;
        QVERIFY(Page()->GetCurrentItem(&bIsGroup, &strKey));
        QVERIFY(!bIsGroup);
        QCOMPARE(strKey, QString("RAZ-100003-DEMOC"));
        QTest::mouseClick(Child<QPushButton>("pushButton_deviceset"), Qt::LeftButton);
        auto* pInfo = Child<CUIDeviceInfo>("page_deviceinfo");
        QTRY_VERIFY(pInfo->isVisible());
        QCOMPARE(pInfo->GetCurrentPage(), 0);
        QCOMPARE(Child<QLabel>("label_devicename")->text(), QString("Garage"));
        // The P2P id arrives from the service's device information.
        QTRY_VERIFY_WITH_TIMEOUT(!Child<QLineEdit>("lineEdit_deviceid")->text().isEmpty(), 10000);
        WaitPanelAtRest();
        SaveShot(m_pClient, "deviceinfo_camera");

        QTest::mouseClick(Child<QPushButton>("pushButton_devicelist"), Qt::LeftButton);
        QTRY_VERIFY(List()->isVisible());
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {},
                          List()->visualItemRect(List()->item(RowIndexOfName("Everything"))).center());
        QTest::mouseClick(Child<QPushButton>("pushButton_deviceset"), Qt::LeftButton);
        QTRY_VERIFY(pInfo->isVisible());
        QCOMPARE(pInfo->GetCurrentPage(), 1);
        QCOMPARE(Child<QLabel>("label_groupname")->text(), QString("Everything"));
        QCOMPARE(Child<QLabel>("label_GroupItemCount")->text(), QString("Live Feeds:6"));
        QStringList names;
        for (CUIDeviceInfoCameraGroupItem* pItem : pInfo->GetGroupItems()) {
            names << pItem->GetName();
        }
        QCOMPARE(names, (QStringList{"Hallway", "Attic", "Porch", "Garage", "Garden", "Front door"}));
        WaitPanelAtRest();
        SaveShot(m_pClient, "deviceinfo_group");
        QTest::mouseClick(Child<QPushButton>("pushButton_devicelist"), Qt::LeftButton);
    }

    void twoHundredGroupsShowTheLimit() {
        CCameraGroupCache* pGroups = CCameraGroupCache::GetInstance();
        while (pGroups->GetCameraGroupCount() < DEF_CAMERA_GROUP_MAX) {
            pGroups->AddCameraGroup(QString("Bulk %1").arg(pGroups->GetCameraGroupCount()), 0,
                                    {{0, "RAZ-100001-DEMOA"}, {1, "RAZ-100004-DEMOD"}});
        }
        QString text;
        WithDialogs([this] { QTest::mouseClick(Child<QPushButton>("pushButton_CreateCameraGroup"), Qt::LeftButton); },
                    {[&text](QWidget* pDialog) {
                        text = pDialog->findChild<QLabel*>("label")->text();
                        SaveShot(pDialog, "group_limit");
                        QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_OK"), Qt::LeftButton);
                    }});
        QCOMPARE(
            text,
            QString(
                "You can create up to 200 camera groups ,\n you have created the maximum number of groups allowed"));
        QCOMPARE(pGroups->GetCameraGroupCount(), DEF_CAMERA_GROUP_MAX);
        Page()->BuildDeviceList();
        QCOMPARE(List()->count(), DEF_CAMERA_GROUP_MAX + kCameraNames.size());
    }
};

// The test assumes the state of a new home folder (no groups, no saved pictures, the default language). Run
// alone, as a developer does, the home would hold what earlier runs left there: the test makes a home of
// its own before anything reads it.
int main(int argc, char** argv) {
    QTemporaryDir home;
    if (!home.isValid() || !QDir(home.path()).mkpath("runtime") ||
        !QFile::setPermissions(home.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        qFatal("no home folder for the test");
    }
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(".local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(".cache")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.filePath("runtime")));
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestDevicePagesE2E test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_devicepages_e2e.moc"
