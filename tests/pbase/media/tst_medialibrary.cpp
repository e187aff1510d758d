// The media libraries' module missing: every media entry point fails cleanly (no picture, no input, no
// recording, no sound) without a crash, and the module found later is used from then on.

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

#include "DecodedPicture.h"
#include "VideoFixtures.h"
#include "media/AudioCodec.h"
#include "media/FFMediaInput.h"
#include "media/FFVideoDecoder.h"
#include "media/MediaLibrary.h"
#include "media/PBMediaLocalRecord.h"

using namespace pbase;
using namespace videofixtures;

class TestMediaLibrary : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setMediaLibraryModule("lumadesk_media_missing"); }

    void entryPointsFailWithoutModule() {
        QVERIFY(!loadMediaLibrary());

        const Stream stream = h264Small();
        std::unique_ptr<PBMediaFrame> frame(makeFrame("cam", stream, 0, 0));
        FFVideoDecoder decoder;
        QCOMPARE(decoder.processVideoFrame(frame.get()), -1);
        QVERIFY(!decoder.initFFmpeg());

        FFMediaInput input;
        QCOMPARE(input.open(path("clip10.mp4").c_str(), nullptr, nullptr), AVERROR(ENOSYS));
        QVERIFY(!input.context());

        AACEncoder encoder;
        char pcm[2048] = {};
        char encoded[4096];
        int encodedLength = sizeof encoded;
        encoder.process(pcm, sizeof pcm, encoded, &encodedLength);
        QCOMPARE(encodedLength, 0);

        const QByteArray recording = QDir::temp().filePath(QStringLiteral("tst_medialibrary.mp4")).toUtf8();
        auto* record = new PBMediaLocalRecord("cam", recording.constData(), nullptr);
        QVERIFY(!record->startRecord());
        record->release();
        QVERIFY(!QFile::exists(QString::fromUtf8(recording)));
    }

    // The shipped module named again: the next entry point loads it and decodes.
    void moduleFoundLaterIsUsed() {
        setMediaLibraryModule(nullptr);
        const Stream stream = h264Small();
        std::unique_ptr<PBMediaFrame> frame(makeFrame("cam", stream, 0, 0));
        FFVideoDecoder decoder;
        QCOMPARE(decoder.processVideoFrame(frame.get()), 0);
        QCOMPARE(globalPackedPicture(*frame).size(), stream.width * stream.height * 3 / 2);
        QVERIFY(loadMediaLibrary());
    }
};

QTEST_GUILESS_MAIN(TestMediaLibrary)
#include "tst_medialibrary.moc"
