// Drawing a graph on a cairo surface.
#include "graphics/devices/cairo_device.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/devices/graph_libraries.h"
#include "graphics/renderer.h"
#include "graphics/value_lists.h"

namespace zota {

namespace {

// Side of one hatch tile in surface units. The segment tables use coordinates from 0 to this side,
// and the tile repeats at this period, so segments that reach an edge carry on in the next tile.
constexpr int kHatchCell = 16;
// The column width, in points, that thins the polylines of a page: half the thinnest stroke a
// page draws (1 point), so what a column keeps draws the same stroke to the eye; rendered at
// 300 dpi a thinned random walk of 10^4 points looks the same as the whole one.
constexpr double kPageColumn = 0.5;

// Text from older files may be Latin-1; Pango takes UTF-8 only.
std::string AsUtf8(const char* text) {
  // Valid UTF-8, plain ASCII included, passes through unchanged. One invalid sequence makes the
  // whole string be read as Latin-1. The text must be null-terminated.
  if (Drawing().g_utf8_validate(text, -1, nullptr)) return text;
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p < 0x80) {
      out += char(*p);
    } else {
      // Latin-1 codes equal their Unicode code points, so two bytes are enough: 0xE9 gives 0xC0 |
      // 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
      out += char(0xC0 | (*p >> 6));
      out += char(0x80 | (*p & 0x3F));
    }
  }
  return out;
}

// The segments of each hatch in its 16 x 16 cell, y upward: x1 y1 x2 y2, ended by -1.
constexpr int kHatchSegments[7][21] = {
    {-1},
    {0, 0, 16, 16, 0, 16, 16, 0, 0, 8, 8, 0, 8, 0, 16, 8, 16, 8, 8, 16, -1},
    {0, 16, 16, 0, 0, 8, 8, 0, 8, 16, 16, 8, -1},
    {0, 0, 16, 16, 0, 8, 8, 16, 8, 0, 16, 8, -1},
    {8, 0, 8, 16, 16, 0, 16, 16, 0, 8, 16, 8, 0, 16, 16, 16, -1},
    {8, 0, 8, 16, 16, 0, 16, 16, -1},
    {0, 8, 16, 8, 0, 16, 16, 16, -1},
};

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig and Pango keep their font caches for the life of the process; the leak check
// of sanitized builds is not to report them.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\n"
         "leak:libcairo.so\n";
}
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

// With no context given, a one-pixel surface of its own stands in, which is enough for measuring.
// A given context is borrowed: the own pointers stay unset and the destructor leaves it alone.
TextFont::TextFont(cairo_t* cr) {
  if (cr == nullptr) {
    ownSurface_ = Drawing().cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    ownContext_ = Drawing().cairo_create(ownSurface_);
    cr = ownContext_;
  }
  layout_ = Drawing().pango_cairo_create_layout(cr);
  // Metrics unhinted: a text measures the same at every size and on every surface.
  cairo_font_options_t* options = Drawing().cairo_font_options_create();
  Drawing().cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  Drawing().cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  // A surface drawn without antialiasing (GIF) gets text without it too.
  if (Drawing().cairo_get_antialias(cr) == CAIRO_ANTIALIAS_NONE) {
    Drawing().cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  }
  Drawing().pango_cairo_context_set_font_options(Drawing().pango_layout_get_context(layout_), options);
  Drawing().cairo_font_options_destroy(options);
  // The layout does not notice changes to its Pango context by itself; without this call it could
  // go on using metrics worked out under the old options.
  Drawing().pango_layout_context_changed(layout_);
}

TextFont::~TextFont() {
  if (layout_ != nullptr) Drawing().g_object_unref(layout_);
  if (ownContext_ != nullptr) Drawing().cairo_destroy(ownContext_);
  if (ownSurface_ != nullptr) Drawing().cairo_surface_destroy(ownSurface_);
}

void TextFont::SetFace(const char* face) {
  // The setters only record the wish and raise the flag; the font description is built in Prepare,
  // so several changes in a row cost one rebuild.
  face_ = face != nullptr ? face : "";
  changed_ = true;
}
void TextFont::SetSize(double deviceUnits) {
  size_ = std::clamp(deviceUnits, 0.5, 4000.0);
  changed_ = true;
}
void TextFont::SetStyle(bool bold, bool italic) {
  bold_ = bold;
  italic_ = italic;
  changed_ = true;
}

// Brings the layout up to date before it is measured or shown. The font is rebuilt only after a
// setter has run, while the text is set on each call; a null text counts as empty.
void TextFont::Prepare(const char* text) {
  if (changed_) {
    PangoFontDescription* d = Drawing().pango_font_description_new();
    Drawing().pango_font_description_set_family(d, DeviceFontFamily(face_.c_str()).c_str());
    // An absolute size is in device units rather than points, so Pango applies no resolution of
    // its own. Pango counts in 1/1024 of a unit: size 12 is passed as 12288.
    Drawing().pango_font_description_set_absolute_size(d, size_ * PANGO_SCALE);
    Drawing().pango_font_description_set_weight(d, bold_ ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    Drawing().pango_font_description_set_style(d, italic_ ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    Drawing().pango_layout_set_font_description(layout_, d);
    Drawing().pango_font_description_free(d);
    changed_ = false;
  }
  const std::string utf8 = AsUtf8(text != nullptr ? text : "");
  Drawing().pango_layout_set_text(layout_, utf8.c_str(), int(utf8.size()));
}

void TextFont::Measure(const char* text, double& width, double& height) {
  Prepare(text);
  PangoRectangle logical;
  // The logical rectangle is asked for, not the ink: it covers advances and line height, so blanks
  // count and texts with and without descenders align alike.
  Drawing().pango_layout_get_extents(layout_, nullptr, &logical);
  width = double(logical.width) / PANGO_SCALE;
  height = double(logical.height) / PANGO_SCALE;
}

// The top left corner of the layout goes to the current point of the context. The layout is
// updated first because the caller may have rotated the context since it was last laid out.
void TextFont::Show(cairo_t* cr, const char* text) {
  Prepare(text);
  Drawing().pango_cairo_update_layout(cr, layout_);
  Drawing().pango_cairo_show_layout(cr, layout_);
}

AFFINE ProportionMap(const GraphSource* source, double deviceWidth, double deviceHeight) {
  AFFINE base;
  if (source == nullptr || !source->keepProportions || source->width <= 0 ||
      source->height <= 0 || deviceWidth <= 0 || deviceHeight <= 0) {
    return base;
  }
  // How many times too wide the device is for the source. A 720 x 576 source on a 1000 x 400
  // device gives q = 2: x is scaled by 0.5 and shifted by 0.25, so the graph takes the middle 500
  // units. Below 1, y is squeezed and centred in the same way.
  const double q = (source->height * deviceWidth) / (source->width * deviceHeight);
  if (q > 1) {
    base = {1 / q, 0, (1 - 1 / q) / 2, 0, 1, 0};
  } else {
    base = {1, 0, 0, 0, q, (1 - q) / 2};
  }
  return base;
}

void PolylineThinner::Start(APOINT p) {
  points_.clear();
  pending_.assign(1, p);
  // Index of the column the point falls in. A column width of zero or less turns thinning off and
  // puts all points in column 0.
  current_ = column_ > 0 ? std::floor(p.x / column_) : 0;
}

// Gathers consecutive points of one column and reduces them once the line leaves it. A line that
// comes back to a column later starts a new group, so the drawing order is kept.
void PolylineThinner::Add(APOINT p) {
  const double column = column_ > 0 ? std::floor(p.x / column_) : 0;
  if (column != current_) {
    Flush();
    current_ = column;
  }
  pending_.push_back(p);
}

void PolylineThinner::Flush() {
  const size_t n = pending_.size();
  // Reduction keeps up to four points, so a group of four or fewer has nothing to gain and is
  // copied whole.
  if (n <= 4 || column_ <= 0) {
    points_.insert(points_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    return;
  }
  // Keeps the first, lowest, highest and last point, which preserves the vertical extent and the
  // joins to the neighbouring columns. Heights 5, 9, 2, 7, 6, 8 give lo = 2 and hi = 1, and leave
  // 5, 9, 2, 8.
  size_t lo = 0, hi = 0;
  for (size_t i = 1; i < n; ++i) {
    if (pending_[i].y < pending_[lo].y) lo = i;
    if (pending_[i].y > pending_[hi].y) hi = i;
  }
  // In the order the pen met them.
  const size_t first = std::min(lo, hi), second = std::max(lo, hi);
  points_.push_back(pending_[0]);
  // The tests keep an extreme that is also an end point from being added twice. In a flat column
  // lo and hi both stay 0, and just the two ends remain.
  if (first != 0 && first != n - 1) points_.push_back(pending_[first]);
  if (second != first && second != 0 && second != n - 1) points_.push_back(pending_[second]);
  points_.push_back(pending_[n - 1]);
  pending_.clear();
}

// Reduces the last group, which no change of column has closed. The reference is to the thinner's
// own buffer, which the next Start empties.
const std::vector<APOINT>& PolylineThinner::Finish() {
  Flush();
  return points_;
}

SymbolThinner::SymbolThinner(double cell, double width, double height) : cell_(cell) {
  if (cell_ > 0 && width > 0 && height > 0) {
    // The extra column, like the extra row, takes marks exactly on the far edge: width 1000 with
    // cell 1 gives 1001 columns, and x = 1000 falls in the last. Without a usable size the counts
    // are left alone, and Take treats zero columns as thinning off.
    columns_ = long(std::ceil(width / cell_)) + 1;
    rows_ = long(std::ceil(height / cell_)) + 1;
  }
}

void SymbolThinner::Reset() {
  // Raising the choice number makes all old stamps stale at once, which spares clearing the grid
  // for each new symbol.
  if (++choice_ != 0) return;
  // The stamps wrapped: every old one would read as the new choice's.
  std::fill(stamps_.begin(), stamps_.end(), uint16_t(0));
  // Zero marks a cell not yet used, so it cannot serve as a choice number.
  choice_ = 1;
}

bool SymbolThinner::Take(APOINT p) {
  if (columns_ == 0 || !(p.x >= 0 && p.y >= 0)) return true;
  const long column = long(p.x / cell_), row = long(p.y / cell_);
  if (column >= columns_ || row >= rows_) return true;
  // The grid is allocated at the first mark, so a page without symbols does not pay for it.
  if (stamps_.empty()) stamps_.assign(size_t(columns_) * size_t(rows_), 0);
  uint16_t& stamp = stamps_[size_t(row) * size_t(columns_) + size_t(column)];
  if (stamp == choice_) return false;
  stamp = choice_;
  return true;
}

CairoPlayer::CairoPlayer(cairo_t* cr, double width, double height, double unitsPerPoint,
                         bool pixels)
    : cr_(cr), drawWidth_(width), drawHeight_(height), styles_(CurrentGraphStyles()), font_(cr),
      unitsPerPoint_(unitsPerPoint), pixels_(pixels),
      polyline_(pixels ? 1.0 : kPageColumn * unitsPerPoint),
      symbols_(pixels ? 1.0 : kPageColumn * unitsPerPoint, width, height) {
  // The mapping works with whole units, while drawWidth_ and drawHeight_ keep the exact size for
  // painting the background.
  deviceWidth = int(width);
  deviceHeight = int(height);
  pageWidth = 720;
  pageHeight = 576;
  flip = TRUE;
  viewMode = FALSE;
  Drawing().cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
}

CairoPlayer::~CairoPlayer() {
  for (cairo_pattern_t* p : hatches_) {
    if (p != nullptr) Drawing().cairo_pattern_destroy(p);
  }
}

short CairoPlayer::OpenPage() {
  symbols_.Reset();
  // The source must be set by now, as its proportions decide the map; without one the whole device
  // is used.
  base = ProportionMap(source, deviceWidth, deviceHeight);
  InitializeMappings();
  NotifyOnViewportChange();
  Drawing().cairo_save(cr_);
  Drawing().cairo_set_source_rgb(cr_, Red(kBackground), Green(kBackground), Blue(kBackground));
  // The whole surface is painted, including the margins that keeping the proportions leaves free.
  Drawing().cairo_rectangle(cr_, 0, 0, drawWidth_, drawHeight_);
  Drawing().cairo_fill(cr_);
  Drawing().cairo_restore(cr_);
  return 1;
}

// Hands the recorded line state to cairo just before a stroke, because fills and texts in between
// set their own colour. An empty dash list gives a solid line.
void CairoPlayer::StrokeState() {
  SetColour(stroke_);
  Drawing().cairo_set_line_width(cr_, lineWidth_);
  Drawing().cairo_set_dash(cr_, dashes_.data(), int(dashes_.size()), 0);
}

double CairoPlayer::Snap(double v) const { return SnapToPixel(v, lineWidth_); }

// Points collect in the thinner, not in cairo's path, until LineDone strokes them. A line still
// open is therefore finished first, or Start would discard it.
void CairoPlayer::MoveTo(VPOINT p) {
  if (pathOpen_) LineDone();
  APOINT a;
  VirtualToActual(a, p);
  polyline_.Start(a);
  pathOpen_ = true;
}

void CairoPlayer::LineTo(VPOINT p) {
  APOINT a;
  VirtualToActual(a, p);
  // A line without a preceding MoveTo starts at its first point.
  if (!pathOpen_) {
    polyline_.Start(a);
    pathOpen_ = true;
    return;
  }
  polyline_.Add(a);
}

// The polyline as one path, so joins and dashes run on across all of it. On a bitmap the
// horizontal and vertical pieces of a stroke of whole pixels sit where it covers whole
// pixels (centres for odd widths, edges for even ones), as a one-pixel frame or tick is
// drawn one pixel wide.
void CairoPlayer::StrokePolyline() {
  // The points are changed in place, in the thinner's own buffer. That does no harm, since the
  // next Start clears it.
  std::vector<APOINT>& points = const_cast<std::vector<APOINT>&>(polyline_.Finish());
  if (points.size() < 2) return;
  if (pixels_) {
    // Pieces are tested on the original points while a copy is moved, so one adjustment cannot
    // affect the next test. The corner between a horizontal and a vertical piece gets both
    // coordinates snapped, and the two still meet.
    std::vector<APOINT> snapped = points;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      if (std::fabs(points[i].x - points[i + 1].x) < 1e-6) {
        snapped[i].x = snapped[i + 1].x = Snap(points[i].x);
      }
      if (std::fabs(points[i].y - points[i + 1].y) < 1e-6) {
        snapped[i].y = snapped[i + 1].y = Snap(points[i].y);
      }
    }
    points.swap(snapped);
  }
  Drawing().cairo_new_path(cr_);
  Drawing().cairo_move_to(cr_, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) Drawing().cairo_line_to(cr_, points[i].x, points[i].y);
  StrokeState();
  Drawing().cairo_stroke(cr_);
}

// Strokes with the line state in force at this moment, not the one at MoveTo, so a line must be
// finished before another style is chosen.
void CairoPlayer::LineDone() {
  if (pathOpen_) StrokePolyline();
  Drawing().cairo_new_path(cr_);
  pathOpen_ = false;
}

void CairoPlayer::DotAt(VPOINT p) {
  APOINT a;
  VirtualToActual(a, p);
  Drawing().cairo_new_path(cr_);
  Drawing().cairo_arc(cr_, a.x, a.y, 0.5, 0, 2 * M_PI);
  SetColour(fill_);
  Drawing().cairo_fill(cr_);
}

// Builds the tile at first use and keeps it for the life of the player. The pattern indexes both
// arrays unchecked; FillPath passes 1 to 6.
cairo_pattern_t* CairoPlayer::Hatch(long pattern) {
  if (hatches_[pattern] != nullptr) return hatches_[pattern];
  // The tile holds coverage without colour, so one copy serves every fill colour: cairo_mask
  // paints the current source through it.
  cairo_surface_t* cell = Drawing().cairo_image_surface_create(CAIRO_FORMAT_A8, kHatchCell, kHatchCell);
  cairo_t* c = Drawing().cairo_create(cell);
  // Square caps run half a line width past the ends, which fills the tile's corners where
  // diagonals meet those of the next tile.
  Drawing().cairo_set_line_cap(c, CAIRO_LINE_CAP_SQUARE);
  Drawing().cairo_set_line_width(c, 1);
  const int* s = kHatchSegments[pattern];
  for (int i = 0; s[i] >= 0; i += 4) {
    // The cell is written y upward; the surface runs downward.
    Drawing().cairo_move_to(c, s[i], kHatchCell - s[i + 1]);
    Drawing().cairo_line_to(c, s[i + 2], kHatchCell - s[i + 3]);
  }
  Drawing().cairo_stroke(c);
  Drawing().cairo_destroy(c);
  cairo_pattern_t* p = Drawing().cairo_pattern_create_for_surface(cell);
  // The pattern holds its own reference to the surface, so this one can go.
  Drawing().cairo_surface_destroy(cell);
  Drawing().cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
  hatches_[pattern] = p;
  return p;
}

// Fills the current path with the fill state, keeping the path.
void CairoPlayer::FillPath() {
  SetColour(fill_);
  if (fillPattern_ <= 0 || fillPattern_ > 6) {
    Drawing().cairo_fill_preserve(cr_);
    return;
  }
  // The path becomes the clip and the hatch is painted through it. Restoring drops the clip but
  // not the path, which is no part of cairo's saved state, so the caller can still stroke it.
  Drawing().cairo_save(cr_);
  Drawing().cairo_clip_preserve(cr_);
  Drawing().cairo_mask(cr_, Hatch(fillPattern_));
  Drawing().cairo_restore(cr_);
}

void CairoPlayer::PaintBox(const VPOINT* corners, LOGICAL outline) {
  if (pathOpen_) LineDone();
  APOINT a, b;
  VirtualToActual(a, corners[0]);
  VirtualToActual(b, corners[1]);
  if (pixels_) {
    // Edges on the pixel grid: between pixels for a fill alone, on the centres the outline
    // is crisp on.
    for (double* v : {&a.x, &a.y, &b.x, &b.y}) *v = outline ? Snap(*v) : std::round(*v);
  }
  Drawing().cairo_new_path(cr_);
  // The corners may come in either order once mapped, and cairo is given a top left corner and
  // positive sides.
  Drawing().cairo_rectangle(cr_, std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                  std::fabs(b.y - a.y));
  // The fill comes before the outline, which would otherwise lose the inner half of its width.
  FillPath();
  if (outline) {
    StrokeState();
    Drawing().cairo_stroke_preserve(cr_);
  }
  Drawing().cairo_new_path(cr_);
}

void CairoPlayer::PaintPolygon(const VPOINT* vertices) {
  if (pathOpen_) LineDone();
  Drawing().cairo_new_path(cr_);
  for (int i = 0; i < 4; ++i) {
    APOINT a;
    VirtualToActual(a, vertices[i]);
    if (i == 0) {
      Drawing().cairo_move_to(cr_, a.x, a.y);
    } else {
      Drawing().cairo_line_to(cr_, a.x, a.y);
    }
  }
  Drawing().cairo_close_path(cr_);
  FillPath();
  Drawing().cairo_new_path(cr_);
}

void CairoPlayer::WhiteOutBox(const VPOINT* corners, LOGICAL outline) {
  if (pathOpen_) LineDone();
  APOINT a, b;
  VirtualToActual(a, corners[0]);
  VirtualToActual(b, corners[1]);
  if (pixels_) {
    // The one-pixel frame on pixel centres.
    for (double* v : {&a.x, &a.y, &b.x, &b.y}) *v = std::floor(*v) + 0.5;
  }
  double x = std::min(a.x, b.x), y = std::min(a.y, b.y), w = std::fabs(b.x - a.x),
         h = std::fabs(b.y - a.y);
  // Without an outline the area shrinks by one unit on each side, which spares a frame already
  // there: x = 10.5 and w = 50 become 11.5 and 48. Narrow boxes stop at zero rather than turning
  // inside out.
  if (!outline) x += 1, y += 1, w = std::max(0.0, w - 2), h = std::max(0.0, h - 2);
  Drawing().cairo_save(cr_);
  Drawing().cairo_new_path(cr_);
  Drawing().cairo_rectangle(cr_, x, y, w, h);
  Drawing().cairo_set_source_rgb(cr_, 1, 1, 1);
  Drawing().cairo_fill_preserve(cr_);
  if (outline) {
    Drawing().cairo_set_source_rgb(cr_, 0, 0, 0);
    Drawing().cairo_set_line_width(cr_, 1);
    // The dashes of an earlier line would otherwise carry over to the frame.
    Drawing().cairo_set_dash(cr_, nullptr, 0, 0);
    Drawing().cairo_stroke_preserve(cr_);
  }
  Drawing().cairo_new_path(cr_);
  Drawing().cairo_restore(cr_);
}

double CairoPlayer::ActualLineThickness(double thickness) { return DeviceLineThickness(thickness); }

void CairoPlayer::LineChoice(short style, GENERALMODE mode, LINETYPEMODIFIER modifier) {
  const ResolvedLine line = ResolveLine(*styles_, style, UseColour(mode), modifier);
  lineWidth_ = ActualLineThickness(line.thickness);
  const double unit = DashUnit(lineWidth_);
  const DashPattern dash = LinePattern(line.pattern);
  dashes_.assign(dash.entries, dash.entries + dash.count);
  // Pattern entries are in multiples of a unit derived from the line width, so they are scaled
  // here; cairo takes lengths in drawing units.
  for (double& d : dashes_) d *= unit;
  stroke_ = {Red(line.colour), Green(line.colour), Blue(line.colour)};
}

void CairoPlayer::FillChoice(short style, GENERALMODE mode) {
  const ResolvedFill f = ResolveFill(*styles_, style, UseColour(mode));
  fillPattern_ = f.pattern;
  // The outline takes the fill's colour, and below it is made solid and one unit wide, so the
  // dashes of an earlier line do not show on it.
  fill_ = stroke_ = {Red(f.colour), Green(f.colour), Blue(f.colour)};
  lineWidth_ = 1;
  dashes_.clear();
}

void CairoPlayer::FillLevel(short level, GENERALMODE mode, short first, short count) {
  const ResolvedFill f = ResolveFill(*styles_, level, UseColour(mode));
  // Spreads count levels evenly, leaving out both ends: with count 3, first = 0, 1, 2 gives 0.25,
  // 0.5 and 0.75.
  const int c = LightenColour(f.colour, double(first + 1) / double(count + 1));
  fillPattern_ = 0;
  fill_ = stroke_ = {Red(c), Green(c), Blue(c)};
}

void CairoPlayer::SymbolChoice(short style, GENERALMODE mode, LOGICAL withFill) {
  const ResolvedSymbol s = ResolveSymbol(*styles_, style, UseColour(mode), withFill);
  symbolNumber = short(s.shape);
  symbolFilled = s.filled;
  symbolsReady = FALSE;
  // Marks of another style may lie on top of earlier ones, so the occupied cells are forgotten.
  symbols_.Reset();
  fill_ = stroke_ = {Red(s.colour), Green(s.colour), Blue(s.colour)};
  fillPattern_ = 0;
  lineWidth_ = 1;
  dashes_.clear();
}

void CairoPlayer::SymbolDraw(VPOINT p) {
  if (pathOpen_) LineDone();
  // A new size is a new choice: its marks are not those drawn before.
  if (!symbolsReady) symbols_.Reset();
  SymbolSetup();
  APOINT centre;
  VirtualToActual(centre, p);
  // A mark in a cell already taken is dropped here, before cairo_save, so this return needs no
  // restore.
  if (!symbols_.Take(centre)) return;
  // A copy, because command 7 turns filling off for the rest of this one mark.
  bool filled = symbolFilled;
  APOINT corner;
  Drawing().cairo_save(cr_);
  SetColour(stroke_);
  Drawing().cairo_set_line_width(cr_, 1);
  Drawing().cairo_set_dash(cr_, nullptr, 0, 0);
  Drawing().cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  Drawing().cairo_new_path(cr_);
  auto finish = [&] {
    if (filled) {
      Drawing().cairo_fill(cr_);
    } else {
      Drawing().cairo_stroke(cr_);
    }
  };
  for (int i = 0; i < vertexCount; ++i) {
    const APOINT e{centre.x + vertices[i].x, centre.y + vertices[i].y};
    switch (commands[i]) {
      // Command 0 ends the symbol early, so it completes the path and balances the save itself.
      case 0: finish(); Drawing().cairo_restore(cr_); return;
      case 7: filled = false; [[fallthrough]];
      case 1:
        // Whatever has been collected so far is stroked before the pen moves, even in a filled
        // symbol; finish fills just the path still open at the end.
        Drawing().cairo_stroke(cr_);
        Drawing().cairo_move_to(cr_, e.x, e.y);
        break;
      case 2: Drawing().cairo_line_to(cr_, e.x, e.y); break;
      case 3: corner = e; break;
      case 5: {
        // Command 3 has stored one corner of a box and this vertex is the opposite one; the
        // ellipse fills the box. Corners (-3, -2) and (3, 2) about the centre give radii 3 and 2.
        const double cx = (e.x + corner.x) / 2, cy = (e.y + corner.y) / 2;
        const double rx = std::fabs(e.x - corner.x) / 2, ry = std::fabs(e.y - corner.y) / 2;
        // A zero radius would make the scaling singular, which puts the cairo context into an
        // error state and stops all later drawing.
        if (rx > 0 && ry > 0) {
          Drawing().cairo_save(cr_);
          Drawing().cairo_translate(cr_, cx, cy);
          Drawing().cairo_scale(cr_, rx, ry);
          Drawing().cairo_new_path(cr_);
          Drawing().cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
          // The scaling is undone before the stroke, while the path stays; otherwise the pen would
          // be stretched along with the circle.
          Drawing().cairo_restore(cr_);
          if (filled) {
            Drawing().cairo_fill(cr_);
          } else {
            Drawing().cairo_stroke(cr_);
          }
        }
        break;
      }
      case 6:
        Drawing().cairo_new_path(cr_);
        Drawing().cairo_move_to(cr_, e.x, e.y);
        // A line of no length still draws a dot, thanks to the round cap set above.
        Drawing().cairo_line_to(cr_, e.x, e.y);
        Drawing().cairo_stroke(cr_);
        break;
      default: break;
    }
  }
  finish();
  Drawing().cairo_restore(cr_);
}

void CairoPlayer::FontSetOrientation(ORIENTATION o) { orientationIndex_ = QuarterTurns(o, orientationIndex_); }

void CairoPlayer::FontSetSize(short points) {
  const double size = ViewportFontSize(points);
  // The panes of a page shrink their type with them, but not below what a reader can read.
  font_.SetSize(std::max(size, kSmallestPoints * unitsPerPoint_));
}

void CairoPlayer::FontSetStyle(LOGICAL bold, LOGICAL italic) { font_.SetStyle(bold, italic); }
void CairoPlayer::FontSetFace(const char* face) { font_.SetFace(face); }

void CairoPlayer::StringSize(const char* text, TEXTGRID& size) {
  double w = 0, h = 0;
  font_.Measure(text, w, h);
  // At one or three quarter turns the text runs vertically, so its width and height change roles
  // in the viewport.
  size = ViewportTextSize(w, h, orientationIndex_ == 1 || orientationIndex_ == 3);
}

void CairoPlayer::DrawString(const char* text, JUSTIFY h, JUSTIFY v, TEXTBACKGROUND, VPOINT at) {
  if (pathOpen_) LineDone();
  double w = 0, height = 0;
  font_.Measure(text, w, height);
  APOINT p;
  VirtualToActual(p, at);
  int r = orientationIndex_;
  // In view mode the direction is remapped: 0 becomes 3, 1 becomes 0, and the others 2. The result
  // must stay within 0 to 3, as it indexes the angles.
  if (viewMode) r = r == 0 ? 3 : (r == 1 ? 0 : 2);
  // Turned counter-clockwise as seen, by quarter turns; cairo's y runs downward.
  static constexpr double kAngles[4] = {0, 270, 180, 90};
  // Offsets from the anchor to the text's top left corner, measured along the text itself. They
  // are applied after the rotation, so justification turns with the text; bottom justification at
  // height 10 starts it 10 units above the anchor.
  const double dx = h == justify::kCentre ? w / 2 : (h == justify::kRight ? w : 0);
  const double dy = v == justify::kCentre ? height / 2 : (v == justify::kBottom ? height : 0);
  Drawing().cairo_save(cr_);
  Drawing().cairo_translate(cr_, p.x, p.y);
  // Cairo's positive angles turn clockwise on a surface whose y runs down, hence the minus: index
  // 3 gives -90 degrees, and the text reads upward.
  Drawing().cairo_rotate(cr_, -kAngles[r] * M_PI / 180);
  Drawing().cairo_move_to(cr_, -dx, -dy);
  Drawing().cairo_set_source_rgb(cr_, 0, 0, 0);
  font_.Show(cr_, text);
  Drawing().cairo_restore(cr_);
  Drawing().cairo_new_path(cr_);
}

}  // namespace zota
