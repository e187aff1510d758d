#pragma once
// The payment popup: a signed "op/payoneforn" address for the generated order, shown as a QR code for the
// phone's payment app. The code is veiled after three minutes and a link makes a fresh one. The popup
// ends with 0 when the user says the payment is done (the caller then has the orders checked) or 1 when
// closed; it sends no request itself. The address carries a signature: it is never logged.

#include <QImage>
#include <QString>

#include "UIDlgPopupParentOwner.h"
#include "interface/ILogicCloudStorageBuyHttp.h"

class QLabel;
class QPushButton;

#define DEF_SCANQRCODE_RESULT_PAYED 0
#define DEF_SCANQRCODE_RESULT_CLOSED 1

class CUICloudStorageBuyScanQRCode : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    // iAmount: what to pay, in hundredths of the currency unit; coupon: an empty record when none.
    CUICloudStorageBuyScanQRCode(int iAmount, const QString& strUid, const STRU_CLOUDSTORAGEBUY_PRODUCT& product,
                                 const STRU_CLOUDSTORAGEBUY_GENERATED_ORDER& order,
                                 const STRU_CLOUDSTORAGEBUY_COUPON& coupon, QWidget* pParent = nullptr);
    ~CUICloudStorageBuyScanQRCode() override;

    int GetResult() const { return m_iResult; }
    // Makes a new address and code (new timestamp and signature) and starts the validity time again. False
    // when the address does not fit a QR code: the previous code, if any, stays veiled.
    bool BuildPayUrl();
    // Whether a code could be made for the order: the caller offers the payment only then.
    bool HasCode() const { return !m_imageQRCode.isNull(); }

    bool IsPointOnControl(const QPoint& pt) override;

    // For tests: the address in the code, the code, whether it is veiled.
    QString GetPayUrl() const { return m_strPayUrl; }
    QImage GetQRCodeImage() const { return m_imageQRCode; }
    bool IsStale() const { return m_iStale != 0; }
    QWidget* GetQRCodeArea() const { return m_pQRCodeArea; }

public slots:
    void slot_btnClickClose();
    void slot_btnClickHasPayed();
    void slot_btnClickRefresh();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void SetupForm();
    void RetranslateUi();

    int m_iAmount;
    QString m_strUid;
    STRU_CLOUDSTORAGEBUY_PRODUCT m_product;
    STRU_CLOUDSTORAGEBUY_GENERATED_ORDER m_order;
    STRU_CLOUDSTORAGEBUY_COUPON m_coupon;
    // Only the user's "paid" answer makes the caller check the orders; any other end is a close.
    int m_iResult = DEF_SCANQRCODE_RESULT_CLOSED;
    bool m_bShownReported = false;
    QString m_strPayUrl;
    QImage m_imageQRCode;
    int m_iStale = 0;
    int m_iTimerId = 0;

    QPushButton* m_pBtnClose = nullptr;
    QLabel* m_pLabelTitle = nullptr;
    QWidget* m_pQRCodeArea = nullptr;
    QPushButton* m_pBtnRefresh = nullptr;
    QLabel* m_pLabelHint = nullptr;
    QPushButton* m_pBtnHasPayed = nullptr;
};
