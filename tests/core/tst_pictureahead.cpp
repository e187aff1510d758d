// Pictures decoded ahead: the decoding runs on a worker thread (the caller goes on while the picture's file
// has not even been written), the picture taken is the file's, handed out once, and a picture whose decoding
// was never begun is decoded when taken. The file read ahead is a pipe: until its reader has opened it,
// opening it to write without blocking fails, and the reader waits for what is written.

#include <QBuffer>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PictureAhead.h"

namespace {

QImage SamplePicture() {
    QImage image(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x * 7, y * 11, (x + y) * 3));
        }
    }
    return image;
}

QByteArray PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Waits until something has the pipe open for reading, and writes the bytes to it then; false when no
// reader came.
bool WriteWhenRead(const QString& strPipe, const QByteArray& bytes) {
    QDeadlineTimer deadline(10000);
    int fd = -1;
    while ((fd = ::open(QFile::encodeName(strPipe).constData(), O_WRONLY | O_NONBLOCK)) < 0) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(5);
    }
    const bool bWritten = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return bWritten;
}

}  // namespace

class TestPictureAhead : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void decodedOnAWorkerThread() {
        const QString strPipe = m_dir.filePath(QStringLiteral("ahead.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(strPipe).constData(), 0600), 0);
        // Decoded on the calling thread, this would wait for a writer that only comes after it.
        globalDecodePictureAhead(strPipe);
        QVERIFY(WriteWhenRead(strPipe, PngBytes(SamplePicture())));
        QCOMPARE(globalTakePicture(strPipe).convertToFormat(QImage::Format_RGB32), SamplePicture());
    }

    void takenOnce() {
        const QString strFile = m_dir.filePath(QStringLiteral("once.png"));
        QVERIFY(SamplePicture().save(strFile));
        globalDecodePictureAhead(strFile);
        // Begun twice, decoded once: the second call finds the first decoding.
        globalDecodePictureAhead(strFile);
        QCOMPARE(globalTakePicture(strFile).convertToFormat(QImage::Format_RGB32), SamplePicture());
        // Taken, the file is read again at the next take: a changed file gives its new picture.
        QImage changed = SamplePicture();
        changed.fill(Qt::red);
        QVERIFY(changed.save(strFile));
        QCOMPARE(globalTakePicture(strFile).convertToFormat(QImage::Format_RGB32), changed);
    }

    void notBegunIsDecodedWhenTaken() {
        const QString strFile = m_dir.filePath(QStringLiteral("later.png"));
        QVERIFY(SamplePicture().save(strFile));
        QCOMPARE(globalTakePicture(strFile).convertToFormat(QImage::Format_RGB32), SamplePicture());
    }

    void missingPictureIsNull() {
        const QString strMissing = m_dir.filePath(QStringLiteral("missing.png"));
        globalDecodePictureAhead(strMissing);
        QVERIFY(globalTakePicture(strMissing).isNull());
        QVERIFY(globalTakePicture(strMissing).isNull());
    }
};

QTEST_GUILESS_MAIN(TestPictureAhead)
#include "tst_pictureahead.moc"
