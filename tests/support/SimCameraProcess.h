#pragma once
// Test equipment: runs lumadesk-sim-camera for one test program. It copies the build's client.conf
// (LUMADESK_CONFIG) into a private folder, so that the P2P directory file is the test's own, hands the
// RAZ keys of that file to the engine, writes the fixture, starts the simulator, points the PPPP layer at
// the directory and offers the simulator's control interface as blocking calls.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "EndsWithTest.h"
#include "PBAuth.h"
#include "pppp/PPPP_API.h"

class SimCameraProcess {
public:
    ~SimCameraProcess() { stop(); }

    // Empty on success, else what went wrong.
    QString start(const QString& program, const QByteArray& fixtureJson) {
        if (!m_dir.isValid()) {
            return "no temporary folder";
        }
        const QString config = m_dir.filePath("client.conf");
        if (!QFile::copy(qEnvironmentVariable("LUMADESK_CONFIG"), config)) {
            return "cannot copy LUMADESK_CONFIG";
        }
        const QSettings settings(config, QSettings::IniFormat);
        keys.digestText = settings.value("Keys/RazDigestText").toString().toStdString();
        keys.mediaKeySuffix = settings.value("Keys/MediaKeySuffix").toString().toStdString();
        keys.defaultP2PKey = settings.value("Keys/DefaultP2PKey").toString().toStdString();
        pbase::setEngineKeys(keys);
        QFile fixture(m_dir.filePath("cameras.json"));
        if (!fixture.open(QIODevice::WriteOnly) || fixture.write(fixtureJson) != fixtureJson.size()) {
            return "cannot write the fixture";
        }
        fixture.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        globalEndWithTest(m_process);
        m_process.start(program, {"--config", config, "--fixture", fixture.fileName(), "--talk-dir", talkDir()});
        if (!m_process.waitForStarted()) {
            return "the simulator did not start";
        }
        QElapsedTimer timer;
        timer.start();
        while (!m_process.canReadLine() && timer.elapsed() < 10000) {
            m_process.waitForReadyRead(100);
        }
        const QString ready = QString::fromUtf8(m_process.readLine()).trimmed();
        m_control = static_cast<quint16>(ready.section("control=", 1).toUInt());
        if (!ready.startsWith("ready ") || m_control == 0) {
            return "the simulator said: " + ready;
        }
        pppp::setDirectoryFile(directoryFile().toStdString());
        return QString();
    }

    // Ends the simulator through its control interface; false when it did not end in time.
    bool stop() {
        if (m_process.state() == QProcess::NotRunning) {
            return true;
        }
        control("quit");
        return m_process.waitForFinished(5000);
    }

    // One control command; its answer line, or "" when the simulator did not answer.
    QString control(const QString& line) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_control);
        if (!socket.waitForConnected(3000)) {
            return QString();
        }
        socket.write((line + "\n").toUtf8());
        while (!socket.canReadLine() && socket.waitForReadyRead(3000)) {
        }
        return QString::fromUtf8(socket.readLine()).trimmed();
    }

    // The values of "stats DID" by name, all from one reply.
    QMap<QString, QString> stats(const QString& did) {
        QMap<QString, QString> values;
        for (const QString& word : control(QStringLiteral("stats %1").arg(did)).split(' ')) {
            if (word.contains('=')) {
                values.insert(word.section('=', 0, 0), word.section('=', 1));
            }
        }
        return values;
    }

    // A counter of "stats DID", or -1.
    int counter(const QString& did, const QString& name) {
        return stats(did).value(name, QStringLiteral("-1")).toInt();
    }

    QString directoryFile() const { return m_dir.filePath("p2p-directory.txt"); }
    QString talkDir() const { return m_dir.filePath("talk"); }

    pbase::PBEngineKeys keys;  // as read from the configuration

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_control = 0;
};

// The simulator's camera fixture as the build installs it; empty when it cannot be read.
inline QJsonObject globalSimCameraFixture() {
    QFile fixture(QCoreApplication::applicationDirPath() + QStringLiteral("/sim-fixtures/cameras.json"));
    return fixture.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(fixture.readAll()).object() : QJsonObject();
}

// Starts the cameras given (a fixture of the simulator's form) and points the client's configuration at the
// simulator's copy, which names its P2P directory; the engine keeps the client's own P2P settings until the
// camera-state manager configures it. Empty on success, else what went wrong.
inline QString globalStartSimCameras(SimCameraProcess& cameras, const QJsonObject& fixture) {
    if (fixture.isEmpty()) {
        return QStringLiteral("cannot read the camera fixture");
    }
    const QString error = cameras.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lumadesk-sim-camera"),
                                        QJsonDocument(fixture).toJson());
    if (!error.isEmpty()) {
        return error;
    }
    qputenv("LUMADESK_CONFIG", QFile::encodeName(QFileInfo(cameras.directoryFile()).dir().filePath("client.conf")));
    pbase::setEngineKeys(pbase::PBEngineKeys());
    pppp::setDirectoryFile(std::string());
    return QString();
}

// The same with the simulator's own camera fixture, changed first by fnEdit when given.
inline QString globalStartSimCameras(SimCameraProcess& cameras,
                                     const std::function<void(QJsonObject&)>& fnEdit = nullptr) {
    QJsonObject fixture = globalSimCameraFixture();
    if (fnEdit && !fixture.isEmpty()) {
        fnEdit(fixture);
    }
    return globalStartSimCameras(cameras, fixture);
}
