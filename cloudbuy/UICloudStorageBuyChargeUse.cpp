/*
 * Lets the user pick a camera and turn an 18-digit service code into a plan for it. The controller
 * fills the camera row through SetDeviceServiceTimes, which also selects the first card. A click
 * on the convert button stores the code and hands it to the controller with the selected camera;
 * the controller later reads both back through GetChargeSelection. The page sends no request
 * itself and reaches the controller through the interface registry.
 */
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "CloudStorageBuyPages.h"
#include "CloudStorageBuyProductItems.h"
#include "CloudStorageBuyScrollLeftRight.h"
#include "CloudStorageBuyStyle.h"
#include "DAEventNames.h"
#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "QZClientDAMgr.h"
#include "QZCommonShowDlg.h"
#include "interface/IUICloudStorageBuy.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The camera row: cards 178 px wide, three visible, 15 px apart.
const int kCardWidth = 178;
// Three cards and the two gaps between them take 3 * 178 + 2 * 15 = 564 px, the same width as the
// code field below, and fit into the 640 px row.
const int kCardsVisible = 3;
const int kCardSpacing = 15;
// A service code has exactly this many digits.
const int kCodeLength = 18;
// A plan that ends within this many days is marked as about to expire.
const int kWillExpireDays = 10;

// Looked up on each click and null when no controller is registered; the click then has no effect
// on the purchase.
IUICloudStorageBuy* Controller() {
    return globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY);
}

}  // namespace

CUICloudStorageBuyChargeUse::CUICloudStorageBuyChargeUse(QWidget* pParent) : QWidget(pParent) {
    SetupForm();
    connect(m_pBtnBack, &QPushButton::clicked, this, &CUICloudStorageBuyChargeUse::slot_btnClickBack);
    connect(m_pBtnDetail, &QPushButton::clicked, this, &CUICloudStorageBuyChargeUse::slot_btnClickDetail);
    connect(m_pBtnConvert, &QPushButton::clicked, this, &CUICloudStorageBuyChargeUse::slot_btnClickConvert);
    connect(m_pEditCode, &QLineEdit::textChanged, this, &CUICloudStorageBuyChargeUse::slot_lineeditChargeTextChanged);
    // Keeps characters other than digits from being typed. The field is the validator's parent and
    // deletes it.
    m_pEditCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+")), m_pEditCode));
    // An empty new field sends no textChanged, so the initial state has to be set by hand; from
    // then on slot_lineeditChargeTextChanged keeps it current.
    m_pBtnConvert->setEnabled(false);
}

CUICloudStorageBuyChargeUse::~CUICloudStorageBuyChargeUse() {
    // The code grants a plan: its text does not outlive the page.
    m_strCode.fill(QLatin1Char('0'));
    // Clearing emits textChanged, and the slot then uses the convert button. That works here
    // because the child widgets are deleted only after this body, by the base class destructor.
    m_pEditCode->clear();
}

void CUICloudStorageBuyChargeUse::SetupForm() {
    setObjectName(QStringLiteral("CUICloudStorageBuyChargeUse"));
    setMaximumWidth(739);
    setFont(globalCloudStorageBuyFont(14));
    setStyleSheet(QStringLiteral("QWidget#CUICloudStorageBuyChargeUse{background-color: white;}"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(20, 20, 20, 20);
    pLayout->setSpacing(14);
    m_pBtnBack = globalCloudStorageBuyMakeBackButton(this);
    pLayout->addWidget(m_pBtnBack, 0, Qt::AlignLeft);

    // Both captions share this look. The code caption is narrowed to 564 px afterwards so that its
    // left edge lines up with the field under it, while the camera caption keeps the 640 px of the
    // row.
    auto makeCaption = [this](const char* szName) {
        auto* pLabel = new QLabel(this);
        pLabel->setObjectName(QLatin1String(szName));
        pLabel->setFixedWidth(640);
        pLabel->setFont(globalCloudStorageBuyFont(16));
        pLabel->setStyleSheet(QStringLiteral("color: rgb(51,51,51);"));
        return pLabel;
    };
    m_pLabelDeviceCaption = makeCaption("label_titledevice");
    pLayout->addWidget(m_pLabelDeviceCaption, 0, Qt::AlignHCenter);
    m_pDeviceRow = new CCloudStorageBuyScrollLeftRight(this);
    m_pDeviceRow->setObjectName(QStringLiteral("widget_device"));
    m_pDeviceRow->setFixedSize(640, 120);
    pLayout->addWidget(m_pDeviceRow, 0, Qt::AlignHCenter);

    m_pLabelCodeCaption = makeCaption("label_titlecode");
    m_pLabelCodeCaption->setFixedWidth(564);
    pLayout->addWidget(m_pLabelCodeCaption, 0, Qt::AlignHCenter);
    m_pEditCode = new QLineEdit(this);
    m_pEditCode->setObjectName(QStringLiteral("lineEdit"));
    m_pEditCode->setFixedSize(564, 40);
    // Together with the check for exactly this length in slot_lineeditChargeTextChanged, this
    // leaves one length at which the button can be pressed.
    m_pEditCode->setMaxLength(kCodeLength);
    m_pEditCode->setFont(globalCloudStorageBuyFont(16));
    m_pEditCode->setStyleSheet(
        QStringLiteral("QLineEdit{border: 1px solid rgb(220,220,220); border-radius: 3px; padding-left: 10px;}"));
    pLayout->addWidget(m_pEditCode, 0, Qt::AlignHCenter);

    auto* pNotesBox = new QWidget(this);
    pNotesBox->setObjectName(QStringLiteral("widget_notes"));
    pNotesBox->setFixedSize(564, 130);
    pNotesBox->setAttribute(Qt::WA_StyledBackground);
    pNotesBox->setStyleSheet(
        QStringLiteral("QWidget#widget_notes{background-color: rgb(248,247,247); border-radius: 5px;}"));
    auto* pNotesLayout = new QVBoxLayout(pNotesBox);
    pNotesLayout->setContentsMargins(10, 8, 10, 8);
    pNotesLayout->setSpacing(0);
    m_pNotes = new QTextBrowser(pNotesBox);
    m_pNotes->setObjectName(QStringLiteral("textBrowser"));
    m_pNotes->setFrameShape(QFrame::NoFrame);
    m_pNotes->setStyleSheet(QStringLiteral("background: transparent;"));
    // The bar is switched off, so a translation of the notes has to fit the fixed 130 px box,
    // which also holds the details button.
    m_pNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pNotesLayout->addWidget(m_pNotes);
    m_pBtnDetail = new QPushButton(pNotesBox);
    m_pBtnDetail->setObjectName(QStringLiteral("pushButton_detail"));
    m_pBtnDetail->setFlat(true);
    m_pBtnDetail->setCursor(Qt::PointingHandCursor);
    m_pBtnDetail->setStyleSheet(QStringLiteral("QPushButton{border:none; color: rgb(253,152,48);}"));
    pNotesLayout->addWidget(m_pBtnDetail, 0, Qt::AlignRight);
    pLayout->addWidget(pNotesBox, 0, Qt::AlignHCenter);

    m_pBtnConvert = new QPushButton(this);
    m_pBtnConvert->setObjectName(QStringLiteral("pushButton_convert"));
    globalCloudStorageBuyStyleGreenButton(m_pBtnConvert);
    pLayout->addWidget(m_pBtnConvert, 0, Qt::AlignHCenter);
    pLayout->addStretch();
    RetranslateUi();
}

// Writes all texts of the page, at the end of SetupForm and on each language change. The captions
// are set first because the accessible names of the row and the code field are read from them.
void CUICloudStorageBuyChargeUse::RetranslateUi() {
    setWindowTitle(tr("CUICloudStorageBuyChargeUse"));
    m_pLabelDeviceCaption->setText(tr("选择设备"));
    m_pLabelCodeCaption->setText(tr("服务码："));
    m_pEditCode->setPlaceholderText(tr("请输入18位服务码"));
    m_pBtnBack->setAccessibleName(tr("Back"));
    m_pDeviceRow->SetRowName(m_pLabelDeviceCaption->text());
    m_pEditCode->setAccessibleName(m_pLabelCodeCaption->text());
    QString strNotes;
    // QT_TR_NOOP only marks the lines for the translation tools; the tr call in the loop
    // translates them at run time. The translation is escaped so that characters such as < or &
    // show as text instead of being read as markup.
    for (const char* szLine :
         {QT_TR_NOOP("服务说明："), QT_TR_NOOP("1、使用云存储服务，每台设备至少需要4M带宽，请确保您的网络符合要求"),
          QT_TR_NOOP("2、如您暂停使用云存储，服务时间不延长"),
          QT_TR_NOOP("3、云存储服务和账号绑定， 拥有云存储服务的设备绑定至新账号时将无法继续享受服务")}) {
        strNotes += QStringLiteral("<p style=\"margin:0;\">%1</p>").arg(tr(szLine).toHtmlEscaped());
    }
    m_pNotes->setHtml(QStringLiteral("<div style=\"font-size:10pt; color:#666666;\">%1</div>").arg(strNotes));
    m_pNotes->setAccessibleName(tr("服务说明："));
    m_pBtnDetail->setText(tr("查看详情>"));
    m_pBtnConvert->setText(tr("兑换"));
}

void CUICloudStorageBuyChargeUse::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    globalCloudStorageBuyPaintStyled(this);
}

void CUICloudStorageBuyChargeUse::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QWidget::changeEvent(pEvent);
}

// Only remembers the camera. The cards already shown do not change; the choice takes effect the
// next time SetDeviceServiceTimes runs.
void CUICloudStorageBuyChargeUse::SetSelectDeviceID(const QString& strUid) {
    m_strPreselected = strUid;
}

// The cards are not kept in a list of their own: the direct children of the row's content widget
// are the record, so a card must be created with that widget as its parent.
QList<CUICloudStorageBuyProductsDeviceItem*> CUICloudStorageBuyChargeUse::GetDeviceItems() const {
    return m_pDeviceRow->GetContentWidget()->findChildren<CUICloudStorageBuyProductsDeviceItem*>(
        QString(), Qt::FindDirectChildrenOnly);
}

// Rebuilds the camera row from the current device map and marks cards by their service period.
// Each call drops the earlier selection, selects the first card and empties the code field.
void CUICloudStorageBuyChargeUse::SetDeviceServiceTimes(const typeCloudStorageServicePeriodMap& mapPeriods) {
    m_mapPeriods = mapPeriods;
    // Must be cleared because it points to one of the cards deleted next; the loop below also uses
    // null to recognise the first card.
    m_pSelected = nullptr;
    qDeleteAll(GetDeviceItems());
    // Own cameras only, in the map's order; the preselected one first.
    QList<STRU_DEVICE_INFO> listDevices;
    const typeDeviceInfoMap& mapDevices = CQZUserInfoMgr::GetInstance()->GetDeviceMap();
    const auto itPreselected = mapDevices.find(m_strPreselected);
    const bool bPreselected =
        !m_strPreselected.isEmpty() && itPreselected != mapDevices.end() && itPreselected->second.category == 0;
    // The preselected camera goes in front and is left out of the loop, so it appears once:
    // cameras A, B, C with B preselected give B, A, C. An unknown camera, or one of another
    // category, is ignored and the map's order stays.
    if (bPreselected) {
        listDevices << itPreselected->second;
    }
    for (const auto& entry : mapDevices) {
        if (entry.second.category == 0 && !(bPreselected && entry.first == m_strPreselected)) {
            listDevices << entry.second;
        }
    }
    // Taken once, so that all cards are compared with the same moment.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(globalGetCurrentMSecsSinceEpoch());
    QList<QWidget*> listCards;
    for (const STRU_DEVICE_INFO& device : listDevices) {
        auto* pCard = new CUICloudStorageBuyProductsDeviceItem(m_pDeviceRow->GetContentWidget());
        connect(pCard, &CUICloudStorageBuyProductsDeviceItem::signal_btnClick, this,
                &CUICloudStorageBuyChargeUse::slot_btnClickDeviceItem);
        pCard->SetDevice(device);
        if (!m_pSelected) {
            m_pSelected = pCard;
            pCard->SetSelected(true);
        }
        // A camera without a service period keeps no mark. A period ending exactly now counts as
        // past. With now at 1 March 12:00, an end on 11 March 11:59 is marked as about to expire,
        // while an end at 12:00 that day is not, because the comparison is strict.
        int iMark = DEF_BUYITEM_EXPIRE_NONE;
        const auto itPeriod = m_mapPeriods.find(device.uid);
        if (itPeriod != m_mapPeriods.end()) {
            if (now >= itPeriod->second.end) {
                iMark = DEF_BUYITEM_EXPIRE_PAST;
            } else if (itPeriod->second.end < now.addDays(kWillExpireDays)) {
                iMark = DEF_BUYITEM_EXPIRE_WILL;
            }
        }
        pCard->SetExpireState(iMark);
        listCards << pCard;
    }
    m_pDeviceRow->SetItems(kCardWidth, kCardsVisible, kCardSpacing, listCards);
    // If the field held text, this also disables the convert button through textChanged. The
    // stored m_strCode is not touched.
    m_pEditCode->clear();
}

// The camera is the one selected now, but the code is the one stored at the last convert click,
// not the text currently in the field. Without a selected card the camera id is empty.
void CUICloudStorageBuyChargeUse::GetChargeSelection(QString& strUid, QString& strCode) const {
    strUid = m_pSelected ? m_pSelected->GetDeviceID() : QString();
    strCode = m_strCode;
}

void CUICloudStorageBuyChargeUse::slot_btnClickDeviceItem() {
    auto* pCard = qobject_cast<CUICloudStorageBuyProductsDeviceItem*>(sender());
    // A second click on the selected card does nothing, so a choice can be moved but not removed.
    // The cast gives null when the slot was not called by a card's signal.
    if (!pCard || pCard == m_pSelected) {
        return;
    }
    if (m_pSelected) {
        m_pSelected->SetSelected(false);
    }
    m_pSelected = pCard;
    pCard->SetSelected(true);
}

void CUICloudStorageBuyChargeUse::slot_btnClickBack() {
    if (IUICloudStorageBuy* pController = Controller()) {
        pController->ShowPage(enum_cloudstoragebuy_page_products);
    }
}

void CUICloudStorageBuyChargeUse::slot_btnClickDetail() {
    CQZClientDAMgr::Instance()->SendEventWithParam(QStringLiteral(DEF_DA_EVENT_CloudStorageBuyShowDetail),
                                                   QStringLiteral(DEF_DA_PARAM_fromwhere),
                                                   QStringLiteral(DEF_DA_VALUE_CloudStorageBuyChargePage), QString());
    // The plans are described on the region's cloud web site.
    globalOpenCloudWebsite();
}

// The code is stored before the controller is called because OnCheckChargeResult fetches it again
// with GetChargeSelection when it sends the order.
void CUICloudStorageBuyChargeUse::slot_btnClickConvert() {
    m_strCode = m_pEditCode->text();
    if (m_strCode.isEmpty()) {
        // The dialog is a child of this page and exec() runs an event loop; if the page goes
        // meanwhile, the guard is null and the delete does nothing. No member is used after
        // exec().
        QPointer<CQZCommonShowDlg> pDlg(new CQZCommonShowDlg(tr("lang_keyword_cloudstoragechargeusecodenotempty"),
                                                             DEF_COMMONDLG_BUTTON_OK, this, QString(), QString(),
                                                             QString(), true, DEF_COMMONDLG_CHECK_HIDDEN, QString()));
        pDlg->setGeometry(globalCalcPopupRect(pDlg, this));
        pDlg->exec();
        delete pDlg.data();
        return;
    }
    if (IUICloudStorageBuy* pController = Controller()) {
        // The controller shows the loading page and sends the check; the answer, good or bad,
        // brings the user back to this page.
        pController->CheckChargeCode(m_pSelected ? m_pSelected->GetDeviceID() : QString(), m_strCode);
    }
}

void CUICloudStorageBuyChargeUse::slot_lineeditChargeTextChanged(QString astrText) {
    // Only the length is compared here, since the validator already limits typed input to digits:
    // 17 digits leave the button disabled, the 18th enables it.
    m_pBtnConvert->setEnabled(astrText.length() == kCodeLength);
}
