// Cairo's output streams onto an open file, shared by the page and bitmap writers.
#pragma once

#include <cairo.h>

#include <cstdio>

namespace zota {

// A cairo write function whose closure is a FILE*.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length);

// Plays the source onto a cairo page surface of the given size in points and finishes it;
// false when the surface reports an error.
class GraphSource;
bool PlayOnPage(GraphSource& source, cairo_surface_t* surface, double width, double height);

}  // namespace zota
