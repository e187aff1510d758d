#pragma once
// CUICloudStorageImageShow: the "Cloud Image" dialog of the cloud watch page. For one camera and one day it
// shows the cloud thumbnails in a grid, grouped into four periods of the day (five 92 x 52 thumbnails a
// line under a 30-px header), steps to the previous or next day or to a day picked from a calendar of the
// days with thumbnails, and emits signal_closeMe with the time of a clicked thumbnail (0 for a plain
// close); the watch page closes it. The data comes from the thumbnail store (ILogicCloudStorageImage,
// reached through registry id 20), whose answers arrive through IUIQZCloudStorageImagesShow while the
// watch page hands this dialog out. A list answer builds the grid only when it is for this dialog's camera
// and current day, so a late answer for another day never shows under the current date. The dialog holds
// one connection to the store's picture results and hands each result to the items of that address.
// GUI thread only.

#include <QDate>
#include <QGraphicsObject>
#include <QGraphicsView>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "UIDlgPopupParentOwner.h"
#include "interface/IUIQZCloudStorageWatch.h"

class QGraphicsScene;
class QLabel;
class QPushButton;
class QStackedWidget;
class CUICalendarSelectValidDate;
class CUICloudStorageImageShow;
class ILogicCloudStorageImage;

// One thumbnail of the grid. Its picture is asked for the first time the item is painted, once. Screen
// readers find it, named by its time, among the children of the grid's view.
class CUICloudStorageImageShowItemImage : public QGraphicsObject {
    Q_OBJECT
public:
    // Load states.
    enum { kNotAsked = 0, kAsked = 1, kAnswered = 2 };

    CUICloudStorageImageShowItemImage(const STRU_CLOUDIMAGE_INFO& row, CUICloudStorageImageShow* pOwner);

    QRectF boundingRect() const override;
    void paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget) override;

    const STRU_CLOUDIMAGE_INFO& Row() const { return m_row; }
    int LoadState() const { return m_iLoadState; }
    QImage Picture() const { return m_picture; }
    // What a click does: plays from the thumbnail's time.
    void Press();

signals:
    void signal_btnClickItem(uint auiTime);

public slots:
    // A picture answer of the store; taken only for this item's address.
    void slot_loadCloudImageResult(QString astrImgUrl, int aiResult, QImage aoImg);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* pEvent) override;

private:
    STRU_CLOUDIMAGE_INFO m_row;
    QPointer<CUICloudStorageImageShow> m_pOwner;
    QImage m_picture;
    int m_iLoadState = kNotAsked;
};

// The header of a period: its name and its range of hours.
class CUICloudStorageImageShowItemTime : public QGraphicsObject {
    Q_OBJECT
public:
    CUICloudStorageImageShowItemTime(const QString& strName, const QString& strRange);

    QRectF boundingRect() const override;
    void paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget) override;

    QString Name() const { return m_strName; }
    QString Range() const { return m_strRange; }

private:
    QString m_strName;
    QString m_strRange;
};

// The grid's view. Qt gives the items of a scene no accessible interfaces: this view's interface lists the
// thumbnails, row by row, as its children.
class CUICloudStorageImageShowView : public QGraphicsView {
    Q_OBJECT
public:
    using QGraphicsView::QGraphicsView;
};

// The day picker over the dialog's panel: a dimming layer with a month calendar in its centre. A press
// outside the calendar closes it with a null date.
class CUICloudStorageImageShowSelectValidDate : public QWidget {
    Q_OBJECT
public:
    explicit CUICloudStorageImageShowSelectValidDate(QWidget* pParent);

    CUICalendarSelectValidDate* Calendar() const { return m_pCalendar; }

signals:
    void signal_closeMe(QDate adate);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    CUICalendarSelectValidDate* m_pCalendar = nullptr;
};

class CUICloudStorageImageShow : public CUIDlgPopupParentOwner, public IUIQZCloudStorageImagesShow {
    Q_OBJECT
public:
    // The pages of the stacked widget.
    enum { kPageLoading = 0, kPageContent = 1, kPageEmpty = 2, kPageLoadFail = 3 };

    CUICloudStorageImageShow(QString strDeviceId, QString strPinCode, QDate firstDay, QDate lastDay, QDate day,
                             QWidget* pParent);
    ~CUICloudStorageImageShow() override;

    // IUIQZCloudStorageImagesShow
    void OnCloudImageUpdateResult(QString strDeviceId, QString strPinCode, bool bFailed, QDate day) override;
    void OnCloudImageListResult(QString strDeviceId, QDate day, typeCloudImageInfoDatabase listRows) override;
    void OnCloudImageDateResult(QString strDeviceId, QList<QDate> listDays) override;

    bool IsPointOnControl(const QPoint& pt) override;

    // Asks the store for the item's picture (the item's first paint).
    void RequestPicture(CUICloudStorageImageShowItemImage* pItem);

    // For tests.
    QDate CurrentDay() const { return m_dateCurrent; }
    QStackedWidget* Stacked() const { return m_pStacked; }
    QGraphicsScene* Scene() const { return m_pScene; }
    QGraphicsView* View() const { return m_pView; }
    QPushButton* PreDayButton() const { return m_pBtnPreDate; }
    QPushButton* NextDayButton() const { return m_pBtnNextDate; }
    QPushButton* SelectDateButton() const { return m_pBtnSelectDate; }
    QPushButton* CloseButton() const { return m_pBtnClose; }
    CUICloudStorageImageShowSelectValidDate* DatePicker() const { return m_pDatePicker; }

signals:
    void signal_closeMe(uint auiTime);

public slots:
    void slot_btnClickClose();
    void slot_btnClickPreDate();
    void slot_btnClickSelectDate();
    void slot_btnClickNextDate();
    void slot_stackedCurrentChanged(int aiIndex);
    void slot_itembtnClick(uint auiTime);
    void slot_clickOneDay(QDate adate);
    // Every picture answer of the store: handed to the items of that address.
    void slot_loadCloudImageResult(QString astrImgUrl, int aiResult, QImage aoImg);

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    void BuildForm();
    void RetranslateUi();
    void Refresh(bool bUpdate);
    void UpdateDateButtons();
    void BuildGrid(QDate day, const typeCloudImageInfoDatabase& listRows);
    void ClearGrid();
    static ILogicCloudStorageImage* Store();

    QString m_strDeviceId;
    QString m_strPinCode;
    QDate m_dateFirst;
    QDate m_dateLast;
    QDate m_dateCurrent;
    // The store whose picture results this dialog receives (null when none was there at construction).
    ILogicCloudStorageImage* m_pConnectedStore = nullptr;
    // Address -> the grid's items showing it.
    QMultiHash<QString, CUICloudStorageImageShowItemImage*> m_hashItems;

    QWidget* m_pMain = nullptr;
    QLabel* m_pTitle = nullptr;
    QPushButton* m_pBtnPreDate = nullptr;
    QPushButton* m_pBtnSelectDate = nullptr;
    QPushButton* m_pBtnNextDate = nullptr;
    QPushButton* m_pBtnClose = nullptr;
    QStackedWidget* m_pStacked = nullptr;
    QLabel* m_pLabelEmpty = nullptr;
    QLabel* m_pLabelLoadFail = nullptr;
    QGraphicsScene* m_pScene = nullptr;
    CUICloudStorageImageShowView* m_pView = nullptr;
    QPointer<CUICloudStorageImageShowSelectValidDate> m_pDatePicker;
};

// The period of the day a thumbnail time belongs to on that day: 0 evening, 1 afternoon, 2 morning,
// 3 early morning, -1 none (another day).
int globalCloudImagePeriodOf(QDate day, uint uiTime);
