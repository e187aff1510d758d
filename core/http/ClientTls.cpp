#include "ClientTls.h"

#include <QList>
#include <QSslCertificate>
#include <QSslSocket>

#include "ClientConfig.h"
#include "QZHttpManager.h"
#include "log/QZLog.h"

QSslConfiguration globalMakeClientSslConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> listCa = QSslConfiguration::systemCaCertificates();
    const QString strBundle = CClientConfig::GetInstance().GetPath(QStringLiteral("Tls/ExtraCaBundle"));
    if (!strBundle.isEmpty()) {
        const QList<QSslCertificate> listExtra = QSslCertificate::fromPath(strBundle, QSsl::Pem);
        if (listExtra.isEmpty()) {
            QZ_LOG(L"Network.log", enum_log_level_error, "ClientTls", "extra CA bundle unreadable: %s",
                   qPrintable(strBundle));
        }
        listCa += listExtra;
    }
    configuration.setCaCertificates(listCa);
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    return configuration;
}

int globalGetConfiguredTransferTimeoutMs() {
    bool bOk = false;
    const int iValue =
        CClientConfig::GetInstance().GetValue(QStringLiteral("Http/TransferTimeoutMs")).toInt(&bOk);
    return bOk && iValue > 0 ? iValue : DEF_QZHTTP_DEFAULT_TRANSFER_TIMEOUT_MS;
}
