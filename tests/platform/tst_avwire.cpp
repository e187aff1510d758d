// The AV messages of the IOTC/AV layer: what is built parses back whole, and short, lying or foreign
// messages are refused (the header) or dropped (the body).
#include <QtTest>

#include <cstring>

#include "tutk/AVWire.h"

using namespace tutk;

namespace {

// The bytes are copied, so the result stays valid after a temporary vector passed in is gone.
QByteArray bytes(const std::vector<char>& message) {
    return QByteArray(message.data(), int(message.size()));
}

// A header with the given fields, followed by `body`.
QByteArray raw(uint8_t kind, uint8_t infoSize, uint32_t value, uint32_t dataSize, const QByteArray& body,
               const char* mark = "AV") {
    // Exactly two bytes are taken from the mark, without its terminator.
    QByteArray out(mark, 2);
    out += char(kind);
    out += char(infoSize);
    // Each word goes out low byte first, so 0x10002 becomes 02 00 01 00. With the zero third word
    // the header comes to 16 bytes.
    for (uint32_t word : {value, dataSize, 0u}) {
        for (int i = 0; i < 4; ++i) {
            out += char((word >> (8 * i)) & 0xFF);
        }
    }
    return out + body;
}

}  // namespace

class TestAVWire : public QObject {
    Q_OBJECT
private slots:
    void roundTrip() {
        const char info[24] = {78, 0, 1};
        // The explicit length keeps the leading zero bytes; without it the literal would end at
        // the first one and give an empty array.
        const QByteArray frame("\0\0\0\1\x67", 5);
        const QByteArray message = bytes(buildAVMessage(AV_MSG_VIDEO, 0x10002, info, sizeof info, frame.data(), 5));
        QCOMPARE(message.size(), int(AV_HEADER_SIZE + 24 + 5));
        AVHeader header;
        QVERIFY(parseAVHeader(message.constData(), message.size(), &header));
        QCOMPARE(header.value, 0x10002u);  // little-endian on the wire
        // Offset 4 follows the mark, kind and infoSize, so it holds the lowest byte of the value.
        QCOMPARE(uint8_t(message[4]), uint8_t(0x02));
        AVMessage parsed;
        QVERIFY(parseAVMessage(header, message.constData() + AV_HEADER_SIZE, header.dataSize, &parsed));
        QCOMPARE(parsed.infoSize, size_t(24));
        QCOMPARE(QByteArray(parsed.payload, int(parsed.payloadSize)), frame);

        const QByteArray login = bytes(buildAVLogin("ABCDEFGHIJKLMNO", "digest-15-chars"));
        QVERIFY(parseAVHeader(login.constData(), login.size(), &header));
        QVERIFY(parseAVMessage(header, login.constData() + AV_HEADER_SIZE, header.dataSize, &parsed));
        QCOMPARE(parsed.account, std::string("ABCDEFGHIJKLMNO"));
        QCOMPARE(parsed.password, std::string("digest-15-chars"));
    }

    // headerAccepted tells which stage must refuse the row: false for parseAVHeader, true for
    // parseAVMessage.
    void refused_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("headerAccepted");
        QTest::newRow("foreign mark") << raw(AV_MSG_IOCTRL, 0, 0x1300, 0, {}, "RZ") << false;
        QTest::newRow("unknown kind") << raw(9, 0, 0, 0, {}) << false;
        QTest::newRow("short header") << raw(AV_MSG_IOCTRL, 0, 0x1300, 0, {}).left(10) << false;
        // The body is left empty because the declared size alone must be enough for refusal.
        QTest::newRow("body above the limit") << raw(AV_MSG_VIDEO, 24, 0, AV_MAX_BODY + 1, {}) << false;
        QTest::newRow("body shorter than said") << raw(AV_MSG_IOCTRL, 0, 0x1301, 8, "1.0") << true;
        QTest::newRow("frame information past the body") << raw(AV_MSG_VIDEO, 24, 1, 10, QByteArray(10, 'v')) << true;
        // Here the 8 bytes would fit in the 12-byte body, so it is their own size that must be
        // refused, unlike the row before.
        QTest::newRow("frame information too short") << raw(AV_MSG_AUDIO, 8, 1, 12, QByteArray(12, 'a')) << true;
        // The body really has the declared length, so a size mismatch cannot be what gets it
        // dropped.
        QTest::newRow("command above its limit")
            << raw(AV_MSG_IOCTRL, 0, 0x0331, AV_MAX_IOCTRL_SIZE + 1, QByteArray(AV_MAX_IOCTRL_SIZE + 1, 'c')) << true;
        QTest::newRow("command with frame information") << raw(AV_MSG_IOCTRL, 4, 0x0331, 4, "abcd") << true;
        QTest::newRow("login without its end") << raw(AV_MSG_LOGIN, 0, 0, 5, "nonce") << true;
        // Two terminated strings, "a" and "b", leave one stray byte.
        QTest::newRow("login with bytes after it") << raw(AV_MSG_LOGIN, 0, 0, 5, QByteArray("a\0b\0c", 5)) << true;
        QTest::newRow("login answer with a body") << raw(AV_MSG_LOGIN_REPLY, 0, 0, 1, "x") << true;
    }
    void refused() {
        QFETCH(QByteArray, message);
        QFETCH(bool, headerAccepted);
        AVHeader header;
        QCOMPARE(parseAVHeader(message.constData(), message.size(), &header), headerAccepted);
        if (headerAccepted) {
            AVMessage parsed;
            // The real body length is passed, not header.dataSize, so a false size can show.
            // Computing it only after acceptance keeps the 10-byte row from wrapping below zero.
            const size_t bodySize = size_t(message.size()) - AV_HEADER_SIZE;
            QVERIFY(!parseAVMessage(header, message.constData() + AV_HEADER_SIZE, bodySize, &parsed));
        }
    }

    void linkChannels() {
        AVLinkChannels channels;
        QVERIFY(avLinkChannels(0, &channels));
        QCOMPARE(channels.control, 0);
        QCOMPARE(channels.audio, 2);
        // The control channel is not always the argument: 4 gives control 3 and video 4.
        QVERIFY(avLinkChannels(4, &channels));
        QCOMPARE(channels.control, 3);
        QCOMPARE(channels.video, 4);
        QVERIFY(!avLinkChannels(1, &channels));
    }
};

// No display is needed to run this. The moc include below is required because the Q_OBJECT class
// is defined in a source file.
QTEST_GUILESS_MAIN(TestAVWire)
#include "tst_avwire.moc"
