#include "I420ToRGB32.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LUMADESK_HAVE_AVX2_PATH 1
#endif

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

#ifdef LUMADESK_HAVE_AVX2_PATH

// The same sums as the tables hold, eight pixels at a time in 32-bit lanes: the table entries are exactly
// these products and the arithmetic shift is the same. The shifted sums (-277 .. 534) pass exactly
// through the signed 32 -> 16-bit pack, and the unsigned 16 -> 8-bit pack clamps them to 0 .. 255 as the
// saturation table does, so every pixel comes out bit for bit as in the table walk. Byte 3 of each pixel
// is read back and kept.
struct ChromaLanes {
    __m256i red;
    __m256i green;
    __m256i blue;
};

// The chroma terms of eight pixels from their u and v samples (one per 32-bit lane).
__attribute__((target("avx2"))) inline ChromaLanes chromaOfLanes(__m256i u, __m256i v) {
    const __m256i k128 = _mm256_set1_epi32(128);
    const __m256i uu = _mm256_sub_epi32(u, k128);
    const __m256i vv = _mm256_sub_epi32(v, k128);
    return {_mm256_mullo_epi32(vv, _mm256_set1_epi32(104597)),
            _mm256_add_epi32(_mm256_mullo_epi32(vv, _mm256_set1_epi32(53279)),
                             _mm256_mullo_epi32(uu, _mm256_set1_epi32(25675))),
            _mm256_mullo_epi32(uu, _mm256_set1_epi32(132201))};
}

// The terms of eight chroma samples, each doubled for the two pixels it serves: `first` has samples 0..3,
// `second` samples 4..7.
__attribute__((target("avx2"))) inline void chromaLanes(const unsigned char* u, const unsigned char* v,
                                                        ChromaLanes* first, ChromaLanes* second) {
    const ChromaLanes c = chromaOfLanes(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u))),
                                        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v))));
    const __m256i low = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i high = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    *first = {_mm256_permutevar8x32_epi32(c.red, low), _mm256_permutevar8x32_epi32(c.green, low),
              _mm256_permutevar8x32_epi32(c.blue, low)};
    *second = {_mm256_permutevar8x32_epi32(c.red, high), _mm256_permutevar8x32_epi32(c.green, high),
               _mm256_permutevar8x32_epi32(c.blue, high)};
}

// Writes eight pixels from their luma samples (one per 32-bit lane) and chroma terms.
__attribute__((target("avx2"))) inline void writeEightLanes(__m256i luma, const ChromaLanes& c, unsigned char* out) {
    const __m256i l = _mm256_mullo_epi32(_mm256_sub_epi32(luma, _mm256_set1_epi32(16)), _mm256_set1_epi32(76309));
    const __m256i b = _mm256_srai_epi32(_mm256_add_epi32(l, c.blue), 16);
    const __m256i g = _mm256_srai_epi32(_mm256_sub_epi32(l, c.green), 16);
    const __m256i r = _mm256_srai_epi32(_mm256_add_epi32(l, c.red), 16);
    // Per 128-bit half (four pixels): bytes b0..b3 g0..g3 r0..r3 r0..r3, then put in pixel order.
    const __m256i bytes = _mm256_packus_epi16(_mm256_packs_epi32(b, g), _mm256_packs_epi32(r, r));
    const __m256i order = _mm256_setr_epi8(0, 4, 8, -1, 1, 5, 9, -1, 2, 6, 10, -1, 3, 7, 11, -1,  //
                                           0, 4, 8, -1, 1, 5, 9, -1, 2, 6, 10, -1, 3, 7, 11, -1);
    __m256i* dst = reinterpret_cast<__m256i*>(out);
    const __m256i kept = _mm256_and_si256(_mm256_loadu_si256(dst), _mm256_set1_epi32(int32_t(0xFF000000u)));
    _mm256_storeu_si256(dst, _mm256_or_si256(_mm256_shuffle_epi8(bytes, order), kept));
}

__attribute__((target("avx2"))) inline void writeEight(const unsigned char* y, const ChromaLanes& c,
                                                       unsigned char* out) {
    writeEightLanes(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y))), c, out);
}

// Converts the first `pixels` columns (a multiple of 16) of a row pair sharing one chroma row.
__attribute__((target("avx2"))) void convertRowPairAvx2(const unsigned char* y0, const unsigned char* y1,
                                                        const unsigned char* u, const unsigned char* v,
                                                        unsigned char* out0, unsigned char* out1, int pixels) {
    for (int x = 0; x < pixels; x += 16) {
        ChromaLanes first;
        ChromaLanes second;
        chromaLanes(u + x / 2, v + x / 2, &first, &second);
        writeEight(y0 + x, first, out0 + x * 4);
        writeEight(y0 + x + 8, second, out0 + x * 4 + 32);
        writeEight(y1 + x, first, out1 + x * 4);
        writeEight(y1 + x + 8, second, out1 + x * 4 + 32);
    }
}

// Converts `count` pixels (a multiple of 8) whose luma and chroma samples were gathered one per pixel.
__attribute__((target("avx2"))) void convertGatheredAvx2(const unsigned char* y, const unsigned char* u,
                                                         const unsigned char* v, unsigned char* out, int count) {
    for (int x = 0; x < count; x += 8) {
        const ChromaLanes c =
            chromaOfLanes(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(u + x))),
                          _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(v + x))));
        writeEight(y + x, c, out + x * 4);
    }
}

// Where eight output columns take their samples from one plane row: 32 bytes from `start` hold them all,
// and two byte shuffles (of the first and the second 16 of those bytes; an index with its top bit set gives
// 0) put sample k in byte k.
struct SampleBlock {
    int32_t start;
    alignas(16) int8_t low[16];
    alignas(16) int8_t high[16];
};

// The blocks of the first columns / 8 x 8 output columns of a plane row `width` bytes wide, false when
// some block's samples are not within 32 bytes of each other (a downscale by more than about 4.4) or the
// row is shorter than 32 bytes. A block never reads past the row: near its end it starts 32 bytes before it.
bool sampleBlocks(const int32_t* columns, int count, int width, std::vector<SampleBlock>* blocks) {
    blocks->clear();
    if (width < 32) {
        return false;
    }
    for (int x = 0; x + 8 <= count; x += 8) {
        SampleBlock block{std::min(columns[x], width - 32), {}, {}};
        std::fill(std::begin(block.low), std::end(block.low), int8_t(-128));
        std::fill(std::begin(block.high), std::end(block.high), int8_t(-128));
        for (int k = 0; k < 8; ++k) {
            const int offset = columns[x + k] - block.start;
            if (offset < 0 || offset >= 32) {
                blocks->clear();
                return false;
            }
            (offset < 16 ? block.low[k] : block.high[k]) = int8_t(offset & 15);
        }
        blocks->push_back(block);
    }
    return true;
}

// The eight samples of one block, one per 32-bit lane.
__attribute__((target("avx2"))) inline __m256i gatherEight(const unsigned char* row, const SampleBlock& block) {
    const unsigned char* from = row + block.start;
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
    const __m128i samples =
        _mm_or_si128(_mm_shuffle_epi8(first, _mm_load_si128(reinterpret_cast<const __m128i*>(block.low))),
                     _mm_shuffle_epi8(second, _mm_load_si128(reinterpret_cast<const __m128i*>(block.high))));
    return _mm256_cvtepu8_epi32(samples);
}

// Converts the output columns of the blocks straight from the plane rows.
__attribute__((target("avx2"))) void convertBlocksAvx2(const unsigned char* yRow, const unsigned char* uRow,
                                                       const unsigned char* vRow, const SampleBlock* luma,
                                                       const SampleBlock* chroma, int blocks, unsigned char* out) {
    for (int i = 0; i < blocks; ++i) {
        const ChromaLanes c = chromaOfLanes(gatherEight(uRow, chroma[i]), gatherEight(vRow, chroma[i]));
        writeEightLanes(gatherEight(yRow, luma[i]), c, out + i * 32);
    }
}

bool cpuHasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

#endif

}  // namespace

void globalInitI420ToRGBTables() {
    std::call_once(g_built, buildTables);
}

void globalI420ToRGB32(const unsigned char* y, const unsigned char* u, const unsigned char* v, unsigned char* out,
                       int width, int height) {
    const int chromaWidth = I420Picture::ChromaSide(width);
    globalI420ToRGB32(I420Picture{{y, u, v}, {width, chromaWidth, chromaWidth}, width, height, {}}, out);
}

void globalI420ToRGB32(const I420Picture& picture, unsigned char* out) {
    const int width = picture.width;
    const int height = picture.height;
    const unsigned char* y = picture.planes[0];
    const unsigned char* u = picture.planes[1];
    const unsigned char* v = picture.planes[2];
    if (width <= 0 || height <= 0 || !y || !out) {
        return;
    }
    globalInitI420ToRGBTables();
    const ptrdiff_t yStride = picture.lineSizes[0];
    const int chromaWidth = I420Picture::ChromaSide(width);
    const bool hasChroma = u && v;
    const ptrdiff_t outStride = static_cast<ptrdiff_t>(width) * 4;
    for (int row = 0; row < height; row += 2) {
        const int chromaRow = row / 2;
        const unsigned char* uRow = hasChroma ? u + static_cast<ptrdiff_t>(chromaRow) * picture.lineSizes[1] : nullptr;
        const unsigned char* vRow = hasChroma ? v + static_cast<ptrdiff_t>(chromaRow) * picture.lineSizes[2] : nullptr;
        const unsigned char* y0 = y + row * yStride;
        unsigned char* out0 = out + row * outStride;
        if (row + 1 < height) {
#ifdef LUMADESK_HAVE_AVX2_PATH
            // Whole groups of sixteen columns go through the vector path, the rest through the tables.
            const int vectorWidth = hasChroma && cpuHasAvx2() ? (width / 2 / 8) * 16 : 0;
            if (vectorWidth > 0) {
                convertRowPairAvx2(y0, y0 + yStride, uRow, vRow, out0, out0 + outStride, vectorWidth);
                if (vectorWidth < width) {
                    convertRows<true>(g_tables, y0 + vectorWidth, y0 + yStride + vectorWidth, uRow + vectorWidth / 2,
                                      vRow + vectorWidth / 2, chromaWidth - vectorWidth / 2, out0 + vectorWidth * 4,
                                      out0 + outStride + vectorWidth * 4, width - vectorWidth);
                }
                continue;
            }
#endif
            convertRows<true>(g_tables, y0, y0 + yStride, uRow, vRow, chromaWidth, out0, out0 + outStride, width);
        } else {
            convertRows<false>(g_tables, y0, nullptr, uRow, vRow, chromaWidth, out0, nullptr, width);
        }
    }
}

namespace {

// The nearest-pixel walk of Qt's raster painter when it scales an image into a whole-pixel rectangle: a
// 16.16 step of source over output (truncated), starting half a step in; the source index is the walk's
// integer part.
struct NearestStep {
    uint32_t step;
    uint32_t start;
    int last;
    int at(int i) const { return std::min(static_cast<int>((start + uint32_t(i) * step) >> 16), last); }
};

// Asks the cache for the `bytes` bytes of a row.
inline void prefetchRow(const unsigned char* row, int bytes) {
    for (int offset = 0; offset < bytes; offset += 64) {
        __builtin_prefetch(row + offset);
    }
}

NearestStep nearestStep(int source, int output) {
    const uint32_t step = static_cast<uint32_t>(65536.0 * source / output);
    const uint32_t start = static_cast<uint32_t>(std::ceil(0.5 * step)) - 1;
    return {step, start, source - 1};
}

}  // namespace

void globalI420ToRGB32Scaled(const unsigned char* y, const unsigned char* u, const unsigned char* v, int srcWidth,
                             int srcHeight, unsigned char* out, int dstWidth, int dstHeight) {
    const int chromaWidth = I420Picture::ChromaSide(srcWidth);
    globalI420ToRGB32Scaled(I420Picture{{y, u, v}, {srcWidth, chromaWidth, chromaWidth}, srcWidth, srcHeight, {}},
                            out, dstWidth, dstHeight);
}

void globalI420ToRGB32Scaled(const I420Picture& picture, unsigned char* out, int dstWidth, int dstHeight) {
    const int srcWidth = picture.width;
    const int srcHeight = picture.height;
    const unsigned char* y = picture.planes[0];
    const unsigned char* u = picture.planes[1];
    const unsigned char* v = picture.planes[2];
    if (srcWidth <= 0 || srcHeight <= 0 || dstWidth <= 0 || dstHeight <= 0 || !y || !out) {
        return;
    }
    globalInitI420ToRGBTables();
    const int chromaWidth = I420Picture::ChromaSide(srcWidth);
    const bool hasChroma = u && v;
    // The source column of each output column, and its chroma column.
    thread_local std::vector<int32_t> columns;
    columns.resize(static_cast<size_t>(dstWidth) * 2);
    int32_t* lumaColumn = columns.data();
    int32_t* chromaColumn = lumaColumn + dstWidth;
    const NearestStep across = nearestStep(srcWidth, dstWidth);
    for (int x = 0; x < dstWidth; ++x) {
        const int sx = across.at(x);
        lumaColumn[x] = sx;
        chromaColumn[x] = sx / 2;
    }
    const NearestStep down = nearestStep(srcHeight, dstHeight);
    // Where the CPU has AVX2, whole groups of eight output columns are shuffled out of the plane rows and
    // converted in place; the columns after them (all of them when the samples lie too far apart) have their
    // samples gathered one per pixel and are converted as a row of that many pixels (eight at a time where
    // the CPU has AVX2, the tables for the rest).
    int blockColumns = 0;
#ifdef LUMADESK_HAVE_AVX2_PATH
    thread_local std::vector<SampleBlock> lumaBlocks;
    thread_local std::vector<SampleBlock> chromaBlocks;
    if (hasChroma && cpuHasAvx2() && sampleBlocks(lumaColumn, dstWidth, srcWidth, &lumaBlocks) &&
        sampleBlocks(chromaColumn, dstWidth, chromaWidth, &chromaBlocks)) {
        blockColumns = dstWidth / 8 * 8;
    }
#endif
    const int rest = dstWidth - blockColumns;
    thread_local std::vector<unsigned char> samples;
    samples.resize(static_cast<size_t>(rest) * 3);
    unsigned char* ys = samples.data();
    unsigned char* us = ys + rest;
    unsigned char* vs = us + rest;
    if (!hasChroma) {
        std::fill(us, us + 2 * rest, 128);
    }
    int vectorWidth = 0;
#ifdef LUMADESK_HAVE_AVX2_PATH
    vectorWidth = cpuHasAvx2() ? rest / 8 * 8 : 0;
#endif
    const Tables& t = g_tables;
    const uint8_t* sat = t.sat + kSatOffset;
    for (int row = 0; row < dstHeight; ++row) {
        const int sy = down.at(row);
        const unsigned char* yRow = y + static_cast<ptrdiff_t>(sy) * picture.lineSizes[0];
        const ptrdiff_t chromaRow = sy / 2;
        const unsigned char* uRow = hasChroma ? u + chromaRow * picture.lineSizes[1] : nullptr;
        const unsigned char* vRow = hasChroma ? v + chromaRow * picture.lineSizes[2] : nullptr;
        unsigned char* px = out + static_cast<ptrdiff_t>(row) * dstWidth * 4;
        if (row + 1 < dstHeight) {
            // The rows read are far apart, which the hardware's own prefetching does not follow: the next
            // output row's source rows are asked for while this one converts.
            const int nextY = down.at(row + 1);
            prefetchRow(y + static_cast<ptrdiff_t>(nextY) * picture.lineSizes[0], srcWidth);
            if (hasChroma) {
                const ptrdiff_t nextChromaRow = nextY / 2;
                prefetchRow(u + nextChromaRow * picture.lineSizes[1], chromaWidth);
                prefetchRow(v + nextChromaRow * picture.lineSizes[2], chromaWidth);
            }
        }
#ifdef LUMADESK_HAVE_AVX2_PATH
        if (blockColumns > 0) {
            convertBlocksAvx2(yRow, uRow, vRow, lumaBlocks.data(), chromaBlocks.data(), blockColumns / 8, px);
        }
#endif
        if (rest == 0) {
            continue;
        }
        for (int x = 0; x < rest; ++x) {
            ys[x] = yRow[lumaColumn[blockColumns + x]];
        }
        if (hasChroma) {
            for (int x = 0; x < rest; ++x) {
                us[x] = uRow[chromaColumn[blockColumns + x]];
                vs[x] = vRow[chromaColumn[blockColumns + x]];
            }
        }
        unsigned char* restPx = px + blockColumns * 4;
#ifdef LUMADESK_HAVE_AVX2_PATH
        if (vectorWidth > 0) {
            convertGatheredAvx2(ys, us, vs, restPx, vectorWidth);
        }
#endif
        for (int x = vectorWidth; x < rest; ++x) {
            writePixel(t, sat, ys[x], chromaOf(t, us[x], vs[x]), restPx + x * 4);
        }
    }
}
