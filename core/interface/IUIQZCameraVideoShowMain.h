#pragma once
// The live-view area as other components see it (registry id 15): the container of the single view or
// of a camera group's grid, with the grid's own inactivity and hidden-window pause timers.

#include <QMap>

#include "QZInterface.h"
#include "cache/CameraGroupCache.h"

class QObject;
class QWidget;

class IUIQZCameraVideoShowMain : public IQZInterface {
public:
    virtual bool IsFullScreen() = 0;
    virtual void SetFullScreen(bool bFullScreen) = 0;
    // The container of the single view (0) or of the grid (1); new tile widgets are made inside 1.
    virtual QWidget* GetPageWidget(int iWhich) = 0;
    // Stops the area's timers, puts the single view into its layout and shows the single-view page.
    virtual void ShowSingleView(QWidget* pTile) = 0;
    // Lays the cells into a grid of two (type 0) or three (type 1) columns, empty cells at free positions.
    virtual void BuildGroupGrid(const STRU_CAMERA_GROUP_INFO& group, QMap<int, QWidget*> mapCells) = 0;
    // Takes a cell out and puts an empty cell in its place.
    virtual void RemoveGroupCell(int iShowMode, int iGridPosition, QWidget* pCell) = 0;
    // Deletes every cell widget later and empties the grid.
    virtual void ClearCells() = 0;
    virtual void SetSelectedCell(QObject* pCell, int iMode) = 0;
    // Shows one cell over the whole grid, or puts it back.
    virtual void SetCellHighlighted(QWidget* pCell, bool bOn) = 0;
    virtual void CloseAutoPauseNotice() = 0;
    virtual void OnGlobalMouseMove(int iX, int iY) = 0;
    // User activity: restarts the grid's inactivity timer.
    virtual void OnGlobalMousePress(bool bMouse) = 0;
    virtual void SetMainWindowHidden(bool bHidden) = 0;
    // Whether some relay cell plays: arms or stops the grid's inactivity and hidden-window timers.
    virtual void SetRelayPlaying(bool bPlaying) = 0;
};
