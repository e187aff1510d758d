#pragma once
// Looks the purchase pages share: their font, the green button, the back arrow, the names of the cards and
// the painting of a page's style-sheet background.

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QStyleOption>
#include <QVBoxLayout>
#include <QWidget>

inline QFont globalCloudStorageBuyFont(int iPixelSize) {
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(iPixelSize);
    return font;
}

// The smallest font, in pixels, to which a text that does not fit its room is stepped down: below it the
// text would no longer be read.
constexpr int kCloudStorageBuyFloorPixels = 9;

// The font at the largest pixel size, from iPixels down to iFloorPixels, at which the text takes no more
// than the room that roomFor gives for the font (the floor when none fits).
template <typename RoomFor>
QFont globalCloudStorageBuyFittedFont(QFont font, const QString& strText, int iPixels, int iFloorPixels,
                                      RoomFor roomFor) {
    for (int iSize = iPixels; iSize >= iFloorPixels; --iSize) {
        font.setPixelSize(iSize);
        if (QFontMetrics(font).horizontalAdvance(strText) <= roomFor(font)) {
            break;
        }
    }
    return font;
}

// The green, rounded 290 x 38 button of "下一步", "兑换" and "开始体验".
inline void globalCloudStorageBuyStyleGreenButton(QPushButton* pButton) {
    pButton->setFixedSize(290, 38);
    pButton->setCursor(Qt::PointingHandCursor);
    pButton->setFont(globalCloudStorageBuyFont(15));
    pButton->setStyleSheet(
        QStringLiteral("QPushButton{background-color:#30C67E; border-radius:19px; color:white;}"
                       "QPushButton:hover{background-color:#38DA8C;}"
                       "QPushButton:pressed{background-color:#29AA6C;}"
                       "QPushButton:disabled{background-color:rgba(0,202,119,50%);}"));
}

// The 26 x 26 back arrow at the top left of a page.
inline QPushButton* globalCloudStorageBuyMakeBackButton(QWidget* pParent) {
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(QStringLiteral("pushButton_back"));
    pButton->setFixedSize(26, 26);
    pButton->setCursor(Qt::PointingHandCursor);
    pButton->setStyleSheet(
        QStringLiteral("QPushButton{border-image: "
                       "url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_product_leftright_leftnormal.png);}"
                       "QPushButton:hover{border-image: "
                       "url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_product_leftright_lefthover.png);}"));
    return pButton;
}

// What screen readers call a card that takes a click: the texts it shows, in reading order, the empty ones
// left out.
inline void globalCloudStorageBuyNameCard(QWidget* pCard, const QStringList& listTexts) {
    QStringList listShown;
    for (const QString& strText : listTexts) {
        if (!strText.isEmpty()) {
            listShown << strText;
        }
    }
    pCard->setAccessibleName(listShown.join(QStringLiteral(", ")));
}

inline void globalCloudStorageBuyPaintStyled(QWidget* pWidget) {
    QStyleOption option;
    option.initFrom(pWidget);
    QPainter painter(pWidget);
    pWidget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, pWidget);
}

// The white, grey-framed body of a purchase popup filling pPopup, with the close button at its top right;
// returns the body's layout, to which the popup adds the rest.
inline QVBoxLayout* globalCloudStorageBuyMakePopupBody(QWidget* pPopup, QPushButton** ppClose) {
    auto* pOuter = new QVBoxLayout(pPopup);
    pOuter->setContentsMargins(0, 0, 0, 0);
    auto* pMain = new QWidget(pPopup);
    pMain->setObjectName(QStringLiteral("widget_main"));
    pMain->setAttribute(Qt::WA_StyledBackground);
    pMain->setStyleSheet(QStringLiteral(
        "QWidget#widget_main{background-color: white; border: 1px solid rgb(181,181,181); border-radius: 3px;}"));
    pOuter->addWidget(pMain);
    auto* pLayout = new QVBoxLayout(pMain);
    pLayout->setContentsMargins(10, 10, 10, 30);
    pLayout->setSpacing(15);
    auto* pClose = new QPushButton(pMain);
    pClose->setObjectName(QStringLiteral("pushButton_close"));
    pClose->setFixedSize(18, 18);
    pClose->setFocusPolicy(Qt::NoFocus);
    pClose->setCursor(Qt::PointingHandCursor);
    pClose->setStyleSheet(
        QStringLiteral("QPushButton{border-image: url(:/QZClient/Resources/popwnd_btn_close.png) 0 18 0 0;}"
                       "QPushButton:hover{border-image: url(:/QZClient/Resources/popwnd_btn_close.png) 0 0 0 18;}"));
    pLayout->addWidget(pClose, 0, Qt::AlignRight);
    *ppClose = pClose;
    return pLayout;
}
