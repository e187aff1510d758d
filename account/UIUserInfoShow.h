#pragma once
// The account popup: a small modal card with the signed-in user's photo, name, number of cameras and the
// client version, and "Log out". It reads everything once, when it is built, from the session store and
// the stored photo file. The main frame runs it, reads GetResult and signs out itself.

#include <QDialog>

#include "QZHitTest.h"

class QLabel;
class QPushButton;
class CQZFramelessWindowFilter;

class CUIUserInfoShow : public QDialog, public IQZFramelessWindow {
    Q_OBJECT
public:
    explicit CUIUserInfoShow(QWidget* pParent = nullptr);
    ~CUIUserInfoShow() override;

    // 1 when the user pressed "Log out", 0 in every other case.
    int GetResult() const { return m_iResult; }

    // Dragged by any point away from the buttons and the name.
    int NcHitTest(const QPoint& ptGlobal) override;

public slots:
    void slot_btnClickClose();
    void slot_btnClickLogout();

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    void SetupUi();
    void FillContents();

    QWidget* m_pWidgetMain = nullptr;
    QPushButton* m_pBtnClose = nullptr;
    QLabel* m_pLabelPhoto = nullptr;
    QLabel* m_pLabelNickname = nullptr;
    QLabel* m_pLabelDeviceCount = nullptr;
    QPushButton* m_pBtnLogout = nullptr;
    QLabel* m_pLabelVer = nullptr;
    CQZFramelessWindowFilter* m_pFramelessFilter;
    int m_iResult = 0;
};
