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

}  // namespace

void GraphInstruction() {
  // 1-2. Series count and the overlay split.
  long n = 1;
  if (OptionGiven(kGraphOptSer) && OptionObject<MATRIX>(kGraphOptSer) != nullptr) {
    n = ArrayElementCount(OptionObject<MATRIX>(kGraphOptSer));
  } else if (ParamGiven(1)) {
    n = long(ParamInteger(1, 1));
  }
  if (n < 1) ArgumentOutOfRange("series count", double(n), ">0");
  const int style = std::max(int(OptionInteger(kGraphOptSty)), 1);
  const int overlay = OptionGiven(kGraphOptOve) ? int(OptionInteger(kGraphOptOve)) : 0;
  long overlayCount = 0;
  if (overlay > 0) overlayCount = std::clamp<long>(long(OptionInteger(kGraphOptOvc)), 0, n - 1);
  const bool keyOverlay = OptionInteger(kGraphOptOvk) != 0;
  const long keyed = keyOverlay ? n : n - overlayCount;
  const short keySecond = short(keyOverlay ? overlayCount : 0);

  GraphCommonOptions options = ReadGraphCommonOptions(kSlots, long(ParamInteger(3, 0)),
                                                      long(ParamInteger(2, 0)));
  // 3. Key labels for the keyed series (SYM is checked where the series are read).
  if (options.hasKeyLabels) CheckCount(keyed, long(options.keyLabels.size()));

  // 4-5. Series and the graph's range.
  GraphSeries g;
  ReadSeries(g, n);
  RANGE range(kEntryNotGiven, kEntryNotGiven);
  for (const RANGE& r : g.ranges) {
    if (r.IsEmpty() || r.end < r.start) continue;
    if (range.start == kEntryNotGiven || r.start < range.start) range.start = r.start;
    if (range.end == kEntryNotGiven || r.end > range.end) range.end = r.end;
  }
  if (range.start != kEntryNotGiven) range.SMPLSetFromFRML(OptionObject<int64_t>(kGraphOptSmp));
  range.Validate();
  GraphRange = range;

  GRAPHINFO& info = GraphInfo;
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
    e.data = reinterpret_cast<const double*>(g.series[size_t(i)]->data);
    e.dataFirst = 0;
    e.first = long(g.ranges[size_t(i)].start);
    e.last = long(g.ranges[size_t(i)].end);
    info.series.push_back(e);
  }
  info.kind = 0;
  info.lineStyle = style;
  info.barType = scale::kEither;

  // 6. The main group's range.
  double ovr = 1;
  ValidRealOption(kGraphOptOvr, &ovr);
  if (ovr < 0 || ovr > 1) ovr = 1;
  const bool shared = overlayCount > 0 && OptionInteger(kGraphOptOvs) != 0 && ovr == 1;
  const bool ownScale = overlayCount > 0 && !shared;
  double low = 0, high = 0;
  if (!shared && overlayCount > 0) info.count = n - overlayCount;
  GraphRangeOrEmpty(GraphFindMaxMin(info, &low, &high), &low, &high);
  info.count = n - overlayCount;
  double given;
  if (ValidRealOption(kGraphOptMax, &given)) high = given;
  if (ValidRealOption(kGraphOptMin, &given)) low = given;
  if (IsBarStyle(style) || (shared && IsBarStyle(overlay))) {
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
  }

  // 7. The overlay's own range.
  GRAPHINFO overlayInfo = info;
  overlayInfo.count = overlayCount;
  overlayInfo.series.assign(info.series.begin() + (n - overlayCount), info.series.end());
  overlayInfo.styles = g.styles.data() + (n - overlayCount);
  overlayInfo.lineStyle = overlay;
  double oLow = 0, oHigh = 0;
  if (ownScale) {
    GraphRangeOrEmpty(GraphFindMaxMin(overlayInfo, &oLow, &oHigh), &oLow, &oHigh);
    if (ValidRealOption(kGraphOptOma, &given)) oHigh = given;
    if (ValidRealOption(kGraphOptOmi, &given)) oLow = given;
    if (IsBarStyle(overlay)) {
      oLow = std::min(oLow, 0.0);
      oHigh = std::max(oHigh, 0.0);
    }
  }

  // 8. Shading, grid and grid lines.
  const std::vector<double> shade = EntryValues(kGraphOptSha, range);
  const std::vector<double> grid = EntryValues(kGraphOptGri, range);
  const std::vector<double> gridLines = RealVectorOption(kGraphOptVgr);
  std::vector<std::string> xLabels;
  if (OptionGiven(kGraphOptXla)) xLabels = StringVectorOption(kGraphOptXla);

  // 9. Window and pane.
  GraphRecorder& recorder = BeginGraph(options);

  // 10-11. Key representations, headers and the outside key.
  const bool keySample = OptionInteger(kGraphOptKsa) != 0;
  GraphKey key;
  key.firstRep = keySample ? KeyRepresentation(style) : scale::kRepLabel;
  key.secondRep = keySample && overlay > 0 ? KeyRepresentation(overlay) : scale::kRepLabel;
  key.secondCount = keySecond;
  std::vector<std::string> labels(static_cast<size_t>(keyed));
  for (long i = 0; i < keyed; ++i)
    labels[size_t(i)] = options.hasKeyLabels ? options.keyLabels[size_t(i)] : g.names[size_t(i)];
  for (long i = 0; i < keyed; ++i) {
    key.labels.push_back(labels[size_t(i)].c_str());
    key.styles.push_back(g.styles[size_t(i)]);
  }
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

  // 12. Axis titles.
  const int scalePosition = int(OptionInteger(kGraphOptSca)) == 4 ? scale::kNone
                                                                   : std::max(int(OptionInteger(kGraphOptSca)), 1);
  std::string overlayLabel;
  const bool hasOverlayLabel = OptionText(kGraphOptOvl) != nullptr && OptionGiven(kGraphOptOvl);
  if (hasOverlayLabel) overlayLabel = OptionText(kGraphOptOvl);
  RecordAxisTitles(recorder, options, hasOverlayLabel ? overlayLabel.c_str() : nullptr,
                   ownScale && hasOverlayLabel ? scale::kBoth : scalePosition);

  // 13-14. The vertical axes and their maps.
  double logBase = 1;
  if (ValidRealOption(kGraphOptLog, &logBase) && logBase < 1) logBase = 1;
  const int tickStyle = OptionInteger(kGraphOptExt) != 0 ? scale::kTickExtended : scale::kTickOutside;
  AxisRequest mainAxis;
  MakeAxisRequest(mainAxis, kGraphOptVti, kGraphOptPic, ownScale ? scale::kLeftPartial : scalePosition,
                  tickStyle, OptionInteger(kGraphOptAxi) != 0 ? TRUE : FALSE, logBase);
  info.vertical = AxisMap(recorder, mainAxis, &low, &high, 0, ownScale ? ovr : 1, logBase);
  mainAxis.tick.map = &info.vertical;
  AxisRequest overlayAxis;
  if (ownScale) {
    MakeAxisRequest(overlayAxis, -1, kGraphOptPic,
                    scalePosition == scale::kNone ? scale::kNone : scale::kRightPartial, tickStyle,
                    FALSE, logBase);
    overlayInfo.vertical = AxisMap(recorder, overlayAxis, &oLow, &oHigh, 1 - ovr, 1, logBase);
    overlayAxis.tick.map = &overlayInfo.vertical;
  } else {
    overlayInfo.vertical = info.vertical;
  }

  // 15. The horizontal axis.
  if (!xLabels.empty() || OptionGiven(kGraphOptXla)) {
    recorder.DoAxisLabelingStringsSetup(scale::kLeftBottom, scale::kHorizIndented,
                                        int(OptionInteger(kGraphOptTic)), TRUE,
                                        long(range.Count()), xLabels);
  } else {
    DATEINFO calendar = baseDate;
    const bool numberGiven = OptionGiven(kGraphOptNum) && OptionInteger(kGraphOptNum) != kEntryNotGiven;
    if (numberGiven || OptionInteger(kGraphOptDat) == 0 || baseDate.IsUndatedLike() ||
        (baseDate.dateClass == kCalendarMapped && !baseDate.HasMap())) {
      calendar.dateClass = kCalendarIrregular;
      calendar.map = nullptr;
      calendar.mapCount = 0;
      calendar.baseDay = int32_t(numberGiven ? OptionInteger(kGraphOptNum) : range.start);
    }
    recorder.DoTSLabeling(calendar, long(range.start), long(range.end),
                          OptionInteger(kGraphOptTic) != 0 ? TRUE : FALSE);
  }

  // 16. Highlights, axes, frame, grid lines.
  recorder.DoTSHighlights(grid.empty() ? nullptr : grid.data(),
                          shade.empty() ? nullptr : shade.data(), long(range.start),
                          long(range.end));
  recorder.DoAxisLabelingTicks(mainAxis.tick);
  if (ownScale) recorder.DoAxisLabelingTicks(overlayAxis.tick);
  recorder.AxesAreDone();
  recorder.SetGraphFrame(options.frame);
  RecordGridLines(recorder, gridLines, info.vertical);

  // 17. Series: an area-like overlay under a line-like main group, else main first.
  auto draw = [&recorder](const GRAPHINFO& group) {
    if (group.count <= 0) return;
    if (IsFamily2(group.lineStyle)) {
      recorder.DrawBarGraph(group);
    } else {
      recorder.DrawLineGraph(group);
    }
  };
  overlayInfo.mode = info.mode;
  overlayInfo.first = info.first;
  overlayInfo.last = info.last;
  const bool mainLineLike = style == scale::kLine || style == scale::kStep ||
                            style == scale::kSymbols || style == scale::kSpike;
  const bool overlayAreaLike = overlay == scale::kPolygonal || overlay == scale::kSimpleBar ||
                               overlay == scale::kStackedBar || overlay == scale::kOverlappingBar ||
                               overlay == scale::kHighLowClose || overlay == scale::kMidPolygon ||
                               overlay == scale::kFan || overlay == scale::kDots;
  if (overlayCount > 0 && mainLineLike && overlayAreaLike) {
    draw(overlayInfo);
    draw(info);
  } else {
    draw(info);
    if (overlayCount > 0) draw(overlayInfo);
  }
  if (keyplace::Inside(where)) RecordGraphKey(recorder, options, key, where);
  if (attached) {
    GRAPHINFO all = info;
    all.count = keyed;
    all.series = info.series;
    all.series.resize(size_t(keyed));
    recorder.TSAttachedKeys(all, key.labels.data());
  }

  // 18. Finish outside a page. What GRTEXT reads of the graph outlives the instruction;
  // its temporary arrays do not.
  info.count = n;
  info.styles = nullptr;
  info.mask = nullptr;
  GraphRange.smpl = nullptr;
  EndGraph();
}

}  // namespace zota
