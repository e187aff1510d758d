#pragma once
// Makes the live view's tile widgets for the camera-show manager: the single view and the grid cells.

#include "CameraShowItem.h"

class CLiveViewTileFactory : public ICameraShowTileFactory {
public:
    IUIQZVideoShowOne* CreateSingleView(QWidget* pParent) override;
    IUIQZVideoShowGroupItem* CreateGroupItem(QWidget* pParent) override;
};
