#pragma once
// The small tab on the grid's top edge that folds the grid's top bar away and back, a button to screen
// readers named by what a click does. The live-view area places and shows it on mouse moves over the grid; it
// hides itself when the mouse has rested on the same point for one to two seconds.

#include <QPoint>
#include <QWidget>

class CCameraShowGroupTopHelp : public QWidget {
    Q_OBJECT
public:
    explicit CCameraShowGroupTopHelp(QWidget* pParent);

    QSize GetSize() const { return QSize(80, 10); }
    // True once the top bar is folded away (the tab then offers to open it), false while it is open.
    void SetCollapsed(bool bCollapsed);
    bool IsCollapsed() const { return m_bCollapsed; }

signals:
    // With the collapsed flag: true asks to open the top bar, false to fold it.
    void signal_mousePressMe(bool abShowOrHide);

protected:
    void changeEvent(QEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    // The window's title and accessible name, in the language of the moment.
    void RetranslateWords();

    QWidget* m_pMain = nullptr;
    int m_iTimerId = 0;
    QPoint m_ptLastCursor;
    bool m_bCollapsed = false;
};
