// GRTEXT(options) text: a text placed on the graph page being drawn, at a fixed position,
// at data coordinates of the last graph, or at a time-series entry. Outside a multi-graph
// page there is no graph in progress and nothing is placed.
#include <algorithm>
#include <cmath>

#include "graphics/graph_parameters.h"
#include "graphics/value_lists.h"
#include "instructions/graphs/graph_common.h"
#include "instructions/graphs/graph_settings.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"

namespace zota {

namespace {

// Works out a point and a numeric placement code for one text and passes both to the current
// document's recorder. The point starts at the centre of the unit square and is moved by data
// coordinates or an entry, read against the GraphInfo that the last graph left behind. A fixed
// position then replaces that point, or a direction shifts it by one small step.
constexpr double kNear = 0.008125, kFar = 0.991875, kStep = 0.01625;
constexpr int kBoxedBackground = 100, kTransparent = 200, kSideBand = 1000, kTopBand = 10000;

enum Position { kUpLeft = 1, kUpRight, kLowLeft, kLowRight, kRightSide, kBottom, kLeftSide, kTop };

// A REAL option within a map's values.
bool InMap(int slot, const GRAPHMAP& map, double* value) {
  if (!ValidRealOption(slot, value)) return false;
  // The bounds are ordered first, so a map whose minValue exceeds its maxValue works too.
  const double lo = std::min(map.minValue, map.maxValue), hi = std::max(map.minValue, map.maxValue);
  return *value >= lo && *value <= hi;
}

int FontCode() {
  int64_t size = OptionInteger(kGrtextOptSiz);
  // Sizes under 5 become the smallest font and large ones the largest. The bits match the font
  // codes GRPARM stores.
  size = size > gp::kLargestFont ? gp::kLargestFont : (size < 5 ? gp::kSmallestFont : size);
  int code = int(size & 0x7F);
  if (OptionInteger(kGrtextOptBol) != 0) code |= 0x100;
  if (OptionInteger(kGrtextOptIta) != 0) code |= 0x200;
  if (const char* face = OptionText(kGrtextOptFon)) code |= FontFaceRegister(face) << 12;
  return code;
}

// The centre of an entry across a time-series graph.
double EntryPosition(long entry) {
  const long start = GraphInfo.first, end = GraphInfo.last;
  long n = end - start + 1;
  double width = 0.9;
  // Long ranges halve count and width together, which keeps their ratio nearly constant: 100000
  // entries end as 25000 over 0.225, still 0.000009 per entry.
  if (end - start >= 30000) {
    long before = n;
    do {
      before = n;
      n /= 2;
      width /= 2;
    } while (before > 60001);
  }
  // The first entry falls at 0.05; the last of ten falls at 0.05 + 0.9 * 9 / 10 = 0.86.
  return 0.05 + width * double(entry - start) / double(n);
}

}  // namespace

void GRTextInstruction() {
  if (!GraphPageOpen()) return;
  const std::shared_ptr<EGraphDoc> doc = EGraphDoc::Current();
  const char* text = ParamText(1);
  if (doc == nullptr || doc->recorder == nullptr || text == nullptr) return;
  double x = 0.5, y = 0.5, value = 0;
  // After GRAPH this is the main group's scale, even if the overlay has its own. A value off the
  // scale leaves y at 0.5.
  if (InMap(kGrtextOptY, GraphInfo.vertical, &value)) y = GraphInfo.vertical.Position(value);
  if (GraphInfo.kind == 1 && InMap(kGrtextOptX, GraphInfo.horizontal, &value)) {
    x = GraphInfo.horizontal.Position(value);
  }
  // Entries apply only to kind 0, the kind GRAPH sets; X values need kind 1.
  if (OptionGiven(kGrtextOptEnt) && GraphInfo.kind == 0) {
    const long entry = long(OptionInteger(kGrtextOptEnt));
    if (entry >= GraphInfo.first && entry <= GraphInfo.last) x = EntryPosition(entry);
  }
  const int align = int(OptionInteger(kGrtextOptAli));
  const int background = (OptionInteger(kGrtextOptBox) != 0 ? kBoxedBackground : 0) +
                         (OptionInteger(kGrtextOptTra) != 0 ? kTransparent : 0);
  const double alignedX = align == 2 ? kFar : (align == 3 ? kNear : 0.5);
  int units = align, tens = int(OptionInteger(kGrtextOptVal)), added = background;
  switch (OptionGiven(kGrtextOptPos) ? int(OptionInteger(kGrtextOptPos)) : 0) {
    case kUpLeft: x = kNear, y = kFar, units = 3, tens = 2; break;
    case kUpRight: x = kFar, y = kFar, units = 4, tens = 2; break;
    case kLowLeft: x = kNear, y = kNear, units = 3, tens = 3; break;
    case kLowRight: x = kFar, y = kNear, units = 4, tens = 3; break;
    // The side and top or bottom bands replace the background code, so the box and transparency
    // options have no effect there.
    case kRightSide: x = kFar, y = 0.5, units = 4, tens = 1, added = kSideBand; break;
    case kBottom: x = alignedX, y = kNear, tens = 3, added = kTopBand; break;
    case kLeftSide: x = kNear, y = 0.5, units = 3, tens = 1, added = kSideBand; break;
    case kTop: x = alignedX, y = kFar, tens = 2, added = kTopBand; break;
    default: {
      double direction = 0;
      if (!ValidRealOption(kGrtextOptDir, &direction)) break;
      // Directions run clockwise from straight up: 0 moves the text up, 90 moves it right.
      const double theta = (90 - direction) * M_PI / 180, c = std::cos(theta), s = std::sin(theta);
      x += kStep * c;
      y += kStep * s;
      // The limits sit just below 0.5 so that rounding cannot change the result at 30 or 60
      // degrees.
      units = c > 0.49999999 ? 3 : (c < -0.4999999 ? 2 : 1);
      tens = s > 0.49999999 ? 3 : (s < -0.4999999 ? 2 : 1);
      break;
    }
  }
  // For example, the upper left corner with a box gives 3 + 20 + 100 = 123.
  doc->recorder->TextPlace(text, FontCode(), units + 10 * tens + added, x, y);
}

}  // namespace zota
