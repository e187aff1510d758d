#pragma once
// CUICameraPTZDirection: the pan-tilt pad that the single view floats over the bottom-left corner of its
// video while its pan-tilt button is checked. Four arrow buttons; holding one turns the camera that way:
// the move command goes out at once and again every kRepeatMs while held, and one stop command ends it.
// The single view routes the arrow keys here (OnDirectionKey), and the pad shows its buttons pressed.
//
// One move at a time: while one direction moves, every other press and release is ignored. A release that
// never comes (the application lost the activation, the pad was hidden or closed) stops the move too, so
// the camera never goes on turning by itself. GUI thread only; the commands go through the camera-state
// manager, which posts them to the camera's thread.

#include "CameraShowItem.h"
#include "UIDlgPopupParentOwner.h"

class QPushButton;

enum enum_ptz_direction {
    enum_ptz_direction_none = 0,
    enum_ptz_direction_up = 1,
    enum_ptz_direction_down = 2,
    enum_ptz_direction_left = 3,
    enum_ptz_direction_right = 4,
};

class CUICameraPTZDirection : public CUIDlgPopupParentOwner, public IUICameraPTZDirection {
    Q_OBJECT
public:
    // The camera re-sends nothing by itself: a held move is repeated at this period.
    static constexpr int kRepeatMs = 500;

    // pItem: the single view's tile entry (not owned; the device id is read from it at every command).
    CUICameraPTZDirection(const STRU_CAMERASHOW_ITEM* pItem, QWidget* pParent);
    ~CUICameraPTZDirection() override;

    // IUICameraPTZDirection
    bool IsMoving() override { return m_iDirection != enum_ptz_direction_none; }
    void OnDirectionKey(bool bPressed, int iDirection) override;

    QSize GetPadSize() const { return size(); }
    int CurrentDirection() const { return m_iDirection; }
    QPushButton* DirectionButton(int iDirection) const;

public slots:
    void slot_btnPressedDirectionUp();
    void slot_btnPressedDirectionDown();
    void slot_btnPressedDirectionLeft();
    void slot_btnPressedDirectionRight();
    void slot_btnReleasedDirectionUp();
    void slot_btnReleasedDirectionDown();
    void slot_btnReleasedDirectionLeft();
    void slot_btnReleasedDirectionRight();

protected:
    void timerEvent(QTimerEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    // The words screen readers read: the pad's title and each arrow's direction.
    void SetTexts();
    QString DeviceID() const;
    void StartMove(int iDirection);
    void EndMove(int iDirection);
    void MouseReleased(int iDirection);
    // Ends whatever move runs (the release that would have ended it will not come).
    void StopMove();

    QWidget* m_pMain = nullptr;
    QPushButton* m_pButtons[4] = {};
    int m_iTimerId = 0;
    int m_iDirection = enum_ptz_direction_none;
    const STRU_CAMERASHOW_ITEM* m_pItem;
};
