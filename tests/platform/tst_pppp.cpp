// The PPPP layer against a device end on loopback: lookup by device id in the directory file, the six
// ordered channels, read time-outs with partial results, queued write sizes, the forced close that
// unblocks every reader, the connect break, the peer's close, and calls on closed handles.
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <fstream>
#include <future>
#include <memory>
#include <vector>

#include "FakePPPPDevice.h"
#include "pppp/PPPP_API.h"

class TestPppp : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<FakePPPPDevice> m_device;

    void writeDirectory(const QString& extraLines = QString()) {
        std::ofstream out(m_dir.filePath("p2p-directory.txt").toStdString());
        out << "# device directory\n";
        out << "DEV-000001-ABCDE 127.0.0.1:" << m_device->port() << "\n";
        out << "DEV-000002-FULLX 127.0.0.1:" << m_device->port() << " error=-3017\n";
        out << "DEV-000003-GONE 127.0.0.1:1\n";
        out << extraLines.toStdString();
    }

    // The bytes that wait in the client's buffer of the channel, or -1 when the session cannot say.
    static int Queued(int handle, int channel) {
        uint32_t waiting = 0;
        return PPPP_Check_Buffer(handle, uint8_t(channel), nullptr, &waiting) == 0 ? int(waiting) : -1;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QCOMPARE(PPPP_Connect("DEV-000001-ABCDE", 0x49, 0, "", ""), int(PPPP_ERROR_NOT_INITIALIZED));
        PPPP_Initialize(nullptr, 4);
        pppp::setDirectoryFile(m_dir.filePath("p2p-directory.txt").toStdString());
    }
    void init() {
        m_device = std::make_unique<FakePPPPDevice>();
        writeDirectory();
    }
    void cleanup() { m_device.reset(); }

    void connectFailures_data() {
        QTest::addColumn<QString>("deviceID");
        QTest::addColumn<int>("result");
        QTest::newRow("id not in the directory") << "DEV-999999-NONE" << int(PPPP_ERROR_INVALID_ID);
        QTest::newRow("empty id") << "" << int(PPPP_ERROR_INVALID_ID);
        QTest::newRow("error option of the directory") << "DEV-000002-FULLX" << int(PPPP_ERROR_MAX_SESSION);
        QTest::newRow("nobody listening") << "DEV-000003-GONE" << int(PPPP_ERROR_DEVICE_NOT_ONLINE);
    }
    void connectFailures() {
        QFETCH(QString, deviceID);
        QFETCH(int, result);
        QCOMPARE(PPPP_Connect(deviceID.toUtf8().constData(), 0x49, 0, "server", "key"), result);
    }

    void deviceRefusesAndWakeUp() {
        m_device->decide = [](const pppp::Hello& hello) {
            FakePPPPDevice::Answer answer;
            answer.result = hello.wakeUp ? 0 : PPPP_ERROR_DEVICE_NOT_ONLINE;
            answer.mode = PPPP_MODE_RELAY;
            return answer;
        };
        QCOMPARE(PPPP_Connect("DEV-000001-ABCDE", 0x49, 0, "srv", "k"), int(PPPP_ERROR_DEVICE_NOT_ONLINE));
        const int handle = PPPP_WakeUp_And_Connect("DEV-000001-ABCDE", 0x49, 0, "srv-string", "the-key");
        QVERIFY(handle >= 0);
        const pppp::Hello hello = m_device->lastHello();
        QVERIFY(hello.wakeUp);
        QCOMPARE(hello.deviceID, std::string("DEV-000001-ABCDE"));
        QCOMPARE(hello.serverString, std::string("srv-string"));
        QCOMPARE(hello.key, std::string("the-key"));
        st_PPPP_SessionInfo info;
        QCOMPARE(PPPP_Check(handle, &info), 0);
        QCOMPARE(int(info.mode), int(PPPP_MODE_RELAY));
        QCOMPARE(PPPP_ForceClose(handle), 0);
    }

    void channelsStayApartAndOrdered() {
        const int handle = PPPP_Connect("DEV-000001-ABCDE", 0x49, 0, "", "");
        QVERIFY(handle >= 0);
        auto device = m_device->waitSession();
        QVERIFY(device);
        // Interleaved packets on all channels; each channel reads its own bytes in order.
        for (int round = 0; round < 50; ++round) {
            for (int channel = 0; channel < 6; ++channel) {
                const std::string packet = std::to_string(channel) + ":" + std::to_string(1000 + round) + ";";
                QCOMPARE(device->write(channel, packet.data(), int(packet.size())), int(packet.size()));
            }
        }
        for (int channel = 0; channel < 6; ++channel) {
            std::string expected;
            for (int round = 0; round < 50; ++round) {
                expected += std::to_string(channel) + ":" + std::to_string(1000 + round) + ";";
            }
            std::string got(expected.size(), '\0');
            int size = int(got.size());
            QCOMPARE(PPPP_Read(handle, channel, &got[0], &size, 5000), 0);
            QCOMPARE(size, int(expected.size()));
            QCOMPARE(got, expected);
        }
        // And the other way.
        QCOMPARE(PPPP_Write(handle, 1, "talk", 4), 4);
        char in[4];
        int size = 4;
        QCOMPARE(device->read(1, in, &size, 5000), 0);
        QCOMPARE(QByteArray(in, 4), QByteArray("talk"));
        PPPP_ForceClose(handle);
    }

    void readTimeOutGivesPartialBytes() {
        const int handle = PPPP_Connect("DEV-000001-ABCDE", 0x49, 0, "", "");
        QVERIFY(handle >= 0);
        auto device = m_device->waitSession();
        device->write(3, "abc", 3);
        QTRY_COMPARE(Queued(handle, 3), 3);
        char buffer[8];
        int size = 8;
        QCOMPARE(PPPP_Read(handle, 3, buffer, &size, 300), int(PPPP_ERROR_TIME_OUT));
        QCOMPARE(size, 3);
        QCOMPARE(QByteArray(buffer, 3), QByteArray("abc"));
        size = 8;
        QCOMPARE(PPPP_Read(handle, 3, buffer, &size, 50), int(PPPP_ERROR_TIME_OUT));
        QCOMPARE(size, 0);
        PPPP_ForceClose(handle);
    }

    void forceCloseEndsEveryReader() {
        const int handle = PPPP_Connect("DEV-000001-ABCDE", 0x49, 0, "", "");
        QVERIFY(handle >= 0);
        auto device = m_device->waitSession();
        // A byte waits on each channel before its reader starts.
        for (int channel = 0; channel < 6; ++channel) {
            device->write(channel, "x", 1);
        }
        for (int channel = 0; channel < 6; ++channel) {
            QTRY_COMPARE(Queued(handle, channel), 1);
        }
        std::vector<std::future<std::pair<int, int>>> readers;
        // Whatever fails below, the readers end before their futures are given up.
        const auto closeOnExit = qScopeGuard([handle] { PPPP_ForceClose(handle); });
        for (int channel = 0; channel < 6; ++channel) {
            readers.push_back(std::async(std::launch::async, [handle, channel] {
                char buffer[16];
                int size = sizeof buffer;
                const int result = PPPP_Read(handle, channel, buffer, &size, PPPP_WAIT_FOREVER);
                return std::make_pair(result, size);
            }));
        }
        // A reader that has taken its byte is inside its read, part-way: it waits for 15 more without end.
        for (int channel = 0; channel < 6; ++channel) {
            QTRY_COMPARE(Queued(handle, channel), 0);
        }
        QCOMPARE(PPPP_ForceClose(handle), 0);
        // The close ends them, each with the byte it had.
        for (auto& reader : readers) {
            QCOMPARE(reader.wait_for(std::chrono::seconds(20)), std::future_status::ready);
            QCOMPARE(reader.get(), std::make_pair(int(PPPP_ERROR_SESSION_CLOSED_CALLED), 1));
        }
        // The handle is gone: every call fails without harm.
        char buffer[4];
        int size = 4;
        QCOMPARE(PPPP_Read(handle, 0, buffer, &size, 10), int(PPPP_ERROR_INVALID_SESSION_HANDLE));
        QCOMPARE(PPPP_Write(handle, 0, "x", 1), int(PPPP_ERROR_INVALID_SESSION_HANDLE));
        QCOMPARE(PPPP_Check(handle, nullptr), int(PPPP_ERROR_INVALID_SESSION_HANDLE));
        QCOMPARE(PPPP_Check_Buffer(handle, 1, nullptr, nullptr), int(PPPP_ERROR_INVALID_SESSION_HANDLE));
        QCOMPARE(PPPP_ForceClose(handle), int(PPPP_ERROR_INVALID_SESSION_HANDLE));
        QCOMPARE(PPPP_ForceClose(-1), int(PPPP_ERROR_INVALID_SESSION_HANDLE));
        // The peer sees the session end.
        QTRY_VERIFY(device->status() != 0);
    }

    void peerCloseAfterData() {
        const int handle = PPPP_Connect("DEV-000001-ABCDE", 0x49, 0, "", "");
        QVERIFY(handle >= 0);
        auto device = m_device->waitSession();
        device->write(0, "last", 4);
        // Once the bytes have arrived, the device goes away.
        QTRY_COMPARE(Queued(handle, 0), 4);
        device.reset();
        char buffer[8];
        int size = 8;
        // What arrived before the close is still read, then the close is reported.
        QCOMPARE(PPPP_Read(handle, 0, buffer, &size, PPPP_WAIT_FOREVER), int(PPPP_ERROR_SESSION_CLOSED_REMOTE));
        QCOMPARE(size, 4);
        QCOMPARE(PPPP_Check(handle, nullptr), int(PPPP_ERROR_SESSION_CLOSED_REMOTE));
        QCOMPARE(PPPP_Write(handle, 0, "x", 1), int(PPPP_ERROR_SESSION_CLOSED_REMOTE));
        QCOMPARE(PPPP_ForceClose(handle), 0);
    }

    void queuedWriteSize() {
        const int handle = PPPP_Connect("DEV-000001-ABCDE", 0x49, 0, "", "");
        QVERIFY(handle >= 0);
        auto device = m_device->waitSession();
        // The device reads nothing: what does not fit into the socket buffers waits in the queue.
        const std::vector<char> block(512 * 1024, 'a');
        for (int i = 0; i < 64; ++i) {
            QVERIFY(PPPP_Write(handle, 1, block.data(), int(block.size())) > 0);
        }
        uint32_t writeSize = 0;
        QCOMPARE(PPPP_Check_Buffer(handle, 1, &writeSize, nullptr), 0);
        QVERIFY2(writeSize > 150000, qPrintable(QString::number(writeSize)));
        uint32_t other = 1;
        QCOMPARE(PPPP_Check_Buffer(handle, 0, &other, nullptr), 0);
        QCOMPARE(other, 0u);
        PPPP_ForceClose(handle);
    }

    void connectBreak() {
        std::atomic<bool> helloSeen{false};
        m_device->decide = [&helloSeen](const pppp::Hello&) {
            helloSeen = true;
            FakePPPPDevice::Answer answer;
            answer.silent = true;  // never answers
            return answer;
        };
        auto connecting =
            std::async(std::launch::async, [] { return PPPP_Connect("DEV-000001-ABCDE", 0x49, 0, "", ""); });
        // The break is for a connect under way: the device has its hello and keeps it waiting.
        QTRY_VERIFY(helloSeen);
        QCOMPARE(connecting.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
        QCOMPARE(PPPP_Connect_Break("DEV-000001-ABCDE"), 0);
        QCOMPARE(connecting.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        QCOMPARE(connecting.get(), int(PPPP_ERROR_CONNECT_BREAK));
    }

    void sessionTableLimit() {
        std::vector<int> handles;
        for (int i = 0; i < 4; ++i) {
            handles.push_back(PPPP_Connect("DEV-000001-ABCDE", 0x49, 0, "", ""));
            QVERIFY(handles.back() >= 0);
        }
        QCOMPARE(PPPP_Connect("DEV-000001-ABCDE", 0x49, 0, "", ""), int(PPPP_ERROR_MAX_SESSION));
        for (int handle : handles) {
            PPPP_ForceClose(handle);
        }
        const int again = PPPP_Connect("DEV-000001-ABCDE", 0x49, 0, "", "");
        QVERIFY(again >= 0);
        // Handles are not reused at once.
        QVERIFY(std::find(handles.begin(), handles.end(), again) == handles.end());
        PPPP_ForceClose(again);
    }
};

QTEST_GUILESS_MAIN(TestPppp)
#include "tst_pppp.moc"
