/*
 * Lets the user choose a camera, a recording length and a service duration, and passes the three
 * to the controller to generate an order. SetProducts stores the plans and the running periods,
 * then builds the device, day and price rows in that order, because the prices depend on the
 * selected day. Each row keeps one selected card in a member pointer, which the click slots change
 * through SelectCard. Changing the day rebuilds the price row; changing the device or the price
 * only recomputes the service dates. The pay button is enabled by the agreement check box alone.
 */
#include "UICloudStorageBuyProducts.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ClientConfig.h"
#include "CloudStorageBuyProductItems.h"
#include "CloudStorageBuyProductsBanner.h"
#include "CloudStorageBuyScrollLeftRight.h"
#include "CloudStorageBuyStyle.h"
#include "DAEventNames.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "QZClientDAMgr.h"
#include "UICloudStorageBuy.h"
#include "interface/IUICloudStorageBuy.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Every row: cards 178 px wide, three visible, 15 px apart.
const int kCardWidth = 178;
// Three cards and two gaps take 3 * 178 + 2 * 15 = 564 px, the width of the notes box, and fit in
// the rows' minimum width of 640 px.
const int kVisibleCards = 3;
const int kCardSpacing = 15;
// A subscription that ends within this many days is marked as about to expire.
const int kWillExpireDays = 10;
// The notes box: the notes and the detail link.
const int kNotesBoxHeight = 130;

// Fetched anew for each use instead of being stored; callers check the result for null before
// using it.
IUICloudStorageBuy* Controller() {
    return globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY);
}

// The one source of the current time here, so the expiry marks and the service dates go by the
// same clock. The result is in local time, and so is any date taken from it.
QDateTime Now() {
    return QDateTime::fromMSecsSinceEpoch(globalGetCurrentMSecsSinceEpoch());
}

// Returns the cards of type T that sit directly in the row's content widget, without descending
// into them. T has to be a Q_OBJECT class, as findChildren tells types apart by their meta-object.
template <typename T>
QList<T*> CardsOf(CCloudStorageBuyScrollLeftRight* pRow) {
    return pRow->GetContentWidget()->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly);
}

// Destroys the cards at once, not through deleteLater. Callers have to clear their selection
// pointer first, and must not be running in a signal of one of these cards.
template <typename T>
void DeleteCards(CCloudStorageBuyScrollLeftRight* pRow) {
    qDeleteAll(CardsOf<T>(pRow));
}

// A QList of derived pointers does not convert to a QList of QWidget pointers, though each pointer
// does, so the list is copied element by element.
template <typename T>
QList<QWidget*> AsWidgets(const QList<T*>& list) {
    QList<QWidget*> widgets;
    for (T* pItem : list) {
        widgets << pItem;
    }
    return widgets;
}

// Selects the clicked card of a row: true when the selection changed.
template <typename T>
bool SelectCard(QObject* pSender, T*& pSelected) {
    // The cast gives null when the slot was not called by a card of this row's type, and nothing
    // changes then.
    T* pClicked = qobject_cast<T*>(pSender);
    // A click on the selected card is ignored instead of clearing it, so clicking can never leave
    // a row without a selection.
    if (!pClicked || pClicked == pSelected) {
        return false;
    }
    if (pSelected) {
        pSelected->SetSelected(false);
    }
    // pSelected is a reference to the page's member, so this assignment is what changes the page's
    // selection.
    pSelected = pClicked;
    pSelected->SetSelected(true);
    return true;
}

}  // namespace

CUICloudStorageBuyProducts::CUICloudStorageBuyProducts(QWidget* pParent) : QWidget(pParent) {
    SetupForm();
    connect(m_pCheckAgree, &QCheckBox::toggled, this, &CUICloudStorageBuyProducts::slot_btnToggledAgreeAgreement);
    connect(m_pBtnPay, &QPushButton::clicked, this, &CUICloudStorageBuyProducts::slot_btnClickGoToPay);
    connect(m_pBtnCharge, &QPushButton::clicked, this, &CUICloudStorageBuyProducts::slot_btnClickChargeConvert);
    connect(m_pBtnDetail, &QPushButton::clicked, this, &CUICloudStorageBuyProducts::slot_btnClickDetail);
    connect(m_pBtnAgreement, &QPushButton::clicked, this, &CUICloudStorageBuyProducts::slot_btnClickFuWuXieYi);
    // toggled fires only on a change and the box starts unchecked, so the matching state of the
    // button has to be set here once.
    m_pBtnPay->setEnabled(false);
}

// Builds the fixed frame of the page with empty rows; the cards come later with SetProducts.
// RetranslateUi has to stay last, as it needs the widgets made here.
void CUICloudStorageBuyProducts::SetupForm() {
    setObjectName(QStringLiteral("CUICloudStorageBuyProducts"));
    resize(739, 950);
    setMaximumSize(739, 1004);
    setStyleSheet(QStringLiteral("QWidget#CUICloudStorageBuyProducts{background-color: white;}"));
    setFont(globalCloudStorageBuyFont(14));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 20);
    pLayout->setSpacing(10);

    m_pBanner = new CUICloudStorageBuyProductsBanner(this);
    m_pBanner->setFixedHeight(162);
    pLayout->addWidget(m_pBanner);

    auto* pChargeLayout = new QHBoxLayout;
    pChargeLayout->setContentsMargins(0, 0, 20, 0);
    pChargeLayout->addStretch();
    m_pBtnCharge = new QPushButton(this);
    m_pBtnCharge->setObjectName(QStringLiteral("pushButton_charge"));
    m_pBtnCharge->setFlat(true);
    m_pBtnCharge->setCursor(Qt::PointingHandCursor);
    m_pBtnCharge->setFont(globalCloudStorageBuyFont(16));
    m_pBtnCharge->setStyleSheet(QStringLiteral("QPushButton{border:none; color: rgb(53,201,190);}"));
    pChargeLayout->addWidget(m_pBtnCharge);
    pLayout->addLayout(pChargeLayout);

    // The main column: titles, rows, notes, agreement and the button, centred.
    auto* pColumn = new QWidget(this);
    pColumn->setObjectName(QStringLiteral("widget_main"));
    auto* pColumnLayout = new QVBoxLayout(pColumn);
    pColumnLayout->setContentsMargins(0, 0, 0, 0);
    pColumnLayout->setSpacing(10);
    auto makeTitle = [pColumn](const char* szName) {
        auto* pLabel = new QLabel(pColumn);
        pLabel->setObjectName(QLatin1String(szName));
        pLabel->setFont(globalCloudStorageBuyFont(16));
        pLabel->setStyleSheet(QStringLiteral("color: rgb(51,51,51);"));
        return pLabel;
    };
    auto makeGrey = [pColumn](const char* szName) {
        auto* pLabel = new QLabel(pColumn);
        pLabel->setObjectName(QLatin1String(szName));
        pLabel->setFont(globalCloudStorageBuyFont(12));
        pLabel->setStyleSheet(QStringLiteral("color: rgb(175,175,175);"));
        return pLabel;
    };
    // Makes an empty row. Card width, visible count and spacing are given later, with each call of
    // SetItems.
    auto makeRow = [pColumn](const char* szName) {
        auto* pRow = new CCloudStorageBuyScrollLeftRight(pColumn);
        pRow->setObjectName(QLatin1String(szName));
        pRow->setMinimumSize(640, 120);
        return pRow;
    };

    m_pTitleDevice = makeTitle("label_titledevice");
    pColumnLayout->addWidget(m_pTitleDevice);
    m_pDeviceRow = makeRow("widget_device");
    pColumnLayout->addWidget(m_pDeviceRow);

    auto* pDaysTitle = new QHBoxLayout;
    m_pTitleDays = makeTitle("label_titledays");
    pDaysTitle->addWidget(m_pTitleDays);
    m_pNoteDays = makeGrey("label_notedays");
    pDaysTitle->addWidget(m_pNoteDays, 0, Qt::AlignBottom);
    pDaysTitle->addStretch();
    pColumnLayout->addLayout(pDaysTitle);
    m_pDayRow = makeRow("widget_productsubtype");
    pColumnLayout->addWidget(m_pDayRow);

    auto* pPriceTitle = new QHBoxLayout;
    m_pTitlePrice = makeTitle("label_titleprice");
    pPriceTitle->addWidget(m_pTitlePrice);
    m_pLabelServiceTime = makeGrey("label_ProductServiceTime");
    pPriceTitle->addWidget(m_pLabelServiceTime, 0, Qt::AlignBottom);
    pPriceTitle->addStretch();
    pColumnLayout->addLayout(pPriceTitle);
    m_pPriceRow = makeRow("widget_productprice");
    pColumnLayout->addWidget(m_pPriceRow);

    m_pNotesBox = new QWidget(pColumn);
    m_pNotesBox->setObjectName(QStringLiteral("widget_3"));
    m_pNotesBox->setFixedSize(564, kNotesBoxHeight);
    m_pNotesBox->setAttribute(Qt::WA_StyledBackground);
    m_pNotesBox->setStyleSheet(
        QStringLiteral("QWidget#widget_3{background-color: rgb(248,247,247); border-radius: 5px;}"));
    auto* pNotesLayout = new QVBoxLayout(m_pNotesBox);
    pNotesLayout->setContentsMargins(10, 8, 10, 8);
    pNotesLayout->setSpacing(0);
    m_pNotes = new QTextBrowser(m_pNotesBox);
    m_pNotes->setObjectName(QStringLiteral("textBrowser"));
    m_pNotes->setFrameShape(QFrame::NoFrame);
    m_pNotes->setStyleSheet(QStringLiteral("background: transparent;"));
    // With the scroll bar off, nothing hints at text beyond the edge, so the notes should fit. The
    // box's 130 px less 16 px of margins leave 114 px for the notes and the detail button
    // together.
    m_pNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pNotesLayout->addWidget(m_pNotes);
    m_pBtnDetail = new QPushButton(m_pNotesBox);
    m_pBtnDetail->setObjectName(QStringLiteral("pushButton_detail"));
    m_pBtnDetail->setFlat(true);
    m_pBtnDetail->setCursor(Qt::PointingHandCursor);
    m_pBtnDetail->setStyleSheet(QStringLiteral("QPushButton{border:none; color: rgb(253,152,48);}"));
    pNotesLayout->addWidget(m_pBtnDetail, 0, Qt::AlignRight);
    pColumnLayout->addWidget(m_pNotesBox, 0, Qt::AlignHCenter);

    auto* pAgreeLayout = new QHBoxLayout;
    // No gap between the check box and the agreement button, because their two texts read as one
    // sentence.
    pAgreeLayout->setSpacing(0);
    m_pCheckAgree = new QCheckBox(pColumn);
    m_pCheckAgree->setObjectName(QStringLiteral("checkBox"));
    m_pCheckAgree->setCursor(Qt::PointingHandCursor);
    m_pCheckAgree->setFont(globalCloudStorageBuyFont(13));
    m_pCheckAgree->setStyleSheet(
        QStringLiteral("QCheckBox{color: rgb(142,142,142);}"
                       "QCheckBox::indicator{width:16px; height:16px;}"
                       "QCheckBox::indicator:unchecked{image: "
                       "url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_checkbox_uncheck.png);}"
                       "QCheckBox::indicator:checked{image: "
                       "url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_checkbox_checked.png);}"));
    pAgreeLayout->addWidget(m_pCheckAgree);
    m_pBtnAgreement = new QPushButton(pColumn);
    m_pBtnAgreement->setObjectName(QStringLiteral("pushButton_fuwuxieyi"));
    m_pBtnAgreement->setFlat(true);
    m_pBtnAgreement->setCursor(Qt::PointingHandCursor);
    m_pBtnAgreement->setFont(globalCloudStorageBuyFont(13));
    m_pBtnAgreement->setStyleSheet(QStringLiteral("QPushButton{border:none; color: rgb(253,152,48);}"));
    pAgreeLayout->addWidget(m_pBtnAgreement);
    pAgreeLayout->addStretch();
    pColumnLayout->addLayout(pAgreeLayout);

    m_pBtnPay = new QPushButton(pColumn);
    m_pBtnPay->setObjectName(QStringLiteral("pushButton_pay"));
    globalCloudStorageBuyStyleGreenButton(m_pBtnPay);
    pColumnLayout->addWidget(m_pBtnPay, 0, Qt::AlignHCenter);

    pLayout->addWidget(pColumn, 0, Qt::AlignHCenter);
    pLayout->addStretch();
    RetranslateUi();
}

// Sets the page's texts in the current language. It does not rebuild the cards, so the selections
// survive a language change.
void CUICloudStorageBuyProducts::RetranslateUi() {
    setWindowTitle(tr("CUICloudStorageBuyProducts"));
    m_pBtnCharge->setText(tr("服务码兑换通道>"));
    m_pTitleDevice->setText(tr("选择设备"));
    m_pTitleDays->setText(tr("选择录制时间"));
    m_pNoteDays->setText(tr("滚动记录所选天数的移动视频到云端"));
    m_pTitlePrice->setText(tr("选择服务时长"));
    QString strNotes;
    // QT_TR_NOOP only marks the literals for the translation tools; the translation itself happens
    // in the loop, so each call picks up the current language.
    for (const char* szLine :
         {QT_TR_NOOP("服务说明："), QT_TR_NOOP("1、使用云存储服务，每台设备至少需要4M带宽，请确保您的网络符合要求"),
          QT_TR_NOOP("2、如您暂停使用云存储，服务时间不延长"),
          QT_TR_NOOP("3、云存储服务和账号绑定， 拥有云存储服务的设备绑定至新账号时将无法继续享受服务")}) {
        // Each line becomes a paragraph of its own. The translated text is escaped first, so that
        // a character such as & or an angle bracket is shown and not read as HTML.
        strNotes += QStringLiteral("<p style=\"margin:0;\">%1</p>").arg(tr(szLine).toHtmlEscaped());
    }
    m_pNotes->setHtml(QStringLiteral("<div style=\"font-size:10pt; color:#666666;\">%1</div>").arg(strNotes));
    m_pNotes->setAccessibleName(tr("服务说明："));
    // The rows are named after their titles, so the titles have to be translated before this
    // point.
    m_pDeviceRow->SetRowName(m_pTitleDevice->text());
    m_pDayRow->SetRowName(m_pTitleDays->text());
    m_pPriceRow->SetRowName(m_pTitlePrice->text());
    m_pBanner->NameIndicators();
    m_pBtnDetail->setText(tr("查看详情>"));
    m_pCheckAgree->setText(tr("我已同意"));
    m_pBtnAgreement->setText(tr("《服务协议》"));
    // The check box shows the first half of the sentence and the agreement button beside it the rest: a
    // screen reader reads the box by the whole sentence.
    m_pCheckAgree->setAccessibleName(m_pCheckAgree->text() + m_pBtnAgreement->text());
    m_pBtnPay->setText(tr("下一步"));
    // The date range is built from a translated pattern, so it has to be formatted again as well.
    UpdateServiceTime();
}

// A QWidget subclass does not draw its stylesheet background by itself, so painting goes through
// the shared helper.
void CUICloudStorageBuyProducts::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    globalCloudStorageBuyPaintStyled(this);
}

// The texts are renewed before the base class handles the event, and all other events pass
// straight through.
void CUICloudStorageBuyProducts::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QWidget::changeEvent(pEvent);
}

// Only remembers the camera. BuildDeviceRow reads it, so it has to be set before SetProducts to
// take effect.
void CUICloudStorageBuyProducts::SetDefaultDevice(const QString& strUid) {
    m_strDefaultDevice = strUid;
}

// Both maps are stored before any row is built. The order of the calls matters: BuildPriceRow
// needs the day chosen by BuildDayRow, and the date range it updates at the end needs the device
// chosen by BuildDeviceRow.
void CUICloudStorageBuyProducts::SetProducts(const typeCloudStorageBuyProductMap& mapProducts,
                                             const typeCloudStorageServicePeriodMap& mapPeriods) {
    m_mapProducts = mapProducts;
    m_mapPeriods = mapPeriods;
    BuildDeviceRow();
    BuildDayRow();
    BuildPriceRow();
}

QList<CUICloudStorageBuyProductsDeviceItem*> CUICloudStorageBuyProducts::GetDeviceItems() const {
    return CardsOf<CUICloudStorageBuyProductsDeviceItem>(m_pDeviceRow);
}

QList<CUICloudStorageBuyProductsDayItem*> CUICloudStorageBuyProducts::GetDayItems() const {
    return CardsOf<CUICloudStorageBuyProductsDayItem>(m_pDayRow);
}

QList<CUICloudStorageBuyProductsPriceItem*> CUICloudStorageBuyProducts::GetPriceItems() const {
    return CardsOf<CUICloudStorageBuyProductsPriceItem>(m_pPriceRow);
}

// Rebuilds the camera cards and selects the first one, so an earlier click on another camera is
// not kept. The first is the default camera if it is in the map with category 0, otherwise the
// first such camera in the map's order.
void CUICloudStorageBuyProducts::BuildDeviceRow() {
    m_pSelectedDevice = nullptr;
    DeleteCards<CUICloudStorageBuyProductsDeviceItem>(m_pDeviceRow);
    // Only the user's own cameras can be given a plan; shared cameras are never offered.
    QList<STRU_DEVICE_INFO> listDevices;
    const typeDeviceInfoMap& mapDevices = CQZUserInfoMgr::GetInstance()->GetDeviceMap();
    const auto itDefault = mapDevices.find(m_strDefaultDevice);
    // The default camera goes to the front and is skipped in the loop below, so it appears once:
    // with A, B, C and default C the cards are C, A, B.
    if (!m_strDefaultDevice.isEmpty() && itDefault != mapDevices.end() && itDefault->second.category == 0) {
        listDevices << itDefault->second;
    }
    for (const auto& entry : mapDevices) {
        if (entry.second.category == 0 && entry.first != m_strDefaultDevice) {
            listDevices << entry.second;
        }
    }
    const QDateTime now = Now();
    QList<CUICloudStorageBuyProductsDeviceItem*> listCards;
    for (const STRU_DEVICE_INFO& device : listDevices) {
        auto* pCard = new CUICloudStorageBuyProductsDeviceItem(m_pDeviceRow->GetContentWidget());
        connect(pCard, &CUICloudStorageBuyProductsDeviceItem::signal_btnClick, this,
                &CUICloudStorageBuyProducts::slot_btnClickDeviceItem);
        pCard->SetDevice(device);
        if (!m_pSelectedDevice) {
            m_pSelectedDevice = pCard;
            pCard->SetSelected(true);
        }
        // A camera without a period in the map keeps this value, the same as one whose
        // subscription still runs long enough.
        int iMark = DEF_BUYITEM_EXPIRE_NONE;
        const auto itPeriod = m_mapPeriods.find(device.uid);
        if (itPeriod != m_mapPeriods.end()) {
            const QDateTime end = itPeriod->second.end;
            // Both comparisons are strict. An end 3 days ahead gives WILL, an end exactly 10 days
            // ahead gives NONE, and an end equal to the current moment already counts as PAST.
            if (now < end) {
                iMark = end < now.addDays(kWillExpireDays) ? DEF_BUYITEM_EXPIRE_WILL : DEF_BUYITEM_EXPIRE_NONE;
            } else {
                iMark = DEF_BUYITEM_EXPIRE_PAST;
            }
        }
        pCard->SetExpireState(iMark);
        listCards << pCard;
    }
    m_pDeviceRow->SetItems(kCardWidth, kVisibleCards, kCardSpacing, AsWidgets(listCards));
}

// Makes one card for each key of the product map, the recording length in days, and selects the
// first. An earlier choice of length is not kept.
void CUICloudStorageBuyProducts::BuildDayRow() {
    m_pSelectedDay = nullptr;
    DeleteCards<CUICloudStorageBuyProductsDayItem>(m_pDayRow);
    QList<CUICloudStorageBuyProductsDayItem*> listCards;
    int iIndex = 0;
    for (const auto& entry : m_mapProducts) {
        auto* pCard = new CUICloudStorageBuyProductsDayItem(m_pDayRow->GetContentWidget());
        connect(pCard, &CUICloudStorageBuyProductsDayItem::signal_btnClick, this,
                &CUICloudStorageBuyProducts::slot_btnClickProductSubType);
        // The card keeps the map key as its days; BuildPriceRow reads it back with GetDays to find
        // the prices.
        pCard->SetData(iIndex, entry.first);
        pCard->SetSelected(iIndex == 0);
        if (iIndex == 0) {
            m_pSelectedDay = pCard;
        }
        listCards << pCard;
        ++iIndex;
    }
    m_pDayRow->SetItems(kCardWidth, kVisibleCards, kCardSpacing, AsWidgets(listCards));
}

// Rebuilds the duration cards for the selected recording length, and tries to keep the duration
// the user had chosen.
void CUICloudStorageBuyProducts::BuildPriceRow() {
    if (!m_pSelectedDay) {
        return;
    }
    const int iDays = m_pSelectedDay->GetDays();
    // Has to be read while the old card still exists, since the cards are deleted two steps later.
    // -1 stands for no earlier choice.
    const int iRememberedMonths = m_pSelectedPrice ? m_pSelectedPrice->GetMonths() : -1;
    m_pSelectedPrice = nullptr;
    DeleteCards<CUICloudStorageBuyProductsPriceItem>(m_pPriceRow);
    QList<CUICloudStorageBuyProductsPriceItem*> listCards;
    CUICloudStorageBuyProductsPriceItem* pCandidate = nullptr;
    // The outer key is the days and the inner key the months. If the length is not in the map, the
    // row ends up empty and no price is selected.
    const auto itDays = m_mapProducts.find(iDays);
    if (itDays != m_mapProducts.end()) {
        for (const auto& entry : itDays->second) {
            auto* pCard = new CUICloudStorageBuyProductsPriceItem(m_pPriceRow->GetContentWidget());
            connect(pCard, &CUICloudStorageBuyProductsPriceItem::signal_btnClick, this,
                    &CUICloudStorageBuyProducts::slot_btnClickProductPrice);
            pCard->SetData(entry.first, entry.second.product_price, entry.second.discount,
                           entry.second.product_currency);
            pCard->SetSelected(false);
            // With 12 months chosen, a new length offering 1, 3 and 12 selects 12 again; one
            // offering only 1 and 3 finds no match and takes the first card, 1.
            if (entry.first == iRememberedMonths) {
                pCandidate = pCard;
            }
            listCards << pCard;
        }
    }
    // A new length keeps the chosen duration when it offers it, else falls back to its shortest one.
    if (!pCandidate && !listCards.isEmpty()) {
        pCandidate = listCards.first();
    }
    if (pCandidate) {
        m_pSelectedPrice = pCandidate;
        pCandidate->SetSelected(true);
    }
    m_pPriceRow->SetItems(kCardWidth, kVisibleCards, kCardSpacing, AsWidgets(listCards));
    // The selected duration may have changed, so the dates are recomputed here; callers need not
    // do it themselves.
    UpdateServiceTime();
}

// Shows the dates the chosen plan would cover. They are worked out locally for display and are not
// passed to GenerateOrder.
void CUICloudStorageBuyProducts::UpdateServiceTime() {
    // Both a camera and a duration are needed; without them the label keeps its text.
    if (!m_pSelectedDevice || !m_pSelectedPrice) {
        return;
    }
    const QDateTime now = Now();
    QDate start = now.date();
    QDate end;
    const int iMonths = m_pSelectedPrice->GetMonths();
    const auto itPeriod = m_mapPeriods.find(m_pSelectedDevice->GetDeviceID());
    // A subscription that has already ended counts like none, and the range starts today.
    if (itPeriod != m_mapPeriods.end() && now < itPeriod->second.end) {
        // The purchase extends the running subscription from the day after its end.
        start = itPeriod->second.end.date().addDays(1);
        // The last day is included in the range, hence the day taken off: if the running period
        // ends on 10 March, one more month covers 11 March to 10 April.
        end = start.addMonths(iMonths).addDays(-1);
    } else {
        // From 5 March, one month gives 5 April. addMonths falls back to the last day of a shorter
        // month, so 31 January plus one month is the end of February.
        end = start.addMonths(iMonths);
    }
    m_pLabelServiceTime->setText(
        globalFormatDateRange(tr("lang_keyword_cloudstoragebuyproductsservicedes"), start, end));
}

// The plans do not depend on the camera, only the running period does, so the dates are all that
// needs updating.
void CUICloudStorageBuyProducts::slot_btnClickDeviceItem() {
    if (SelectCard(sender(), m_pSelectedDevice)) {
        UpdateServiceTime();
    }
}

void CUICloudStorageBuyProducts::slot_btnClickProductSubType() {
    if (SelectCard(sender(), m_pSelectedDay)) {
        // Each recording length has its own durations and prices. The rebuild deletes only price
        // cards, so the day card whose signal is being handled stays alive, and it updates the
        // dates too.
        BuildPriceRow();
    }
}

void CUICloudStorageBuyProducts::slot_btnClickProductPrice() {
    if (SelectCard(sender(), m_pSelectedPrice)) {
        UpdateServiceTime();
    }
}

// Reflects the agreement alone. Whether a camera, a length and a duration are selected is checked
// on the click, in slot_btnClickGoToPay.
void CUICloudStorageBuyProducts::slot_btnToggledAgreeAgreement(bool abChecked) {
    m_pBtnPay->setEnabled(abChecked);
}

void CUICloudStorageBuyProducts::slot_btnClickGoToPay() {
    // The button can be enabled while a row has no card, for example when the user has no camera
    // of their own.
    if (!m_pSelectedDevice || !m_pSelectedDay || !m_pSelectedPrice) {
        return;
    }
    if (IUICloudStorageBuy* pController = Controller()) {
        // Only the three keys are passed, not the price or the dates shown on this page.
        pController->GenerateOrder(m_pSelectedDevice->GetDeviceID(), m_pSelectedDay->GetDays(),
                                   m_pSelectedPrice->GetMonths());
    }
}

// Leaves for the page where a service code is redeemed; nothing selected here is changed.
void CUICloudStorageBuyProducts::slot_btnClickChargeConvert() {
    if (IUICloudStorageBuy* pController = Controller()) {
        pController->ShowPage(enum_cloudstoragebuy_page_chargeconvert);
    }
}

void CUICloudStorageBuyProducts::slot_btnClickDetail() {
    // The usage event is sent before the browser is opened and names this page as the place the
    // click came from.
    CQZClientDAMgr::Instance()->SendEventWithParam(QStringLiteral(DEF_DA_EVENT_CloudStorageBuyShowDetail),
                                                   QStringLiteral(DEF_DA_PARAM_fromwhere),
                                                   QStringLiteral(DEF_DA_VALUE_CloudStorageBuyHomePage), QString());
    // The plans are described on the region's cloud web site.
    globalOpenCloudWebsite();
}

// Opens the agreement without touching the check box; agreeing remains a separate step for the
// user.
void CUICloudStorageBuyProducts::slot_btnClickFuWuXieYi() {
    CQZClientDAMgr::Instance()->SendEvent(QStringLiteral(DEF_DA_EVENT_CloudStorageBuyShowAgreement), QString());
    // The user agrees to a text they must be able to read: the configured agreement page.
    globalOpenUrl(QUrl(CClientConfig::GetInstance().GetValue(QStringLiteral("Hosts/CloudAgreement"))));
}
