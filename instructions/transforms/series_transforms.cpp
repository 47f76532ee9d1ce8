// UNITS, ZEROS, SEASONAL, ACCUMULATE, LOG, EXP, SQRT, MOVE, ADD, SUBTRACT, MULTIPLY, DIVIDE
// and CLEAR. The one- and two-series forms share their set-up (UNI_TRANSFORM and
// BI_TRANSFORM): every storage extension happens before any data pointer is taken, and a
// source that is also the shifted target is read from a copy, so nothing dangles or smears.
#include "instructions/transforms/series_transforms.h"

#include <cmath>
#include <cstring>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "language/code/interpreter_state.h"
#include "language/code/instruction_slots.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/tolist.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/series.h"
#include "instructions/transforms/transform_support.h"

namespace zota {

namespace {

// Fills the entries of a range with a constant, or stores nothing when the series cannot
// take values.
void UZSet(double value) {
  const char* instruction = value == 1.0 ? "UNITS" : "ZEROS";
  SERIES* series = ParamSeries(1);
  RANGE range = MakingRange(2);
  // An empty range ends the instruction without a warning, before the mask is built or storage is
  // touched.
  if (range.end < range.start) return;
  range.SMPLSetFromFRML(nullptr);
  double* x = PrepareWriting(series, range.start, range.end);
  if (x == nullptr) {
    warn(msg::kMissingItem, instruction, "series");
    return;
  }
  for (int64_t t = range.start; t <= range.end; ++t) {
    // Entries the sample leaves out keep whatever they held before.
    if (range.InSample(t)) x[t] = value;
  }
}

// A remainder in 1..m for w >= 1 and w <= 0 alike.
int64_t Position(int64_t w, int64_t m) { return w >= 1 ? (w - 1) % m + 1 : w % m + m; }

// The source's range and a target displaced so that it is indexed by source entry.
struct UNI_TRANSFORM {
  RANGE range;
  // Already displaced by the shift, so target[t] is the place for the result of source entry t.
  // With range start 5 and new start 1 the shift is -4, and target[5] lands on entry 1 of the
  // target series.
  double* target = nullptr;
  const double* source = nullptr;

  // Parameters: source, start, end, target, new start.
  explicit UNI_TRANSFORM(const char* instruction) {
    SERIES* from = ParamSeries(1);
    if (from == nullptr) ArgumentMissing(instruction, "series");
    range = ReadingRange(from, 2, nullptr);
    SERIES* to = ParamSeries(4);
    if (to == nullptr) to = from;
    const int64_t shift = ParamGiven(5) ? ParamInteger(5, range.start) - range.start : 0;
    // The source is extended before the target, and neither returned pointer is kept, because the
    // second call can move storage when both are the same series.
    PrepareReading(from, range);
    if (PrepareWriting(to, range.start + shift, range.end + shift) == nullptr) {
      ArgumentMissing(instruction, "series");
    }
    // Pointers only now: writing may have moved a source that is also the target.
    source = reinterpret_cast<const double*>(from->Data());
    // Apply runs upwards, so with a shift of 1 it would overwrite entry t + 1 before reading it.
    // Without a shift each entry is read before it is replaced, and no copy is needed.
    if (to == from && shift != 0) source = Copy(source, range);
    target = reinterpret_cast<double*>(to->Data()) + shift;
  }

  static const double* Copy(const double* values, const RANGE& range) {
    double* copy = ScratchValues(range.Count());
    std::memcpy(copy, values + range.start, size_t(range.Count()) * sizeof(double));
    // Moved back by the start so that callers go on indexing by entry: for a range 5..8, index 5
    // reads the first copied value.
    return copy - range.start;
  }

  template <typename Op>
  void Apply(Op op) {
    // A null mask admits the whole range. Otherwise the mask is indexed by source entry, also when
    // the target is shifted, and results for entries left out are not stored.
    if (range.smpl == nullptr) {
      for (int64_t t = range.start; t <= range.end; ++t) target[t] = op(source[t]);
    } else {
      for (int64_t t = range.start; t <= range.end; ++t) {
        if (range.smpl[t] != 0) target[t] = op(source[t]);
      }
    }
  }
};

// As UNI_TRANSFORM with two sources; the target defaults to the first.
struct BI_TRANSFORM {
  RANGE range;
  double* target = nullptr;
  const double* first = nullptr;
  const double* second = nullptr;

  // Parameters: first source, second source, start, end, target, new start.
  explicit BI_TRANSFORM(const char* instruction) {
    SERIES* a = ParamSeries(1);
    SERIES* b = ParamSeries(2);
    if (a == nullptr || b == nullptr) ArgumentMissing(instruction, "series");
    const ParamEntries entries = ParamRange(3);
    range = RANGE(entries.start, entries.end);
    range.open = 1;
    range.RefineFromSeriesLag(a, 0);
    range.RefineFromSeriesLag(b, 0);
    // The mask is built only once both ends are known and in order; any other range goes straight
    // to Validate, which raises the range errors.
    if (!range.IsEmpty() && range.start != kEntryNotGiven && range.end != kEntryNotGiven &&
        range.end >= range.start) {
      range.SMPLSetFromFRML(nullptr);
    }
    range.Validate();
    SERIES* to = ParamSeries(5);
    if (to == nullptr) to = a;
    const int64_t shift = ParamGiven(6) ? ParamInteger(6, range.start) - range.start : 0;
    PrepareReading(a, range);
    PrepareReading(b, range);
    // The third and last extension. The data pointers below are taken after it because the target
    // may be either source, or both.
    if (PrepareWriting(to, range.start + shift, range.end + shift) == nullptr) {
      ArgumentMissing(instruction, "series");
    }
    first = reinterpret_cast<const double*>(a->Data());
    second = reinterpret_cast<const double*>(b->Data());
    // Each source is checked on its own, since the target may be the second series as well as the
    // first; when all three are one series, both sources are copied.
    if (shift != 0 && to == a) first = UNI_TRANSFORM::Copy(first, range);
    if (shift != 0 && to == b) second = UNI_TRANSFORM::Copy(second, range);
    target = reinterpret_cast<double*>(to->Data()) + shift;
  }

  template <typename Op>
  void Apply(Op op) {
    if (range.smpl == nullptr) {
      for (int64_t t = range.start; t <= range.end; ++t) target[t] = op(first[t], second[t]);
    } else {
      for (int64_t t = range.start; t <= range.end; ++t) {
        if (range.smpl[t] != 0) target[t] = op(first[t], second[t]);
      }
    }
  }
};

}  // namespace

void UnitsInstruction() { UZSet(1.0); }
void ZerosInstruction() { UZSet(0.0); }

void SeasonalInstruction() {
  SERIES* series = ParamSeries(1);
  RANGE range = MakingRange(2);
  int64_t span = 0;
  // The SPA option wins over the fourth parameter; without either, the span is the calendar's
  // periods per year, or 1 when it has none.
  if (OptionInteger(kSeasonalOptSpa) != 0) {
    span = OptionInteger(kSeasonalOptSpa);
  } else if (ParamGiven(4)) {
    span = ParamInteger(4, 0);
  }
  if (OptionInteger(kSeasonalOptSpa) != 0 || ParamGiven(4)) {
    // The span is a divisor further down, both in the remainder test and in the centring, so zero
    // must not get through.
    if (span < 1) error(msg::kValueOutOfRange, "seasonal", double(span), 2.0, 32767.0);
  } else {
    if (!BaseDate().IsPerYear()) warn(msg::kCalendarNoPeriods);
    span = BaseDate().periods >= 1 ? BaseDate().periods : 1;
  }
  int64_t w;
  if (OptionGiven(kSeasonalOptPer)) {
    w = OptionInteger(kSeasonalOptPer);
    // Turns a period number into an entry number. If the data start in period 3 of 4, period 1
    // gives w = -1, which Position maps to 3: entries 1, 2 and 3 are periods 3, 4 and 1.
    if (BaseDate().IsPerYear()) w = w - BaseDate().startPeriod + 1;
  } else {
    w = ParamGiven(5) ? ParamInteger(5, span) : span;
  }
  const bool panel = BaseDate().panelForm == kPanelIndividuals && BaseDate().block >= 1;
  const int64_t block = panel ? BaseDate().block : 0;
  int64_t r;
  if (!panel) {
    r = Position(w, span);
    // With only the series given, the range grows by span - 1 entries: an end of 100 with span 4
    // becomes 103. A default length that MakingRange has just fixed stays at 100.
    if (ParamCount() <= 1) range.end += span - 1;
  } else {
    r = Position(w, block);
  }
  if (range.end < range.start) return;
  range.SMPLSetFromFRML(nullptr);
  double* x = PrepareWriting(series, range.start, range.end);
  if (x == nullptr) {
    warn(msg::kMissingItem, "SEASONAL", "series");
    return;
  }
  // Centring subtracts 1 / span everywhere, so span 4 stores 0.75 and -0.25, which add up to zero
  // over a full cycle.
  const double shift = OptionInteger(kSeasonalOptCen) != 0 ? 1.0 / double(span) : 0.0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    // In a panel the count restarts with each individual: with blocks of 10, entry 11 is position
    // 1 again.
    const int64_t at = panel ? (t - 1) % block + 1 : t;
    const int64_t gap = at - r;
    // The remainder of a negative gap is zero for exact multiples too, so entries before r are
    // also marked: r = 5 with span 4 marks 1, 5 and 9.
    x[t] = (gap % span == 0 ? 1.0 : 0.0) - shift;
  }
}

// Uses its own loop instead of Apply because the sum is carried between entries. Missing values
// stay missing and leave the sum alone: 1, NA, 3 gives 1, NA, 4.
void AccumulateInstruction() {
  UNI_TRANSFORM u("ACCUMULATE");
  double sum = 0;
  for (int64_t t = u.range.start; t <= u.range.end; ++t) {
    if (!u.range.InSample(t)) continue;
    const double v = u.source[t];
    if (IsMissing(v)) {
      u.target[t] = missing;
    } else {
      sum += v;
      u.target[t] = sum;
    }
  }
  // After the loop sum holds the total. A zero total has no reciprocal, so the unscaled sums are
  // left in place.
  if (OptionInteger(kAccumulateOptSta) == 0 || sum == 0.0) return;
  const double scale = 1.0 / sum;
  for (int64_t t = u.range.start; t <= u.range.end; ++t) {
    // Scaling makes the last valid sum 1 up to rounding: 1, NA, 4 becomes 0.25, NA, 1.
    if (u.range.InSample(t) && !IsMissing(u.target[t])) u.target[t] *= scale;
  }
}

void LogInstruction() {
  UNI_TRANSFORM u("LOG");
  // Zero gives minus infinity and a negative value gives a NaN, both stored as std::log returns
  // them.
  u.Apply([](double v) { return IsMissing(v) ? missing : std::log(v); });
}

void ExpInstruction() {
  UNI_TRANSFORM u("EXP");
  u.Apply([](double v) { return IsMissing(v) ? missing : std::exp(v); });
}

void SqrtInstruction() {
  UNI_TRANSFORM u("SQRT");
  u.Apply([](double v) { return IsMissing(v) ? missing : std::sqrt(v); });
}

void MoveInstruction() {
  UNI_TRANSFORM u("MOVE");
  if (u.range.smpl == nullptr && u.range.end >= u.range.start) {
    // An unshifted move of a series onto itself has identical source and destination, which memcpy
    // does not allow. The end test above matters because a negative count would turn into a huge
    // byte size.
    std::memmove(u.target + u.range.start, u.source + u.range.start,
                 size_t(u.range.Count()) * sizeof(double));
    return;
  }
  u.Apply([](double v) { return v; });
}

// Missing operands give NA rather than whatever arithmetic on the NA pattern yields.
void AddInstruction() {
  BI_TRANSFORM b("ADD");
  b.Apply([](double x, double y) { return IsMissing(x) || IsMissing(y) ? missing : x + y; });
}

void SubtractInstruction() {
  BI_TRANSFORM b("SUBTRACT");
  b.Apply([](double x, double y) { return IsMissing(x) || IsMissing(y) ? missing : x - y; });
}

void MultiplyInstruction() {
  BI_TRANSFORM b("MULTIPLY");
  b.Apply([](double x, double y) { return IsMissing(x) || IsMissing(y) ? missing : x * y; });
}

void DivideInstruction() {
  BI_TRANSFORM b("DIVIDE");
  // A zero divisor is not treated as missing: the infinity or NaN of the floating-point division
  // is stored.
  b.Apply([](double x, double y) { return IsMissing(x) || IsMissing(y) ? missing : x / y; });
}

void ClearInstruction() {
  SERIES** list = nullptr;
  long count = 0;
  if (OptionInteger(kClearOptAll) != 0) {
    count = SeriesExpandList(0, nullptr, &list);
  } else if (ParamCount() >= 1) {
    count = ParamSeriesFrom(1, ParamCount(), &list);
  }
  const int64_t length = OptionInteger(kClearOptLen);
  const bool zero = OptionInteger(kClearOptZer) != 0;
  for (long k = 0; k < count; ++k) {
    SERIES* series = list[k];
    if (series == nullptr || series == SeriesNotGiven() || series->computed) continue;
    RANGE range;
    // LEN sets the range to 1..LEN; without it, existing storage is kept at its size, and a series
    // with no storage gets the range of a newly made one.
    if (length >= 1) {
      range = RANGE(1, length);
    } else if (series->Data() != nullptr) {
      range = RANGE(series->storageStart, series->storageEnd);
    } else {
      range = MakingRange(kEntryNotGiven, kEntryNotGiven);
    }
    // A series that cannot be given storage is skipped, and the rest of the list is still cleared.
    if (PrepareWriting(series, range.start, range.end) == nullptr) continue;
    // Zeros count as data, so the defined range that PrepareWriting widened is kept. Series that
    // are not real are extended but not filled.
    if (zero) {
      if (series->elementType == kTypeReal) {
        double* x = reinterpret_cast<double*>(series->Data());
        for (int64_t t = range.start; t <= range.end; ++t) x[t] = 0.0;
      }
      continue;
    }
    // Has to follow PrepareWriting, which widens the defined range.
    series->definedStart = series->definedEnd = 0;
    if (series->elementType == kTypeReal) {
      double* x = reinterpret_cast<double*>(series->Data());
      // Covers all storage, not just the requested range: with LEN 10 and storage 1..50, all 50
      // entries become missing, whereas the zero branch would leave 11..50 alone.
      for (int64_t t = series->storageStart; t <= series->storageEnd; ++t) x[t] = missing;
    }
  }
}

}  // namespace zota
