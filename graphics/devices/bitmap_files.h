// Graphs as bitmap files: the graph is played into an RGB image on a cairo surface and the
// image written as PNG (by cairo), JPEG (libjpeg) or GIF (giflib, a palette of at most 256
// colours, drawn without antialiasing so that a graph's few colours stay exact).
#pragma once

#include <cstdio>

#include "graphics/renderer.h"

namespace zota {

enum class BitmapKind { kPng, kJpeg, kGif };

// Plays the source into a bitmap of the given size in pixels and writes it to the stream;
// false when the bitmap could not be made or written.
bool WriteBitmap(GraphSource& source, int widthPixels, int heightPixels, BitmapKind kind, FILE* out);

}  // namespace zota
