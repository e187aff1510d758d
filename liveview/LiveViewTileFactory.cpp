/*
 * Creates the concrete live-view widgets behind their interface types, passing the caller's parent
 * on to each constructor.
 */
#include "LiveViewTileFactory.h"

#include "CameraShowGroupItem.h"
#include "CameraShowOne.h"

IUIQZVideoShowOne* CLiveViewTileFactory::CreateSingleView(QWidget* pParent) {
    return new CCameraShowOne(pParent);
}

IUIQZVideoShowGroupItem* CLiveViewTileFactory::CreateGroupItem(QWidget* pParent) {
    return new CCameraShowGroupItem(pParent);
}
