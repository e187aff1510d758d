#pragma once
// The steps every end-to-end test repeats: the simulated cameras started from their fixture, the client
// prepared and its main window brought up as main() does, signed in through the sign-in page as a user
// would, and taken down again.
//
//   QVERIFY(m_sim.Start());
//   QVERIFY(!m_sim.WriteClientConfig(5000).isEmpty());
//   const QString error = globalStartSimCameras(m_cameras);       // when the test needs cameras
//   QVERIFY2(error.isEmpty(), qPrintable(error));
//   globalPrepareE2EClient();
//   QVERIFY(globalStartE2EClient(m_pClient, QSize(1280, 860)));
//   QVERIFY(globalSignInE2E(m_pClient));
//   ...
//   globalStopE2EClient(m_pClient);

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QTest>

#include <functional>

#include "GlobalSetting.h"
#include "LoginPageChild.h"
#include "PBAuth.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "UISetDeviceList.h"
#include "log/QZLog.h"
#include "pppp/PPPP_API.h"

// The simulated service's first account, the one the fixture's cameras belong to.
inline constexpr const char* kSimEmail = "demo@lumadesk.test";
inline constexpr const char* kSimPassword = "Demo-2026";

// Starts the cameras of the simulator's camera fixture, changed first by fnEdit when given, and points the
// client's configuration at the simulator's copy, which names its P2P directory; the engine keeps the
// client's own P2P settings until the camera-state manager configures it. Empty on success, else what
// went wrong.
inline QString globalStartSimCameras(SimCameraProcess& cameras,
                                     const std::function<void(QJsonObject&)>& fnEdit = nullptr) {
    QFile fixture(CSimService::ProgramFolder() + QStringLiteral("/sim-fixtures/cameras.json"));
    if (!fixture.open(QIODevice::ReadOnly)) {
        return QStringLiteral("cannot read the camera fixture");
    }
    QByteArray json = fixture.readAll();
    if (fnEdit) {
        QJsonObject root = QJsonDocument::fromJson(json).object();
        fnEdit(root);
        json = QJsonDocument(root).toJson();
    }
    const QString error = cameras.start(CSimService::ProgramFolder() + QStringLiteral("/lumadesk-sim-camera"), json);
    if (!error.isEmpty()) {
        return error;
    }
    qputenv("LUMADESK_CONFIG", QFile::encodeName(QFileInfo(cameras.directoryFile()).dir().filePath("client.conf")));
    pbase::setEngineKeys(pbase::PBEngineKeys());
    pppp::setDirectoryFile(std::string());
    return QString();
}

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

// Types the account into the sign-in page and waits for the main frame. False when it is not reached.
inline bool globalSignInE2E(QZClient* pClient, const QString& strAccount = kSimEmail,
                            const QString& strPassword = kSimPassword, int iTimeoutMs = 10000) {
    globalTypeSignIn(pClient, strAccount, strPassword);
    return QTest::qWaitFor([pClient] { return pClient->IsMainPage() == 1; }, iTimeoutMs);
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
