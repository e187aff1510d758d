/*
 * Shows a month of days to pick from and wraps it in popups for SD-card and cloud playback. The
 * calendar owns 42 day cells, and FillMonth gives them their date and state whenever the month or
 * the set of marked days changes. A press travels from the cell's signal to slot_SelectedItem,
 * which moves the highlight and emits signal_clickOneDay; a popup hands out the date only after
 * OK. The mode must be set first, then the range if there is one, then the dates, because
 * SetValidDates does the drawing with what the other two stored.
 */
#include "UICalendarSelectValidDate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

#include "GlobalWidgetHelper.h"
#include "QZHitTest.h"

namespace {

// The selectors match object names given in the CUICalendarSelectValidDate constructor; a widget
// renamed there silently loses its look. The weekday row has no top or bottom border, because the
// day grid below draws its own top line.
const char* const kCalendarStyle =
    "#widget_top{background-color:rgb(29,187,173);}"
    "#label_CurMonth{color:rgb(250,250,250);font-family:\"微软雅黑\";font-size:14px;}"
    "#pushButton_preMonth{border:none;image:url(:/QZClient/Resources/SDCard/SelectValidDate_pre_image_normal.png);}"
    "#pushButton_preMonth:disabled{image:url(:/QZClient/Resources/SDCard/SelectValidDate_PreData_Image_disabled.png);}"
    "#pushButton_nextMonth{border:none;image:url(:/QZClient/Resources/SDCard/SelectValidDate_Next_image_normal.png);}"
    "#pushButton_nextMonth:disabled{image:url(:/QZClient/Resources/SDCard/SelectValidDate_Next_image_disabled.png);}"
    "#widget_week{border:1px solid rgb(229,229,229);border-top:none;border-bottom:none;background:white;}"
    "#widget_week QLabel{color:rgb(171,171,171);font-family:Arial;}"
    "#widget_day{border:1px solid rgb(229,229,229);background:white;}";

// Covers the labels of both popups. The close image holds two states side by side: cutting 18
// pixels from the right shows the normal one, cutting 18 from the left the hovered one. The OK
// button's radius of 19 is half its height of 38, which makes its ends round.
const char* const kPopupStyle =
    "#widget_main{background-color:#FFFFFF;border:1px solid rgb(181,181,181);border-radius:3px;}"
    "#pushButton_close{border:none;border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 18 0 0;}"
    "#pushButton_close:hover{border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 0 0 18;}"
    "#label,#label_expired{color:rgb(9,9,9);font-family:\"微软雅黑\";font-size:18px;font-weight:bold;}"
    "#label_Start2EndTime{color:rgb(128,128,128);font-family:\"微软雅黑\";font-size:15px;}"
    "#pushButton_Ok{background-color:#30C67E;border:none;border-radius:19px;font-family:\"微软雅黑\";"
    "font-size:15px;color:#FFFFFF;}"
    "#pushButton_Ok:hover{background-color:#38DA8C;}"
    "#pushButton_Ok:pressed{background-color:#29AA6C;}"
    "#pushButton_Ok:disabled{background-color:rgba(0,202,119,50%);}";

QString ResourcePath(const char* szName) {
    return QStringLiteral(":/QZClient/Resources/") + QLatin1String(szName);
}

}  // namespace

CUIButtonSelectValidDate::CUIButtonSelectValidDate(QWidget* pParent) : QWidget(pParent) {
    globalSetClickTaker(this, [this] { return IsSelected(); });

    setCursor(Qt::PointingHandCursor);
}

void CUIButtonSelectValidDate::SetDate(QDate date) {
    if (m_date != date) {
        m_date = date;
        //: The date a screen reader reads for a day of the calendar, as QDate::toString formats it.
        setAccessibleName(date.toString(tr("MMMM d, yyyy")));
        update();
    }
}

// Like the other setters, repaints only on a change. update() merely schedules the paint, so
// FillMonth can clear and set the mark in a row and the cell is painted once, in its final state.
void CUIButtonSelectValidDate::SetSelected(bool bSelected) {
    if (m_bSelected != bSelected) {
        m_bSelected = bSelected;
        update();
    }
}

void CUIButtonSelectValidDate::SetHasRecord(bool bHasRecord) {
    if (m_bHasRecord != bHasRecord) {
        m_bHasRecord = bHasRecord;
        update();
    }
}

void CUIButtonSelectValidDate::SetToday(bool bToday) {
    if (m_bToday != bToday) {
        m_bToday = bToday;
        update();
    }
}

void CUIButtonSelectValidDate::SetInMonth(bool bInMonth) {
    if (m_bInMonth != bInMonth) {
        m_bInMonth = bInMonth;
        update();
    }
}

// Disables the cell and, in the alert and SD-card modes, explains why in its tooltip. The text
// depends on the cell's mode, so SetCalendarMode has to come first.
void CUIButtonSelectValidDate::SetSelectable(bool bSelectable) {
    if (m_iCalendarMode == enum_calendar_mode_alertmsg) {
        setToolTip(bSelectable ? QString() : tr("Activity alerts will only be saved for 7 days"));
    } else if (m_iCalendarMode == enum_calendar_mode_sdcard) {
        setToolTip(bSelectable ? QString() : tr("The date you selected is not in the storage time range"));
    }
    setEnabled(bSelectable);
    // leaveEvent does nothing on a disabled cell, so a cell disabled under the pointer would
    // otherwise keep its hover mark.
    if (!bSelectable) {
        m_bHover = false;
    }
}

void CUIButtonSelectValidDate::mousePressEvent(QMouseEvent* pEvent) {
    if (pEvent->button() == Qt::LeftButton && isEnabled()) {
        emit signal_PressedMe();
    }
    QWidget::mousePressEvent(pEvent);
}

void CUIButtonSelectValidDate::enterEvent(QEnterEvent* pEvent) {
    if (isEnabled()) {
        m_bHover = true;
        update();
    }
    QWidget::enterEvent(pEvent);
}

void CUIButtonSelectValidDate::leaveEvent(QEvent* pEvent) {
    if (isEnabled()) {
        m_bHover = false;
        update();
    }
    QWidget::leaveEvent(pEvent);
}

void CUIButtonSelectValidDate::paintEvent(QPaintEvent*) {
    if (!m_date.isValid()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The day is drawn in a 24 x 24 square centred in the cell: a cell 35 wide gives x0 = (35 -
    // 24) / 2 = 5.
    const int x0 = (width() - 24) / 2;
    const int y0 = (height() - 24) / 2;

    QColor textColor;
    // In cloud mode the colour also tells whether a day of the shown month can be picked: teal
    // when enabled, dark when not. The other modes ignore the enabled state here and use the light
    // text only for a day that is both today and selected.
    if (m_iCalendarMode == enum_calendar_mode_cloudstorage) {
        if (m_bSelected) {
            textColor = QColor(250, 250, 250);
        } else if (m_bInMonth) {
            textColor = isEnabled() ? QColor(29, 186, 172) : QColor(43, 43, 43);
        } else {
            textColor = QColor(207, 207, 207);
        }
    } else if (m_bToday && m_bSelected) {
        textColor = QColor(250, 250, 250);
    } else {
        textColor = m_bInMonth ? QColor(43, 43, 43) : QColor(207, 207, 207);
    }

    // One background at most: selected wins over today, and today over hover.
    if (m_bSelected) {
        painter.drawPixmap(x0, y0, QPixmap(ResourcePath("SDCard/SDCard_CurDayBK.png")));
    } else if (m_bToday || m_bHover) {
        // The strip holds the hovered background above the today background.
        const QPixmap strip(ResourcePath("SDCard/SDCard_SelectItemBK.png"));
        const int half = strip.height() / 2;
        // With a strip 48 high, half is 24: hover copies rows 0 to 23 and today rows 24 to 47.
        painter.drawPixmap(QPoint(x0, y0), strip, QRect(0, m_bToday ? half : 0, strip.width(), half));
    }

    QFont font(QStringLiteral("arial"));
    font.setPointSize(10);
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(QRect(x0, y0, 24, 24), Qt::AlignCenter, QString::number(m_date.day()));

    if (m_bHasRecord) {
        const QPixmap mark(ResourcePath("SDCard/SDCard_HasRecord.png"));
        // Leaves one pixel row free below the mark: in a cell 36 high a mark of 4 starts at 31 and
        // ends at row 34.
        painter.drawPixmap((width() - mark.width()) / 2, height() - 1 - mark.height(), mark);
    }
}

// ---------------------------------------------------------------------------------------------------------

CUICalendarSelectValidDate::CUICalendarSelectValidDate(QWidget* pParent) : QWidget(pParent, Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("CUICalendarSelectValidDate"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(270, 280);
    setStyleSheet(QLatin1String(kCalendarStyle));

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setSpacing(0);
    pLayout->setContentsMargins(0, 0, 0, 0);

    auto* pTop = new QWidget(this);
    pTop->setObjectName(QStringLiteral("widget_top"));
    pTop->setAttribute(Qt::WA_StyledBackground);
    pTop->setFixedHeight(36);
    auto* pTopLayout = new QHBoxLayout(pTop);
    pTopLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    pTopLayout->setSpacing(0);
    pTopLayout->setContentsMargins(10, 0, 10, 0);
    m_pBtnPreMonth = new QPushButton(pTop);
    m_pBtnPreMonth->setObjectName(QStringLiteral("pushButton_preMonth"));
    m_pLabelCurMonth = new QLabel(pTop);
    m_pLabelCurMonth->setObjectName(QStringLiteral("label_CurMonth"));
    m_pLabelCurMonth->setAlignment(Qt::AlignCenter);
    m_pBtnNextMonth = new QPushButton(pTop);
    m_pBtnNextMonth->setObjectName(QStringLiteral("pushButton_nextMonth"));
    m_pBtnPreMonth->setAccessibleName(tr("Previous month"));
    m_pBtnNextMonth->setAccessibleName(tr("Next month"));
    for (QPushButton* pButton : {m_pBtnPreMonth, m_pBtnNextMonth}) {
        pButton->setFixedSize(20, 20);
        pButton->setCursor(Qt::PointingHandCursor);
        pButton->setFocusPolicy(Qt::NoFocus);
    }
    pTopLayout->addWidget(m_pBtnPreMonth);
    pTopLayout->addWidget(m_pLabelCurMonth, 1);
    pTopLayout->addWidget(m_pBtnNextMonth);
    pLayout->addWidget(pTop);

    auto* pWeek = new QWidget(this);
    pWeek->setObjectName(QStringLiteral("widget_week"));
    pWeek->setAttribute(Qt::WA_StyledBackground);
    pWeek->setFixedHeight(21);
    auto* pWeekLayout = new QHBoxLayout(pWeek);
    pWeekLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    pWeekLayout->setSpacing(0);
    pWeekLayout->setContentsMargins(10, 0, 10, 0);
    // Starts with Sunday, which must agree with the first column FillMonth computes.
    const QStringList listDays{tr("Sun"), tr("Mon"), tr("Tue"), tr("Wed"), tr("Thu"), tr("Fri"), tr("Sat")};
    for (const QString& strDay : listDays) {
        auto* pLabel = new QLabel(strDay, pWeek);
        pLabel->setAlignment(Qt::AlignCenter);
        pWeekLayout->addWidget(pLabel);
    }
    pLayout->addWidget(pWeek);

    m_pWidgetDay = new QWidget(this);
    m_pWidgetDay->setObjectName(QStringLiteral("widget_day"));
    m_pWidgetDay->setAttribute(Qt::WA_StyledBackground);
    auto* pGrid = new QGridLayout(m_pWidgetDay);
    pGrid->setObjectName(QStringLiteral("gridLayout"));
    pGrid->setSpacing(0);
    // The side margins equal those of the weekday row, so that the seven columns stand under their
    // labels.
    pGrid->setContentsMargins(10, 0, 10, 6);
    for (int i = 0; i < 42; ++i) {
        auto* pCell = new CUIButtonSelectValidDate(m_pWidgetDay);
        // DayCell finds the cells again by this name, so the two patterns must stay the same.
        pCell->setObjectName(QStringLiteral("widget_day%1").arg(i));
        pGrid->addWidget(pCell, i / 7, i % 7);
    }
    pLayout->addWidget(m_pWidgetDay, 1);

    connect(m_pBtnPreMonth, &QPushButton::clicked, this, &CUICalendarSelectValidDate::slot_btnClickPreMonth);
    connect(m_pBtnNextMonth, &QPushButton::clicked, this, &CUICalendarSelectValidDate::slot_btnClickNextMonth);
}

CUIButtonSelectValidDate* CUICalendarSelectValidDate::DayCell(int i) const {
    return m_pWidgetDay->findChild<CUIButtonSelectValidDate*>(QStringLiteral("widget_day%1").arg(i),
                                                              Qt::FindDirectChildrenOnly);
}

// Each call adds another connection per cell, and a doubled connection would report one press
// twice; the popups here call it once, in their constructors.
void CUICalendarSelectValidDate::SetCalendarMode(int iMode) {
    m_iCalendarMode = iMode;
    for (int i = 0; i < 42; ++i) {
        CUIButtonSelectValidDate* pCell = DayCell(i);
        pCell->SetCalendarMode(iMode);
        connect(pCell, &CUIButtonSelectValidDate::signal_PressedMe, this,
                &CUICalendarSelectValidDate::slot_SelectedItem);
    }
}

// Relies on the set being ordered: its first entry is the earliest day and its last the latest.
// Callers check that both ends are valid, since std::max with a null end would turn "no range"
// into half a range.
void CUICalendarSelectValidDate::WidenRangeToMarks() {
    if (m_setRecordDays.empty()) {
        return;
    }
    m_dateRangeStart = std::min(m_dateRangeStart, *m_setRecordDays.begin());
    m_dateRangeEnd = std::max(m_dateRangeEnd, *m_setRecordDays.rbegin());
}

// Keeps the range twice. The requested one decides which days can be picked in cloud mode; the
// other is widened to the marked days and only decides how far the months can be turned. With 3 to
// 10 June requested and a mark on 28 May, May can be reached, but of its days only marked ones can
// be picked. Nothing is redrawn until SetValidDates.
void CUICalendarSelectValidDate::SetValidRange(QDate start, QDate end) {
    m_dateRequestStart = start;
    m_dateRequestEnd = end;
    m_dateRangeStart = start;
    m_dateRangeEnd = end;
    if (!m_setRecordDays.empty() && start.isValid() && end.isValid()) {
        WidenRangeToMarks();
    }
}

// Without a day to select it opens on the month of the latest marked day, or on the current month
// when there are no marks, and leaves the stored selection alone. The shown month is stored as its
// first day before the three updates, which all read it.
void CUICalendarSelectValidDate::SetValidDates(const typeCalendarDays& setDays, QDate select) {
    m_setRecordDays = setDays;
    if (!m_setRecordDays.empty() && m_dateRangeStart.isValid() && m_dateRangeEnd.isValid()) {
        WidenRangeToMarks();
    }
    QDate month;
    if (select.isNull()) {
        month = m_setRecordDays.empty() ? QDate::currentDate() : *m_setRecordDays.rbegin();
    } else {
        m_dateSelected = select;
        month = select;
    }
    m_dateShownMonth = QDate(month.year(), month.month(), 1);
    UpdateTitle();
    UpdateMonthButtons();
    FillMonth();
}

void CUICalendarSelectValidDate::ClearSelection() {
    m_pSelectedItem = nullptr;
    m_dateSelected = QDate();
}

void CUICalendarSelectValidDate::UpdateTitle() {
    m_pLabelCurMonth->setText(QStringLiteral("%1/%2").arg(m_dateShownMonth.year()).arg(m_dateShownMonth.month()));
}

// A month button is enabled only if something lies beyond the shown month. With SD-card marks from
// 28 May to 3 June and June shown, 28 May is before 1 June, so back is enabled; 3 June is before 1
// July, so forward is not. The alert mode has no branch and leaves the buttons as they are.
void CUICalendarSelectValidDate::UpdateMonthButtons() {
    const QDate nextMonth = m_dateShownMonth.addMonths(1);
    if (m_iCalendarMode == enum_calendar_mode_sdcard) {
        if (m_setRecordDays.empty()) {
            m_pBtnPreMonth->setEnabled(false);
            m_pBtnNextMonth->setEnabled(false);
        } else {
            m_pBtnPreMonth->setEnabled(*m_setRecordDays.begin() < m_dateShownMonth);
            m_pBtnNextMonth->setEnabled(*m_setRecordDays.rbegin() >= nextMonth);
        }
    } else if (m_iCalendarMode == enum_calendar_mode_cloudstorage) {
        // A null range start compares before every month: without a range the way back stays open.
        m_pBtnPreMonth->setEnabled(m_dateRangeStart < m_dateShownMonth);
        m_pBtnNextMonth->setEnabled(m_dateRangeEnd >= nextMonth);
    }
}

void CUICalendarSelectValidDate::FillMonth() {
    const QDate first = m_dateShownMonth;
    const QDate today = QDate::currentDate();
    // dayOfWeek() runs from Monday 1 to Sunday 7, so the remainder is the number of days since
    // Sunday. A month starting on Wednesday steps back 3 days, one starting on Sunday none. At
    // most 6 leading days and 31 of the month make 37, so 42 cells always suffice.
    const QDate start = first.addDays(-(first.dayOfWeek() % 7));
    m_pSelectedItem = nullptr;
    for (int i = 0; i < 42; ++i) {
        CUIButtonSelectValidDate* pCell = DayCell(i);
        const QDate date = start.addDays(i);
        pCell->SetDate(date);
        pCell->SetToday(date == today);
        // Comparing the month number is enough, as 42 days cannot reach the same month of another
        // year.
        pCell->SetInMonth(date.month() == first.month());
        const bool bMarked = m_setRecordDays.count(date) > 0;
        bool bSelectable = false;
        switch (m_iCalendarMode) {
        case enum_calendar_mode_sdcard:
            bSelectable = bMarked;
            break;
        case enum_calendar_mode_alertmsg:
            // Seven days, counting today.
            bSelectable = date >= today.addDays(-6) && date <= today;
            break;
        default:
            // A marked day can be picked even outside the requested range; without a valid range
            // only marked days can.
            bSelectable = bMarked || (m_dateRequestStart.isValid() && m_dateRequestEnd.isValid() &&
                                      date >= m_dateRequestStart && date <= m_dateRequestEnd);
            break;
        }
        pCell->SetSelectable(bSelectable);
        pCell->SetHasRecord(bMarked);
        pCell->SetSelected(false);
        // The selection is kept as a date, not as a cell, so it survives turning the months: the
        // highlight returns when its day is on the page again, and m_pSelectedItem stays null
        // while it is not.
        if (m_dateSelected.isValid() && m_dateSelected == date) {
            pCell->SetSelected(true);
            m_pSelectedItem = pCell;
        }
    }
}

void CUICalendarSelectValidDate::slot_btnClickPreMonth() {
    // The stored date is the first of a month, so addMonths never has to shorten the day.
    m_dateShownMonth = m_dateShownMonth.addMonths(-1);
    UpdateTitle();
    UpdateMonthButtons();
    FillMonth();
}

void CUICalendarSelectValidDate::slot_btnClickNextMonth() {
    m_dateShownMonth = m_dateShownMonth.addMonths(1);
    UpdateTitle();
    UpdateMonthButtons();
    FillMonth();
}

// All cells share this slot, so sender() tells which one was pressed. Pressing the selected day
// again changes nothing but still emits the signal. A grey day of a neighbouring month can be
// selected too, if enabled, without turning the page.
void CUICalendarSelectValidDate::slot_SelectedItem() {
    auto* pCell = qobject_cast<CUIButtonSelectValidDate*>(sender());
    if (!pCell) {
        return;
    }
    if (pCell != m_pSelectedItem) {
        if (m_pSelectedItem) {
            m_pSelectedItem->SetSelected(false);
        }
        pCell->SetSelected(true);
        m_pSelectedItem = pCell;
        m_dateSelected = pCell->GetDate();
    }
    emit signal_clickOneDay(pCell->GetDate());
}

// A QWidget subclass does not draw its style sheet background by itself; this is Qt's usual way to
// have the style do it.
void CUICalendarSelectValidDate::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

// Escape and Return are left unhandled so that they go on to the parent widget.
void CUICalendarSelectValidDate::keyPressEvent(QKeyEvent* pEvent) {
    if (pEvent->key() == Qt::Key_Escape || pEvent->key() == Qt::Key_Return) {
        pEvent->ignore();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

// ---------------------------------------------------------------------------------------------------------

CUICalendarSelectValidDatePopup::CUICalendarSelectValidDatePopup(QWidget* pParent, int iCalendarY, int iOkY)
    : CUIDlgPopupParentOwner(pParent, Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(450, 480);
    setStyleSheet(QString::fromUtf8(kPopupStyle));
    m_pMain = new QWidget(this);
    m_pMain->setObjectName(QStringLiteral("widget_main"));
    m_pMain->setAttribute(Qt::WA_StyledBackground);
    m_pMain->setGeometry(0, 0, 450, 480);

    m_pCalendar = new CUICalendarSelectValidDate(m_pMain);
    m_pCalendar->setObjectName(QStringLiteral("widget_Calendar"));
    m_pCalendar->move(91, iCalendarY);

    m_pBtnOk = new QPushButton(m_pMain);
    m_pBtnOk->setObjectName(QStringLiteral("pushButton_Ok"));
    m_pBtnOk->setGeometry(80, iOkY, 290, 38);
    m_pBtnClose = new QPushButton(m_pMain);
    m_pBtnClose->setObjectName(QStringLiteral("pushButton_close"));
    m_pBtnClose->setGeometry(420, 10, 18, 18);
    for (QPushButton* pButton : {m_pBtnOk, m_pBtnClose}) {
        pButton->setCursor(Qt::PointingHandCursor);
        pButton->setFocusPolicy(Qt::NoFocus);
    }
    connect(m_pBtnClose, &QPushButton::clicked, this, &CUICalendarSelectValidDatePopup::slot_btnClickClose);
    connect(m_pBtnOk, &QPushButton::clicked, this, &CUICalendarSelectValidDatePopup::slot_btnClickOK);
    // Named with its class because only the base texts can be set here: the SD-card label does not
    // exist yet, and that popup's constructor calls its own version once it does.
    CUICalendarSelectValidDatePopup::RetranslatePopup();
}

void CUICalendarSelectValidDatePopup::RetranslatePopup() {
    m_pBtnOk->setText(tr("OK"));
    m_pBtnClose->setAccessibleName(tr("Close"));
    setWindowTitle(tr("Select date"));
}

// Also null when OK was pressed with no day selected.
QDate CUICalendarSelectValidDatePopup::GetSelectedDate() const {
    // The day the popup opens on, or one pressed, is no answer unless OK confirmed it.
    return m_bChosen ? m_pCalendar->GetSelectedDate() : QDate();
}

void CUICalendarSelectValidDatePopup::slot_btnClickClose() {
    CloseDialog();
}

void CUICalendarSelectValidDatePopup::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslatePopup();
    }
    CUIDlgPopupParentOwner::changeEvent(pEvent);
}

void CUICalendarSelectValidDatePopup::slot_btnClickOK() {
    // Set before closing, so that the date is already available to whoever reacts to the close.
    m_bChosen = true;
    CloseDialog();
}

// The calendar counts as one control, including its title bar, weekday row and disabled days. The
// casts give the list a single element type, which the loop over a braced list needs.
bool CUICalendarSelectValidDatePopup::IsPointOnControl(const QPoint& pt) {
    for (const QWidget* pControl :
         {static_cast<QWidget*>(m_pBtnClose), static_cast<QWidget*>(m_pCalendar), static_cast<QWidget*>(m_pBtnOk)}) {
        if (pControl->isVisible() && globalIsPointOnWidget(pControl, this, pt)) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------

CUICalendarSelectValidDateSDCard::CUICalendarSelectValidDateSDCard(const typeCalendarDays& setDays, QWidget* pParent)
    : CUICalendarSelectValidDatePopup(pParent, 100, 400) {
    setObjectName(QStringLiteral("CUICalendarSelectValidDateSDCard"));
    m_pLabel = new QLabel(m_pMain);
    m_pLabel->setObjectName(QStringLiteral("label"));
    m_pLabel->setGeometry(0, 40, 450, 41);
    m_pLabel->setAlignment(Qt::AlignCenter);
    RetranslatePopup();
    // The mode comes first because SetValidDates uses it to enable the days and the month buttons.
    // The null date opens the latest recorded month with no day selected.
    m_pCalendar->SetCalendarMode(enum_calendar_mode_sdcard);
    m_pCalendar->SetValidDates(setDays, QDate());
}

void CUICalendarSelectValidDateSDCard::RetranslatePopup() {
    CUICalendarSelectValidDatePopup::RetranslatePopup();
    m_pLabel->setText(tr("Select microSD card playback date"));
    // Replaces the general title the base version has just set, so the base call must stay first.
    setWindowTitle(m_pLabel->text());
}

// ---------------------------------------------------------------------------------------------------------

CUICalendarSelectValidDateCloudStorage::CUICalendarSelectValidDateCloudStorage(const typeCalendarDays& setDays,
                                                                               STRU_CLOUDSTORAGE_STATS stats,
                                                                               QDate select, QWidget* pParent)
    : CUICalendarSelectValidDatePopup(pParent, 110, 410), m_stats(stats) {
    setObjectName(QStringLiteral("CUICalendarSelectValidDateCloudStorage"));
    m_pLabelExpired = new QLabel(m_pMain);
    m_pLabelExpired->setObjectName(QStringLiteral("label_expired"));
    m_pLabelExpired->setGeometry(0, 30, 450, 41);
    m_pLabelExpired->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_pLabelStart2EndTime = new QLabel(m_pMain);
    m_pLabelStart2EndTime->setObjectName(QStringLiteral("label_Start2EndTime"));
    m_pLabelStart2EndTime->setGeometry(0, 72, 450, 30);
    m_pLabelStart2EndTime->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    m_pCalendar->SetCalendarMode(enum_calendar_mode_cloudstorage);
    if (m_stats.iServiceState != enum_cloudstorage_service_none) {
        const QDateTime now = QDateTime::currentDateTime();
        // Both ends count: with 7 rolling days on 10 June the range is 3 to 10 June, eight dates.
        // Without a service no range is set, and only marked days can be picked.
        m_pCalendar->SetValidRange(now.addDays(-m_stats.iRollingDays).date(), now.date());
    }
    m_pCalendar->SetValidDates(setDays, select);
    UpdateTexts();
}

// Picks the texts from the service state: no service, a running subscription with its next payment
// date, or a cancelled one that is either over or still valid for some days. It also runs on a
// language change, so each branch sets the visibility of the second label again.
void CUICalendarSelectValidDateCloudStorage::UpdateTexts() {
    if (m_stats.iServiceState == enum_cloudstorage_service_none) {
        m_pLabelStart2EndTime->hide();
        m_pLabelExpired->setText(tr("Currently no subscriptions"));
        return;
    }
    const QString strFormat = QStringLiteral("yyyy/MM/dd");
    if (!m_stats.bCanceled) {
        m_pLabelExpired->setText(tr("Subscriptions"));
        m_pLabelStart2EndTime->setText(
            tr("Payment date:%1").arg(QDateTime::fromSecsSinceEpoch(m_stats.uiNextBillingDate).toString(strFormat)));
        m_pLabelStart2EndTime->show();
        return;
    }
    const QDateTime start = QDateTime::fromSecsSinceEpoch(m_stats.uiServiceStart);
    const QDateTime end = QDateTime::fromSecsSinceEpoch(m_stats.uiServiceEnd);
    m_pLabelStart2EndTime->setText(
        tr("Service valid: %1 - %2").arg(start.toString(strFormat), end.toString(strFormat)));
    const QDateTime now = QDateTime::currentDateTime();
    if (end < now) {
        m_pLabelStart2EndTime->hide();
        m_pLabelExpired->setText(tr("Nimbo Cloud Service subscription has expired"));
    } else {
        m_pLabelStart2EndTime->show();
        // Counts calendar days, not full 24 hours: from 23:00 on the 10th to 01:00 on the 12th
        // gives 2, and an end later today gives 0.
        m_pLabelExpired->setText(tr("%1 days left on your service subscription").arg(now.date().daysTo(end.date())));
    }
}

// Renews only the subscription texts; the base class then does the buttons and the window title.
void CUICalendarSelectValidDateCloudStorage::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        UpdateTexts();
    }
    CUICalendarSelectValidDatePopup::changeEvent(pEvent);
}
