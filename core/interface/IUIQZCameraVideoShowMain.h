#pragma once
// The live-view area as other components see it (registry id 15): the container of the single view or
// of a camera group's grid, with the grid's selection, one-cell mode, inactivity notice and its
// inactivity and hidden-window pause timers.

#include <QMap>
#include <QPoint>
#include <QString>

#include "QZInterface.h"
#include "cache/CameraGroupCache.h"

class QWidget;

class IUIQZCameraVideoShowMain : public IQZInterface {
public:
    // The video area's full screen; the group bar's two buttons follow it.
    virtual void SetFullScreen(bool bFullScreen) = 0;
    virtual bool IsFullScreen() = 0;
    // Alone: the cell is shown by itself and selected with focus; else every cell is shown again.
    virtual void SetCellHighlighted(QWidget* pCell, bool bAlone) = 0;
    // 0 the single-view page, 1 the grid page.
    virtual void SetPage(int iPage) = 0;
    // The container of the single view (0) or of the grid (1); new grid cells are made inside 1.
    virtual QWidget* GetPageWidget(int iPage) = 0;
    // Stops the area's timers, puts the single view into its layout and shows the single-view page.
    virtual void ShowSingleView(QWidget* pTile) = 0;
    // Lays the cells into a grid of two (type 0) or three (type 1) columns, empty cells at free positions.
    virtual void BuildGroupGrid(const STRU_CAMERA_GROUP_INFO& group, QMap<int, QWidget*> mapCells) = 0;
    // Takes a cell out (show mode 2 or 3) and puts an empty cell in its place.
    virtual void RemoveGroupCell(int iShowMode, int iGridPosition, QWidget* pCell) = 0;
    // Deletes the empty cells later and forgets every cell (the camera cells are the manager's).
    virtual void ClearCells() = 0;
    virtual void SetSelectedCell(QWidget* pCell, bool bTakeFocus) = 0;
    // Opens the inactivity notice or updates its countdown text.
    virtual void ShowAutoPauseNotice(QString strCountdown) = 0;
    virtual bool IsAutoPauseNoticeShown() = 0;
    virtual void CloseAutoPauseNotice() = 0;
    virtual void HideTopHelpIfCursorOutside() = 0;
    // An application-wide mouse move (screen coordinates).
    virtual void OnGlobalMouseMove(QPoint ptScreen) = 0;
    virtual void SetMainWindowHidden(bool bHidden) = 0;
    // Whether some grid cell plays over a relayed connection: arms or stops the pause timers.
    virtual void SetRelayWatching(bool bWatching) = 0;
    // A key (false) or mouse (true) press somewhere in the application.
    virtual void OnUserActivity(bool bMousePress) = 0;
};
