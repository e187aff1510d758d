#include "LiveViewTileFactory.h"

#include "CameraShowGroupItem.h"

IUIQZVideoShowOne* CLiveViewTileFactory::CreateSingleView(QWidget* pParent) {
    (void)pParent;
    return nullptr;
}

IUIQZVideoShowGroupItem* CLiveViewTileFactory::CreateGroupItem(QWidget* pParent) {
    return new CCameraShowGroupItem(pParent);
}
