// The video engine inside the engine object: frames handed over as a transport does reach the
// application as I420 pictures of their own camera, cameras never started drop their frames, and a local
// recording taps the received frames.

#include <QTest>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "DecodedPicture.h"
#include "PBaseImpl.h"
#include "VideoFixtures.h"
#include "media/VideoEngine.h"

using namespace pbase;
using namespace videofixtures;

namespace {

// Runs one shared engine object and video engine through short sessions: frames go in through
// onRecvVideoFrame, or straight into processVideoFrame, and decoded pictures come back to a
// handler that files them by camera ID. Pictures arrive asynchronously, so the tests wait on the
// handler's condition variable before checking. The handler is never cleared between test methods,
// so a later method still sees the pictures of earlier ones. For recording, a second test double
// is plugged into the engine object and notes which received frames it is given.
class RecordingApplication : public PBaseHandler {
public:
    void onCameraState(const std::string&, int) override {}
    void onPBError(const std::string&, int) override {}
    void onConnectResult(const std::string&, int, bool) override {}
    void onVideoFrameReadyForRender(PBMediaFrame* frame) override {
        std::lock_guard<std::mutex> guard(mutex);
        // Copies plain numbers only, so nothing here refers to the frame once the callback
        // returns.
        pictures[frame->cameraID].push_back(
            {frame->seqNumber, frame->width, frame->height, int(globalPackedPicture(*frame).size())});
        cv.notify_all();
    }
    void onVoiceEngineEvent(int) override {}
    void onResolutionLimited(const std::string&) override {}

    struct Picture {
        int seqNumber;
        int width;
        int height;
        int pictureSize;
    };
    // The count is the camera's total since the program started, not new arrivals, so pictures
    // that came before the call satisfy it at once. After 10 seconds without enough it returns
    // false instead of hanging the test.
    bool waitForPictures(const std::string& cameraID, size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return pictures[cameraID].size() >= count; });
    }
    // Returns a copy, so the caller can loop over it without holding the lock.
    std::vector<Picture> picturesOf(const std::string& cameraID) {
        std::lock_guard<std::mutex> guard(mutex);
        return pictures[cameraID];
    }

    std::mutex mutex;
    std::condition_variable cv;
    std::map<std::string, std::vector<Picture>> pictures;
};

class RecordingRecorder : public PBLocalRecorder {
public:
    bool startRecord(const std::string&, const char*, PBaseLocalRecodeHandler*) override { return true; }
    bool stopRecord(const std::string&) override { return true; }
    void pushVideoFrame(const std::string& cameraID, const PBMediaFrame* frame) override {
        std::lock_guard<std::mutex> guard(mutex);
        pushed.emplace_back(cameraID, frame->seqNumber);
    }
    void pushAudioFrame(const std::string&, const PBAudioFrame*) override {}
    std::mutex mutex;
    std::vector<std::pair<std::string, int>> pushed;
};

}  // namespace

class TestVideoEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        m_impl = PBaseImpl::instance(&m_app);
        m_engine = VideoEngine::getInstance(nullptr);
    }

    void refusesWhatHasNoCamera() {
        QCOMPARE(m_engine->start(""), -1);
        QCOMPARE(m_engine->processVideoFrame(nullptr), -1);
        // stop gives no result to compare; these two calls only have to return normally for an
        // empty and an unknown ID.
        m_engine->stop("");
        m_engine->stop("never-started");
    }

    // Two cameras at once, each with its own stream: every picture reaches the application under its
    // own camera, at its own size.
    void picturesReachTheApplicationPerCamera() {
        const Stream small = h264Small();
        const Stream hevc = hevcSmall();
        const Stream large = h264Large();
        QCOMPARE(m_engine->start("camA"), 0);
        QCOMPARE(m_engine->start("camB"), 0);
        const int count = 10;
        for (int i = 0; i < count; ++i) {
            // camA changes codec mid-stream: i = 4 sends frame 4 of the H.264 stream, i = 5 sends
            // frame 0 of the HEVC one. Sequence numbers run on across the change, so it shows no
            // gap.
            m_impl->onRecvVideoFrame(nullptr, makeFrame("camA", i < 5 ? small : hevc, i % 5 == 0 ? 0 : i % 5,
                                                        uint16_t(i), uint32_t(i * 40)));
            m_impl->onRecvVideoFrame(nullptr, makeFrame("camB", large, i, uint16_t(i), uint32_t(i * 40)));
        }
        QVERIFY(m_app.waitForPictures("camA", count));
        QVERIFY(m_app.waitForPictures("camB", count));
        for (const auto& picture : m_app.picturesOf("camA")) {
            QCOMPARE(picture.width, 344);
            // I420 holds a full-size luma plane and two quarter-size chroma planes, hence 3/2
            // bytes per pixel: 344 * 196 * 3 / 2 = 101136.
            QCOMPARE(picture.pictureSize, 344 * 196 * 3 / 2);
        }
        for (const auto& picture : m_app.picturesOf("camB")) {
            QCOMPARE(picture.width, 640);
            QCOMPARE(picture.pictureSize, 640 * 360 * 3 / 2);
        }
        m_engine->stop("camA");
        m_engine->stop("camB");
    }

    // A frame of a camera whose video never started is dropped without a picture; one whose video
    // stopped is dropped too.
    void framesOfCamerasNotStartedAreDropped() {
        const Stream stream = h264Small();
        // The result is 0 although the frame is dropped, so the drop has to be proved by the
        // pictures checked below.
        QCOMPARE(m_engine->processVideoFrame(makeFrame("camC", stream, 0, 0)), 0);
        // Number 50 lies outside the 0 to 9 used for camA earlier, so a picture made from this
        // frame would stand out among the old ones.
        m_impl->onRecvVideoFrame(nullptr, makeFrame("camA", stream, 0, 50));
        QCOMPARE(m_engine->start("camC"), 0);
        m_impl->onRecvVideoFrame(nullptr, makeFrame("camC", stream, 0, 1));
        QVERIFY(m_app.waitForPictures("camC", 1));
        m_engine->stop("camC");
        const auto picturesC = m_app.picturesOf("camC");
        QCOMPARE(picturesC.size(), size_t(1));
        // Number 1 shows that frame 0, sent before the start, was not kept and decoded later.
        QCOMPARE(picturesC.front().seqNumber, 1);
        for (const auto& picture : m_app.picturesOf("camA")) {
            QVERIFY(picture.seqNumber != 50);
        }
    }

    // The engine object passes its recorder to the video engine; a local recording of a camera taps its
    // received frames, and only while it runs.
    void localRecordingTapsTheCamerasFrames() {
        RecordingRecorder recorder;
        m_impl->setMediaPipelines(m_engine, nullptr, &recorder);
        QCOMPARE(m_engine->start("camD"), 0);
        QCOMPARE(m_engine->start("camE"), 0);
        QVERIFY(m_impl->startLocalRecord("camD", "/nowhere/clip.mp4", nullptr));
        // Junk payloads are enough, because the tap takes frames as received and needs no decoded
        // picture.
        m_impl->onRecvVideoFrame(nullptr, makeJunkFrame("camD", true, 1));
        m_impl->onRecvVideoFrame(nullptr, makeJunkFrame("camE", true, 1));
        m_impl->onRecvVideoFrame(nullptr, makeJunkFrame("camD", false, 2));
        QVERIFY(m_impl->stopLocalRecord("camD"));
        m_impl->onRecvVideoFrame(nullptr, makeJunkFrame("camD", false, 3));
        m_engine->stop("camD");
        m_engine->stop("camE");
        // The recorder is a local variable, so it is unplugged before it goes out of scope.
        m_impl->setMediaPipelines(m_engine, nullptr, nullptr);
        // camE was running but not recorded, and camD's frame 3 came after the recording stopped,
        // so neither appears.
        QCOMPARE(recorder.pushed, (std::vector<std::pair<std::string, int>>{{"camD", 1}, {"camD", 2}}));
    }

private:
    RecordingApplication m_app;
    PBaseImpl* m_impl = nullptr;
    VideoEngine* m_engine = nullptr;
};

QTEST_GUILESS_MAIN(TestVideoEngine)
#include "tst_videoengine.moc"
