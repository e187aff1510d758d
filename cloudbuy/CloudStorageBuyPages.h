#pragma once
// The purchase pages after the product page: the order confirmation with its coupon cards, the
// service-code page with the popup of a redeemed code, and the success page of a paid order. The
// controller (id 22) fills them and shows them; they hand the user's choices back to it. The product page
// has its own file.

#include <QList>
#include <QString>
#include <QWidget>

#include "UICloudStorageBuyProducts.h"
#include "UIDlgPopupParentOwner.h"
#include "interface/ILogicCloudStorageBuyHttp.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class CCloudStorageBuyScrollLeftRight;
class CUICloudStorageBuyProductsDeviceItem;

// What an order costs with a coupon, in hundredths of the currency unit. A fixed-price coupon (type 7)
// sets the amount to pay; any other coupon takes its discount off. The amount lies between 1 and the price
// (a price below 1 counts as 1), whatever the coupon, and the saving is the price less the amount.
struct STRU_CLOUDSTORAGEBUY_AMOUNT {
    int iPay = 0;
    int iSaving = 0;
};
STRU_CLOUDSTORAGEBUY_AMOUNT globalCalcCloudStorageBuyAmount(int iPrice, bool bCoupon, int iCouponType,
                                                            int iCouponDiscount);

// Opens the cloud recordings of a camera after a purchase: the cloud playback logic (id 19) starts
// watching it and the video area (id 14) switches to the cloud-watch page, which deletes the purchase
// controller. A camera the account no longer has is never watched: the "device unbound" message shows
// over pMessageParent and the page stays. The caller touches nothing of itself afterwards.
void globalCloudStorageBuyStartWatch(const QString& strUid, QWidget* pMessageParent);

// One coupon: its amount, what it applies to and how long it is valid. A press on an enabled card
// reports the click; the page decides what it means.
class CUICloudStorageBuyCouponItem : public QWidget {
    Q_OBJECT
public:
    explicit CUICloudStorageBuyCouponItem(QWidget* pParent = nullptr);

    // strCurrency: the plan's, in which the coupon's amount is shown.
    void SetCoupon(const STRU_CLOUDSTORAGEBUY_COUPON& coupon, const QString& strCurrency);
    STRU_CLOUDSTORAGEBUY_COUPON GetCoupon() const { return m_coupon; }
    void SetChecked(bool bChecked);
    bool IsChecked() const { return m_bChecked; }

signals:
    void signal_btnClick();

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void UpdateStyle();
    void UpdateTexts();

    STRU_CLOUDSTORAGEBUY_COUPON m_coupon;
    QString m_strCurrency;
    bool m_bChecked = false;
    QLabel* m_pLabelSign = nullptr;
    QLabel* m_pLabelAmount = nullptr;
    QLabel* m_pLabelNoLimit = nullptr;
    QLabel* m_pLabelServiceTime = nullptr;
    QLabel* m_pLabelCouponTime = nullptr;
    QLabel* m_pLabelCouponTip = nullptr;
};

// Page 1: what is bought for which camera and period, the usable coupons and the amount after the
// chosen one; "下一步" runs the payment popup and, when the user says the payment is done, has the
// controller check the orders.
class CUICloudStorageBuyProductConfirm : public QWidget {
    Q_OBJECT
public:
    explicit CUICloudStorageBuyProductConfirm(QWidget* pParent = nullptr);

    void SetProduct(const STRU_CLOUDSTORAGEBUY_PRODUCT& product);
    void SetOrderInfo(const QString& strUid, const STRU_CLOUDSTORAGEBUY_GENERATED_ORDER& order);
    // Replaces the coupon cards (fitting ones first), chooses none and computes the amount.
    void SetCoupons(const typeCloudStorageBuyCouponList& listCoupons);
    STRU_CLOUDSTORAGEBUY_GENERATED_ORDER GetOrderInfo() const { return m_order; }

    const STRU_CLOUDSTORAGEBUY_PRODUCT& Product() const { return m_product; }
    QString OrderUid() const { return m_strUid; }
    const typeCloudStorageBuyCouponList& Coupons() const { return m_listCoupons; }
    // The cards in their order, the chosen one (null when none) and the amount to pay in hundredths.
    QList<CUICloudStorageBuyCouponItem*> GetCouponItems() const;
    CUICloudStorageBuyCouponItem* GetChosenCoupon() const { return m_pChosen; }
    int GetAmount() const { return m_iAmount; }

public slots:
    void slot_btnClickCoupon();
    void slot_btnClickShowCoupon();
    void slot_btnClickGotoPay();
    void slot_btnClickBack();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void SetupForm();
    void RetranslateUi();
    void UpdateOrderBox();
    void UpdateAmount();
    void SetToggleLook(bool bShown);
    // The order cannot be paid: the message of a failed order, modal over the page.
    void ShowPayFailure();

    STRU_CLOUDSTORAGEBUY_PRODUCT m_product;
    QString m_strUid;
    STRU_CLOUDSTORAGEBUY_GENERATED_ORDER m_order;
    typeCloudStorageBuyCouponList m_listCoupons;
    int m_iAmount = 0;
    int m_iFitting = 0;
    CUICloudStorageBuyCouponItem* m_pChosen = nullptr;

    QPushButton* m_pBtnBack = nullptr;
    QLabel* m_pLabelDeviceName = nullptr;
    QLabel* m_pLabelServiceName = nullptr;
    QLabel* m_pLabelServiceType = nullptr;
    QLabel* m_pLabelPrice = nullptr;
    QLabel* m_pLabelCouponCaption = nullptr;
    QPushButton* m_pBtnShowCoupon = nullptr;
    CCloudStorageBuyScrollLeftRight* m_pCouponRow = nullptr;
    QLabel* m_pLabelTotalCaption = nullptr;
    QLabel* m_pLabelPriceTotal = nullptr;
    QLabel* m_pLabelDiscount = nullptr;
    QPushButton* m_pBtnPay = nullptr;
};

// Page 3: one of the account's own cameras, an 18-digit service code and "兑换", which has the controller
// check the code. The code is not kept beyond the page's life and is never logged.
class CUICloudStorageBuyChargeUse : public QWidget {
    Q_OBJECT
public:
    explicit CUICloudStorageBuyChargeUse(QWidget* pParent = nullptr);
    ~CUICloudStorageBuyChargeUse() override;

    // Replaces the periods, rebuilds the camera row (the first card selected) and empties the code.
    void SetDeviceServiceTimes(const typeCloudStorageServicePeriodMap& mapPeriods);
    // The camera whose card comes first at the next rebuild.
    void SetSelectDeviceID(const QString& strUid);
    // The selected camera ("" when none) and the code of the last "兑换" press.
    void GetChargeSelection(QString& strUid, QString& strCode) const;

    const typeCloudStorageServicePeriodMap& Periods() const { return m_mapPeriods; }
    QList<CUICloudStorageBuyProductsDeviceItem*> GetDeviceItems() const;
    CUICloudStorageBuyProductsDeviceItem* GetSelectedDevice() const { return m_pSelected; }

public slots:
    void slot_btnClickDeviceItem();
    void slot_btnClickBack();
    void slot_btnClickDetail();
    void slot_btnClickConvert();
    void slot_lineeditChargeTextChanged(QString astrText);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void SetupForm();
    void RetranslateUi();

    typeCloudStorageServicePeriodMap m_mapPeriods;
    QString m_strPreselected;
    QString m_strCode;
    CUICloudStorageBuyProductsDeviceItem* m_pSelected = nullptr;

    QPushButton* m_pBtnBack = nullptr;
    QLabel* m_pLabelDeviceCaption = nullptr;
    CCloudStorageBuyScrollLeftRight* m_pDeviceRow = nullptr;
    QLabel* m_pLabelCodeCaption = nullptr;
    QLineEdit* m_pEditCode = nullptr;
    QTextBrowser* m_pNotes = nullptr;
    QPushButton* m_pBtnDetail = nullptr;
    QPushButton* m_pBtnConvert = nullptr;
};

// The popup after a redeemed code; both buttons close it and the controller opens the cloud recordings.
class CUICloudStorageBuyChargeUseSuccess : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    explicit CUICloudStorageBuyChargeUseSuccess(QWidget* pParent = nullptr);

    bool IsPointOnControl(const QPoint& pt) override;

public slots:
    void slot_btnClickClose();
    void slot_btnClickToWatch();

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    void RetranslateUi();

    QPushButton* m_pBtnClose = nullptr;
    QLabel* m_pLabelText = nullptr;
    QPushButton* m_pBtnToWatch = nullptr;
};

// Page 2: the paid order's number, time, camera, service, period and amount; back to the products, or
// "开始体验" to the camera's cloud recordings.
class CUICloudStorageBuySuccess : public QWidget {
    Q_OBJECT
public:
    explicit CUICloudStorageBuySuccess(QWidget* pParent = nullptr);

    void SetOrder(const STRU_CLOUDSTORAGEBUY_ORDER& order);
    const STRU_CLOUDSTORAGEBUY_ORDER& Order() const { return m_order; }

public slots:
    void slot_btnClickBack();
    void slot_btnClickToWatch();

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void SetupForm();
    void RetranslateUi();
    void UpdateLabels();

    STRU_CLOUDSTORAGEBUY_ORDER m_order;
    bool m_bHasOrder = false;
    QPushButton* m_pBtnBack = nullptr;
    QLabel* m_pLabelOrderCode = nullptr;
    QLabel* m_pLabelOrderTime = nullptr;
    QLabel* m_pLabelDeviceName = nullptr;
    QLabel* m_pLabelServiceName = nullptr;
    QLabel* m_pLabelServiceTime = nullptr;
    QLabel* m_pLabelPrice = nullptr;
    QPushButton* m_pBtnToWatch = nullptr;
};
