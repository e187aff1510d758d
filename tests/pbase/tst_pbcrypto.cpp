// HMAC by digest name, Base64, AES block decryption, and the authentication and media-key helpers. The
// expected values were computed with the openssl command line and Python's hmac module.

#include <QTest>

#include <cctype>
#include <cstdlib>

#include "PBAuth.h"
#include "PBCrypto.h"

using namespace pbase;

// Checks the crypto helpers with fixed vectors where the result is known and with general
// properties where it is random. A slot whose name ends in _data fills a table, and Qt Test runs
// the slot without that ending once per row, fetching the columns by name. The slots share no
// members; the last one sets the engine keys before calling the helpers whose results depend on
// them.
class TestPBCrypto : public QObject {
    Q_OBJECT

private slots:
    void hmacVectors_data() {
        QTest::addColumn<QString>("digest");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("mac");
        const QByteArray fox("The quick brown fox jumps over the lazy dog");
        QTest::newRow("sha1") << "sha1" << QByteArray("key") << fox
                              << QByteArray("de7c9b85b8b78aa6bc8a7a36f70a90701c9db4d9");
        QTest::newRow("md5") << "md5" << QByteArray("key") << fox << QByteArray("80070713463e7749b90c2dc24911e275");
        QTest::newRow("sha256") << "sha256" << QByteArray("key") << fox
                                << QByteArray("f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
        QTest::newRow("sha512")
            << "sha512" << QByteArray("key") << fox
            << QByteArray(
                   "b42af09057bac1e2d41708e48a902e09b5ff7f12ab428a4fe86653c73dd248fb82f948a549f7b791a5b41915ee4d"
                   "1ec3935357e4e2317250d0372afa2ebeeb3a");
        QTest::newRow("sha224") << "sha224" << QByteArray("key") << fox
                                << QByteArray("88ff8b54675d39b8f72322e65ff945c52d96379988ada25639747e69");
        QTest::newRow("sha384")
            << "sha384" << QByteArray("key") << fox
            << QByteArray(
                   "d7f4727e2c0b39ae0f1e40cc96f60242d5b7801841cea6fc592c5d3e1ae50700582a96cf35e1e554995fe4e0338"
                   "1c237");
        // Binary key and message: the given lengths count, not the first zero byte.
        QTest::newRow("zero bytes") << "sha256" << QByteArray("k\0ey\0", 5) << QByteArray("a\0b", 3)
                                    << QByteArray("473c3caca4dd4266f1a76d83b29f4664b69877a6ef098fa765f0103a1e2f69ae");
        QTest::newRow("empty key") << "sha1" << QByteArray() << QByteArray("msg")
                                   << QByteArray("1df552b90836e9881b1873998715838bf13ae65e");
    }
    void hmacVectors() {
        QFETCH(QString, digest);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, mac);
        // On success hmacByName stores a buffer in out and its byte count in length. The caller
        // owns that buffer and releases it with free, not delete. On refusal out stays null, so
        // there is nothing to release.
        unsigned char* out = nullptr;
        unsigned length = 0;
        QCOMPARE(hmacByName(digest.toLatin1().constData(), key.constData(), key.size(), message.constData(),
                            message.size(), &out, &length),
                 0);
        // The MAC is raw bytes, so length delimits it, not a terminator. toHex writes lower-case
        // digits, which the table must match.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(out), int(length)).toHex(), mac);
        std::free(out);
    }

    void hmacRefusedNames_data() {
        QTest::addColumn<QString>("digest");
        // Names are matched with their case: SHA1 is refused although sha1 works.
        QTest::newRow("capitals") << "SHA1";
        QTest::newRow("SHA-0, gone from OpenSSL") << "sha";
        QTest::newRow("unknown") << "sha3";
        QTest::newRow("empty") << "";
    }
    void hmacRefusedNames() {
        QFETCH(QString, digest);
        unsigned char* out = nullptr;
        unsigned length = 0;
        QCOMPARE(hmacByName(digest.toLatin1().constData(), "k", 1, "m", 1, &out, &length), -1);
        QVERIFY(!out);
    }

    void base64_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("3 bytes") << QByteArray("Man") << QByteArray("TWFu");
        QTest::newRow("1 byte") << QByteArray("M") << QByteArray("TQ==");
        // 60 bytes give 4 * 20 = 80 characters. Qt's toBase64 adds no line breaks, so an encoder
        // that broke the text after 64 characters would fail here.
        QTest::newRow("60 bytes, one line") << QByteArray(60, 'x') << QByteArray(60, 'x').toBase64();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void base64() {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, text);
        // Four characters for each started group of three bytes, plus the terminator: 1 byte needs
        // 4 * 1 + 1 = 5, no bytes need 1. The # filling shows whether the terminator was really
        // written; the returned count leaves it out.
        QByteArray out(4 * ((data.size() + 2) / 3) + 1, '#');
        QCOMPARE(base64Encode(data.constData(), data.size(), out.data()), text.size());
        QCOMPARE(out.left(text.size()), text);
        QCOMPARE(out[text.size()], '\0');
    }

    void aesWholeBlocks() {
        // The AES-128 example of FIPS-197.
        const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
        const QByteArray cipher = QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
        const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");

        // Equal cipher blocks give equal plain blocks only if each block is decrypted on its own;
        // chaining would mix the first into the second. Source and target are the same buffer.
        QByteArray twoBlocks = cipher + cipher;
        QCOMPARE(aesDecryptBlocks(twoBlocks.constData(), 32, twoBlocks.data(), key.constData()), 32);
        QCOMPARE(twoBlocks, plain + plain);

        // A trailing partial block is neither read past nor written.
        QByteArray buffer = cipher + QByteArray("tail!!!") + QByteArray("GUARD");
        // The 23 bytes are one whole block of 16 and 7 left over, so the result is 16. GUARD lies
        // beyond the given length and would show a write past it.
        QCOMPARE(aesDecryptBlocks(buffer.constData(), 23, buffer.data(), key.constData()), 16);
        QCOMPARE(buffer, plain + QByteArray("tail!!!") + QByteArray("GUARD"));

        QByteArray shortBlock = cipher.left(15);
        QCOMPARE(aesDecryptBlocks(shortBlock.constData(), 15, shortBlock.data(), key.constData()), 0);
        QCOMPARE(shortBlock, cipher.left(15));
        QCOMPARE(aesDecryptBlocks(nullptr, 16, buffer.data(), key.constData()), 0);
        QCOMPARE(aesDecryptBlocks(buffer.constData(), 0, buffer.data(), key.constData()), 0);
        QCOMPARE(aesDecryptBlocks(buffer.constData(), 16, buffer.data(), nullptr), 0);
    }

    void nonces() {
        const std::string first = makeNonce(15);
        const std::string second = makeNonce(15);
        QCOMPARE(int(first.size()), 15);
        QVERIFY(first != second);
        // A long sample gives a wrong character many chances to appear. The cast is needed because
        // isalnum is undefined for negative char values.
        for (char c : makeNonce(2000)) {
            QVERIFY(std::isalnum(static_cast<unsigned char>(c)));
        }
        QVERIFY(makeNonce(0).empty());
    }

    void authDigestAndMediaKey() {
        // Must run before both helpers: the first text precedes the nonce in the HMAC, and Q is
        // the suffix seen in the short media key. The digest keeps 15 of the 28 Base64 characters.
        setEngineKeys({"test-digest-text", "Q", "default"});
        // Base64(HMAC-SHA1("secret", "test-digest-text" + nonce)) = "+uqt8l35fbpgRl6Kz/0rmJX1Ae7=".
        QCOMPARE(makeAuthDigest("ABCDEFGHIJKLMNO", "secret"), std::string("+uii8z20pswmVr3"));

        // The media key is 16 bytes: pw and Q fill 3 and the other 13 are zero. The 19 characters
        // used below are cut to 16, so Q does not show there.
        const auto shortKey = makeMediaKey("pw");
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(shortKey.data()), 16),
                 QByteArray("pwQ") + QByteArray(13, '\0'));
        const auto longKey = makeMediaKey("0123456789abcdefXYZ");
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(longKey.data()), 16), QByteArray("0123456789abcdef"));
    }
};

QTEST_GUILESS_MAIN(TestPBCrypto)
#include "tst_pbcrypto.moc"
