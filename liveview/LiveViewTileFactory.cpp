#include "LiveViewTileFactory.h"

#include "CameraShowOne.h"

IUIQZVideoShowOne* CLiveViewTileFactory::CreateSingleView(QWidget* pParent) {
    return new CCameraShowOne(pParent);
}

IUIQZVideoShowGroupItem* CLiveViewTileFactory::CreateGroupItem(QWidget* pParent) {
    (void)pParent;
    return nullptr;
}
