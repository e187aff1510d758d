// Replays every kept input of one fuzz target (crashers and hand-made malformed inputs) through its fuzz
// entry in the normal build. Built once per target, with FUZZ_FIXTURES naming that target's folder.
#include <QDir>
#include <QFile>
#include <QtTest>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

class TestFuzzFixtures : public QObject {
    Q_OBJECT
private slots:
    void replay_data() {
        QTest::addColumn<QString>("path");
        const QDir folder(QStringLiteral(FUZZ_FIXTURES));
        const QStringList names = folder.entryList(QDir::Files, QDir::Name);
        QVERIFY(!names.isEmpty());
        for (const QString& name : names) {
            QTest::newRow(qPrintable(name)) << folder.filePath(name);
        }
    }
    void replay() {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size())),
                 0);
    }
};

// The reply parsers' objects need a widget application, as in the client.
#ifdef FUZZ_FIXTURES_GUI
QTEST_MAIN(TestFuzzFixtures)
#else
QTEST_GUILESS_MAIN(TestFuzzFixtures)
#endif
#include "tst_fuzz_fixtures.moc"
