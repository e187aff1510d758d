#pragma once
// The steps every end-to-end test repeats: the simulated cameras started from their fixture, the client
// prepared and its main window brought up as main() does, signed in through the sign-in page as a user
// would, and taken down again. Tests that need the whole run in one object (the journey, the soak and the
// kill-restart programs) use CE2EClient, built from the same steps.
//
//   QVERIFY(m_sim.Start());
//   QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
//   const QString error = globalStartSimCameras(m_cameras);       // SimCameraProcess.h, for cameras
//   QVERIFY2(error.isEmpty(), qPrintable(error));
//   globalPrepareE2EClient();
//   QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860)));
//   QVERIFY(globalSignInE2E(m_pClient));
//   ...
//   globalStopE2EClient(m_pClient);

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QTest>

#include "CameraShowMgr.h"
#include "ClientWindow.h"
#include "GlobalSetting.h"
#include "LoginPageChild.h"
#include "ModalDialogs.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "UISetDeviceList.h"
#include "UIUserInfoShow.h"
#include "log/QZLog.h"
#include "media/FFMediaInput.h"

// The simulated service's first account, the one the fixture's cameras belong to.
inline constexpr const char* kSimEmail = "demo@lumadesk.test";
inline constexpr const char* kSimPassword = "Demo-2026";

// What main() does before the window exists: language and region, the log, and (bCommonDialogs) the
// client's own message boxes.
inline void globalPrepareE2EClient(bool bCommonDialogs = true) {
    CRegionLanguageMgr::GetInstance()->ApplyStartupSettings(qApp);
    LogInit(globalGetLogsDir().toStdWString());
    if (bCommonDialogs) {
        globalInstallCommonShowDlg();
    }
}

// Creates the main window, registers it and initialises it as main() does, then (bShow) shows it, at size
// when that is valid. False when the shown window is never exposed.
inline bool globalStartE2EClient(QZClient*& pClient, QSize size = QSize(), bool bShow = true) {
    pClient = new QZClient(nullptr, {});
    g_pMainWindow = pClient;
    globalSetInterfaceMgr(pClient);
    pClient->Init();
    if (size.isValid()) {
        pClient->resize(size);
    }
    if (!bShow) {
        return true;
    }
    pClient->show();
    return QTest::qWaitForWindowExposed(pClient);
}

// Deletes the main window and unregisters it.
inline void globalStopE2EClient(QZClient*& pClient) {
    delete pClient;
    pClient = nullptr;
    g_pMainWindow = nullptr;
    globalSetInterfaceMgr(nullptr);
}

// Activates the window and waits until it is active. The request is repeated while the window is not
// active: a window manager still busy with an earlier change of the window (a restore from minimised, a
// return from full screen), slowed down on a busy machine, may drop a request that came too early. An
// application's own request is also subject to the window manager's focus-stealing rules, which can refuse
// it for good after such a change; on X the repeats therefore also ask as a pager does (xdotool), which a
// window manager grants as it grants a user's click.
inline bool globalActivateE2EWindow(QWidget* pWindow, int iTimeoutMs = 30000) {
    QElapsedTimer sinceRequest;
    const bool bX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    const bool bActive = QTest::qWaitFor(
        [&] {
            if (pWindow->isActiveWindow()) {
                return true;
            }
            if (!sinceRequest.isValid() || sinceRequest.elapsed() >= 500) {
                if (bX11 && sinceRequest.isValid()) {
                    globalTestXdotool({QStringLiteral("windowactivate"), QString::number(pWindow->winId())});
                }
                pWindow->activateWindow();
                sinceRequest.start();
            }
            return false;
        },
        iTimeoutMs);
    // Qt's own wait: also the window's exposure that follows on some platforms.
    return bActive && QTest::qWaitForWindowActive(pWindow);
}

// Types the account into the sign-in page and waits for the main frame. False when it is not reached.
inline bool globalSignInE2E(QZClient* pClient, const QString& strAccount = kSimEmail,
                            const QString& strPassword = kSimPassword, int iTimeoutMs = 10000) {
    globalTypeSignIn(pClient, strAccount, strPassword);
    return QTest::qWaitFor([pClient] { return pClient->IsMainPage() == 1; }, iTimeoutMs);
}

// Signs out as a user does, through the account popup's "Log out", and waits for the sign-in page. False when
// the popup or the page does not come in time.
inline bool globalSignOutE2E(QZClient* pClient, int iTimeoutMs = 10000) {
    const bool bPopup = globalWithModalDialogs(
        [pClient] { QTest::mouseClick(globalRequireLoginChild<QWidget>(pClient, "label_photo"), Qt::LeftButton); },
        {[](QWidget* pModal) {
            if (auto* pPopup = qobject_cast<CUIUserInfoShow*>(pModal)) {
                QTest::mouseClick(globalRequireChild<QPushButton>(pPopup, "pushButton_logout"), Qt::LeftButton);
            }
        }},
        iTimeoutMs);
    return bPopup && QTest::qWaitFor([pClient] { return pClient->IsMainPage() == 0; }, iTimeoutMs);
}

// After a sign-in: the device list has loaded and the camera's P2P details have arrived, so its view can
// open. False when that does not happen in time.
inline bool globalWaitCameraReady(QZClient* pClient, const QString& strUid, int iTimeoutMs = 10000) {
    auto* pList = globalFindLoginChild<CUISetDeviceList>(pClient, "page_set_devicelist");
    if (!pList || !QTest::qWaitFor([pList] { return pList->GetLoadState() == 0; }, iTimeoutMs)) {
        return false;
    }
    return QTest::qWaitFor(
        [&strUid] {
            auto* pState = CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(strUid);
            return pState && pState->HasConnectInfo();
        },
        iTimeoutMs);
}

// The whole client against the simulators in one object: the simulated service (its demo fixture, sections
// replaced as a run asks), the simulated cameras, the client's configuration pointed at both, and the real
// main window on the screen, active. Sign-in is left to the run (globalSignInE2E).
class CE2EClient {
public:
    CSimService m_sim;
    SimCameraProcess m_cameras;
    QZClient* m_pClient = nullptr;

    // Both steps below. Empty on success, else what went wrong.
    QString Start(const QJsonObject& cameras, const QJsonObject& sections = QJsonObject(),
                  QSize size = QSize(1280, 860)) {
        const QString error = StartSimulators(cameras, sections);
        return error.isEmpty() ? ShowClient(size) : error;
    }

    // Starts the service with the sections given (name to value), the cameras, and points the client's
    // configuration at them. The configuration is read once per process: nothing may read it before.
    QString StartSimulators(const QJsonObject& cameras, const QJsonObject& sections = QJsonObject()) {
        if (!m_sim.Start()) {
            return QStringLiteral("the simulated service did not start");
        }
        for (auto it = sections.begin(); it != sections.end(); ++it) {
            if (!m_sim.SetSection(it.key(), it.value())) {
                return QStringLiteral("the service did not take section ") + it.key();
            }
        }
        if (m_sim.WriteClientConfig(5000).isEmpty()) {
            return QStringLiteral("no client configuration");
        }
        const QString error = globalStartSimCameras(m_cameras, cameras);
        if (!error.isEmpty()) {
            return error;
        }
        // Cloud clips and alert clips are fetched from the service, whose certificate authority is the test's.
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 15000);
        return QString();
    }

    // Joins simulators that another process started and keeps running (StartSimulators there): the service
    // on its port and the client configuration that process pointed at both. Empty on success.
    QString JoinSimulators(const QString& strConfig, int iServicePort) {
        if (!m_sim.Join(iServicePort)) {
            return QStringLiteral("the simulated service does not answer on port %1").arg(iServicePort);
        }
        qputenv("LUMADESK_CONFIG", QFile::encodeName(strConfig));
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 15000);
        return QString();
    }

    // The main window of the given size, shown and active, in the language the settings hold.
    QString ShowClient(QSize size = QSize(1280, 860)) {
        globalPrepareE2EClient();
        CPBaseCameraStateMgr::GetInstance();
        CCameraShowMgr::GetInstance();
        if (!globalStartE2EClient(m_pClient, size)) {
            return QStringLiteral("the main window was not shown");
        }
        return globalActivateE2EWindow(m_pClient) ? QString() : QStringLiteral("the main window was not activated");
    }

    // Closes every camera and the main window, in the client's own shutdown order.
    void Stop() {
        if (ICameraShowMgr* pShows = globalGetCameraShowMgr()) {
            pShows->CloseAll(false);
        }
        globalStopE2EClient(m_pClient);
        CPBaseCameraStateMgr::GetInstance()->UnInit();
    }
};
