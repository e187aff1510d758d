// The media libraries' module missing: every media entry point fails cleanly (no picture, no input, no
// recording, no sound, no clip, no download) without a crash, and the module found later is used from then on.

#include <QDir>
#include <QFile>
#include <QTest>

#include <atomic>
#include <functional>
#include <memory>

#include "DecodedPicture.h"
#include "PlayerHandler.h"
#include "VideoFixtures.h"
#include "media/AudioCodec.h"
#include "media/FFMediaInput.h"
#include "media/FFVideoDecoder.h"
#include "media/MediaLibrary.h"
#include "media/PBHLSDownloader.h"
#include "media/PBMediaLocalRecord.h"
#include "media/PBMediaPlayer.h"
#include "media/PBPlayerState.h"

using namespace pbase;
using namespace videofixtures;

// One entry point's calls and checks.
using EntryCheck = std::function<void()>;
Q_DECLARE_METATYPE(EntryCheck)

class TestMediaLibrary : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setMediaLibraryModule("lumadesk_media_missing"); }

    // Each media entry point without the module: it asks for the module first and fails as it fails when the
    // media cannot be used, never writing through a null that the stand-ins answer.
    void entryPointFailsWithoutModule_data() {
        QTest::addColumn<EntryCheck>("check");
        QTest::newRow("video decoder") << EntryCheck([] {
            const Stream stream = h264Small();
            std::unique_ptr<PBMediaFrame> frame(makeFrame("cam", stream, 0, 0));
            FFVideoDecoder decoder;
            QCOMPARE(decoder.processVideoFrame(frame.get()), -1);
            QVERIFY(!decoder.initFFmpeg());
        });
        QTest::newRow("media input") << EntryCheck([] {
            FFMediaInput input;
            QCOMPARE(input.open(path("clip10.mp4").c_str(), nullptr, nullptr), AVERROR(ENOSYS));
            QVERIFY(!input.context());
        });
        QTest::newRow("AAC encoder") << EntryCheck([] {
            AACEncoder encoder;
            char pcm[2048] = {};
            char encoded[4096];
            int encodedLength = sizeof encoded;
            encoder.process(pcm, sizeof pcm, encoded, &encodedLength);
            QCOMPARE(encodedLength, 0);
        });
        QTest::newRow("AAC decoder") << EntryCheck([] {
            QFile file(QString::fromStdString(path("tone_16k.aac")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray aac = file.read(512);
            AACDecoder decoder;
            char pcm[8192];
            int pcmLength = sizeof pcm;
            decoder.process(aac.constData(), int(aac.size()), pcm, &pcmLength);
            QCOMPARE(pcmLength, 0);
        });
        QTest::newRow("local recording") << EntryCheck([] {
            const QByteArray recording = QDir::temp().filePath(QStringLiteral("tst_medialibrary.mp4")).toUtf8();
            auto* record = new PBMediaLocalRecord("cam", recording.constData(), nullptr);
            QVERIFY(!record->startRecord());
            record->release();
            QVERIFY(!QFile::exists(QString::fromUtf8(recording)));
        });
        // The player is not set up, its calls do nothing, and it reports nothing. Its open refuses at its own
        // check of the module, before it makes anything, and says so.
        QTest::newRow("clip player") << EntryCheck([] {
            PlayerHandler handler;
            PBMediaPlayer player(path("clip10.mp4").c_str());
            player.setHandler(&handler);
            QVERIFY(!player.open(1.0f));
            QCOMPARE(player.openFailure(), PB_OPEN_FAILURE_NO_MEDIA);
            player.play();
            player.seekToSeconds(2.0);
            player.stop();
            QCOMPARE(handler.callCount(), 0);
        });
        // The player's queues as the player uses them, with every allocation of the stand-ins failing: the
        // flush packet still marks a reset, and a packet that gets no node is dropped, not written through.
        QTest::newRow("player queues") << EntryCheck([] {
            PBPacketQueue queue;
            queue.start();
            QCOMPARE(queue.count(), 0);
            QVERIFY(PBPacketQueue::isFlush(PBPacketQueue::flushPacket()));
            QVERIFY(!PBPacketQueue::isFlush(nullptr));
            QCOMPARE(queue.put(PBPacketQueue::flushPacket()), AVERROR(ENOMEM));
            QCOMPARE(queue.putNull(0), AVERROR(ENOMEM));
            QCOMPARE(queue.count(), 0);
            PBFrameQueue frames(&queue, 3, true);
            QVERIFY(!frames.allocated());
            PBDecoder decoder;
            QVERIFY(!decoder.init(nullptr, &queue, nullptr));
            decoder.destroy();
        });
        QTest::newRow("HLS download") << EntryCheck([] {
            struct : PBHLSDownloaderHandler {
                void onDownloadProgress(const char*, int) override { ++progress; }
                void onDownLoadState(const char*, int code) override { state = code; }
                std::atomic<int> progress{0};
                std::atomic<int> state{1};
            } handler;
            const QByteArray output = QDir::temp().filePath(QStringLiteral("tst_medialibrary_hls.mp4")).toUtf8();
            std::unique_ptr<PBHLSDownloader> downloader(
                PBHLSDownloader::createInstance("https://127.0.0.1:9/list.m3u8", output.constData(), &handler));
            QVERIFY(downloader);
            downloader->start();
            downloader->waitForEnd();
            QCOMPARE(handler.state.load(), AVERROR(ENOSYS));
            QCOMPARE(handler.progress.load(), 0);
            QVERIFY(!QFile::exists(QString::fromUtf8(output)));
        });
    }

    void entryPointFailsWithoutModule() {
        QFETCH(EntryCheck, check);
        setMediaLibraryModule("lumadesk_media_missing");
        QVERIFY(!loadMediaLibrary());
        check();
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
