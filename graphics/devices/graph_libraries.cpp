// Opening the graph libraries on first use.
#include "graphics/devices/graph_libraries.h"

#include <string>

#include "base/messages.h"

namespace zota {

const char* const kDrawingLibraryName = ZOTA_DRAWING_SONAME;
const char* const kJpegLibraryName = ZOTA_JPEG_SONAME;
const char* const kGifLibraryName = ZOTA_GIF_SONAME;

namespace {

[[noreturn]] void Missing(const char* library) {
  const std::string what = std::string("Graph files without ") + library;
  error(msg::kNotAvailable, what.c_str());
}

}  // namespace

const DrawingFunctions* DrawingLibrary() {
  static const DrawingFunctions* const loaded = LoadFunctionTable<DrawingFunctions>(
      kDrawingLibraryName, [](void* library, DrawingFunctions& table) {
        bool bound = true;
        ZOTA_DRAWING_FUNCTIONS(ZOTA_BIND_FUNCTION)
        return bound;
      });
  return loaded;
}

const JpegFunctions* JpegLibrary() {
  static const JpegFunctions* const loaded = LoadFunctionTable<JpegFunctions>(
      kJpegLibraryName, [](void* library, JpegFunctions& table) {
        bool bound = true;
        ZOTA_JPEG_FUNCTIONS(ZOTA_BIND_FUNCTION)
        return bound;
      });
  return loaded;
}

const GifFunctions* GifLibrary() {
  static const GifFunctions* const loaded = LoadFunctionTable<GifFunctions>(
      kGifLibraryName, [](void* library, GifFunctions& table) {
        bool bound = true;
        ZOTA_GIF_FUNCTIONS(ZOTA_BIND_FUNCTION)
        return bound;
      });
  return loaded;
}

const DrawingFunctions& Drawing() {
  const DrawingFunctions* library = DrawingLibrary();
  if (library == nullptr) Missing(kDrawingLibraryName);
  return *library;
}

const JpegFunctions& Jpeg() {
  const JpegFunctions* library = JpegLibrary();
  if (library == nullptr) Missing(kJpegLibraryName);
  return *library;
}

const GifFunctions& Gif() {
  const GifFunctions* library = GifLibrary();
  if (library == nullptr) Missing(kGifLibraryName);
  return *library;
}

}  // namespace zota
