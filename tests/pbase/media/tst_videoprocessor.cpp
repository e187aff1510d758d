// One camera's video processor: the pacing rule, the filter that keeps complete groups of pictures,
// decoding and delivery on the "VIDEO_DECODE" thread, the overflow trim, stop, and the local-record tap.

#include <QTest>

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "DecodedPicture.h"
#include "VideoFixtures.h"
#include "media/VideoProcessor.h"

using namespace pbase;
using namespace videofixtures;

namespace {

struct Delivery {
    std::string cameraID;
    int seqNumber;
    int width;
    int height;
    int pictureSize;
    int receivedSize;
    std::string thread;
};

// Records every decoded frame; while held, the decode thread waits inside the callback after recording.
class RecordingProcessorHandler : public VideoProcessorHandler {
public:
    void onVideoFrameDecoded(PBMediaFrame* frame) override {
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        std::unique_lock<std::mutex> lock(mutex);
        deliveries.push_back({frame->cameraID, frame->seqNumber, frame->width, frame->height,
                              int(globalPackedPicture(*frame).size()), frame->receivedSize, name});
        cv.notify_all();
        cv.wait(lock, [&] { return !held; });
    }

    bool waitForDeliveries(size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return deliveries.size() >= count; });
    }
    void hold() {
        std::lock_guard<std::mutex> guard(mutex);
        held = true;
    }
    void release() {
        std::lock_guard<std::mutex> guard(mutex);
        held = false;
        cv.notify_all();
    }
    std::vector<int> seqNumbers() {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<int> result;
        for (const Delivery& delivery : deliveries) {
            result.push_back(delivery.seqNumber);
        }
        return result;
    }

    std::mutex mutex;
    std::condition_variable cv;
    std::vector<Delivery> deliveries;
    bool held = false;
};

class RecordingRecorder : public PBLocalRecorder {
public:
    bool startRecord(const std::string&, const char*, PBaseLocalRecodeHandler*) override { return true; }
    bool stopRecord(const std::string&) override { return true; }
    void pushVideoFrame(const std::string& cameraID, const PBMediaFrame* frame) override {
        pushed.push_back({cameraID, frame->seqNumber, QByteArray(frame->data, frame->dataSize)});
    }
    void pushAudioFrame(const std::string&, const PBAudioFrame*) override {}
    struct Pushed {
        std::string cameraID;
        int seqNumber;
        QByteArray payload;
    };
    std::vector<Pushed> pushed;
};

// "I5" an I-frame numbered 5, "P6" a P-frame, "xP6" a P-frame of another camera.
PBMediaFrame* frameFromToken(const QString& token) {
    const bool otherCamera = token.startsWith('x');
    const QString rest = otherCamera ? token.mid(1) : token;
    return makeJunkFrame(otherCamera ? "other" : "cam", rest.startsWith('I'), uint16_t(rest.mid(1).toUInt()));
}

}  // namespace

class TestVideoProcessor : public QObject {
    Q_OBJECT

private slots:
    void pacing_data() {
        QTest::addColumn<uint>("frameStamp");
        QTest::addColumn<uint>("lastStamp");
        QTest::addColumn<uint>("now");
        QTest::addColumn<uint>("lastDecodeTick");
        QTest::addColumn<int>("sleepBefore");
        QTest::addColumn<bool>("decodeNow");
        QTest::addColumn<int>("sleepAfter");
        QTest::addColumn<int>("timestampDiff");

        QTest::newRow("first frame: at once, whatever its stamps")
            << 900u << 0u << 5000u << 0u << 45 << true << 45 << 0;
        QTest::newRow("behind: at once, back in 10 ms") << 40u << 0u << 1060u << 1000u << 45 << true << 10 << 40;
        QTest::newRow("15 ms early: at once, sleep the stamp distance")
            << 40u << 0u << 1025u << 1000u << 10 << true << 40 << 40;
        QTest::newRow("exactly 20 ms early: at once") << 40u << 0u << 1020u << 1000u << 10 << true << 40 << 40;
        QTest::newRow("in time, long distance: sleep at most 45")
            << 60u << 0u << 1050u << 1000u << 10 << true << 45 << 60;
        QTest::newRow("21 ms early: waits half of it") << 40u << 0u << 1019u << 1000u << 10 << false << 10 << 40;
        QTest::newRow("70 ms ahead at once: waits 35") << 70u << 0u << 1000u << 1000u << 10 << false << 35 << 70;
        QTest::newRow("far ahead counts as 70") << 500u << 0u << 1000u << 1000u << 10 << false << 35 << 70;
        QTest::newRow("stamps 960 then 20 are 60 apart") << 20u << 960u << 1060u << 1000u << 10 << true << 45 << 60;
        QTest::newRow("tick wrapped since the last decode") << 40u << 0u << 9u << 0xFFFFFFF0u << 10 << true << 40 << 40;
    }
    void pacing() {
        QFETCH(uint, frameStamp);
        QFETCH(uint, lastStamp);
        QFETCH(uint, now);
        QFETCH(uint, lastDecodeTick);
        QFETCH(int, sleepBefore);
        QFETCH(bool, decodeNow);
        QFETCH(int, sleepAfter);
        QFETCH(int, timestampDiff);
        const PBVideoPacing pacing = paceVideoFrame(frameStamp, lastStamp, now, lastDecodeTick, sleepBefore);
        QCOMPARE(pacing.decodeNow, decodeNow);
        QCOMPARE(pacing.sleepTime, sleepAfter);
        QCOMPARE(pacing.timestampDiff, timestampDiff);
    }

    // The sleep after a pass counts from the pass's start: what the decoding took is not slept again.
    void remainingSleep_data() {
        QTest::addColumn<uint>("passStart");
        QTest::addColumn<uint>("now");
        QTest::addColumn<int>("remaining");
        QTest::newRow("nothing spent yet") << 1000u << 1000u << 40;
        QTest::newRow("15 ms spent decoding") << 1000u << 1015u << 25;
        QTest::newRow("decoding outlasted the sleep") << 1000u << 1050u << 0;
        QTest::newRow("tick wrapped during the pass") << 0xFFFFFFF8u << 2u << 30;
    }
    void remainingSleep() {
        QFETCH(uint, passStart);
        QFETCH(uint, now);
        QFETCH(int, remaining);
        PBVideoPacer pacer;
        pacer.reset();
        // A frame 0 to 20 ms early sets the sleep to its stamp distance, here 40 ms.
        pacer.decoded(0, 500);
        QCOMPARE(pacer.pace(40, 525).sleepTime, 40);
        QCOMPARE(pacer.remainingSleep(passStart, now), remaining);
    }

    // A stream of 25 frames a second, with a given decoding time per frame (and per I-frame, one in 50; and
    // for the first pictures after the first I-frame, slow while a new decoder sets itself up) and
    // arrivals up to a few milliseconds off their 40 ms grid (network jitter), run through the pacing in
    // simulated time as the decode thread runs it (the wait after each pass chosen by the pacer, a frame
    // arriving into the empty queue ending it): once settled, no frame waits longer than one interval plus
    // its decoding after its arrival, however long the stream runs, so decoding time never accumulates into
    // a growing delay; and the thread never wakes for a pass that finds the queue empty, one wake-up a frame
    // as a plain decode loop has.
    void paceKeepsUpWithTheStream_data() {
        QTest::addColumn<int>("decodeMs");
        QTest::addColumn<int>("keyDecodeMs");
        QTest::addColumn<int>("jitterMs");
        QTest::addColumn<int>("firstPicturesMs");
        QTest::newRow("instant") << 0 << 0 << 0 << 0;
        QTest::newRow("8 ms per frame") << 8 << 8 << 0 << 8;
        QTest::newRow("10 ms per frame") << 10 << 10 << 0 << 10;
        QTest::newRow("20 ms per frame (HEVC 1080p on a busy machine)") << 20 << 20 << 0 << 20;
        QTest::newRow("30 ms per frame") << 30 << 30 << 0 << 30;
        QTest::newRow("8 ms, I-frames 60 ms") << 8 << 60 << 0 << 8;
        QTest::newRow("instant, arrivals 0-2 ms late") << 0 << 0 << 2 << 0;
        QTest::newRow("3 ms per frame, arrivals 0-5 ms late") << 3 << 3 << 5 << 3;
        QTest::newRow("8 ms, I-frames 60 ms, arrivals 0-3 ms late") << 8 << 60 << 3 << 8;
        QTest::newRow("8 ms, first pictures 150 ms") << 8 << 8 << 0 << 150;
        QTest::newRow("20 ms, first pictures 200 ms") << 20 << 20 << 0 << 200;
        QTest::newRow("8 ms, first pictures 150 ms, arrivals 0-3 ms late") << 8 << 8 << 3 << 150;
    }
    void paceKeepsUpWithTheStream() {
        QFETCH(int, decodeMs);
        QFETCH(int, keyDecodeMs);
        QFETCH(int, jitterMs);
        QFETCH(int, firstPicturesMs);
        const int frames = 1000;
        const uint32_t interval = 40;
        const uint32_t firstArrival = 5000;
        PBVideoPacer pacer;
        pacer.reset();
        uint32_t now = firstArrival;
        int next = 0;
        uint32_t worstDelay = 0;
        int emptyPasses = 0;
        auto arrival = [&](int frame) {
            return firstArrival + uint32_t(frame) * interval + uint32_t(frame * 7 % (jitterMs + 1));
        };
        while (next < frames) {
            const uint32_t passStart = now;
            const uint32_t stamp = uint32_t(next) * interval % 1000;
            if (now < arrival(next)) {
                ++emptyPasses;
            } else if (pacer.pace(stamp, now).decodeNow) {
                now += uint32_t(next % 50 == 0 ? keyDecodeMs : next <= 3 ? firstPicturesMs : decodeMs);
                pacer.decoded(stamp, passStart);
                if (next >= frames / 2) {
                    worstDelay = std::max(worstDelay, now - arrival(next));
                }
                ++next;
            }
            // The wait the pass chose, which a frame arriving into the empty queue ends (also one that
            // arrived during the pass, after the pass took the frame it decoded).
            const bool queueEmpty = next < frames && arrival(next) > now;
            uint32_t wake = now + uint32_t(pacer.waitAfterPass(passStart, now, queueEmpty));
            if (next < frames && arrival(next) > passStart) {
                wake = std::min(wake, std::max(arrival(next), now));
            }
            now = wake;
        }
        QVERIFY2(worstDelay <= interval + uint32_t(std::max(decodeMs, keyDecodeMs)),
                 qPrintable(QString::number(worstDelay)));
        QCOMPARE(emptyPasses, 0);
    }

    void filtersFrames_data() {
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("results");
        QTest::newRow("refused until the first I-frame") << "P1 P2 I3 P4"
                                                         << "-1 -1 0 0";
        QTest::newRow("a gap refuses P-frames until the next I-frame") << "I1 P2 P4 P5 I6 P7"
                                                                       << "0 0 -1 -1 0 0";
        QTest::newRow("a repeat is refused") << "I1 P2 P2 P3"
                                             << "0 0 -1 0";
        QTest::newRow("I-frames pass whatever their number") << "I1 P2 I9 P10"
                                                             << "0 0 0 0";
        QTest::newRow("numbers wrap at 16 bits") << "I65534 P65535 P0 P1"
                                                 << "0 0 0 0";
        QTest::newRow("a frame for another camera is dropped") << "I1 xP2 P2 xI3 P3"
                                                               << "0 -1 0 -1 0";
    }
    void filtersFrames() {
        QFETCH(QString, frames);
        QFETCH(QString, results);
        RecordingProcessorHandler handler;
        VideoProcessor processor("cam", &handler);
        QCOMPARE(processor.start(), 0);
        QStringList got;
        for (const QString& token : frames.split(' ')) {
            got << QString::number(processor.processVideoFrame(frameFromToken(token)));
        }
        QCOMPARE(got.join(' '), results);
    }

    void refusedWhileStoppedAndAfterRestartUntilIFrame() {
        RecordingProcessorHandler handler;
        VideoProcessor processor("cam", &handler);
        QCOMPARE(processor.processVideoFrame(makeJunkFrame("cam", true, 1)), -1);
        QCOMPARE(processor.processVideoFrame(nullptr), -1);
        QCOMPARE(processor.start(), 0);
        QCOMPARE(processor.processVideoFrame(makeJunkFrame("cam", true, 1)), 0);
        QCOMPARE(processor.processVideoFrame(makeJunkFrame("cam", false, 2)), 0);
        processor.stop();
        QCOMPARE(processor.processVideoFrame(makeJunkFrame("cam", false, 3)), -1);
        QCOMPARE(processor.start(), 0);
        QCOMPARE(processor.processVideoFrame(makeJunkFrame("cam", false, 3)), -1);
        QCOMPARE(processor.processVideoFrame(makeJunkFrame("cam", true, 4)), 0);

        VideoProcessor unnamed("", &handler);
        QCOMPARE(unnamed.start(), -1);
    }

    void decodesAndDeliversInOrderOnItsThread() {
        const Stream stream = h264Small();
        RecordingProcessorHandler handler;
        VideoProcessor processor("cam", &handler);
        QCOMPARE(processor.start(), 0);
        for (int i = 0; i < int(stream.frames.size()); ++i) {
            QCOMPARE(
                processor.processVideoFrame(makeFrame("cam", stream, i, uint16_t(100 + i), uint32_t(i * 40 % 1000))),
                0);
        }
        QVERIFY(handler.waitForDeliveries(stream.frames.size()));
        std::vector<int> expected;
        for (int i = 0; i < int(stream.frames.size()); ++i) {
            expected.push_back(100 + i);
        }
        QCOMPARE(handler.seqNumbers(), expected);
        for (size_t i = 0; i < handler.deliveries.size(); ++i) {
            const Delivery& delivery = handler.deliveries[i];
            QCOMPARE(delivery.cameraID, std::string("cam"));
            QCOMPARE(delivery.width, 344);
            QCOMPARE(delivery.height, 196);
            QCOMPARE(delivery.pictureSize, 344 * 196 * 3 / 2);
            QCOMPARE(delivery.receivedSize, int(stream.frames[i].bytes.size()));
            QCOMPARE(delivery.thread, std::string("VIDEO_DECODE"));
        }
    }

    // 60 queued frames, I-frames 5th and 25th: the trim drops at least 20, then up to the I-frame after
    // them, so decoding resumes at the 25th.
    void overflowTrimResumesAtTheNextIFrame() {
        const Stream stream = h264Small();
        RecordingProcessorHandler handler;
        VideoProcessor processor("cam", &handler);
        QCOMPARE(processor.start(), 0);
        handler.hold();
        QCOMPARE(processor.processVideoFrame(makeFrame("cam", stream, 0, 0)), 0);
        QVERIFY(handler.waitForDeliveries(1));

        for (int position = 1; position <= 60; ++position) {
            PBMediaFrame* frame = nullptr;
            if (position >= 25 && position < 35) {
                frame = makeFrame("cam", stream, 10 + position - 25, uint16_t(position));
            } else {
                frame = makeJunkFrame("cam", position == 5, uint16_t(position));
            }
            QCOMPARE(processor.processVideoFrame(frame), 0);
        }
        handler.release();
        QVERIFY(handler.waitForDeliveries(11));
        QCOMPARE(handler.seqNumbers(), (std::vector<int>{0, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34}));
    }

    // A trim that finds no I-frame empties the queue, and P-frames are refused until the next I-frame.
    void overflowTrimWithoutIFrameWaitsForOne() {
        const Stream stream = h264Small();
        RecordingProcessorHandler handler;
        VideoProcessor processor("cam", &handler);
        QCOMPARE(processor.start(), 0);
        handler.hold();
        QCOMPARE(processor.processVideoFrame(makeFrame("cam", stream, 0, 0)), 0);
        QVERIFY(handler.waitForDeliveries(1));
        uint16_t number = 1;
        for (; number <= 60; ++number) {
            QCOMPARE(processor.processVideoFrame(makeJunkFrame("cam", false, number)), 0);
        }
        handler.release();
        // Frames go on arriving in order; once the trim has run they are refused.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        int result = 0;
        while (result == 0 && std::chrono::steady_clock::now() < deadline) {
            result = processor.processVideoFrame(makeJunkFrame("cam", false, number++));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        QCOMPARE(result, -1);
        QCOMPARE(processor.processVideoFrame(makeJunkFrame("cam", false, number++)), -1);
        QCOMPARE(processor.processVideoFrame(makeFrame("cam", stream, 10, number++)), 0);
        QVERIFY(handler.waitForDeliveries(2));
        QCOMPARE(handler.seqNumbers().back(), number - 1);
    }

    // Stop waits for a delivery in progress and discards what is queued.
    void stopDiscardsTheQueue() {
        const Stream stream = h264Small();
        RecordingProcessorHandler handler;
        VideoProcessor processor("cam", &handler);
        QCOMPARE(processor.start(), 0);
        handler.hold();
        QCOMPARE(processor.processVideoFrame(makeFrame("cam", stream, 0, 0)), 0);
        QVERIFY(handler.waitForDeliveries(1));
        for (int i = 1; i < 10; ++i) {
            QCOMPARE(processor.processVideoFrame(makeFrame("cam", stream, i, uint16_t(i))), 0);
        }
        std::thread stopper([&] { processor.stop(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        handler.release();
        stopper.join();
        QCOMPARE(handler.seqNumbers(), std::vector<int>{0});

        QCOMPARE(processor.start(), 0);
        QCOMPARE(processor.processVideoFrame(makeFrame("cam", stream, 0, 0)), 0);
        QVERIFY(handler.waitForDeliveries(2));
        QCOMPARE(handler.seqNumbers(), (std::vector<int>{0, 0}));
    }

    // While recording, every frame of the camera reaches the recorder as received, also the frames the
    // filter then refuses; frames of other cameras do not.
    void recordTapSeesEveryFrameOfTheCamera() {
        RecordingProcessorHandler handler;
        RecordingRecorder recorder;
        VideoProcessor processor("cam", &handler);
        QCOMPARE(processor.start(), 0);
        processor.setRecordTap(&recorder);
        for (const char* token : {"P1", "I2", "P3", "xP4", "P5"}) {
            processor.processVideoFrame(frameFromToken(token));
        }
        processor.setRecordTap(nullptr);
        processor.processVideoFrame(frameFromToken("P4"));
        processor.stop();
        std::vector<int> numbers;
        for (const auto& pushed : recorder.pushed) {
            numbers.push_back(pushed.seqNumber);
            QCOMPARE(pushed.cameraID, std::string("cam"));
            QCOMPARE(pushed.payload, QByteArray(16, '\0'));
        }
        QCOMPARE(numbers, (std::vector<int>{1, 2, 3, 5}));
    }
};

QTEST_GUILESS_MAIN(TestVideoProcessor)
#include "tst_videoprocessor.moc"
