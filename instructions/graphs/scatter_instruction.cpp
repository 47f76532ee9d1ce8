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

}  // namespace

void ScatterInstruction() {
  const bool hasX = OptionGiven(kScatterOptX) && OptionObject<MATRIX>(kScatterOptX) != nullptr;
  const bool hasY = OptionGiven(kScatterOptY) && OptionObject<MATRIX>(kScatterOptY) != nullptr;
  if (hasX != hasY) error(msg::kNeedBothXY);
  Pairs p;
  if (hasX) {
    PairsFromMatrices(p);
  } else {
    PairsFromCards(p, std::max<long>(long(ParamInteger(1, 1)), 0));
  }
  const long n = long(p.x.size());

  // The overlay group is the last pairs; the keyed ones all pairs or the main ones only.
  const int style = int(OptionInteger(kScatterOptSty));
  const int overlayStyle = OptionGiven(kScatterOptOve) ? int(OptionInteger(kScatterOptOve)) : 0;
  long overlay = 0;
  if (overlayStyle > 0)
    overlay = std::max(0L, std::min(long(OptionInteger(kScatterOptOvc)), n - 1));
  const bool overlayKeyed = OptionInteger(kScatterOptOvk) != 0;
  const long keyed = overlayKeyed ? n : n - overlay;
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
  const PlotDecorations decorations = ReadPlotDecorations(kSlots);
  if (n > 0) {
    p.range.open = 0;
    p.range.SMPLSetFromFRML(OptionObject<int64_t>(kScatterOptSmp));
    p.range.Validate();
  }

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
  const bool bar = style == scale::kScatterBar || overlayStyle == scale::kScatterBar;

  // The ranges: one vertical scale, or the overlay's own.
  double hLow = 0, hHigh = 0, vLow = 0, vHigh = 0, oLow = 0, oHigh = 0;
  const bool shared = overlay == 0 || OptionInteger(kScatterOptOvs) != 0;
  // The overlay group: the last pairs, in their own style.
  GRAPHINFO overlayInfo = info;
  overlayInfo.count = overlay;
  overlayInfo.styles = p.styles.data() + (n - overlay);
  overlayInfo.series.assign(p.x.begin() + (n - overlay), p.x.end());
  overlayInfo.ySeries.assign(p.y.begin() + (n - overlay), p.y.end());
  overlayInfo.scatterStyle = overlayStyle;
  if (shared) {
    const LOGICAL found = GraphScatterMaxMin(info, &hLow, &hHigh, &vLow, &vHigh, bar);
    GraphRangeOrEmpty(found, &vLow, &vHigh);
    if (!found) hLow = -1, hHigh = 1;
    info.count = n - overlay;
  } else {
    info.count = n - overlay;
    const LOGICAL found = GraphScatterMaxMin(info, &hLow, &hHigh, &vLow, &vHigh, bar);
    double ohLow = 0, ohHigh = 0;
    const LOGICAL overlayFound =
        GraphScatterMaxMin(overlayInfo, &ohLow, &ohHigh, &oLow, &oHigh, bar);
    if (found && overlayFound) {
      hLow = std::min(hLow, ohLow);
      hHigh = std::max(hHigh, ohHigh);
    } else if (overlayFound) {
      hLow = ohLow, hHigh = ohHigh, vLow = oLow, vHigh = oHigh;
    } else if (found) {
      oLow = vLow, oHigh = vHigh;
    } else {
      GraphRangeOrEmpty(FALSE, &vLow, &vHigh);
      hLow = oLow = -1, hHigh = oHigh = 1;
    }
    ValidRealOption(kScatterOptOma, &oHigh);
    ValidRealOption(kScatterOptOmi, &oLow);
  }
  ValidRealOption(kScatterOptVma, &vHigh);
  ValidRealOption(kScatterOptVmi, &vLow);
  ValidRealOption(kScatterOptHma, &hHigh);
  ValidRealOption(kScatterOptHmi, &hLow);

  GraphKey key;
  for (long i = 0; i < keyed; ++i) {
    key.labels.push_back(labels[size_t(i)].empty() ? nullptr : labels[size_t(i)].c_str());
    key.styles.push_back(p.styles[size_t(i)]);
  }
  key.secondCount = short(overlayKeyed ? overlay : 0);
  key.firstRep = KeyRepOfScatterStyle(style);
  key.secondRep = KeyRepOfScatterStyle(overlayStyle);

  GraphCommonSlots slots;
  slots.window = kScatterOptWin;
  slots.header = kScatterOptHea;
  slots.subheader = kScatterOptSub;
  slots.footer = kScatterOptFoo;
  slots.hLabel = kScatterOptHla;
  slots.vLabel = kScatterOptVla;
  slots.patterns = kScatterOptPat;
  slots.key = kScatterOptKey;
  slots.keyLabels = kScatterOptKla;
  slots.keyHeight = kScatterOptKhe;
  slots.keyWidth = kScatterOptKwi;
  slots.keyBox = kScatterOptKbo;
  slots.keySample = kScatterOptKsa;
  slots.box = kScatterOptBox;
  slots.frame = kScatterOptFra;
  slots.row = kScatterOptRow;
  slots.column = kScatterOptCol;
  slots.height = kScatterOptHei;
  slots.width = kScatterOptWid;
  const GraphCommonOptions options =
      ReadGraphCommonOptions(slots, long(ParamInteger(3, 0)), long(ParamInteger(2, 0)));
  GraphRecorder& recorder = BeginGraph(options);
  RecordHeaders(recorder, options);
  if (keyplace::Outside(options.key)) RecordGraphKey(recorder, options, key, options.key);

  const bool twoScales = !shared;
  const int vScale = PlotVerticalScale(kSlots);
  const char* overlayLabel = OptionGiven(kScatterOptOvl) ? OptionText(kScatterOptOvl) : nullptr;
  RecordAxisTitles(recorder, options, overlayLabel,
                   twoScales && overlayLabel != nullptr ? scale::kBoth : vScale);

  PlotAxes axes;
  MakePlotAxes(axes, kSlots, twoScales ? scale::kLeftPartial : vScale,
               bar ? scale::kHorizIndented : scale::kHorizontal);
  GRAPHMAP vertical = AxisMap(recorder, axes.vertical, &vLow, &vHigh, 0, 1, axes.vLog);
  GRAPHMAP horizontal = PlotMap(recorder, axes.horizontal, &hLow, &hHigh, bar ? 0.05 : 0,
                                bar ? 0.95 : 1, axes.hLog, !decorations.hasXLabels);
  AxisRequest overlayAxis;
  GRAPHMAP overlayMap = vertical;
  if (twoScales) {
    MakeAxisRequest(overlayAxis, -1, -1,
                    vScale == scale::kNone ? scale::kNone : scale::kRightPartial,
                    scale::kTickOutside, FALSE, axes.vLog);
    overlayMap = AxisMap(recorder, overlayAxis, &oLow, &oHigh, 0, 1, axes.vLog);
  }
  if (decorations.hasXLabels) {
    const TICKINFO& h = axes.horizontal.tick;
    recorder.DoAxisLabelingStringsSetup(h.position, h.scaleType, h.tickStyle, FALSE,
                                        long(decorations.xLabels.size()), decorations.xLabels);
  } else {
    axes.horizontal.tick.map = &horizontal;
    recorder.DoAxisLabelingTicks(axes.horizontal.tick);
  }
  axes.vertical.tick.map = &vertical;
  recorder.DoAxisLabelingTicks(axes.vertical.tick);
  if (twoScales) {
    overlayAxis.tick.map = &overlayMap;
    recorder.DoAxisLabelingTicks(overlayAxis.tick);
  }
  recorder.AxesAreDone();
  recorder.SetGraphFrame(options.frame);
  RecordPlotDecorations(recorder, decorations, horizontal, vertical);

  info.vertical = vertical;
  info.horizontal = horizontal;
  recorder.DrawScatterGraph(info);
  if (overlay > 0) {
    overlayInfo.vertical = overlayMap;
    overlayInfo.horizontal = horizontal;
    recorder.DrawScatterGraph(overlayInfo);
  }
  if (OptionGiven(kScatterOptFun) && OptionObject<void>(kScatterOptFun) != nullptr) {
    void* function = OptionObject<void>(kScatterOptFun);
    std::vector<double> xs(kFunctionPoints), ys(kFunctionPoints);
    for (int i = 0; i < kFunctionPoints; ++i) {
      xs[size_t(i)] = hLow + (hHigh - hLow) * double(i) * 0.001;
      ys[size_t(i)] = FunctionAt(function, xs[size_t(i)]);
    }
    GRAPHINFO curve;
    curve.mode = info.mode;
    curve.count = 1;
    curve.first = 1;
    curve.last = kFunctionPoints;
    curve.kind = 1;
    curve.scatterStyle = scale::kScatterLines;
    curve.series = {{xs.data(), 1, 1, kFunctionPoints}};
    curve.ySeries = {{ys.data(), 1, 1, kFunctionPoints}};
    curve.horizontal = horizontal;
    curve.vertical = vertical;
    recorder.DrawScatterGraph(curve);
  }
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
