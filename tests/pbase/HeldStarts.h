#pragma once
// Two playback starts sent before the simulated camera carried out the first, as a camera answers a start
// late: the camera holds its starts, then plays the first spot for a while, then the second. Of the frames
// the transport hands on, none may be of the first spot, and the second spot's must come.
//
//   checkSecondStartBeforeTheFirst(m_sim, m_engine, connectedCamera, g_handler);
//
// The handler is the test's own: its video frames (with their timestamp) under its mutex.

#include <QDateTime>
#include <QTest>

#include <algorithm>
#include <mutex>

#include "P2PEngine.h"
#include "PBaseDefine.h"
#include "SimCameraProcess.h"

template <typename Handler>
void checkSecondStartBeforeTheFirst(SimCameraProcess& sim, pbase::P2PEngine* engine, pbase::PBCamera* camera,
                                    Handler& handler) {
    const QString did = QString::fromStdString(camera->cameraID);
    QCOMPARE(sim.control(QStringLiteral("holdstarts %1 1").arg(did)), QStringLiteral("ok"));
    handler.clear();
    const int64_t first = QDateTime::fromString("2026-11-30T08:15:00Z", Qt::ISODate).toSecsSinceEpoch();
    const int64_t second = first + 60;
    QCOMPARE(engine->startVideo(camera, first, pbase::PB_VIDEO_QUALITY_HD), 0);
    QCOMPARE(engine->startVideo(camera, second, pbase::PB_VIDEO_QUALITY_HD), 0);
    QTRY_COMPARE(sim.counter(did, "held"), 2);
    const int sent = sim.counter(did, "video");
    QCOMPARE(sim.control(QStringLiteral("releasestart %1").arg(did)), QStringLiteral("ok 1"));
    QTRY_VERIFY_WITH_TIMEOUT(sim.counter(did, "video") >= sent + 10, 10000);
    QCOMPARE(sim.control(QStringLiteral("holdstarts %1 0").arg(did)), QStringLiteral("ok"));
    // The frames handed on of the second spot (or of the first).
    const auto handed = [&handler, second](bool bSecond) {
        std::lock_guard<std::mutex> guard(handler.mutex);
        return std::count_if(handler.video.begin(), handler.video.end(), [&](const auto& frame) {
            return (int64_t(frame.timestamp) >= second) == bSecond;
        });
    };
    QTRY_VERIFY_WITH_TIMEOUT(handed(true) >= 5, 10000);
    QCOMPARE(handed(false), 0);
}
