#pragma once
// The alert filter popup of the alert list page: three tabs (the cameras, the alert types, the day in a
// month calendar of the last seven days marking the days that have alerts), each camera and type a row
// with a check box under a "Select All" box. OK hands the choice back through signal_closeMe; the close
// button reports a cancellation.

#include <QDate>
#include <QList>
#include <QStringList>
#include <QWidget>

#include "UIDlgPopupParentOwner.h"

class CUICalendarSelectValidDate;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

// The alert page's filter: all operable cameras, or the chosen own-server and partner-server lookup ids;
// the type codes (0 = all types); the day.
struct STRU_ALERTMSG_FILTER {
    bool isAll = false;
    QStringList listDIDQZ;
    QStringList listDIDWQ;
    QList<int> listType;
    QDate date;
};

// One camera or type row with its check box; a press anywhere on the row toggles it.
class CUIAlertMsgListFilterSetAllDeviceListItem : public QWidget {
    Q_OBJECT
public:
    explicit CUIAlertMsgListFilterSetAllDeviceListItem(QListWidget* pParent);

    void SetId(QString strId, bool bIsOwnServer);
    void GetId(QString* pId, bool* pIsOwnServer) const;
    void SetName(QString strName);
    bool IsChecked() const;
    void SetChecked(bool bChecked);
    // Right margin 12 when the list scrolls, else 18.
    void SetScrollMargin(bool bScrolled);

signals:
    void signal_itemSelectedChanged(bool abSelected);

public slots:
    void slot_btnToggledChanged(bool abSelected);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;

private:
    QString m_strId;
    bool m_bIsOwnServer = false;
    QLabel* m_pLabelName = nullptr;
    QCheckBox* m_pCheckBox = nullptr;
};

class CUIAlertMsgListFilterSet : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    CUIAlertMsgListFilterSet(const STRU_ALERTMSG_FILTER* pFilter, QWidget* pParent);
    ~CUIAlertMsgListFilterSet() override;

    bool IsPointOnControl(const QPoint& pt) override;
    // The days that have alerts arrived: the calendar marks them and the date tab's page shows.
    virtual void SetAlertDates(QList<QDate> dates);

signals:
    void signal_closeMe(bool abIsOK, bool abIsAll, QStringList alistDIDQZ, QStringList alistDIDWQ, QList<int> alistType,
                        QDate aoDate);

public slots:
    void slot_btnToggledDevice(bool abChecked);
    void slot_btnToggledType(bool abChecked);
    void slot_btnToggledDate(bool abChecked);
    void slot_btnToggledSlectedAll(bool abChecked);
    void slot_btnToggledSelectedAllType(bool abChecked);
    void slot_btnClickClose();
    void slot_btnClickOK();
    void slot_itemSelectedChanged(bool abSelected);
    void slot_itemSelectedChangedType(bool abSelected);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void SetupUi();
    void InitFilterLists();
    void RequestAlertDates();
    void MoveArrow(int iTab);
    QList<int> CheckedTypes() const;
    static CUIAlertMsgListFilterSetAllDeviceListItem* Row(QListWidget* pList, int i);
    // A row of that name; its item carries the name for screen readers.
    void AppendRow(QListWidget* pList, const QString& strName, CUIAlertMsgListFilterSetAllDeviceListItem** ppRow);

    STRU_ALERTMSG_FILTER m_filter;
    bool m_bSelectAllGuard = false;
    QWidget* m_pArrow = nullptr;

    QPushButton* m_pBtnClose = nullptr;
    QPushButton* m_pBtnDevice = nullptr;
    QPushButton* m_pBtnType = nullptr;
    QPushButton* m_pBtnDate = nullptr;
    QLabel* m_pLabelUnderline = nullptr;
    QStackedWidget* m_pStacked = nullptr;
    QWidget* m_pPageDevice = nullptr;
    QWidget* m_pPageType = nullptr;
    QWidget* m_pPageDate = nullptr;
    QWidget* m_pWidgetSelectAll = nullptr;
    QWidget* m_pWidgetSelectAllType = nullptr;
    QCheckBox* m_pCheckSelectAll = nullptr;
    QCheckBox* m_pCheckSelectAllType = nullptr;
    QListWidget* m_pListDevice = nullptr;
    QListWidget* m_pListType = nullptr;
    CUICalendarSelectValidDate* m_pCalendar = nullptr;
    QPushButton* m_pBtnOk = nullptr;
};
