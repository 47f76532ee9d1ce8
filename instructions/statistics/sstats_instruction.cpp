// SSTATS: each formula>>variable group is evaluated entry by entry over the range and
// reduced to one number. Only valid values count; the entry map chooses where a formula is
// evaluated and its weight read.
#include "instructions/statistics/sstats_instruction.h"

#include <algorithm>
#include <cmath>

#include "base/messages.h"
#include "instructions/transforms/transform_support.h"
#include "language/eval/formula_kernel.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "numerics/statistics/rank.h"

namespace zota {

namespace {

// Owns the panel treatment of lags, the error detail and evaltime while the formulas run,
// also when a formula's error abandons the instruction.
class FormulaScope {
 public:
  explicit FormulaScope(int16_t panel) {
    SeriesTFunction = panel;
    PushDetail(SeriesEntryDetail, &entry_);
  }
  ~FormulaScope() {
    SeriesTFunction = 0;
    PopDetail();
  }
  FormulaScope(const FormulaScope&) = delete;
  FormulaScope& operator=(const FormulaScope&) = delete;
  int64_t& Entry() { return entry_; }

 private:
  EvalTimeScope keepTime_;
  int64_t entry_ = 0;
};

enum class Reduction { kSum, kProduct, kMaximum, kMinimum, kNone };

struct GroupResult {
  double value = 0;
  int64_t count = 0;
  int64_t extremeEntry = 0;
};

// What every group of one SSTATS shares: the reduction, the range, its weights and map.
struct SStatsRun {
  bool mean = false, sumForm = true, keepValues = false;
  Reduction reduction = Reduction::kSum;
  double fraction = 0.5;
  RANGE range;
  bool empty = false;
  double* weights = nullptr;
  const int64_t* map = nullptr;
  double* values = nullptr;
  // A plain formula runs a stretch of in-sample entries at a time into byEntry (addressed
  // by entry), which the reduction then reads in the entry road's order.
  FORMULAKERNEL kernel;
  double* byEntry = nullptr;

  void ReadSettings() {
    mean = OptionInteger(kSstatOptMea) != 0;
    const bool fractile = OptionGiven(kSstatOptFra);
    const bool product = OptionInteger(kSstatOptPro) != 0;
    const bool maximum = OptionInteger(kSstatOptMax) != 0;
    const bool minimum = OptionInteger(kSstatOptMin) != 0;
    sumForm = mean || !(fractile || maximum || product || minimum);
    // PRO is tested before MAX and MAX before MIN; FRA gives the result whatever else is
    // accumulated.
    if (!sumForm) {
      reduction = product   ? Reduction::kProduct
                  : maximum ? Reduction::kMaximum
                  : minimum ? Reduction::kMinimum
                            : Reduction::kNone;
    }
    keepValues = fractile && !sumForm;
    fraction = OptionReal(kSstatOptFra, 0.5);
  }

  // SMPL, WEIGHT, the START formula (evaluated once) and the SHUFFLE map.
  void Sample() {
    if (empty) return;
    range.SMPLSetFromFRML(OptionObject<int64_t>(kSstatOptSmp));
    if (OptionGiven(kSstatOptWei))
      weights = SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kSstatOptWei),
                                       kSmplDropNegative);
    if (OptionGiven(kSstatOptSta)) {
      int64_t* start = OptionObject<int64_t>(kSstatOptSta);
      double ignored;
      if (start != nullptr && FormulaPrepare(start)) FormulaValueAt(start, range.start, &ignored);
    }
    if (OptionGiven(kSstatOptShu)) {
      auto* shuffle = OptionObject<SERIES>(kSstatOptShu);
      if (shuffle == nullptr || shuffle == SeriesNotGiven()) error(msg::kSeriesDoesNotExist);
      SERIES::ExtendRange(shuffle, range, "Using");
      map = reinterpret_cast<const int64_t*>(shuffle->Data());
    }
  }

  // One formula reduced over the range.
  GroupResult Reduce(int64_t* code, FormulaScope& scope) {
    GroupResult r;
    if (empty || !FormulaPrepare(code)) {
      r.value = sumForm ? 0 : missing;
      return r;
    }
    double sum = 0, weightSum = 0, accumulated = 1;
    bool found = false;
    int64_t kept = 0;
    const bool byColumn = map == nullptr && UseFormulaKernel(kernel, code);
    if (byColumn) {
      if (byEntry == nullptr) {
        double* room = ScratchValues(range.end - range.start + 1);
        byEntry = reinterpret_cast<double*>(reinterpret_cast<uintptr_t>(room) - uint64_t(range.start) * sizeof(double));
      }
      kernel.RunInSample(range.start, range.end, range.smpl, byEntry);
    }
    for (int64_t t = range.start; t <= range.end; ++t) {
      if (!range.InSample(t)) continue;
      const int64_t at = map != nullptr ? map[t] : t;
      // A weight lives only on the range's entries: an entry mapped outside it is skipped.
      if (weights != nullptr && (at < range.start || at > range.end)) continue;
      scope.Entry() = at;
      double x;
      if (byColumn) {
        x = byEntry[at];
      } else {
        FormulaValueAt(code, at, &x);
      }
      if (IsMissing(x) || !std::isfinite(x)) continue;
      ++r.count;
      switch (reduction) {
        case Reduction::kSum: {
          const double w = weights != nullptr ? weights[at] : 1.0;
          weightSum += w;
          sum += w * x;
          break;
        }
        case Reduction::kProduct:
          accumulated *= x;
          break;
        case Reduction::kMaximum:
          if (!found || x > accumulated) accumulated = x, r.extremeEntry = at;
          found = true;
          break;
        case Reduction::kMinimum:
          if (!found || x < accumulated) accumulated = x, r.extremeEntry = at;
          found = true;
          break;
        case Reduction::kNone:
          break;
      }
      // Only the valid values take part in the selection.
      if (keepValues) values[++kept] = x;
    }
    if (reduction == Reduction::kSum) {
      r.value = r.count == 0 ? 0 : mean ? sum / weightSum : sum;
    } else if (r.count == 0) {
      r.value = missing;
    } else if (keepValues) {
      RANGEINFO over;
      over.start = 1;
      over.end = kept;
      r.value = QuickFractile(values, nullptr, over, fraction);
    } else {
      r.value = accumulated;
    }
    return r;
  }
};

}  // namespace

void SStatInstruction() {
  const long groups = ParamCount() - 2;
  if (groups < 1) ArgumentMissing("SSTATS", "formula");
  SStatsRun run;
  run.ReadSettings();
  run.range = MakingRange(1);
  FormulaScope scope(OptionInteger(kSstatOptPan) != 0 ? 1 : 0);
  run.empty = run.range.end < run.range.start;
  run.Sample();
  if (run.keepValues && !run.empty) run.values = ScratchValues(run.range.Count() + 1);

  GroupResult last;
  for (long slot = 3; slot <= ParamCount(); ++slot) {
    auto* code = ParamObject<int64_t>(slot);
    if (code == nullptr) ArgumentMissing("SSTATS", "formula");
    const GroupResult r = run.Reduce(code, scope);
    if (auto* target = ParamResult<double>(slot)) *target = r.value;
    last = r;
  }

  SetReserved("%NOBS", double(last.count));
  const Reduction reduction = run.reduction;
  if (last.count > 0 && (reduction == Reduction::kMaximum || reduction == Reduction::kMinimum))
    SetReserved(reduction == Reduction::kMaximum ? "%MAXENT" : "%MINENT", double(last.extremeEntry));
}

}  // namespace zota
