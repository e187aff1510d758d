#pragma once
// The control bar of a grid cell: a semi-transparent strip over the cell's bottom 40 px while the mouse
// is over the cell, with pause and play, the keyboard pan-tilt switch, listening and full screen. It
// passes the buttons to the cell logic and the camera-show manager, and runs the cell's keyboard pan and
// tilt itself: a held arrow key repeats the move every 500 ms, its release stops it.

#include <QDialog>

#include "CameraShowItem.h"

class QPushButton;
class QLabel;

class CCameraShowGroupItemBottomPanel : public QDialog {
    Q_OBJECT
public:
    // pItem points at the cell's copy of its tile entry (not owned); the bar lives as the cell's child.
    CCameraShowGroupItemBottomPanel(const STRU_CAMERASHOW_ITEM* pItem, QWidget* pCell);
    ~CCameraShowGroupItemBottomPanel() override;

    static constexpr int kRepeatMs = 500;

    void SetPTZSupported(bool bSupported) { m_bPTZSupported = bSupported; }
    void ShowPTZButton(bool bShow);
    void SetPlayState(bool bPlaying);
    void SetListenState(bool bListening);
    void EnableControls(bool bEnabled);
    void EnablePlayPauseButtons(bool bEnabled);
    void EnableListenButtons(bool bEnabled);
    void SetFullScreenState(bool bFullScreen);
    // Directions 1 up, 2 down, 3 left, 4 right.
    void OnPTZKey(bool bPressed, int iDirection);
    bool IsPTZMoving() const;
    // Deselected (false): the keyboard pan-tilt mode ends.
    void LeavePTZMode(bool bSelected);
    // Ends a running move.
    void CancelPTZ();
    // Shows the bar, fading it in on the next turn of the event loop.
    void ShowBar();

    int GetDirection() const { return m_iDirection; }

signals:
    void signal_mouseLeaveMe();

public slots:
    void slot_btnClickMute();
    void slot_btnClickStopListen();
    void slot_btnClickVideoPlay();
    void slot_btnClickVideoPause();
    void slot_btnClickShowFullScreen();
    void slot_btnClickShowNormal();
    void slot_btnTogglePTZDirection(bool abChecked);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    QString DeviceID() const;
    ILogicCameraShowGroupItem* Logic() const { return m_pItem ? m_pItem->m_pLogicGroupItem : nullptr; }
    void StopMove();
    void RetranslateUi();

    QWidget* m_pMain = nullptr;
    QPushButton* m_pBtnVideoPause = nullptr;
    QPushButton* m_pBtnVideoPlay = nullptr;
    QPushButton* m_pBtnPTZDirection = nullptr;
    QLabel* m_pLabelLine = nullptr;
    QPushButton* m_pBtnStopListen = nullptr;
    QPushButton* m_pBtnMute = nullptr;
    QPushButton* m_pBtnShowNormal = nullptr;
    QPushButton* m_pBtnShowFullScreen = nullptr;

    const STRU_CAMERASHOW_ITEM* m_pItem;
    bool m_bPTZSupported = false;
    int m_iRepeatTimerId = 0;
    int m_iDirection = 0;
};
