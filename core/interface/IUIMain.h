#pragma once
// The main window as other components see it (registry id 13).

#include "QZInterface.h"

class QWidget;

// The main window's pages.
#define DEF_QZCLIENT_PAGE_LOGIN 0
#define DEF_QZCLIENT_PAGE_MAINFRAME 1

class IUIMain : public IQZInterface {
public:
    // DEF_QZCLIENT_PAGE_LOGIN or DEF_QZCLIENT_PAGE_MAINFRAME; other values are ignored.
    virtual void SetPage(int iPage) = 0;
    // 1 while the main frame is the shown page, else 0.
    virtual int IsMainPage() = 0;
    virtual void OnLoginSuccess() = 0;
    virtual void Logout() = 0;
    // The parent and centring reference of dialogs.
    virtual QWidget* GetMainWidget() = 0;
    virtual void ShowTitleAd() = 0;
    virtual void ShowLoginAdDialog() = 0;
    virtual bool IsWindowShown() = 0;
};
