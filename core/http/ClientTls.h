#pragma once
// The TLS settings and transfer timeout every HTTP client of the program uses: the system's CAs plus the
// extra bundle that client.conf names ([Tls] ExtraCaBundle), peers always verified, and the transfer
// timeout of [Http] TransferTimeoutMs.

#include <QSslConfiguration>

QSslConfiguration globalMakeClientSslConfiguration();
// [Http] TransferTimeoutMs when it is a positive number, else the built-in default.
int globalGetConfiguredTransferTimeoutMs();
// Whether a server's certificate chain (leaf first) verifies, for the host name or address, against the
// same authorities as globalMakeClientSslConfiguration: for clients that verify outside Qt's sockets (the
// embedded browser).
bool globalVerifyServerCertificateChain(const QList<QSslCertificate>& listChain, const QString& strHost);
