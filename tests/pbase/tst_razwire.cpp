// The RAZ framing: header and packet layouts in big-endian order, the byte-order tables of command
// payloads, and the length checks on what a camera sends.
#include <QtTest>

#include <cstring>

#include "PBAuth.h"
#include "raz/RAZWire.h"

using namespace pbase;

namespace {

// A payload of `size` bytes numbered 0, 1, 2, ... so that every swap shows.
QByteArray numbered(int size) {
    // Neighbouring bytes differ, which swappedFields needs in order to see a swap.
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i);
    }
    return bytes;
}

// The offsets whose bytes changed place after a conversion, as "o16" / "o32" per field.
QStringList swappedFields(const QByteArray& before, const QByteArray& after) {
    // Walks through both arrays and labels each reversed field with its offset and width: 00 01 02
    // 03 turned into 03 02 01 00 gives "0/32", and bytes 4 and 5 exchanged give "4/16".
    QStringList fields;
    for (int i = 0; i < before.size();) {
        // Comparing the two outer bytes is enough to tell a 32-bit reversal. They must differ
        // beforehand, or an untouched field with equal ends, such as four zeros, would be counted
        // as swapped.
        if (i + 3 < before.size() && after[i] == before[i + 3] && after[i + 3] == before[i] &&
            before[i] != before[i + 3]) {
            fields << QStringLiteral("%1/32").arg(i);
            i += 4;
        } else if (i + 1 < before.size() && after[i] == before[i + 1] && after[i + 1] == before[i] &&
                   before[i] != before[i + 1]) {
            fields << QStringLiteral("%1/16").arg(i);
            i += 2;
        } else {
            // An unchanged byte moves the search on by one only, so a field is found at whatever
            // offset it starts.
            ++i;
        }
    }
    return fields;
}

}  // namespace

// Calls the framing functions directly on byte arrays, with no camera or connection. The expected
// bytes are written out by hand, so an error made alike in building and parsing still shows.
class TestRazWire : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setEngineKeys({"user=lumadesk01&nonce=", "L", "Lk7Qz2Wm9Rb4Xn6Tc1Hp"}); }

    void commandRequestLayout() {
        const char payload[4] = {7, 1, 1, 0};
        const std::string auth = makeAuthInfo("ABCDEFGHIJKLMNO", "abcdefghijklmno");
        // Type 0x2345 has no fields to swap, so the payload has to come out as given.
        const std::vector<char> message = buildRAZCommand(2, 0x2345, 0x0102, auth, payload, sizeof payload);
        QCOMPARE(message.size(), size_t(8 + 40 + 4));
        const QByteArray bytes(message.data(), static_cast<int>(message.size()));
        // The last four bytes are the size of what follows the header: 0x2c is 44, the 40-byte
        // command head and 4 bytes of payload.
        QCOMPARE(bytes.left(8), QByteArray("\x02\x03\x00\x00\x00\x00\x00\x2c", 8));
        // Type and number, then an extension header length of 0 and the payload size of 4, each in
        // two bytes.
        QCOMPARE(bytes.mid(8, 8), QByteArray("\x23\x45\x01\x02\x00\x00\x00\x04", 8));
        // 15 + 1 + 15 characters and one zero byte.
        QCOMPARE(bytes.mid(16, 32), QByteArray("ABCDEFGHIJKLMNO,abcdefghijklmno\0", 32));
        // The payload starts at 48, after the 8-byte header and the 40-byte command head.
        QCOMPARE(bytes.mid(48), QByteArray(payload, 4));
        // A camera without a password sends "," and zero bytes.
        QCOMPARE(QByteArray::fromStdString(makeAuthInfo("", "")),
                 QByteArray(",\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 32));
    }

    void replyParse() {
        const char payload[3] = {'1', '.', '2'};
        const std::vector<char> message = buildRAZReply(3, 0x1301, 9, 1, payload, 3);
        RAZHeader header;
        QVERIFY(parseRAZHeader(message.data(), message.size(), &header));
        QCOMPARE(int(header.razVersion), 3);
        // 40 bytes of command head and 3 of payload. The 8-byte header does not count itself.
        QCOMPARE(header.dataSize, 43u);
        RAZCommandHead head;
        const char* body = nullptr;
        size_t bodySize = 0;
        // The parser takes the message without its header, so it starts 8 bytes in and gets
        // dataSize as its length.
        QVERIFY(parseRAZCommand(message.data() + 8, header.dataSize, &head, &body, &bodySize));
        QCOMPARE(int(head.commandType), 0x1301);
        QCOMPARE(int(head.commandNumber), 9);
        QCOMPARE(head.result, 1);
        QCOMPARE(QByteArray(body, int(bodySize)), QByteArray("1.2"));
    }

    void malformedCommands_data() {
        QTest::addColumn<QByteArray>("body");
        QByteArray head(40, '\0');
        // One byte less than the 40 a command head takes.
        QTest::newRow("shorter than the command head") << head.left(39);
        QByteArray lying = head;
        lying[4] = 0;
        lying[5] = 1;  // extension header of one byte, none present
        QTest::newRow("extension header past the end") << lying;
        QByteArray huge = head + QByteArray(10, 'x');
        // The length is unsigned and big-endian. 40 + 65535 is far beyond the 50 bytes present,
        // and the sum must not wrap in 16 bits, where it would be 39 and seem to fit.
        huge[4] = char(0xFF);
        huge[5] = char(0xFF);
        QTest::newRow("extension header of 65535") << huge;
    }
    void malformedCommands() {
        QFETCH(QByteArray, body);
        RAZCommandHead head;
        const char* payload = nullptr;
        size_t payloadSize = 0;
        QVERIFY(!parseRAZCommand(body.constData(), size_t(body.size()), &head, &payload, &payloadSize));
    }

    void extensionHeaderSkipped() {
        QByteArray body(40, '\0');
        // The two bytes "xx" are the extension header. The payload length is what remains of the
        // body, 45 - 40 - 2 = 3, because the size field in the head is left at 0 here.
        body[5] = 2;
        body += "xxPAY";
        RAZCommandHead head;
        const char* payload = nullptr;
        size_t payloadSize = 0;
        QVERIFY(parseRAZCommand(body.constData(), size_t(body.size()), &head, &payload, &payloadSize));
        QCOMPARE(QByteArray(payload, int(payloadSize)), QByteArray("PAY"));
    }

    // The fields get differing values so that a misplaced one shows on the wire: 1920 becomes 07
    // 80, 1080 becomes 04 38 and sequence number 0x1234 stays 12 34.
    void frameInfoWireOrder() {
        PBFrameInfo info;
        info.codec_id = 81;
        info.flags = 1;
        info.liveMarker = 2;
        info.bitField = 0x30;
        info.sessionCount = 5;
        info.seqNumber = 0x1234;
        info.width = 1920;
        info.height = 1080;
        info.timestamp = 0x5F000001;
        info.flagByte = 1;
        info.valueByte = 9;
        info.timestamp_ms = 999;
        char wire[24];
        frameInfoToWire(info, wire);
        QCOMPARE(QByteArray(wire, 24), QByteArray("\x00\x51\x01\x02\x30\x05\x12\x34\x07\x80\x04\x38\x5f\x00\x00\x01"
                                                  "\x01\x09\x00\x00\x00\x00\x03\xe7",
                                                  24));
        const PBFrameInfo back = frameInfoFromWire(wire);
        // Compares the whole structure, so a field that is written but not read back is caught as
        // well.
        QCOMPARE(std::memcmp(&back, &info, sizeof info), 0);
    }

    void streamPackets() {
        PBFrameInfo info;
        info.seqNumber = 3;
        // A frame without media is allowed: the 8-byte header and the 24 bytes of frame
        // information make 32.
        const std::vector<char> empty = buildRAZStream(2, 2, info, nullptr, 0);
        QCOMPARE(empty.size(), size_t(32));
        PBFrameInfo parsed;
        const char* media = nullptr;
        // Starts at 1 so that the 0 checked below has to come from the parser.
        size_t mediaSize = 1;
        QVERIFY(parseRAZStream(empty.data() + 8, 24, &parsed, &media, &mediaSize));
        QCOMPARE(mediaSize, size_t(0));
        QCOMPARE(int(parsed.seqNumber), 3);
        // One byte short of the frame information has to be refused.
        QVERIFY(!parseRAZStream(empty.data() + 8, 23, &parsed, &media, &mediaSize));
    }

    // Each row lists the fields of one request type that change between host and wire order. Bytes
    // outside the listed fields have to stay as they are.
    void requestByteOrder_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<QStringList>("fields");
        const QStringList word0{"0/32"};
        QTest::newRow("0x0350") << 0x0350 << 4 << word0;
        QTest::newRow("0x1FFE") << 0x1FFE << 8 << word0;
        QTest::newRow("0x4010") << 0x4010 << 4 << word0;
        QTest::newRow("0x1311") << 0x1311 << 8 << QStringList{"0/32", "4/32"};
        QTest::newRow("0x4012") << 0x4012 << 8 << QStringList{"0/32", "4/32"};
        QTest::newRow("0x0318") << 0x0318 << 24 << QStringList{"0/32", "4/16", "12/16"};
        QTest::newRow("0x31AE") << 0x31AE << 24 << QStringList{"0/32", "4/32", "8/32", "12/16"};
        QTest::newRow("0x1325") << 0x1325 << 24 << QStringList{"0/32", "4/32", "8/32", "12/32", "16/32", "20/32"};
        QTest::newRow("0x132B") << 0x132B << 28 << QStringList{"0/32", "4/32", "12/32", "16/32", "20/32", "24/32"};
        QTest::newRow("0x2346") << 0x2346 << 12 << QStringList{"4/16"};
        QTest::newRow("0x2345 unchanged") << 0x2345 << 4 << QStringList{};
        QTest::newRow("0x02FF unchanged") << 0x02FF << 8 << QStringList{};
        // 0x1311 has 32-bit fields at 0 and 4. With 6 bytes the second would end at 8, past the
        // payload, so it is left alone while the first is still converted.
        QTest::newRow("field past a short payload") << 0x1311 << 6 << word0;
    }
    void requestByteOrder() {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(QStringList, fields);
        const QByteArray before = numbered(size);
        QByteArray after = before;
        convertRequestByteOrder(uint32_t(type), after.data(), size_t(size));
        QCOMPARE(swappedFields(before, after), fields);
        // The same swap turns the payload back.
        convertRequestByteOrder(uint32_t(type), after.data(), size_t(size));
        QCOMPARE(after, before);
    }

    void replyByteOrder_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("fields");
        QByteArray info = numbered(90);
        // Byte 8 selects the layout: with 14 the fields at 72 to 84 are converted too, with 15
        // they are not, although the payload is long enough for them. Each row keeps its own copy,
        // so changing the byte again later does not affect it.
        info[8] = 14;
        QTest::newRow("device info, long layout")
            << 0x0331 << info << QStringList{"32/32", "36/32", "40/32", "44/32", "72/32", "76/32", "80/32", "84/32"};
        info[8] = 15;
        QTest::newRow("device info, short layout") << 0x0331 << info << QStringList{"32/32", "36/32", "40/32", "44/32"};
        // A 12-byte head and two entries of 12 bytes. Byte 10 holds the number of entries, and
        // each entry has 16-bit fields at 0 and 10, hence 12 and 22, then 24 and 34.
        QByteArray list = numbered(36);
        list[10] = 0;
        QTest::newRow("0x0319 without entries") << 0x0319 << list << QStringList{"0/32", "4/32"};
        list[10] = 2;
        QTest::newRow("0x0319 with two entries")
            << 0x0319 << list << QStringList{"0/32", "4/32", "12/16", "22/16", "24/16", "34/16"};
        // 200 entries would need 12 + 200 * 12 = 2412 bytes. Only the two that fit in the 36 bytes
        // may be converted. The count has to be read as unsigned, since as a signed byte it would
        // be -56.
        list[10] = char(200);
        QTest::newRow("0x0319 count past the end")
            << 0x0319 << list << QStringList{"0/32", "4/32", "12/16", "22/16", "24/16", "34/16"};
        QTest::newRow("0x1338") << 0x1338 << numbered(8) << QStringList{"0/32"};
        QTest::newRow("0x1355") << 0x1355 << numbered(32)
                                << QStringList{"8/32", "12/32", "16/32", "20/32", "24/32", "28/32"};
        QTest::newRow("0x4001") << 0x4001 << numbered(4) << QStringList{"0/16", "2/16"};
        QTest::newRow("0x1301 unchanged") << 0x1301 << numbered(16) << QStringList{};
    }
    void replyByteOrder() {
        QFETCH(int, type);
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, fields);
        QByteArray after = payload;
        // The last argument is true for a payload arriving from the wire and false for one about
        // to be sent.
        convertReplyByteOrder(uint32_t(type), after.data(), size_t(after.size()), true);
        QCOMPARE(swappedFields(payload, after), fields);
    }

    void recordListBothWays() {
        // Sent by a camera in host order with two entries, received by the engine.
        QByteArray list(36, '\0');
        const uint16_t count = 2;
        std::memcpy(list.data(), &count, 2);
        for (int i = 0; i < 2; ++i) {
            const uint16_t year = uint16_t(2026 + i);
            const uint32_t length = uint32_t(60 * (i + 1));
            std::memcpy(list.data() + 12 + 12 * i, &year, 2);
            std::memcpy(list.data() + 12 + 12 * i + 8, &length, 4);
        }
        QByteArray wire = list;
        // The direction matters because the entry count is itself swapped. Before sending it can
        // be read as it stands, but on arrival it has to be converted first: on a little-endian
        // host, 00 02 would otherwise read as 512.
        convertReplyByteOrder(0x2348, wire.data(), size_t(wire.size()), false);
        QCOMPARE(wire.left(2), QByteArray("\x00\x02", 2));
        // The second entry starts at 12 + 12 = 24 with its year, 2027 or 0x07eb. Its length, 120
        // or 0x78, follows 8 bytes later at 32.
        QCOMPARE(wire.mid(24, 2), QByteArray("\x07\xeb", 2));
        QCOMPARE(wire.mid(32, 4), QByteArray("\x00\x00\x00\x78", 4));
        convertReplyByteOrder(0x2348, wire.data(), size_t(wire.size()), true);
        QCOMPARE(wire, list);
    }

    void receiveBufferSizes() {
        // tst_razpeer.cpp announces exactly this size on channel 0 to provoke the oversize error,
        // so the two have to change together.
        QCOMPARE(razReceiveBufferSize(0), 102400);
        QCOMPARE(razReceiveBufferSize(1), 10240);
        QCOMPARE(razReceiveBufferSize(2), 1048576);
        QCOMPARE(razReceiveBufferSize(3), 307200);
        QCOMPARE(razReceiveBufferSize(4), 1048576);
        QCOMPARE(razReceiveBufferSize(5), 307200);
    }
};

QTEST_GUILESS_MAIN(TestRazWire)
#include "tst_razwire.moc"
