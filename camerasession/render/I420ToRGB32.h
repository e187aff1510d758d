#pragma once
// The one converter from planar YUV 4:2:0 (I420) pictures to 32-bit RGB pixels, used wherever a picture
// becomes pixels without the graphics card: BT.601 limited range in 16.16 fixed point, from lookup tables
// that are built once per process.
//
// Output pixels are 4 bytes, rows of width x 4 bytes without padding: byte 0 blue, 1 green, 2 red; byte 3 is
// left as it was. Read as a little-endian 32-bit word that is 0x??RRGGBB, QImage::Format_RGB32.

#include "I420Picture.h"

// Builds the tables on the first call (other threads calling at the same time wait for it); later calls
// return at once.
void globalInitI420ToRGBTables();

// Converts one picture: y has rows of `width` bytes, u and v rows of (width + 1) / 2 bytes ((height + 1) / 2
// rows), as in the packed form of I420Picture (I420Picture::Packed gives the planes of a packed picture).
// Pixel (x, y) takes chroma sample (x / 2, y / 2): an odd last column or row has samples of its own. Null
// u and v convert the picture grey. Nothing is converted for a width or height of 0 or less, and nothing is
// read or written outside the planes and the width x height output.
void globalI420ToRGB32(const unsigned char* y, const unsigned char* u, const unsigned char* v, unsigned char* out,
                       int width, int height);

// Converts one picture of srcWidth x srcHeight (planes as for globalI420ToRGB32) straight into an output of
// dstWidth x dstHeight pixels (rows of dstWidth x 4 bytes), taking for each output pixel the source pixel
// that Qt's raster painter takes when it draws the whole converted picture into a rectangle of that size
// without smoothing (its nearest-pixel walk in 16.16 fixed point). Each output pixel is bit for bit the
// pixel globalI420ToRGB32 gives there, so the result is what the painter showed, and a scale of 1 is the
// plain conversion; for a downscale only the sampled pixels are read and converted. Byte 3 is left as it
// was. Nothing is converted when a side is 0 or less.
void globalI420ToRGB32Scaled(const unsigned char* y, const unsigned char* u, const unsigned char* v, int srcWidth,
                             int srcHeight, unsigned char* out, int dstWidth, int dstHeight);

// The same two conversions for a picture whose planes have line lengths of their own (a decoder's picture
// where it lies): the result is the one the packed picture gives.
void globalI420ToRGB32(const I420Picture& picture, unsigned char* out);
void globalI420ToRGB32Scaled(const I420Picture& picture, unsigned char* out, int dstWidth, int dstHeight);
