#pragma once
// Waiting until every service request the client sent has reached its handler, and what the handlers
// posted has run (pictures decoded on the thread pool included): the point after which a test may check
// that the replies changed nothing.

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

#include "http/QZHttpManager.h"

inline bool globalWaitHttpIdle(int iTimeoutMs = 10000) {
    QCoreApplication::processEvents();  // a request posted by what the test just did goes out first
    const bool bIdle = QTest::qWaitFor([] { return !CQZHttpManager::GetInstance()->HasPendingRequests(); }, iTimeoutMs);
    // A picture of a reply is decoded on the pool and handed back through the event loop.
    const bool bDecoded = QThreadPool::globalInstance()->waitForDone(iTimeoutMs);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return bIdle && bDecoded;
}
