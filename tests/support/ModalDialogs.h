#pragma once
// Answers the modal dialogs an action opens, one after the other, as a user would: Qt's folder chooser and
// save dialog (non-native) and the client's common message box.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>
#include <memory>

using typeModalHandler = std::function<void(QWidget*)>;

// Runs start(), which may open modal dialogs one after another, and hands each new one, in order, to the
// next handler. True when every handler ran within the timeout and no other dialog opened. A dialog that
// is still open when the time is up, or that comes after the last handler, is rejected, so that a test
// fails instead of hanging in the dialog's event loop.
inline bool globalWithModalDialogs(const std::function<void()>& start, const QList<typeModalHandler>& handlers,
                                   int iTimeoutMs = 10000) {
    struct State {
        QList<typeModalHandler> handlers;
        int iHandled = 0;
        bool bUnexpected = false;
        QPointer<QWidget> pLast;
        bool bDone = false;
        QElapsedTimer clock;
        int iTimeoutMs = 0;
    };
    auto state = std::make_shared<State>();
    state->handlers = handlers;
    state->iTimeoutMs = iTimeoutMs;
    state->clock.start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [state, poll]() {
        if (state->bDone) {
            return;
        }
        QWidget* pModal = QApplication::activeModalWidget();
        if (pModal && pModal->isVisible()) {
            if (pModal != state->pLast && state->iHandled < state->handlers.size()) {
                state->pLast = pModal;
                state->handlers[state->iHandled++](pModal);
            } else if (state->clock.elapsed() > state->iTimeoutMs ||
                       (pModal != state->pLast && state->iHandled == state->handlers.size())) {
                qWarning("an unexpected dialog is rejected: %s", pModal->metaObject()->className());
                state->bUnexpected = true;
                QMetaObject::invokeMethod(pModal, "reject");
            }
        }
        if (state->clock.elapsed() < 2 * state->iTimeoutMs) {
            QTimer::singleShot(20, *poll);
        }
    };
    QTimer::singleShot(20, *poll);
    start();
    const bool bAll = QTest::qWaitFor([&] { return state->iHandled == state->handlers.size(); }, iTimeoutMs);
    state->bDone = true;
    *poll = nullptr;  // breaks the cycle once no timer holds it
    return bAll && !state->bUnexpected;
}

// The text of a common message box (plain or HTML).
inline QString globalCommonDlgText(QWidget* pDialog) {
    auto* pBrowser = pDialog->findChild<QTextBrowser*>("textBrowser");
    auto* pLabel = pDialog->findChild<QLabel*>("label");
    if (pBrowser && pBrowser->isVisibleTo(pDialog)) {
        return pBrowser->toPlainText();
    }
    return pLabel ? pLabel->text() : QString();
}

// Clicks a button of the common message box: "pushButton_OK" or "pushButton_Cancel".
inline typeModalHandler globalClickCommonDlg(const char* szButton, QString* pText = nullptr, bool bTick = false) {
    const QString strButton = QLatin1String(szButton);
    return [strButton, pText, bTick](QWidget* pDialog) {
        if (pText) {
            *pText = globalCommonDlgText(pDialog);
        }
        if (bTick) {
            if (auto* pBox = pDialog->findChild<QAbstractButton*>("checkBox")) {
                pBox->setChecked(true);
            }
        }
        if (auto* pButton = pDialog->findChild<QPushButton*>(strButton)) {
            pButton->click();
        }
    };
}

// Answers Qt's folder chooser with the folder ("" cancels it); pStart receives the folder it opened in.
inline typeModalHandler globalAnswerFolderChooser(const QString& strFolder, QString* pStart = nullptr) {
    return [strFolder, pStart](QWidget* pDialog) {
        auto* pChooser = qobject_cast<QFileDialog*>(pDialog);
        if (!pChooser) {
            qWarning("expected a folder chooser, got %s", pDialog->metaObject()->className());
            return;
        }
        if (pStart) {
            *pStart = pChooser->directory().absolutePath();
        }
        if (strFolder.isEmpty()) {
            QMetaObject::invokeMethod(pChooser, "reject");
        } else {
            pChooser->setDirectory(strFolder);
            QMetaObject::invokeMethod(pChooser, "accept");
        }
    };
}

// Answers Qt's save dialog with the path ("" cancels it); pProposed receives the path it proposed.
inline typeModalHandler globalAnswerSaveDialog(const QString& strPath, QString* pProposed = nullptr) {
    return [strPath, pProposed](QWidget* pDialog) {
        auto* pSave = qobject_cast<QFileDialog*>(pDialog);
        if (!pSave) {
            qWarning("expected a save dialog, got %s", pDialog->metaObject()->className());
            return;
        }
        if (pProposed) {
            *pProposed = pSave->selectedFiles().value(0);
        }
        if (strPath.isEmpty()) {
            QMetaObject::invokeMethod(pSave, "reject");
        } else {
            pSave->selectFile(strPath);
            QMetaObject::invokeMethod(pSave, "accept");
        }
    };
}
