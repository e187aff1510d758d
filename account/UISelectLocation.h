#pragma once
// The small modal dialog in which the user picks the region (which decides the service's servers) or the
// display language, one radio row per entry of the region or language table. "OK" stores a changed
// choice through the region and language manager and remembers its display name for the caller.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "QZHitTest.h"

class CRegionLanguageMgr;
class CQZFramelessWindowFilter;
class QListWidget;
class QRadioButton;

namespace Ui {
class CUISelectLocation;
class CUISelectLocationListWidgetItemShow;
}  // namespace Ui

#define DEF_SELECT_LOCATION_MODE_REGION 0
#define DEF_SELECT_LOCATION_MODE_LANGUAGE 1

// One row: a radio button and the entry's display name; a press on the row or its name checks the row.
class CUISelectLocationListWidgetItemShow : public QWidget {
    Q_OBJECT
public:
    explicit CUISelectLocationListWidgetItemShow(QListWidget* pParent);
    ~CUISelectLocationListWidgetItemShow() override;

    void SetText(QString strText);
    void SetChecked(bool bChecked);
    bool IsChecked() const;
    QRadioButton* GetRadioButton();

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    Ui::CUISelectLocationListWidgetItemShow* m_pUi;
};

class CUISelectLocation : public QDialog, public IQZFramelessWindow {
    Q_OBJECT
public:
    // iMode: DEF_SELECT_LOCATION_MODE_REGION or DEF_SELECT_LOCATION_MODE_LANGUAGE.
    CUISelectLocation(int iMode, QWidget* pParent);
    ~CUISelectLocation() override;

    // The display name of the choice stored with "OK"; empty when nothing changed.
    QString GetChosenName() const;

    int NcHitTest(const QPoint& ptGlobal) override;

public slots:
    void slot_btnClickClose();
    void slot_btnClickOK();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;

private:
    void FillList();
    void SetTitle();

    Ui::CUISelectLocation* m_pUi;
    int m_iMode;
    int m_iCurIndex = -1;
    // The manager's operations for the mode.
    void (CRegionLanguageMgr::*m_pfnGetNameList)(QStringList&);
    void (CRegionLanguageMgr::*m_pfnGetCurIndex)(int&);
    void (CRegionLanguageMgr::*m_pfnSetCur)(int);
    QString (CRegionLanguageMgr::*m_pfnGetName)(int);
    QString m_strChosenName;
    CQZFramelessWindowFilter* m_pFramelessFilter;
};
