// Drawing a graph on a cairo surface.
#include "graphics/devices/cairo_device.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/devices/graph_libraries.h"
#include "graphics/renderer.h"

namespace zota {

namespace {

// Paths are stroked in pieces so that a polyline of a million points never builds one path.
constexpr long kLinesPerPiece = 1500;
constexpr int kHatchCell = 16;

// Text from older files may be Latin-1; Pango takes UTF-8 only.
std::string AsUtf8(const char* text) {
  if (Drawing().g_utf8_validate(text, -1, nullptr)) return text;
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p < 0x80) {
      out += char(*p);
    } else {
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

std::string DeviceFontFamily(const char* face) {
  if (face == nullptr || face[0] == 0 || strcasecmp(face, "Helvetica") == 0 ||
      strcasecmp(face, "Lucida Grande") == 0) {
    return "DejaVu Sans";
  }
  if (strcasecmp(face, "Monaco") == 0 || strcasecmp(face, "Courier") == 0) return "DejaVu Sans Mono";
  if (strcasecmp(face, "Times") == 0) return "DejaVu Serif";
  return face;
}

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
  Drawing().pango_layout_context_changed(layout_);
}

TextFont::~TextFont() {
  if (layout_ != nullptr) Drawing().g_object_unref(layout_);
  if (ownContext_ != nullptr) Drawing().cairo_destroy(ownContext_);
  if (ownSurface_ != nullptr) Drawing().cairo_surface_destroy(ownSurface_);
}

void TextFont::SetFace(const char* face) {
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

void TextFont::Prepare(const char* text) {
  if (changed_) {
    PangoFontDescription* d = Drawing().pango_font_description_new();
    Drawing().pango_font_description_set_family(d, DeviceFontFamily(face_.c_str()).c_str());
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
  Drawing().pango_layout_get_extents(layout_, nullptr, &logical);
  width = double(logical.width) / PANGO_SCALE;
  height = double(logical.height) / PANGO_SCALE;
}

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
  const double q = (source->height * deviceWidth) / (source->width * deviceHeight);
  if (q > 1) {
    base = {1 / q, 0, (1 - 1 / q) / 2, 0, 1, 0};
  } else {
    base = {1, 0, 0, 0, q, (1 - q) / 2};
  }
  return base;
}

CairoPlayer::CairoPlayer(cairo_t* cr, double width, double height)
    : cr_(cr), drawWidth_(width), drawHeight_(height), styles_(CurrentGraphStyles()), font_(cr) {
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
  base = ProportionMap(source, deviceWidth, deviceHeight);
  InitializeMappings();
  NotifyOnViewportChange();
  Drawing().cairo_save(cr_);
  Drawing().cairo_set_source_rgb(cr_, Red(kBackground), Green(kBackground), Blue(kBackground));
  Drawing().cairo_rectangle(cr_, 0, 0, drawWidth_, drawHeight_);
  Drawing().cairo_fill(cr_);
  Drawing().cairo_restore(cr_);
  return 1;
}

void CairoPlayer::StrokeState() {
  SetColour(stroke_);
  Drawing().cairo_set_line_width(cr_, lineWidth_);
  Drawing().cairo_set_dash(cr_, dashes_.data(), int(dashes_.size()), 0);
}

void CairoPlayer::MoveTo(VPOINT p) {
  if (pendingLines_ > 0) LineDone();
  Drawing().cairo_new_path(cr_);
  VirtualToActual(last_, p);
  Drawing().cairo_move_to(cr_, last_.x, last_.y);
  pathOpen_ = true;
  pendingLines_ = 0;
}

void CairoPlayer::LineTo(VPOINT p) {
  VirtualToActual(last_, p);
  if (!pathOpen_) {
    Drawing().cairo_move_to(cr_, last_.x, last_.y);
    pathOpen_ = true;
    return;
  }
  Drawing().cairo_line_to(cr_, last_.x, last_.y);
  if (++pendingLines_ >= kLinesPerPiece) {
    StrokeState();
    Drawing().cairo_stroke(cr_);
    Drawing().cairo_move_to(cr_, last_.x, last_.y);
    pendingLines_ = 0;
  }
}

void CairoPlayer::LineDone() {
  if (pathOpen_ && pendingLines_ > 0) {
    StrokeState();
    Drawing().cairo_stroke(cr_);
  }
  Drawing().cairo_new_path(cr_);
  pathOpen_ = false;
  pendingLines_ = 0;
}

void CairoPlayer::DotAt(VPOINT p) {
  APOINT a;
  VirtualToActual(a, p);
  Drawing().cairo_new_path(cr_);
  Drawing().cairo_arc(cr_, a.x, a.y, 0.5, 0, 2 * M_PI);
  SetColour(fill_);
  Drawing().cairo_fill(cr_);
}

cairo_pattern_t* CairoPlayer::Hatch(long pattern) {
  if (hatches_[pattern] != nullptr) return hatches_[pattern];
  cairo_surface_t* cell = Drawing().cairo_image_surface_create(CAIRO_FORMAT_A8, kHatchCell, kHatchCell);
  cairo_t* c = Drawing().cairo_create(cell);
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
  Drawing().cairo_save(cr_);
  Drawing().cairo_clip_preserve(cr_);
  Drawing().cairo_mask(cr_, Hatch(fillPattern_));
  Drawing().cairo_restore(cr_);
}

void CairoPlayer::PaintBox(const VPOINT* corners, LOGICAL outline) {
  if (pendingLines_ > 0) LineDone();
  APOINT a, b;
  VirtualToActual(a, corners[0]);
  VirtualToActual(b, corners[1]);
  Drawing().cairo_new_path(cr_);
  Drawing().cairo_rectangle(cr_, std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                  std::fabs(b.y - a.y));
  FillPath();
  if (outline) {
    StrokeState();
    Drawing().cairo_stroke_preserve(cr_);
  }
  Drawing().cairo_new_path(cr_);
}

void CairoPlayer::PaintPolygon(const VPOINT* vertices) {
  if (pendingLines_ > 0) LineDone();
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
  if (pendingLines_ > 0) LineDone();
  APOINT a, b;
  VirtualToActual(a, corners[0]);
  VirtualToActual(b, corners[1]);
  double x = std::min(a.x, b.x), y = std::min(a.y, b.y), w = std::fabs(b.x - a.x),
         h = std::fabs(b.y - a.y);
  if (!outline) x += 1, y += 1, w = std::max(0.0, w - 2), h = std::max(0.0, h - 2);
  Drawing().cairo_save(cr_);
  Drawing().cairo_new_path(cr_);
  Drawing().cairo_rectangle(cr_, x, y, w, h);
  Drawing().cairo_set_source_rgb(cr_, 1, 1, 1);
  Drawing().cairo_fill_preserve(cr_);
  if (outline) {
    Drawing().cairo_set_source_rgb(cr_, 0, 0, 0);
    Drawing().cairo_set_line_width(cr_, 1);
    Drawing().cairo_set_dash(cr_, nullptr, 0, 0);
    Drawing().cairo_stroke_preserve(cr_);
  }
  Drawing().cairo_new_path(cr_);
  Drawing().cairo_restore(cr_);
}

double CairoPlayer::ActualLineThickness(double thickness) {
  return std::max(1.0, thickness * lineScale * 4 / 3);
}

void CairoPlayer::LineChoice(short style, GENERALMODE mode, LINETYPEMODIFIER modifier) {
  const ResolvedLine line = ResolveLine(*styles_, style, UseColour(mode), modifier);
  lineWidth_ = ActualLineThickness(line.thickness);
  const double unit = std::max(lineWidth_, double(float(2 * lineScale + 0.5)));
  const DashPattern dash = LinePattern(line.pattern);
  dashes_.assign(dash.entries, dash.entries + dash.count);
  for (double& d : dashes_) d *= unit;
  stroke_ = {Red(line.colour), Green(line.colour), Blue(line.colour)};
}

void CairoPlayer::FillChoice(short style, GENERALMODE mode) {
  const ResolvedFill f = ResolveFill(*styles_, style, UseColour(mode));
  fillPattern_ = f.pattern;
  fill_ = stroke_ = {Red(f.colour), Green(f.colour), Blue(f.colour)};
  lineWidth_ = 1;
  dashes_.clear();
}

void CairoPlayer::FillLevel(short level, GENERALMODE mode, short first, short count) {
  const ResolvedFill f = ResolveFill(*styles_, level, UseColour(mode));
  const int c = LightenColour(f.colour, double(first + 1) / double(count + 1));
  fillPattern_ = 0;
  fill_ = stroke_ = {Red(c), Green(c), Blue(c)};
}

void CairoPlayer::SymbolChoice(short style, GENERALMODE mode, LOGICAL withFill) {
  const ResolvedSymbol s = ResolveSymbol(*styles_, style, UseColour(mode), withFill);
  symbolNumber = short(s.shape);
  symbolFilled = s.filled;
  symbolsReady = FALSE;
  fill_ = stroke_ = {Red(s.colour), Green(s.colour), Blue(s.colour)};
  fillPattern_ = 0;
  lineWidth_ = 1;
  dashes_.clear();
}

void CairoPlayer::SymbolDraw(VPOINT p) {
  if (pendingLines_ > 0) LineDone();
  SymbolSetup();
  APOINT centre;
  VirtualToActual(centre, p);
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
      case 0: finish(); Drawing().cairo_restore(cr_); return;
      case 7: filled = false; [[fallthrough]];
      case 1:
        Drawing().cairo_stroke(cr_);
        Drawing().cairo_move_to(cr_, e.x, e.y);
        break;
      case 2: Drawing().cairo_line_to(cr_, e.x, e.y); break;
      case 3: corner = e; break;
      case 5: {
        const double cx = (e.x + corner.x) / 2, cy = (e.y + corner.y) / 2;
        const double rx = std::fabs(e.x - corner.x) / 2, ry = std::fabs(e.y - corner.y) / 2;
        if (rx > 0 && ry > 0) {
          Drawing().cairo_save(cr_);
          Drawing().cairo_translate(cr_, cx, cy);
          Drawing().cairo_scale(cr_, rx, ry);
          Drawing().cairo_new_path(cr_);
          Drawing().cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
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
        Drawing().cairo_line_to(cr_, e.x, e.y);
        Drawing().cairo_stroke(cr_);
        break;
      default: break;
    }
  }
  finish();
  Drawing().cairo_restore(cr_);
}

void CairoPlayer::FontSetOrientation(ORIENTATION o) {
  if (o == 0) orientationIndex_ = 0;
  if (o == kDownward) orientationIndex_ = 1;
  if (o == kUpward) orientationIndex_ = 3;
}

void CairoPlayer::FontSetSize(short points) {
  const AFFINE& m = composed;
  auto sgn = [](double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); };
  const double l = (std::fabs(m.a + m.d) + std::fabs(m.b + m.e)) * points / 2;
  font_.SetSize(l * std::min(xRatio * std::fabs(sgn(m.a) + sgn(m.b)),
                             yRatio * std::fabs(sgn(m.d) + sgn(m.e))));
}

void CairoPlayer::FontSetStyle(LOGICAL bold, LOGICAL italic) { font_.SetStyle(bold, italic); }
void CairoPlayer::FontSetFace(const char* face) { font_.SetFace(face); }

void CairoPlayer::StringSize(const char* text, TEXTGRID& size) {
  double w = 0, h = 0;
  font_.Measure(text, w, h);
  if (orientationIndex_ == 1 || orientationIndex_ == 3) std::swap(w, h);
  // The device lengths of the current viewport's sides.
  const AFFINE& m = composed;
  const double across = std::hypot(m.a * deviceWidth, m.d * deviceHeight);
  const double up = std::hypot(m.b * deviceWidth, m.e * deviceHeight);
  size.width = across > 0 ? w / across : 0;
  size.height = up > 0 ? h / up : 0;
}

void CairoPlayer::DrawString(const char* text, JUSTIFY h, JUSTIFY v, TEXTBACKGROUND, VPOINT at) {
  if (pendingLines_ > 0) LineDone();
  double w = 0, height = 0;
  font_.Measure(text, w, height);
  APOINT p;
  VirtualToActual(p, at);
  int r = orientationIndex_;
  if (viewMode) r = r == 0 ? 3 : (r == 1 ? 0 : 2);
  // Turned counter-clockwise as seen, by quarter turns; cairo's y runs downward.
  static constexpr double kAngles[4] = {0, 270, 180, 90};
  const double dx = h == justify::kCentre ? w / 2 : (h == justify::kRight ? w : 0);
  const double dy = v == justify::kCentre ? height / 2 : (v == justify::kBottom ? height : 0);
  Drawing().cairo_save(cr_);
  Drawing().cairo_translate(cr_, p.x, p.y);
  Drawing().cairo_rotate(cr_, -kAngles[r] * M_PI / 180);
  Drawing().cairo_move_to(cr_, -dx, -dy);
  Drawing().cairo_set_source_rgb(cr_, 0, 0, 0);
  font_.Show(cr_, text);
  Drawing().cairo_restore(cr_);
  Drawing().cairo_new_path(cr_);
}

}  // namespace zota
