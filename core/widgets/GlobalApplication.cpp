#include "GlobalApplication.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <malloc.h>

#include "ClientConfig.h"
#include "GlobalClock.h"
#include "GlobalWidgetHelper.h"
#include "interface/ICameraShowMgr.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUIMain.h"
#include "interface/IUIQZCameraVideoShowMain.h"
#include "interface/IUIQZVideoShowMain.h"
#include "thread/JoinedAtExit.h"

namespace {

// Letters typed further apart than this break the hidden word.
const qint64 kKeySequenceGapMs = 1000;

// How often memory freed by the process's threads is handed back to the system.
const qint64 kReturnFreedMemoryMs = 30000;

struct STRU_KEY_SEQUENCE_STATE {
    QString strWord;  // 14 lower-case letters from the configuration; empty disables the word
    int iIndex = -1;  // position of the last matched letter, -1 when idle
    qint64 i64LastMs = 0;
    void (*pAction)() = nullptr;
};

STRU_KEY_SEQUENCE_STATE& KeySequenceState() {
    static STRU_KEY_SEQUENCE_STATE state = [] {
        STRU_KEY_SEQUENCE_STATE s;
        const QString word = CClientConfig::GetInstance().GetValue("Input/CameraInfoWord");
        if (QRegularExpression("^[a-z]{14}$").match(word).hasMatch()) {
            s.strWord = word;
        }
        s.pAction = globalToggleCameraInfoOverlay;
        return s;
    }();
    return state;
}

bool IsTextField(const QObject* pReceiver) {
    return pReceiver->inherits("QTextEdit") || pReceiver->inherits("QLineEdit");
}

// Space and the arrow keys drive the video only while the main frame shows a camera, its alert clip or
// its cloud playback, and only for widgets of the main window that are not text fields: buttons, lists
// and fields of the sign-in page, of dialogs and of popups keep their ordinary keyboard use.
bool IsVideoKeyTarget(const QObject* pReceiver) {
    if (IsTextField(pReceiver)) {
        return false;
    }
    IUIMain* pMain = globalGetInterface<IUIMain>(DEF_QZ_INTERFACE_ID_UIMAIN);
    if (!pMain || pMain->IsMainPage() != 1) {
        return false;
    }
    const QWidget* pWidget = qobject_cast<const QWidget*>(pReceiver);
    if (!pWidget || pWidget->window() != pMain->GetMainWidget()) {
        return false;
    }
    IUIQZVideoShowMain* pVideo = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
    if (!pVideo) {
        return false;
    }
    const int page = pVideo->GetCurrentPage();
    return page == DEF_VIDEOSHOW_PAGE_LIVEVIEW || page == DEF_VIDEOSHOW_PAGE_ALERTMSG ||
           page == DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE;
}

int ArrowKeyCode(int iKey) {
    switch (iKey) {
    case Qt::Key_Up:
        return DEF_GLOBAL_KEY_UP;
    case Qt::Key_Down:
        return DEF_GLOBAL_KEY_DOWN;
    case Qt::Key_Left:
        return DEF_GLOBAL_KEY_LEFT;
    case Qt::Key_Right:
        return DEF_GLOBAL_KEY_RIGHT;
    default:
        return -1;
    }
}

// The arrows whose press started a pan-tilt move (one bit per key code). Their release always stops the
// move, wherever the focus went meanwhile, and the client leaving the foreground stops them all: a window
// that lost the focus gets no release.
unsigned g_uMovingArrows = 0;

void StopMovingArrows(ICameraShowMgr* pCameraShow) {
    for (int code = DEF_GLOBAL_KEY_UP; pCameraShow && code <= DEF_GLOBAL_KEY_RIGHT; ++code) {
        if (g_uMovingArrows & (1u << code)) {
            pCameraShow->OnGlobalKeyEvent(code, 0);
        }
    }
    g_uMovingArrows = 0;
}

bool Take(QEvent* pEvent) {
    pEvent->ignore();
    return true;
}

// A message of Qt's, held while the application object is being made.
struct STRU_HELD_MESSAGE {
    QtMsgType eType;
    QByteArray file;
    int iLine;
    QByteArray function;
    QByteArray category;
    QString strText;
};

struct STRU_NO_DISPLAY_WATCH {
    std::mutex lock;
    bool bWatching = false;
    QList<STRU_HELD_MESSAGE> listHeld;
    QtMessageHandler pPrevious = nullptr;
    std::thread::id makingThread;
    QByteArray program;
};

// Never destroyed: Qt's messages may come while the process's end destroys what it holds.
STRU_NO_DISPLAY_WATCH& NoDisplayWatch() {
    static auto* s_pWatch = new STRU_NO_DISPLAY_WATCH;
    return *s_pWatch;
}

// Puts Qt's handler of messages back and gives it the messages held meanwhile, in their order.
void PassHeldMessagesOn() {
    STRU_NO_DISPLAY_WATCH& watch = NoDisplayWatch();
    QList<STRU_HELD_MESSAGE> listHeld;
    {
        const std::lock_guard<std::mutex> guard(watch.lock);
        qInstallMessageHandler(watch.pPrevious);
        watch.bWatching = false;
        listHeld.swap(watch.listHeld);
    }
    const auto text = [](const QByteArray& bytes) { return bytes.isNull() ? nullptr : bytes.constData(); };
    for (const STRU_HELD_MESSAGE& held : listHeld) {
        const QMessageLogContext context(text(held.file), held.iLine, text(held.function), text(held.category));
        qt_message_output(held.eType, context, held.strText);
    }
}

// Whether one of Qt's messages says that its platform could not connect to its display: the X11 platform's
// "could not connect to display :N" and the Wayland platform's "Failed to create wl_display (...)". A platform
// that fails before it tries (its plugin or a library of the plugin cannot load) says neither.
bool SaysDisplayRefused(const QString& strText) {
    return strText.startsWith(QLatin1String("could not connect to display")) ||
           strText.startsWith(QLatin1String("Failed to create wl_display"));
}

// The plain line of a start that could not show its window: a display that could not be opened where Qt said
// so, else a platform that could not start, with the names as the user set them. In English: the translations
// load only once the application object exists.
QByteArray NoDisplayLine(const QByteArray& program, bool bDisplayRefused) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray x11 = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    QByteArray why;
    if (!bDisplayRefused) {
        why = platform.isEmpty() ? QByteArray("the window system's platform could not start")
                                 : "the platform QT_QPA_PLATFORM=" + platform + " could not start";
    } else if (x11.isEmpty() && wayland.isEmpty()) {
        why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    } else if (!x11.isEmpty() && !wayland.isEmpty()) {
        why = "neither the display DISPLAY=" + x11 + " nor WAYLAND_DISPLAY=" + wayland + " could be opened";
    } else {
        why =
            "the display " + (x11.isEmpty() ? "WAYLAND_DISPLAY=" + wayland : "DISPLAY=" + x11) + " could not be opened";
    }
    return program + ": there is no display to show the window on: " + why + ".";
}

void NoDisplayMessageHandler(QtMsgType eType, const QMessageLogContext& context, const QString& strText) {
    STRU_NO_DISPLAY_WATCH& watch = NoDisplayWatch();
    if (eType != QtFatalMsg) {
        std::unique_lock<std::mutex> guard(watch.lock);
        if (watch.bWatching) {
            watch.listHeld.push_back(STRU_HELD_MESSAGE{eType, QByteArray(context.file), context.line,
                                                       QByteArray(context.function), QByteArray(context.category),
                                                       strText});
            return;
        }
        // Came in as the watch ended.
        guard.unlock();
        qt_message_output(eType, context, strText);
        return;
    }
    if (std::this_thread::get_id() != watch.makingThread) {
        // Not the application object's making: Qt's usual end, an abort, with the messages held before it.
        PassHeldMessagesOn();
        qt_message_output(eType, context, strText);
        return;
    }
    // The one fatal error of the application object's making: no platform could start. The plain line first,
    // then what Qt said on the way (the display it could not connect to, the plugin it could not load); Qt's
    // fatal text itself, which speaks of reinstalling, is left out. What the end says goes out as usual.
    bool bDisplayRefused = false;
    {
        const std::lock_guard<std::mutex> guard(watch.lock);
        for (const STRU_HELD_MESSAGE& held : watch.listHeld) {
            bDisplayRefused = bDisplayRefused || SaysDisplayRefused(held.strText);
        }
    }
    std::fprintf(stderr, "%s\n", NoDisplayLine(watch.program, bDisplayRefused).constData());
    std::fflush(stderr);
    PassHeldMessagesOn();
    std::exit(1);
}

QtMessageHandler g_pBeforeDisplayLossWatch = nullptr;

// Passes every message on. Qt's end at the X server's loss is a warning on the GUI thread and then exit(1), whose
// teardown of the process's statics runs under the threads of Qt's network access (one of them, connecting,
// crashed so on a busy machine): after the warning the process ends there with the same code, at once.
void DisplayLossMessageHandler(QtMsgType eType, const QMessageLogContext& context, const QString& strText) {
    g_pBeforeDisplayLossWatch(eType, context, strText);
    if (eType == QtWarningMsg && strText.startsWith(QLatin1String("The X11 connection broke")) &&
        std::this_thread::get_id() == NoDisplayWatch().makingThread) {
        globalEndAtOnceAfterJoinedThreads(1);
    }
}

}  // namespace

void globalBeginNoDisplayWatch(const char* szProgram) {
    STRU_NO_DISPLAY_WATCH& watch = NoDisplayWatch();
    const std::lock_guard<std::mutex> guard(watch.lock);
    const QByteArray program(szProgram ? szProgram : "");
    watch.program = program.mid(program.lastIndexOf('/') + 1);
    watch.makingThread = std::this_thread::get_id();
    watch.bWatching = true;
    watch.pPrevious = qInstallMessageHandler(NoDisplayMessageHandler);
}

void globalEndNoDisplayWatch() {
    PassHeldMessagesOn();
    g_pBeforeDisplayLossWatch = qInstallMessageHandler(DisplayLossMessageHandler);
}

CGlobalApplication::CGlobalApplication(int& argc, char** argv) : QApplication(argc, argv) {
    globalInstallAccessibleInterfaces();
    // The C library keeps what a thread frees in that thread's own pool for its next allocations, and hands
    // back to the system only what lies at a pool's end. The cameras' threads free a received frame once
    // it is decoded, so the backlog a busy moment leaves (seconds of nine cameras' frames) would stay
    // resident for good, as would the slack of the many threads' pools: the free pages go back regularly.
    auto* pReturnFreedMemory = new QTimer(this);
    connect(pReturnFreedMemory, &QTimer::timeout, [] { malloc_trim(0); });
    pReturnFreedMemory->start(globalTimerInterval(kReturnFreedMemoryMs));
}

CGlobalApplication::~CGlobalApplication() = default;

bool CGlobalApplication::notify(QObject* pReceiver, QEvent* pEvent) {
    // Qt hands each input event to the window first and then to the widget; the hooks look at the
    // widget's delivery only, so every press and key is seen once.
    if (pEvent->type() == QEvent::ApplicationStateChange && g_uMovingArrows != 0 &&
        static_cast<QApplicationStateChangeEvent*>(pEvent)->applicationState() != Qt::ApplicationActive) {
        StopMovingArrows(globalGetInterfaceMgr() ? globalGetCameraShowMgr() : nullptr);
    }
    if (!globalGetInterfaceMgr() || !pReceiver || !pReceiver->isWidgetType()) {
        return QApplication::notify(pReceiver, pEvent);
    }
    ICameraShowMgr* pCameraShow = globalGetCameraShowMgr();
    switch (pEvent->type()) {
    case QEvent::MouseButtonPress:
        if (pCameraShow) {
            pCameraShow->OnGlobalMousePress(1);
        }
        break;
    case QEvent::MouseMove:
        if (pCameraShow) {
            const QPoint pos = static_cast<QMouseEvent*>(pEvent)->globalPosition().toPoint();
            pCameraShow->OnGlobalMouseMove(pos.x(), pos.y());
        }
        break;
    case QEvent::KeyPress:
        if (OnKeyPress(pReceiver, static_cast<QKeyEvent*>(pEvent))) {
            return true;
        }
        break;
    case QEvent::KeyRelease:
        if (OnKeyRelease(pReceiver, static_cast<QKeyEvent*>(pEvent))) {
            return true;
        }
        break;
    default:
        break;
    }
    return QApplication::notify(pReceiver, pEvent);
}

bool CGlobalApplication::OnKeyPress(QObject* pReceiver, QKeyEvent* pEvent) {
    if (!globalGetInterfaceMgr()) {
        return false;
    }
    ICameraShowMgr* pCameraShow = globalGetCameraShowMgr();
    if (pCameraShow) {
        pCameraShow->OnGlobalMousePress(0);
    }
    const int key = pEvent->key();
    if (key == Qt::Key_Escape) {
        IUIQZCameraVideoShowMain* pLiveView =
            globalGetInterface<IUIQZCameraVideoShowMain>(DEF_QZ_INTERFACE_ID_UICAMERAVIDEOSHOWMAIN);
        if (pLiveView && pLiveView->IsFullScreen()) {
            pLiveView->SetFullScreen(false);
        }
        if (IUIDeviceList* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST)) {
            pDeviceList->CloseMenuOrFilter();
        }
        return false;
    }
    if (key == Qt::Key_Space) {
        if (!pCameraShow || !IsVideoKeyTarget(pReceiver)) {
            return false;
        }
        pCameraShow->OnGlobalKeyEvent(DEF_GLOBAL_KEY_SPACE, 1);
        return Take(pEvent);
    }
    const int code = ArrowKeyCode(key);
    if (code < 0 || !pCameraShow || !IsVideoKeyTarget(pReceiver)) {
        return false;
    }
    // Holding an arrow starts one move.
    if (!pEvent->isAutoRepeat()) {
        pCameraShow->OnGlobalKeyEvent(code, 1);
        g_uMovingArrows |= 1u << code;
    }
    return Take(pEvent);
}

bool CGlobalApplication::OnKeyRelease(QObject* pReceiver, QKeyEvent* pEvent) {
    if (!globalGetInterfaceMgr()) {
        return false;
    }
    ICameraShowMgr* pCameraShow = globalGetCameraShowMgr();
    if (pCameraShow) {
        pCameraShow->OnGlobalMousePress(0);
    }
    const int code = ArrowKeyCode(pEvent->key());
    const bool bMoving = code >= 0 && (g_uMovingArrows & (1u << code)) != 0;
    if (code >= 0 && pCameraShow && (bMoving || IsVideoKeyTarget(pReceiver))) {
        if (!pEvent->isAutoRepeat()) {
            pCameraShow->OnGlobalKeyEvent(code, 0);
            g_uMovingArrows &= ~(1u << code);
        }
        return Take(pEvent);
    }
    MatchKeySequence(pEvent);
    return false;
}

void CGlobalApplication::MatchKeySequence(QKeyEvent* pEvent) {
    STRU_KEY_SEQUENCE_STATE& state = KeySequenceState();
    const QString text = pEvent->text();
    if (state.strWord.isEmpty() || text.size() != 1) {
        return;
    }
    const QChar ch = text.at(0).toLower();
    const qint64 now = globalGetCurrentMSecsSinceEpoch();
    if (state.iIndex < 0) {
        if (ch == state.strWord.at(0)) {
            state.iIndex = 0;
            state.i64LastMs = now;
        }
        return;
    }
    if (ch != state.strWord.at(state.iIndex + 1) || now - state.i64LastMs >= kKeySequenceGapMs) {
        state.iIndex = -1;
        return;
    }
    if (state.iIndex == state.strWord.size() - 2) {
        state.iIndex = -1;
        state.pAction();
        return;
    }
    ++state.iIndex;
    state.i64LastMs = now;
}

void globalToggleCameraInfoOverlay() {
    if (ICameraShowMgr* pCameraShow = globalGetCameraShowMgr()) {
        pCameraShow->ToggleCameraInfoOnAllTiles();
    }
}
