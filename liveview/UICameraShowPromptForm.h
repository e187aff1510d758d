#pragma once
// The form the three prompts over a video tile share (inactivity notice, recording prompt, range prompt):
// a white rounded band with a centred text and two green-outlined buttons on the right, and the size rule
// of the three.

#include <QSize>
#include <QString>

#include <functional>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

struct STRU_CAMERASHOW_PROMPT_FORM {
    QLabel* pLabel = nullptr;
    QPushButton* pButtonLeft = nullptr;
    QPushButton* pButtonRight = nullptr;
};

// Builds the form into the popup, whose title (by which screen readers call it) is strTitle; the buttons get
// the object names and texts given (texts already translated).
STRU_CAMERASHOW_PROMPT_FORM globalBuildCameraShowPromptForm(QDialog* pPopup, const QString& strTitle,
                                                            const QString& strLeftName, const QString& strLeftText,
                                                            const QString& strRightName, const QString& strRightText);

// Width: the label's size hint width, both button widths and 54, at least 453; height 64.
QSize globalCameraShowPromptSize(const STRU_CAMERASHOW_PROMPT_FORM& form);

// Window flags and attributes of the tips: translucent, deleted on close, a frameless tool window. With
// bNoActivate the window is never activated when shown or clicked, so the main window keeps the activation.
void globalSetCameraShowTipWindow(QDialog* pPopup, bool bNoActivate);

// Keeps a shown tip window where the client places it: when the window system moves it elsewhere, or reports
// its place from before it placed the new window (a window manager that answers late), fnPlace runs again.
// So the tip is seen where it belongs and the client's idea of its place, which pointer checks use, is true.
// fnPlace must only set the tip's geometry; the owner of fnPlace's captures outlives the tip.
void globalKeepCameraShowTipPlaced(QWidget* pTip, std::function<void()> fnPlace);
