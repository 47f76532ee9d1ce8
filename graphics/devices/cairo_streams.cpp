// Writing cairo surfaces to files and playing a graph onto a page surface.
#include "graphics/devices/cairo_streams.h"

#include "graphics/devices/cairo_device.h"
#include "graphics/devices/graph_libraries.h"
#include "graphics/renderer.h"

namespace zota {

// Carries cairo output to an open stdio stream and plays a graph onto one page surface. PlayOnPage
// takes over the surface and destroys it on both its paths, so the caller must not touch it
// afterwards.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  FILE* out = static_cast<FILE*>(closure);
  return std::fwrite(data, 1, length, out) == length ? CAIRO_STATUS_SUCCESS
                                                     : CAIRO_STATUS_WRITE_ERROR;
}

bool PlayOnPage(GraphSource& source, cairo_surface_t* surface, double width, double height) {
  if (Drawing().cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    Drawing().cairo_surface_destroy(surface);
    return false;
  }
  cairo_t* cr = Drawing().cairo_create(surface);
  {
    CairoPlayer player(cr, width, height);
    player.deviceMode = GENERALMODE{1};  // pages draw the colour renderings
    GraphRenderer(&player, &source).Play();
    // The player ends with this block, so the source must not keep a pointer to it.
    source.player = nullptr;
  }
  Drawing().cairo_show_page(cr);
  const bool drawn = Drawing().cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  Drawing().cairo_destroy(cr);
  // Finishing writes out what cairo still holds, so the surface status is read after it and before
  // the destroy.
  Drawing().cairo_surface_finish(surface);
  const bool written = Drawing().cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  Drawing().cairo_surface_destroy(surface);
  return drawn && written;
}

}  // namespace zota
