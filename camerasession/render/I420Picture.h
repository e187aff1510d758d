#pragma once
// An I420 picture described by its three planes, each with its own line length: a decoder's picture where
// it lies (lines padded for the decoder), or a packed one (Y, then U, then V, without padding). The chroma
// planes are (width + 1) / 2 by (height + 1) / 2, as the decoder and libswscale make them: an odd last
// column or row has chroma samples of its own. That is the packed form everywhere in the client.
//
// The planes are valid for the call they are handed to. With an owner, they stay valid and unchanged while
// the owner is held: whoever keeps the picture holds the owner instead of copying the planes.

#include <cstddef>
#include <cstring>
#include <memory>

struct I420Picture {
    const unsigned char* planes[3] = {nullptr, nullptr, nullptr};
    int lineSizes[3] = {0, 0, 0};
    int width = 0;
    int height = 0;
    std::shared_ptr<const void> owner;

    // The chroma planes' width for a picture width, and their rows for a picture height.
    static int ChromaSide(int side) { return (side + 1) / 2; }

    // The bytes of the packed form: width x height, then two chroma planes.
    static size_t PackedSize(int width, int height) {
        return size_t(width) * size_t(height) + 2 * size_t(ChromaSide(width)) * size_t(ChromaSide(height));
    }

    // The planes of a packed picture at data.
    static I420Picture Packed(const unsigned char* data, int width, int height) {
        const size_t luma = size_t(width) * size_t(height);
        const int chromaWidth = ChromaSide(width);
        const unsigned char* u = data + luma;
        return I420Picture{{data, u, u + size_t(chromaWidth) * size_t(ChromaSide(height))},
                           {width, chromaWidth, chromaWidth},
                           width,
                           height,
                           {}};
    }

    bool IsValid() const { return planes[0] && width > 0 && height > 0; }

    // Writes the packed form to out (PackedSize bytes).
    void PackTo(unsigned char* out) const {
        const int widths[3] = {width, ChromaSide(width), ChromaSide(width)};
        const int rows[3] = {height, ChromaSide(height), ChromaSide(height)};
        for (int plane = 0; plane < 3; ++plane) {
            const size_t lineBytes = size_t(widths[plane]);
            if (lineSizes[plane] == widths[plane]) {
                std::memcpy(out, planes[plane], lineBytes * size_t(rows[plane]));
                out += lineBytes * size_t(rows[plane]);
                continue;
            }
            for (int row = 0; row < rows[plane]; ++row) {
                std::memcpy(out, planes[plane] + ptrdiff_t(row) * lineSizes[plane], lineBytes);
                out += lineBytes;
            }
        }
    }
};
