// SCATTER: the pairs and their ranges, the two value axes (and the overlay's own vertical
// one), the decorations, the pairs drawn in their style, the function curve and the key.
#include "instructions/graphs/scatter_instruction.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/label.h"
#include "base/messages.h"
#include "instructions/graphs/graph_common.h"
#include "instructions/graphs/plot_axes.h"
#include "instructions/graphs/plot_cards.h"
#include "language/code/evalstack.h"
#include "language/eval/evaluator.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/tables/option_slots.h"
#include "language/tables/option_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

const PlotSlots kSlots = {kScatterOptVti, kScatterOptHti, kScatterOptVlo, kScatterOptHlo,
                          kScatterOptVpi, kScatterOptHpi, kScatterOptVsc, kScatterOptHsc,
                          kScatterOptExt, kScatterOptAxi, kScatterOptXla, kScatterOptHgr,
                          kScatterOptVgr, kScatterOptHsh, kScatterOptVsh, kScatterOptLin};

const ETYPECODE kPairCardTemplate[] = {kTypeSeriesReal, kTypeSeriesReal, argtype::kStartEndPair,
                                       kTypeInteger, kTypeLabel, 0};

// The STYLE and OVERLAY choice for "NONE": nothing is drawn.
constexpr int kStyleNone = 9;
// The points of the FUN curve.
constexpr int kFunctionPoints = 1001;

// The key sample of a scatter style.
int KeyRepOfScatterStyle(int style) {
  switch (style) {
    case scale::kScatterSymbols: return scale::kRepSymbol;
    case scale::kScatterLines: case scale::kScatterSpike: case scale::kScatterStep:
      return scale::kRepLine;
    case 0: case kStyleNone: return scale::kRepLabel;
    default: return scale::kRepPaint;
  }
}

// The pairs of a graph: x and y entries, style numbers, and what the cards gave: a style
// (0: none), a key label (empty: none) and the y series' name.
struct Pairs {
  std::vector<SeriesEntry> x, y;
  std::vector<int16_t> styles;
  std::vector<int> cardStyles;
  std::vector<std::string> cardLabels, yNames;
  RANGE range;
};

// The matrix form: column j of X against column j of Y over the rows both have.
void PairsFromMatrices(Pairs& p) {
  auto* xm = OptionObject<MATRIX>(kScatterOptX);
  auto* ym = OptionObject<MATRIX>(kScatterOptY);
  long xRows = 0, xColumns = 0, yRows = 0, yColumns = 0;
  const auto* x = static_cast<const double*>(xm->Use(&xRows, &xColumns));
  const auto* y = static_cast<const double*>(ym->Use(&yRows, &yColumns));
  if (xColumns != 1 && yColumns != 1 && xColumns != yColumns)
    error(msg::kXYColumnsMismatch, xColumns, yColumns);
  const long pairs = std::max(xColumns, yColumns), n = std::min(xRows, yRows);
  // Entry t (from 1) of a column is its row t.
  for (long j = 0; j < pairs; ++j) {
    p.x.push_back({x + (xColumns == 1 ? 0 : j) * xRows, 1, 1, n});
    p.y.push_back({y + (yColumns == 1 ? 0 : j) * yRows, 1, 1, n});
  }
  p.range = RANGE(1, n);
}

// The card form: one pair a card, its range from the card, completed from both series.
void PairsFromCards(Pairs& p, long count) {
  p.range.MakeEmpty();
  for (long i = 0; i < count; ++i) {
    int64_t v[6] = {};
    ETYPECODE t[6] = {};
    SuppCardTemplate(i, kPairCardTemplate, v, t);
    SERIES* xs = CardSeries(v[0], t[0], "SCATTER");
    SERIES* ys = CardSeries(v[1], t[1], "SCATTER");
    RANGE r(t[2] != 0 ? v[2] : kEntryNotGiven, t[3] != 0 ? v[3] : kEntryNotGiven);
    r.open = 1;
    r.RefineFromSeriesLag(xs, 0);
    r.RefineFromSeriesLag(ys, 0);
    SERIES::ExtendRange(xs, r, "Using");
    SERIES::ExtendRange(ys, r, "Using");
    p.x.push_back(GraphSeriesEntry(xs, r));
    p.y.push_back(GraphSeriesEntry(ys, r));
    WidenGraphRange(p.range, r);
    p.cardStyles.push_back(t[4] != 0 ? int(v[4]) : 0);
    char label[kLabelLength + 1] = "";
    if (t[5] != 0 && v[5] != 0) LabelToString(label, *reinterpret_cast<const LABEL*>(v[5]));
    p.cardLabels.emplace_back(label);
    p.yNames.emplace_back(std::string(SeriesNameOf(ys)).substr(0, kLabelLength));
  }
}

// The vertical or horizontal map of a range, logarithmic with a log base above 1.
GRAPHMAP PlotMap(GraphRecorder& recorder, AxisRequest& request, double* low, double* high,
                 double lowEnd, double highEnd, double logBase, bool adjust) {
  if (adjust) return AxisMap(recorder, request, low, high, lowEnd, highEnd, logBase);
  return GRAPHMAP::Linear(lowEnd, highEnd, *low, *high);
}

// The user function of FUN at x.
double FunctionAt(void* function, double x) {
  EVALSTACKTYPE args[1] = {};
  args[0].type = kTypeReal;
  args[0].real = x;
  if (userFunctionCall == nullptr) error(msg::kNotAvailable, "FUNCTION");
  userFunctionCall(function, 1, args);
  if (args[0].type == kTypeInteger) return double(args[0].integer);
  return args[0].type == kTypeReal ? args[0].real : missing;
}

const GraphCommonSlots kCommonSlots = [] {
  GraphCommonSlots s;
  s.window = kScatterOptWin;
  s.header = kScatterOptHea;
  s.subheader = kScatterOptSub;
  s.footer = kScatterOptFoo;
  s.hLabel = kScatterOptHla;
  s.vLabel = kScatterOptVla;
  s.patterns = kScatterOptPat;
  s.key = kScatterOptKey;
  s.keyLabels = kScatterOptKla;
  s.keyHeight = kScatterOptKhe;
  s.keyWidth = kScatterOptKwi;
  s.keyBox = kScatterOptKbo;
  s.keySample = kScatterOptKsa;
  s.box = kScatterOptBox;
  s.frame = kScatterOptFra;
  s.row = kScatterOptRow;
  s.column = kScatterOptCol;
  s.height = kScatterOptHei;
  s.width = kScatterOptWid;
  return s;
}();

// The pairs from X and Y, or else from the cards.
Pairs ReadPairs() {
  const bool hasX = OptionGiven(kScatterOptX) && OptionObject<MATRIX>(kScatterOptX) != nullptr;
  const bool hasY = OptionGiven(kScatterOptY) && OptionObject<MATRIX>(kScatterOptY) != nullptr;
  if (hasX != hasY) error(msg::kNeedBothXY);
  Pairs p;
  if (hasX) {
    PairsFromMatrices(p);
  } else {
    PairsFromCards(p, std::max<long>(long(ParamInteger(1, 1)), 0));
  }
  return p;
}

// The styles and the overlay group of n pairs.
struct ScatterStyles {
  int style = 0, overlayStyle = 0;
  long overlay = 0;           // the last pairs, in the overlay style
  bool overlayKeyed = false;  // the key names the overlay group too
  long keyed = 0;             // the pairs the key names, from the first
};

// The overlay group is the last pairs; the keyed ones all pairs or the main ones only.
ScatterStyles ReadScatterStyles(long n) {
  ScatterStyles s;
  s.style = int(OptionInteger(kScatterOptSty));
  s.overlayStyle = OptionGiven(kScatterOptOve) ? int(OptionInteger(kScatterOptOve)) : 0;
  if (s.overlayStyle > 0)
    s.overlay = std::max(0L, std::min(long(OptionInteger(kScatterOptOvc)), n - 1));
  s.overlayKeyed = OptionInteger(kScatterOptOvk) != 0;
  s.keyed = s.overlayKeyed ? n : n - s.overlay;
  return s;
}

// Each pair's style number (its card's, SYM's, or its place) and each keyed pair's label
// (its card's, KLA's, or its y series' name when it came from a card).
std::vector<std::string> PairStylesAndLabels(Pairs& p, long n, long keyed) {
  const std::vector<std::string> kla = StringVectorOption(kScatterOptKla);
  if (OptionGiven(kScatterOptKla) && long(kla.size()) < keyed)
    error(msg::kWrongDimensions, keyed, 1L, 1L, long(kla.size()));
  const std::vector<double> sym = RealVectorOption(kScatterOptSym);
  if (OptionGiven(kScatterOptSym) && long(sym.size()) < n)
    error(msg::kWrongDimensions, n, 1L, 1L, long(sym.size()));
  std::vector<std::string> labels(static_cast<size_t>(keyed));
  for (long i = 0; i < n; ++i) {
    const int card = i < long(p.cardStyles.size()) ? p.cardStyles[size_t(i)] : 0;
    p.styles.push_back(int16_t(card != 0 ? card : (!sym.empty() ? long(sym[size_t(i)]) : i + 1)));
    if (i >= keyed) continue;
    const bool fromCard = i < long(p.cardLabels.size());
    if (fromCard && !p.cardLabels[size_t(i)].empty()) {
      labels[size_t(i)] = p.cardLabels[size_t(i)];
    } else if (!kla.empty()) {
      labels[size_t(i)] = kla[size_t(i)];
    } else if (fromCard) {
      labels[size_t(i)] = p.yNames[size_t(i)];
    }
  }
  return labels;
}

// The graph of all n pairs over the graph range, in the main style.
GRAPHINFO ScatterGraphInfo(const Pairs& p, long n, int style) {
  GRAPHINFO info;
  info.mode = GENERALMODE{OptionInteger(kScatterOptPat) != 0 ? 0 : 1};
  info.count = n;
  info.first = long(p.range.start);
  info.last = long(p.range.end);
  info.mask = p.range.smpl;
  info.maskFirst = 0;
  info.maskLast = info.last;
  info.styles = p.styles.data();
  info.series = p.x;
  info.ySeries = p.y;
  info.kind = 1;
  info.scatterStyle = style;
  return info;
}

// The overlay group of info: its last pairs, in their own style.
GRAPHINFO OverlayGraphInfo(const GRAPHINFO& info, const Pairs& p, long n,
                           const ScatterStyles& s) {
  GRAPHINFO overlayInfo = info;
  overlayInfo.count = s.overlay;
  overlayInfo.styles = p.styles.data() + (n - s.overlay);
  overlayInfo.series.assign(p.x.begin() + (n - s.overlay), p.x.end());
  overlayInfo.ySeries.assign(p.y.begin() + (n - s.overlay), p.y.end());
  overlayInfo.scatterStyle = s.overlayStyle;
  return overlayInfo;
}

// The horizontal, the vertical and the overlay's vertical range, as the options bound them.
struct ScatterRanges {
  double hLow = 0, hHigh = 0, vLow = 0, vHigh = 0, oLow = 0, oHigh = 0;
};

// One vertical scale for every pair when shared, or the overlay's own; info is left with the
// main pairs only.
ScatterRanges FindScatterRanges(GRAPHINFO& info, const GRAPHINFO& overlayInfo, long n,
                                long overlay, bool shared, bool bar) {
  ScatterRanges r;
  if (shared) {
    const LOGICAL found = GraphScatterMaxMin(info, &r.hLow, &r.hHigh, &r.vLow, &r.vHigh, bar);
    // No pair to draw is an error, as a series with no data is.
    if (!found) error(msg::kNoUsableEntries);
    info.count = n - overlay;
  } else {
    info.count = n - overlay;
    const LOGICAL found = GraphScatterMaxMin(info, &r.hLow, &r.hHigh, &r.vLow, &r.vHigh, bar);
    double ohLow = 0, ohHigh = 0;
    const LOGICAL overlayFound =
        GraphScatterMaxMin(overlayInfo, &ohLow, &ohHigh, &r.oLow, &r.oHigh, bar);
    if (found && overlayFound) {
      r.hLow = std::min(r.hLow, ohLow);
      r.hHigh = std::max(r.hHigh, ohHigh);
    } else if (overlayFound) {
      r.hLow = ohLow, r.hHigh = ohHigh, r.vLow = r.oLow, r.vHigh = r.oHigh;
    } else if (found) {
      r.oLow = r.vLow, r.oHigh = r.vHigh;
    } else {
      error(msg::kNoUsableEntries);
    }
    ValidRealOption(kScatterOptOma, &r.oHigh);
    ValidRealOption(kScatterOptOmi, &r.oLow);
  }
  ValidRealOption(kScatterOptVma, &r.vHigh);
  ValidRealOption(kScatterOptVmi, &r.vLow);
  ValidRealOption(kScatterOptHma, &r.hHigh);
  ValidRealOption(kScatterOptHmi, &r.hLow);
  return r;
}

// The key: the keyed pairs' labels and styles, the overlay group second when keyed.
GraphKey ScatterKey(const std::vector<std::string>& labels, const Pairs& p,
                    const ScatterStyles& s) {
  GraphKey key;
  for (long i = 0; i < s.keyed; ++i) {
    key.labels.push_back(labels[size_t(i)].empty() ? nullptr : labels[size_t(i)].c_str());
    key.styles.push_back(p.styles[size_t(i)]);
  }
  key.secondCount = short(s.overlayKeyed ? s.overlay : 0);
  key.firstRep = KeyRepOfScatterStyle(s.style);
  key.secondRep = KeyRepOfScatterStyle(s.overlayStyle);
  return key;
}

// The maps of the axes; they stay in place while the graph is drawn.
struct ScatterMaps {
  GRAPHMAP vertical, horizontal, overlay;
};

// The axis titles, the axes (with the overlay's own on the right when its scale is not
// shared) and the decorations; the ranges become the axes' ends.
void RecordScatterAxes(GraphRecorder& recorder, const GraphCommonOptions& options,
                       const PlotDecorations& decorations, bool twoScales, bool bar,
                       ScatterRanges& r, ScatterMaps& maps) {
  const int vScale = PlotVerticalScale(kSlots);
  const char* overlayLabel = OptionGiven(kScatterOptOvl) ? OptionText(kScatterOptOvl) : nullptr;
  RecordAxisTitles(recorder, options, overlayLabel,
                   twoScales && overlayLabel != nullptr ? scale::kBoth : vScale);

  PlotAxes axes;
  MakePlotAxes(axes, kSlots, twoScales ? scale::kLeftPartial : vScale,
               bar ? scale::kHorizIndented : scale::kHorizontal);
  maps.vertical = AxisMap(recorder, axes.vertical, &r.vLow, &r.vHigh, 0, 1, axes.vLog);
  maps.horizontal = PlotMap(recorder, axes.horizontal, &r.hLow, &r.hHigh, bar ? 0.05 : 0,
                            bar ? 0.95 : 1, axes.hLog, !decorations.hasXLabels);
  AxisRequest overlayAxis;
  maps.overlay = maps.vertical;
  if (twoScales) {
    MakeAxisRequest(overlayAxis, -1, -1,
                    vScale == scale::kNone ? scale::kNone : scale::kRightPartial,
                    scale::kTickOutside, FALSE, axes.vLog);
    maps.overlay = AxisMap(recorder, overlayAxis, &r.oLow, &r.oHigh, 0, 1, axes.vLog);
  }
  if (decorations.hasXLabels) {
    const TICKINFO& h = axes.horizontal.tick;
    recorder.DoAxisLabelingStringsSetup(h.position, h.scaleType, h.tickStyle, FALSE,
                                        long(decorations.xLabels.size()), decorations.xLabels);
  } else {
    axes.horizontal.tick.map = &maps.horizontal;
    recorder.DoAxisLabelingTicks(axes.horizontal.tick);
  }
  axes.vertical.tick.map = &maps.vertical;
  recorder.DoAxisLabelingTicks(axes.vertical.tick);
  if (twoScales) {
    overlayAxis.tick.map = &maps.overlay;
    recorder.DoAxisLabelingTicks(overlayAxis.tick);
  }
  recorder.AxesAreDone();
  recorder.SetGraphFrame(options.frame);
  RecordPlotDecorations(recorder, decorations, maps.horizontal, maps.vertical);
}

// The FUN curve over the horizontal range, as lines.
void DrawFunctionCurve(GraphRecorder& recorder, void* function, GENERALMODE mode,
                       const ScatterRanges& r, const ScatterMaps& maps) {
  std::vector<double> xs(kFunctionPoints), ys(kFunctionPoints);
  for (int i = 0; i < kFunctionPoints; ++i) {
    xs[size_t(i)] = r.hLow + (r.hHigh - r.hLow) * double(i) * 0.001;
    ys[size_t(i)] = FunctionAt(function, xs[size_t(i)]);
  }
  GRAPHINFO curve;
  curve.mode = mode;
  curve.count = 1;
  curve.first = 1;
  curve.last = kFunctionPoints;
  curve.kind = 1;
  curve.scatterStyle = scale::kScatterLines;
  curve.series = {{xs.data(), 1, 1, kFunctionPoints}};
  curve.ySeries = {{ys.data(), 1, 1, kFunctionPoints}};
  curve.horizontal = maps.horizontal;
  curve.vertical = maps.vertical;
  recorder.DrawScatterGraph(curve);
}

}  // namespace

void ScatterInstruction() {
  Pairs p = ReadPairs();
  const long n = long(p.x.size());
  const ScatterStyles s = ReadScatterStyles(n);
  const std::vector<std::string> labels = PairStylesAndLabels(p, n, s.keyed);
  const PlotDecorations decorations = ReadPlotDecorations(kSlots);
  if (n > 0) {
    p.range.open = 0;
    p.range.SMPLSetFromFRML(OptionObject<int64_t>(kScatterOptSmp));
    p.range.Validate();
  }

  GRAPHINFO info = ScatterGraphInfo(p, n, s.style);
  const bool bar = s.style == scale::kScatterBar || s.overlayStyle == scale::kScatterBar;
  const bool shared = s.overlay == 0 || OptionInteger(kScatterOptOvs) != 0;
  GRAPHINFO overlayInfo = OverlayGraphInfo(info, p, n, s);
  ScatterRanges ranges = FindScatterRanges(info, overlayInfo, n, s.overlay, shared, bar);
  const GraphKey key = ScatterKey(labels, p, s);

  const GraphCommonOptions options =
      ReadGraphCommonOptions(kCommonSlots, long(ParamInteger(3, 0)), long(ParamInteger(2, 0)));
  GraphRecorder& recorder = BeginGraph(options);
  RecordHeaders(recorder, options);
  if (keyplace::Outside(options.key)) RecordGraphKey(recorder, options, key, options.key);
  ScatterMaps maps;
  RecordScatterAxes(recorder, options, decorations, !shared, bar, ranges, maps);

  info.vertical = maps.vertical;
  info.horizontal = maps.horizontal;
  recorder.DrawScatterGraph(info);
  if (s.overlay > 0) {
    overlayInfo.vertical = maps.overlay;
    overlayInfo.horizontal = maps.horizontal;
    recorder.DrawScatterGraph(overlayInfo);
  }
  if (OptionGiven(kScatterOptFun) && OptionObject<void>(kScatterOptFun) != nullptr)
    DrawFunctionCurve(recorder, OptionObject<void>(kScatterOptFun), info.mode, ranges, maps);
  if (keyplace::Inside(options.key)) RecordGraphKey(recorder, options, key, options.key);
  // What GRTEXT reads of the graph outlives the instruction; its temporary arrays do not.
  GraphRange = p.range;
  GraphRange.smpl = nullptr;
  GraphInfo = info;
  GraphInfo.count = n;
  GraphInfo.styles = nullptr;
  GraphInfo.mask = nullptr;
  EndGraph();
}

}  // namespace zota
