/*
 * Builds a one-line bar with a text, a renew button and a close button, and turns either click
 * into signal_closeme. The constructor creates and connects the controls and then fills in the
 * translated words; the message itself comes from the owner through SetText. The bar doesn't hide
 * or delete itself on a click, so the receiver of the signal has to do that, using the type to
 * tell which bar it was.
 */
#include "DlgCloudStorageWatchLeadBuy.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "GlobalWidgetHelper.h"
#include "UICameraShowPromptForm.h"

CDlgCloudStorageWatchLeadBuy::CDlgCloudStorageWatchLeadBuy(int aiType, QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::WindowFlags()), m_iType(aiType) {
    setObjectName("CDlgCloudStorageWatchLeadBuy");
    globalSetCameraShowTipWindow(this, false);
    auto* pOuter = new QHBoxLayout(this);
    pOuter->setContentsMargins(0, 0, 0, 0);
    auto* pMain = new QWidget(this);
    pMain->setObjectName("widget_main");
    pMain->setAttribute(Qt::WA_StyledBackground);
    // The selector names widget_main, so the translucent black (alpha 100 of 255, about 39
    // percent) and the round corners don't spread to the label and buttons inside it.
    pMain->setStyleSheet("QWidget#widget_main{background-color: rgba(0, 0, 0, 100);border-radius:10px;}");
    pOuter->addWidget(pMain);
    auto* pLayout = new QHBoxLayout(pMain);
    pLayout->setContentsMargins(10, 0, 10, 0);
    pLayout->setSpacing(10);
    m_pLabel = new QLabel(pMain);
    m_pLabel->setObjectName("label");
    m_pLabel->setStyleSheet("border:none;color:rgb(220,220,220);font-family:\"微软雅黑\";font-size:12px;");
    m_pToBuy = new QPushButton(pMain);
    m_pToBuy->setObjectName("pushButton_tobuy");
    m_pToBuy->setCursor(Qt::PointingHandCursor);
    m_pToBuy->setStyleSheet(
        "QPushButton{border:none;border-bottom:1px solid rgb(219,124,26);color:rgb(219,124,26);"
        "font-family:\"微软雅黑\";font-size:12px;}");
    m_pClose = new QPushButton(pMain);
    m_pClose->setObjectName("pushButton_close");
    m_pClose->setFixedSize(10, 10);
    m_pClose->setCursor(Qt::PointingHandCursor);
    m_pClose->setStyleSheet(
        "QPushButton{border:none;border-image:url(:/QZClient/Resources/CloudStorageBuy/"
        "cloudstoragewatch_leadbuy_btnclose_normal.png);}"
        "QPushButton:hover{border-image:url(:/QZClient/Resources/CloudStorageBuy/"
        "cloudstoragewatch_leadbuy_btnclose_hover.png);}");
    pLayout->addWidget(m_pLabel);
    pLayout->addWidget(m_pToBuy);
    // The stretch takes the spare width, which keeps the text and Renew together on the left and
    // the close button at the right edge.
    pLayout->addStretch(1);
    pLayout->addWidget(m_pClose);
    connect(m_pClose, &QPushButton::clicked, this, &CDlgCloudStorageWatchLeadBuy::slot_btnClickClose);
    connect(m_pToBuy, &QPushButton::clicked, this, &CDlgCloudStorageWatchLeadBuy::slot_btnClickToBuy);
    // Has to come after the buttons are created, because it dereferences both of them.
    RetranslateUi();
}

// Leaves m_pLabel alone: its text belongs to the caller of SetText, who has to set it again after
// a language change.
void CDlgCloudStorageWatchLeadBuy::RetranslateUi() {
    setWindowTitle(tr("Cloud plan renewal"));
    m_pToBuy->setText(tr("Renew"));
    // The button shows only an image, so its meaning in words is supplied separately.
    globalSetControlWords(m_pClose, tr("Close"));
}

void CDlgCloudStorageWatchLeadBuy::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        RetranslateUi();
    }
    CUIDlgPopupParentOwner::changeEvent(pEvent);
}

void CDlgCloudStorageWatchLeadBuy::SetText(QString strText) {
    m_pLabel->setText(strText);
}

QString CDlgCloudStorageWatchLeadBuy::Text() const {
    return m_pLabel->text();
}

void CDlgCloudStorageWatchLeadBuy::SetRenewVisible(bool bVisible) {
    m_pToBuy->setVisible(bVisible);
}

void CDlgCloudStorageWatchLeadBuy::slot_btnClickClose() {
    // False stands for closing without renewing; slot_btnClickToBuy sends true with the same type.
    emit signal_closeme(false, m_iType);
}

void CDlgCloudStorageWatchLeadBuy::slot_btnClickToBuy() {
    emit signal_closeme(true, m_iType);
}
