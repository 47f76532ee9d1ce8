// The SVG picture: the cairo device on an SVG surface of the PDF page's size.
#include "graphics/devices/svg_device.h"

#include <cairo-svg.h>

#include "graphics/devices/cairo_streams.h"
#include "graphics/devices/graph_libraries.h"
#include "graphics/devices/pdf_device.h"

namespace zota {

bool ToSVG(GraphSource& source, FILE* out) {
  cairo_surface_t* surface =
      Drawing().cairo_svg_surface_create_for_stream(WriteToFile, out, kPdfPageWidth, kPdfPageHeight);
  return PlayOnPage(source, surface, kPdfPageWidth, kPdfPageHeight);
}

}  // namespace zota
