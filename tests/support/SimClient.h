#pragma once
// The whole client against the simulators, started as the end-to-end runs start it: the simulated service
// (its demo fixture, sections replaced as a run asks), the simulated cameras, the client's configuration
// pointed at both, and the real main window on the screen. Sign-in is left to the run (LoginPageChild.h).

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "CameraShowMgr.h"
#include "GlobalSetting.h"
#include "PBAuth.h"
#include "PBaseCameraStateMgr.h"
#include "QZClient.h"
#include "QZCommonShowDlg.h"
#include "RegionLanguageMgr.h"
#include "SimCameraProcess.h"
#include "SimService.h"
#include "log/QZLog.h"
#include "media/FFMediaInput.h"
#include "pppp/PPPP_API.h"

class CSimClient {
public:
    CSimService m_sim;
    SimCameraProcess m_cameras;
    QZClient* m_pClient = nullptr;

    // The cameras' fixture the simulated cameras start with by default.
    static QJsonObject DefaultCameras() {
        QFile file(CSimService::ProgramFolder() + QStringLiteral("/sim-fixtures/cameras.json"));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }

    // Both steps below. Empty on success, else what went wrong.
    QString Start(const QJsonObject& cameras, const QJsonObject& sections = QJsonObject(),
                  QSize size = QSize(1280, 860)) {
        const QString error = StartSimulators(cameras, sections);
        return error.isEmpty() ? ShowClient(size) : error;
    }

    // Starts the simulators, the service with the sections given (name to value), and points the client's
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
        const QString error = m_cameras.start(CSimService::ProgramFolder() + QStringLiteral("/lumadesk-sim-camera"),
                                              QJsonDocument(cameras).toJson());
        if (!error.isEmpty()) {
            return error;
        }
        qputenv("LUMADESK_CONFIG",
                QFile::encodeName(QFileInfo(m_cameras.directoryFile()).dir().filePath("client.conf")));
        pbase::setEngineKeys(pbase::PBEngineKeys());
        pppp::setDirectoryFile(std::string());
        // Cloud clips and alert clips are fetched from the service, whose certificate authority is the test's.
        pbase::setMediaNetworkOptions(CSimService::CaPath().toStdString(), 15000);
        return QString();
    }

    // The main window of the given size, shown and active, in the language the settings hold.
    QString ShowClient(QSize size = QSize(1280, 860)) {
        CRegionLanguageMgr::GetInstance()->ApplyStartupSettings(qApp);
        LogInit(globalGetLogsDir().toStdWString());
        globalInstallCommonShowDlg();
        CPBaseCameraStateMgr::GetInstance();
        CCameraShowMgr::GetInstance();
        m_pClient = new QZClient(nullptr, {});
        g_pMainWindow = m_pClient;
        globalSetInterfaceMgr(m_pClient);
        m_pClient->Init();
        m_pClient->resize(size);
        m_pClient->show();
        if (!QTest::qWaitForWindowExposed(m_pClient)) {
            return QStringLiteral("the main window was not shown");
        }
        m_pClient->activateWindow();
        return QTest::qWaitForWindowActive(m_pClient) ? QString() : QStringLiteral("the main window was not activated");
    }

    // Closes every camera and the main window, in the client's own shutdown order.
    void Stop() {
        if (ICameraShowMgr* pShows = globalGetCameraShowMgr()) {
            pShows->CloseAll(false);
        }
        delete m_pClient;
        m_pClient = nullptr;
        g_pMainWindow = nullptr;
        globalSetInterfaceMgr(nullptr);
        CPBaseCameraStateMgr::GetInstance()->UnInit();
    }
};
