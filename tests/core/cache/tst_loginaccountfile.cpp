/*
 * Checks how the last login account is stored and read back: a version, then the enciphered
 * account as Base64 text behind its length. Each test starts without the file, and either saves
 * through the global functions and compares raw bytes, or writes bytes by hand and loads them. A
 * failed load must leave the caller's string as it was and remove a damaged file.
 */
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "DatBytes.h"
#include "GlobalSetting.h"
#include "TestFiles.h"
#include "cache/LoginAccountFile.h"

// Enciphered texts under the string-cipher key of the test configuration, made with the openssl
// command line (DES-ECB, zero padding, Base64).
#define ENC_USER_EXAMPLE_COM "cecZO8lB0dO1fMUswfIJ5g=="

class TestLoginAccountFile : public QObject {
    Q_OBJECT

    QString m_strPath;

private slots:
    // Runs before every test and every data row, so no file is carried over from one to the next.
    void init() {
        m_strPath = globalGetAppDataDir() + "login/Login.dat";
        QFile::remove(m_strPath);
    }

    void savedFileExactBytesAndLoad() {
        globalSaveLastLoginAccount("user@example.com");
        // Version 0, then length 0x18 = 24: the 16 characters of the account fill two DES blocks,
        // and 16 bytes make 24 Base64 characters.
        QCOMPARE(readWholeFile(m_strPath).toHex(), (QByteArray::fromHex("00000000"
                                                                        "18000000") +
                                                    ENC_USER_EXAMPLE_COM)
                                                       .toHex());
        // The remembered account is private to the user.
        QCOMPARE(testFileMode(m_strPath), 0600);
        QCOMPARE(testFileMode(QFileInfo(m_strPath).absolutePath()), 0700);

        QString account;
        QVERIFY(globalLoadLastLoginAccount(account));
        QCOMPARE(account, QString("user@example.com"));
    }

    void emptyAccount() {
        globalSaveLastLoginAccount("user@example.com");
        globalSaveLastLoginAccount(QString());
        // Version 0 and length 0, four bytes each. Saving an empty account overwrites the old one
        // rather than deleting the file, and loading it succeeds with an empty string.
        QCOMPARE(readWholeFile(m_strPath), QByteArray(8, '\0'));
        QString account = "previous";
        QVERIFY(globalLoadLastLoginAccount(account));
        QCOMPARE(account, QString());
    }

    void missingFile() {
        QString account = "untouched";
        QVERIFY(!globalLoadLastLoginAccount(account));
        QCOMPARE(account, QString("untouched"));
        QVERIFY(!QFile::exists(m_strPath));
    }

    void damagedFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("account");  // after the load, starting from "untouched"

        QTest::newRow("bytes after the text")
            << datInt32(0) + datText(QByteArray(ENC_USER_EXAMPLE_COM)) + "x" << true << "user@example.com";
        // Damaged Base64 is not a failure by itself: it deciphers to whatever it gives.
        QTest::newRow("damaged Base64") << datInt32(0) + datText(QByteArray("!!!!")) << true << "";
        QTest::newRow("version 1") << datInt32(1) + datText(QByteArray(ENC_USER_EXAMPLE_COM)) << false << "untouched";
        // Keeps the length field, which still says 24, but only 16 of the characters behind it.
        QTest::newRow("text cut") << datInt32(0) + datText(QByteArray(ENC_USER_EXAMPLE_COM)).left(20) << false
                                  << "untouched";
        QTest::newRow("no text") << datInt32(0) << false << "untouched";
        // All the bytes are present, so it is the length limit that rejects this row, not a short
        // file.
        QTest::newRow("text of 20001 bytes") << datInt32(0) + datText(QByteArray(20001, 'A')) << false << "untouched";
        QTest::newRow("negative length") << datInt32(0) + datInt32(-4) << false << "untouched";
    }

    void damagedFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QVERIFY(writeWholeFile(m_strPath, bytes));
        QString account = "untouched";
        QCOMPARE(globalLoadLastLoginAccount(account), loads);
        QTEST(account, "account");
        QCOMPARE(QFile::exists(m_strPath), loads);
    }
};

QTEST_GUILESS_MAIN(TestLoginAccountFile)
#include "tst_loginaccountfile.moc"
