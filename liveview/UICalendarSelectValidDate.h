#pragma once
// The month calendar of every date choice: 6 x 7 day cells from the Sunday on or before the first of the
// month, the marked days (recordings, or alerts), only the valid days pressable, and paging between months.
// Modes: 0 SD-card playback (the marked days are valid), 1 the alert filter (today - 6 to today), 2 cloud
// storage (the marked days and the requested range). Two popups wrap it: the SD-card playback date and the
// cloud-storage playback date with the camera's subscription state.

#include <QDate>
#include <QWidget>

#include <set>

#include "UIDlgPopupParentOwner.h"
#include "interface/CloudStorageTypes.h"

class QLabel;
class QPushButton;

enum enum_calendar_mode {
    enum_calendar_mode_sdcard = 0,
    enum_calendar_mode_alertmsg = 1,
    enum_calendar_mode_cloudstorage = 2,
};

typedef std::set<QDate> typeCalendarDays;

// One day cell; screen readers read its date.
class CUIButtonSelectValidDate : public QWidget {
    Q_OBJECT
public:
    explicit CUIButtonSelectValidDate(QWidget* pParent = nullptr);

    void SetDate(QDate date);
    QDate GetDate() const { return m_date; }
    void SetSelected(bool bSelected);
    void SetHasRecord(bool bHasRecord);
    void SetToday(bool bToday);
    void SetInMonth(bool bInMonth);
    void SetCalendarMode(int iMode) { m_iCalendarMode = iMode; }
    // Enables or disables the cell; in modes 0 and 1 a disabled cell's tooltip says why.
    void SetSelectable(bool bSelectable);

    bool IsSelected() const { return m_bSelected; }
    bool HasRecord() const { return m_bHasRecord; }
    bool IsInMonth() const { return m_bInMonth; }
    bool IsToday() const { return m_bToday; }

signals:
    void signal_PressedMe();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void enterEvent(QEnterEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;

private:
    QDate m_date;
    bool m_bInMonth = false;
    bool m_bToday = false;
    bool m_bHover = false;
    bool m_bHasRecord = false;
    bool m_bSelected = false;
    int m_iCalendarMode = enum_calendar_mode_sdcard;
};

class CUICalendarSelectValidDate : public QWidget {
    Q_OBJECT
public:
    explicit CUICalendarSelectValidDate(QWidget* pParent = nullptr);

    // Once, right after construction.
    void SetCalendarMode(int iMode);
    void SetValidRange(QDate start, QDate end);
    // The marked days and the day to select (null: keep the selection and show the last marked month).
    void SetValidDates(const typeCalendarDays& setDays, QDate select);
    QDate GetSelectedDate() const { return m_dateSelected; }
    void ClearSelection();

    // The cell i (0-41) of the grid.
    CUIButtonSelectValidDate* DayCell(int i) const;
    QDate GetShownMonth() const { return m_dateShownMonth; }

signals:
    void signal_clickOneDay(QDate date);

public slots:
    void slot_btnClickPreMonth();
    void slot_btnClickNextMonth();
    void slot_SelectedItem();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void FillMonth();
    void UpdateTitle();
    void UpdateMonthButtons();
    void WidenRangeToMarks();

    QPushButton* m_pBtnPreMonth = nullptr;
    QPushButton* m_pBtnNextMonth = nullptr;
    QLabel* m_pLabelCurMonth = nullptr;
    QWidget* m_pWidgetDay = nullptr;

    QDate m_dateShownMonth;
    typeCalendarDays m_setRecordDays;
    CUIButtonSelectValidDate* m_pSelectedItem = nullptr;
    QDate m_dateSelected;
    int m_iCalendarMode = enum_calendar_mode_sdcard;
    QDate m_dateRangeStart;
    QDate m_dateRangeEnd;
    QDate m_dateRequestStart;
    QDate m_dateRequestEnd;
};

// The frame both date popups share: the calendar, "OK" and the close button on a white panel. Run with
// exec(), then read GetSelectedDate: the day selected when OK ended the popup; null when no day was selected
// or when it ended any other way (its close button, the end of the sign-in).
class CUICalendarSelectValidDatePopup : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    QDate GetSelectedDate() const;
    // The close button, the calendar and OK keep the mouse; the rest of the popup drags it.
    bool IsPointOnControl(const QPoint& pt) override;

public slots:
    void slot_btnClickClose();
    // The selected day becomes the answer; then closes.
    void slot_btnClickOK();

protected:
    // The calendar at (91, iCalendarY) and "OK" at (80, iOkY) on the 450 x 480 panel.
    CUICalendarSelectValidDatePopup(QWidget* pParent, int iCalendarY, int iOkY);
    void changeEvent(QEvent* pEvent) override;
    // "OK", the close button's name and the popup's title ("Select date" unless a popup names itself).
    virtual void RetranslatePopup();

    QWidget* m_pMain = nullptr;
    CUICalendarSelectValidDate* m_pCalendar = nullptr;
    QPushButton* m_pBtnOk = nullptr;
    QPushButton* m_pBtnClose = nullptr;

private:
    // Set by OK: the selected day is the user's choice.
    bool m_bChosen = false;
};

// "Select microSD card playback date": the days with recordings on the camera's card.
class CUICalendarSelectValidDateSDCard : public CUICalendarSelectValidDatePopup {
    Q_OBJECT
public:
    explicit CUICalendarSelectValidDateSDCard(const typeCalendarDays& setDays, QWidget* pParent = nullptr);

protected:
    void RetranslatePopup() override;

private:
    QLabel* m_pLabel = nullptr;
};

// The cloud-storage playback date: the days with recordings, and with a subscription the days of its
// rolling storage window; the texts above the calendar tell the subscription's state.
class CUICalendarSelectValidDateCloudStorage : public CUICalendarSelectValidDatePopup {
    Q_OBJECT
public:
    CUICalendarSelectValidDateCloudStorage(const typeCalendarDays& setDays, STRU_CLOUDSTORAGE_STATS stats, QDate select,
                                           QWidget* pParent = nullptr);

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    void UpdateTexts();

    STRU_CLOUDSTORAGE_STATS m_stats;
    QLabel* m_pLabelExpired = nullptr;
    QLabel* m_pLabelStart2EndTime = nullptr;
};
