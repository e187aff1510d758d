#pragma once
// The TLS settings and transfer timeout every HTTP client of the program uses: the system's CAs plus the
// extra bundle that client.conf names ([Tls] ExtraCaBundle), peers always verified, and the transfer
// timeout of [Http] TransferTimeoutMs.

#include <QSslConfiguration>

#include <functional>

class QObject;

// The client's TLS settings. Never without the authorities: while globalStartLoadingClientTls reads them
// this waits for the reading to end, and when nothing has read them yet they are read now.
QSslConfiguration globalMakeClientSslConfiguration();
// The system's authorities, each once: OpenSSL's default bundle file (the one SSL_CERT_FILE names, if set)
// when it holds any, else Qt's scan of the system's certificate folders, which reads most of them twice
// (under their own name and their hash) and so takes twice as long.
QList<QSslCertificate> globalReadSystemAuthorities();
enum class ClientTlsStart {
    Now,
    // Everything waits for the authorities as for a running reading, but the thread starts only at
    // globalReleaseClientTlsLoading, when a caller of globalMakeClientSslConfiguration needs them first, or
    // at the latest 3 s later.
    Held,
};
// Starts reading the authorities on a thread of their own (reading the system's store takes a good part of
// the start-up otherwise). Called once on the GUI thread, once the application object exists.
void globalStartLoadingClientTls(ClientTlsStart eStart = ClientTlsStart::Now);
// Starts a held reading's thread; nothing when no reading is held.
void globalReleaseClientTlsLoading();
// Runs fn on the GUI thread once the authorities are read: at once when no reading is running, else when
// the running one ends, in the order of the calls; never when pContext is gone by then. For senders that
// must not wait on the GUI thread.
void globalWhenClientTlsReady(QObject* pContext, std::function<void()> fn);
// [Http] TransferTimeoutMs when it is a positive number, else the built-in default.
int globalGetConfiguredTransferTimeoutMs();
// Whether a server's certificate chain (leaf first) verifies, for the host name or address, against the
// same authorities as globalMakeClientSslConfiguration: for clients that verify outside Qt's sockets (the
// embedded browser).
bool globalVerifyServerCertificateChain(const QList<QSslCertificate>& listChain, const QString& strHost);
