// The records that cross the engine: frames, commands, camera records and the camera registry.

#include <QTest>

#include <memory>

#include "CapturedOutput.h"
#include "P2PEngine.h"
#include "PBCamera.h"
#include "PBFrame.h"

using namespace pbase;

// Builds the engine's records directly, without a network or running threads, and checks how they
// fill, copy and reset their fields. Commands are counted references, while frames take their
// values from a PBFrameInfo and keep their own copy of the data. Camera state is set by hand to
// test when a camera counts as connected. The last two slots use the process-wide camera manager,
// whose records outlive a slot, so their camera IDs carry a prefix of their own.
class TestPBRecords : public QObject {
    Q_OBJECT

private slots:
    void commands() {
        // A new command already holds one reference for its creator, so one addRef calls for two
        // releases. The pointer must not be used after the last one.
        auto* bare = new P2PCommand(0x1300);
        QVERIFY(!bare->data);
        QCOMPARE(bare->dataSize, 0);
        bare->addRef();
        bare->release();
        bare->release();

        // A size without a source gives a zero-filled buffer; a size of 0 gives no buffer at all.
        auto* sized = new P2PCommand(0x1311, 8);
        QCOMPARE(QByteArray(sized->data, sized->dataSize), QByteArray(8, '\0'));
        sized->release();
        auto* empty = new P2PCommand(0x1311, 0);
        QVERIFY(!empty->data);
        empty->release();

        auto* copied = new P2PCommand(0x1302, "abc", 3);
        QCOMPARE(QByteArray(copied->data, copied->dataSize), QByteArray("abc"));
        QCOMPARE(copied->type, 0x1302u);
        copied->release();
        // With a null source the size becomes 0 despite the 5 passed in, so dataSize does not
        // promise bytes that are not there.
        auto* none = new P2PCommand(0x1302, nullptr, 5);
        QCOMPARE(none->dataSize, 0);
        none->release();
    }

    void mediaFrameFromFrameInformation() {
        PBFrameInfo info;
        info.codec_id = PB_CODEC_HEVC;
        info.flags = 1;
        info.liveMarker = 2;
        info.bitField = 0xB5;  // bit 7, bits 0-3 = 5, bit 5, bit 4
        info.sessionCount = 9;
        info.seqNumber = 300;
        info.width = 1920;
        // 300 does not fit in one byte, so a field narrowed to 8 bits would show up as 44.
        info.height = 1080;
        info.timestamp = 1700000000;
        // The frame turns this byte into a bool, and 4 shows that values other than 1 can count as
        // true.
        info.flagByte = 4;
        info.valueByte = 17;
        info.timestamp_ms = 250;
        const PBMediaFrame frame("cam", "data", 4, info);
        QCOMPARE(frame.cameraID, std::string("cam"));
        QCOMPARE(QByteArray(frame.data, frame.dataSize), QByteArray("data"));
        QCOMPARE(int(frame.codec), int(PB_CODEC_HEVC));
        QVERIFY(frame.isIFrame);
        QVERIFY(!frame.isLive);
        QCOMPARE(frame.frameBit7, 1);
        QCOMPARE(frame.frameBits0to3, 5);
        QCOMPARE(frame.frameBit5, 1);
        QCOMPARE(frame.frameBit4, 1);
        QCOMPARE(int(frame.sessionCount), 9);
        QCOMPARE(int(frame.seqNumber), 300);
        QCOMPARE(frame.width, 1920);
        QCOMPARE(frame.height, 1080);
        QCOMPARE(frame.timestamp, 1700000000u);
        QVERIFY(frame.frameFlag16);
        QCOMPARE(frame.frameByte17, 17);
        QCOMPARE(frame.timestamp_ms, 250u);

        // The copy has a buffer of its own, so the two frames do not depend on each other's
        // lifetime.
        const PBMediaFrame copy(frame);
        QVERIFY(copy.data != frame.data);
        QCOMPARE(QByteArray(copy.data, copy.dataSize), QByteArray("data"));
        QCOMPARE(copy.width, 1920);

        PBMediaFrame empty;
        QCOMPARE(int(empty.codec), int(PB_CODEC_H264));
        QVERIFY(!empty.data);
        empty.setData("xy", 2);
        QCOMPARE(QByteArray(empty.data, empty.dataSize), QByteArray("xy"));
    }

    void audioFrameFormat_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("bits");
        // The flags hold the sample rate index from bit 2 upward, and bit 1 selects 16-bit samples
        // instead of 8-bit. For example 3 << 2 | 2 = 14 means index 3, 16000 Hz, 16 bits; index 12
        // lies past the table and falls back to 16000.
        QTest::newRow("index 0: 8000 reported as 16000") << (0 << 2 | 2) << 16000 << 16;
        QTest::newRow("index 1") << (1 << 2) << 11025 << 8;
        QTest::newRow("index 3") << (3 << 2 | 2) << 16000 << 16;
        QTest::newRow("index 8") << (8 << 2 | 2) << 48000 << 16;
        QTest::newRow("index past the table") << (12 << 2) << 16000 << 8;
    }
    void audioFrameFormat() {
        QFETCH(int, flags);
        QFETCH(int, sampleRate);
        QFETCH(int, bits);
        PBFrameInfo info;
        info.flags = uint8_t(flags);
        info.seqNumber = 5;
        info.timestamp_ms = 40;
        PBAudioFrame frame("cam", "pcm", 3, info);
        QCOMPARE(frame.sampleRate, sampleRate);
        QCOMPARE(frame.bitsPerSample, bits);
        QCOMPARE(frame.channels, 2);
        QCOMPARE(int(frame.seqNumber), 5);
        QCOMPARE(frame.timestamp_ms, 40u);
        // setData must set the read position back to 0, or reading would start in the middle of
        // the new samples.
        frame.readPos = 2;
        frame.setData("12345", 5);
        QCOMPARE(frame.readPos, 0);
        const PBAudioFrame copy(frame);
        QCOMPARE(QByteArray(copy.data, copy.dataSize), QByteArray("12345"));
    }

    void cameraConnectedRule_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("connected");
        QTest::newRow("idle") << 10 << false;
        QTest::newRow("connected, not ready") << 50 << false;
        QTest::newRow("ready") << 80 << true;
        // 85 lies between two connected states, so the rule cannot be a plain test for 80 or more.
        QTest::newRow("start failed") << 85 << false;
        QTest::newRow("video") << 90 << true;
        QTest::newRow("first frame") << 99 << true;
    }
    void cameraConnectedRule() {
        QFETCH(int, state);
        QFETCH(bool, connected);
        PBCamera camera("plain", 4);
        camera.state = state;
        QCOMPARE(camera.isConnected(), connected);
    }

    void cameraReset() {
        TUTKCamera tutk("tutk");
        tutk.sessionID = 3;
        tutk.avChannelID = 0;
        tutk.state = 90;
        tutk.videoQuality = 2;
        tutk.talkChannel = 3;
        tutk.streamFlags = 0x07;
        tutk.setSessionPassword("pw");
        tutk.setPassword("pw");
        QCOMPARE(int(tutk.beginVideoSession()), 0);
        QVERIFY(tutk.isConnected());
        QCOMPARE(tutk.reset(), 0);
        // The next start takes a number of its own, not the one of the stream before the reset.
        QCOMPARE(int(tutk.beginVideoSession()), 1);
        // State 90 was enough before the reset together with the session and channel numbers.
        // Setting it again shows that reset cleared those numbers too, since the state alone no
        // longer connects.
        tutk.state = 90;
        QVERIFY(!tutk.isConnected());
        QCOMPARE(tutk.avServerChannelID.load(), -100);
        QCOMPARE(int(tutk.streamFlags), 0);
        // Reset drops what belongs to one connection, such as the session password and stream
        // flags, but keeps the camera's password, video quality and talk channel for the next
        // start.
        QVERIFY(tutk.getSessionPassword().empty());
        QCOMPARE(tutk.getPassword(), std::string("pw"));
        QCOMPARE(tutk.videoQuality.load(), 2);
        QCOMPARE(tutk.talkChannel.load(), 3);

        RAZCamera raz("raz");
        raz.sessionID = 5;
        raz.razVersion = 3;
        raz.commandNumber = 12;
        // No state is set here: this record counts as connected from its other fields, unlike the
        // plain camera above.
        QVERIFY(raz.isConnected());
        // The queue takes over the frame, which this test does not delete itself.
        raz.videoFrameQueue.push_back(new PBMediaFrame("raz", "f", 1));
        raz.clearFrameQueue();
        QVERIFY(raz.videoFrameQueue.empty());
        raz.reset();
        QVERIFY(!raz.isConnected());
        QCOMPARE(int(raz.commandNumber), 0);
        QCOMPARE(int(raz.razVersion), 3);
        QVERIFY(!raz.getReceiveThread(0));
    }

    void encryptedAudioNeedsAPassword() {
        RAZCamera raz("enc");
        raz.encryptedAudio = true;
        // Both the flag and a password are needed; either one alone gives false.
        QVERIFY(!raz.hasEncryptedAudio());
        raz.setPassword("pw");
        QVERIFY(raz.hasEncryptedAudio());
        raz.encryptedAudio = false;
        QVERIFY(!raz.hasEncryptedAudio());
    }

    void unlockLogsTwice() {
        PBCamera camera("logged", 0);
        // Threshold 0 and mask 8 let the lock messages through. The threshold goes back to 4
        // before the checks, so a failed check does not leave the log open.
        setLogThreshold(0);
        setLogMaskBits(8);
        CapturedOutput capture(stderr);
        camera.lock();
        camera.unlock();
        const QList<QByteArray> lines = capture.take().split('\n');
        setLogThreshold(4);
        // Four lines, each ending in a line feed, split into five parts, the last one empty.
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[0].endsWith("lock CameraID:logged..."));
        QVERIFY(lines[1].endsWith("lock CameraID:logged end"));
        QVERIFY(lines[2].endsWith("unlock CameraID:logged..."));
        // Only the text from the closing bracket on is compared, because the time stamps before it
        // can differ.
        QCOMPARE(lines[3].mid(lines[3].indexOf("] ")), lines[2].mid(lines[2].indexOf("] ")));
    }

    void registry() {
        PBCameraManager* cameras = PBCameraManager::getInstance();
        QVERIFY(!cameras->createCamera("", 0, "admin", "", "", "", false));
        QVERIFY(!cameras->getCamera(""));
        QVERIFY(!cameras->getCamera("reg-unknown"));

        PBCamera* first = cameras->createCamera("reg-b", 0, "admin", "one", "server-1", "key-1", true);
        // A known ID returns the same record. The password and wakeUp are replaced, but an empty
        // server or key leaves the stored one in place, as the checks below show.
        PBCamera* again = cameras->createCamera("reg-b", 0, "admin", "two", "", "", false);
        QCOMPARE(again, first);
        QCOMPARE(first->getPassword(), std::string("two"));
        QVERIFY(!first->wakeUp);
        auto* raz = dynamic_cast<RAZCamera*>(first);
        QVERIFY(raz);
        QCOMPARE(raz->getServerString(), std::string("server-1"));
        QCOMPARE(raz->getP2PKey(), std::string("key-1"));
        cameras->createCamera("reg-b", 0, "admin", "two", "server-2", "", false);
        QCOMPARE(raz->getServerString(), std::string("server-2"));

        PBCamera* a = cameras->createCamera("reg-a", 0, "admin", "", "", "", false);
        PBCamera* c = cameras->createCamera("reg-c", 1, "admin", "", "", "", false);
        QVERIFY(dynamic_cast<TUTKCamera*>(c));
        std::vector<PBCamera*> razCameras;
        // The manager returns cameras from the whole process, so the prefix filters out those that
        // other code has added.
        for (PBCamera* camera : cameras->getCamerasByType(0)) {
            if (camera->cameraID.rfind("reg-", 0) == 0) {
                razCameras.push_back(camera);
            }
        }
        // The list is ordered by camera ID, not by creation: reg-a comes first although reg-b was
        // created earlier. reg-c is missing because its type is 1.
        QCOMPARE(razCameras, (std::vector<PBCamera*>{a, first}));

        PBCamera* plain = cameras->createCamera("reg-plain", 2, "admin", "", "", "", false);
        QVERIFY(!dynamic_cast<RAZCamera*>(plain) && !dynamic_cast<TUTKCamera*>(plain));
        QVERIFY(!P2PEngineManager::getInstance(nullptr)->getEngine(2));
    }

    // The transports rely on the record's kind, so a new p2p type brings a new record of the right kind.
    void aNewP2PTypeGetsARecordOfItsKind() {
        PBCameraManager* cameras = PBCameraManager::getInstance();
        PBCamera* raz = cameras->createCamera("reg-swap", 0, "admin", "pw", "server", "key", false);
        // Set on the old record so that the checks below can tell carried-over values from
        // defaults.
        raz->videoQuality = 2;
        raz->talkChannel = 3;
        PBCamera* tutk = cameras->createCamera("reg-swap", 1, "admin", "pw", "", "", false);
        QVERIFY(tutk != raz);
        QVERIFY(dynamic_cast<TUTKCamera*>(tutk));
        QCOMPARE(cameras->getCamera("reg-swap"), tutk);
        QCOMPARE(tutk->videoQuality.load(), 2);
        QCOMPARE(tutk->talkChannel.load(), 3);
        // The old record stays usable for whoever still holds it.
        QCOMPARE(raz->cameraID, std::string("reg-swap"));
    }
};

QTEST_GUILESS_MAIN(TestPBRecords)
#include "tst_pbrecords.moc"
