#include "ClientTls.h"

#include <QHostAddress>
#include <QList>
#include <QSslCertificate>
#include <QSslSocket>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <memory>
#include <mutex>
#include <optional>

#include "ClientConfig.h"
#include "QZHttpManager.h"
#include "log/QZLog.h"

QSslConfiguration globalMakeClientSslConfiguration() {
    // Reading the system's authorities costs a good part of a second, and every HTTPS user of the client
    // asks at start: they are read once per process (again only when the configured bundle changes).
    static std::mutex s_lock;
    static QString s_strCachedBundle;
    static std::optional<QSslConfiguration> s_cached;
    const QString strBundle = CClientConfig::GetInstance().GetPath(QStringLiteral("Tls/ExtraCaBundle"));
    const std::lock_guard<std::mutex> guard(s_lock);
    if (s_cached && s_strCachedBundle == strBundle) {
        return *s_cached;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> listCa = QSslConfiguration::systemCaCertificates();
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
    s_cached = configuration;
    s_strCachedBundle = strBundle;
    return configuration;
}

int globalGetConfiguredTransferTimeoutMs() {
    bool bOk = false;
    const int iValue =
        CClientConfig::GetInstance().GetValue(QStringLiteral("Http/TransferTimeoutMs")).toInt(&bOk);
    return bOk && iValue > 0 ? iValue : DEF_QZHTTP_DEFAULT_TRANSFER_TIMEOUT_MS;
}

namespace {

X509* ToX509(const QSslCertificate& certificate) {
    const QByteArray der = certificate.toDer();
    const unsigned char* pBytes = reinterpret_cast<const unsigned char*>(der.constData());
    return d2i_X509(nullptr, &pBytes, der.size());
}

}  // namespace

bool globalVerifyServerCertificateChain(const QList<QSslCertificate>& listChain, const QString& strHost) {
    if (listChain.isEmpty() || strHost.isEmpty()) {
        return false;
    }
    const std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> pStore(X509_STORE_new(), &X509_STORE_free);
    for (const QSslCertificate& authority : globalMakeClientSslConfiguration().caCertificates()) {
        if (X509* pAuthority = ToX509(authority)) {
            X509_STORE_add_cert(pStore.get(), pAuthority);
            X509_free(pAuthority);
        }
    }
    const std::unique_ptr<X509, decltype(&X509_free)> pLeaf(ToX509(listChain.first()), &X509_free);
    const auto freeStack = [](STACK_OF(X509) * pStack) { sk_X509_pop_free(pStack, X509_free); };
    const std::unique_ptr<STACK_OF(X509), decltype(freeStack)> pIntermediates(sk_X509_new_null(), freeStack);
    const std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> pContext(X509_STORE_CTX_new(),
                                                                                   &X509_STORE_CTX_free);
    if (!pStore || !pLeaf || !pIntermediates || !pContext) {
        return false;
    }
    for (int i = 1; i < listChain.size(); ++i) {
        if (X509* pCertificate = ToX509(listChain[i])) {
            sk_X509_push(pIntermediates.get(), pCertificate);
        }
    }
    if (X509_STORE_CTX_init(pContext.get(), pStore.get(), pLeaf.get(), pIntermediates.get()) != 1) {
        return false;
    }
    X509_VERIFY_PARAM* pParam = X509_STORE_CTX_get0_param(pContext.get());
    X509_VERIFY_PARAM_set_purpose(pParam, X509_PURPOSE_SSL_SERVER);
    const QByteArray host = strHost.toUtf8();
    const bool bAddress = !QHostAddress(strHost).isNull();
    const int iSet = bAddress ? X509_VERIFY_PARAM_set1_ip_asc(pParam, host.constData())
                              : X509_VERIFY_PARAM_set1_host(pParam, host.constData(), size_t(host.size()));
    return iSet == 1 && X509_verify_cert(pContext.get()) == 1;
}
