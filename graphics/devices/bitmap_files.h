// Graphs as bitmap files: the graph is played into an RGB image on a cairo surface and the
// image written as PNG (our own writer over zlib, at a fast level with one filter for every
// row), JPEG (libjpeg) or GIF (giflib, a palette of at most 256 colours, drawn without
// antialiasing so that a graph's few colours stay exact).
#pragma once

#include <cstdio>

#include "graphics/renderer.h"

namespace zota {

enum class BitmapKind { kPng, kJpeg, kGif };

// The sides of a bitmap in pixels: larger ones are refused rather than allocated (a
// 32767-pixel square is 4 GiB).
constexpr int kSmallestBitmapSide = 1, kLargestBitmapSide = 16384;

// Plays the source into a bitmap of the given size in pixels, at the density in pixels an
// inch (which sets the smallest type), and writes it to the stream; false when the bitmap
// could not be made or written.
bool WriteBitmap(GraphSource& source, int widthPixels, int heightPixels, double pixelsPerInch,
                 BitmapKind kind, FILE* out);
// An RGB24 image (rows of 32-bit pixels, stride bytes apart) as a PNG file.
bool WritePng(const unsigned char* data, int stride, int width, int height, FILE* out);

}  // namespace zota
