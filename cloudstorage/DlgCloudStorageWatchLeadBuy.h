#pragma once
// CDlgCloudStorageWatchLeadBuy: the translucent bar across the bottom of the cloud video while a camera's
// plan has expired (type 0) or is about to (type 1): a text, "Renew" and a close button. It only reports
// which button was pressed, with the type it was built with; the watch page closes it.

#include "UIDlgPopupParentOwner.h"

class QLabel;
class QPushButton;

class CDlgCloudStorageWatchLeadBuy : public CUIDlgPopupParentOwner {
    Q_OBJECT

public:
    CDlgCloudStorageWatchLeadBuy(int aiType, QWidget* pParent);

    void SetText(QString strText);
    void SetRenewVisible(bool bVisible);
    QString Text() const;
    int Type() const { return m_iType; }

signals:
    void signal_closeme(bool abToBuy, int aiType);

public slots:
    void slot_btnClickClose();
    void slot_btnClickToBuy();

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    void RetranslateUi();

    int m_iType = 0;
    QLabel* m_pLabel = nullptr;
    QPushButton* m_pToBuy = nullptr;
    QPushButton* m_pClose = nullptr;
};
