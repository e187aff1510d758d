#pragma once
// CUIMainFrameCloudStorageList (registry id 21): the cloud-storage page of the main frame's side panel. It
// lists the account's cloud cameras (the purchase logic's cloud devices that have a subscription period)
// as tiles with their last frame, marks plans that end within 10 days or have ended, and offers Buy (the
// purchase page, page 4 of the video area) and Read me (the cloud web site). A click on a tile starts cloud
// playback of that camera on the cloud watch page (page 3). Camera names are plain text. GUI thread only.

#include <QImage>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "interface/IUICloudStorageList.h"

class QLabel;
class QScrollArea;
class QSpacerItem;
class QStackedWidget;
class QVBoxLayout;

// One camera's tile, 178 x 102.
class CUIMainFrameCloudStorageListItemShow : public QWidget {
    Q_OBJECT
public:
    // Expire marks.
    enum { kMarkNone = 0, kMarkWillExpire = 1, kMarkExpired = 2 };

    explicit CUIMainFrameCloudStorageListItemShow(QWidget* pParent = nullptr);
    ~CUIMainFrameCloudStorageListItemShow() override;

    void SetDevice(const STRU_DEVICE_INFO& device);
    const STRU_DEVICE_INFO& GetDevice() const { return m_device; }
    void SetSelected(bool bSelected);
    bool IsSelected() const { return (m_iFlags & kFlagSelected) != 0; }
    void SetExpireMark(int iMark);
    int ExpireMark() const { return m_iExpireMark; }

    // For tests.
    QLabel* NameLabel() const { return m_pName; }
    QWidget* PinIcon() const { return m_pPinIcon; }

signals:
    void signal_btnClick();

public slots:
    void slot_updateDeviceListItemBKImg(QString astrDeviceID, QImage aoImg);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    enum { kFlagHover = 1, kFlagSelected = 2 };

    STRU_DEVICE_INFO m_device;
    QImage m_background;
    int m_iFlags = 0;
    int m_iExpireMark = kMarkNone;
    bool m_bConnected = false;
    QWidget* m_pPinIcon = nullptr;
    QLabel* m_pName = nullptr;
};

class CUIMainFrameCloudStorageList : public QWidget, public IUICloudStorageList {
    Q_OBJECT
public:
    // Pages of the stacked widget.
    enum { kPageLoading = 0, kPageLoadFail = 1, kPageCloudStorage = 2, kPageEmpty = 3 };

    explicit CUIMainFrameCloudStorageList(QWidget* pParent = nullptr);
    ~CUIMainFrameCloudStorageList() override;

    // IUICloudStorageList
    void RefreshList() override;
    void OnCloudDevicesResult(bool bOk, QList<STRU_DEVICE_INFO> listDevices) override;
    void OnCloudStatsResult(bool bOk, typeCloudStorageServicePeriodMap mapPeriods) override;
    void SelectDeviceTile(QString strUid) override;
    void ClearSelectedTile() override;
    void RefreshIfShown(QString strUid) override;

    // For tests.
    QStackedWidget* Stacked() const { return m_pStacked; }
    QPushButton* RefreshButton() const { return m_pBtnRefresh; }
    QList<CUIMainFrameCloudStorageListItemShow*> Tiles() const;
    CUIMainFrameCloudStorageListItemShow* SelectedTile() const { return m_pSelected; }
    // The buy and read-me buttons (null before the first list).
    QPushButton* BuyButton() const { return m_pBtnBuy; }
    QPushButton* ReadMeButton() const { return m_pBtnReadMe; }
    // The images of the three dots, by image number (1 to 3) from left to right.
    QList<int> DotImages() const { return m_listDotImages; }

public slots:
    void slot_btnClickRefresh();
    void slot_btnClickBuyMore();
    void slot_btnClickDetail();
    void slot_btnClickItem();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void BuildForm();
    void RetranslateUi();
    void BuildTiles(const typeCloudStorageServicePeriodMap& mapPeriods);
    void ClearTiles();
    void OpenCloudWatch(CUIMainFrameCloudStorageListItemShow* pTile);
    void SetDots(int iLeft, int iMiddle, int iRight);
    void StartDots();
    void StopDots();

    int m_iDotTimer = 0;
    int m_iDotStep = 0;
    QList<int> m_listDotImages;
    QPointer<CUIMainFrameCloudStorageListItemShow> m_pSelected;
    QList<STRU_DEVICE_INFO> m_listDevices;
    QSpacerItem* m_pSpacer = nullptr;

    QWidget* m_pBar = nullptr;
    QLabel* m_pTitle = nullptr;
    QPushButton* m_pBtnRefresh = nullptr;
    QStackedWidget* m_pStacked = nullptr;
    QWidget* m_pPageLoading = nullptr;
    QLabel* m_pDots[3] = {nullptr, nullptr, nullptr};
    QLabel* m_pLabelFail = nullptr;
    QLabel* m_pLabelEmpty = nullptr;
    QScrollArea* m_pScrollArea = nullptr;
    QWidget* m_pContents = nullptr;
    QVBoxLayout* m_pTileLayout = nullptr;
    QPointer<QPushButton> m_pBtnBuy;
    QPointer<QPushButton> m_pBtnReadMe;
};
