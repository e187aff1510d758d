#pragma once
// Test equipment for pictures of any size, odd ones included: an I420 picture of smooth gradients in all
// three planes (chroma planes of (width + 1) / 2 x (height + 1) / 2, as the decoder makes them), and
// libswscale's own conversion of it to 32-bit RGB, the reference a surface's pictures are compared with.
// The chroma gradients run both ways, so that a picture read with wrong chroma lines drifts further from
// the reference with every row, and a plane read from the wrong place shows the wrong colour at once.

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

namespace videotest {

inline std::vector<unsigned char> gradientPicture(int width, int height) {
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    std::vector<unsigned char> data(size_t(width) * height + 2 * size_t(chromaWidth) * chromaHeight);
    unsigned char* u = data.data() + size_t(width) * height;
    unsigned char* v = u + size_t(chromaWidth) * chromaHeight;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            data[size_t(y) * width + x] = static_cast<unsigned char>(40 + x * 150 / width + y * 50 / height);
        }
    }
    for (int y = 0; y < chromaHeight; ++y) {
        for (int x = 0; x < chromaWidth; ++x) {
            u[size_t(y) * chromaWidth + x] =
                static_cast<unsigned char>(40 + 120 * x / chromaWidth + 40 * y / chromaHeight);
            v[size_t(y) * chromaWidth + x] =
                static_cast<unsigned char>(30 + 60 * x / chromaWidth + 130 * y / chromaHeight);
        }
    }
    return data;
}

// libswscale's conversion of a packed I420 picture at its own size. libswscale reads and writes whole
// vector widths, past the end of a line: it works on copies with lines padded to 64 bytes and rows to spare.
inline QImage swscaleRGB(const std::vector<unsigned char>& picture, int width, int height) {
    const auto padded = [](int bytes) { return (bytes + 63) / 64 * 64; };
    const int chromaWidth = (width + 1) / 2;
    const int chromaHeight = (height + 1) / 2;
    const int widths[3] = {width, chromaWidth, chromaWidth};
    const int rows[3] = {height, chromaHeight, chromaHeight};
    std::vector<unsigned char> planes[3];
    const uint8_t* in[3] = {};
    int inLines[3] = {};
    const unsigned char* from = picture.data();
    for (int plane = 0; plane < 3; ++plane) {
        inLines[plane] = padded(widths[plane]);
        planes[plane].assign(size_t(inLines[plane]) * (rows[plane] + 2), 0);
        for (int row = 0; row < rows[plane]; ++row) {
            std::copy_n(from, widths[plane], planes[plane].begin() + ptrdiff_t(row) * inLines[plane]);
            from += widths[plane];
        }
        in[plane] = planes[plane].data();
    }
    const int outLine = padded(width * 4);
    std::vector<unsigned char> rgb(size_t(outLine) * (height + 2));
    uint8_t* out[1] = {rgb.data()};
    const int outLines[1] = {outLine};
    SwsContext* context = sws_getContext(width, height, AV_PIX_FMT_YUV420P, width, height, AV_PIX_FMT_BGRA,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr);
    sws_scale(context, in, inLines, 0, height, out, outLines);
    sws_freeContext(context);
    return QImage(rgb.data(), width, height, outLine, QImage::Format_RGB32).copy();
}

// The largest difference of one colour channel between the two images over `area` of the first (the second
// from its origin).
inline int largestDifference(const QImage& shown, const QRect& area, const QImage& reference) {
    if (!shown.rect().contains(area)) {
        return 256;
    }
    int largest = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const QRgb a = shown.pixel(area.left() + x, area.top() + y);
            const QRgb b = reference.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))});
        }
    }
    return largest;
}

}  // namespace videotest
