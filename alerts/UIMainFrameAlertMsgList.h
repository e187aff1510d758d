#pragma once
// The "All Activities" page of the main frame's side panel: the alerts of one day of the account's
// cameras, filtered by camera and type. It shows one of four states (no cameras, loading or failed, no
// alerts, the list), drives the alert controller to synchronise the day and then to query it, opens the
// filter popup, and opens a selected alert in the clip viewer after marking it watched. Registry id 4.

#include <QBasicTimer>
#include <QPointer>
#include <QWidget>

#include "UIAlertMsgListFilterSet.h"
#include "interface/IUIAlertMsgList.h"

class CAlertMsgListView;
class CAlertMsgListViewModel;
class QLabel;
class QPushButton;
class QStackedWidget;

// Pages of the page's stack.
#define DEF_ALERTMSGLIST_PAGE_LIST 0
#define DEF_ALERTMSGLIST_PAGE_LOADING 1
#define DEF_ALERTMSGLIST_PAGE_EMPTY 2
#define DEF_ALERTMSGLIST_PAGE_NODEVICE 3

class CUIMainFrameAlertMsgList : public QWidget, public IUIAlertMsgList {
    Q_OBJECT
public:
    explicit CUIMainFrameAlertMsgList(QWidget* pParent = nullptr);
    ~CUIMainFrameAlertMsgList() override;

    // Once, when the main frame is initialised (the alert controller exists by then).
    void InitListView();

    // IUIAlertMsgList
    void OnRefreshFinished(bool bFailed, QDate date) override;
    void OnGetAllAlertMsgResult(const typeAlertMsgInfo& list) override;
    void OnGetAllAlertMsgDateResult(QList<QDate> listDates) override;
    bool SelectPrevious() override;
    bool SelectNext() override;
    void UpdateAlertMsg(const STRU_QZLOGIC_ALERTMSG_INFO& alert) override;
    void ClearSelection() override;
    bool HasCurrentAlertMsg(bool bRequireRow) override;
    void ShowAlertPage() override;
    void ClearModel() override;
    std::pair<bool, QString> GetCurrentFilter() override;

    // The key of an alert type for the usage counts ("unkown" outside 1-10).
    static QString GetAlertTypeKey(int iType);

    const STRU_ALERTMSG_FILTER& GetFilter() const { return m_filter; }
    CAlertMsgListView* GetListView() const { return m_pListView; }
    CAlertMsgListViewModel* GetModel() const { return m_pModel; }
    CUIAlertMsgListFilterSet* GetFilterPopup() const { return m_pFilterSet; }
    bool IsLoading() const { return m_loadingTimer.isActive(); }

public slots:
    void slot_listViewItemSlected(QModelIndex aIndexCur);
    void slot_btnClickRefresh();
    void slot_btnClickAlertMsgFilter();
    void slot_alertMsgFilterSetClose(bool abIsOK, bool abIsAll, QStringList alistDIDQZ, QStringList alistDIDWQ,
                                     QList<int> alistType, QDate aoDate);
    void slot_stackedWidgetCurrentChanged(int aiIndex);

protected:
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void SetupUi();
    void RetranslateUi();
    void ResetFilter();
    void Refresh();
    void OpenAlertMsg(int iRow);
    void SetDayLabel();
    void SetDots();
    void StopLoading();
    void SetButtonsEnabled(bool bEnabled);
    // Makes the row current (which opens it, as a click does), or none for -1.
    void SetCurrentRow(int iRow, bool bScroll);

    QBasicTimer m_loadingTimer;
    int m_iAnimationStep = 0;
    CAlertMsgListViewModel* m_pModel = nullptr;
    // The filter popup while it is open; it deletes itself when it closes, also when the end of a sign-in
    // closes it.
    QPointer<CUIAlertMsgListFilterSet> m_pFilterSet;
    std::pair<bool, QString> m_deviceContext;
    STRU_ALERTMSG_FILTER m_filter;

    QLabel* m_pLabelName = nullptr;
    QPushButton* m_pBtnRefresh = nullptr;
    QPushButton* m_pBtnFilter = nullptr;
    QWidget* m_pWidgetDay = nullptr;
    QLabel* m_pLabelDay = nullptr;
    QStackedWidget* m_pStacked = nullptr;
    CAlertMsgListView* m_pListView = nullptr;
    QWidget* m_pDots[3] = {nullptr, nullptr, nullptr};
    QLabel* m_pLabelLoadResult = nullptr;
    QLabel* m_pLabelEmpty = nullptr;
    QLabel* m_pLabelNoDevice = nullptr;
};
