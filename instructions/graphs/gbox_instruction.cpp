// GBOX: one box per series card, or with GROUP one per series and distinct group value
// (series by series, groups ascending), on a value axis as GRAPH's, labelled below.
#include "instructions/graphs/gbox_instruction.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "estimators/panel/panel_groupings.h"
#include "instructions/graphs/graph_common.h"
#include "instructions/graphs/plot_cards.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/tables/option_slots.h"
#include "language/tables/option_table.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/statistics/rank.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

const ETYPECODE kBoxCardTemplate[] = {kTypeSeriesReal, argtype::kStartEndPair, kTypeInteger, 0};

struct BoxSeries {
  SERIES* series;
  RANGE range;
};

const GraphCommonSlots kCommonSlots = [] {
  GraphCommonSlots s;
  s.window = kGboxOptWin;
  s.header = kGboxOptHea;
  s.subheader = kGboxOptSub;
  s.footer = kGboxOptFoo;
  s.hLabel = kGboxOptHla;
  s.vLabel = kGboxOptVla;
  s.frame = kGboxOptFra;
  s.row = kGboxOptRow;
  s.column = kGboxOptCol;
  s.height = kGboxOptHei;
  s.width = kGboxOptWid;
  return s;
}();

// The left and right of box k of count, the gap beside each box narrowing as boxes get few.
void BoxSpan(long k, long count, double* left, double* right) {
  const double w = 1.0 / double(count);
  const double gap = count >= 4 ? w / 6 : (w - 2.0 / double(count + 8)) / 2;
  *left = double(k) * w + gap;
  *right = double(k + 1) * w - gap;
}

// The n series cards, and the graph range they span, cut by the sample.
std::vector<BoxSeries> ReadBoxCards(long n, RANGE& range) {
  std::vector<BoxSeries> cards;
  range.MakeEmpty();
  for (long i = 0; i < n; ++i) {
    int64_t values[4] = {};
    ETYPECODE types[4] = {};
    SuppCardTemplate(i, kBoxCardTemplate, values, types);
    SERIES* series = CardSeries(values[0], types[0], "GBOX");
    cards.push_back({series, CardSeriesRange(series, values + 1, types + 1)});
    WidenGraphRange(range, cards.back().range);
  }
  range.open = 0;
  range.SMPLSetFromFRML(OptionObject<int64_t>(kGboxOptSmp));
  range.Validate();
  return cards;
}

// Groups: the distinct values of the GROUP expression over the graph range.
std::vector<double> ReadBoxGroups(RANGE& range, const double** groupOf) {
  std::vector<double> groups;
  if (OptionGiven(kGboxOptGro)) {
    *groupOf = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kGboxOptGro), kSmplDropMissing);
    if (*groupOf != nullptr) {
      EMemoryHandle* table = DataGroup(const_cast<double*>(*groupOf), range);
      const GROUPRECORD* records = GroupRecords(table);
      for (long g = 0; g < long(table->count); ++g) groups.push_back(records[g].value);
    }
  }
  return groups;
}

// The boxes' samples: a series' own range, masked by the sample and, with groups, by the
// group's value.
std::vector<RANGE> BoxRanges(const std::vector<BoxSeries>& cards, const RANGE& range,
                             const double* groupOf, const std::vector<double>& groups,
                             long groupCount) {
  std::vector<RANGE> boxRanges;
  for (const BoxSeries& c : cards) {
    for (long g = 0; g < groupCount; ++g) {
      RANGE box = c.range;
      box.smpl = range.smpl;
      if (groupCount > 1) {
        box.smpl = nullptr;
        SampleMaskCreate(box);  // 511 for an empty range
        for (int64_t t = box.start; t <= box.end; ++t) {
          const bool inGraph = t >= range.start && t <= range.end;
          box.smpl[t] = inGraph && range.InSample(t) && !IsMissing(groupOf[t]) &&
                                groupOf[t] == groups[size_t(g)]
                            ? 1
                            : 0;
        }
      }
      boxRanges.push_back(box);
    }
  }
  return boxRanges;
}

// The labels below the boxes: LAB's, then the series' names, with groups "name(value)".
std::vector<std::string> BoxLabels(const std::vector<BoxSeries>& cards,
                                   const std::vector<double>& groups, long groupCount,
                                   long boxes) {
  std::vector<std::string> labels = StringVectorOption(kGboxOptLab);
  for (long k = long(labels.size()); k < boxes; ++k) {
    const char* name = SeriesNameOf(cards[size_t(k / groupCount)].series);
    if (groupCount > 1) {
      char text[256];
      std::snprintf(text, sizeof text, "%s(%g)", name, groups[size_t(k % groupCount)]);
      labels.emplace_back(text);
    } else {
      labels.emplace_back(name);
    }
  }
  labels.resize(size_t(boxes));
  return labels;
}

// The value axis as GRAPH's, the box labels below, and the grid lines; the value map.
GRAPHMAP RecordBoxAxes(GraphRecorder& recorder, const GraphCommonOptions& options,
                       const std::vector<std::string>& labels,
                       const std::vector<double>& gridValues, double* low, double* high) {
  const int position = int(OptionInteger(kGboxOptSca));
  RecordAxisTitles(recorder, options, nullptr, position);

  double logBase = 1;
  if (!ValidRealOption(kGboxOptLog, &logBase) || logBase < 1) logBase = 1;
  AxisRequest request;
  MakeAxisRequest(request, kGboxOptVti, kGboxOptPic, position,
                  OptionInteger(kGboxOptExt) != 0 ? scale::kTickExtended : scale::kTickOutside,
                  OptionInteger(kGboxOptAxi) != 0 ? TRUE : FALSE, logBase);
  GRAPHMAP map = AxisMap(recorder, request, low, high, 0, 1, logBase);
  recorder.DoAxisLabelingStringsSetup(scale::kLeftBottom, scale::kHorizCells, scale::kTickNone,
                                      TRUE, long(labels.size()), labels);
  request.tick.map = &map;
  recorder.DoAxisLabelingTicks(request.tick);
  recorder.AxesAreDone();
  recorder.SetGraphFrame(options.frame);
  RecordGridLines(recorder, gridValues, map);
  return map;
}

// One box a sample, the series of box k being card k / groupCount.
void DrawBoxes(GraphRecorder& recorder, const std::vector<BoxSeries>& cards,
               std::vector<RANGE>& boxRanges, long groupCount, const GRAPHMAP& map) {
  const long boxes = long(boxRanges.size());
  for (long k = 0; k < boxes; ++k) {
    const BoxSeries& c = cards[size_t(k / groupCount)];
    long inSample = 0, valid = 0;
    double** sorted = DataRank(reinterpret_cast<double*>(c.series->Data()), boxRanges[size_t(k)],
                               TRUE, &inSample, &valid);
    VRECT box;
    BoxSpan(k, boxes, &box.left, &box.right);
    recorder.BoxPlot(sorted, valid, box, map);
  }
}

}  // namespace

void GBoxInstruction() {
  const long n = long(ParamInteger(1, 1));
  if (n < 1) ArgumentOutOfRange("GBOX series count", double(n), ">0");
  RANGE range;
  const std::vector<BoxSeries> cards = ReadBoxCards(n, range);
  const double* groupOf = nullptr;
  const std::vector<double> groups = ReadBoxGroups(range, &groupOf);
  const long groupCount = groups.empty() ? 1 : long(groups.size());

  GRAPHINFO info;
  info.count = n;
  info.first = long(range.start);
  info.last = long(range.end);
  info.mask = range.smpl;
  info.maskFirst = 0;
  info.maskLast = info.last;
  info.kind = 0;
  info.barType = scale::kEither;
  for (const BoxSeries& c : cards) info.series.push_back(GraphSeriesEntry(c.series, c.range));
  double low = 0, high = 0;
  GraphRangeOrEmpty(GraphFindMaxMin(info, &low, &high), &low, &high);
  ValidRealOption(kGboxOptMax, &high);
  ValidRealOption(kGboxOptMin, &low);

  const long boxes = n * groupCount;
  std::vector<RANGE> boxRanges = BoxRanges(cards, range, groupOf, groups, groupCount);
  const std::vector<std::string> labels = BoxLabels(cards, groups, groupCount, boxes);
  const std::vector<double> gridValues = RealVectorOption(kGboxOptVgr);

  const GraphCommonOptions options =
      ReadGraphCommonOptions(kCommonSlots, long(ParamInteger(3, 0)), long(ParamInteger(2, 0)));
  GraphRecorder& recorder = BeginGraph(options);
  RecordHeaders(recorder, options);
  const GRAPHMAP map = RecordBoxAxes(recorder, options, labels, gridValues, &low, &high);
  DrawBoxes(recorder, cards, boxRanges, groupCount, map);

  // What GRTEXT reads of the graph outlives the instruction; its temporary arrays do not.
  GraphRange = range;
  GraphRange.smpl = nullptr;
  GraphInfo = info;
  GraphInfo.vertical = map;
  GraphInfo.mask = nullptr;
  EndGraph();
}

}  // namespace zota
