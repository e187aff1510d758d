#pragma once
// The settings dialog: the three folders the client saves files into (live recordings and snapshots,
// saved alert clips, downloaded cloud clips), kept in "Set.ini". It reads them when it opens (a folder
// that no longer exists is forgotten at once; a row with none shows its default, globalGetDefaultSaveFolder,
// of which only the live folder is made), lets the user pick others with a folder dialog and saves
// only on OK. Opened modally by the main frame's settings button.

#include <QString>

#include "UIDlgPopupParentOwner.h"

namespace Ui {
class CUIQZClientCommonSet;
}

class QLineEdit;

class CUIQZClientCommonSet : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    explicit CUIQZClientCommonSet(QWidget* pParent);
    ~CUIQZClientCommonSet() override;

    // True: fill the three rows from the settings; false: store them.
    void LoadOrSaveSettings(bool bLoad);

    bool IsPointOnControl(const QPoint& pt) override;

public slots:
    void slot_btnClickClose();
    void slot_btnClickOK();
    void slot_btnClickChangeAlertMsgVideoPath();
    void slot_btnClickChangeLiveLocalRecordPath();
    void slot_btnClickChangeCloudStorageVideoPath();

private:
    // Lets the user pick a folder for the row; a folder the client cannot write into is refused.
    void ChooseFolder(QLineEdit* pEdit);

    Ui::CUIQZClientCommonSet* m_pUi;
};
