#include "CloudStorageBuyProductItems.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

#include "CloudStorageBuyStyle.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "UICloudStorageBuy.h"
#include "interface/ILogicLoadCameraFrameImg.h"

namespace {

// The frame-image logic's default picture of a device row, and of a device row with a PIN code.
const int kDefaultImageDeviceRow = 2;
const int kDefaultImagePinDeviceRow = 4;
// The name is elided to the card's inner width (the frame takes 2 px on each side).
const int kNameWidth = 174;
// The price card's margin around its picture (room for the selection frame).
const int kCardMargin = 5;
// The discount ribbon: a square in the picture's top right corner, its text at 8 points (11 px) at most.
const int kRibbonSize = 64;
const int kRibbonPixels = 11;
// The band across the ribbon: 20 px wide, at 45 degrees, its upper edge from 30 px along the ribbon's top.
constexpr int kBandStart = 30;
constexpr int kBandHeight = 20;
constexpr double kDiagonal = 1.41421356;
// The price: 42 px, stepped down to no less than 18 px to stay clear of the ribbon and the picture's edge.
const int kPricePixels = 42;
const int kPriceFloorPixels = 18;
// The least space between the price's ink and the ribbon's band or the picture's right edge.
const int kPriceGap = 3;

const char* const kBorderSelected =
    "QWidget#%1{border-image: "
    "url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_productsubtype_border_selected.png);border-width:5px;}";
const char* const kBorderHover =
    "QWidget#%1{border-image: "
    "url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_productsubtype_border_hover.png);border-width:5px;}";
const char* const kBorderNone = "QWidget#%1{border:none}";

// The style sheet of a day or price card for its state bits: selected wins over hovered.
QString CardStyle(const QString& strObjectName, int iState) {
    const char* szRule = kBorderNone;
    if (iState & DEF_BUYITEM_STATE_SELECTED) {
        szRule = kBorderSelected;
    } else if (iState & DEF_BUYITEM_STATE_HOVER) {
        szRule = kBorderHover;
    }
    return QString::fromLatin1(szRule).arg(strObjectName);
}

void PaintStyleSheet(QWidget* pWidget) {
    QStyleOption option;
    option.initFrom(pWidget);
    QPainter painter(pWidget);
    pWidget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, pWidget);
}

QFont YaHei(int iPixelSize) {
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(iPixelSize);
    return font;
}

QLabel* MakeLabel(QWidget* pParent, const char* szName, int iPixelSize, const char* szStyle) {
    auto* pLabel = new QLabel(pParent);
    pLabel->setObjectName(QLatin1String(szName));
    pLabel->setFont(YaHei(iPixelSize));
    pLabel->setStyleSheet(QString::fromLatin1(szStyle));
    return pLabel;
}

}  // namespace

// ---- device card ----

CUICloudStorageBuyProductsDeviceItem::CUICloudStorageBuyProductsDeviceItem(QWidget* pParent) : QWidget(pParent) {
    globalSetClickTaker(this, [this] { return IsSelected(); });

    setObjectName(QStringLiteral("CUICloudStorageBuyProductsDeviceItem"));
    setFixedSize(178, 102);
    setCursor(Qt::PointingHandCursor);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    auto* pBk = new QWidget(this);
    pBk->setObjectName(QStringLiteral("widget_bk"));
    pLayout->addWidget(pBk);
    auto* pBkLayout = new QVBoxLayout(pBk);
    pBkLayout->setContentsMargins(2, 2, 2, 2);
    pBkLayout->setSpacing(0);
    // A PIN camera's card says so by its picture, a padlock (no second one of its own under it).
    pBkLayout->addStretch();
    m_pLabelName = MakeLabel(pBk, "label_deviceName", 16, "color: white;");
    m_pLabelName->setTextFormat(Qt::PlainText);  // a camera's name, as it was typed
    m_pLabelName->setFixedHeight(30);
    m_pLabelName->setAlignment(Qt::AlignCenter);
    pBkLayout->addWidget(m_pLabelName);
}

void CUICloudStorageBuyProductsDeviceItem::SetDevice(const STRU_DEVICE_INFO& device) {
    m_device = device;
    m_pLabelName->setText(globalGetElidedText(m_pLabelName->fontMetrics(), device.name, kNameWidth));
    globalSetPlainToolTip(m_pLabelName, device.name);
    setAccessibleName(device.name);
    LoadBackground();
}

void CUICloudStorageBuyProductsDeviceItem::LoadBackground() {
    auto* pImages = globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG);
    if (!pImages) {
        return;
    }
    if (m_device.hasPincode) {
        // A locked camera's last frame is not shown before its PIN is typed.
        m_imageBk = pImages->GetGroupBkImg(kDefaultImagePinDeviceRow);
    } else {
        m_imageBk = pImages->GetGroupBkImg(kDefaultImageDeviceRow);
        pImages->ConnectResult(DEF_FRAMEIMG_KIND_DEVICELISTITEM, this,
                               QStringLiteral(SLOT(slot_updateDeviceListItemBKImg(QString, QImage))));
        pImages->RequestBkImg(DEF_FRAMEIMG_KIND_DEVICELISTITEM, m_device.uid);
    }
    update();
}

void CUICloudStorageBuyProductsDeviceItem::SetSelected(bool bSelected) {
    m_iState = bSelected ? (m_iState | DEF_BUYITEM_STATE_SELECTED) : (m_iState & ~DEF_BUYITEM_STATE_SELECTED);
    update();
}

void CUICloudStorageBuyProductsDeviceItem::SetExpireState(int iState) {
    m_iExpireState = iState;
    update();
}

void CUICloudStorageBuyProductsDeviceItem::slot_updateDeviceListItemBKImg(QString astrDeviceID, QImage aoImg) {
    if (astrDeviceID != m_device.uid) {
        return;
    }
    m_imageBk = aoImg;
    update();
}

void CUICloudStorageBuyProductsDeviceItem::mousePressEvent(QMouseEvent* pEvent) {
    (void)pEvent;
    emit signal_btnClick();
}

void CUICloudStorageBuyProductsDeviceItem::enterEvent(QEnterEvent* pEvent) {
    m_iState |= DEF_BUYITEM_STATE_HOVER;
    update();
    QWidget::enterEvent(pEvent);
}

void CUICloudStorageBuyProductsDeviceItem::leaveEvent(QEvent* pEvent) {
    m_iState &= ~DEF_BUYITEM_STATE_HOVER;
    update();
    QWidget::leaveEvent(pEvent);
}

void CUICloudStorageBuyProductsDeviceItem::paintEvent(QPaintEvent* pEvent) {
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QColor frame;
        if (m_iState & DEF_BUYITEM_STATE_SELECTED) {
            frame = QColor(255, 130, 1);
        } else if (m_iState & DEF_BUYITEM_STATE_HOVER) {
            frame = QColor(254, 211, 165);
        }
        if (frame.isValid()) {
            painter.setPen(QPen(frame, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.drawRect(QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2)));
        }
        if (!m_imageBk.isNull()) {
            painter.drawImage(QRect(2, 2, 174, 98), m_imageBk);
        }
        QString strMark;
        if (m_iExpireState == DEF_BUYITEM_EXPIRE_WILL) {
            strMark = QStringLiteral(":/QZClient/Resources/CloudStorageBuy/cloudstoragelist_item_willexpire.png");
        } else if (m_iExpireState == DEF_BUYITEM_EXPIRE_PAST) {
            strMark = QStringLiteral(":/QZClient/Resources/CloudStorageBuy/cloudstoragelist_item_expire.png");
        }
        if (!strMark.isEmpty()) {
            const QImage mark(strMark);
            painter.drawImage(width() - mark.width() - 2, 2, mark);
        }
    }
    QWidget::paintEvent(pEvent);
}

// ---- rolling-days card ----

CUICloudStorageBuyProductsDayItem::CUICloudStorageBuyProductsDayItem(QWidget* pParent) : QWidget(pParent) {
    globalSetClickTaker(this, [this] { return IsSelected(); });

    setObjectName(QStringLiteral("CUICloudStorageBuyProductsDayItem"));
    setFixedSize(178, 104);
    setCursor(Qt::PointingHandCursor);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(5, 5, 5, 5);
    pLayout->setSpacing(0);
    m_pTop = new QWidget(this);
    m_pTop->setObjectName(QStringLiteral("widget_top"));
    m_pTop->setFixedHeight(66);
    m_pTop->setAttribute(Qt::WA_StyledBackground);
    auto* pTopLayout = new QHBoxLayout(m_pTop);
    // Two-digit days at 42 px and the unit at 16 px just fit the card's width.
    pTopLayout->setContentsMargins(4, 0, 4, 8);
    pTopLayout->setSpacing(2);
    pTopLayout->addStretch();
    m_pLabelDay = MakeLabel(m_pTop, "label_day", 42, "color: white;");
    pTopLayout->addWidget(m_pLabelDay);
    m_pLabelUnit = MakeLabel(m_pTop, "label_2", 16, "color: white;");
    pTopLayout->addWidget(m_pLabelUnit, 0, Qt::AlignBottom);
    pTopLayout->addStretch();
    pLayout->addWidget(m_pTop);
    m_pBottom = new QWidget(this);
    m_pBottom->setObjectName(QStringLiteral("widget_bottom"));
    m_pBottom->setAttribute(Qt::WA_StyledBackground);
    auto* pBottomLayout = new QHBoxLayout(m_pBottom);
    pBottomLayout->setContentsMargins(0, 0, 0, 0);
    m_pLabelTip = MakeLabel(m_pBottom, "label_tip", 12, "color: rgb(172,172,172);");
    m_pLabelTip->setAlignment(Qt::AlignCenter);
    pBottomLayout->addWidget(m_pLabelTip);
    pLayout->addWidget(m_pBottom);
    RetranslateUi();
    UpdateStyle();
}

void CUICloudStorageBuyProductsDayItem::SetData(int iIndex, int iDays) {
    m_iDays = iDays;
    const int iVariant = ((iIndex % 5) + 5) % 5;
    m_pTop->setStyleSheet(
        QStringLiteral("QWidget#widget_top{background-image: "
                       "url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_productsubtype_top_%1.png);}")
            .arg(iVariant));
    m_pBottom->setStyleSheet(
        QStringLiteral("QWidget#widget_bottom{background-image: "
                       "url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_productsubtype_bottom_%1.png);}")
            .arg(iVariant));
    RetranslateUi();
}

void CUICloudStorageBuyProductsDayItem::RetranslateUi() {
    m_pLabelUnit->setText(QCoreApplication::translate("CUICloudStorageBuyProductsDayItem", "天滚动云录制"));
    m_pLabelDay->setText(QString::number(m_iDays));
    m_pLabelTip->setText(QCoreApplication::translate("CUICloudStorageBuyProductsDayItem",
                                                     "lang_keyword_cloudstoragebuyproductsdayitemservicedes")
                             .arg(m_iDays));
    globalCloudStorageBuyNameCard(this, {m_pLabelDay->text() + m_pLabelUnit->text(), m_pLabelTip->text()});
}

void CUICloudStorageBuyProductsDayItem::SetSelected(bool bSelected) {
    m_iState = bSelected ? (m_iState | DEF_BUYITEM_STATE_SELECTED) : (m_iState & ~DEF_BUYITEM_STATE_SELECTED);
    UpdateStyle();
}

void CUICloudStorageBuyProductsDayItem::UpdateStyle() {
    setStyleSheet(CardStyle(objectName(), m_iState));
}

void CUICloudStorageBuyProductsDayItem::mousePressEvent(QMouseEvent* pEvent) {
    (void)pEvent;
    emit signal_btnClick();
}

void CUICloudStorageBuyProductsDayItem::enterEvent(QEnterEvent* pEvent) {
    m_iState |= DEF_BUYITEM_STATE_HOVER;
    UpdateStyle();
    QWidget::enterEvent(pEvent);
}

void CUICloudStorageBuyProductsDayItem::leaveEvent(QEvent* pEvent) {
    m_iState &= ~DEF_BUYITEM_STATE_HOVER;
    UpdateStyle();
    QWidget::leaveEvent(pEvent);
}

void CUICloudStorageBuyProductsDayItem::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    PaintStyleSheet(this);
}

void CUICloudStorageBuyProductsDayItem::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    QWidget::changeEvent(pEvent);
}

// ---- price card ----

CUICloudStorageBuyProductsPriceItem::CUICloudStorageBuyProductsPriceItem(QWidget* pParent) : QWidget(pParent) {
    globalSetClickTaker(this, [this] { return IsSelected(); });

    setObjectName(QStringLiteral("CUICloudStorageBuyProductsPriceItem"));
    setFixedSize(178, 102);
    setCursor(Qt::PointingHandCursor);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
    auto* pMain = new QWidget(this);
    pMain->setObjectName(QStringLiteral("widget_main_CloudStorageBuyPriceItem"));
    pMain->setAttribute(Qt::WA_StyledBackground);
    pMain->setStyleSheet(
        QStringLiteral("QWidget#widget_main_CloudStorageBuyPriceItem{border-image: "
                       "url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_productservicetime_bk.png);}"));
    pLayout->addWidget(pMain);
    auto* pMainLayout = new QVBoxLayout(pMain);
    pMainLayout->setContentsMargins(0, 0, 0, 0);
    pMainLayout->setSpacing(0);
    m_pUpper = new QWidget(pMain);
    m_pUpper->setObjectName(QStringLiteral("widget"));
    m_pUpper->setFixedHeight(70);
    auto* pUpperLayout = new QHBoxLayout(m_pUpper);
    pUpperLayout->setContentsMargins(10, 0, 0, 0);
    m_pLabelCurrency = MakeLabel(m_pUpper, "label_2", 20, "color: white; padding-top: 15px;");
    pUpperLayout->addWidget(m_pLabelCurrency);
    m_pLabelPrice = MakeLabel(m_pUpper, "label_price", 42, "color: white;");
    pUpperLayout->addWidget(m_pLabelPrice);
    pUpperLayout->addStretch();
    pMainLayout->addWidget(m_pUpper);
    m_pLabelServiceTime = MakeLabel(pMain, "label_servicetime", 14, "color: rgb(240,240,240); padding-left: 10px;");
    pMainLayout->addWidget(m_pLabelServiceTime);
    UpdateStyle();
}

void CUICloudStorageBuyProductsPriceItem::SetData(int iMonths, int iPrice, int iDiscount, const QString& strCurrency) {
    m_iMonths = iMonths;
    m_iPrice = iPrice;
    m_iDiscount = iDiscount;
    m_strCurrency = strCurrency;
    m_pLabelCurrency->setText(globalCurrencySign(strCurrency));
    m_pLabelPrice->setText(globalFormatCents(iPrice));
    m_pLabelServiceTime->setText(globalGetServiceTimeText(iMonths));
    if (iDiscount > 0 && !m_pDiscount) {
        m_pDiscount = new QWidget(m_pUpper);
        m_pDiscount->setObjectName(QStringLiteral("widget_discount"));
        // In the top right corner of the card's picture, which the upper area spans.
        m_pDiscount->setGeometry(width() - 2 * kCardMargin - kRibbonSize, 0, kRibbonSize, kRibbonSize);
        m_pDiscount->installEventFilter(this);
        m_pDiscount->show();
    }
    FitPrice();
    globalCloudStorageBuyNameCard(
        this, {m_pLabelServiceTime->text(), m_pLabelCurrency->text() + m_pLabelPrice->text(), GetDiscountText()});
}

void CUICloudStorageBuyProductsPriceItem::FitPrice() {
    // The price label follows the sign in the upper area, as its layout places them, and is as high as the
    // area: its text is centred there.
    auto* pLayout = static_cast<QHBoxLayout*>(m_pUpper->layout());
    const int iLeft = pLayout->contentsMargins().left() + m_pLabelCurrency->sizeHint().width() +
                      std::max(0, pLayout->spacing());
    const int iAreaHeight = m_pUpper->height();
    const QString strPrice = m_pLabelPrice->text();
    const bool bRibbon = m_pDiscount && m_iDiscount > 0;
    auto roomFor = [&](const QFont& font) {
        const QFontMetrics metrics(font);
        // The band's lower edge runs down to the right at 45 degrees: the ink's top right corner is the part
        // of the price that comes nearest to it.
        const int iInkTop = (iAreaHeight - metrics.height()) / 2 + metrics.ascent() +
                            metrics.tightBoundingRect(strPrice).top();
        const int iRight = bRibbon ? m_pDiscount->x() + int((kBandStart - kBandHeight * kDiagonal) + iInkTop)
                                   : width() - 2 * kCardMargin;
        return iRight - kPriceGap - iLeft;
    };
    m_pLabelPrice->setFont(
        globalCloudStorageBuyFittedFont(YaHei(kPricePixels), strPrice, kPricePixels, kPriceFloorPixels, roomFor));
}

QString CUICloudStorageBuyProductsPriceItem::GetDiscountText() const {
    if (!m_pDiscount || m_iDiscount <= 0) {
        return QString();
    }
    return QCoreApplication::translate("CUICloudStorageBuyProductsPriceItem",
                                       "lang_keyword_cloudstoragebuyproductspriceitemzhekou")
        .arg(globalFormatAmount(m_iDiscount, m_strCurrency));
}

bool CUICloudStorageBuyProductsPriceItem::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pDiscount && pEvent->type() == QEvent::Paint && m_iDiscount > 0) {
        // An orange band across the top right corner of the card's picture, 20 px wide, at 45 degrees from
        // 30 px along the top edge. A text whose ink (its own glyphs', those of a fallback font too) is h px
        // high, centred across the band, shows between the corner's two edges from -(20 - h) / 2 to
        // (kRibbonSize - 30) * sqrt(2) + (20 - h) / 2 px along it: a longer or higher text gets a smaller
        // font, down to the floor that stays readable, and is elided beyond that.
        constexpr int kInkMargin = 2;
        QPainter painter(m_pDiscount);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::white);
        const QString strText = GetDiscountText();
        auto roomFor = [&strText](const QFont& font) {
            const int iInk = QFontMetrics(font).tightBoundingRect(strText).height();
            if (iInk > kBandHeight - 2 * kInkMargin) {
                return -1;
            }
            return int((kRibbonSize - kBandStart) * kDiagonal) + kBandHeight - iInk - 2 * kInkMargin;
        };
        const QFont font = globalCloudStorageBuyFittedFont(painter.font(), strText, kRibbonPixels,
                                                           kCloudStorageBuyFloorPixels, roomFor);
        const QFontMetrics metrics(font);
        const int iRoom = std::max(0, roomFor(font));
        const QString strShown = metrics.elidedText(strText, Qt::ElideRight, iRoom);
        const QRect ink = metrics.tightBoundingRect(strShown);
        const int iInkTop = (kBandHeight - ink.height()) / 2;
        painter.setFont(font);
        painter.translate(kBandStart, 0);
        painter.rotate(45);
        painter.fillRect(QRect(-20, 0, 90, kBandHeight), QColor(255, 130, 1));
        // The ink centred across the band, and along its part that shows.
        painter.drawText(QPointF(-iInkTop + kInkMargin + (iRoom - ink.width()) / 2.0 - ink.left(), iInkTop - ink.top()),
                         strShown);
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CUICloudStorageBuyProductsPriceItem::SetSelected(bool bSelected) {
    m_iState = bSelected ? (m_iState | DEF_BUYITEM_STATE_SELECTED) : (m_iState & ~DEF_BUYITEM_STATE_SELECTED);
    UpdateStyle();
}

void CUICloudStorageBuyProductsPriceItem::UpdateStyle() {
    setStyleSheet(CardStyle(objectName(), m_iState));
}

void CUICloudStorageBuyProductsPriceItem::mousePressEvent(QMouseEvent* pEvent) {
    (void)pEvent;
    emit signal_btnClick();
}

void CUICloudStorageBuyProductsPriceItem::enterEvent(QEnterEvent* pEvent) {
    m_iState |= DEF_BUYITEM_STATE_HOVER;
    UpdateStyle();
    QWidget::enterEvent(pEvent);
}

void CUICloudStorageBuyProductsPriceItem::leaveEvent(QEvent* pEvent) {
    m_iState &= ~DEF_BUYITEM_STATE_HOVER;
    UpdateStyle();
    QWidget::leaveEvent(pEvent);
}

void CUICloudStorageBuyProductsPriceItem::paintEvent(QPaintEvent* pEvent) {
    (void)pEvent;
    PaintStyleSheet(this);
}

void CUICloudStorageBuyProductsPriceItem::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        m_pLabelServiceTime->setText(globalGetServiceTimeText(m_iMonths));
    }
    QWidget::changeEvent(pEvent);
}
