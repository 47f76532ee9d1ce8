// Graphs as SVG pictures of the PDF page's size (576 x 432 points).
#pragma once

#include <cstdio>

#include "graphics/renderer.h"

namespace zota {

// Writes the source's graph as an SVG picture to the stream; false when it failed.
bool ToSVG(GraphSource& source, FILE* out);

}  // namespace zota
