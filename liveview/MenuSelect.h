#pragma once
// The pick-one menus: a column of checkable text buttons on a dark popup window that reports one choice
// as soon as a button is clicked, or 0 when it closes first, on a click outside it or when another window is
// activated (signal_SelectResult, at most once per menu). The opener places the menu before showing it; as
// a popup no window manager places it again. The opener closes it (CloseDialog, which deletes it) whatever
// the result.
// - CMenuSelectVideoResolution: HD 3, SD 2, Auto 1 (the single view's quality);
// - CMenuSelectSDCardPlaySpeed: 8X, 4X, 1X (the single view's SD-card playback speed);
// - CMenuSelectCloudStoragePlaySpeed: 32X, 16X, 8X, 4X, 1X (cloud playback speed).
// GUI thread only.

#include <QList>

#include "UIDlgPopupParentOwner.h"

class QPushButton;

class CMenuSelectBase : public CUIDlgPopupParentOwner {
    Q_OBJECT

public:
    // True once a result was emitted.
    bool HasSelected() const { return m_bSelected; }
    // The buttons, top to bottom.
    const QList<QPushButton*>& Buttons() const { return m_listButtons; }

signals:
    void signal_SelectResult(int);

protected:
    // Builds the form: object name strClassName, window title (what screen readers call the menu) strTitle,
    // design size 96 x iHeight, the spacers above and below the buttons iTopSpace and iBottomSpace high.
    CMenuSelectBase(QWidget* pParent, const QString& strClassName, const QString& strTitle, int iHeight,
                    int iTopSpace, int iBottomSpace);
    // Adds the next button (top to bottom) with its translated text and object name.
    QPushButton* AddButton(const QString& strObjectName, const QString& strText);
    // Puts the lower spacer under the buttons; called after the last AddButton.
    void FinishForm();
    // A button's slot: emits iValue unless a result was already emitted.
    void Select(int iValue);
    // Checks the button of the value among (button, value) pairs; a value not in the list checks none.
    void CheckByValue(const QList<QPair<QPushButton*, int>>& listValues, int iValue);

    void closeEvent(QCloseEvent* pEvent) override;

private:
    bool m_bSelected = false;
    int m_iBottomSpace = 0;
    QList<QPushButton*> m_listButtons;
};

class CMenuSelectVideoResolution : public CMenuSelectBase {
    Q_OBJECT

public:
    explicit CMenuSelectVideoResolution(QWidget* pParent);
    // Checks every button whose text equals the opener's quality button text.
    void SetCurrentResolution(QString strText);

private slots:
    void slot_btnClickAuto();
    void slot_btnClickSD();
    void slot_btnClickHD();

private:
    QPushButton* m_pHD;
    QPushButton* m_pSD;
    QPushButton* m_pAuto;
};

class CMenuSelectSDCardPlaySpeed : public CMenuSelectBase {
    Q_OBJECT

public:
    explicit CMenuSelectSDCardPlaySpeed(QWidget* pParent);
    // 1, 4 or 8 checks that button; any other value checks none.
    void SetCurrentSpeed(int iSpeed);

private slots:
    void slot_btnClickX1();
    void slot_btnClickX4();
    void slot_btnClickX8();

private:
    QPushButton* m_pX8;
    QPushButton* m_pX4;
    QPushButton* m_pX1;
};

class CMenuSelectCloudStoragePlaySpeed : public CMenuSelectBase {
    Q_OBJECT

public:
    explicit CMenuSelectCloudStoragePlaySpeed(QWidget* pParent);
    // 1, 4, 8, 16 or 32 checks that button; any other value checks none.
    void SetCurrentSpeed(int iSpeed);

private slots:
    void slot_btnClickX1();
    void slot_btnClickX4();
    void slot_btnClickX8();
    void slot_btnClickX16();
    void slot_btnClickX32();

private:
    QPushButton* m_pX32;
    QPushButton* m_pX16;
    QPushButton* m_pX8;
    QPushButton* m_pX4;
    QPushButton* m_pX1;
};
