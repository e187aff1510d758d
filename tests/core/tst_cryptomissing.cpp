// libcrypto's module missing: every caller of a cipher, digest, random bytes or certificate check fails as
// it fails when the cipher fails (an empty text, false, -1, no bytes, the chain not trusted), never a
// success; the module found later is used from then on, DES's provider included.
#include <QCoreApplication>
#include <QSslCertificate>
#include <QTest>

#include <cstdlib>
#include <cstring>

#include "ClientConfig.h"
#include "GlobalCrypto.h"
#include "PBAuth.h"
#include "PBCrypto.h"
#include "crypto/CryptoLibrary.h"
#include "http/ClientTls.h"

namespace {

QList<QSslCertificate> SimServiceChain() {
    return QSslCertificate::fromPath(QCoreApplication::applicationDirPath() + QStringLiteral("/sim-ca/server.crt"));
}

// The fixture values of tst_globalcrypto and tst_pbcrypto.
const char kDesPlain[] = "abcdefgh";
const char kDesCipher[] = "RrH9y05xVzc=";

}  // namespace

class TestCryptoMissing : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(CClientConfig::GetInstance().IsLoaded());
        QCOMPARE(SimServiceChain().size(), 1);
        pbase::setEngineKeys({"test-digest-text", "Q", "default"});
        platform::setCryptoLibraryModule("lumadesk_crypto_missing");
    }

    void callersFailWithoutModule() {
        QVERIFY(!platform::loadCryptoLibrary());

        unsigned char* pDigest = nullptr;
        unsigned int uiLength = 0;
        QCOMPARE(globalOpenSSLHmac("sha256", "key", "message", &pDigest, &uiLength), -1);
        QVERIFY(!pDigest);
        QVERIFY(globalHashPassword(QStringLiteral("secret")).isEmpty());
        QVERIFY(globalHmacSha1Base64("seq=1&userid=7", "tok123&sec456").isEmpty());
        QVERIFY(globalDesEncryptString(QString::fromLatin1(kDesPlain)).isEmpty());
        QVERIFY(globalDesDecryptString(QString::fromLatin1(kDesCipher)).isEmpty());
        QByteArray cipher(16, 'x');
        QByteArray plain;
        QVERIFY(!globalAesDecrypt(cipher, plain, QStringLiteral("key")));
        QVERIFY(plain.isEmpty());
        std::string devicePassword = "stale";
        QVERIFY(
            !globalDecryptDevicePassword("801509C62DC46E299786616BA461680F", "RAZX123456789ABCDEFG", devicePassword));
        QVERIFY(devicePassword.empty());
        unsigned char aesOut[16] = {};
        QCOMPARE(globalAesDecryptBlocks(reinterpret_cast<const unsigned char*>("0123456789abcdef"),
                                        reinterpret_cast<const unsigned char*>("0123456789abcdef"), aesOut),
                 0);

        unsigned char* mac = nullptr;
        unsigned macLength = 0;
        QCOMPARE(pbase::hmacByName("sha1", "key", 3, "message", 7, &mac, &macLength), -1);
        QVERIFY(!mac);
        QVERIFY(pbase::makeAuthDigest("ABCDEFGHIJKLMNO", "secret").empty());
        char text[8];
        std::memset(text, 'x', sizeof text);
        QCOMPARE(pbase::base64Encode("abc", 3, text), 0);
        QCOMPARE(text[0], '\0');
        char block[16] = {};
        QCOMPARE(pbase::aesDecryptBlocks("0123456789abcdef", 16, block, "0123456789abcdef"), 0);
        QVERIFY(pbase::makeNonce(15).empty());

        // No store without libcrypto: the simulated service's certificate, issued by the configured
        // authority, is not trusted.
        QVERIFY(!globalVerifyServerCertificateChain(SimServiceChain(), QStringLiteral("127.0.0.1")));
    }

    // The shipped module named again: the next caller loads it and every one works.
    void moduleFoundLaterIsUsed() {
        platform::setCryptoLibraryModule(nullptr);
        QCOMPARE(globalDesEncryptString(QString::fromLatin1(kDesPlain)), QString::fromLatin1(kDesCipher));
        QCOMPARE(globalDesDecryptString(QString::fromLatin1(kDesCipher)), QString::fromLatin1(kDesPlain));
        QCOMPARE(globalHmacSha1Base64("seq=1&userid=7", "tok123&sec456"),
                 QStringLiteral("uHoWH4hDeFLGWw1cidwpU2/VmTM="));
        QCOMPARE(pbase::makeAuthDigest("ABCDEFGHIJKLMNO", "secret"), std::string("+uii8z20pswmVr3"));
        QCOMPARE(pbase::makeNonce(15).size(), size_t(15));
        std::string devicePassword;
        QVERIFY(
            globalDecryptDevicePassword("801509C62DC46E299786616BA461680F", "RAZX123456789ABCDEFG", devicePassword));
        QCOMPARE(QString::fromStdString(devicePassword).left(15), QStringLiteral("Dev1cePassw0rd!"));
        QVERIFY(globalVerifyServerCertificateChain(SimServiceChain(), QStringLiteral("127.0.0.1")));
        QVERIFY(!globalVerifyServerCertificateChain(SimServiceChain(), QStringLiteral("192.0.2.1")));
    }
};

QTEST_GUILESS_MAIN(TestCryptoMissing)
#include "tst_cryptomissing.moc"
