// The voice engine and its codecs: AAC talk frames that FFmpeg's own decoder reads as the input tone,
// listening through faad2 with the PCM format the decoder reports, the listen queue's camera rules, and
// the talk thread's block sizes, codec switch and stop.
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "ToneFrequency.h"
#include "media/VoiceEngine.h"

using namespace pbase;

namespace {

std::vector<int16_t> tone(int count, double frequency, int sampleRate, int64_t start = 0) {
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(std::lround(10000 * std::sin(2 * M_PI * frequency * double(start + i) / sampleRate)));
    }
    return samples;
}

// ADTS frames of `blocks` blocks of 1024 samples of a tone at 16 kHz, from our encoder.
std::vector<std::vector<char>> aacFrames(int blocks, double frequency) {
    AACEncoder encoder;
    encoder.init();
    std::vector<std::vector<char>> frames;
    char out[VoiceEngine::kEncodeBufferSize];
    for (int block = 0; block < blocks; ++block) {
        const std::vector<int16_t> pcm = tone(1024, frequency, 16000, int64_t(block) * 1024);
        int used = sizeof out;
        encoder.process(reinterpret_cast<const char*>(pcm.data()), 2048, out, &used);
        if (used > 0) {
            frames.emplace_back(out, out + used);
        }
    }
    return frames;
}

// The length of the ADTS frame at the start of `data`, 0 when it is not one.
int adtsLength(const char* data, int size) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    if (size < 7 || bytes[0] != 0xFF || (bytes[1] & 0xF6) != 0xF0) {
        return 0;
    }
    return ((bytes[3] & 0x03) << 11) | (bytes[4] << 3) | (bytes[5] >> 5);
}

PBAudioFrame* received(const std::string& cameraID, const std::vector<char>& aac, uint16_t seq) {
    PBFrameInfo info;
    info.codec_id = 136;
    info.flags = (0 << 2) | 2;  // the table's 8000 Hz: what a frame says before decoding is not used
    info.seqNumber = seq;
    return new PBAudioFrame(cameraID, aac.data(), static_cast<int>(aac.size()), info);
}

class TalkRecorder : public VoiceEngineHandler {
public:
    void onVoiceEngineEvent(int) override {}
    void onEncodedTalkAudio(PBAudioFrame* encoded, bool talkCodec) override {
        std::unique_lock<std::mutex> lock(mutex);
        frames.emplace_back(std::vector<char>(encoded->data, encoded->data + encoded->dataSize), talkCodec);
        cv.notify_all();
        cv.wait(lock, [this] { return !hold; });
    }
    size_t count() {
        std::lock_guard<std::mutex> guard(mutex);
        return frames.size();
    }
    bool waitFor(size_t n) {
        std::unique_lock<std::mutex> lock(mutex);
        return cv.wait_for(lock, std::chrono::seconds(10), [&] { return frames.size() >= n; });
    }
    void setHold(bool on) {
        std::lock_guard<std::mutex> guard(mutex);
        hold = on;
        cv.notify_all();
    }
    void clear() {
        std::lock_guard<std::mutex> guard(mutex);
        frames.clear();
    }

    std::mutex mutex;
    std::condition_variable cv;
    bool hold = false;
    std::vector<std::pair<std::vector<char>, bool>> frames;
};

TalkRecorder g_talk;

}  // namespace

class TestVoiceEngine : public QObject {
    Q_OBJECT

    VoiceEngine* m_engine = nullptr;

private slots:
    void initTestCase() { m_engine = VoiceEngine::getInstance(&g_talk); }

    void cleanup() {
        g_talk.setHold(false);
        m_engine->stopTalk();
        m_engine->stopListen("A");
        m_engine->stopListen("B");
        g_talk.clear();
    }

    // Our AAC encoder gives one ADTS frame (AAC-LC, 16 kHz, mono) per 1024 samples after the encoder's
    // first block, and FFmpeg's AAC decoder hears the input tone in them.
    void aacEncoderFramesDecodeToTheTone() {
        const std::vector<std::vector<char>> frames = aacFrames(40, 1000);
        QVERIFY(frames.size() >= 38);
        const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_AAC);
        AVCodecContext* context = avcodec_alloc_context3(codec);
        QVERIFY(context && avcodec_open2(context, codec, nullptr) == 0);
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        std::vector<int16_t> pcm;
        for (const std::vector<char>& adts : frames) {
            QCOMPARE(adtsLength(adts.data(), int(adts.size())), int(adts.size()));
            QCOMPARE(uint8_t(adts[2]) >> 6, 1);           // AAC-LC
            QCOMPARE((uint8_t(adts[2]) >> 2) & 0x0F, 8);  // 16000 Hz
            QCOMPARE((uint8_t(adts[3]) >> 6) & 0x03, 1);  // one channel
            QVERIFY(av_new_packet(packet, int(adts.size())) == 0);
            std::memcpy(packet->data, adts.data(), adts.size());
            QCOMPARE(avcodec_send_packet(context, packet), 0);
            av_packet_unref(packet);
            while (avcodec_receive_frame(context, frame) == 0) {
                QCOMPARE(frame->sample_rate, 16000);
                const auto* samples = reinterpret_cast<const float*>(frame->data[0]);
                for (int i = 0; i < frame->nb_samples; ++i) {
                    pcm.push_back(static_cast<int16_t>(std::lround(samples[i] * 32767)));
                }
            }
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&context);
        const double frequency = toneFrequency(pcm.data(), pcm.size(), 16000);
        QVERIFY2(std::fabs(frequency - 1000) < 10, qPrintable(QString::number(frequency)));
    }

    // Listening: frames decode through faad2; the format attached to the PCM is the decoder's, and at
    // that format the PCM lasts as long as the AAC frame (1024 samples at 16 kHz) and holds the tone.
    void listenDecodesWithTheDecodersFormat() {
        QCOMPARE(m_engine->startListen("A"), 0);
        const std::vector<std::vector<char>> frames = aacFrames(30, 440);
        uint16_t seq = 0;
        int queued = 0;
        for (const std::vector<char>& aac : frames) {
            queued += m_engine->processAudioFrame(received("A", aac, seq++)) == 0 ? 1 : 0;
        }
        // faad2 gives the first frame's sound with the second.
        QCOMPARE(queued, int(frames.size()) - 1);
        std::vector<int16_t> pcm;
        int channels = 0;
        int sampleRate = 0;
        while (PBAudioFrame* frame = m_engine->getAudioFrame("A")) {
            QVERIFY(frame->sampleRate > 0 && frame->channels > 0);
            QCOMPARE(frame->bitsPerSample, 16);
            const int frameBytes = frame->channels * 2;
            QCOMPARE(frame->dataSize % frameBytes, 0);
            // 1024 input samples at 16 kHz last 64 ms, whatever rate the decoder outputs.
            QCOMPARE(double(frame->dataSize / frameBytes) / frame->sampleRate, 1024.0 / 16000);
            channels = frame->channels;
            sampleRate = frame->sampleRate;
            const auto* samples = reinterpret_cast<const int16_t*>(frame->data);
            pcm.insert(pcm.end(), samples, samples + frame->dataSize / 2);
            delete frame;
        }
        QVERIFY(pcm.size() > 10000);
        const double frequency = toneFrequency(pcm.data(), pcm.size(), sampleRate, channels);
        QVERIFY2(std::fabs(frequency - 440) < 5, qPrintable(QString::number(frequency)));
    }

    void listenQueueRules() {
        const std::vector<std::vector<char>> frames = aacFrames(6, 440);
        QVERIFY(frames.size() >= 4);
        // A frame of a camera that is not listened to is dropped.
        QCOMPARE(m_engine->processAudioFrame(received("B", frames[0], 1)), -1);
        QCOMPARE(m_engine->processAudioFrame(nullptr), -1);
        QCOMPARE(m_engine->startListen("A"), 0);
        QCOMPARE(m_engine->processAudioFrame(received("A", frames[0], 0)), -1);  // the decoder's delay
        QCOMPARE(m_engine->processAudioFrame(received("A", frames[0], 1)), 0);
        QCOMPARE(m_engine->processAudioFrame(received("A", frames[1], 2)), 0);
        // Listening again to the same camera keeps the queue.
        QCOMPARE(m_engine->startListen("A"), 0);
        // Asking for B while A's frame is in front: null, and A's frame is gone.
        QVERIFY(!m_engine->getAudioFrame("B"));
        PBAudioFrame* second = m_engine->getAudioFrame("A");
        QVERIFY(second);
        QCOMPARE(second->seqNumber, uint16_t(2));
        delete second;
        QVERIFY(!m_engine->getAudioFrame("A"));
        // Switching to B empties the queue.
        QCOMPARE(m_engine->processAudioFrame(received("A", frames[2], 3)), 0);
        QCOMPARE(m_engine->startListen("B"), 0);
        QVERIFY(!m_engine->getAudioFrame("A"));
        QCOMPARE(m_engine->processAudioFrame(received("A", frames[3], 4)), -1);
        // A frame that does not decode is dropped.
        const std::vector<char> garbage(100, 0x11);
        QCOMPARE(m_engine->processAudioFrame(received("B", garbage, 5)), -1);
    }

    void readAudio() {
        char buffer[64];
        int length = sizeof buffer;
        QCOMPARE(m_engine->readAudio("A", buffer, &length), 0);
        QCOMPARE(length, 0);
        QCOMPARE(m_engine->startListen("A"), 0);
        const std::vector<std::vector<char>> frames = aacFrames(5, 440);
        for (const std::vector<char>& aac : frames) {
            m_engine->processAudioFrame(received("A", aac, 0));
        }
        std::vector<char> pcm(5000);
        length = static_cast<int>(pcm.size());
        QCOMPARE(m_engine->readAudio("A", pcm.data(), &length), 5000);
        QCOMPARE(length, 5000);
    }

    // Talk: 320-byte blocks give 40-byte G.726 frames; 2048-byte blocks give one ADTS frame each.
    void talkBlocks_data() {
        QTest::addColumn<bool>("aac");
        QTest::addColumn<int>("blockSize");
        QTest::newRow("G.726") << false << 320;
        QTest::newRow("AAC") << true << 2048;
    }
    void talkBlocks() {
        QFETCH(bool, aac);
        QFETCH(int, blockSize);
        m_engine->startTalk(aac);
        const int rate = aac ? 16000 : 8000;
        const int blocks = 10;
        for (int block = 0; block < blocks; ++block) {
            const std::vector<int16_t> pcm = tone(blockSize / 2, 500, rate, int64_t(block) * blockSize / 2);
            m_engine->pushTalkAudio(reinterpret_cast<const char*>(pcm.data()), blockSize);
        }
        // The AAC encoder keeps its first block as look-ahead.
        const size_t expected = aac ? blocks - 1 : blocks;
        QVERIFY(g_talk.waitFor(expected));
        m_engine->stopTalk();
        QCOMPARE(g_talk.count(), expected);
        for (const auto& frame : g_talk.frames) {
            QCOMPARE(frame.second, aac);
            if (aac) {
                QCOMPARE(adtsLength(frame.first.data(), int(frame.first.size())), int(frame.first.size()));
            } else {
                QCOMPARE(int(frame.first.size()), 40);
            }
        }
    }

    // A second start ends the first talk: from then on blocks are encoded with the new codec.
    void secondStartReplacesTheFirst() {
        m_engine->startTalk(true);
        m_engine->startTalk(false);
        const std::vector<int16_t> pcm = tone(160, 500, 8000);
        m_engine->pushTalkAudio(reinterpret_cast<const char*>(pcm.data()), 320);
        QVERIFY(g_talk.waitFor(1));
        QCOMPARE(g_talk.frames[0].second, false);
        QCOMPARE(int(g_talk.frames[0].first.size()), 40);
    }

    // Blocks still queued when talk stops are dropped unencoded; blocks pushed while no talk runs too.
    void stopDropsQueuedBlocks() {
        const std::vector<int16_t> pcm = tone(160, 500, 8000);
        const char* block = reinterpret_cast<const char*>(pcm.data());
        m_engine->pushTalkAudio(block, 320);
        m_engine->startTalk(false);
        g_talk.setHold(true);
        m_engine->pushTalkAudio(block, 320);
        QVERIFY(g_talk.waitFor(1));  // the encode thread now waits inside the handler
        for (int i = 0; i < 5; ++i) {
            m_engine->pushTalkAudio(block, 320);
        }
        std::thread stopper([this] { m_engine->stopTalk(); });
        QTRY_VERIFY(!m_engine->isTalking());
        g_talk.setHold(false);
        stopper.join();
        QCOMPARE(g_talk.count(), size_t(1));

        // A block pushed while no talk runs is not kept for the next talk: that one starts with its own.
        m_engine->pushTalkAudio(block, 320);
        g_talk.clear();
        m_engine->startTalk(false);
        const std::vector<int16_t> silence(160, 0);
        m_engine->pushTalkAudio(reinterpret_cast<const char*>(silence.data()), 320);
        QVERIFY(g_talk.waitFor(1));
        G726Encoder reference;
        reference.init();
        char expected[64];
        int used = sizeof expected;
        reference.process(reinterpret_cast<const char*>(silence.data()), 320, expected, &used);
        QCOMPARE(g_talk.frames[0].first, std::vector<char>(expected, expected + used));
    }

    // The engine's threads at once, as in a session: a receive thread hands in frames, the play thread
    // drains them, the application switches the listened camera, a camera thread starts and stops talk
    // while the capture thread pushes blocks. Nothing is lost track of and nothing races (the
    // ThreadSanitizer run of this test checks the second).
    void concurrentUse() {
        const std::vector<std::vector<char>> frames = aacFrames(20, 440);
        const std::vector<int16_t> pcm = tone(1024, 500, 16000);
        std::atomic<bool> done{false};
        std::atomic<int> fetched{0};
        std::thread receiver([&] {
            for (int round = 0; round < 10; ++round) {
                uint16_t seq = 0;
                for (const std::vector<char>& aac : frames) {
                    m_engine->processAudioFrame(received(round % 2 ? "A" : "B", aac, seq++));
                }
            }
        });
        std::thread player([&] {
            while (!done) {
                for (const char* id : {"A", "B"}) {
                    if (PBAudioFrame* frame = m_engine->getAudioFrame(id)) {
                        ++fetched;
                        delete frame;
                    }
                }
            }
        });
        std::thread capture([&] {
            while (!done) {
                m_engine->pushTalkAudio(reinterpret_cast<const char*>(pcm.data()), 2048);
                std::this_thread::yield();
            }
        });
        for (int i = 0; i < 10; ++i) {
            m_engine->startListen(i % 2 ? "A" : "B");
            m_engine->startTalk(i % 3 != 0);
            m_engine->stopListen(i % 2 ? "B" : "A");
        }
        receiver.join();
        m_engine->stopTalk();
        done = true;
        player.join();
        capture.join();
        QVERIFY(!m_engine->isTalking());
        // Still in order afterwards: a listened camera's frames come out.
        m_engine->startListen("A");
        int queued = 0;
        for (int i = 0; i < 3; ++i) {
            queued += m_engine->processAudioFrame(received("A", frames[size_t(i)], 0)) == 0 ? 1 : 0;
        }
        QVERIFY(queued >= 2);
        PBAudioFrame* frame = m_engine->getAudioFrame("A");
        QVERIFY(frame);
        delete frame;
        qInfo("%d frames fetched while switching", fetched.load());
    }

    void g726EncoderTakesAnyBlockSize() {
        G726Encoder encoder;
        encoder.init();
        const std::vector<int16_t> pcm = tone(1000, 500, 8000);
        char out[600];
        int used = sizeof out;
        encoder.process(reinterpret_cast<const char*>(pcm.data()), 2000, out, &used);
        QCOMPARE(used, 250);
        used = 10;
        encoder.process(reinterpret_cast<const char*>(pcm.data()), 2000, out, &used);
        QVERIFY(used <= 10);
        used = sizeof out;
        encoder.process(nullptr, 2000, out, &used);
        QCOMPARE(used, 0);
    }
};

QTEST_GUILESS_MAIN(TestVoiceEngine)
#include "tst_voiceengine.moc"
