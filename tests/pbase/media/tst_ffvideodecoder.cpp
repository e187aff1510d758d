// The FFmpeg decoder against H.264 and HEVC fixtures: pictures equal to the reference decode, and still so
// while the decoder goes on, a fresh decoder on a change of size or codec, and frames it cannot decode or pack.

#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

#include "DecodedPicture.h"
#include "VideoFixtures.h"
#include "media/FFVideoDecoder.h"

using namespace pbase;
using namespace videofixtures;

Q_DECLARE_METATYPE(videofixtures::Stream)

namespace {

std::unique_ptr<PBMediaFrame> frameOf(const Stream& stream, int index, uint16_t codec = 0) {
    std::unique_ptr<PBMediaFrame> frame(makeFrame("cam", stream, index, static_cast<uint16_t>(index)));
    if (codec) {
        frame->codec = codec;
    }
    return frame;
}

// The reference picture `index` of a fixture.
QByteArray referencePicture(const QByteArray& pictures, const Stream& stream, int index) {
    const int size = stream.width * stream.height * 3 / 2;
    return pictures.mid(index * size, size);
}

}  // namespace

class TestFFVideoDecoder : public QObject {
    Q_OBJECT

private slots:
    void decodesToTheReferencePictures_data() {
        QTest::addColumn<Stream>("stream");
        QTest::addColumn<QString>("fixture");
        // 344 is no multiple of the decoder's line alignment: the shared picture's lines are padded.
        QTest::newRow("H.264 344x196") << h264Small() << "h264_344x196.264";
        QTest::newRow("HEVC 344x196") << hevcSmall() << "hevc_344x196.265";
        QTest::newRow("H.264 640x360") << h264Large() << "h264_640x360.264";
    }
    void decodesToTheReferencePictures() {
        QFETCH(Stream, stream);
        QFETCH(QString, fixture);
        const QByteArray pictures = referencePictures(fixture.toUtf8().constData());
        QVERIFY(stream.frames.size() >= 10);
        QVERIFY(stream.frames.front().isIFrame);
        QCOMPARE(pictures.size(), int(stream.frames.size()) * stream.width * stream.height * 3 / 2);

        // Every picture is kept while the decoder goes on: a shared picture stays as it was decoded.
        FFVideoDecoder decoder;
        std::vector<std::unique_ptr<PBMediaFrame>> decoded;
        for (int i = 0; i < int(stream.frames.size()); ++i) {
            auto frame = frameOf(stream, i);
            QCOMPARE(decoder.processVideoFrame(frame.get()), 0);
            QCOMPARE(frame->width, stream.width);
            QCOMPARE(frame->height, stream.height);
            QCOMPARE(frame->receivedSize, int(stream.frames[size_t(i)].bytes.size()));
            // The picture is the decoder's, shared by its planes; the encoded payload is gone.
            QVERIFY(!frame->data && frame->pictureOwner);
            decoded.push_back(std::move(frame));
        }
        for (int i = 0; i < int(decoded.size()); ++i) {
            QVERIFY2(globalPackedPicture(*decoded[size_t(i)]) == referencePicture(pictures, stream, i),
                     qPrintable(QString::number(i)));
        }
    }

    // A new picture size starts a new decoder: the new stream decodes from its I-frame, and the old
    // stream's P-frames no longer find the pictures they refer to.
    void reopensOnSizeChange() {
        const Stream small = h264Small();
        const Stream large = h264Large();
        const QByteArray largePictures = referencePictures("h264_640x360.264");
        FFVideoDecoder decoder;
        for (int i = 0; i < 3; ++i) {
            auto frame = frameOf(small, i);
            QCOMPARE(decoder.processVideoFrame(frame.get()), 0);
        }
        auto switched = frameOf(large, 0);
        QCOMPARE(decoder.processVideoFrame(switched.get()), 0);
        QCOMPARE(switched->width, 640);
        QCOMPARE(switched->height, 360);
        QVERIFY(globalPackedPicture(*switched) == referencePicture(largePictures, large, 0));

        auto oldStreamPFrame = frameOf(small, 3);
        QVERIFY(!oldStreamPFrame->isIFrame);
        QCOMPARE(decoder.processVideoFrame(oldStreamPFrame.get()), -1);
        auto oldStreamIFrame = frameOf(small, 10);
        QVERIFY(oldStreamIFrame->isIFrame);
        QCOMPARE(decoder.processVideoFrame(oldStreamIFrame.get()), 0);
        QCOMPARE(oldStreamIFrame->width, 344);
    }

    // The same size in another codec needs another decoder, and gets one.
    void reopensOnCodecChange() {
        const Stream h264 = h264Small();
        const Stream hevc = hevcSmall();
        const QByteArray hevcPictures = referencePictures("hevc_344x196.265");
        const QByteArray h264Pictures = referencePictures("h264_344x196.264");
        FFVideoDecoder decoder;
        auto first = frameOf(h264, 0);
        QCOMPARE(decoder.processVideoFrame(first.get()), 0);
        auto hevcFrame = frameOf(hevc, 0);
        QCOMPARE(decoder.processVideoFrame(hevcFrame.get()), 0);
        QVERIFY(globalPackedPicture(*hevcFrame) == referencePicture(hevcPictures, hevc, 0));
        auto back = frameOf(h264, 10);
        QCOMPARE(decoder.processVideoFrame(back.get()), 0);
        QVERIFY(globalPackedPicture(*back) == referencePicture(h264Pictures, h264, 10));
    }

    void unknownCodecIdDecodesAsH264() {
        const Stream h264 = h264Small();
        FFVideoDecoder decoder;
        auto frame = frameOf(h264, 0, 80);
        QCOMPARE(decoder.processVideoFrame(frame.get()), 0);
        QCOMPARE(globalPackedPicture(*frame).size(), 344 * 196 * 3 / 2);
    }

    // A frame that does not decode is dropped alone: the next frame of the stream still decodes.
    void decodeErrorDropsOnlyThatFrame() {
        const Stream h264 = h264Small();
        FFVideoDecoder decoder;
        auto first = frameOf(h264, 0);
        QCOMPARE(decoder.processVideoFrame(first.get()), 0);

        auto empty = frameOf(h264, 1);
        empty->setData(nullptr, 0);
        QCOMPARE(decoder.processVideoFrame(empty.get()), -1);

        const char noise[] = "this is not a picture";
        auto broken = frameOf(h264, 1);
        broken->setData(noise, sizeof noise);
        QCOMPARE(decoder.processVideoFrame(broken.get()), -1);
        QCOMPARE(broken->dataSize, int(sizeof noise));

        auto next = frameOf(h264, 1);
        QCOMPARE(decoder.processVideoFrame(next.get()), 0);
        QVERIFY(globalPackedPicture(*next) == referencePicture(referencePictures("h264_344x196.264"), h264, 1));
    }

    // Pictures that are not 8-bit 4:2:0 cannot be packed as I420: the frame is refused and keeps its payload.
    void refusesPicturesItCannotPack_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("hevc");
        QTest::newRow("HEVC monochrome") << "hevc_gray.265" << true;
        QTest::newRow("H.264 4:2:2") << "h264_422.264" << false;
    }
    void refusesPicturesItCannotPack() {
        QFETCH(QString, fixture);
        QFETCH(bool, hevc);
        const Stream stream{testsupport::readAccessUnits(path(fixture.toUtf8().constData()), hevc),
                            uint16_t(hevc ? 81 : 78), 344, 196};
        QVERIFY(!stream.frames.empty());
        FFVideoDecoder decoder;
        auto frame = frameOf(stream, 0);
        const int encodedSize = frame->dataSize;
        QCOMPARE(decoder.processVideoFrame(frame.get()), -1);
        QCOMPARE(frame->dataSize, encodedSize);
    }
};

QTEST_GUILESS_MAIN(TestFFVideoDecoder)
#include "tst_ffvideodecoder.moc"
