// GRAPH: one time-series graph of one or more series against dates or entry numbers, in
// one of twelve styles, with an optional overlay group in another style and, if asked, on
// its own scale on the right. The handler lays the graph out through the recorder in a
// fixed order: headers, outside key, titles, axes, shading and grid, frame, grid lines,
// series, inside or attached key.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "instructions/graphs/graph_common.h"
#include "instructions/graphs/graph_instruction.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/tables/option_slots.h"
#include "language/tables/option_table.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/series_walk.h"

namespace zota {

namespace {

const GraphCommonSlots kSlots = [] {
  GraphCommonSlots s;
  s.window = kGraphOptWin;
  s.header = kGraphOptHea;
  s.subheader = kGraphOptSub;
  s.footer = kGraphOptFoo;
  s.hLabel = kGraphOptHla;
  s.vLabel = kGraphOptVla;
  s.patterns = kGraphOptPat;
  s.key = kGraphOptKey;
  s.keyLabels = kGraphOptKla;
  s.keyHeight = kGraphOptKhe;
  s.keyWidth = kGraphOptKwi;
  s.keyBox = kGraphOptKbo;
  s.keySample = kGraphOptKsa;
  s.box = kGraphOptBox;
  s.frame = kGraphOptFra;
  s.row = kGraphOptRow;
  s.column = kGraphOptCol;
  s.height = kGraphOptHei;
  s.width = kGraphOptWid;
  return s;
}();

// The card of one series: the series, an optional start and end, an optional style.
const ETYPECODE kGraphCardTemplate[] = {kTypeSeriesReal, argtype::kStartEndPair, kTypeInteger, 0};

bool IsBarStyle(int style) {
  return style == scale::kSimpleBar || style == scale::kStackedBar ||
         style == scale::kOverlappingBar || style == scale::kSpike;
}
// Stacked bars, high-low-close bars and fans are drawn entry by entry.
bool IsFamily2(int style) {
  return style == scale::kStackedBar || style == scale::kHighLowClose || style == scale::kFan;
}
int KeyRepresentation(int style) {
  if (style == scale::kLine || style == scale::kStep || style == scale::kSpike) return scale::kRepLine;
  if (style == scale::kSymbols) return scale::kRepSymbol;
  return scale::kRepPaint;
}

// The series of the graph with their ranges, style numbers and key labels.
struct GraphSeries {
  std::vector<SERIES*> series;
  std::vector<RANGE> ranges;
  std::vector<short> styles;
  std::vector<std::string> names;
};

void CheckCount(long needed, long have) {
  if (have < needed) error(msg::kWrongDimensions, needed, 1L, 1L, have);
}

SERIES* SeriesFromSER(MATRIX* array, long i, void** handles) {
  if (array->elementType == kTypeInteger) {
    SERIES* s = SERIES::GetHandle(static_cast<const int64_t*>(array->data)[i]);
    return s == SeriesNotGiven() ? nullptr : s;
  }
  return static_cast<SERIES*>(handles[i]);
}

void ReadSeries(GraphSeries& g, long n) {
  MATRIX* ser = OptionGiven(kGraphOptSer) ? OptionObject<MATRIX>(kGraphOptSer) : nullptr;
  std::vector<double> sym;
  if (OptionGiven(kGraphOptSym)) {
    sym = RealVectorOption(kGraphOptSym);
    CheckCount(n, long(sym.size()));
  }
  void** handles = nullptr;
  if (ser != nullptr && ser->elementType != kTypeInteger) {
    long rows = 0, cols = 0;
    ser->Use(&rows, &cols);
    handles = MatrixSeriesHandles(ser, rows, cols);
  }
  for (long i = 0; i < n; ++i) {
    SERIES* s = nullptr;
    RANGE range(kEntryNotGiven, kEntryNotGiven);
    short style = sym.empty() ? short(i + 1) : short(sym[size_t(i)]);
    if (ser != nullptr) {
      s = SeriesFromSER(ser, i, handles);
    } else {
      int64_t values[5] = {};
      ETYPECODE types[5] = {};
      SuppCardTemplate(i, kGraphCardTemplate, values, types);
      s = types[0] != 0 ? reinterpret_cast<SERIES*>(values[0]) : nullptr;
      if (s == SeriesNotGiven()) s = nullptr;
      if (types[1] != 0) range.start = values[1];
      if (types[2] != 0) range.end = values[2];
      if (types[3] != 0 && values[3] != 0) style = short(values[3]);
    }
    if (s == nullptr) ArgumentMissing("GRAPH", "series");
    range.open = 1;
    range.RefineFromSeriesLag(s, 0);
    SERIES::ExtendRange(s, range, "Using");
    g.series.push_back(s);
    g.ranges.push_back(range);
    g.styles.push_back(style);
    g.names.emplace_back(s->name);
  }
}

// The values of an entry expression over the graph's range, or empty when it has none or
// its first evaluation fails.
std::vector<double> EntryValues(int slot, const RANGE& range) {
  if (!OptionGiven(slot)) return {};
  auto* code = OptionObject<int64_t>(slot);
  if (code == nullptr || !FormulaPrepare(code)) return {};
  EvalTimeScope keep;
  double v = 0;
  if (FormulaValueAt(code, range.start, &v) == 0) return {};
  std::vector<double> values(size_t(range.Count()), missing);
  for (int64_t t = range.start; t <= range.end; ++t) {
    double x = missing;
    if (FormulaValueAt(code, t, &x) != 0) values[size_t(t - range.start)] = x;
  }
  return values;
}

// The series count, the styles and how the series split between the main group and the
// overlay.
struct GraphShape {
  long n = 1;
  int style = 1;
  int overlay = 0;
  long overlayCount = 0;
  long keyed = 0;
  short keySecond = 0;
};

GraphShape ReadGraphShape() {
  GraphShape shape;
  if (OptionGiven(kGraphOptSer) && OptionObject<MATRIX>(kGraphOptSer) != nullptr) {
    shape.n = ArrayElementCount(OptionObject<MATRIX>(kGraphOptSer));
  } else if (ParamGiven(1)) {
    shape.n = long(ParamInteger(1, 1));
  }
  const long n = shape.n;
  if (n < 1) ArgumentOutOfRange("series count", double(n), ">0");
  shape.style = std::max(int(OptionInteger(kGraphOptSty)), 1);
  shape.overlay = OptionGiven(kGraphOptOve) ? int(OptionInteger(kGraphOptOve)) : 0;
  if (shape.overlay > 0) shape.overlayCount = std::clamp<long>(long(OptionInteger(kGraphOptOvc)), 0, n - 1);
  const bool keyOverlay = OptionInteger(kGraphOptOvk) != 0;
  shape.keyed = keyOverlay ? n : n - shape.overlayCount;
  shape.keySecond = short(keyOverlay ? shape.overlayCount : 0);
  return shape;
}

// The graph's range: the union of the series' ranges, then the SMPL option.
RANGE GraphRangeOf(const GraphSeries& g) {
  RANGE range(kEntryNotGiven, kEntryNotGiven);
  for (const RANGE& r : g.ranges) {
    if (r.IsEmpty() || r.end < r.start) continue;
    if (range.start == kEntryNotGiven || r.start < range.start) range.start = r.start;
    if (range.end == kEntryNotGiven || r.end > range.end) range.end = r.end;
  }
  if (range.start != kEntryNotGiven) range.SMPLSetFromFRML(OptionObject<int64_t>(kGraphOptSmp));
  range.Validate();
  return range;
}

void FillGraphInfo(GRAPHINFO& info, const GraphCommonOptions& options, const GraphSeries& g,
                   const RANGE& range, long n, int style) {
  info = GRAPHINFO{};
  info.mode = options.mode;
  info.count = n;
  info.first = long(range.start);
  info.last = long(range.end);
  if (range.smpl != nullptr) {
    info.mask = range.smpl + range.start;
    info.maskFirst = long(range.start);
    info.maskLast = long(range.end);
  }
  info.styles = g.styles.data();
  for (long i = 0; i < n; ++i) {
    SeriesEntry e;
    e.data = reinterpret_cast<const double*>(g.series[size_t(i)]->Data());
    e.dataFirst = 0;
    e.first = long(g.ranges[size_t(i)].start);
    e.last = long(g.ranges[size_t(i)].end);
    info.series.push_back(e);
  }
  info.kind = 0;
  info.lineStyle = style;
  info.barType = scale::kEither;
}

// The vertical extents of the main group and of the overlay, and whether the overlay has a
// scale of its own on the right.
struct GraphScales {
  double ovr = 1;
  bool shared = false;
  bool ownScale = false;
  double low = 0, high = 0;
  double oLow = 0, oHigh = 0;
};

GraphScales FindScales(GRAPHINFO& info, GRAPHINFO& overlayInfo, const GraphSeries& g,
                       const GraphShape& shape) {
  const long n = shape.n, overlayCount = shape.overlayCount;
  GraphScales sc;
  // The main group's range.
  ValidRealOption(kGraphOptOvr, &sc.ovr);
  if (sc.ovr < 0 || sc.ovr > 1) sc.ovr = 1;
  sc.shared = overlayCount > 0 && OptionInteger(kGraphOptOvs) != 0 && sc.ovr == 1;
  sc.ownScale = overlayCount > 0 && !sc.shared;
  if (!sc.shared && overlayCount > 0) info.count = n - overlayCount;
  // A group with nothing to draw is an error, as a series with no data is: a graph of an
  // empty scale would be a run that went on as though it had drawn something.
  if (!GraphFindMaxMin(info, &sc.low, &sc.high)) error(msg::kNoUsableEntries);
  info.count = n - overlayCount;
  double given;
  if (ValidRealOption(kGraphOptMax, &given)) sc.high = given;
  if (ValidRealOption(kGraphOptMin, &given)) sc.low = given;
  if (IsBarStyle(shape.style) || (sc.shared && IsBarStyle(shape.overlay))) {
    sc.low = std::min(sc.low, 0.0);
    sc.high = std::max(sc.high, 0.0);
  }

  // The overlay's own range.
  overlayInfo = info;
  overlayInfo.count = overlayCount;
  overlayInfo.series.assign(info.series.begin() + (n - overlayCount), info.series.end());
  overlayInfo.styles = g.styles.data() + (n - overlayCount);
  overlayInfo.lineStyle = shape.overlay;
  if (sc.ownScale) {
    if (!GraphFindMaxMin(overlayInfo, &sc.oLow, &sc.oHigh)) error(msg::kNoUsableEntries);
    if (ValidRealOption(kGraphOptOma, &given)) sc.oHigh = given;
    if (ValidRealOption(kGraphOptOmi, &given)) sc.oLow = given;
    if (IsBarStyle(shape.overlay)) {
      sc.oLow = std::min(sc.oLow, 0.0);
      sc.oHigh = std::max(sc.oHigh, 0.0);
    }
  }
  return sc;
}

// The key of the keyed series; key.labels points into labels, which outlives it.
void BuildKey(GraphKey& key, std::vector<std::string>& labels, const GraphCommonOptions& options,
              const GraphSeries& g, const GraphShape& shape) {
  const long keyed = shape.keyed;
  const bool keySample = OptionInteger(kGraphOptKsa) != 0;
  key.firstRep = keySample ? KeyRepresentation(shape.style) : scale::kRepLabel;
  key.secondRep = keySample && shape.overlay > 0 ? KeyRepresentation(shape.overlay) : scale::kRepLabel;
  key.secondCount = shape.keySecond;
  labels.assign(static_cast<size_t>(keyed), std::string());
  for (long i = 0; i < keyed; ++i)
    labels[size_t(i)] = options.hasKeyLabels ? options.keyLabels[size_t(i)] : g.names[size_t(i)];
  for (long i = 0; i < keyed; ++i) {
    key.labels.push_back(labels[size_t(i)].c_str());
    key.styles.push_back(g.styles[size_t(i)]);
  }
}

// The vertical axes and their maps; each request's ticks point at its group's map.
void RecordVerticalAxes(GraphRecorder& recorder, GRAPHINFO& info, GRAPHINFO& overlayInfo,
                        GraphScales& sc, int scalePosition, AxisRequest& mainAxis,
                        AxisRequest& overlayAxis) {
  double logBase = 1;
  if (ValidRealOption(kGraphOptLog, &logBase) && logBase < 1) logBase = 1;
  const int tickStyle = OptionInteger(kGraphOptExt) != 0 ? scale::kTickExtended : scale::kTickOutside;
  MakeAxisRequest(mainAxis, kGraphOptVti, kGraphOptPic, sc.ownScale ? scale::kLeftPartial : scalePosition,
                  tickStyle, OptionInteger(kGraphOptAxi) != 0 ? TRUE : FALSE, logBase);
  info.vertical = AxisMap(recorder, mainAxis, &sc.low, &sc.high, 0, sc.ownScale ? sc.ovr : 1, logBase);
  mainAxis.tick.map = &info.vertical;
  if (sc.ownScale) {
    MakeAxisRequest(overlayAxis, -1, kGraphOptPic,
                    scalePosition == scale::kNone ? scale::kNone : scale::kRightPartial, tickStyle,
                    FALSE, logBase);
    overlayInfo.vertical = AxisMap(recorder, overlayAxis, &sc.oLow, &sc.oHigh, 1 - sc.ovr, 1, logBase);
    overlayAxis.tick.map = &overlayInfo.vertical;
  } else {
    overlayInfo.vertical = info.vertical;
  }
}

// The horizontal axis: the XLABELS strings, or dates, or entry numbers.
void RecordHorizontalAxis(GraphRecorder& recorder, const std::vector<std::string>& xLabels,
                          const RANGE& range) {
  if (!xLabels.empty() || OptionGiven(kGraphOptXla)) {
    recorder.DoAxisLabelingStringsSetup(scale::kLeftBottom, scale::kHorizIndented,
                                        int(OptionInteger(kGraphOptTic)), TRUE,
                                        long(range.Count()), xLabels);
  } else {
    DATEINFO calendar = BaseDate();
    const bool numberGiven = OptionGiven(kGraphOptNum) && OptionInteger(kGraphOptNum) != kEntryNotGiven;
    if (numberGiven || OptionInteger(kGraphOptDat) == 0 || BaseDate().IsUndatedLike() ||
        (BaseDate().dateClass == kCalendarMapped && !BaseDate().HasMap())) {
      calendar.dateClass = kCalendarIrregular;
      calendar.map = nullptr;
      calendar.mapCount = 0;
      calendar.baseDay = int32_t(numberGiven ? OptionInteger(kGraphOptNum) : range.start);
    }
    recorder.DoTSLabeling(calendar, long(range.start), long(range.end),
                          OptionInteger(kGraphOptTic) != 0 ? TRUE : FALSE);
  }
}

// The series: an area-like overlay under a line-like main group, else main first.
void DrawGroups(GraphRecorder& recorder, const GRAPHINFO& info, GRAPHINFO& overlayInfo,
                const GraphShape& shape) {
  auto draw = [&recorder](const GRAPHINFO& group) {
    if (group.count <= 0) return;
    if (IsFamily2(group.lineStyle)) {
      recorder.DrawBarGraph(group);
    } else {
      recorder.DrawLineGraph(group);
    }
  };
  const int style = shape.style, overlay = shape.overlay;
  overlayInfo.mode = info.mode;
  overlayInfo.first = info.first;
  overlayInfo.last = info.last;
  const bool mainLineLike = style == scale::kLine || style == scale::kStep ||
                            style == scale::kSymbols || style == scale::kSpike;
  const bool overlayAreaLike = overlay == scale::kPolygonal || overlay == scale::kSimpleBar ||
                               overlay == scale::kStackedBar || overlay == scale::kOverlappingBar ||
                               overlay == scale::kHighLowClose || overlay == scale::kMidPolygon ||
                               overlay == scale::kFan || overlay == scale::kDots;
  if (shape.overlayCount > 0 && mainLineLike && overlayAreaLike) {
    draw(overlayInfo);
    draw(info);
  } else {
    draw(info);
    if (shape.overlayCount > 0) draw(overlayInfo);
  }
}

}  // namespace

void GraphInstruction() {
  // Series count and the overlay split.
  const GraphShape shape = ReadGraphShape();
  const long n = shape.n;
  const int style = shape.style;

  GraphCommonOptions options = ReadGraphCommonOptions(kSlots, long(ParamInteger(3, 0)),
                                                      long(ParamInteger(2, 0)));
  // Key labels for the keyed series (SYM is checked where the series are read).
  if (options.hasKeyLabels) CheckCount(shape.keyed, long(options.keyLabels.size()));

  // Series and the graph's range.
  GraphSeries g;
  ReadSeries(g, n);
  const RANGE range = GraphRangeOf(g);
  GraphRange = range;

  GRAPHINFO& info = GraphInfo;
  FillGraphInfo(info, options, g, range, n, style);

  // The vertical extents of the main group and the overlay.
  GRAPHINFO overlayInfo;
  GraphScales sc = FindScales(info, overlayInfo, g, shape);

  // Shading, grid and grid lines.
  const std::vector<double> shade = EntryValues(kGraphOptSha, range);
  const std::vector<double> grid = EntryValues(kGraphOptGri, range);
  const std::vector<double> gridLines = RealVectorOption(kGraphOptVgr);
  std::vector<std::string> xLabels;
  if (OptionGiven(kGraphOptXla)) xLabels = StringVectorOption(kGraphOptXla);

  // Window and pane.
  GraphRecorder& recorder = BeginGraph(options);

  // Key representations, headers and the outside key.
  GraphKey key;
  std::vector<std::string> labels;
  BuildKey(key, labels, options, g, shape);
  int where = options.key;
  bool attached = false;
  if (where == keyplace::kAttached) {
    if (style == scale::kLine || style == scale::kStep || style == scale::kSymbols) {
      attached = true;
    } else {
      where = scale::kBelow;
    }
  }
  RecordHeaders(recorder, options);
  if (keyplace::Outside(where)) RecordGraphKey(recorder, options, key, where);

  // Axis titles.
  const int scalePosition = int(OptionInteger(kGraphOptSca)) == 4 ? scale::kNone
                                                                   : std::max(int(OptionInteger(kGraphOptSca)), 1);
  std::string overlayLabel;
  const bool hasOverlayLabel = OptionText(kGraphOptOvl) != nullptr && OptionGiven(kGraphOptOvl);
  if (hasOverlayLabel) overlayLabel = OptionText(kGraphOptOvl);
  RecordAxisTitles(recorder, options, hasOverlayLabel ? overlayLabel.c_str() : nullptr,
                   sc.ownScale && hasOverlayLabel ? scale::kBoth : scalePosition);

  AxisRequest mainAxis, overlayAxis;
  RecordVerticalAxes(recorder, info, overlayInfo, sc, scalePosition, mainAxis, overlayAxis);

  RecordHorizontalAxis(recorder, xLabels, range);

  // Highlights, axes, frame, grid lines.
  recorder.DoTSHighlights(grid.empty() ? nullptr : grid.data(),
                          shade.empty() ? nullptr : shade.data(), long(range.start),
                          long(range.end));
  recorder.DoAxisLabelingTicks(mainAxis.tick);
  if (sc.ownScale) recorder.DoAxisLabelingTicks(overlayAxis.tick);
  recorder.AxesAreDone();
  recorder.SetGraphFrame(options.frame);
  RecordGridLines(recorder, gridLines, info.vertical);

  DrawGroups(recorder, info, overlayInfo, shape);
  if (keyplace::Inside(where)) RecordGraphKey(recorder, options, key, where);
  if (attached) {
    GRAPHINFO all = info;
    all.count = shape.keyed;
    all.series = info.series;
    all.series.resize(size_t(shape.keyed));
    recorder.TSAttachedKeys(all, key.labels.data());
  }

  // Finish outside a page. What GRTEXT reads of the graph outlives the instruction;
  // its temporary arrays do not.
  info.count = n;
  info.styles = nullptr;
  info.mask = nullptr;
  GraphRange.smpl = nullptr;
  EndGraph();
}

}  // namespace zota
