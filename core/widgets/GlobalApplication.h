#pragma once
// The client's application object. Its event dispatch sees every key and mouse event of the process
// before the receiving widget: mouse presses and moves go to the camera-show manager, the arrow keys and
// Space drive the shown video (pan-tilt and the live view's Space action), Esc leaves full screen and
// closes the device list's menus, and a hidden typed word switches the camera-information lines of the
// live tiles on and off. The hooks act only while the main window exists. Screen readers read it with its shown
// popups among its windows (globalInstallAccessibleInterfaces). Every 30 s (globalTimerInterval)
// the memory the process's threads freed is handed back to the system (malloc_trim).

#include <QApplication>

class QKeyEvent;

class CGlobalApplication : public QApplication {
    Q_OBJECT
public:
    CGlobalApplication(int& argc, char** argv);
    ~CGlobalApplication() override;

    // True when the event was taken here and must not reach its receiver.
    bool notify(QObject* pReceiver, QEvent* pEvent) override;

    bool OnKeyPress(QObject* pReceiver, QKeyEvent* pEvent);
    bool OnKeyRelease(QObject* pReceiver, QKeyEvent* pEvent);
    // Advances the hidden word by the released key's character.
    void MatchKeySequence(QKeyEvent* pEvent);
};

// Switches the extra camera-information lines on every live tile.
void globalToggleCameraInfoOverlay();

// Around the making of the application object. A start with no display to show the window on (neither DISPLAY
// nor WAYLAND_DISPLAY set, a display that is not there, a QT_QPA_PLATFORM whose platform cannot start) is Qt's
// fatal error there, an abort that the crash handler would report as a crash. Between these two calls it ends
// the process instead, with one plain line on standard error that says so (a display that could not be opened
// where Qt said so, else a platform that could not start), Qt's own messages of the making after it, and the
// exit status 1, through exit(): the single-instance lock is released and the start-up threads are joined as at
// any end. Qt's messages meanwhile are held, and passed on once the application object exists; a fatal error of
// another thread takes Qt's usual way. szProgram (argv[0]) names the program in the line. From the watch's end
// on, the X server's loss ends the process with the exit status 1 as Qt would, but at once after the program's
// own threads, without the teardown of exit() (thread/JoinedAtExit.h).
void globalBeginNoDisplayWatch(const char* szProgram);
void globalEndNoDisplayWatch();
