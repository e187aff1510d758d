// Local recording fed with the access units of H.264 and HEVC fixture streams and the ADTS frames of an
// AAC fixture, as the video pipeline and the voice engine hand them over; the MP4 files are judged by the
// ffprobe and ffmpeg command lines.
#include <QtTest>

#include <csignal>
#include <mutex>
#include <string>
#include <vector>

#include "FFprobe.h"
#include "PBase.h"
#include "VideoFixtures.h"
#include "media/PBMediaLocalRecord.h"

#include <sys/resource.h>

using namespace pbase;

namespace {

const char kCamera[] = "REC-CAMERA";
// The camera's clock when a test's first frame is taken (seconds, milliseconds part).
constexpr int64_t kStartMs = 1700000000LL * 1000 + 480;

class Handler : public PBaseLocalRecodeHandler {
public:
    void onLocalRecordError(const std::string& cameraID) override {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_errors.push_back(cameraID);
    }
    void onLocalRecordDuration(const std::string&, int64_t seconds) override {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_durations.push_back(seconds);
    }
    std::vector<int64_t> durations() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_durations;
    }
    size_t errors() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_errors.size();
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_errors;
    std::vector<int64_t> m_durations;
};

void setTime(PBFrameInfo& info, int64_t ms) {
    info.timestamp = static_cast<uint32_t>(ms / 1000);
    info.timestamp_ms = static_cast<uint32_t>(ms % 1000);
}

PBMediaFrame videoFrame(const videofixtures::Stream& stream, int index, int64_t ms) {
    const testsupport::EncodedFrame& encoded = stream.frames.at(static_cast<size_t>(index));
    PBFrameInfo info;
    info.codec_id = stream.codec;
    info.flags = encoded.isIFrame ? 1 : 0;
    info.width = static_cast<uint16_t>(stream.width);
    info.height = static_cast<uint16_t>(stream.height);
    setTime(info, ms);
    return PBMediaFrame(kCamera, encoded.bytes.data(), static_cast<int>(encoded.bytes.size()), info);
}

// The ADTS frames of the AAC fixture (1024 samples at 16000 Hz each: 64 ms).
std::vector<QByteArray> adtsFrames() {
    QFile file(QString::fromStdString(videofixtures::path("tone_16k.aac")));
    std::vector<QByteArray> frames;
    if (!file.open(QIODevice::ReadOnly)) {
        return frames;
    }
    const QByteArray data = file.readAll();
    int at = 0;
    while (at + 7 <= data.size()) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData() + at);
        if (bytes[0] != 0xFF || (bytes[1] & 0xF0) != 0xF0) {
            break;
        }
        const int length = ((bytes[3] & 3) << 11) | (bytes[4] << 3) | (bytes[5] >> 5);
        if (length < 7 || at + length > data.size()) {
            break;
        }
        frames.push_back(data.mid(at, length));
        at += length;
    }
    return frames;
}

PBAudioFrame audioFrame(const QByteArray& adts, int64_t ms) {
    PBFrameInfo info;
    setTime(info, ms);
    return PBAudioFrame(kCamera, adts.constData(), static_cast<int>(adts.size()), info);
}

// The I420 pictures [first, first + count) of a fixture's reference decode.
QByteArray referenceRange(const char* name, int width, int height, int first, int count) {
    const int size = width * height * 3 / 2;
    return videofixtures::referencePictures(name).mid(first * size, count * size);
}

}  // namespace

class TestPBMediaLocalRecord : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Waits until the recorder has taken every queued frame.
    static bool drained(PBMediaLocalRecord& record) {
        QDeadlineTimer deadline(30000);
        while (record.queuedFrames() > 0 && !deadline.hasExpired()) {
            QThread::msleep(10);
        }
        return record.queuedFrames() == 0;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(!adtsFrames().empty());
    }

    // Frames before the first key frame are dropped; the first packet is that key frame at time 0; the
    // stream copied from the camera decodes to exactly the camera's pictures.
    void copiesFromFirstKeyFrame_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("hevc");
        QTest::addColumn<QString>("codecName");
        QTest::newRow("H.264") << "h264_rec.264" << false << "h264";
        QTest::newRow("HEVC") << "hevc_rec.265" << true << "hevc";
    }
    void copiesFromFirstKeyFrame() {
        QFETCH(QString, fixture);
        QFETCH(bool, hevc);
        QFETCH(QString, codecName);
        const std::string name = fixture.toStdString();
        const videofixtures::Stream stream{testsupport::readAccessUnits(videofixtures::path(name.c_str()), hevc),
                                           uint16_t(hevc ? PB_CODEC_HEVC : PB_CODEC_H264), 344, 196};
        QCOMPARE(int(stream.frames.size()), 100);
        const QString path = filePath(codecName + QStringLiteral("-copy.mp4"));
        Handler handler;
        PBMediaLocalRecord record(kCamera, path.toUtf8().constData(), &handler);
        QVERIFY(record.startRecord());
        // The end of a group of pictures first: no key frame among them.
        for (int i = 21; i < 25; ++i) {
            const PBMediaFrame frame = videoFrame(stream, i, kStartMs - 200 + i);
            record.pushVideoFrame(&frame);
        }
        for (int i = 0; i < 100; ++i) {
            const PBMediaFrame frame = videoFrame(stream, i, kStartMs + 40 * i);
            record.pushVideoFrame(&frame);
        }
        QVERIFY(drained(record));
        QVERIFY(record.stopRecord());
        QCOMPARE(handler.errors(), size_t(0));
        // 99 intervals of 40 ms: 3960 ms of recording time.
        QCOMPARE(handler.durations(), (std::vector<int64_t>{0, 1, 2, 3}));

        // No sound came: the file has no (empty) sound track.
        const QJsonArray streams = ffprobe::streams(path);
        QCOMPARE(streams.size(), 1);
        const QJsonObject video = streams.at(0).toObject();
        QCOMPARE(video.value("codec_name").toString(), codecName);
        QCOMPARE(video.value("width").toInt(), 344);
        QCOMPARE(video.value("height").toInt(), 196);

        const QJsonArray packets = ffprobe::packets(path, 0);
        QCOMPARE(packets.size(), 100);
        QCOMPARE(packets.at(0).toObject().value("pts_time").toString().toDouble(), 0.0);
        QVERIFY(packets.at(0).toObject().value("flags").toString().startsWith('K'));
        QCOMPARE(ffprobe::decodeErrors(path), QByteArray());
        QVERIFY(ffprobe::decodedPictures(path) == referenceRange(name.c_str(), 344, 196, 0, 100));
    }

    // The recording time follows the camera's clock while frames come 21 to 99 ms apart; any other step
    // counts as the mean of the accepted steps, or 50 ms before there is one.
    void frameTimes_data() {
        QTest::addColumn<QList<int>>("cameraMs");
        QTest::addColumn<QList<qint64>>("recordedMs");
        QTest::newRow("steady") << QList<int>{0, 40, 80, 120} << QList<qint64>{0, 40, 80, 120};
        QTest::newRow("jump before any accepted step") << QList<int>{0, 500, 540} << QList<qint64>{0, 50, 90};
        QTest::newRow("jump of 100 ms") << QList<int>{0, 30, 80, 180, 210} << QList<qint64>{0, 30, 80, 120, 150};
        QTest::newRow("99 ms accepted") << QList<int>{0, 99, 120} << QList<qint64>{0, 99, 120};
        QTest::newRow("step back") << QList<int>{0, 40, 80, 20, 60} << QList<qint64>{0, 40, 80, 120, 160};
        QTest::newRow("burst under 21 ms") << QList<int>{0, 60, 70, 130} << QList<qint64>{0, 60, 120, 180};
    }
    void frameTimes() {
        QFETCH(QList<int>, cameraMs);
        QFETCH(QList<qint64>, recordedMs);
        const videofixtures::Stream stream = videofixtures::h264Small();
        const QString path = filePath(QStringLiteral("times-%1.mp4").arg(QTest::currentDataTag()).replace(' ', '-'));
        Handler handler;
        PBMediaLocalRecord record(kCamera, path.toUtf8().constData(), &handler);
        record.startRecord();
        for (int i = 0; i < cameraMs.size(); ++i) {
            const PBMediaFrame frame = videoFrame(stream, i, kStartMs + cameraMs.at(i));
            record.pushVideoFrame(&frame);
        }
        QVERIFY(drained(record));
        QVERIFY(record.stopRecord());
        QCOMPARE(ffprobe::packetTimesMs(path, 0), recordedMs);
    }

    // Sound from before the first video frame is not written; the rest lies beside the video.
    void audioBesideVideo() {
        const videofixtures::Stream stream{testsupport::readAccessUnits(videofixtures::path("h264_rec.264"), false),
                                           PB_CODEC_H264, 344, 196};
        const std::vector<QByteArray> aac = adtsFrames();
        QVERIFY(aac.size() >= 75);  // at least 4.8 s
        const QString path = filePath(QStringLiteral("audio.mp4"));
        Handler handler;
        PBMediaLocalRecord record(kCamera, path.toUtf8().constData(), &handler);
        record.startRecord();
        // One second of sound before the first video frame, then sound and video together for 4 s.
        for (int k = 0; k < 75; ++k) {
            const PBAudioFrame frame = audioFrame(aac.at(size_t(k)), kStartMs - 1024 + 64 * k);
            record.pushAudioFrame(&frame);
        }
        for (int i = 0; i < 100; ++i) {
            const PBMediaFrame frame = videoFrame(stream, i, kStartMs + 40 * i);
            record.pushVideoFrame(&frame);
        }
        QVERIFY(drained(record));
        QVERIFY(record.stopRecord());
        QCOMPARE(handler.errors(), size_t(0));

        const QJsonObject audio = ffprobe::streams(path).at(1).toObject();
        QCOMPARE(audio.value("codec_name").toString(), QStringLiteral("aac"));
        QCOMPARE(audio.value("sample_rate").toString(), QStringLiteral("16000"));
        QCOMPARE(audio.value("channels").toInt(), 1);
        const QList<qint64> audioTimes = ffprobe::packetTimesMs(path, 1);
        QVERIFY(!audioTimes.isEmpty());
        for (qint64 time : audioTimes) {
            QVERIFY2(time > 0, qPrintable(QString::number(time)));
        }
        // 75 blocks of 64 ms of which the first 16 (1024 ms) came before the video: about 59 remain,
        // give or take the encoder's own delay.
        QVERIFY2(audioTimes.size() >= 55 && audioTimes.size() <= 60, qPrintable(QString::number(audioTimes.size())));
        QVERIFY(audioTimes.last() <= 4000);
        QCOMPARE(ffprobe::decodeErrors(path), QByteArray());
    }

    // A change of the picture size is scaled and encoded again; the first size returns as a copy.
    void sizeChangeReencodes() {
        const videofixtures::Stream small{testsupport::readAccessUnits(videofixtures::path("h264_rec.264"), false),
                                          PB_CODEC_H264, 344, 196};
        const videofixtures::Stream large = videofixtures::h264Large();
        const QString path = filePath(QStringLiteral("size.mp4"));
        Handler handler;
        PBMediaLocalRecord record(kCamera, path.toUtf8().constData(), &handler);
        record.startRecord();
        int64_t ms = kStartMs;
        for (int i = 0; i < 50; ++i, ms += 40) {
            const PBMediaFrame frame = videoFrame(small, i, ms);
            record.pushVideoFrame(&frame);
        }
        for (int i = 0; i < 10; ++i, ms += 40) {
            const PBMediaFrame frame = videoFrame(large, i, ms);
            record.pushVideoFrame(&frame);
        }
        for (int i = 50; i < 100; ++i, ms += 40) {
            const PBMediaFrame frame = videoFrame(small, i, ms);
            record.pushVideoFrame(&frame);
        }
        QVERIFY(drained(record));
        QVERIFY(record.stopRecord());
        QCOMPARE(handler.errors(), size_t(0));

        const QJsonObject video = ffprobe::streams(path).at(0).toObject();
        QCOMPARE(video.value("width").toInt(), 344);
        QCOMPARE(video.value("height").toInt(), 196);
        QCOMPARE(ffprobe::packets(path, 0).size(), 110);
        QCOMPARE(ffprobe::decodeErrors(path), QByteArray());
        const QByteArray pictures = ffprobe::decodedPictures(path);
        const int size = 344 * 196 * 3 / 2;
        QCOMPARE(pictures.size(), 110 * size);
        // Copied before and after the change: the camera's own pictures.
        QVERIFY(pictures.left(50 * size) == referenceRange("h264_rec.264", 344, 196, 0, 50));
        QVERIFY(pictures.mid(60 * size) == referenceRange("h264_rec.264", 344, 196, 50, 50));
    }

    void noKeyFrameNoFile() {
        const videofixtures::Stream stream = videofixtures::h264Small();
        const QString path = filePath(QStringLiteral("never.mp4"));
        Handler handler;
        PBMediaLocalRecord record(kCamera, path.toUtf8().constData(), &handler);
        record.startRecord();
        for (int i = 1; i < 10; ++i) {
            const PBMediaFrame frame = videoFrame(stream, i, kStartMs + 40 * i);
            record.pushVideoFrame(&frame);
        }
        QVERIFY(drained(record));
        QVERIFY(!record.stopRecord());
        QVERIFY(!QFile::exists(path));
        QCOMPARE(handler.errors(), size_t(0));
        QVERIFY(handler.durations().empty());
    }

    void uncreatablePathReportedOnce_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing folder") << m_dir.filePath(QStringLiteral("no/such/folder/x.mp4"));
        QTest::newRow("no container in the name") << m_dir.filePath(QStringLiteral("recording"));
        QTest::newRow("protocol-like name stays a file") << QStringLiteral("tcp://127.0.0.1:9/x.mp4");
    }
    void uncreatablePathReportedOnce() {
        QFETCH(QString, path);
        const videofixtures::Stream stream = videofixtures::h264Small();
        Handler handler;
        PBMediaLocalRecord record(kCamera, path.toUtf8().constData(), &handler);
        record.startRecord();
        for (int i = 0; i < 3; ++i) {
            const PBMediaFrame frame = videoFrame(stream, i, kStartMs + 40 * i);
            record.pushVideoFrame(&frame);
        }
        QTRY_COMPARE(handler.errors(), size_t(1));
        QVERIFY(!record.stopRecord());
        QCOMPARE(handler.errors(), size_t(1));
        QVERIFY(handler.durations().empty());
    }

    // The disk fills during a recording (a file-size limit stands for it): the failure is reported once
    // and the stop does not call the cut-off file complete.
    void diskFillsMidway() {
        const videofixtures::Stream stream{testsupport::readAccessUnits(videofixtures::path("h264_rec.264"), false),
                                           uint16_t(PB_CODEC_H264), 344, 196};
        const QString path = filePath(QStringLiteral("full.mp4"));
        Handler handler;
        PBMediaLocalRecord record(kCamera, path.toUtf8().constData(), &handler);
        rlimit previous{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        const rlimit small{rlim_t(48 * 1024), previous.rlim_max};
        // Beyond the limit a write fails with EFBIG instead of ending the process.
        ::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        record.startRecord();
        // 16 s of pictures and sound: the muxer interleaves them and writes while recording.
        const std::vector<QByteArray> aac = adtsFrames();
        const int count = int(stream.frames.size());
        for (int i = 0; i < 4 * count; ++i) {
            const PBMediaFrame frame = videoFrame(stream, i % count, kStartMs + 40 * i);
            record.pushVideoFrame(&frame);
            if (i % 8 < 5) {  // 5 sound frames of 64 ms per 8 pictures of 40 ms
                const int k = i / 8 * 5 + i % 8;
                const PBAudioFrame sound = audioFrame(aac.at(size_t(k) % aac.size()), kStartMs + 64 * k);
                record.pushAudioFrame(&sound);
            }
        }
        // The recorder finds the failed write while it records, not only when it is stopped.
        const bool reported = QTest::qWaitFor([&handler] { return handler.errors() > 0; }, 30000);
        const bool complete = record.stopRecord();
        ::setrlimit(RLIMIT_FSIZE, &previous);
        ::signal(SIGXFSZ, SIG_DFL);
        QVERIFY(reported);
        QVERIFY(!complete);
        QCOMPARE(handler.errors(), size_t(1));
        QVERIFY(!handler.durations().empty());  // the file had been opened
    }

    // The registry: one recorder per camera, a second start ends the first recording normally.
    void registry() {
        PBMediaLocalRecordManager* manager = PBMediaLocalRecordManager::getInstance();
        QVERIFY(!manager->stopRecord("NOT-RECORDING"));
        const videofixtures::Stream stream = videofixtures::h264Small();
        Handler handler;
        const QString first = filePath(QStringLiteral("first.mp4"));
        const QString second = filePath(QStringLiteral("second.mp4"));
        QVERIFY(manager->startRecord(kCamera, first.toUtf8().constData(), &handler));
        for (int i = 0; i < 10; ++i) {
            const PBMediaFrame frame = videoFrame(stream, i, kStartMs + 40 * i);
            manager->pushVideoFrame(kCamera, &frame);
            manager->pushVideoFrame("OTHER-CAMERA", &frame);
        }
        QTRY_VERIFY(!handler.durations().empty());
        QVERIFY(manager->startRecord(kCamera, second.toUtf8().constData(), &handler));
        QVERIFY(ffprobe::packets(first, 0).size() >= 1);
        QCOMPARE(ffprobe::decodeErrors(first), QByteArray());
        QVERIFY(!manager->stopRecord(kCamera));  // no key frame reached the second one
        QVERIFY(!QFile::exists(second));
        QVERIFY(!manager->stopRecord(kCamera));
        QCOMPARE(handler.errors(), size_t(0));
    }
};

QTEST_GUILESS_MAIN(TestPBMediaLocalRecord)
#include "tst_pbmedialocalrecord.moc"
