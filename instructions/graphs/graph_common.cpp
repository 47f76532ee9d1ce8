// The options and records every graph instruction shares.
#include "instructions/graphs/graph_common.h"

#include <algorithm>
#include <cmath>

#include "base/filetype.h"
#include "base/messages.h"
#include "graphics/graph_parameters.h"
#include "graphics/graph_saving.h"
#include "language/frontend/handler_args.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/string_object.h"

namespace zota {

namespace {

// Slots an instruction lacks are -1, so the sign is tested first and OptionGiven is not called
// with a negative slot.
bool Given(int slot) { return slot >= 0 && OptionGiven(slot); }

// An option given without text counts as not given and leaves out as it was; an empty text still
// counts as given.
void TextOption(int slot, std::string& out, bool& given) {
  given = false;
  if (!Given(slot)) return;
  const char* text = OptionText(slot);
  if (text == nullptr) return;
  out = text;
  given = true;
}

// Null means there is no array to read, which the vector readers turn into an empty result; an
// array that exists but has no data raises the error instead.
MATRIX* DimensionedArray(int slot, long* rows, long* cols) {
  if (!Given(slot)) return nullptr;
  auto* array = OptionObject<MATRIX>(slot);
  if (array == nullptr) return nullptr;
  if (array->Use(rows, cols) == nullptr) error(msg::kArrayNotDimensioned, array->name);
  return array;
}

}  // namespace

GraphCommonOptions ReadGraphCommonOptions(const GraphCommonSlots& slots, long rowParam,
                                          long columnParam) {
  GraphCommonOptions o;
  TextOption(slots.window, o.window, o.hasWindow);
  TextOption(slots.header, o.header, o.hasHeader);
  TextOption(slots.subheader, o.subheader, o.hasSubheader);
  TextOption(slots.footer, o.footer, o.hasFooter);
  TextOption(slots.hLabel, o.hLabel, o.hasHLabel);
  TextOption(slots.vLabel, o.vLabel, o.hasVLabel);
  if (slots.patterns >= 0 && OptionInteger(slots.patterns) != 0) o.mode = GENERALMODE{0};
  // A KEY choice of zero or less keeps the default, no key.
  if (slots.key >= 0 && OptionInteger(slots.key) > 0) o.key = int(OptionInteger(slots.key));
  if (Given(slots.keyLabels)) {
    o.keyLabels = StringVectorOption(slots.keyLabels);
    o.hasKeyLabels = true;
  }
  o.hasKeyHeight = ValidRealOption(slots.keyHeight, &o.keyHeight);
  o.hasKeyWidth = ValidRealOption(slots.keyWidth, &o.keyWidth);
  // OptionInteger is called directly here, so the slot's sign needs its own test; ValidRealOption
  // above makes that test itself.
  if (slots.keyBox >= 0) o.keyBox = OptionInteger(slots.keyBox) != 0 ? TRUE : FALSE;
  if (slots.keySample >= 0) o.keySample = OptionInteger(slots.keySample) != 0 ? TRUE : FALSE;
  // An instruction without a BOX slot counts as boxed. With BOX on, FRA=0 becomes frame 1 and
  // FRA=3 stays 3; with BOX off the frame is 2 whatever FRA says.
  const bool box = slots.box < 0 || OptionInteger(slots.box) != 0;
  const int frame = slots.frame >= 0 ? int(OptionInteger(slots.frame)) : 1;
  o.frame = box ? std::max(frame, 1) : 2;
  if (Given(slots.row)) o.row = long(OptionInteger(slots.row));
  if (Given(slots.column)) o.column = long(OptionInteger(slots.column));
  // These come after ROW and COL so that they override them, each coordinate on its own: ROW=2
  // with a columnParam of 3 and no rowParam gives row 2, column 3.
  if (rowParam > 0) o.row = rowParam;
  if (columnParam > 0) o.column = columnParam;
  double size = 0;
  if (ValidRealOption(slots.width, &size) && size > 0) o.widthInches = size;
  if (ValidRealOption(slots.height, &size) && size > 0) o.heightInches = size;
  return o;
}

long ArrayElementCount(const MATRIX* array) {
  auto* m = const_cast<MATRIX*>(array);
  long rows = 0, cols = 0;
  if (m->Use(&rows, &cols) == nullptr) error(msg::kArrayNotDimensioned, m->name);
  // Only the stored triangle counts: a 4 by 4 symmetric array gives 10, not 16.
  if (m->shape == kShapeSymmetric) return rows * (rows + 1) / 2;
  if (m->shape == kShapeRectangular) return rows * cols;
  return long(m->Size());
}

std::vector<double> RealVectorOption(int slot) {
  long rows = 0, cols = 0;
  MATRIX* array = DimensionedArray(slot, &rows, &cols);
  if (array == nullptr) return {};
  std::vector<double> values(size_t(array->Size()));
  for (size_t i = 0; i < values.size(); ++i) {
    // Integer arrays hold int64_t elements, so they are converted one by one; read as doubles
    // their bits would give wrong values.
    if (array->elementType == kTypeInteger) {
      values[i] = double(static_cast<const int64_t*>(array->data)[i]);
    } else {
      values[i] = static_cast<const double*>(array->data)[i];
    }
  }
  return values;
}

std::vector<std::string> StringVectorOption(int slot) {
  long rows = 0, cols = 0;
  MATRIX* array = DimensionedArray(slot, &rows, &cols);
  if (array == nullptr) return {};
  std::vector<std::string> texts;
  const auto* bytes = static_cast<const char*>(array->data);
  // The data pointer is untyped, so elements are reached by byte offset in steps of elementSize.
  for (int64_t i = 0; i < array->Size(); ++i)
    texts.emplace_back(reinterpret_cast<const STRING*>(bytes + i * array->elementSize)->text);
  return texts;
}

// On false, value is left untouched, so callers can preset a default and ignore the result, as
// GBOX does with its axis limits. Zero and negative numbers pass, so a caller that needs a
// positive one tests for it.
bool ValidRealOption(int slot, double* value) {
  if (!Given(slot)) return false;
  const double v = OptionReal(slot, missing);
  if (IsMissing(v) || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool GraphPageOpen() {
  const std::shared_ptr<EGraphDoc> doc = EGraphDoc::Current();
  return doc != nullptr && !doc->ready && doc->recorder->pageLevel >= 0;
}

GraphRecorder& BeginGraph(const GraphCommonOptions& options) {
  GraphRecorder* recorder = nullptr;
  if (GraphPageOpen()) {
    recorder = EGraphDoc::Current()->recorder.get();
    recorder->VPRestore();
  } else {
    // The size asked for, else the graph parameters', else 8 x 6 inches.
    double width = options.widthInches > 0 ? options.widthInches : GraphDefaultWidth();
    double height = options.heightInches > 0 ? options.heightInches : GraphDefaultHeight();
    // Width and height fall back separately, so a graph given only a width still takes its height
    // from the parameters or the built-in default.
    if (width <= 0) width = kDefaultGraphWidth;
    if (height <= 0) height = kDefaultGraphHeight;
    const LOGICAL portrait = TheGraphSettings().parameters[gp::kPortrait] != 0 ? TRUE : FALSE;
    const std::shared_ptr<EGraphDoc> graph = EGraphDoc::Start(TheGraphSettings().format, width, height, portrait);
    // Only a new document takes the window title; on an open page the option has no effect here.
    if (options.hasWindow) graph->title = options.window;
    recorder = graph->recorder.get();
  }
  // The pane is chosen before the margins are cut, so that they are taken from the pane and not
  // from the whole page.
  recorder->ChooseViewport(options.row, options.column);
  // The margins the outer labels are drawn in.
  static const AFFINE kMargins{0.95, 0, 0.025, 0, 0.9, 0.05};
  // The plot keeps 95% of the pane's width and 90% of its height, centred: 0 to 1 becomes 0.025 to
  // 0.975 across and 0.05 to 0.95 upwards.
  recorder->VPShrink(&kMargins);
  return *recorder;
}

void EndGraph() {
  if (!GraphPageOpen()) FinishGraph();
}

void RecordHeaders(GraphRecorder& recorder, const GraphCommonOptions& options) {
  if (options.hasHeader) recorder.RecordHeader(options.header.c_str());
  if (options.hasSubheader) recorder.RecordSubheader(options.subheader.c_str());
  if (options.hasFooter) recorder.RecordFooter(options.footer.c_str());
  // Called even when no title was given.
  recorder.OuterLabelsDone();
}

void RecordAxisTitles(GraphRecorder& recorder, const GraphCommonOptions& options,
                      const char* rightLabel, int position) {
  if (options.hasHLabel) recorder.RecordHLabel(options.hLabel.c_str());
  // Both vertical labels go into one record, so a side without a label is passed as an empty
  // string.
  if (options.hasVLabel || rightLabel != nullptr)
    recorder.RecordVLabels(options.hasVLabel ? options.vLabel.c_str() : "",
                           rightLabel != nullptr ? rightLabel : "", position);
}

void RecordGraphKey(GraphRecorder& recorder, const GraphCommonOptions& options,
                    const GraphKey& key, int where) {
  const int first = options.keySample ? key.firstRep : scale::kRepLabel;
  const int second = options.keySample ? key.secondRep : scale::kRepLabel;
  // The shorter list sets the count, so neither array is read past its end.
  const auto count = short(std::min(key.labels.size(), key.styles.size()));
  recorder.GraphLegend(key.labels.data(), key.styles.data(), options.mode, where, count,
                       key.secondCount, first, second,
                       options.hasKeyHeight ? &options.keyHeight : nullptr,
                       options.hasKeyWidth ? &options.keyWidth : nullptr, options.keyBox);
}

// The tick points into the request itself, at buckets and values. The request must therefore stay
// in place and keep values unchanged while the tick is used; a copy's tick would still point at
// the original.
void MakeAxisRequest(AxisRequest& request, int intervalsSlot, int pictureSlot, int position,
                     int tickStyle, LOGICAL zeroLine, double logBase) {
  TICKINFO& t = request.tick;
  t = TICKINFO{};
  request.buckets = BUCKETINFO{};
  request.buckets.logBase = logBase > 1 ? logBase : 1;
  t.buckets = &request.buckets;
  t.minCount = 3;
  t.maxCount = 9;
  t.position = position;
  t.tickStyle = tickStyle;
  t.scaleType = scale::kVertical;
  t.zeroLine = zeroLine;
  if (Given(intervalsSlot)) {
    if (OptionType(intervalsSlot) != kTypeInteger && OptionObject<MATRIX>(intervalsSlot) != nullptr) {
      request.values = RealVectorOption(intervalsSlot);
      if (!request.values.empty()) {
        t.values = request.values.data();
        // With explicit values the maximum is their number, no longer an interval limit; an empty
        // vector keeps the limit of 9.
        t.maxCount = long(request.values.size());
      }
    } else {
      t.maxCount = std::max<long>(long(OptionInteger(intervalsSlot)), 3);
    }
  }
  if (Given(pictureSlot)) {
    const char* picture = OptionText(pictureSlot);
    if (picture != nullptr && t.format.FromPicture(picture)) t.hasFormat = 1;
  }
}

GRAPHMAP AxisMap(GraphRecorder& recorder, AxisRequest& request, double* low, double* high,
                 double lowEnd, double highEnd, double logBase) {
  // This may change low and high, so it runs before the map is built; the map then covers the
  // adjusted range.
  recorder.AdjustAxisLabelingTicks(request.tick, low, high, PageStandardize(recorder));
  GRAPHMAP map;
  // A logarithmic map also needs a positive lower end after the adjustment and a log base in the
  // request; failing either, the axis is linear.
  if (logBase > 1 && *low > 0 && request.buckets.logBase > 1) {
    // The ends are given as logarithms, while minValue and maxValue stay in data units. For 1 to
    // 100 mapped onto 0 to 1, the value 10 falls at 0.5.
    map = GRAPHMAP::Linear(lowEnd, highEnd, std::log(*low), std::log(*high));
    map.minValue = *low;
    map.maxValue = *high;
    map.function = logMap;
  } else {
    map = GRAPHMAP::Linear(lowEnd, highEnd, *low, *high);
  }
  return map;
}

LOGICAL PageStandardize(const GraphRecorder& recorder) {
  const long level = recorder.pageLevel;
  // The level indexes pages, so it is checked against both ends first; it is negative when no page
  // is open.
  if (level < 0 || level >= GraphRecorder::kPageLevels) return FALSE;
  return recorder.pages[level].sameScale != 0 ? TRUE : FALSE;
}

void RecordGridLines(GraphRecorder& recorder, const std::vector<double>& values,
                     const GRAPHMAP& map) {
  for (double v : values) {
    if (IsMissing(v)) continue;
    const double y = map.Position(v);
    // The line runs the full width, from 0 to 1 in plot coordinates, so map must be the vertical
    // map.
    recorder.HairLine(0, y, 1, y);
  }
}

}  // namespace zota
