// MVSTATS: the window of entry t runs from t - L to t + F; its statistics go to entry t + d
// of each output series. The values the windows read are gathered once into a buffer,
// with EXTEND saying what stands for the entries outside the range.
#include "instructions/statistics/mvstats_instruction.h"

#include <vector>

#include "base/messages.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"
#include "numerics/statistics/moving_window.h"

namespace zota {

namespace {

enum : int64_t { kExtendZeros = 1, kExtendRepeat = 2, kExtendRes = 3, kExtendShorten = 4 };

double ValueAt(SERIES* series, int64_t t) {
  const void* p = series->Reference(long(t));
  return p != nullptr ? *static_cast<const double*>(p) : missing;
}

// The fractions FRACTILES asks for: none, one REAL, or a vector's elements.
std::vector<double> Fractions() {
  if (!OptionGiven(kMvstatsOptFra)) return {};
  const ETYPECODE type = OptionType(kMvstatsOptFra);
  if (type == kTypeInteger) return {double(OptionInteger(kMvstatsOptFra))};
  if (type == kTypeReal) return {OptionReal(kMvstatsOptFra, missing)};
  auto* vector = OptionObject<MATRIX>(kMvstatsOptFra);
  MATRIX::Check(vector);
  if (vector->data == nullptr) error(msg::kArrayNotDimensioned, vector->name);
  const auto* d = static_cast<const double*>(vector->data);
  return std::vector<double>(d, d + vector->Size());
}

// Entries first + d .. last + d of the series made writable; the pointer addresses entry
// first + d as element 0.
double* Output(SERIES* series, int64_t from, int64_t to) {
  double* d = PrepareWriting(series, from, to);
  return d != nullptr ? d + from : nullptr;
}

}  // namespace

void MVStatsInstruction() {
  SERIES* series = ParamSeries(1);
  if (series == nullptr) ArgumentMissing("MVSTATS", "series");
  const int64_t given = OptionInteger(kMvstatsOptWid);
  const long width = given > 0 ? long(given) : 5;
  const bool centred = OptionInteger(kMvstatsOptCen) != 0;
  const long lags = centred ? width / 2 : width - 1;
  const long leads = centred ? width / 2 : 0;
  const int64_t extend = OptionGiven(kMvstatsOptExt) ? OptionInteger(kMvstatsOptExt) : 0;

  const ParamEntries entries = ParamRange(2);
  RANGE range(entries.start, entries.end);
  range.open = 1;
  if (extend == 0) {
    // Defaulted ends shrink until every window lies inside the data.
    range.RefineFromSeriesLag(series, lags);
    range.RefineFromSeriesLag(series, -leads);
  } else {
    range.RefineFromSeriesLag(series, 0);
  }
  if (!range.IsEmpty() && range.start != kEntryNotGiven && range.end != kEntryNotGiven &&
      range.end >= range.start)
    range.SMPLSetFromFRML(nullptr);
  range.Validate();
  SERIES::ExtendRange(series, range, "Using");
  const int64_t first = range.start, last = range.end;
  const int64_t shift = ParamGiven(5) ? ParamInteger(5, first) - first : 0;

  const long count = long(last - first + 1);
  std::vector<double> buffer(static_cast<size_t>(count + lags + leads));
  for (int64_t j = first - lags; j <= last + leads; ++j) {
    double v;
    if (j >= first && j <= last) {
      v = range.InSample(j) ? ValueAt(series, j) : missing;
    } else if (extend == 0) {
      v = ValueAt(series, j);
    } else if (extend == kExtendZeros) {
      v = 0;
    } else if (extend == kExtendRepeat) {
      v = ValueAt(series, j < first ? first : last);
    } else {
      v = missing;
    }
    buffer[size_t(j - (first - lags))] = v;
  }

  const int64_t from = first + shift, to = last + shift;
  MovingWindowOutputs out;
  out.means = Output(OptionObject<SERIES>(kMvstatsOptMea), from, to);
  out.variances = Output(OptionObject<SERIES>(kMvstatsOptVar), from, to);
  out.minimums = Output(OptionObject<SERIES>(kMvstatsOptMin), from, to);
  out.maximums = Output(OptionObject<SERIES>(kMvstatsOptMax), from, to);
  out.medians = Output(OptionObject<SERIES>(kMvstatsOptMed), from, to);
  out.iqranges = Output(OptionObject<SERIES>(kMvstatsOptIqr), from, to);

  const std::vector<double> fractions = Fractions();
  std::vector<double*> fractileOutputs;
  if (!fractions.empty()) {
    if (auto* results = OptionObject<MATRIX>(kMvstatsOptRes)) {
      auto** handles = reinterpret_cast<SERIES**>(
          MatrixSeriesHandles(MATRIX::Check(results), long(fractions.size()), 1));
      for (size_t k = 0; k < fractions.size(); ++k) fractileOutputs.push_back(Output(handles[k], from, to));
    } else if (double* d = Output(ParamSeries(4), from, to)) {
      fractileOutputs.push_back(d);
    }
  }
  out.fractiles = fractileOutputs.data();
  out.fractions = fractions.data();
  out.nFractions = long(fractileOutputs.size());
  std::vector<double> work(static_cast<size_t>(lags + leads + 1));
  MovingWindowStatistics(buffer.data(), count, lags, leads, out, work.data());
}

}  // namespace zota
