#pragma once
// The right-hand video area as other components see it (registry id 14); the operations the core and the
// frame use.

#include "QZInterface.h"

class QWidget;

// Pages of the video area.
#define DEF_VIDEOSHOW_PAGE_WELCOME 0
#define DEF_VIDEOSHOW_PAGE_LIVEVIEW 1
#define DEF_VIDEOSHOW_PAGE_ALERTMSG 2
#define DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE 3
#define DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY 4
#define DEF_VIDEOSHOW_PAGE_BINDDEVICE 5

class IUIQZVideoShowMain : public IQZInterface {
public:
    // The video area itself (popups centre on it).
    virtual QWidget* GetWidget() { return nullptr; }
    // Switches the page and stops what the page left was doing.
    virtual void SetPage(int iPage) = 0;
    // The shown page (0 to 5).
    virtual int GetCurrentPage() = 0;
    // Shows the area as a full-screen window of its own (true) or puts it back into the main frame.
    virtual void ToggleFullScreen(bool) {}
    virtual bool IsFullScreen() { return false; }
};
