#include "ClientTls.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QSslCertificate>
#include <QSslSocket>
#include <QTimer>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "ClientConfig.h"
#include "QZHttpManager.h"
#include "crypto/CryptoLibrary.h"
#include "log/QZLog.h"

namespace {

// The longest a held reading waits for its release.
const int kHeldReadingLongestMs = 3000;

// The authorities read once per process (again only when the configured bundle changes), and the reading
// that globalStartLoadingClientTls runs on its own thread.
struct STRU_TRUST_STATE {
    std::mutex lock;
    std::condition_variable loaded;
    bool bLoading = false;
    // A held reading: asked for, its thread not started yet.
    bool bHeld = false;
    QString strBundle;
    std::optional<QSslConfiguration> configuration;
    std::thread worker;
    // Callers of globalWhenClientTlsReady waiting for the reading, in the order of their calls.
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> listWaiting;
    // A process that ends without taking its application object down (exit() when the X server goes away)
    // ends the reading here, before the thread's object goes with the process's statics.
    ~STRU_TRUST_STATE() {
        if (worker.joinable()) {
            worker.join();
        }
    }
};

STRU_TRUST_STATE& TrustState() {
    static STRU_TRUST_STATE s_state;
    return s_state;
}

QString ConfiguredBundle() {
    return CClientConfig::GetInstance().GetPath(QStringLiteral("Tls/ExtraCaBundle"));
}

// The system's authorities plus those of the bundle, peers always verified.
QSslConfiguration ReadTrust(const QString& strBundle) {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> listCa = globalReadSystemAuthorities();
    if (!strBundle.isEmpty()) {
        QFile bundle(strBundle);
        const QList<QSslCertificate> listExtra = bundle.open(QIODevice::ReadOnly)
                                                     ? QSslCertificate::fromData(bundle.readAll(), QSsl::Pem)
                                                     : QList<QSslCertificate>();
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

// On the GUI thread, after the reading has ended.
void RunWaiting() {
    STRU_TRUST_STATE& state = TrustState();
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> listWaiting;
    {
        const std::lock_guard<std::mutex> guard(state.lock);
        listWaiting.swap(state.listWaiting);
    }
    for (const auto& waiting : listWaiting) {
        if (waiting.first) {
            waiting.second();
        }
    }
}

// The reading thread ends before the application object goes.
void JoinTrustWorker() {
    STRU_TRUST_STATE& state = TrustState();
    std::thread worker;
    {
        const std::lock_guard<std::mutex> guard(state.lock);
        worker.swap(state.worker);
    }
    if (worker.joinable()) {
        worker.join();
    }
}

// Starts the reading's thread; state.lock is held.
void StartTrustWorker(STRU_TRUST_STATE& state) {
    state.bHeld = false;
    // A process ended by exit() (the X server's loss) destroys its statics in the reverse order of their
    // making: Qt's TLS globals are made here, on this thread, before the join is registered, so the join
    // runs first and the reading never meets them half destroyed.
    QSslConfiguration::defaultConfiguration();
    static const bool bJoinAtExit = std::atexit(&JoinTrustWorker) == 0;
    Q_UNUSED(bJoinAtExit);
    state.worker = std::thread([strBundle = state.strBundle] {
        QSslConfiguration configuration = ReadTrust(strBundle);
        STRU_TRUST_STATE& trust = TrustState();
        {
            const std::lock_guard<std::mutex> done(trust.lock);
            trust.configuration = std::move(configuration);
            trust.bLoading = false;
        }
        trust.loaded.notify_all();
        QMetaObject::invokeMethod(QCoreApplication::instance(), &RunWaiting, Qt::QueuedConnection);
    });
}

}  // namespace

QList<QSslCertificate> globalReadSystemAuthorities() {
    // The file OpenSSL itself would read: the one the environment names, else the one it was built with;
    // without libcrypto, Qt's reading of the system's authorities.
    QFile file;
    if (platform::loadCryptoLibrary()) {
        const platform::CryptoLibrary& crypto = platform::cryptoLibrary();
        QString strFile = qEnvironmentVariable(crypto.X509_get_default_cert_file_env());
        if (strFile.isEmpty()) {
            strFile = QFile::decodeName(crypto.X509_get_default_cert_file());
        }
        file.setFileName(strFile);
    }
    if (!file.fileName().isEmpty() && file.open(QIODevice::ReadOnly)) {
        const QList<QSslCertificate> listCa = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
        if (!listCa.isEmpty()) {
            return listCa;
        }
    }
    return QSslConfiguration::systemCaCertificates();
}

QSslConfiguration globalMakeClientSslConfiguration() {
    const QString strBundle = ConfiguredBundle();
    STRU_TRUST_STATE& state = TrustState();
    std::unique_lock<std::mutex> guard(state.lock);
    // A caller that needs the trust now does not wait for a held reading's release.
    if (state.bHeld) {
        StartTrustWorker(state);
    }
    state.loaded.wait(guard, [&state] { return !state.bLoading; });
    if (!state.configuration || state.strBundle != strBundle) {
        state.configuration = ReadTrust(strBundle);
        state.strBundle = strBundle;
    }
    return *state.configuration;
}

void globalStartLoadingClientTls(ClientTlsStart eStart) {
    STRU_TRUST_STATE& state = TrustState();
    const std::lock_guard<std::mutex> guard(state.lock);
    if (state.bLoading || state.worker.joinable() || !QCoreApplication::instance()) {
        return;
    }
    state.bLoading = true;
    state.strBundle = ConfiguredBundle();
    qAddPostRoutine(&JoinTrustWorker);
    if (eStart == ClientTlsStart::Held) {
        state.bHeld = true;
        // Requests never wait on a release that does not come (a window that is never painted).
        QTimer::singleShot(kHeldReadingLongestMs, QCoreApplication::instance(), &globalReleaseClientTlsLoading);
        return;
    }
    StartTrustWorker(state);
}

void globalReleaseClientTlsLoading() {
    STRU_TRUST_STATE& state = TrustState();
    const std::lock_guard<std::mutex> guard(state.lock);
    if (state.bHeld) {
        StartTrustWorker(state);
    }
}

void globalWhenClientTlsReady(QObject* pContext, std::function<void()> fn) {
    STRU_TRUST_STATE& state = TrustState();
    {
        const std::lock_guard<std::mutex> guard(state.lock);
        // Calls made after the reading ended but before the earlier ones ran wait behind them.
        if (state.bLoading || !state.listWaiting.empty()) {
            state.listWaiting.emplace_back(pContext, std::move(fn));
            return;
        }
    }
    fn();
}

int globalGetConfiguredTransferTimeoutMs() {
    bool bOk = false;
    const int iValue = CClientConfig::GetInstance().GetValue(QStringLiteral("Http/TransferTimeoutMs")).toInt(&bOk);
    return bOk && iValue > 0 ? iValue : DEF_QZHTTP_DEFAULT_TRANSFER_TIMEOUT_MS;
}

namespace {

X509* ToX509(const QSslCertificate& certificate) {
    const QByteArray der = certificate.toDer();
    const unsigned char* pBytes = reinterpret_cast<const unsigned char*>(der.constData());
    return platform::cryptoLibrary().d2i_X509(nullptr, &pBytes, der.size());
}

void FreeX509(void* pCertificate) {
    platform::cryptoLibrary().X509_free(static_cast<X509*>(pCertificate));
}

}  // namespace

bool globalVerifyServerCertificateChain(const QList<QSslCertificate>& listChain, const QString& strHost) {
    if (listChain.isEmpty() || strHost.isEmpty()) {
        return false;
    }
    // Without libcrypto no store is made: the chain is not trusted.
    const platform::CryptoLibrary& crypto = platform::cryptoLibrary();
    const std::unique_ptr<X509_STORE, decltype(crypto.X509_STORE_free)> pStore(crypto.X509_STORE_new(),
                                                                               crypto.X509_STORE_free);
    for (const QSslCertificate& authority : globalMakeClientSslConfiguration().caCertificates()) {
        if (X509* pAuthority = ToX509(authority)) {
            crypto.X509_STORE_add_cert(pStore.get(), pAuthority);
            crypto.X509_free(pAuthority);
        }
    }
    const std::unique_ptr<X509, decltype(crypto.X509_free)> pLeaf(ToX509(listChain.first()), crypto.X509_free);
    // OpenSSL's typed stack of certificates is its untyped one.
    const auto freeStack = [](OPENSSL_STACK* pStack) {
        platform::cryptoLibrary().OPENSSL_sk_pop_free(pStack, &FreeX509);
    };
    const std::unique_ptr<OPENSSL_STACK, decltype(freeStack)> pIntermediates(crypto.OPENSSL_sk_new_null(), freeStack);
    const std::unique_ptr<X509_STORE_CTX, decltype(crypto.X509_STORE_CTX_free)> pContext(crypto.X509_STORE_CTX_new(),
                                                                                         crypto.X509_STORE_CTX_free);
    if (!pStore || !pLeaf || !pIntermediates || !pContext) {
        return false;
    }
    for (int i = 1; i < listChain.size(); ++i) {
        if (X509* pCertificate = ToX509(listChain[i])) {
            crypto.OPENSSL_sk_push(pIntermediates.get(), pCertificate);
        }
    }
    if (crypto.X509_STORE_CTX_init(pContext.get(), pStore.get(), pLeaf.get(),
                                   reinterpret_cast<STACK_OF(X509)*>(pIntermediates.get())) != 1) {
        return false;
    }
    X509_VERIFY_PARAM* pParam = crypto.X509_STORE_CTX_get0_param(pContext.get());
    crypto.X509_VERIFY_PARAM_set_purpose(pParam, X509_PURPOSE_SSL_SERVER);
    const QByteArray host = strHost.toUtf8();
    const bool bAddress = !QHostAddress(strHost).isNull();
    const int iSet = bAddress ? crypto.X509_VERIFY_PARAM_set1_ip_asc(pParam, host.constData())
                              : crypto.X509_VERIFY_PARAM_set1_host(pParam, host.constData(), size_t(host.size()));
    return iSet == 1 && crypto.X509_verify_cert(pContext.get()) == 1;
}
