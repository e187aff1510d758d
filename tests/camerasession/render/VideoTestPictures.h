#pragma once
// Test pictures for the video surfaces and what they look like on screen, and a counter of the paints
// widgets get.
//
// The band picture: the top quarter black (so the white overlay texts stand out), below it the left half
// pure red and the right half grey 190 (bright, so a darkening backdrop shows).

#include <QColor>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QRect>

#include <cstdlib>
#include <vector>

namespace videotest {

struct Yuv {
    unsigned char y, u, v;
};
inline constexpr Yuv kBlack{16, 128, 128};
inline constexpr Yuv kRed{82, 90, 240};     // (255, 0, 0)
inline constexpr Yuv kGrey{180, 128, 128};  // (190, 190, 190)
inline const QColor kRedRgb(255, 0, 0);
inline const QColor kGreyRgb(190, 190, 190);
inline const QColor kBackground(32, 28, 23);

// A packed I420 picture filled by region: `at(x, y)` gives the colour of pixel (x, y) (chroma from the even
// one; chroma planes of (width + 1) / 2 x (height + 1) / 2).
template <typename At>
std::vector<unsigned char> makeI420(int width, int height, At at) {
    const int chromaWidth = (width + 1) / 2;
    std::vector<unsigned char> data(size_t(width) * height + 2 * size_t(chromaWidth) * ((height + 1) / 2));
    unsigned char* u = data.data() + width * height;
    unsigned char* v = u + chromaWidth * ((height + 1) / 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Yuv c = at(x, y);
            data[size_t(y) * width + x] = c.y;
            if (x % 2 == 0 && y % 2 == 0) {
                u[(y / 2) * chromaWidth + x / 2] = c.u;
                v[(y / 2) * chromaWidth + x / 2] = c.v;
            }
        }
    }
    return data;
}

inline std::vector<unsigned char> bandPicture(int width, int height) {
    return makeI420(width, height, [&](int x, int y) {
        if (y < height / 4) {
            return kBlack;
        }
        return x < width / 2 ? kRed : kGrey;
    });
}

inline std::vector<unsigned char> flatPicture(int width, int height, Yuv colour) {
    return makeI420(width, height, [&](int, int) { return colour; });
}

inline bool near(QRgb pixel, const QColor& expected, int tolerance = 3) {
    return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

inline bool isWhite(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

// Leftmost column in `area` holding a white pixel; -1 when none.
inline int leftmostWhite(const QImage& image, const QRect& area) {
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (isWhite(image.pixel(x, y))) {
                return x;
            }
        }
    }
    return -1;
}

// Whether the image shows the band picture letterboxed into `dest` (inclusive corners) on the background:
// the bars, the first and last rows or columns of the picture, and the red and grey regions.
inline bool showsBandPicture(const QImage& image, const QRect& dest, QString* why) {
    auto check = [&](int x, int y, const QColor& colour, const char* what) {
        if (near(image.pixel(x, y), colour)) {
            return true;
        }
        *why = QString("%1 at (%2, %3) is %4").arg(what).arg(x).arg(y).arg(QColor(image.pixel(x, y)).name());
        return false;
    };
    const int lowerMiddle = dest.top() + dest.height() * 5 / 8;
    const int redX = dest.left() + dest.width() / 4;
    const int greyX = dest.left() + dest.width() * 3 / 4;
    if (!check(redX, lowerMiddle, kRedRgb, "red") || !check(greyX, lowerMiddle, kGreyRgb, "grey") ||
        !check(redX, dest.bottom() - 1, kRedRgb, "last picture row") ||
        !check(dest.left() + 1, lowerMiddle, kRedRgb, "first picture column") ||
        !check(dest.right() - 1, lowerMiddle, kGreyRgb, "last picture column")) {
        return false;
    }
    if (dest.top() > 0 && !check(redX, dest.top() - 1, kBackground, "bar above")) {
        return false;
    }
    if (dest.bottom() < image.height() - 1 && !check(redX, dest.bottom() + 1, kBackground, "bar below")) {
        return false;
    }
    if (dest.left() > 0 && !check(dest.left() - 1, lowerMiddle, kBackground, "bar left")) {
        return false;
    }
    if (dest.right() < image.width() - 1 && !check(dest.right() + 1, lowerMiddle, kBackground, "bar right")) {
        return false;
    }
    return true;
}

// Installed as an event filter, counts the paint events of the widgets it watches and gathers the regions
// they painted.
struct PaintCounter : QObject {
    int paints = 0;
    QRegion region;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            region += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

}  // namespace videotest
