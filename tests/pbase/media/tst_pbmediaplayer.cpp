// The clip player: its decision tables (queues, clocks, display delay, drift correction, audio-open order)
// and local clips played with SDL's disk audio driver (the played sound lands in a file).
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <vector>

#include "HeldPlayerReport.h"
#include "PlayerHandler.h"
#include "VideoFixtures.h"
#include "audio/SdlAudio.h"
#include "media/PBMediaPlayer.h"
#include "media/PBPlayerState.h"

using namespace pbase;

namespace {

std::atomic<double> g_fakeNow{100.0};
double fakeNow() {
    return g_fakeNow;
}

using Tries = QList<QPair<int, int>>;

QString fixture(const char* name) {
    return QString::fromStdString(videofixtures::path(name));
}

// The played sound so far (SDL's disk driver appends it to this file).
QByteArray playedSound(const QString& file) {
    QFile played(file);
    return played.open(QIODevice::ReadOnly) ? played.readAll() : QByteArray();
}

bool allZero(const QByteArray& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char byte) { return byte == 0; });
}

// The times (ms) of the pictures handed to the handler, in order, as the player's display probe tells them.
std::mutex g_shownMutex;
std::vector<double> g_shownMs;
void recordShownPicture(double pictureTime, double) {
    std::lock_guard<std::mutex> guard(g_shownMutex);
    g_shownMs.push_back(pictureTime * 1000);
}
void clearShownPictures() {
    std::lock_guard<std::mutex> guard(g_shownMutex);
    g_shownMs.clear();
}
std::vector<double> shownPicturesFrom(size_t index) {
    std::lock_guard<std::mutex> guard(g_shownMutex);
    return std::vector<double>(g_shownMs.begin() + static_cast<std::ptrdiff_t>(std::min(index, g_shownMs.size())),
                               g_shownMs.end());
}

}  // namespace

class TestPBMediaPlayer : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QCOMPARE(qgetenv("SDL_AUDIODRIVER"), QByteArray("disk"));
    }

    void cleanup() {
        setPlayerNowSource(nullptr);
        setPlayerDisplayProbe(nullptr);
    }

    // ---- tables ----

    void packetQueue() {
        PBPacketQueue queue;
        AVPacket* packet = av_packet_alloc();
        QCOMPARE(queue.put(packet), -1);  // aborted until started
        queue.start();                    // puts a flush packet: serial 1
        QCOMPARE(queue.serial(), 1);
        av_new_packet(packet, 100);
        QCOMPARE(queue.put(packet), 0);
        QCOMPARE(queue.count(), 2);
        QCOMPARE(queue.size(), 0 + 80 + 100 + 80);
        int serial = 0;
        QCOMPARE(queue.get(packet, false, &serial), 1);
        QVERIFY(PBPacketQueue::isFlush(packet));
        packet->data = nullptr;
        QCOMPARE(queue.get(packet, false, &serial), 1);
        QCOMPARE(packet->size, 100);
        QCOMPARE(serial, 1);
        av_packet_unref(packet);
        QCOMPARE(queue.get(packet, false, &serial), 0);  // empty, not blocking
        // A blocking get waits until a packet comes, or returns -1 once aborted.
        std::atomic<int> result{2};
        std::thread waiter([&] {
            AVPacket* taken = av_packet_alloc();
            result = queue.get(taken, true, nullptr);
            av_packet_free(&taken);
        });
        QTest::qWait(50);
        QCOMPARE(result.load(), 2);
        queue.abort();
        waiter.join();
        QCOMPARE(result.load(), -1);
        av_packet_free(&packet);
    }

    void frameQueueKeepsLast() {
        PBPacketQueue packets;
        packets.start();
        PBFrameQueue frames(&packets, 3, true);
        for (int i = 0; i < 3; ++i) {
            PBFrame* slot = frames.peekWritable();
            QVERIFY(slot);
            slot->pts = i;
            frames.push();
        }
        QCOMPARE(frames.remaining(), 3);
        QCOMPARE(frames.peek()->pts, 0.0);
        frames.next();  // kept as the last shown
        QCOMPARE(frames.remaining(), 2);
        QCOMPARE(frames.peekLast()->pts, 0.0);
        QCOMPARE(frames.peek()->pts, 1.0);
        frames.next();
        QCOMPARE(frames.peekLast()->pts, 1.0);
        QCOMPARE(frames.peek()->pts, 2.0);
        QCOMPARE(frames.previous(), 1);  // a forced redisplay shows the last one again
        QCOMPARE(frames.peek()->pts, 1.0);
        packets.abort();
        QVERIFY(!frames.peekWritable());
    }

    void clockSpeed_data() {
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("expected");
        QTest::newRow("speed 1") << 1.0 << 3.0 << 13.0;
        QTest::newRow("speed 2") << 2.0 << 3.0 << 16.0;
        QTest::newRow("speed 0.5") << 0.5 << 4.0 << 12.0;
    }
    void clockSpeed() {
        QFETCH(double, speed);
        QFETCH(double, elapsed);
        QFETCH(double, expected);
        setPlayerNowSource(&fakeNow);
        g_fakeNow = 100.0;
        PBClock clock;
        initClock(&clock, nullptr, speed);
        QVERIFY(std::isnan(getClock(&clock)));  // serial -1: unknown
        setClock(&clock, 10.0, 0);
        QVERIFY(std::isnan(getClock(&clock)) == false);
        g_fakeNow = 100.0 + elapsed;
        QCOMPARE(getClock(&clock), expected);
        clock.paused = true;
        g_fakeNow = 200.0;
        QCOMPARE(getClock(&clock), 10.0);  // paused: the pts

        PBPacketQueue queue;
        PBClock fed;
        initClock(&fed, &queue);
        setClock(&fed, 5.0, queue.serial());
        QCOMPARE(getClock(&fed), 5.0);
        queue.start();  // a flush raises the queue's serial: the clock is unknown until set again
        QVERIFY(std::isnan(getClock(&fed)));
    }

    void targetDelay_data() {
        QTest::addColumn<double>("delay");
        QTest::addColumn<double>("diff");
        QTest::addColumn<double>("expected");
        const double unknown = NAN;
        QTest::newRow("unknown difference") << 0.04 << unknown << 0.04;
        QTest::newRow("in step") << 0.04 << 0.01 << 0.04;
        QTest::newRow("video behind") << 0.04 << -0.1 << 0.0;
        QTest::newRow("video slightly behind") << 0.2 << -0.15 << 0.05;
        QTest::newRow("video ahead, short delay doubled") << 0.04 << 0.05 << 0.08;
        QTest::newRow("video ahead, long delay extended") << 0.2 << 0.15 << 0.35;
        QTest::newRow("beyond the largest frame duration") << 0.04 << 20.0 << 0.04;
    }
    void targetDelay() {
        QFETCH(double, delay);
        QFETCH(double, diff);
        QFETCH(double, expected);
        QVERIFY(std::fabs(playerTargetDelay(delay, diff, 10.0) - expected) < 1e-9);
    }

    void driftCorrection() {
        PBAudioDrift drift;
        drift.threshold = 0.02;
        // The first 20 differences only fill the average.
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(playerWantedSamples(&drift, 1024, 0.5, 44100), 1024);
        }
        // Then the correction applies, clamped to 90 % ... 110 %.
        QCOMPARE(playerWantedSamples(&drift, 1024, 0.5, 44100), 1126);
        QCOMPARE(playerWantedSamples(&drift, 1024, -0.5, 44100), 921);
        QCOMPARE(playerWantedSamples(&drift, 1024, 0.001, 44100), 1024 + 44);
        // 10 s or more apart: reset, nothing corrected.
        QCOMPARE(playerWantedSamples(&drift, 1024, 10.0, 44100), 1024);
        QCOMPARE(drift.count, 0);
        QCOMPARE(drift.cumulative, 0.0);
        QCOMPARE(playerWantedSamples(&drift, 1024, NAN, 44100), 1024);
    }

    void audioOpenOrder_data() {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("rate");
        QTest::addColumn<Tries>("tries");
        QTest::newRow("stereo 44100") << 2 << 44100 << Tries{{2, 44100}, {1, 44100}};
        QTest::newRow("stereo 48000") << 2 << 48000 << Tries{{2, 48000}, {1, 48000}, {2, 44100}, {1, 44100}};
        QTest::newRow("5 channels 22050")
            << 5 << 22050 << Tries{{5, 22050}, {6, 22050}, {4, 22050}, {2, 22050}, {1, 22050}};
        QTest::newRow("no channels") << 0 << 44100 << Tries{};
    }
    void audioOpenOrder() {
        QFETCH(int, channels);
        QFETCH(int, rate);
        QFETCH(Tries, tries);
        Tries actual;
        for (const auto& attempt : playerAudioOpenTries(channels, rate)) {
            actual << qMakePair(attempt.first, attempt.second);
        }
        QCOMPARE(actual, tries);
    }

    // ---- local clips ----

    void playsClipToTheEnd() {
        PlayerHandler handler;
        handler.keepPictures = true;
        PBMediaPlayer player(fixture("clip10.mp4").toUtf8().constData());
        player.setHandler(&handler);
        QVERIFY(player.open(2.0f));
        QTRY_VERIFY_WITH_TIMEOUT(handler.endCount() == 1, 30000);
        QCOMPARE(handler.durationList(), std::vector<int>{10});
        QVERIFY(handler.errorList().empty());
        QVERIFY(handler.frameCount() > 50);
        // Every picture shown is one of the clip's pictures as the ffmpeg command line decodes them.
        const QByteArray reference = videofixtures::referencePictures("clip10.mp4");
        const int size = 344 * 196 * 3 / 2;
        QCOMPARE(reference.size(), 250 * size);
        std::set<QByteArray> known;
        for (int i = 0; i < 250; ++i) {
            known.insert(reference.mid(i * size, size));
        }
        {
            std::lock_guard<std::mutex> guard(handler.mutex);
            QCOMPARE(handler.lastWidth, 344);
            for (const QByteArray& picture : handler.pictures) {
                QVERIFY(known.count(picture) == 1);
            }
            handler.pictures.clear();
            handler.keepPictures = false;
        }
        // Seeking back and playing to the end again reports another end.
        player.seekToSeconds(8);
        QTRY_VERIFY_WITH_TIMEOUT(handler.endCount() == 2, 30000);
        player.stop();
        QCOMPARE(handler.endCount(), 2);
        QVERIFY(handler.errorList().empty());
    }

    void seekToHalf() {
        PlayerHandler handler;
        PBMediaPlayer player(fixture("clip60.mp4").toUtf8().constData());
        player.setHandler(&handler);
        QVERIFY(player.open(1.0f));
        QTRY_VERIFY_WITH_TIMEOUT(handler.progressCount() > 3, 10000);
        const size_t before = handler.progressCount();
        player.seekToFraction(0.5);
        QTRY_VERIFY_WITH_TIMEOUT(handler.lastProgress() >= 30000, 10000);
        // Progress resumes at 30 s: nothing between the old position and 30 s, and no far jump.
        for (double position : handler.progressFrom(before)) {
            QVERIFY2(position < 5000 || (position >= 29900 && position < 33000), qPrintable(QString::number(position)));
        }
        player.stop();
    }

    // A position read, or a picture taken, before a seek and handed on only after the seek was asked (held on
    // the player's thread meanwhile) never reaches the handler: from the seek on, every position and every
    // picture lies at the new place, back or forward.
    void nothingOfTheOldPlaceAfterASeek_data() {
        QTest::addColumn<bool>("picture");     // what is held: a picture, or a position report
        QTest::addColumn<double>("fraction");  // of the clip's 60 s; negative: seekToSeconds(5)
        QTest::addColumn<double>("targetMs");
        for (bool bPicture : {false, true}) {
            const char* szHeld = bPicture ? "picture" : "position";
            QTest::addRow("%s held, back to 5 s", szHeld) << bPicture << -1.0 << 5000.0;
            QTest::addRow("%s held, forward to 45 s", szHeld) << bPicture << 0.75 << 45000.0;
        }
    }
    void nothingOfTheOldPlaceAfterASeek() {
        QFETCH(bool, picture);
        QFETCH(double, fraction);
        QFETCH(double, targetMs);
        PlayerHandler handler;
        PBMediaPlayer player(fixture("clip60.mp4").toUtf8().constData());
        player.setHandler(&handler);
        clearShownPictures();
        setPlayerDisplayProbe(&recordShownPicture);
        PBMediaPlayer::setStartTime(30);
        QVERIFY(player.open(1.0f));
        QTRY_VERIFY_WITH_TIMEOUT(handler.progressCount() > 0 && !shownPicturesFrom(0).empty(), 10000);
        size_t after = 0;
        size_t shownAfter = 0;
        {
            CHeldPlayerReport held(picture ? CHeldPlayerReport::Kind::Picture : CHeldPlayerReport::Kind::Position);
            QTRY_VERIFY_WITH_TIMEOUT(held.IsHeld(), 10000);
            QVERIFY2(held.HeldSeconds() >= 29, qPrintable(QString::number(held.HeldSeconds())));
            if (fraction < 0) {
                player.seekToSeconds(5);
            } else {
                player.seekToFraction(fraction);
            }
            after = handler.progressCount();
            shownAfter = shownPicturesFrom(0).size();
        }
        // A second into the new place: the held report or picture, handed on or not, is behind.
        const auto atNewPlace = [&targetMs](const std::vector<double>& times) {
            return std::any_of(times.begin(), times.end(),
                               [&targetMs](double ms) { return ms >= targetMs + 1000 && ms < targetMs + 10000; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(atNewPlace(handler.progressFrom(after)) && atNewPlace(shownPicturesFrom(shownAfter)),
                                 15000);
        for (double position : handler.progressFrom(after)) {
            QVERIFY2(position >= targetMs - 500 && position < targetMs + 10000,
                     qPrintable(QString("position %1").arg(position)));
        }
        for (double ms : shownPicturesFrom(shownAfter)) {
            QVERIFY2(ms >= targetMs - 500 && ms < targetMs + 10000, qPrintable(QString("picture of %1 ms").arg(ms)));
        }
        player.stop();
    }

    // Two seeks asked one right after the other: the player goes to the second, and positions come again from
    // there.
    void twoSeeksGoToTheSecond() {
        PlayerHandler handler;
        PBMediaPlayer player(fixture("clip60.mp4").toUtf8().constData());
        player.setHandler(&handler);
        PBMediaPlayer::setStartTime(30);
        QVERIFY(player.open(1.0f));
        QTRY_VERIFY_WITH_TIMEOUT(handler.progressCount() > 0, 10000);
        player.seekToSeconds(50);
        player.seekToSeconds(10);
        const size_t after = handler.progressCount();
        const auto atTheSecond = [&] {
            const std::vector<double> positions = handler.progressFrom(after);
            return std::any_of(positions.begin(), positions.end(),
                               [](double position) { return position >= 11000 && position < 20000; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(atTheSecond(), 15000);
        for (double position : handler.progressFrom(after)) {
            QVERIFY2(position >= 9500 && position < 20000, qPrintable(QString::number(position)));
        }
        player.stop();
    }

    // A start position applies to the next open only; 0 leaves an earlier one in place.
    void startPosition() {
        PlayerHandler handler;
        PBMediaPlayer player(fixture("clip60.mp4").toUtf8().constData());
        player.setHandler(&handler);
        PBMediaPlayer::setStartTime(40);
        PBMediaPlayer::setStartTime(0);
        QVERIFY(player.open(1.0f));
        QTRY_VERIFY_WITH_TIMEOUT(handler.progressCount() > 0, 10000);
        QVERIFY2(handler.progressFrom(0).front() >= 39000,
                 qPrintable(QString::number(handler.progressFrom(0).front())));
        player.stop();
        PlayerHandler again;
        player.setHandler(&again);
        QVERIFY(player.open(1.0f));
        QTRY_VERIFY_WITH_TIMEOUT(again.progressCount() > 0, 10000);
        QVERIFY2(again.progressFrom(0).front() < 5000, qPrintable(QString::number(again.progressFrom(0).front())));
        player.stop();
    }

    void playPausesAPlayingClip() {
        PlayerHandler handler;
        PBMediaPlayer player(fixture("clip60.mp4").toUtf8().constData());
        player.setHandler(&handler);
        player.play();  // not opened: opens at speed 1
        QTRY_VERIFY_WITH_TIMEOUT(handler.frameCount() > 5, 10000);
        player.play();  // opened: pauses
        QTest::qWait(200);
        const int frames = handler.frameCount();
        QTest::qWait(500);
        QCOMPARE(handler.frameCount(), frames);
        player.play();  // and resumes
        QTRY_VERIFY_WITH_TIMEOUT(handler.frameCount() > frames + 5, 10000);
        player.stop();
    }

    // With SDL's disk driver the sound is silence until a volume is set, then the clip's tone.
    void muteUntilVolumeSet() {
        const QString file = m_dir.filePath(QStringLiteral("played.raw"));
        qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(file));
        PlayerHandler handler;
        PBMediaPlayer player(fixture("tone5.m4a").toUtf8().constData());
        player.setMute(128);  // not opened: nothing
        player.setHandler(&handler);
        QVERIFY(player.open(1.0f));
        QTRY_VERIFY_WITH_TIMEOUT(playedSound(file).size() > 44100, 10000);
        QVERIFY(allZero(playedSound(file)));
        const int silent = playedSound(file).size();
        player.setMute(128);
        QTRY_VERIFY_WITH_TIMEOUT(!allZero(playedSound(file).mid(silent)), 10000);
        // Then the clip's sound as decoded: a 440 Hz tone at the level the ffmpeg command line decodes,
        // 16-bit stereo at 44100 Hz. Half a second of it, past the first sounding block.
        const int second = 44100 * 2 * 2;
        QTRY_VERIFY_WITH_TIMEOUT(playedSound(file).size() > silent + 2 * second, 10000);
        player.stop();
        QByteArray played = playedSound(file).mid(silent);
        played = played.mid(played.size() - second, second / 2);
        const auto* samples = reinterpret_cast<const int16_t*>(played.constData());
        const int frames = played.size() / 4;
        int crossings = 0;
        int peak = 0;
        for (int i = 1; i < frames; ++i) {
            const int left = samples[2 * i];
            crossings += (left >= 0) != (samples[2 * (i - 1)] >= 0);
            peak = std::max(peak, std::abs(left));
        }
        const double frequency = crossings / 2.0 / (frames / 44100.0);
        // A player whose sound falls behind its clock (a busy machine) plays up to the correction's share
        // fewer or more samples of the same sound: 90 % of them raise the tone to 440 / 0.9 Hz, 110 % lower it
        // to 440 / 1.1 Hz. A few hertz more for the counting.
        const double highest = 440 * 100 / (100 - kSampleCorrectionPercentMax) + 4;
        const double lowest = 440 * 100 / (100 + kSampleCorrectionPercentMax) - 4;
        QVERIFY2(frequency >= lowest && frequency <= highest, qPrintable(QString::number(frequency)));
        QFile reference(fixture("tone5.m4a.s16"));
        QVERIFY(reference.open(QIODevice::ReadOnly));
        const QByteArray decoded = reference.readAll().mid(second, second);
        int decodedPeak = 0;
        for (int i = 0; i < decoded.size() / 2; ++i) {
            decodedPeak =
                std::max(decodedPeak, std::abs(int(reinterpret_cast<const int16_t*>(decoded.constData())[i])));
        }
        QVERIFY(decodedPeak > 1000);
        QVERIFY2(std::abs(peak - decodedPeak) <= decodedPeak / 50,
                 qPrintable(QStringLiteral("%1 %2").arg(peak).arg(decodedPeak)));
        // Sound only: progress, no picture.
        QVERIFY(handler.progressCount() > 0);
        QCOMPARE(handler.frameCount(), 0);
        qunsetenv("SDL_DISKAUDIOFILE");
    }

    void noCallAfterStop() {
        PlayerHandler handler;
        PBMediaPlayer player(fixture("clip60.mp4").toUtf8().constData());
        player.setHandler(&handler);
        QVERIFY(player.open(1.0f));
        QTRY_VERIFY_WITH_TIMEOUT(handler.frameCount() > 3, 10000);
        player.stop();
        const int calls = handler.callCount();
        QTest::qWait(300);
        QCOMPARE(handler.callCount(), calls);
    }

    // Another user's SDL sound (the live view's) keeps playing while a player comes and goes.
    void liveSoundSurvivesPlayer() {
        platform::SdlAudioRef audio;
        QVERIFY(audio.ok());
        SDL_AudioSpec wanted{};
        wanted.freq = 16000;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        wanted.callback = [](void*, Uint8* stream, int length) { std::memset(stream, 0, size_t(length)); };
        SDL_AudioSpec obtained{};
        const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
        QVERIFY(device != 0);
        SDL_PauseAudioDevice(device, 0);
        {
            PlayerHandler handler;
            PBMediaPlayer player(fixture("tone5.m4a").toUtf8().constData());
            player.setHandler(&handler);
            QVERIFY(player.open(1.0f));
            QTRY_VERIFY_WITH_TIMEOUT(handler.progressCount() > 0, 10000);
        }
        QVERIFY(SDL_WasInit(SDL_INIT_AUDIO) != 0);
        QCOMPARE(SDL_GetAudioDeviceStatus(device), SDL_AUDIO_PLAYING);
        SDL_CloseAudioDevice(device);
    }
};

QTEST_GUILESS_MAIN(TestPBMediaPlayer)
#include "tst_pbmediaplayer.moc"
