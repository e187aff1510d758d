#include "LiveViewTileFactory.h"

IUIQZVideoShowOne* CLiveViewTileFactory::CreateSingleView(QWidget* pParent) {
    (void)pParent;
    return nullptr;
}

IUIQZVideoShowGroupItem* CLiveViewTileFactory::CreateGroupItem(QWidget* pParent) {
    (void)pParent;
    return nullptr;
}
