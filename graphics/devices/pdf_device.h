// Graphs as one-page PDF files: the cairo device on a PDF surface of 576 x 432 points (an
// 8 x 6 inch landscape page), whatever the orientation asked for.
#pragma once

#include <cstdio>

#include "graphics/renderer.h"

namespace zota {

constexpr double kPdfPageWidth = 576, kPdfPageHeight = 432;

// Writes the source's graph as a PDF document to the stream; false when it failed.
bool ToPDF(GraphSource& source, FILE* out);

}  // namespace zota
