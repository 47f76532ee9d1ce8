// The PostScript device: every drawing operation as a line of PostScript text.
#include "graphics/devices/eps_device.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <strings.h>

#include "graphics/devices/cairo_device.h"
#include "graphics/devices/styles.h"
#include "graphics/graph_files.h"
#include "platform/resources.h"

namespace zota {

namespace {

// Turns the renderer's drawing calls into PostScript text. ToEPS sends one player through two
// renderings: the first gathers the page geometry and the extent, and the second writes the header
// from them and then the drawing. Coordinates are scaled from device units to points as they are
// printed. Line settings are written at once, a fill is kept as a command string until a shape
// needs it, a font waits for the next string, and a symbol becomes a procedure that later points
// call. Path segments stay pending until another operation strokes them.
constexpr long kLinesPerPiece = 1500;
constexpr const char* kHatchProcedures[7] = {"fill",      "HATCHCROSS", "HATCHUP",   "HATCHDOWN",
                                             "HATCHCHECK", "HATCHVERT", "HATCHHORIZ"};

// A face name as a PostScript name: blanks become "-", and only the characters a name may
// hold are kept, so a face can never end the name and inject code.
std::string PostScriptFaceName(const std::string& face) {
  // Bytes outside printable ASCII are dropped too: "My Face (x)" becomes "My-Face-x", and a face
  // with nothing left becomes Helvetica, so findfont still gets a name.
  std::string out;
  for (unsigned char c : face) {
    if (c == ' ') {
      out += '-';
    } else if (c > 32 && c < 127 && std::strchr("()<>[]{}/%", c) == nullptr) {
      out += char(c);
    }
  }
  return out.empty() ? "Helvetica" : out;
}

// Bit 0 of style is italic and bit 1 bold, as FontSetStyle packs them. Style 3 gives
// "-BoldOblique" for Helvetica or Courier in either letter case, and "-BoldItalic" for other
// faces.
const char* StyleSuffix(const std::string& face, int style) {
  const bool oblique = strcasecmp(face.c_str(), "Helvetica") == 0 || strcasecmp(face.c_str(), "Courier") == 0;
  switch (style & 3) {
    case 1: return oblique ? "-Oblique" : "-Italic";
    case 2: return "-Bold";
    case 3: return oblique ? "-BoldOblique" : "-BoldItalic";
    default: return "";
  }
}

double Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// One object must serve both passes, because the extent, base map and scale found in pass 1 are
// read in pass 2. The stream and the bounds are borrowed: both must outlive the player, and the
// stream is not closed here.
class PostScriptPlayer : public GraphPlayer {
 public:
  PostScriptPlayer(FILE* out, bool portrait, const ERECT* bounds)
      : out_(out), portrait_(portrait), bounds_(bounds), styles_(CurrentGraphStyles()) {}

  int pass = 1;
  bool failed = false;

  short OpenDevice() override;
  short CloseDevice() override;
  short OpenPage() override;
  short ClosePage() override;
  void MoveTo(VPOINT p) override { Point(p, "moveto\n"); }
  void LineTo(VPOINT p) override;
  void DotAt(VPOINT p) override;
  void PaintBox(const VPOINT* corners, LOGICAL outline) override;
  void PaintPolygon(const VPOINT* vertices) override;
  void DrawString(const char* text, JUSTIFY h, JUSTIFY v, TEXTBACKGROUND, VPOINT at) override;
  void SetHeaviness(LOGICAL heavy) override;
  void SymbolDraw(VPOINT p) override;
  void SymbolSize(double size) override;
  void LineChoice(short style, GENERALMODE mode, LINETYPEMODIFIER modifier) override;
  void FillChoice(short style, GENERALMODE mode) override;
  void FillLevel(short style, GENERALMODE mode, short level, short count) override;
  void SymbolChoice(short style, GENERALMODE mode, LOGICAL withFill) override;
  void SetColor(short) override { StrokePending(); }
  void StringSize(const char* text, TEXTGRID& size) override;
  void LineDone() override { StrokePending(); }
  // Never below 1, so a thickness of 0 still gives LineChoice a unit for its dashes. With
  // lineScale 1 and pointScale_ 0.24, a thickness of 5 gives 0.24 * 5 * 4 / 3 = 1.6.
  double ActualLineThickness(double t) override {
    return std::max(1.0, lineScale * pointScale_ * t * 4 / 3);
  }
  void FontSetOrientation(ORIENTATION o) override { orientation_ = o; }
  void FontSetSize(short points) override;
  void FontSetStyle(LOGICAL bold, LOGICAL italic) override;
  void FontSetFace(const char* face) override;
  void WhiteOutBox(const VPOINT* corners, LOGICAL outline) override;

 private:
  // Output takes a printf format, where four percent signs print two. Text copies its string
  // unchanged, which strings that may hold a percent sign need. Both are silent in pass 1.
  void Output(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Text(const std::string& text) {
    if (pass == 2) std::fputs(text.c_str(), out_);
  }
  void Point(VPOINT p, const char* word);
  void TranslatePoint(APOINT& out, VPOINT v);
  void StrokePending();
  bool InsertFile(const char* name);
  std::string ColourCommand(int colour, bool colourRendering, double gray);

  FILE* out_;
  bool portrait_;
  const ERECT* bounds_;
  std::shared_ptr<const GraphStyles> styles_;
  TextFont measure_;
  long linesInPath_ = 0;
  bool pathPending_ = false, coloured_ = false, fontChanged_ = true, symbolDefined_ = false;
  std::string face_ = "Helvetica", fillCommand_ = "0 setgray fill";
  // pointScale_ is the number of points in a device unit: 0.24 is 72 / 300.
  double fontPoints_ = 10, fontUnits_ = 40, symbolPoints_ = 0.5, pointScale_ = 0.24;
  int style_ = 0;
  ORIENTATION orientation_ = 0;
  double maxY_ = 0, minX_ = 0, minY_ = 0, maxX_ = 0;
  SymbolThinner symbols_{0, 0, 0};  // cells of half a point, made with the page
};

void PostScriptPlayer::Output(const char* format, ...) {
  if (pass != 2) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(out_, format, args);
  va_end(args);
}

void PostScriptPlayer::TranslatePoint(APOINT& out, VPOINT v) {
  VirtualToActual(out, v);
  // Two opposite corners of the unit square are enough while the map is upright or turned by right
  // angles. Clearing the flag below spares later points this work until it is set again.
  if (!changed) return;
  // The extent covers every viewport something was drawn in.
  for (VPOINT corner : {VPOINT{0, 1}, VPOINT{1, 0}}) {
    APOINT a;
    VirtualToActual(a, corner);
    minX_ = std::min(minX_, a.x), maxX_ = std::max(maxX_, a.x);
    minY_ = std::min(minY_, a.y), maxY_ = std::max(maxY_, a.y);
  }
  changed = FALSE;
}

// Must run in pass 1 as well: nothing is printed then, but TranslatePoint widens the extent that
// the header is made from.
void PostScriptPlayer::Point(VPOINT p, const char* word) {
  APOINT a;
  TranslatePoint(a, p);
  Output("%.2lf %.2lf %s", a.x * pointScale_, a.y * pointScale_, word);
}

void PostScriptPlayer::StrokePending() {
  // stroke empties the path and loses the current point, so the point is left on the stack
  // beforehand and set again by moveto. The next lineto then continues the same polyline.
  if (pathPending_) Text("currentpoint stroke moveto\n");
  linesInPath_ = 0;
  pathPending_ = false;
}

// The file is read to its end even in pass 1, where nothing is copied. OpenDevice relies on this
// to find a missing or unreadable prolog before any output is written.
bool PostScriptPlayer::InsertFile(const char* name) {
  const std::string path = PostScriptResource(name);
  FILE* in = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
  if (in == nullptr) {
    const std::string text = std::string("PostScript file ") + path + "\n" +
                             std::strerror(path.empty() ? ENOENT : errno);
    ShowAlert(text.c_str());
    return false;
  }
  char piece[512];
  size_t n;
  while ((n = std::fread(piece, 1, sizeof piece, in)) > 0) {
    if (pass == 2) std::fwrite(piece, 1, n, out_);
  }
  const bool readError = std::ferror(in) != 0;
  std::fclose(in);
  if (readError) {
    const std::string text = std::string("Error copying PostScript file ") + name;
    ShowAlert(text.c_str());
    return false;
  }
  return true;
}

short PostScriptPlayer::OpenDevice() {
  if (pass == 2) {
    Text("%!PS-Adobe-2.0 EPSF-2.0\n");
    Output("%%%%Creator: %s\n", "ZOTA");
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const bool pm = local.tm_hour >= 12;
    if (pm) local.tm_hour -= 12;
    char stamp[64];
    asctime_r(&local, stamp);
    // The first 19 characters of asctime's text are weekday, month, day and time; the year and the
    // newline are cut off. An hour of 15 prints as 03 with PM.
    Output("%%%%CreationDate: %.19s %s\n", stamp, pm ? "PM" : "AM");
    // Nothing drawn: the whole page.
    if (maxX_ < minX_ || maxY_ < minY_) minX_ = 0, minY_ = 0, maxX_ = deviceWidth, maxY_ = deviceHeight;
    // W and H are the extent in points, and the factor 1.06 below adds 3 % on both sides. A
    // portrait extent of 576 by 460.8 points gives a box of 611 by 488, with the left edge moved
    // to 17.
    const double s = pointScale_, W = s * (maxX_ - minX_), H = s * (maxY_ - minY_);
    if (portrait_) {
      Output("%%%%BoundingBox: 0 0 %.lf %.lf\n", 1.06 * W, 1.06 * H);
      Output("/ZGFHORZ %.lf def/ZGFVERT %.lf def/ROTATE 0 def\n", 0.03 * W - s * minX_,
             0.03 * H - s * minY_);
    } else {
      Output("%%%%BoundingBox: 0 0 %.lf %.lf\n", 1.06 * H, 1.06 * W);
      // The box's sides are swapped for the turned page. Shifted by ZGFHORZ, x runs from -1.03 W
      // to -0.03 W, which a turn of -90 degrees carries to positive heights.
      Output("/ZGFHORZ %.lf def/ZGFVERT %.lf def/ROTATE -90 def\n", -(s * maxX_ + 0.03 * W),
             0.03 * H - s * minY_);
    }
  }
  if (!InsertFile("prolog.pst")) failed = true;
  return failed ? 0 : 1;
}

short PostScriptPlayer::CloseDevice() {
  if (pass != 2) return 1;
  if (!InsertFile("postlog.pst")) {
    failed = true;
    return 0;
  }
  Output("%%%%Pages: %d\n", int(pageCount));
  return 1;
}

short PostScriptPlayer::OpenPage() {
  symbols_.Reset();
  // Font and symbol definitions are made between a page's save and restore, so they are gone on
  // the next page. These flags make the first string and the first symbol define them again.
  fontChanged_ = true;
  linesInPath_ = 0;
  pathPending_ = false;
  coloured_ = false;
  orientation_ = 0;
  symbolDefined_ = false;
  // Pass 2 leaves here and keeps the geometry of pass 1, which the header already written depends
  // on.
  if (pass == 2) {
    ++pageCount;
    Output("%%%%Page: ? %d\nsave\nnewpath\n", int(pageCount));
    return 1;
  }
  deviceWidth = 3000, pageWidth = 720, deviceHeight = 2400, pageHeight = 576;
  flip = FALSE, viewMode = FALSE;
  if (bounds_ != nullptr) {
    // The bounds are in points and become 300 units an inch: a width of 360 gives 1500 units.
    deviceWidth = int((bounds_->right - bounds_->left) * 300 / 72);
    deviceHeight = int((bounds_->bottom - bounds_->top) * 300 / 72);
  }
  base = ProportionMap(source, deviceWidth, deviceHeight);
  // The extent starts inside out, so the first viewport sets it, and one that is still inside out
  // tells OpenDevice that nothing was drawn.
  maxY_ = 0, maxX_ = 0, minX_ = deviceWidth, minY_ = deviceHeight;
  // The default width of 3000 units is 720 points at 0.24 and 576 points at 0.192, the smaller
  // scale of a portrait page without bounds.
  pointScale_ = bounds_ != nullptr ? 0.24 : (portrait_ ? 0.192 : 0.24);
  symbols_ = SymbolThinner(0.5 / pointScale_, deviceWidth, deviceHeight);
  return 1;
}

short PostScriptPlayer::ClosePage() {
  if (pass != 2) return 1;
  // Must come before showpage, or the last polyline would be missing from the page.
  StrokePending();
  Text("showpage\nrestore\n");
  return 1;
}

void PostScriptPlayer::LineTo(VPOINT p) {
  pathPending_ = true;
  Point(p, "lineto\n");
  // Interpreters may limit the length of a path, so a long polyline is stroked in pieces: 3200
  // segments make two pieces of 1500 and a rest of 200.
  if (++linesInPath_ >= kLinesPerPiece) StrokePending();
}

void PostScriptPlayer::DotAt(VPOINT p) {
  StrokePending();
  MoveTo(p);
  Point(p, "DOT\n");
}

void PostScriptPlayer::PaintBox(const VPOINT* corners, LOGICAL outline) {
  StrokePending();
  Point(corners[0], " ");
  Point(corners[1], "BOX");
  // The closing newpath discards whatever the procedures leave of the box, so the next stroke
  // cannot draw it again.
  Output(" %s%s newpath\n", fillCommand_.c_str(), outline ? " THIN OUTLINE" : "");
}

void PostScriptPlayer::PaintPolygon(const VPOINT* vertices) {
  StrokePending();
  // Reads exactly four vertices; the caller must supply that many.
  for (int i = 0; i < 4; ++i) Point(vertices[i], " ");
  Output("POLYGON %s newpath\n", fillCommand_.c_str());
}

void PostScriptPlayer::WhiteOutBox(const VPOINT* corners, LOGICAL outline) {
  StrokePending();
  VPOINT a = corners[0], b = corners[1];
  // Only edges lying exactly at 0 or 1 are moved, and only in local copies. With an outline the
  // box keeps its full size, since its own frame is drawn afterwards.
  if (!outline) {
    // Inside the unit square, so the white never covers the frame.
    if (a.x == 0) a.x = 0.002;
    if (a.y == 0) a.y = 0.002;
    if (b.x == 1) b.x = 0.998;
    if (b.y == 1) b.y = 0.998;
  }
  Point(a, " ");
  Point(b, "BOX ");
  // The frame is black, thin and solid whatever line was chosen last.
  Output(" WHITEOUT %s\n", outline ? "gsave 0 setgray LINESOLID THIN OUTLINE grestore newpath" : "newpath");
}

void PostScriptPlayer::SetHeaviness(LOGICAL heavy) {
  StrokePending();
  Text(heavy ? "1.0 THICK\n" : "THIN\n");
}

// Returns the command without writing it, but records in coloured_ whether text needs a reset to
// black. A colour rendering counts as coloured even when it is black; a gray counts when its whole
// part is not 0. Gray 128 gives "0.5020 setgray".
std::string PostScriptPlayer::ColourCommand(int colour, bool colourRendering, double gray) {
  char text[96];
  if (colourRendering) {
    std::snprintf(text, sizeof text, "%6.4lf %6.4lf %6.4lf setrgbcolor", Red(colour), Green(colour),
                  Blue(colour));
    coloured_ = true;
  } else {
    const int g = int(std::trunc(gray));
    std::snprintf(text, sizeof text, "%6.4lf setgray", g / 255.0);
    coloured_ = g != 0;
  }
  return text;
}

void PostScriptPlayer::LineChoice(short style, GENERALMODE mode, LINETYPEMODIFIER modifier) {
  StrokePending();
  const bool colour = mode.value == 1;
  const ResolvedLine line = ResolveLine(*styles_, style, colour, modifier);
  const double w = ActualLineThickness(line.thickness);
  if (line.thickness != 0) {
    Output("%lg THICK", w);
  } else {
    Text("THIN");
  }
  const std::string c = ColourCommand(line.colour, colour, (line.colour & 0xFF));
  const DashPattern dash = LinePattern(line.pattern);
  if (dash.count == 0) {
    Output(" LINESOLID %s\n", c.c_str());
    return;
  }
  // Dash lengths are multiples of the line width, so thick lines keep the look of their pattern:
  // at a width of 1.6 an entry of 3 becomes 4.80.
  const double unit = std::max(w, 2 * lineScale * pointScale_);
  Text(" [");
  for (int i = 0; i < dash.count; ++i) Output("%6.2lf ", dash.entries[i] * unit);
  Output("] 0 setdash %s\n", c.c_str());
}

void PostScriptPlayer::FillChoice(short style, GENERALMODE mode) {
  StrokePending();
  const bool colour = mode.value == 1;
  const ResolvedFill f = ResolveFill(*styles_, style, colour);
  // Kept for PaintBox and PaintPolygon, which write it with each shape. A pattern outside 0 to 6
  // falls back to a solid fill.
  fillCommand_ = ColourCommand(f.colour, colour, f.colour & 0xFF) + " " +
                 kHatchProcedures[f.pattern >= 0 && f.pattern < 7 ? f.pattern : 0];
}

void PostScriptPlayer::FillLevel(short style, GENERALMODE mode, short level, short count) {
  StrokePending();
  const bool colour = mode.value == 1;
  const ResolvedFill f = ResolveFill(*styles_, style, colour);
  // Mixes the colour with white. For count 4, a channel of 0 becomes 51 at level 0 and 204 at
  // level 3, so levels from 0 to count - 1 reach neither the pure colour nor white.
  const double t = double(level + 1) / double(count + 1);
  int c = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double channel = (f.colour >> shift) & 0xFF;
    c |= (int(std::trunc(channel * (1 - t) + 255 * t)) & 255) << shift;
  }
  fillCommand_ = ColourCommand(c, colour, c & 0xFF) + " fill";
}

void PostScriptPlayer::SymbolChoice(short style, GENERALMODE mode, LOGICAL withFill) {
  StrokePending();
  const bool colour = mode.value == 1;
  const ResolvedSymbol s = ResolveSymbol(*styles_, style, colour, withFill);
  symbolNumber = short(s.shape);
  symbolFilled = s.filled;
  symbolsReady = FALSE;
  Output("/SYMBOL {SYMBOLIN %s\n", ColourCommand(s.colour, colour, s.colour & 0xFF).c_str());
  const signed char* shape = SymbolShape(int(s.shape));
  bool first = true, filled = s.filled;
  // shape[0] is the number of bytes that follow. Codes 65 and 67 are skipped with their operand,
  // 66 is a full circle whose operand is ignored, and 64 and 68 start a new stroke at the next
  // byte, 68 also turning filling off. Other bytes are vertices.
  for (int i = 1; i <= shape[0]; ++i) {
    const int byte = shape[i];
    const char* word = first ? "moveto" : "lineto";
    if (byte == 65 || byte == 67) {
      ++i;
      continue;
    }
    if (byte == 66) {
      Text("0.0 0.0 1.0 0 360 arc closepath\n");
      ++i;
      first = false;
      continue;
    }
    if (byte == 64 || byte == 68) {
      if (byte == 68) filled = false;
      word = "moveto";
      if (++i > shape[0]) break;
    }
    // A vertex is a direction on the unit circle in 64ths of a turn: 16 is a quarter turn, the
    // point (0, 1).
    const double theta = shape[i] * 2 * M_PI / 64;
    Output("%lg %lg %s\n", std::cos(theta), std::sin(theta), word);
    first = false;
  }
  Text(filled ? "fill\n" : "stroke\n");
  Text("SYMBOLOUT } def\n");
  symbolDefined_ = true;
  symbols_.Reset();
}

void PostScriptPlayer::SymbolSize(double size) {
  GraphPlayer::SymbolSize(size);
  symbols_.Reset();
  const AFFINE& m = composed;
  const double a = pageWidth * m.a, b = pageWidth * m.b, d = pageHeight * m.d, e = pageHeight * m.e;
  // On an upright map b and d are 0, so this is size times the mean of the viewport's width and
  // height: 720 by 576 points and size 0.01 give 6.48. The sign sums below are then 1, as they
  // also are on a quarter turn.
  const double l = (std::fabs(a + d) + std::fabs(b + e)) * size / 2;
  const double units = l * std::min(xRatio * std::fabs(Sgn(a) + Sgn(b)), yRatio * std::fabs(Sgn(d) + Sgn(e)));
  symbolPoints_ = units > 0 ? units * pointScale_ : 0.5;
}

void PostScriptPlayer::SymbolDraw(VPOINT p) {
  StrokePending();
  // The page's default symbol is defined before Take, because SymbolChoice resets the cells and
  // would forget a symbol already entered.
  if (!symbolDefined_) SymbolChoice(1, GENERALMODE{1}, FALSE);
  APOINT at;
  VirtualToActual(at, p);
  if (!symbols_.Take(at)) return;
  Output("%2d %.2f ", viewMode ? 90 : 0, symbolPoints_);
  Point(p, "SYMBOL\n");
}

void PostScriptPlayer::FontSetSize(short points) {
  const AFFINE& m = composed;
  const double l = (std::fabs(m.a + m.d) + std::fabs(m.b + m.e)) * points / 2;
  fontUnits_ = xRatio * l * std::fabs(Sgn(m.a) + Sgn(m.b));
  // The panes of a page shrink their type with them, but not below what a reader can read.
  fontUnits_ = std::max(fontUnits_, std::ceil(GraphPlayer::kSmallestPoints / pointScale_));
  // Whole units are used on the page: 41.7 units at 0.24 give 41 * 0.24 = 9.84 points. The minimum
  // above is rounded up to whole units first, so this cut does not take it below the readable
  // size.
  fontPoints_ = std::trunc(fontUnits_) * pointScale_;
  measure_.SetSize(fontUnits_);
  fontChanged_ = true;
}

void PostScriptPlayer::FontSetStyle(LOGICAL bold, LOGICAL italic) {
  style_ = 2 * (bold ? 1 : 0) + (italic ? 1 : 0);
  measure_.SetStyle(bold, italic);
  fontChanged_ = true;
}

void PostScriptPlayer::FontSetFace(const char* face) {
  face_ = face != nullptr ? face : "";
  measure_.SetFace(face_.c_str());
  fontChanged_ = true;
}

void PostScriptPlayer::StringSize(const char* text, TEXTGRID& size) {
  double w = 0, h = 0;
  measure_.Measure(text, w, h);
  if (orientation_ == kUpward || orientation_ == kDownward) std::swap(w, h);
  const AFFINE& m = composed;
  // Device lengths of one virtual unit across and up, so the result is a fraction of the viewport:
  // 300 units of text in a viewport 1500 wide give 0.2. A collapsed viewport gives 0 instead of a
  // division by zero.
  const double across = std::hypot(m.a * deviceWidth, m.d * deviceHeight);
  const double up = std::hypot(m.b * deviceWidth, m.e * deviceHeight);
  size.width = across > 0 ? w / across : 0;
  size.height = up > 0 ? h / up : 0;
}

void PostScriptPlayer::DrawString(const char* text, JUSTIFY h, JUSTIFY v, TEXTBACKGROUND, VPOINT at) {
  StrokePending();
  static constexpr const char* kTurns[4] = {"", "RIGHTAXIS ", "LEFTAXIS ", "UPSIDEDOWN "};
  // viewMode adds a quarter turn: level text becomes LEFTAXIS, upward text UPSIDEDOWN, and the
  // remaining orientation, otherwise RIGHTAXIS, comes out level.
  int turn = orientation_ == kUpward ? (viewMode ? 3 : 2) : (orientation_ == 0 ? (viewMode ? 2 : 0)
                                                                               : (viewMode ? 0 : 1));
  // Written only when a string needs it, so several font settings in a row cost one findfont.
  if (fontChanged_) {
    const std::string name = PostScriptFaceName(face_);
    Output("/%s%s findfont %lf scalefont setfont\n", name.c_str(), StyleSuffix(name, style_),
           fontPoints_);
    fontChanged_ = false;
  }
  if (coloured_) {
    Text("0 0 0 setrgbcolor 0 setgray\n");
    coloured_ = false;
  }
  // The text as a PostScript string: delimiters and backslash escaped, control characters
  // as octal escapes, so no text can end the string.
  std::string s = "(";
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    if (*p == '(' || *p == ')' || *p == '\\') {
      s += '\\';
      s += char(*p);
    } else if (*p < 32 || *p == 127) {
      char octal[8];
      // Always three octal digits, so a digit that follows in the text is not read as part of the
      // escape: a tab before "7" becomes \0117. Bytes above 127 pass through unchanged.
      std::snprintf(octal, sizeof octal, "\\%03o", *p);
      s += octal;
    } else {
      s += char(*p);
    }
  }
  s += ")";
  Text(s);
  Point(at, "BEGTEXT ");
  Text(kTurns[turn]);
  Text(h == justify::kCentre ? "HCENTER " : (h == justify::kRight ? "HRIGHT " : "HLEFT "));
  Text(v == justify::kCentre ? "VCENTER " : (v == justify::kBottom ? "VBOTTOM " : "VTOP "));
  Text("ENDTEXT\n");
}

}  // namespace

std::string PostScriptResource(const char* name) {
  const char* folder = std::getenv("ZOTA_POSTSCRIPT_DIR");
  // An empty variable counts as unset.
  if (folder != nullptr && folder[0] != 0) return std::string(folder) + "/" + name;
  return GetDOSResource(name);
}

bool ToEPS(GraphSource& source, FILE* out, bool portrait, const ERECT* bounds, int headersOff,
           int patterns) {
  const GENERALMODE mode = source.colourMode;
  const int headers = source.headersOff;
  if (patterns != 2) source.colourMode = GENERALMODE{patterns};
  source.headersOff = headersOff;
  PostScriptPlayer player(out, portrait, bounds);
  // A failure in pass 1 ends the loop before anything has been written to the stream.
  for (int pass = 1; pass <= 2 && !player.failed; ++pass) {
    player.pass = pass;
    GraphRenderer(&player, &source).Play();
  }
  // The player is local, so the source must drop its pointer, and the caller's colour mode and
  // header setting are put back on failure too.
  source.player = nullptr;
  source.colourMode = mode;
  source.headersOff = headers;
  return !player.failed && std::ferror(out) == 0;
}

}  // namespace zota
