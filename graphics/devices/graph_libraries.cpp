// Opening the graph libraries on first use.
#include "graphics/devices/graph_libraries.h"

#include <string>

#include "base/messages.h"

namespace zota {

const char* const kDrawingLibraryName = ZOTA_DRAWING_SONAME;
const char* const kJpegLibraryName = ZOTA_JPEG_SONAME;
const char* const kGifLibraryName = ZOTA_GIF_SONAME;

namespace {

// A device at work needs its library: without it the work stops with the numbered message.
template <typename Table>
const Table& Needed(const Table* table, const char* library) {
  if (table == nullptr) {
    const std::string what = std::string("Graph files without ") + library;
    error(msg::kNotAvailable, what.c_str());
  }
  return *table;
}

}  // namespace

const DrawingFunctions* DrawingLibrary() {
  ZOTA_OPEN_FUNCTION_TABLE(DrawingFunctions, kDrawingLibraryName, ZOTA_DRAWING_FUNCTIONS);
}

const JpegFunctions* JpegLibrary() {
  ZOTA_OPEN_FUNCTION_TABLE(JpegFunctions, kJpegLibraryName, ZOTA_JPEG_FUNCTIONS);
}

const GifFunctions* GifLibrary() {
  ZOTA_OPEN_FUNCTION_TABLE(GifFunctions, kGifLibraryName, ZOTA_GIF_FUNCTIONS);
}

const DrawingFunctions& Drawing() { return Needed(DrawingLibrary(), kDrawingLibraryName); }

const JpegFunctions& Jpeg() { return Needed(JpegLibrary(), kJpegLibraryName); }

const GifFunctions& Gif() { return Needed(GifLibrary(), kGifLibraryName); }

}  // namespace zota
