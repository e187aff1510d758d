// Names from outside made into one file name inside a folder, and files replaced only once the new content
// is complete.

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include "ReplaceFile.h"
#include "SafeFileName.h"

// The two name functions are checked by tables of input and expected output, the two replacing
// functions on real files in a temporary folder that is removed at the end of its test.
class TestSafeFileName : public QObject {
    Q_OBJECT

private slots:
    void safeName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "Front door"
                               << "Front door";
        // Each refused character becomes one underscore, so the length stays the same: "a/b\c" has
        // five characters and so has "a_b_c".
        QTest::newRow("separators") << "a/b\\c"
                                    << "a_b_c";
        QTest::newRow("refused characters") << "a:b*c?d\"e<f>g|h"
                                            << "a_b_c_d_e_f_g_h";
        // The NUL is appended as a QChar because it would end a C string literal. NUL, tab and
        // 0x7f each turn into an underscore.
        QTest::newRow("control and NUL") << QString("a") + QChar(0) + "b\tc" + QChar(0x7f) << "a_b_c_";
        // A name of dots alone has nothing left once they are dropped, and becomes "_" so that the
        // result is never empty here.
        QTest::newRow("dot") << "."
                             << "_";
        QTest::newRow("dot dot") << ".."
                                 << "_";
        QTest::newRow("leading dots") << "..hidden.name"
                                      << "hidden.name";
        // The leading ".." is dropped and both slashes become underscores. The second ".." stays,
        // harmless without a separator beside it: "_.._etc" is one plain name.
        QTest::newRow("traversal") << "../../etc"
                                   << "_.._etc";
        QTest::newRow("inner dots stay") << "cam.v2"
                                         << "cam.v2";
        QTest::newRow("long") << QString(500, 'x') << QString(DEF_SAFEFILENAME_MAX_LENGTH, 'x');
        // The last character takes two UTF-16 units, so the name is one unit over the limit. A cut
        // exactly at the limit would keep half of the pair; the whole character goes, and the
        // result is one unit shorter than the limit.
        QTest::newRow("surrogate pair not cut")
            << QString(DEF_SAFEFILENAME_MAX_LENGTH - 1, 'x') + QString::fromUtf8("\xF0\x9F\x93\xB7")
            << QString(DEF_SAFEFILENAME_MAX_LENGTH - 1, 'x');
        QTest::newRow("chinese") << QString::fromUtf8("客厅") << QString::fromUtf8("客厅");
    }
    void safeName() {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(globalSafeFileName(name), safe);
    }

    void pathSuffix_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("file") << "/data/ADS/Images/1.png"
                              << "png";
        QTest::newRow("case kept") << "a/b/picture.JPEG"
                                   << "JPEG";
        QTest::newRow("last dot") << "archive.tar.gz"
                                  << "gz";
        QTest::newRow("none") << "/data/ADS/Images/1"
                              << "";
        // Only the part after the last slash counts, or the suffix would be "name/cache/picture".
        QTest::newRow("dot in a folder only") << "/home/user.name/cache/picture"
                                              << "";
        QTest::newRow("trailing dot") << "picture."
                                      << "";
        // A dot at the very start counts like any other, so the whole rest of the name is the
        // suffix.
        QTest::newRow("hidden file") << ".profile"
                                     << "profile";
        QTest::newRow("address path") << "/media/banner_pc.webp"
                                      << "webp";
        QTest::newRow("empty") << ""
                               << "";
    }
    void pathSuffix() {
        QFETCH(QString, path);
        QFETCH(QString, suffix);
        QCOMPARE(globalGetPathSuffix(path), suffix);
    }

    void replacingKeepsTheOldFileOnFailure() {
        QTemporaryDir dir;
        const QString strTarget = dir.filePath("clip.mp4");
        QFile old(strTarget);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        // Closing writes the buffered bytes to disk, so the calls below meet a complete old file.
        old.close();
        // A source that cannot be read, and a null image: the old file stays, nothing else is left.
        QVERIFY(!globalCopyFileReplacing(dir.filePath("missing.mp4"), strTarget));
        QVERIFY(!globalSaveImageReplacing(QImage(), dir.filePath("clip.mp4")));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        old.close();
        // The folder listing would show a partly written file left beside the target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"clip.mp4"});

        // A complete copy replaces it.
        QFile source(dir.filePath("source"));
        QVERIFY(source.open(QIODevice::WriteOnly));
        // 3 << 20 is 3145728 bytes, against the 3 bytes of "old", so the size alone tells whether
        // the whole copy took its place.
        source.write(QByteArray(3 << 20, 'n'));
        source.close();
        QVERIFY(globalCopyFileReplacing(dir.filePath("source"), strTarget));
        QCOMPARE(QFileInfo(strTarget).size(), qint64(3 << 20));

        QImage image(16, 9, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(globalSaveImageReplacing(image, dir.filePath("p.jpg")));
        // JPEG does not keep exact pixel values, so the image read back is compared by its size.
        QCOMPARE(QImage(dir.filePath("p.jpg")).size(), QSize(16, 9));
        // A folder that does not exist: no file.
        QVERIFY(!globalSaveImageReplacing(image, dir.filePath("none/p.jpg")));
    }
};

QTEST_MAIN(TestSafeFileName)
#include "tst_safefilename.moc"
