// The metafile device: the graph's drawing as metafile records, y downward from the top left
// of the page.
#include "graphics/devices/wmf_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "graphics/devices/cairo_device.h"
#include "graphics/devices/pdf_device.h"
#include "graphics/devices/styles.h"
#include "graphics/value_lists.h"

namespace zota {

namespace {

// Record functions.
enum : uint16_t {
  // These numbers belong to the metafile format and are written as they stand, so they can't be
  // renumbered.
  kEof = 0x0000, kSetBkMode = 0x0102, kSetMapMode = 0x0103, kSetPolyFillMode = 0x0106,
  kSetTextAlign = 0x012E, kSelectObject = 0x012D, kDeleteObject = 0x01F0,
  kSetTextColor = 0x0209, kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C,
  kCreatePen = 0x02FA, kCreateFont = 0x02FB, kCreateBrush = 0x02FC, kPolygon = 0x0324,
  kPolyline = 0x0325, kEllipse = 0x0418, kRectangle = 0x041B, kTextOut = 0x0521,
};
// A transparent background keeps text from painting a box behind itself; the anisotropic mode lets
// a reader scale the page to whatever size it is shown at.
constexpr int kTransparent = 1, kAnisotropic = 8, kWinding = 2;
constexpr int kPenSolid = 0, kPenNull = 5;
constexpr int kBrushSolid = 0, kBrushNull = 1, kBrushHatched = 2;
constexpr int kAlignLeft = 0, kAlignRight = 2, kAlignCentre = 6;  // all with the top at the point
// The metafile hatch of each fill pattern 1-6 (cross hatch, backward and forward diagonals,
// checker, vertical and horizontal lines).
constexpr int kHatches[7] = {0, 5, 2, 3, 4, 1, 0};
// Points in one polyline record; longer lines go in pieces that share their end points.
constexpr size_t kPointsPerRecord = 8000;

// At twenty units a point the 576 x 432 point page is 11520 x 8640 units, well inside the signed
// 16 bits of a record word.
constexpr double kUnit = kMetafileUnitsPerPoint;
constexpr int kPageWidth = int(kPdfPageWidth * kUnit), kPageHeight = int(kPdfPageHeight * kUnit);

// Clamping keeps a far-off point at the edge of the 16-bit range; without it 40000 would be stored
// as -25536 and land on the other side. NaN is tested first because clamp lets it through and
// lround has no defined result for it.
int Coordinate(double v) {
  if (!(v == v)) return 0;
  return int(std::lround(std::clamp(v, -32768.0, 32767.0)));
}

// A text in the metafile's 8-bit code page: UTF-8 decoded to Latin-1 and the usual
// punctuation of the code page, other characters as "?"; a text that is not UTF-8 is
// already 8-bit (older files) and stays as it is.
std::string EightBitText(const char* text) {
  // The conversion is all or nothing: the first byte that breaks UTF-8 returns the whole input
  // unchanged, and what was decoded so far is dropped.
  std::string out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    uint32_t c = *p;
    // Counts the continuation bytes from the lead byte: 0xxxxxxx has none, 110xxxxx one, 1110xxxx
    // two, 11110xxx three. Other lead bytes give -1.
    int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (more < 0) return text;
    // Removes the length bits of the lead byte. For C3 A9 the mask is 0x1F, leaving 3, and the
    // loop makes (3 << 6) | 0x29 = 0xE9.
    c = more == 0 ? c : c & (0x3F >> more);
    for (int i = 1; i <= more; ++i) {
      // The terminating zero fails this test too, so a sequence cut off at the end is never read
      // past.
      if ((p[i] & 0xC0) != 0x80) return text;
      c = (c << 6) | (p[i] & 0x3F);
    }
    p += more + 1;
    static constexpr uint32_t kPunctuation[][2] = {{0x20AC, 0x80}, {0x2013, 0x96}, {0x2014, 0x97},
                                                   {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93},
                                                   {0x201D, 0x94}, {0x2022, 0x95}, {0x2026, 0x85}};
    // Codes below 0x100 are written as their own byte; above that, the table or "?" decides. An en
    // dash, 0x2013, becomes 0x96.
    if (c >= 0x100) {
      uint32_t mapped = '?';
      for (const auto& m : kPunctuation) {
        if (m[0] == c) mapped = m[1];
      }
      c = mapped;
    }
    out += char(c);
  }
  return out;
}

// Doubles as the key of the pen last made. Style -1 matches no pen that is asked for, so the first
// SelectPen creates one.
struct Pen {
  int style = -1, width = 0, colour = 0;
  bool operator==(const Pen&) const = default;
};
// What tells one font object from another, with angle in tenths of a degree. The default angle -1
// is never asked for, so the first text makes a font.
struct FontKey {
  int height = 0, angle = -1, weight = 0;
  bool italic = false;
  std::string face;
  bool operator==(const FontKey&) const = default;
};
// Compared like Pen; the default style -1 forces the first brush to be made.
struct Brush {
  int style = -1, colour = 0, hatch = 0;
  bool operator==(const Brush&) const = default;
};

// Turns the drawing calls into records. Choice calls merely store colours, widths and patterns;
// objects are created when something is drawn with them. MoveTo and LineTo collect a line that
// LineDone writes, so the other drawing methods finish an open line first, keeping the records in
// drawing order.
class MetafilePlayer : public GraphPlayer {
 public:
  // Takes the style set once, so a definition read during playback doesn't change this picture.
  // The records object is held by reference and must outlive the player.
  explicit MetafilePlayer(MetafileRecords& out)
      : out_(out), styles_(CurrentGraphStyles()), polyline_(0.5 * kUnit),
        symbols_(0.5 * kUnit, kPageWidth, kPageHeight) {
    deviceWidth = kPageWidth, deviceHeight = kPageHeight;
    pageWidth = 720, pageHeight = 576;
    flip = TRUE, viewMode = FALSE;
    deviceMode = GENERALMODE{1};  // a picture draws the colour renderings
  }

  short OpenDevice() override;
  short OpenPage() override;
  void MoveTo(VPOINT p) override;
  void LineTo(VPOINT p) override;
  void DotAt(VPOINT p) override;
  void PaintBox(const VPOINT* corners, LOGICAL outline) override;
  void PaintPolygon(const VPOINT* vertices) override;
  void DrawString(const char* text, JUSTIFY h, JUSTIFY v, TEXTBACKGROUND, VPOINT at) override;
  void SetHeaviness(LOGICAL) override {}
  void SymbolDraw(VPOINT p) override;
  void LineChoice(short style, GENERALMODE mode, LINETYPEMODIFIER modifier) override;
  void FillChoice(short style, GENERALMODE mode) override;
  void FillLevel(short level, GENERALMODE mode, short first, short count) override;
  void SymbolChoice(short style, GENERALMODE mode, LOGICAL withFill) override;
  void StringSize(const char* text, TEXTGRID& size) override;
  void LineDone() override;
  // As a page draws them, in twentieths of a point: never thinner than a point.
  double ActualLineThickness(double t) override { return std::max(kUnit, t * lineScale * 4 / 3); }
  void FontSetOrientation(ORIENTATION o) override { turns_ = QuarterTurns(o, turns_); }
  void FontSetSize(short points) override;
  void FontSetStyle(LOGICAL bold, LOGICAL italic) override;
  void FontSetFace(const char* face) override;
  void WhiteOutBox(const VPOINT* corners, LOGICAL outline) override;

 private:
  void SelectPen(const Pen& pen);
  void SelectBrush(const Brush& brush);
  void Replace(int& slot);
  void Points(uint16_t function, const APOINT* points, size_t count);
  void StrokeDashed(const std::vector<APOINT>& points);
  void Shape(uint16_t function, APOINT a, APOINT b);
  // Patterns 1 to 6 become a hatched brush in the fill colour; pattern 0 or anything outside the
  // range becomes a solid one.
  void FillBrush() { SelectBrush({fillPattern_ > 0 && fillPattern_ <= 6 ? kBrushHatched : kBrushSolid, fill_,
                                  kHatches[fillPattern_ > 0 && fillPattern_ <= 6 ? fillPattern_ : 0]}); }
  // Solid for dashed lines as well, since StrokeDashed cuts the dashes itself.
  Pen StrokePen() const { return {kPenSolid, Coordinate(lineWidth_), stroke_}; }

  MetafileRecords& out_;
  std::shared_ptr<const GraphStyles> styles_;
  TextFont font_;
  PolylineThinner polyline_;
  SymbolThinner symbols_;
  bool pathOpen_ = false;
  // Packed colours set by the choice methods. The fill and symbol choices set both, so an outline
  // or a mark drawn next has the fill's colour.
  int stroke_ = 0, fill_ = 0;
  double lineWidth_ = kUnit;
  // Drawn and blank lengths in device units; empty means a solid line.
  std::vector<double> dashes_;
  std::vector<APOINT> path_;  // a dash or a symbol's piece, kept from one to the next
  long fillPattern_ = 0;
  // Quarter turns of the text, used by DrawString as an index from 0 to 3.
  int turns_ = 0;
  // The text's font as asked; the font object is made at a text that needs another one.
  std::string face_ = "Helvetica";
  double fontSize_ = 12 * kUnit;
  bool bold_ = false, italic_ = false;
  // Describes the font object in fontSlot_ and must change together with it.
  FontKey fontKey_;
  // The alignment last written, -1 before the first text, so that unchanged alignments write no
  // record.
  int align_ = -1;
  Pen pen_;
  Brush brush_;
  // Slots of the selected objects, -1 while none has been made; Replace deletes nothing for -1.
  int penSlot_ = -1, brushSlot_ = -1, fontSlot_ = -1;
};

// The map mode comes first because a reader ignores window extents in its fixed-scale modes.
// Parameters go last to first, so the extent is height, then width. Text colour is set here and
// nowhere else, so text is black whatever colour is chosen.
short MetafilePlayer::OpenDevice() {
  out_.Record(kSetMapMode, {kAnisotropic});
  out_.Record(kSetWindowOrg, {0, 0});
  out_.Record(kSetWindowExt, {kPageHeight, kPageWidth});
  out_.Record(kSetBkMode, {kTransparent});
  out_.Record(kSetPolyFillMode, {kWinding});
  out_.Record(kSetTextColor, {0, 0});
  return 1;
}

short MetafilePlayer::OpenPage() {
  symbols_.Reset();
  base = ProportionMap(source, deviceWidth, deviceHeight);
  InitializeMappings();
  NotifyOnViewportChange();
  SelectPen({kPenNull, 0, 0});
  SelectBrush({kBrushSolid, CairoPlayer::kBackground, 0});
  // Paints the background with no outline. The box is a unit larger than the page because readers
  // leave out a rectangle's right and bottom edges.
  Shape(kRectangle, {0, 0}, {double(kPageWidth + 1), double(kPageHeight + 1)});
  return 1;
}

// The object just made is selected in place of the one in the slot, which is deleted.
void MetafilePlayer::Replace(int& slot) {
  // The new object is selected before the old one is deleted, as a selected object must not be
  // deleted. So the new one can't reuse the old slot at once: with a pen in 0 and a brush in 1,
  // the next pen takes 2 and frees 0, and the next brush takes 0 and frees 1.
  const int made = out_.TakeSlot();
  out_.Record(kSelectObject, {made});
  if (slot >= 0) {
    out_.Record(kDeleteObject, {slot});
    out_.FreeSlot(slot);
  }
  slot = made;
}

// Writes nothing when the pen is already selected, which keeps runs of like shapes short. pen_
// must always describe the object in penSlot_.
void MetafilePlayer::SelectPen(const Pen& pen) {
  if (pen == pen_) return;
  pen_ = pen;
  // The width is a point of two words, the second 0. The packed colour already has the file's byte
  // order, so it is split into a low word (red, green) and a high one (blue).
  out_.Record(kCreatePen, {pen.style, pen.width, 0, pen.colour & 0xFFFF, (pen.colour >> 16) & 0xFF});
  Replace(penSlot_);
}

void MetafilePlayer::SelectBrush(const Brush& brush) {
  if (brush == brush_) return;
  brush_ = brush;
  out_.Record(kCreateBrush, {brush.style, brush.colour & 0xFFFF, (brush.colour >> 16) & 0xFF, brush.hatch});
  Replace(brushSlot_);
}

// Here the count leads and x comes before y, unlike the reversed parameters of the fixed-size
// records. The count is one word, so callers must keep it within 16 bits; LineDone splits long
// lines for this.
void MetafilePlayer::Points(uint16_t function, const APOINT* points, size_t count) {
  out_.Begin(function);
  out_.Word(int(count));
  for (size_t i = 0; i < count; ++i) {
    out_.Word(Coordinate(points[i].x));
    out_.Word(Coordinate(points[i].y));
  }
  out_.End();
}

// A rectangle or an ellipse in the box of two corners.
void MetafilePlayer::Shape(uint16_t function, APOINT a, APOINT b) {
  // Written as bottom, right, top, left. The min and max let callers pass two opposite corners in
  // either order.
  out_.Record(function, {Coordinate(std::max(a.y, b.y)), Coordinate(std::max(a.x, b.x)),
                         Coordinate(std::min(a.y, b.y)), Coordinate(std::min(a.x, b.x))});
}

void MetafilePlayer::MoveTo(VPOINT p) {
  if (pathOpen_) LineDone();
  APOINT a;
  VirtualToActual(a, p);
  polyline_.Start(a);
  pathOpen_ = true;
}

void MetafilePlayer::LineTo(VPOINT p) {
  APOINT a;
  VirtualToActual(a, p);
  // A LineTo with no open line, as after LineDone, acts as a MoveTo: it sets the start and draws
  // nothing.
  if (!pathOpen_) {
    polyline_.Start(a);
    pathOpen_ = true;
    return;
  }
  polyline_.Add(a);
}

// Dashes are drawn as pieces of solid line: a reader's own pen dashes are a few fixed kinds,
// and wide pens draw them solid.
void MetafilePlayer::StrokeDashed(const std::vector<APOINT>& points) {
  std::vector<APOINT>& piece = path_;
  // Needs at least two points and a dash list whose sum is above zero; LineDone checks both.
  // Dashes 4, 4 on a segment of length 10 draw 0 to 4, skip 4 to 8 and begin a dash at 8 with 2
  // units left, which carries on into the next segment.
  piece.assign(1, points[0]);
  size_t dash = 0;
  double left = dashes_[0];
  bool on = true;
  for (size_t i = 1; i < points.size(); ++i) {
    APOINT from = points[i - 1];
    const APOINT to = points[i];
    double length = std::hypot(to.x - from.x, to.y - from.y);
    // The strict comparison means length is above zero when divided by, so repeated points do no
    // harm. A dash ending exactly on a point switches in the next segment.
    while (length > left) {
      const double t = left / length;
      from = {from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)};
      length -= left;
      if (on) {
        piece.push_back(from);
        Points(kPolyline, piece.data(), piece.size());
      }
      piece.assign(1, from);
      on = !on;
      dash = (dash + 1) % dashes_.size();
      left = dashes_[dash];
    }
    left -= length;
    // The corner joins the current dash, so a dash bends round it instead of breaking.
    if (on) piece.push_back(to);
  }
  // The last dash is written even if the line ended before its full length; a lone point is
  // dropped.
  if (on && piece.size() > 1) Points(kPolyline, piece.data(), piece.size());
}

void MetafilePlayer::LineDone() {
  if (!pathOpen_) return;
  pathOpen_ = false;
  const std::vector<APOINT>& points = polyline_.Finish();
  if (points.size() < 2) return;
  // The pen is chosen when the line ends, not when it starts, so the colour, width and dashes in
  // force now apply to all of it.
  SelectPen(StrokePen());
  // A sum of zero means solid. The test also keeps StrokeDashed from looping forever on dashes of
  // no length.
  double period = 0;
  for (double d : dashes_) period += d;
  if (period > 0) {
    StrokeDashed(points);
    return;
  }
  // Steps by 7999 so that neighbouring pieces share a point and leave no gap: 20000 points go out
  // as 0 to 7999, 7999 to 15998 and 15998 to 19999.
  for (size_t first = 0; first + 1 < points.size(); first += kPointsPerRecord - 1) {
    Points(kPolyline, &points[first], std::min(kPointsPerRecord, points.size() - first));
  }
}

void MetafilePlayer::DotAt(VPOINT p) {
  if (pathOpen_) LineDone();
  APOINT a;
  VirtualToActual(a, p);
  SelectPen({kPenNull, 0, 0});
  SelectBrush({kBrushSolid, fill_, 0});
  // A disc one point across in the fill colour, without an outline.
  const double r = kUnit / 2;
  Shape(kEllipse, {a.x - r, a.y - r}, {a.x + r, a.y + r});
}

void MetafilePlayer::PaintBox(const VPOINT* corners, LOGICAL outline) {
  if (pathOpen_) LineDone();
  APOINT a, b;
  VirtualToActual(a, corners[0]);
  VirtualToActual(b, corners[1]);
  SelectPen(outline ? StrokePen() : Pen{kPenNull, 0, 0});
  FillBrush();
  Shape(kRectangle, a, b);
}

// Fills four corners without an outline; as a polygon it can be a slanted shape, which the
// rectangle of PaintBox can't.
void MetafilePlayer::PaintPolygon(const VPOINT* corners) {
  if (pathOpen_) LineDone();
  APOINT points[4];
  for (int i = 0; i < 4; ++i) VirtualToActual(points[i], corners[i]);
  SelectPen({kPenNull, 0, 0});
  FillBrush();
  Points(kPolygon, points, 4);
}

void MetafilePlayer::WhiteOutBox(const VPOINT* corners, LOGICAL outline) {
  if (pathOpen_) LineDone();
  APOINT a, b;
  VirtualToActual(a, corners[0]);
  VirtualToActual(b, corners[1]);
  if (!outline) {
    // Inside the frame, so the white never covers it.
    const double x0 = std::min(a.x, b.x) + kUnit, y0 = std::min(a.y, b.y) + kUnit;
    // The max keeps a box narrower than two points from turning inside out: from 0 to 30 at 20
    // units a point, x0 is 20 and x1 would be 10, so x1 becomes 20.
    const double x1 = std::max(x0, std::max(a.x, b.x) - kUnit), y1 = std::max(y0, std::max(a.y, b.y) - kUnit);
    a = {x0, y0};
    b = {x1, y1};
  }
  // The frame is black, thin and solid whatever line was chosen last.
  SelectPen(outline ? Pen{kPenSolid, int(kUnit), 0} : Pen{kPenNull, 0, 0});
  SelectBrush({kBrushSolid, CairoPlayer::kBackground, 0});
  Shape(kRectangle, a, b);
}

void MetafilePlayer::LineChoice(short style, GENERALMODE mode, LINETYPEMODIFIER modifier) {
  const ResolvedLine line = ResolveLine(*styles_, style, mode.value == 1, modifier);
  lineWidth_ = ActualLineThickness(line.thickness);
  // The dash step of a page, in points, as this device's units.
  const double unit = kUnit * std::max(lineWidth_ / kUnit, double(float(2 * lineScale / kUnit + 0.5)));
  const DashPattern dash = LinePattern(line.pattern);
  // The solid pattern has a null pointer and count 0, which empties the list.
  dashes_.assign(dash.entries, dash.entries + dash.count);
  // Turns dash units into device units: the pattern 4, 4 with a unit of 20 becomes 80, 80.
  for (double& d : dashes_) d *= unit;
  stroke_ = line.colour;
}

void MetafilePlayer::FillChoice(short style, GENERALMODE mode) {
  const ResolvedFill f = ResolveFill(*styles_, style, mode.value == 1);
  fillPattern_ = f.pattern;
  // Resets the line settings as well, so a box outlined after this gets the fill's colour and a
  // solid line one point wide until LineChoice is called again.
  fill_ = stroke_ = f.colour;
  lineWidth_ = kUnit;
  dashes_.clear();
}

void MetafilePlayer::FillLevel(short level, GENERALMODE mode, short first, short count) {
  const ResolvedFill f = ResolveFill(*styles_, level, mode.value == 1);
  // Shades one colour into count steps: with count 3, first 0, 1 and 2 lighten by 0.25, 0.5 and
  // 0.75, so no step is the plain colour or pure white. Width and dashes stay as they were.
  fill_ = stroke_ = LightenColour(f.colour, double(first + 1) / double(count + 1));
  fillPattern_ = 0;
}

void MetafilePlayer::SymbolChoice(short style, GENERALMODE mode, LOGICAL withFill) {
  const ResolvedSymbol s = ResolveSymbol(*styles_, style, mode.value == 1, withFill);
  symbolNumber = short(s.shape);
  symbolFilled = s.filled;
  // Makes SymbolDraw start its thinning afresh, and the marks drawn with the earlier choice are
  // forgotten here for the same reason: a new symbol at an old place must still appear.
  symbolsReady = FALSE;
  symbols_.Reset();
  fill_ = stroke_ = s.colour;
  fillPattern_ = 0;
  lineWidth_ = kUnit;
  dashes_.clear();
}

void MetafilePlayer::SymbolDraw(VPOINT p) {
  if (pathOpen_) LineDone();
  // A new size is a new choice: its marks are not those drawn before.
  if (!symbolsReady) symbols_.Reset();
  SymbolSetup();
  APOINT centre;
  VirtualToActual(centre, p);
  // A mark the thinner turns down writes no records at all.
  if (!symbols_.Take(centre)) return;
  // A copy, because command 7 turns filling off for the rest of this mark and must not affect the
  // next one.
  bool filled = symbolFilled;
  // StrokeDashed uses the same vector, so an open line has to be finished, as above, before it is
  // cleared here.
  std::vector<APOINT>& path = path_;
  path.clear();
  APOINT corner{};
  // As the page draws a symbol: a piece ended by a move is stroked, the last one filled when
  // the symbol is.
  auto draw = [&](bool fill) {
    // A piece of fewer than two points draws nothing, which makes the call at the first move
    // harmless.
    if (path.size() > 1) {
      SelectPen(fill ? Pen{kPenNull, 0, 0} : Pen{kPenSolid, int(kUnit), stroke_});
      if (fill) SelectBrush({kBrushSolid, fill_, 0});
      Points(fill ? kPolygon : kPolyline, path.data(), path.size());
    }
    path.clear();
  };
  // The command list ends at vertexCount or at a 0, whichever comes first.
  for (int i = 0; i < vertexCount && commands[i] != 0; ++i) {
    const APOINT e{centre.x + vertices[i].x, centre.y + vertices[i].y};
    switch (commands[i]) {
      // Command 7 is a move like 1 that also leaves the rest of the symbol unfilled.
      case 7: filled = false; [[fallthrough]];
      case 1: draw(false); path.push_back(e); break;
      case 2: path.push_back(e); break;
      // Keeps one corner of a box; the ellipse of command 5 takes its own vertex as the opposite
      // one.
      case 3: corner = e; break;
      case 5:
        // Filled: the fill alone, as the page fills it; else the outline alone.
        SelectPen(filled ? Pen{kPenNull, 0, 0} : Pen{kPenSolid, int(kUnit), stroke_});
        SelectBrush(filled ? Brush{kBrushSolid, fill_, 0} : Brush{kBrushNull, 0, 0});
        Shape(kEllipse, corner, e);
        break;
      case 6:
        // A dot one point across in the stroke colour, drawn whether or not the symbol is filled.
        SelectPen({kPenNull, 0, 0});
        SelectBrush({kBrushSolid, stroke_, 0});
        Shape(kEllipse, {e.x - kUnit / 2, e.y - kUnit / 2}, {e.x + kUnit / 2, e.y + kUnit / 2});
        break;
      default: break;
    }
  }
  draw(filled);
}

void MetafilePlayer::FontSetSize(short points) {
  // The panes of a page shrink their type with them, but not below what a reader can read.
  fontSize_ = std::max(ViewportFontSize(points), kSmallestPoints * kUnit);
  // The measuring font follows the size written to the file, so StringSize and the vertical shift
  // in DrawString agree with the text as drawn.
  font_.SetSize(fontSize_);
}

void MetafilePlayer::FontSetStyle(LOGICAL bold, LOGICAL italic) {
  bold_ = bold, italic_ = italic;
  font_.SetStyle(bold, italic);
}

void MetafilePlayer::FontSetFace(const char* face) {
  face_ = face != nullptr ? face : "";
  font_.SetFace(face_.c_str());
}

void MetafilePlayer::StringSize(const char* text, TEXTGRID& size) {
  double w = 0, h = 0;
  font_.Measure(text, w, h);
  // The flag says that the text runs vertically, at one or three quarter turns.
  size = ViewportTextSize(w, h, turns_ == 1 || turns_ == 3);
}

void MetafilePlayer::DrawString(const char* text, JUSTIFY h, JUSTIFY v, TEXTBACKGROUND, VPOINT at) {
  if (pathOpen_) LineDone();
  const std::string bytes = EightBitText(text);
  if (bytes.empty()) return;
  double w = 0, height = 0;
  // Measures the original text, not the converted bytes, as StringSize does.
  font_.Measure(text, w, height);
  int r = turns_;
  if (viewMode) r = r == 0 ? 3 : (r == 1 ? 0 : 2);
  static constexpr int kAngles[4] = {0, 270, 180, 90};  // counter-clockwise as seen
  const int angle = kAngles[r];
  const std::string family = DeviceFontFamily(face_.c_str());
  // A negative height asks for the height of the characters rather than of the whole line cell.
  // The angle is in tenths of a degree, so 90 becomes 900.
  const FontKey font{-Coordinate(fontSize_), angle * 10, bold_ ? 700 : 400, italic_, family};
  if (!(font == fontKey_)) {
    fontKey_ = font;
    out_.Begin(kCreateFont);
    out_.Word(font.height);
    out_.Word(0);
    out_.Word(font.angle);  // escapement and orientation
    out_.Word(font.angle);
    out_.Word(font.weight);
    // Italic, underline, strike-out, character set, precisions, quality, pitch and family.
    const char flags[8] = {char(font.italic ? 1 : 0), 0, 0, 0, 0, 0, 0, 0};
    out_.Bytes(flags, sizeof flags);
    // The name field is a fixed 32 bytes; copying at most 31 into a zeroed array leaves a
    // terminating zero.
    char name[32] = {};
    std::strncpy(name, family.c_str(), sizeof name - 1);
    out_.Bytes(name, sizeof name);
    out_.End();
    Replace(fontSlot_);
  }
  const int align = h == justify::kCentre ? kAlignCentre : (h == justify::kRight ? kAlignRight : kAlignLeft);
  if (align != align_) out_.Record(kSetTextAlign, {align});
  align_ = align;
  // The top of the text at the point, moved down (in the text's own frame) for centred and
  // bottom-aligned text; the reader aligns it along the line.
  const double dy = v == justify::kCentre ? height / 2 : (v == justify::kBottom ? height : 0);
  const double turn = angle * M_PI / 180;
  APOINT p;
  VirtualToActual(p, at);
  // As y grows downward, unturned bottom-aligned text 240 units high starts 240 above the point.
  // At 90 degrees the sine is 1 and the shift goes to the left instead, where the top of the text
  // faces.
  p = {p.x - dy * std::sin(turn), p.y - dy * std::cos(turn)};
  out_.Begin(kTextOut);
  // Capped so that the count stays positive in a signed 16-bit word. It must match the bytes that
  // follow; the padding byte of an odd length isn't counted.
  out_.Word(int(std::min<size_t>(bytes.size(), 32000)));
  out_.Bytes(bytes.data(), std::min<size_t>(bytes.size(), 32000));
  out_.Word(Coordinate(p.y));
  out_.Word(Coordinate(p.x));
  out_.End();
}

}  // namespace

// Reserves two words for the size, which End fills in. There is one start_, so a record must be
// ended before the next begins.
void MetafileRecords::Begin(uint16_t function) {
  start_ = words_.size();
  Put(0), Put(0), Put(function);
}

// Keeps the low 16 bits, so a negative value is stored in two's complement: -240 becomes 0xFF10.
void MetafileRecords::Word(int value) { Put(uint16_t(value & 0xFFFF)); }

void MetafileRecords::Bytes(const char* data, size_t count) {
  for (size_t i = 0; i < count; i += 2) {
    // Packs two bytes a word, the first in the low half, and pads an odd end with zero: "abc"
    // gives 0x6261 and 0x0063.
    const auto lo = uint8_t(data[i]), hi = i + 1 < count ? uint8_t(data[i + 1]) : uint8_t(0);
    Put(uint16_t(lo | (hi << 8)));
  }
}

void MetafileRecords::End() {
  // The size is in words and counts its own two words and the function, so a record with one
  // parameter has size 4. The largest is kept for the file header.
  const auto size = uint32_t(words_.size() - start_);
  words_[start_] = uint16_t(size & 0xFFFF);
  words_[start_ + 1] = uint16_t(size >> 16);
  largest_ = std::max(largest_, size);
}

void MetafileRecords::Record(uint16_t function, std::initializer_list<int> words) {
  Begin(function);
  for (int w : words) Word(w);
  End();
}

// A create record doesn't say which slot it fills: readers take the lowest free one. This search
// must do the same, and run once after each create record, or later select and delete records
// would name the wrong objects.
int MetafileRecords::TakeSlot() {
  size_t slot = 0;
  while (slot < slots_.size() && slots_[slot]) ++slot;
  if (slot == slots_.size()) slots_.push_back(false);
  slots_[slot] = true;
  // slots_ never shrinks, so this is the highest number of slots in use at once, which a reader
  // needs in order to size its table.
  objects_ = std::max(objects_, slots_.size());
  return int(slot);
}

void MetafileRecords::FreeSlot(int slot) {
  if (slot >= 0 && size_t(slot) < slots_.size()) slots_[size_t(slot)] = false;
}

bool MetafileRecords::Write(FILE* out, int width, int height) const {
  constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
  // The leading block gives the picture's box and its units per inch, from which a reader gets the
  // natural size. Its eleven words are key, handle, box, units, two reserved words and checksum.
  uint16_t placeable[11] = {uint16_t(kPlaceableKey & 0xFFFF), uint16_t(kPlaceableKey >> 16), 0,
                            0, 0, uint16_t(width), uint16_t(height), uint16_t(kMetafileUnitsPerInch),
                            0, 0, 0};
  // The checksum is the exclusive or of the ten words before it, so it has to be computed after
  // they are all set.
  for (int i = 0; i < 10; ++i) placeable[10] ^= placeable[i];
  constexpr uint16_t kHeaderWords = 9;
  // Counted in words: the header, the records and the three-word end record, but not the leading
  // block.
  const auto total = uint32_t(kHeaderWords + words_.size() + 3);
  const uint16_t header[kHeaderWords] = {1, kHeaderWords, 0x0300, uint16_t(total & 0xFFFF),
                                         uint16_t(total >> 16), uint16_t(objects_),
                                         uint16_t(largest_ & 0xFFFF), uint16_t(largest_ >> 16), 0};
  const uint16_t end[3] = {3, 0, kEof};
  // Little-endian whatever the machine, a piece at a time.
  bool ok = true;
  // After a short write ok stays false, so the remaining calls write nothing. Splitting words into
  // bytes by shifts gives the same file on all machines.
  auto put = [&](const uint16_t* w, size_t n) {
    unsigned char piece[4096];
    for (size_t i = 0; i < n && ok; i += sizeof piece / 2) {
      const size_t count = std::min(n - i, sizeof piece / 2);
      for (size_t j = 0; j < count; ++j) {
        piece[2 * j] = uint8_t(w[i + j] & 0xFF);
        piece[2 * j + 1] = uint8_t(w[i + j] >> 8);
      }
      ok = std::fwrite(piece, 1, 2 * count, out) == 2 * count;
    }
  };
  put(placeable, 11);
  put(header, kHeaderWords);
  put(words_.data(), words_.size());
  put(end, 3);
  return ok;
}

bool ToWMF(GraphSource& source, FILE* out) {
  MetafileRecords records;
  {
    // The player lives just for this block and fills records, which outlives it and is written
    // once the drawing is done.
    MetafilePlayer player(records);
    GraphRenderer(&player, &source).Play();
    // The source outlives the player, so a pointer left in it would dangle after the block.
    source.player = nullptr;
  }
  return records.Write(out, kPageWidth, kPageHeight) && std::ferror(out) == 0;
}

}  // namespace zota
