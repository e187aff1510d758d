#include "I420ToRGB32.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace {

// The BT.601 terms per byte value in 16.16 fixed point, and a clamp to 0..255 for the shifted sums.
struct Tables {
    int32_t luma[256];
    int32_t redV[256];
    int32_t greenV[256];
    int32_t greenU[256];
    int32_t blueU[256];
    // Indexes -384 .. 639 (kSatOffset is index 0); the shifted sums range from -277 to 534.
    uint8_t sat[1024];
};

constexpr int kSatOffset = 384;

Tables g_tables;
std::once_flag g_built;

void buildTables() {
    for (int i = 0; i < 256; ++i) {
        g_tables.luma[i] = 76309 * (i - 16);
        g_tables.redV[i] = 104597 * (i - 128);
        g_tables.greenV[i] = 53279 * (i - 128);
        g_tables.greenU[i] = 25675 * (i - 128);
        g_tables.blueU[i] = 132201 * (i - 128);
    }
    for (int i = 0; i < 1024; ++i) {
        g_tables.sat[i] = static_cast<uint8_t>(std::clamp(i - kSatOffset, 0, 255));
    }
}

// The chroma terms of one 2 x 2 block.
struct Chroma {
    int32_t red;
    int32_t green;
    int32_t blue;
};

inline Chroma chromaOf(const Tables& t, unsigned char u, unsigned char v) {
    return {t.redV[v], t.greenV[v] + t.greenU[u], t.blueU[u]};
}

inline void writePixel(const Tables& t, const uint8_t* sat, unsigned char y, const Chroma& c, unsigned char* px) {
    const int32_t l = t.luma[y];
    px[0] = sat[(l + c.blue) >> 16];
    px[1] = sat[(l - c.green) >> 16];
    px[2] = sat[(l + c.red) >> 16];
}

// Converts one or two rows that share a chroma row (u and v null: grey).
template <bool TwoRows>
void convertRows(const Tables& t, const unsigned char* y0, const unsigned char* y1, const unsigned char* u,
                 const unsigned char* v, int chromaWidth, unsigned char* out0, unsigned char* out1, int width) {
    const uint8_t* sat = t.sat + kSatOffset;
    const int pairs = width / 2;
    for (int pair = 0; pair < pairs; ++pair) {
        const Chroma c = u ? chromaOf(t, u[pair], v[pair]) : chromaOf(t, 128, 128);
        const int x = pair * 2;
        writePixel(t, sat, y0[x], c, out0 + x * 4);
        if (TwoRows) {
            writePixel(t, sat, y1[x], c, out1 + x * 4);
        }
        writePixel(t, sat, y0[x + 1], c, out0 + x * 4 + 4);
        if (TwoRows) {
            writePixel(t, sat, y1[x + 1], c, out1 + x * 4 + 4);
        }
    }
    if (width % 2) {
        const int x = width - 1;
        const int last = chromaWidth - 1;
        const Chroma c = u && last >= 0 ? chromaOf(t, u[last], v[last]) : chromaOf(t, 128, 128);
        writePixel(t, sat, y0[x], c, out0 + x * 4);
        if (TwoRows) {
            writePixel(t, sat, y1[x], c, out1 + x * 4);
        }
    }
}

}  // namespace

void globalInitI420ToRGBTables() { std::call_once(g_built, buildTables); }

void globalI420ToRGB32(const unsigned char* y, const unsigned char* u, const unsigned char* v, unsigned char* out,
                       int width, int height) {
    if (width <= 0 || height <= 0 || !y || !out) {
        return;
    }
    globalInitI420ToRGBTables();
    const int chromaWidth = width / 2;
    const int chromaHeight = height / 2;
    const bool hasChroma = u && v && chromaWidth > 0 && chromaHeight > 0;
    const ptrdiff_t outStride = static_cast<ptrdiff_t>(width) * 4;
    for (int row = 0; row < height; row += 2) {
        const int chromaRow = std::min(row / 2, chromaHeight - 1);
        const unsigned char* uRow = hasChroma ? u + static_cast<ptrdiff_t>(chromaRow) * chromaWidth : nullptr;
        const unsigned char* vRow = hasChroma ? v + static_cast<ptrdiff_t>(chromaRow) * chromaWidth : nullptr;
        const unsigned char* y0 = y + static_cast<ptrdiff_t>(row) * width;
        unsigned char* out0 = out + row * outStride;
        if (row + 1 < height) {
            convertRows<true>(g_tables, y0, y0 + width, uRow, vRow, chromaWidth, out0, out0 + outStride, width);
        } else {
            convertRows<false>(g_tables, y0, nullptr, uRow, vRow, chromaWidth, out0, nullptr, width);
        }
    }
}
