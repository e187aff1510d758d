#pragma once
// A page of the video area made by a subsystem above the live view (the alert clip viewer, the cloud watch
// page): the main frame hands it to the area (CUIVideoShowMainWidget::SetHostedPage), which lays it out on
// its host page, asks it for the registry ids it answers, binds it to its logic once at start-up and lets
// its floating windows follow the main window.

class QWidget;
class IQZInterface;

class IVideoShowHostedPage {
public:
    virtual ~IVideoShowHostedPage() = default;
    virtual QWidget* GetPageWidget() = 0;
    // The page's own registry ids; null for any other.
    virtual IQZInterface* GetInterface(int iId) = 0;
    virtual void BindLogic() = 0;
    virtual void UpdatePopupGeometry() = 0;
};
