// The device-list page and the device-information page against recording doubles of the camera-show
// manager and the device-list logic: opening rows (and not re-opening the shown one), declining to leave a
// recording, leaving rows asks the PIN state again, rebuilds mark the shown row without opening it,
// selection from outside, removing the shown group, group marks, thumbnails for other cameras, the
// right button, and the information page of a camera and of a group.

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <functional>
#include "UICameraGroupCreate.h"

#include "FakeInterfaceMgr.h"
#include "ListWidgetShowDeviceList.h"
#include "LogicLoadCameraFrameImg.h"
#include "QZClientDAMgr.h"
#include "QZRecordingDoubles.h"
#include "UIDeviceInfo.h"
#include "UISetDeviceList.h"
#include "cache/CameraGroupCache.h"
#include "session/QZUserInfoMgr.h"

class TestUISetDeviceList : public QObject {
    Q_OBJECT

    QStringList m_log;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CRecordingCameraShowMgr* m_pShows = nullptr;
    CRecordingLogicDeviceList* m_pLogic = nullptr;
    CLogicLoadCameraFrameImg* m_pImages = nullptr;
    CUISetDeviceList* m_pPage = nullptr;
    int m_iGroupA = 0;
    int m_iGroupB = 0;

    QListWidget* List() { return m_pPage->GetListWidget(); }
    int RowOf(bool bGroup, const QString& strKey) {
        for (int i = 0; i < List()->count(); ++i) {
            CListWidgetItemShowDevice* pRow = m_pPage->RowOf(List()->item(i));
            if ((pRow->GetKind() != enum_devicelist_item_camera) == bGroup && pRow->GetKey() == strKey) {
                return i;
            }
        }
        return -1;
    }
    CListWidgetItemShowDevice* Row(bool bGroup, const QString& strKey) {
        const int i = RowOf(bGroup, strKey);
        return i < 0 ? nullptr : m_pPage->RowOf(List()->item(i));
    }
    void ClickRow(bool bGroup, const QString& strKey, Qt::MouseButton button = Qt::LeftButton) {
        const QRect rect = List()->visualItemRect(List()->item(RowOf(bGroup, strKey)));
        QTest::mouseClick(List()->viewport(), button, {}, rect.center());
    }

private slots:
    void initTestCase() {
        typeDeviceInfoMap devices;
        for (int i = 1; i <= 4; ++i) {
            STRU_DEVICE_INFO device;
            device.uid = QString("CAM%1").arg(i);
            device.name = QString("Camera %1").arg(i);
            device.p2pId = i == 1 ? "P2P-ONE" : "";
            devices[device.uid] = device;
        }
        STRU_DEVICE_INFO longName;
        longName.uid = "CAM5";
        longName.name = "The camera over the back garden <i>gate</i> by the shed";
        devices[longName.uid] = longName;
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(devices);
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        CCameraGroupCache* pGroups = CCameraGroupCache::GetInstance();
        m_iGroupA = pGroups->AddCameraGroup("Group A", 0, {{0, "CAM2"}, {1, "CAM1"}, {2, "CAM9"}});
        m_iGroupB = pGroups->AddCameraGroup("Group B", 1, {{0, "CAM3"}, {1, "CAM1"}});

        m_pRegistry = new CFakeInterfaceMgr;
        m_pShows = new CRecordingCameraShowMgr(&m_log);
        m_pLogic = new CRecordingLogicDeviceList(&m_log);
        m_pImages = new CLogicLoadCameraFrameImg;
        globalSetCameraShowMgr(m_pShows);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICDEVICELIST, m_pLogic);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, m_pImages);
        m_pPage = new CUISetDeviceList;
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UIDEVICELIST, m_pPage);
        m_pPage->resize(195, 700);
        m_pPage->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pPage));
    }

    void cleanupTestCase() {
        delete m_pPage;
        m_pImages->StopThread();
        delete m_pImages;
        globalSetCameraShowMgr(nullptr);
        delete m_pRegistry;
        delete m_pShows;
        delete m_pLogic;
    }

    void init() {
        m_pShows->m_iShowMode = 0;
        m_pShows->m_strShownID.clear();
        m_pShows->m_bConfirmLeave = true;
        m_pPage->findChild<QLineEdit*>("lineEdit_filterDeviceName")->clear();
        m_pPage->BuildDeviceList();
        m_log.clear();
    }

    // The panel's time on screen runs while its list is shown at the panel's full width.
    void onlineTimeFollowsTheList() {
        CQZClientDAMgr* pReports = CQZClientDAMgr::Instance();
        QStackedWidget* pPages = m_pPage->findChild<QStackedWidget*>("stackedWidget");
        QWidget* pListPage = List()->parentWidget();
        pPages->setCurrentWidget(pListPage);
        QTRY_VERIFY(pReports->IsDeviceListOnlineTimeRunning());
        m_pPage->hide();
        QVERIFY(!pReports->IsDeviceListOnlineTimeRunning());
        m_pPage->show();
        QTRY_VERIFY(pReports->IsDeviceListOnlineTimeRunning());
        // Another page of the panel hides the list: the time stops although the panel stays.
        pPages->setCurrentIndex(pPages->indexOf(pListPage) == 0 ? 1 : 0);
        QTRY_VERIFY(!pReports->IsDeviceListOnlineTimeRunning());
        pPages->setCurrentWidget(pListPage);
        QTRY_VERIFY(pReports->IsDeviceListOnlineTimeRunning());
        // The panel sliding shut squeezes the list to nothing, sliding open brings it back to full width.
        List()->resize(0, List()->height());
        QVERIFY(!pReports->IsDeviceListOnlineTimeRunning());
        List()->resize(100, List()->height());
        QVERIFY(!pReports->IsDeviceListOnlineTimeRunning());
        List()->resize(195, List()->height());
        QVERIFY(pReports->IsDeviceListOnlineTimeRunning());
    }

    void rowsInOrder() {
        QCOMPARE(List()->count(), 7);
        QCOMPARE(RowOf(true, QString::number(m_iGroupA)), 0);
        QCOMPARE(RowOf(true, QString::number(m_iGroupB)), 1);
        QCOMPARE(RowOf(false, "CAM1"), 2);
        QCOMPARE(Row(false, "CAM1")->GetGroupMarks().size(), 2);
        QVERIFY(Row(false, "CAM1")->IsMoreButtonVisible());
        QVERIFY(!Row(false, "CAM4")->IsMoreButtonVisible());
        QVERIFY(Row(true, QString::number(m_iGroupA))->IsMoreButtonVisible());
        QCOMPARE(Row(true, QString::number(m_iGroupB))->GetKind(), int(enum_devicelist_item_group9));
        // A long name is cut with "..." to the row's 174 pixels, measured in the label's own font, as text.
        auto* pName = Row(false, "CAM5")->findChild<QLabel*>("label_deviceName");
        QVERIFY(pName->text().endsWith("..."));
        QVERIFY(pName->fontMetrics().horizontalAdvance(pName->text()) <= 174);
        QCOMPARE(pName->font().pixelSize(), 16);
        QCOMPARE(pName->textFormat(), Qt::PlainText);
    }

    // The rows' widgets draw the names: a screen reader (and a UI tester) reads each row by the whole name of
    // its group or camera, also of rows still waiting for their place.
    void rowsNamedForScreenReaders() {
        QAccessibleInterface* pList = QAccessible::queryAccessibleInterface(List());
        QStringList names;
        for (int i = 0; i < pList->childCount(); ++i) {
            if (pList->child(i)->role() == QAccessible::ListItem) {
                names << pList->child(i)->text(QAccessible::Name);
            }
        }
        QCOMPARE(names, (QStringList{"Group A", "Group B", "Camera 1", "Camera 2", "Camera 3", "Camera 4",
                                     "The camera over the back garden <i>gate</i> by the shed"}));
    }

    // In a list taller than its view, the rows far below wait without their place in the list (no widget
    // made part of it, nothing styled) and take it as the list scrolls near them; a row placed late shows
    // its name as one placed at once does (cut in the page's 16-pixel font).
    void rowsTakeTheirPlaceNearTheView() {
        m_pPage->resize(195, 260);
        m_pPage->BuildDeviceList();
        QTRY_VERIFY(List()->viewport()->height() < 200);
        QCOMPARE(RowOf(false, "CAM5"), 6);
        QVERIFY(List()->itemWidget(List()->item(0)));
        QVERIFY(!List()->itemWidget(List()->item(6)));
        QVERIFY(!Row(false, "CAM5")->isVisible());
        List()->scrollToBottom();
        QTRY_VERIFY(List()->itemWidget(List()->item(6)));
        QCOMPARE(m_pPage->RowOf(List()->item(6)), List()->itemWidget(List()->item(6)));
        QTRY_VERIFY(Row(false, "CAM5")->isVisible());
        auto* pName = Row(false, "CAM5")->findChild<QLabel*>("label_deviceName");
        QVERIFY(pName->text().endsWith("..."));
        QVERIFY(pName->fontMetrics().horizontalAdvance(pName->text()) <= 174);
        QCOMPARE(pName->font().pixelSize(), 16);
        m_pPage->resize(195, 700);
    }

    void clickOpensAndTheShownRowIsNotRestarted() {
        ClickRow(false, "CAM2");
        QCOMPARE(m_log, (QStringList{"ConfirmLeaveLiveView()", "ShowOneCamera(CAM2,0)"}));
        m_log.clear();
        ClickRow(false, "CAM2");
        QCOMPARE(m_log, QStringList{"FocusPinCodeIfWaiting()"});
        m_log.clear();
        // Another row: the camera left is asked for its PIN state again.
        ClickRow(true, QString::number(m_iGroupA));
        QCOMPARE(m_log, (QStringList{"ConfirmLeaveLiveView()", "SendIsHavePinCode(CAM2)",
                                     "ShowCameraGroup(" + QString::number(m_iGroupA) + ",CAM2,CAM1,CAM9)"}));
        m_log.clear();
        // Leaving a group asks for its members that are still cameras of the account.
        ClickRow(false, "CAM4");
        QCOMPARE(m_log.mid(0, 3),
                 (QStringList{"ConfirmLeaveLiveView()", "SendIsHavePinCode(CAM2)", "SendIsHavePinCode(CAM1)"}));
    }

    void decliningToLeaveKeepsEverything() {
        ClickRow(false, "CAM3");
        m_pShows->m_bConfirmLeave = false;
        m_log.clear();
        ClickRow(false, "CAM4");
        QCOMPARE(m_log, QStringList{"ConfirmLeaveLiveView()"});
        bool bGroup = true;
        QString strKey;
        QVERIFY(m_pPage->GetCurrentItem(&bGroup, &strKey));
        QCOMPARE(strKey, QString("CAM3"));
        QCOMPARE(List()->currentRow(), RowOf(false, "CAM3"));
    }

    void rebuildMarksTheShownGroupWithoutOpening() {
        m_pShows->m_iShowMode = 2;
        m_pShows->m_strShownID = QString::number(m_iGroupA);
        m_pPage->BuildDeviceList();
        QCOMPARE(m_log, QStringList{"RefreshAfterDeviceListChanged()"});
        bool bGroup = false;
        QString strKey;
        QVERIFY(m_pPage->GetCurrentItem(&bGroup, &strKey));
        QVERIFY(bGroup);
        QCOMPARE(strKey, QString::number(m_iGroupA));
    }

    // Each keystroke of the name filter shows the rows whose name holds the text (any case), groups first,
    // in their order, and hides the others (their widgets too); the shown camera's row is current while
    // the filter shows it, and again when the filter lets it back, without being opened; a filter that
    // leaves nothing shows the empty page; a group the filter hides cannot be selected from outside. The
    // rows are not made again for a keystroke.
    void filterPerKeystroke() {
        m_pShows->m_iShowMode = 1;
        m_pShows->m_strShownID = "CAM3";
        m_pPage->BuildDeviceList();
        m_log.clear();
        const QPointer<CListWidgetItemShowDevice> pCamera3 = Row(false, "CAM3");
        QVERIFY(pCamera3);
        auto* pFilter = m_pPage->findChild<QLineEdit*>("lineEdit_filterDeviceName");
        auto* pStack = m_pPage->findChild<QStackedWidget*>("stackedWidget");
        auto* pCreate = m_pPage->findChild<QPushButton*>("pushButton_CreateCameraGroup");
        auto shownRows = [&] {
            QStringList names;
            for (int i = 0; i < List()->count(); ++i) {
                CListWidgetItemShowDevice* pRow = m_pPage->RowOf(List()->item(i));
                if (!List()->isRowHidden(i)) {
                    names << pRow->GetName();
                } else if (pRow->isVisible()) {
                    names << "visible but hidden: " + pRow->GetName();
                }
            }
            return names;
        };
        auto currentKey = [&] {
            QString strKey;
            return m_pPage->GetCurrentItem(nullptr, &strKey) ? strKey : QString();
        };

        pFilter->setText("GROUP");
        QTRY_COMPARE(shownRows(), (QStringList{"Group A", "Group B"}));
        QCOMPARE(currentKey(), QString());
        pFilter->setText("camera 3");
        QTRY_COMPARE(shownRows(), QStringList{"Camera 3"});
        QCOMPARE(currentKey(), QString("CAM3"));
        QCOMPARE(List()->currentRow(), RowOf(false, "CAM3"));
        QCOMPARE(Row(false, "CAM3"), pCamera3.data());
        pFilter->setText("camera 3x");
        QTRY_COMPARE(shownRows(), QStringList());
        QCOMPARE(pStack->currentWidget()->objectName(), QString("page_empty"));
        QVERIFY(!pCreate->isEnabled());
        QCOMPARE(currentKey(), QString());
        QVERIFY(!m_pPage->SelectItemAndOpenWithMode(true, QString::number(m_iGroupA), false, false));
        pFilter->setText("");
        QTRY_COMPARE(shownRows().size(), 7);
        QCOMPARE(pStack->currentWidget()->objectName(), QString("page"));
        QVERIFY(pCreate->isEnabled());
        QCOMPARE(currentKey(), QString("CAM3"));
        QCOMPARE(Row(false, "CAM3"), pCamera3.data());
        QVERIFY(!m_log.contains("ShowOneCamera(CAM3,0)"));
    }

    void selectionFromOutside() {
        QVERIFY(!m_pPage->SelectItemAndOpenWithMode(true, "not a number", false, false));
        QVERIFY(!m_pPage->SelectItemAndOpenWithMode(true, "9999", false, false));
        QVERIFY(m_log.isEmpty());
        QVERIFY(m_pPage->SelectItemAndOpenWithMode(false, "CAM3", false, true));
        QCOMPARE(m_log, QStringList{"ShowOneCamera(CAM3,1)"});
        m_log.clear();
        QVERIFY(m_pPage->SelectItemAndOpenWithMode(false, "CAM3", false, false));
        QVERIFY(m_log.isEmpty());
        m_pPage->SelectItemAndOpen(false, "CAM4");
        QCOMPARE(m_log, QStringList{"SendIsHavePinCode(CAM3)"});
        QCOMPARE(List()->currentRow(), RowOf(false, "CAM4"));
    }

    void rightButtonNeitherSelectsNorOpens() {
        ClickRow(false, "CAM2", Qt::RightButton);
        QVERIFY(m_log.isEmpty());
        QVERIFY(!m_pPage->GetCurrentItem(nullptr, nullptr));
        QVERIFY(List()->selectedItems().isEmpty());
    }

    void removingTheShownGroupClosesTheLiveView() {
        const QString strKey = QString::number(m_iGroupB);
        ClickRow(true, strKey);
        m_log.clear();
        QMetaObject::invokeMethod(Row(true, strKey), "signal_RemoveMe");
        QVERIFY(m_log.contains("CloseAll(0)"));
        QCOMPARE(RowOf(true, strKey), -1);
        QVERIFY(!m_pPage->GetCurrentItem(nullptr, nullptr));
        QCOMPARE(Row(false, "CAM3")->GetGroupMarks().size(), 0);
        QVERIFY(!Row(false, "CAM3")->IsMoreButtonVisible());
        QCOMPARE(Row(false, "CAM1")->GetGroupMarks().size(), 1);
        QCOMPARE(CCameraGroupCache::GetInstance()->GetCameraGroup(m_iGroupB).strName, QString());
    }

    void thumbnailForAnotherCameraIsIgnored() {
        CListWidgetItemShowDevice* pRow = Row(false, "CAM4");
        const QImage before = pRow->GetBkImage();
        QImage other(10, 10, QImage::Format_RGB32);
        other.fill(Qt::red);
        pRow->slot_updateDeviceListItemBKImg("CAM3", other);
        QCOMPARE(pRow->GetBkImage(), before);
        pRow->slot_updateDeviceListItemBKImg("CAM4", other);
        QCOMPARE(pRow->GetBkImage(), other);
        // A PIN-protected row keeps the PIN background; without a PIN it asks for its thumbnail again.
        pRow->SetNeedPinCode(true, true);
        QCOMPARE(pRow->GetBkImage(), m_pImages->GetGroupBkImg(4));
        pRow->SetNeedPinCode(false, true);
        QCOMPARE(pRow->GetBkImage(), m_pImages->GetGroupBkImg(2));
    }

    // The whole road of the row menu: the group row's button, "Edit group", the dialog, and the rebuild
    // that replaces the row whose menu is still on the stack.
    void editThroughTheRowMenu() {
        const QString strKey = QString::number(m_iGroupA);
        bool bMenuSeen = false;
        bool bDialogSeen = false;
        std::function<void()> poll;
        poll = [&]() {
            if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); pMenu && !bMenuSeen) {
                bMenuSeen = true;
                pMenu->setActiveAction(pMenu->actions().first());
                QTest::keyClick(pMenu, Qt::Key_Return);
            } else if (auto* pDialog = qobject_cast<CUICameraGroupCreate*>(QApplication::activeModalWidget());
                       pDialog && !bDialogSeen) {
                bDialogSeen = true;
                auto* pName = pDialog->findChild<QLineEdit*>("lineEdit_gourpname");
                pName->setText("Group A2");
                QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_OK"), Qt::LeftButton);
                return;
            }
            QTimer::singleShot(50, poll);
        };
        QTimer::singleShot(50, poll);
        QTest::mouseClick(Row(true, strKey)->findChild<QPushButton*>("pushButton"), Qt::LeftButton);
        QTRY_VERIFY(bDialogSeen);
        QVERIFY(bMenuSeen);
        QCOMPARE(CCameraGroupCache::GetInstance()->GetCameraGroup(m_iGroupA).strName, QString("Group A2"));
        QCOMPARE(Row(true, strKey)->GetName(), QString("Group A2"));
        QCOMPARE(List()->count(), 6);
    }

    // The list cleared or rebuilt (a sign-out, a list that arrives, a finished binding) while a row's menu
    // or the group dialog it opened runs its own event loop: no row or menu is deleted under the running
    // loop, a menu whose row went is closed with its choice dropped, and the list is whole afterwards.
    void listReplacedUnderTheRowMenu_data() {
        QTest::addColumn<bool>("bGroupRow");
        QTest::addColumn<bool>("bInDialog");
        QTest::addColumn<bool>("bRebuild");
        QTest::newRow("group menu, cleared") << true << false << false;
        QTest::newRow("group menu, rebuilt") << true << false << true;
        QTest::newRow("camera menu, cleared") << false << false << false;
        QTest::newRow("camera menu, rebuilt") << false << false << true;
        QTest::newRow("group dialog, cleared") << true << true << false;
        QTest::newRow("group dialog, rebuilt") << true << true << true;
    }
    void listReplacedUnderTheRowMenu() {
        QFETCH(bool, bGroupRow);
        QFETCH(bool, bInDialog);
        QFETCH(bool, bRebuild);
        const QString strKey = bGroupRow ? QString::number(m_iGroupA) : QString("CAM1");
        const int iRows = List()->count();
        const QString strGroupName = CCameraGroupCache::GetInstance()->GetCameraGroup(m_iGroupA).strName;
        bool bReplaced = false;
        bool bDialogSeen = false;
        std::function<void()> poll;
        poll = [&]() {
            auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            auto* pDialog = qobject_cast<CUICameraGroupCreate*>(QApplication::activeModalWidget());
            if (bReplaced) {
                // What the user does next with what is still open.
                if (pDialog) {
                    QTest::mouseClick(pDialog->findChild<QPushButton*>("pushButton_OK"), Qt::LeftButton);
                } else if (pMenu) {
                    pMenu->setActiveAction(pMenu->actions().first());
                    QTest::keyClick(pMenu, Qt::Key_Return);
                }
                return;
            }
            if (pMenu && bInDialog) {
                pMenu->setActiveAction(pMenu->actions().first());
                QTest::keyClick(pMenu, Qt::Key_Return);
            } else if ((pMenu && !bInDialog) || pDialog) {
                bDialogSeen = pDialog != nullptr;
                if (bRebuild) {
                    m_pPage->BuildDeviceList();
                } else {
                    m_pPage->ClearList();
                }
                bReplaced = true;
            }
            QTimer::singleShot(50, poll);
        };
        QTimer::singleShot(50, poll);
        QTest::mouseClick(Row(bGroupRow, strKey)->findChild<QPushButton*>("pushButton"), Qt::LeftButton);
        QVERIFY(bReplaced);
        QCOMPARE(bDialogSeen, bInDialog);
        QTRY_VERIFY(!QApplication::activePopupWidget() && !QApplication::activeModalWidget());
        // The menu's choice after its row went opened nothing and changed nothing.
        QCOMPARE(CCameraGroupCache::GetInstance()->GetCameraGroup(m_iGroupA).strName, strGroupName);
        if (!bRebuild) {
            QCOMPARE(List()->count(), 0);
            m_pPage->BuildDeviceList();
        }
        QCOMPARE(List()->count(), iRows);
        QVERIFY(Row(bGroupRow, strKey) && Row(bGroupRow, strKey)->isVisible());
    }

    void informationPage() {
        CUIDeviceInfo info;
        info.resize(195, 600);
        info.show();
        m_pPage->ClearSelection();
        info.RefreshDeviceInfo();
        QCOMPARE(info.GetCurrentPage(), 2);

        ClickRow(false, "CAM1");
        info.RefreshDeviceInfo();
        QCOMPARE(info.GetCurrentPage(), 0);
        QCOMPARE(info.findChild<QLineEdit*>("lineEdit_deviceid")->text(), QString("P2P-ONE"));
        // A camera without a P2P id asks for it and shows it when it arrives.
        m_log.clear();
        ClickRow(false, "CAM2");
        info.RefreshDeviceInfo();
        QVERIFY(m_log.contains("GetDeviceInfo(CAM2)"));
        QCOMPARE(info.findChild<QLineEdit*>("lineEdit_deviceid")->text(), QString());
        info.OnDeviceNameChanged("CAM2", "P2P-TWO");
        QCOMPARE(info.findChild<QLineEdit*>("lineEdit_deviceid")->text(), QString("P2P-TWO"));

        // A group shows its stored members; a member that left the account is counted but has no row.
        const int iGroupC =
            CCameraGroupCache::GetInstance()->AddCameraGroup("Group C", 0, {{0, "CAM2"}, {1, "CAM9"}, {2, "CAM1"}});
        m_pPage->BuildDeviceList();
        ClickRow(true, QString::number(iGroupC));
        info.RefreshDeviceInfo();
        QCOMPARE(info.GetCurrentPage(), 1);
        QCOMPARE(info.findChild<QLabel*>("label_GroupItemCount")->text(), QString("Live Feeds:3"));
        QStringList uids;
        for (CUIDeviceInfoCameraGroupItem* pItem : info.GetGroupItems()) {
            uids << pItem->GetUid();
        }
        QCOMPARE(uids, (QStringList{"CAM2", "CAM1"}));
    }
};

QTEST_MAIN(TestUISetDeviceList)
#include "tst_uisetdevicelist.moc"
