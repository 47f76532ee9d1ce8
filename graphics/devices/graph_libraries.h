// The libraries graph files are drawn and written with, opened when the first graph file is
// written: loading the drawing and text stack (and the font, image and window libraries it
// brings in) would otherwise cost every run, most of which write no graph file.
#pragma once

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <gif_lib.h>
#include <pango/pangocairo.h>

#include <cstdio>
// After <cstdio>: the header uses FILE and size_t without including them.
#include <jpeglib.h>

#include "platform/shared_library.h"

namespace zota {

// Drawing, text layout and the two object and text helpers they need; all of them come
// with the library that lays text out on a drawing.
#define ZOTA_DRAWING_FUNCTIONS(X)                                                               \
  X(cairo_create) X(cairo_destroy) X(cairo_status) X(cairo_save) X(cairo_restore)              \
  X(cairo_new_path) X(cairo_close_path) X(cairo_move_to) X(cairo_line_to) X(cairo_arc)          \
  X(cairo_rectangle) X(cairo_stroke) X(cairo_stroke_preserve) X(cairo_fill)                     \
  X(cairo_fill_preserve) X(cairo_clip_preserve) X(cairo_mask) X(cairo_show_page)                \
  X(cairo_translate) X(cairo_scale) X(cairo_rotate) X(cairo_set_source_rgb)                     \
  X(cairo_set_line_width) X(cairo_set_line_cap) X(cairo_set_line_join) X(cairo_set_dash)        \
  X(cairo_set_antialias) X(cairo_get_antialias) X(cairo_pattern_create_for_surface)             \
  X(cairo_pattern_set_extend) X(cairo_pattern_destroy) X(cairo_font_options_create)             \
  X(cairo_font_options_destroy) X(cairo_font_options_set_antialias)                             \
  X(cairo_font_options_set_hint_metrics) X(cairo_font_options_set_hint_style)                   \
  X(cairo_image_surface_create) X(cairo_image_surface_create_for_data)                          \
  X(cairo_format_stride_for_width) X(cairo_image_surface_get_data)                              \
  X(cairo_image_surface_get_stride) X(cairo_pdf_surface_create_for_stream)                      \
  X(cairo_svg_surface_create_for_stream) X(cairo_surface_write_to_png_stream)                   \
  X(cairo_surface_status) X(cairo_surface_flush) X(cairo_surface_finish)                        \
  X(cairo_surface_destroy) X(pango_cairo_create_layout) X(pango_cairo_update_layout)            \
  X(pango_cairo_show_layout) X(pango_cairo_context_set_font_options) X(pango_layout_get_context) \
  X(pango_layout_context_changed) X(pango_layout_set_text) X(pango_layout_set_font_description) \
  X(pango_layout_get_extents) X(pango_font_description_new) X(pango_font_description_free)      \
  X(pango_font_description_set_family) X(pango_font_description_set_absolute_size)              \
  X(pango_font_description_set_weight) X(pango_font_description_set_style) X(g_object_unref)    \
  X(g_utf8_validate)

#define ZOTA_JPEG_FUNCTIONS(X)                                                              \
  X(jpeg_std_error) X(jpeg_CreateCompress) X(jpeg_stdio_dest) X(jpeg_set_defaults)          \
  X(jpeg_set_quality) X(jpeg_start_compress) X(jpeg_write_scanlines) X(jpeg_finish_compress) \
  X(jpeg_destroy_compress)

#define ZOTA_GIF_FUNCTIONS(X)                                                                \
  X(EGifOpen) X(EGifPutScreenDesc) X(EGifPutImageDesc) X(EGifPutLine) X(EGifCloseFile)       \
  X(GifMakeMapObject) X(GifFreeMapObject)

struct DrawingFunctions {
  ZOTA_FUNCTION_SLOTS(ZOTA_DRAWING_FUNCTIONS)
};
struct JpegFunctions {
  ZOTA_FUNCTION_SLOTS(ZOTA_JPEG_FUNCTIONS)
};
struct GifFunctions {
  ZOTA_FUNCTION_SLOTS(ZOTA_GIF_FUNCTIONS)
};

extern const char* const kDrawingLibraryName;
extern const char* const kJpegLibraryName;
extern const char* const kGifLibraryName;

// nullptr when the library is not installed or lacks one of the functions.
const DrawingFunctions* DrawingLibrary();
const JpegFunctions* JpegLibrary();
const GifFunctions* GifLibrary();

// The functions for a device at work. Graph files check the libraries before they are
// opened; a device reached without them stops the work with the numbered message.
const DrawingFunctions& Drawing();
const JpegFunctions& Jpeg();
const GifFunctions& Gif();

}  // namespace zota
