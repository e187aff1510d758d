#pragma once
// Three dots that light up one after the other while something loads (every 300 ms while shown).

#include <QWidget>

class QTimer;

namespace Ui {
class CQZCommonShowLoadingWidget;
}

class CQZCommonShowLoadingWidget : public QWidget {
    Q_OBJECT
public:
    explicit CQZCommonShowLoadingWidget(QWidget* pParent = nullptr);
    ~CQZCommonShowLoadingWidget() override;

public slots:
    void slot_timeoutLoad();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;

private:
    // The current dot gets image 1, the dot before it image 2, the remaining one image 3.
    void SetDotImages(QWidget* pFirst, QWidget* pSecond, QWidget* pThird);

    Ui::CQZCommonShowLoadingWidget* m_pUi;
    QTimer* m_pTimer;
    int m_iStep = 0;
};
