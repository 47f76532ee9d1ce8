// The PDF page: the cairo device on a PDF surface.
#include "graphics/devices/pdf_device.h"

#include <cairo-pdf.h>

#include "graphics/devices/cairo_streams.h"
#include "graphics/devices/graph_libraries.h"

namespace zota {

bool ToPDF(GraphSource& source, FILE* out) {
  cairo_surface_t* surface =
      Drawing().cairo_pdf_surface_create_for_stream(WriteToFile, out, kPdfPageWidth, kPdfPageHeight);
  return PlayOnPage(source, surface, kPdfPageWidth, kPdfPageHeight);
}

}  // namespace zota
