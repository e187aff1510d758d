#pragma once
// The row of cards of the purchase pages: a fixed number of equally wide cards is visible, and two arrow
// buttons move the row one page of cards left or right, 15 px every 10 ms. The cards are children of
// the content widget; the row does not own them.

#include <QList>
#include <QWidget>

class QSpacerItem;

namespace Ui {
class CCloudStorageBuyScrollLeftRight;
}

class CCloudStorageBuyScrollLeftRight : public QWidget {
    Q_OBJECT
public:
    explicit CCloudStorageBuyScrollLeftRight(QWidget* pParent = nullptr);
    ~CCloudStorageBuyScrollLeftRight() override;

    // The parent of the cards.
    QWidget* GetContentWidget() const;
    // Lays the cards out from the first one; a running animation stops.
    void SetItems(int iItemWidth, int iVisibleCount, int iSpacing, QList<QWidget*> listItems);

    // What screen readers call the row (its scroll area, which takes the focus) and its arrows. The owner
    // names the row again on a language change.
    void SetRowName(const QString& strName);

    // The index of the first fully visible card.
    int CurrentIndex() const { return m_iIndex; }
    bool IsAnimating() const { return m_iTimerId != 0; }

public slots:
    void slot_btnClickPre();
    void slot_btnClickNext();

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    int Step() const { return m_iItemWidth + m_iSpacing; }
    void StartAnimation(int iStart, int iTarget);
    void StopAnimation();
    void UpdateButtons();

    Ui::CCloudStorageBuyScrollLeftRight* m_pUi;
    QList<QWidget*> m_listItems;
    int m_iTimerId = 0;
    int m_iIndex = 0;
    int m_iStartPos = 0;
    int m_iTargetPos = 0;
    int m_iCurrentPos = 0;
    int m_iVisibleCount = 0;
    int m_iItemWidth = 0;
    int m_iSpacing = 0;
    QSpacerItem* m_pSpacer;
};
