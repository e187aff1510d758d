// The shared I420 to 32-bit RGB converter: the BT.601 colour cases, pixel order and placement, pictures of
// odd size, pictures with padded lines, and conversions on several threads while the tables are first built.

#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <array>
#include <random>
#include <thread>
#include <vector>

#include "I420ToRGB32.h"

namespace {

constexpr unsigned char kUntouched = 0xAB;

struct Picture {
    int width;
    int height;
    std::vector<unsigned char> y, u, v;
};

// Chroma planes of (width + 1) / 2 x (height + 1) / 2, as the decoder and libswscale make them.
Picture filled(int width, int height, unsigned char y, unsigned char u, unsigned char v) {
    const size_t chroma = size_t(((width + 1) / 2) * ((height + 1) / 2));
    return {width, height, std::vector<unsigned char>(size_t(width * height), y), std::vector<unsigned char>(chroma, u),
            std::vector<unsigned char>(chroma, v)};
}

// Converts into a buffer of width x height pixels followed by `guard` spare bytes, all preset.
std::vector<unsigned char> convert(const Picture& picture, size_t guard = 16) {
    std::vector<unsigned char> out(size_t(picture.width * picture.height * 4) + guard, kUntouched);
    globalI420ToRGB32(picture.y.data(), picture.u.empty() ? nullptr : picture.u.data(),
                      picture.v.empty() ? nullptr : picture.v.data(), out.data(), picture.width, picture.height);
    return out;
}

// (red, green, blue) of pixel (x, y).
std::array<int, 3> rgbAt(const std::vector<unsigned char>& out, int width, int x, int y) {
    const unsigned char* px = out.data() + (y * width + x) * 4;
    return {px[2], px[1], px[0]};
}

using RGB = std::array<int, 3>;

}  // namespace

Q_DECLARE_METATYPE(RGB)

class TestI420ToRGB32 : public QObject {
    Q_OBJECT

private slots:
    // Runs first in the process: every thread finds the tables unbuilt, and all must convert alike.
    void threadsConvertAlikeWhileTheTablesAreBuilt() {
        const Picture picture = filled(64, 64, 81, 90, 240);
        std::vector<std::vector<unsigned char>> outputs(8);
        std::vector<std::thread> threads;
        for (auto& output : outputs) {
            threads.emplace_back([&picture, &output] { output = convert(picture); });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        for (const auto& output : outputs) {
            QCOMPARE(rgbAt(output, 64, 63, 63), (RGB{254, 0, 0}));
            QVERIFY(output == outputs.front());
        }
    }

    void colours_data() {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("u");
        QTest::addColumn<int>("v");
        QTest::addColumn<RGB>("rgb");
        QTest::newRow("black") << 16 << 128 << 128 << RGB{0, 0, 0};
        // 76309 x 219 falls just short of 255 x 65536, and no rounding is added.
        QTest::newRow("white is 254") << 235 << 128 << 128 << RGB{254, 254, 254};
        QTest::newRow("red just short") << 81 << 90 << 240 << RGB{254, 0, 0};
        QTest::newRow("red") << 82 << 90 << 240 << RGB{255, 0, 0};
        QTest::newRow("all zero clamps") << 0 << 0 << 0 << RGB{0, 135, 0};
        QTest::newRow("all 255 clamps") << 255 << 255 << 255 << RGB{255, 125, 255};
    }
    void colours() {
        QFETCH(int, y);
        QFETCH(int, u);
        QFETCH(int, v);
        QFETCH(RGB, rgb);
        const Picture picture = filled(2, 2, uchar(y), uchar(u), uchar(v));
        const auto out = convert(picture);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(rgbAt(out, 2, i % 2, i / 2), rgb);
            // Byte 3 of each pixel is left alone; nothing is written past the picture.
            QCOMPARE(out[size_t(i * 4 + 3)], kUntouched);
        }
        for (size_t i = 16; i < out.size(); ++i) {
            QCOMPARE(out[i], kUntouched);
        }
    }

    // Each pixel takes its own luma and the chroma of its 2 x 2 block; bytes are blue, green, red.
    void pixelsTakeTheirBlocksChroma() {
        Picture picture = filled(4, 4, 16, 128, 128);
        // Block (1, 0) is red-ish, block (0, 1) grey: lumas chosen from the colour cases.
        picture.u[1] = 90;
        picture.v[1] = 240;
        picture.y[2] = 81;      // (2, 0)
        picture.y[3] = 82;      // (3, 0)
        picture.y[4 + 2] = 82;  // (2, 1)
        picture.y[4 + 3] = 81;  // (3, 1)
        picture.y[8] = 235;     // (0, 2)
        const auto out = convert(picture);
        QCOMPARE(rgbAt(out, 4, 2, 0), (RGB{254, 0, 0}));
        QCOMPARE(rgbAt(out, 4, 3, 0), (RGB{255, 0, 0}));
        QCOMPARE(rgbAt(out, 4, 2, 1), (RGB{255, 0, 0}));
        QCOMPARE(rgbAt(out, 4, 3, 1), (RGB{254, 0, 0}));
        QCOMPARE(rgbAt(out, 4, 0, 2), (RGB{254, 254, 254}));
        QCOMPARE(rgbAt(out, 4, 1, 2), (RGB{0, 0, 0}));
        QCOMPARE(rgbAt(out, 4, 3, 3), (RGB{0, 0, 0}));
        QCOMPARE(int(out[(1 * 4 + 3) * 4 + 0]), 0);    // blue byte of (3, 1)
        QCOMPARE(int(out[(1 * 4 + 3) * 4 + 2]), 254);  // red byte of (3, 1)
    }

    // An odd last column or row has chroma samples of its own, down to a picture of one pixel; nothing
    // outside the planes is read and nothing outside the output written.
    void oddSizesStayInside_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<RGB>("rgb");
        QTest::newRow("3x3") << 3 << 3 << RGB{255, 0, 0};
        QTest::newRow("5x2") << 5 << 2 << RGB{255, 0, 0};
        QTest::newRow("2x3") << 2 << 3 << RGB{255, 0, 0};
        QTest::newRow("1x1") << 1 << 1 << RGB{255, 0, 0};
        QTest::newRow("3x1") << 3 << 1 << RGB{255, 0, 0};
    }
    void oddSizesStayInside() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(RGB, rgb);
        const Picture picture = filled(width, height, 82, 90, 240);
        const auto out = convert(picture, 64);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                QCOMPARE(rgbAt(out, width, x, y), rgb);
            }
        }
        for (size_t i = size_t(width * height * 4); i < out.size(); ++i) {
            QCOMPARE(out[i], kUntouched);
        }
    }

    // Every width from the smallest to past several vector groups, odd ones included, against the
    // fixed-point rule written out per pixel: the output is the same bit for bit, byte 3 stays.
    void randomPicturesMatchTheRuleBitForBit() {
        std::mt19937 random(20240601);
        auto clampShift = [](int32_t sum) { return std::clamp(sum >> 16, 0, 255); };
        for (int width = 1; width <= 72; ++width) {
            for (int height : {1, 2, 5, 6}) {
                Picture picture = filled(width, height, 0, 0, 0);
                for (auto* plane : {&picture.y, &picture.u, &picture.v}) {
                    for (auto& byte : *plane) {
                        byte = uchar(random());
                    }
                }
                const auto out = convert(picture, 40);
                const int chromaWidth = (width + 1) / 2;
                for (int y = 0; y < height; ++y) {
                    for (int x = 0; x < width; ++x) {
                        // Each pixel takes the chroma sample of its own 2 x 2 block, the odd last ones too.
                        const int index = (y / 2) * chromaWidth + x / 2;
                        const int u = picture.u[size_t(index)];
                        const int v = picture.v[size_t(index)];
                        const int32_t l = 76309 * (picture.y[size_t(y * width + x)] - 16);
                        const RGB expected{clampShift(l + 104597 * (v - 128)),
                                           clampShift(l - 53279 * (v - 128) - 25675 * (u - 128)),
                                           clampShift(l + 132201 * (u - 128))};
                        if (rgbAt(out, width, x, y) != expected || out[size_t((y * width + x) * 4 + 3)] != kUntouched) {
                            QFAIL(
                                qPrintable(QString("pixel (%1, %2) of %3 x %4").arg(x).arg(y).arg(width).arg(height)));
                        }
                    }
                }
                QVERIFY(std::all_of(out.begin() + width * height * 4, out.end(),
                                    [](unsigned char byte) { return byte == kUntouched; }));
            }
        }
    }

    // Conversion straight at another size: the same pixels as the painter's drawing of the whole converted
    // picture into a rectangle of that size (what the painted surfaces showed), byte 3 kept, nothing
    // written past the output; at the same size, the plain conversion bit for bit.
    void scaledConversion_data() {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("output");
        QTest::newRow("1080p into a 520x300 tile") << QSize(1920, 1080) << QSize(520, 292);
        QTest::newRow("1080p into a 640x360 tile") << QSize(1920, 1080) << QSize(640, 360);
        QTest::newRow("1080p into a full-screen cell") << QSize(1920, 1080) << QSize(1899, 1068);
        QTest::newRow("360p into a 173x97 cell") << QSize(640, 360) << QSize(173, 97);
        QTest::newRow("1080p into a 300x169 cell, samples far apart") << QSize(1920, 1080) << QSize(300, 169);
        QTest::newRow("chroma rows of 32 bytes") << QSize(64, 4) << QSize(24, 2);
        QTest::newRow("same size") << QSize(66, 38) << QSize(66, 38);
        QTest::newRow("odd source") << QSize(33, 17) << QSize(10, 5);
        QTest::newRow("one row") << QSize(9, 1) << QSize(3, 1);
        QTest::newRow("upscale") << QSize(8, 6) << QSize(20, 15);
    }
    void scaledConversion() {
        QFETCH(QSize, source);
        QFETCH(QSize, output);
        std::mt19937 random(20261213);
        Picture picture = filled(source.width(), source.height(), 0, 0, 0);
        for (auto* plane : {&picture.y, &picture.u, &picture.v}) {
            for (auto& byte : *plane) {
                byte = uchar(random());
            }
        }
        auto whole = convert(picture, 0);
        const size_t outputBytes = size_t(output.width() * output.height() * 4);
        std::vector<unsigned char> scaled(outputBytes + 32, kUntouched);
        globalI420ToRGB32Scaled(picture.y.data(), picture.u.empty() ? nullptr : picture.u.data(),
                                picture.v.empty() ? nullptr : picture.v.data(), source.width(), source.height(),
                                scaled.data(), output.width(), output.height());
        for (size_t i = 3; i < outputBytes; i += 4) {
            QCOMPARE(scaled[i], kUntouched);
        }
        QVERIFY(std::all_of(scaled.begin() + ptrdiff_t(outputBytes), scaled.end(),
                            [](unsigned char byte) { return byte == kUntouched; }));
        if (source == output) {
            scaled.resize(outputBytes);
            QVERIFY(scaled == whole);
            return;
        }
        QImage reference(output, QImage::Format_RGB32);
        {
            QPainter painter(&reference);
            painter.drawImage(reference.rect(),
                              QImage(whole.data(), source.width(), source.height(), QImage::Format_RGB32));
        }
        const QImage ours(scaled.data(), output.width(), output.height(), QImage::Format_RGB32);
        for (int y = 0; y < output.height(); ++y) {
            for (int x = 0; x < output.width(); ++x) {
                if ((reference.pixel(x, y) & 0xFFFFFF) != (ours.pixel(x, y) & 0xFFFFFF)) {
                    QFAIL(qPrintable(QString("pixel (%1, %2)").arg(x).arg(y)));
                }
            }
        }
    }

    // A decoder's picture, whose lines are longer than the picture (the padding holds anything), converts
    // bit for bit as the packed picture does, whole and scaled, and no padding byte is read into a pixel.
    void paddedLinesConvertAsPacked_data() {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<int>("lumaLine");
        QTest::addColumn<int>("chromaLine");
        QTest::addColumn<QSize>("output");
        QTest::newRow("344x196, lines of 384") << QSize(344, 196) << 384 << 192 << QSize(120, 68);
        QTest::newRow("odd 33x17, lines of 64") << QSize(33, 17) << 64 << 32 << QSize(10, 5);
        QTest::newRow("odd 345x197, lines of 384") << QSize(345, 197) << 384 << 192 << QSize(120, 68);
        QTest::newRow("72x6, vector groups") << QSize(72, 6) << 128 << 64 << QSize(40, 3);
    }
    void paddedLinesConvertAsPacked() {
        QFETCH(QSize, source);
        QFETCH(int, lumaLine);
        QFETCH(int, chromaLine);
        QFETCH(QSize, output);
        std::mt19937 random(20261214);
        Picture picture = filled(source.width(), source.height(), 0, 0, 0);
        for (auto* plane : {&picture.y, &picture.u, &picture.v}) {
            for (auto& byte : *plane) {
                byte = uchar(random());
            }
        }
        const int chromaWidth = (source.width() + 1) / 2;
        const int chromaHeight = (source.height() + 1) / 2;
        auto padded = [](const std::vector<unsigned char>& plane, int width, int rows, int line) {
            std::vector<unsigned char> lines(size_t(line * rows), 0xEE);
            for (int row = 0; row < rows; ++row) {
                std::copy_n(plane.begin() + row * width, width, lines.begin() + row * line);
            }
            return lines;
        };
        const auto y = padded(picture.y, source.width(), source.height(), lumaLine);
        const auto u = padded(picture.u, chromaWidth, chromaHeight, chromaLine);
        const auto v = padded(picture.v, chromaWidth, chromaHeight, chromaLine);
        const I420Picture withPadding{
            {y.data(), u.data(), v.data()}, {lumaLine, chromaLine, chromaLine}, source.width(), source.height(), {}};

        std::vector<unsigned char> whole(size_t(source.width() * source.height() * 4), kUntouched);
        globalI420ToRGB32(withPadding, whole.data());
        QVERIFY(whole == convert(picture, 0));

        const size_t outputBytes = size_t(output.width() * output.height() * 4);
        std::vector<unsigned char> scaled(outputBytes, kUntouched);
        globalI420ToRGB32Scaled(withPadding, scaled.data(), output.width(), output.height());
        std::vector<unsigned char> scaledPacked(outputBytes, kUntouched);
        globalI420ToRGB32Scaled(picture.y.data(), picture.u.data(), picture.v.data(), source.width(), source.height(),
                                scaledPacked.data(), output.width(), output.height());
        QVERIFY(scaled == scaledPacked);
    }

    void emptyPicturesConvertNothing_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("height 0") << 4 << 0;
        QTest::newRow("negative height") << 4 << -2;
        QTest::newRow("width 0") << 0 << 4;
    }
    void emptyPicturesConvertNothing() {
        QFETCH(int, width);
        QFETCH(int, height);
        const Picture picture = filled(4, 4, 235, 128, 128);
        std::vector<unsigned char> out(64, kUntouched);
        globalI420ToRGB32(picture.y.data(), picture.u.data(), picture.v.data(), out.data(), width, height);
        QVERIFY(out == std::vector<unsigned char>(64, kUntouched));
    }
};

QTEST_GUILESS_MAIN(TestI420ToRGB32)
#include "tst_i420torgb32.moc"
