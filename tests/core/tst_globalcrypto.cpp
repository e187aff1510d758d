/*
 * Checks the crypto helpers against fixed results: HMAC signatures, password digests, DES for
 * text, AES for media and device passwords, and the conversion of hex digits. initTestCase comes
 * first and compares the configured keys with those the fixtures were made with; if it fails, Qt
 * Test runs none of the other tests. DES is checked both against known ciphertext and by a round
 * trip, because a round trip alone would miss a change that affects both directions alike. The AES
 * helpers are only used to decrypt, so their ciphertext is given as fixtures.
 */
#include <QCryptographicHash>
#include <QImage>
#include <QTest>
#include <QUrl>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "ClientConfig.h"
#include "GlobalCrypto.h"

// Expected values were computed outside the program with the openssl command line, e.g.
//   printf 'seq=1&userid=7' | openssl dgst -sha1 -hmac 'tok123&sec456' -binary | base64
//   printf '%s' "$pw" | openssl dgst -sha256 -hmac "$PasswordHashKey" -binary | base64
//   openssl enc -des-ecb -provider legacy -provider default -K <hex of StringCipherKey> -nopad | base64
//   openssl enc -aes-128-ecb -K <hex of key> -nopad
// with the keys of the build's client.conf.
class TestGlobalCrypto : public QObject {
    Q_OBJECT

private slots:
    // With other keys the digests and ciphertexts would all differ; stopping here names the cause
    // instead of leaving a row of unexplained mismatches.
    void initTestCase() {
        // The fixture values below belong to these keys.
        const CClientConfig& config = CClientConfig::GetInstance();
        QVERIFY(config.IsLoaded());
        QCOMPARE(config.GetValue("Keys/PasswordHashKey"), QString("Lq9b6Rl5Sg5Yl7Jf5Vy9Gs3Pt7Zw0Ot6"));
        QCOMPARE(config.GetValue("Keys/StringCipherKey"), QString("5A3C91E7"));
    }

    // Has to stay the first test: Qt Test runs the slots in the order of declaration, and after
    // any other test that enciphers the first use would be over.
    void firstUseFromManyThreads() {
        // The cipher provider is set up on first use, which may happen on any worker thread.
        std::vector<std::thread> threads;
        // Has its full size before the threads start, so no element moves and each thread writes
        // only to its own one; no lock is needed.
        std::vector<QString> results(8);
        for (size_t i = 0; i < results.size(); ++i) {
            threads.emplace_back([&results, i] { results[i] = globalDesEncryptString("abcdefgh"); });
        }
        // All threads are joined before the first comparison. QCOMPARE returns from the test when
        // it fails, and destroying a std::thread that is not yet joined ends the program.
        for (auto& t : threads)
            t.join();
        for (const QString& r : results)
            QCOMPARE(r, QString("RrH9y05xVzc="));
    }

    void requestSignature_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("device list") << "tok123&sec456"
                                     << "seq=1&userid=7"
                                     << "uHoWH4hDeFLGWw1cidwpU2/VmTM=";
        QTest::newRow("with items")
            << "a1b2c3d4e5f6&0f9e8d7c6b5a"
            << "seq=1&userid=123456789012&uid=RAZX-1-2&start_time=1700000000&end_time=1700086400"
            << "umfL2P0a01fDQq3lPEkDsNzg7Qw=";
        // SHA-1 works on blocks of 64 bytes, and HMAC replaces a longer key by its digest. This
        // row has a key of 100 bytes to go that way.
        QTest::newRow("key over 64 bytes") << QString(100, 'k') << "seq=1&userid=7"
                                           << "Bhvb0uM7vGlzYOawe1Tx7dWVaEo=";
    }
    void requestSignature() {
        QFETCH(QString, key);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(globalHmacSign(key.toLatin1(), message.toLatin1(), true), expected);
    }

    void signatureInAddressIsPercentEncoded() {
        const QString sig = globalHmacSign("tok123&sec456", "seq=1&userid=7", true);
        // A SHA-1 result has 20 bytes, which make 28 Base64 characters with the one "=" at the
        // end.
        QCOMPARE(sig.size(), 28);
        // "/" and "=" of uHoWH4hDeFLGWw1cidwpU2/VmTM= become %2F and %3D
        QCOMPARE(QString::fromLatin1(QUrl::toPercentEncoding(sig)), QString("uHoWH4hDeFLGWw1cidwpU2%2FVmTM%3D"));
        // Base64 may also contain a plus sign, which form decoding turns into a space, so it must
        // be encoded although the signature above has none.
        QCOMPARE(QUrl::toPercentEncoding("+"), QByteArray("%2B"));
    }

    void longKeyEqualsItsDigest() {
        // 65 bytes is the shortest key that HMAC with SHA-1 replaces by its digest. Signing with
        // that digest directly must therefore give the same result.
        const QByteArray longKey(65, 'x');
        const QByteArray digest = QCryptographicHash::hash(longKey, QCryptographicHash::Sha1);
        QCOMPARE(globalHmacSign(longKey, "seq=1&userid=7", true), globalHmacSign(digest, "seq=1&userid=7", true));
    }

    void passwordDigest_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("typical") << "Secret123!"
                                 << "4I/Cq2Z8AMnTNvkHKPY05R2Kgqyju6NxZ7cPG/wN/1U=";
        QTest::newRow("one letter") << "a"
                                    << "4DIZ6/QZ1OntGiEUMh6SX4uWrp6h7J7n5Oez6qDhQl8=";
        QTest::newRow("space and underscore") << "Pass word_9"
                                              << "4I5wKiMChotmD+2HD6QJlFvPkD2Zcf+6rQH/raKUI1c=";
        // The digest is over the GBK bytes (c3dc c2eb, then ASCII), not the UTF-8 ones
        // (openssl dgst -sha256 -hmac of "iconv -t GBK" output).
        QTest::newRow("Chinese, GBK bytes") << "密码Nimbo-9"
                                            << "Y+02gO+KGZIyWEqFODHmIrDVyOVGFRuBddMNiFym/L0=";
    }
    void passwordDigest() {
        QFETCH(QString, password);
        QFETCH(QString, expected);
        const QString digest = globalHashPassword(password);
        QCOMPARE(digest, expected);
        // A SHA-256 result has 32 bytes, which make 44 Base64 characters.
        QCOMPARE(digest.size(), 44);
    }

    void hmacByName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hex");
        QTest::newRow("sha512") << "sha512"
                                << "e477384d7ca229dd1426e64b63ebf2d36ebd6d7e669a6735424e72ea6c01d3f8"
                                   "b56eb39c36d8232f5427999b8d1a3f9cd1128fc69f4d75b434216810fa367e98";
        QTest::newRow("sha256") << "sha256"
                                << "6e9ef29b75fffc5b7abae527d58fdadb2fe42e7219011976917343065f58ed4a";
        QTest::newRow("sha1") << "sha1"
                              << "2088df74d5f2146b48146caf4965377e9d0be3a4";
        QTest::newRow("md5") << "md5"
                             << "4e4748e62b463521f6775fbf921234b5";
        QTest::newRow("sha224") << "sha224"
                                << "a0b5eecae3f74f0561a8da6f389f78f1a3895c8c183c31c1756d7925";
        QTest::newRow("sha384") << "sha384"
                                << "0fd3ae3237be98c64a075b7394989fc6789f31788fada42eada85ee6698bde2f"
                                   "eae20b66271b67544b9062c773b2d86f";
    }
    void hmacByName() {
        QFETCH(QString, name);
        QFETCH(QString, hex);
        unsigned char* out = nullptr;
        unsigned int len = 0;
        // The function returns 0 on success and hands over a new buffer together with its length.
        QCOMPARE(globalOpenSSLHmac(name.toLatin1().constData(), "key", "message", &out, &len), 0);
        QVERIFY(out);
        // A digest may contain zero bytes, so its length is taken from len and not from a
        // terminator.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(out), int(len)).toHex(), hex.toLatin1());
        // The buffer belongs to the caller and has to be released with free, not with delete.
        std::free(out);
    }

    void hmacUnknownDigest_data() {
        QTest::addColumn<QString>("name");
        // Names are matched by case: "sha1" works in hmacByName, while "SHA1" must give -1.
        QTest::newRow("capitals") << "SHA1";
        QTest::newRow("unknown") << "sha3";
        QTest::newRow("sha-0 not offered") << "sha";
    }
    void hmacUnknownDigest() {
        QFETCH(QString, name);
        unsigned char* out = nullptr;
        unsigned int len = 0;
        QCOMPARE(globalOpenSSLHmac(name.toLatin1().constData(), "key", "message", &out, &len), -1);
        // After a failure the pointer is still null, so the caller has nothing to free.
        QVERIFY(!out);
    }

    void hmacSha1Base64() {
        QCOMPARE(globalHmacSha1Base64("hello world", "secret"), QString("Azdu5617v87umGYEOaTYsSUSKlo="));
    }

    void desKnownCiphertext_data() {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("cipher");
        // Eight bytes give exactly one block, so a full block gets no extra block of padding. In
        // the next row the ninth letter needs a second block while the first stays the same, as
        // each block is enciphered by itself.
        QTest::newRow("one block") << "abcdefgh"
                                   << "RrH9y05xVzc=";
        QTest::newRow("two blocks") << "abcdefghi"
                                    << "RrH9y05xVze3h46z3x/R1g==";
        // The text takes 14 bytes in UTF-8 and is filled up to 16, two blocks; the padding must be
        // gone again after decryption.
        QTest::newRow("utf-8") << QString::fromUtf8("Grüße 相机") << "mu3jD/J1hnl5nHT17Aprpg==";
        QTest::newRow("account") << "user@example.com"
                                 << "cecZO8lB0dO1fMUswfIJ5g==";
        QTest::newRow("empty") << ""
                               << "";
    }
    void desKnownCiphertext() {
        QFETCH(QString, plain);
        QFETCH(QString, cipher);
        QCOMPARE(globalDesEncryptString(plain), cipher);
        QCOMPARE(globalDesDecryptString(cipher), plain);
    }

    void desRoundTrip_data() {
        QTest::addColumn<QString>("plain");
        QTest::newRow("path") << "/home/user/Videos/cloud/RAZX-1-2_20240101.mp4";
        QTest::newRow("seven") << "1234567";
        // "é" takes two bytes in UTF-8, so this is 2000 bytes or 250 full blocks, while "seven"
        // leaves one byte of its block to be padded.
        QTest::newRow("long") << QString(1000, QChar(0x00e9));
    }
    void desRoundTrip() {
        QFETCH(QString, plain);
        const QString cipher = globalDesEncryptString(plain);
        QCOMPARE(QByteArray::fromBase64(cipher.toLatin1()).size() % 8, 0);
        QCOMPARE(globalDesDecryptString(cipher), plain);
    }

    void aesMediaFixture() {
        // A 3x2 PNG enciphered with key "MediaPass0123456" after zero padding, behind 4 leading bytes.
        const QByteArray png = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAMAAAACAQMAAACnuvRZAAAAA1BMVEUzZswgIiSpAAAADElEQVQI12NgYGAAAAAEAAEnNCcKAA"
            "AAAElFTkSuQmCC");
        const QByteArray item = QByteArray::fromBase64(
            "AQIDBNRW4HS2RKvXYpoptbQg3UKpeDnpSWoM7GgldWP1/HeOkudI7kjpMQgV3NMq8KL8AqkOngrMR3wqmX/8A7dgzMKkJ5E8Gt4I"
            "vcMGfVFcNV9TOAr47Y3D8sK0VOiLUsBMHA==");
        // AES works on blocks of 16 bytes counted from the start of the ciphertext, so the 4
        // leading bytes must be cut off first or every block would be shifted.
        QByteArray cipher = item.mid(4);
        QByteArray out;
        QVERIFY(globalAesDecrypt(cipher, out, "MediaPass0123456789"));  // only the first 16 characters count
        QCOMPARE(out.size(), 96);
        QCOMPARE(out.left(png.size()), png);
        // The function is not told the length of the plain data, so it cannot remove the zeros.
        // The image still loads, as the check below shows, because a PNG marks its own end.
        QCOMPARE(out.mid(png.size()), QByteArray(96 - png.size(), '\0'));  // padding stays
        const QImage image = QImage::fromData(out);
        QCOMPARE(image.size(), QSize(3, 2));
        QCOMPARE(image.pixel(1, 1), qRgb(0x33, 0x66, 0xCC));
    }

    void aesPadsInPlaceAndAppends() {
        // 20 of the 32 ciphertext bytes of "twenty bytes here!!!" under "abc" (zero-extended key).
        QByteArray cipher = QByteArray::fromBase64("IQXesH2VGeUEz3qfj9fVSDvi/qw=");
        QCOMPARE(cipher.size(), 20);
        QByteArray out("kept");
        // 20 bytes are not a whole number of blocks, so the function extends the caller's own
        // array with 12 zeros to 32. The result is added behind what out already holds, so a
        // caller who wants only the new data must pass an empty array.
        QVERIFY(globalAesDecrypt(cipher, out, "abc"));
        QCOMPARE(cipher.size(), 32);
        QCOMPARE(cipher.mid(20), QByteArray(12, '\0'));
        QCOMPARE(out.size(), 4 + 32);
        // Only the first block was complete, and it gives the 16 characters "twenty bytes her".
        // The second was made of 4 real bytes and 12 zeros, so its content is not compared.
        QCOMPARE(out.left(4 + 16), QByteArray("kepttwenty bytes her"));
    }

    void devicePassword_data() {
        QTest::addColumn<QString>("hex");
        QTest::newRow("upper case") << "801509C62DC46E299786616BA461680F";
        QTest::newRow("lower case") << "801509c62dc46e299786616ba461680f";
        // The 4 bytes after the first block of 16 must not change the result.
        QTest::newRow("longer than one block") << "801509C62DC46E299786616BA461680FDEADBEEF";
    }
    void devicePassword() {
        QFETCH(QString, hex);
        // "Dev1cePassw0rd!x" enciphered under the first 16 characters of the uid.
        std::string result;
        QVERIFY(globalDecryptDevicePassword(hex.toStdString(), "RAZX123456789ABCDEFG", result));
        // The 17 are one block of 16 bytes and a closing zero that counts as part of the string. A
        // caller who compares or joins the result has to allow for that zero.
        QCOMPARE(result.size(), size_t(17));
        QCOMPARE(result.back(), '\0');
        QCOMPARE(QString::fromStdString(result).left(15), QString("Dev1cePassw0rd!"));
    }

    void hexToBytes_data() {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("even") << QByteArray("0aff10") << QByteArray::fromHex("0aff10");
        // The digits are taken in pairs from the left: "0a" gives 0a, and the "f" left over gives
        // 0f.
        QTest::newRow("odd last digit alone") << QByteArray("0af") << QByteArray::fromHex("0a0f");
        // A character that is no hex digit counts as 0 and is not reported as an error, so "zz"
        // becomes 00.
        QTest::newRow("not hex") << QByteArray("zz01") << QByteArray::fromHex("0001");
        QTest::newRow("empty") << QByteArray("") << QByteArray();
    }
    void hexToBytes() {
        QFETCH(QByteArray, hex);
        QFETCH(QByteArray, bytes);
        // The function is not told how large the output is, so the caller must provide the room:
        // one byte for every two digits, rounded up. The longest row needs 3 of the 8.
        unsigned char out[8] = {};
        const int n = globalHexToBytes(hex.constData(), out);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(out), n), bytes);
    }

    void aesBlocksCountsUpToFirstZero() {
        const unsigned char key[16] = {};
        unsigned char in[48] = {};
        unsigned char out[48] = {};
        QCOMPARE(globalAesDecryptBlocks(in, key, out), 16);  // first byte zero: one block
        // No length is passed, so the data counts up to its first zero byte and is rounded up to
        // whole blocks: 17 bytes make 32. The array holds 48 bytes, so a zero is sure to follow.
        std::memset(in, 'a', 17);
        QCOMPARE(globalAesDecryptBlocks(in, key, out), 32);
        // A null input counts as no data and gives 0, unlike an input that begins with a zero
        // byte, which gives one block.
        QCOMPARE(globalAesDecryptBlocks(nullptr, key, out), 0);
    }
};

QTEST_GUILESS_MAIN(TestGlobalCrypto)
#include "tst_globalcrypto.moc"
