// Playback of numeric axes. The records carry label texts and places; the player measures
// the texts and moves the sides of its work rectangle to make room: vaxis_init fixes the
// left and right, the horizontal axis the bottom and top, and the vertical axes are then
// drawn between them.
#include <algorithm>
#include <cmath>

#include "graphics/graph_ops.h"
#include "graphics/player.h"

namespace zota {

namespace {
// The widest label a common scale across the panes of a page must leave room for.
constexpr const char* kStandardWidthLabel = "-10000.0";

void AxisLine(GraphPlayer& p) { p.LineChoice(0, GENERALMODE(0), 0); }
void GridLine(GraphPlayer& p) { p.LineChoice(-1, GENERALMODE(0), 0); }

// A label with each digit made a 0: the ends of an axis stand for every label of its one
// format, which differ from them only in their digits.
std::string DigitForm(std::string text) {
  for (char& c : text) {
    if (c >= '0' && c <= '9') c = '0';
  }
  return text;
}

// The widest of the labels as measured.
double Widest(GraphPlayer& p, const std::vector<std::string>& labels) {
  double w = 0;
  for (const std::string& label : labels) w = std::max(w, p.Measure(label).width);
  return w;
}

// Whether a label centred at c with half extent h overlaps one already drawn.
bool Overlaps(const std::vector<std::pair<double, double>>& drawn, double c, double h) {
  for (const auto& [at, half] : drawn) {
    if (std::fabs(c - at) < h + half) return true;
  }
  return false;
}

// Thinning step: every k-th label is drawn when the spacing is below the room one needs.
long ThinningStep(double spacing, double room) {
  if (spacing > room) return 1;
  if (!(spacing > 0)) return 1;
  const double k = std::trunc(room / spacing) + 1;
  return k < 1e9 ? long(k) : 1000000000L;
}
}  // namespace

void GraphPlayer::ApplyFont(const FontRecord& font, ORIENTATION orientation) {
  FontSetFace(font.face.c_str());
  FontSetStyle((font.code >> 8) & 1, (font.code >> 9) & 1);
  FontSetSize(short(font.code & 0xFF));
  FontSetOrientation(orientation);
  fontCode = font.code;
}

void GraphPlayer::PlayVAxisInit(const VAxisInitRecord& r) {
  ApplyFont(r.font);
  double W = 0;
  for (const std::string& end : {r.lowest, r.highest}) {
    W = std::max({W, Measure(end).width, Measure(DigitForm(end)).width});
  }
  if (r.standardize) W = std::max(W, Measure(kStandardWidthLabel).width);
  const TEXTGRID zeros = Measure("000");
  verticalTick = zeros.height * 0.5;
  horizontalTick = zeros.width / 3;
  const double g = r.tickStyle == scale::kTickOutside ? 2 * horizontalTick : horizontalTick;
  const int p = r.position & 0xFFFF;
  if (p == scale::kRightPartial) {
    work.right = 1 - W - g;
    return;
  }
  work.left = scale::OnLeft(p) ? W + g : 0;
  if (p != scale::kLeftPartial) work.right = scale::OnRight(p) ? 1 - W - g : 1;
}

void GraphPlayer::PlayAxis(int code, const AxisRecord& r) {
  ApplyFont(r.font);
  switch (code) {
    case gop::kVAxisDraw: DoVerticalAxisLabeling(r); break;
    case gop::kHAxisDraw: DoHorizontalAxisLabeling(r); break;
    case gop::kVAxisDrawUser: DoVerticalAxisUserLabeling(r); break;
    default: DoHorizontalAxisUserLabeling(r); break;
  }
}

void GraphPlayer::DoVerticalAxisLabeling(const AxisRecord& r) {
  const TEXTGRID first = Measure(r.first);
  const double W = std::max({first.width, Measure(r.last).width, Widest(*this, r.labels)});
  const double H = work.top - work.bottom;
  const bool partial = scale::IsPartial(r.position);
  const double y0 = partial ? work.bottom + r.bandStart * H : work.bottom;
  const double span = partial ? r.bandLength * H : H;
  AxisLine(*this);
  const double g = r.tickStyle == scale::kTickOutside ? 2 * horizontalTick : horizontalTick;
  const double t = horizontalTick;
  const long n = r.intervals;
  const long k = n > 0 ? ThinningStep(span / n, 1.25 * first.height) : 1;
  const int p = scale::Low12(r.position);
  for (long i = 0; n >= 0 && i <= n && p != scale::kNone; ++i) {
    const double y = n > 0 ? double(i) * span / n + y0 : y0;
    if (i % k == 0 && size_t(i) < r.labels.size()) {
      const char* label = r.labels[size_t(i)].c_str();
      if (scale::OnLeft(p)) DrawString(label, justify::kRight, justify::kCentre, 2, {work.left - g, y});
      if (scale::OnRight(p)) {
        DrawString(label, justify::kRight, justify::kCentre, 2, {work.right + g + W, y});
      }
    }
    const bool inner = i > 0 && i < n;
    if (r.tickStyle == scale::kTickOutside || (r.tickStyle == scale::kTickInside && inner)) {
      const double out = r.tickStyle == scale::kTickOutside ? -t : t;
      if (scale::OnLeft(p)) {
        AxisLine(*this);
        Stroke({work.left, y}, {work.left + out, y});
      }
      if (scale::OnRight(p)) {
        AxisLine(*this);
        Stroke({work.right, y}, {work.right - out, y});
      }
    } else if (r.tickStyle == scale::kTickExtended && inner) {
      GridLine(*this);
      Stroke({work.left, y}, {work.right, y});
    }
  }
  if (r.zero == 1) {
    const double y = work.bottom + r.zeroAt * (work.top - work.bottom);
    AxisLine(*this);
    Stroke({work.left, y}, {work.right, y});
  }
}

namespace {
struct HorizontalFrame {
  double d, width, x0;
};

HorizontalFrame HorizontalPlace(const GraphPlayer& p, int scaleType) {
  const double W = p.work.right - p.work.left;
  const double d = scaleType == scale::kHorizIndented ? W / 20 : 0;
  return {d, W - 2 * d, p.work.left + d};
}

// Sets the bottom and top for the labels' depth.
void ReserveDepth(GraphPlayer& p, const AxisRecord& r, double textHeight) {
  const double D = textHeight * (r.scaleType == scale::kHorizIndented ? 1.0 : 1.5) +
                   (r.tickStyle == scale::kTickOutside ? p.verticalTick : p.verticalTick / 2);
  const int pos = scale::Low12(r.position);
  p.work.top = pos == scale::kRightTop || pos == scale::kBoth ? 1 - D : 1;
  p.work.bottom = pos == scale::kLeftBottom || pos == scale::kBoth ? D : 0;
}

void HorizontalLabelAndTicks(GraphPlayer& p, const AxisRecord& r, const char* label, double x,
                             bool tickHere) {
  const int pos = scale::Low12(r.position);
  if (pos == scale::kNone) return;
  const bool bottom = pos == scale::kLeftBottom || pos == scale::kBoth;
  const bool top = pos == scale::kRightTop || pos == scale::kBoth;
  if (bottom && label[0] != 0) p.DrawString(label, justify::kCentre, justify::kBottom, 2, {x, 0});
  if (top && label[0] != 0) p.DrawString(label, justify::kCentre, justify::kTop, 2, {x, 1});
  const double v = p.verticalTick;
  if (r.tickStyle == scale::kTickOutside || (r.tickStyle == scale::kTickInside && tickHere)) {
    const double out = r.tickStyle == scale::kTickOutside ? -v : v;
    if (bottom) {
      AxisLine(p);
      p.Stroke({x, p.work.bottom}, {x, p.work.bottom + out});
    }
    if (top) {
      AxisLine(p);
      p.Stroke({x, p.work.top}, {x, p.work.top - out});
    }
  } else if (r.tickStyle == scale::kTickExtended && tickHere) {
    GridLine(p);
    p.Stroke({x, p.work.top}, {x, p.work.bottom});
  }
}

void HorizontalZeroLine(GraphPlayer& p, const AxisRecord& r) {
  if (r.zero != 1) return;
  const double x = p.work.left + r.zeroAt * (p.work.right - p.work.left);
  AxisLine(p);
  p.Stroke({x, p.work.top}, {x, p.work.bottom});
}
}  // namespace

void GraphPlayer::DoHorizontalAxisLabeling(const AxisRecord& r) {
  const TEXTGRID first = Measure(r.first);
  const double widest = std::max({first.width, Measure(r.last).width, Widest(*this, r.labels)});
  const long n = r.intervals;
  // The last label is centred on the right end of the axis: with nothing reserved to the
  // right (no axis there), room is made for its half, or the page's edge cuts it.
  if (scale::Low12(r.position) != scale::kNone && r.scaleType != scale::kHorizIndented && n > 0 &&
      size_t(n) < r.labels.size()) {
    const double half = Measure(r.labels[size_t(n)]).width / 2;
    if (work.right + half > 1) work.right = std::max(work.left, 1 - half);
  }
  const HorizontalFrame f = HorizontalPlace(*this, r.scaleType);
  ReserveDepth(*this, r, first.height);
  const long k = n > 0 ? ThinningStep(f.width / n, 2 * widest) : 1;
  AxisLine(*this);
  const bool indented = r.scaleType == scale::kHorizIndented;
  for (long i = 0; n >= 0 && i <= n; ++i) {
    if (i != 0 && i % k != 0) continue;
    if (size_t(i) >= r.labels.size()) break;
    const double x = n > 0 ? double(i) * f.width / n + f.x0 : f.x0;
    const bool end = i == 0 || i == n;
    HorizontalLabelAndTicks(*this, r, r.labels[size_t(i)].c_str(), x, !end || indented);
  }
  HorizontalZeroLine(*this, r);
}

void GraphPlayer::DoVerticalAxisUserLabeling(const AxisRecord& r) {
  const double H = work.top - work.bottom;
  const bool partial = scale::IsPartial(r.position);
  const double y0 = partial ? work.bottom + r.bandStart * H : work.bottom;
  const double span = partial ? r.bandLength * H : H;
  AxisLine(*this);
  const double g = r.tickStyle == scale::kTickOutside ? 2 * horizontalTick : horizontalTick;
  const double t = horizontalTick;
  const int p = scale::Low12(r.position);
  // Labels are drawn in their order; one that would overlap a label drawn before is left out.
  std::vector<std::pair<double, double>> drawn;
  const double half = Measure("0").height * 0.55;
  for (size_t i = 0; i < r.labels.size() && p != scale::kNone; ++i) {
    const double y = (i < r.places.size() ? r.places[i] : 0) * span + y0;
    const char* label = r.labels[i].c_str();
    if (!Overlaps(drawn, y, half)) {
      drawn.emplace_back(y, half);
      if (scale::OnLeft(p)) DrawString(label, justify::kRight, justify::kCentre, 2, {work.left - g, y});
      if (scale::OnRight(p)) DrawString(label, justify::kLeft, justify::kCentre, 2, {work.right + g, y});
    }
    if (r.tickStyle == scale::kTickOutside || r.tickStyle == scale::kTickInside) {
      const double out = r.tickStyle == scale::kTickOutside ? -t : t;
      if (scale::OnLeft(p)) {
        AxisLine(*this);
        Stroke({work.left, y}, {work.left + out, y});
      }
      if (scale::OnRight(p)) {
        AxisLine(*this);
        Stroke({work.right, y}, {work.right - out, y});
      }
    } else if (r.tickStyle == scale::kTickExtended) {
      GridLine(*this);
      Stroke({work.left, y}, {work.right, y});
    }
  }
}

void GraphPlayer::DoHorizontalAxisUserLabeling(const AxisRecord& r) {
  const double h = Measure("0").height;
  const HorizontalFrame f = HorizontalPlace(*this, r.scaleType);
  ReserveDepth(*this, r, h);
  AxisLine(*this);
  std::vector<std::pair<double, double>> drawn;
  const double gap = Measure("0").width;
  for (size_t i = 0; i < r.labels.size(); ++i) {
    const double x = (i < r.places.size() ? r.places[i] : 0) * f.width + f.x0;
    const double half = Measure(r.labels[i]).width / 2 + gap / 2;
    const bool room = !Overlaps(drawn, x, half);
    if (room) drawn.emplace_back(x, half);
    // A label without room is left out; its tick stays.
    HorizontalLabelAndTicks(*this, r, room ? r.labels[i].c_str() : "", x, true);
  }
}

}  // namespace zota
