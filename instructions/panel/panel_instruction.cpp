// PANEL: transforms a panel series (linear combinations of the entry and its group means,
// sums and counts; random-effects quasi-demeaning; a GLS filter across periods; group
// spreads) into a new series, or makes the panel bookkeeping (effect dummies, group
// identifiers, the entries of each group). Results are computed into scratch storage
// first, so the input may be overwritten by its own transformation.
#include "instructions/panel/panel_instruction.h"

#include <cctype>
#include <cstring>

#include "base/dateinfo.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/panel/panel_filter.h"
#include "estimators/panel/panel_groupings.h"
#include "estimators/panel/panel_statistics.h"
#include "estimators/panel/panel_transforms.h"
#include "estimators/work_arrays.h"
#include "instructions/transforms/transform_support.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/series_walk.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

constexpr char kComponentWords[] = "ENTRY,INDIV,TIME,ISUM,TSUM,ICOUNT,TCOUNT,MEAN";

// The component a keyword names by its first three letters; error 404 otherwise.
int Component(const char* word) {
  static const char* const prefixes[kPanelComponents] = {"ENT", "IND", "TIM", "ISU",
                                                         "TSU", "ICO", "TCO", "MEA"};
  char head[4] = {};
  for (int i = 0; i < 3 && word[i] != 0; ++i)
    head[i] = char(std::toupper(static_cast<unsigned char>(word[i])));
  for (int c = 0; c < kPanelComponents; ++c)
    if (std::strcmp(head, prefixes[c]) == 0) return c;
  ArgumentNotOneOf(word, kComponentWords);
}

// Weights from the keyword pairs, then the options, which replace a pair's weight.
void ComponentWeights(double* w) {
  for (int c = 0; c < kPanelComponents; ++c) w[c] = 0;
  int pairs = 0;
  for (long slot = 6; slot <= ParamCount() && pairs < 5; slot += 2, ++pairs) {
    char word[17];
    ParamLabel(slot, word);
    if (word[0] == 0) continue;
    w[Component(word)] = ParamReal(slot + 1, 0);
  }
  static const int slots[kPanelComponents] = {kPanelOptEnt, kPanelOptInd, kPanelOptTim,
                                              kPanelOptIsu, kPanelOptTsu, kPanelOptIco,
                                              kPanelOptTco, kPanelOptMea};
  for (int c = 0; c < kPanelComponents; ++c)
    if (OptionGiven(slots[c])) w[c] = OptionReal(slots[c], 0);
}

// Writes values[from..to] into the series at the same entries.
void Store(SERIES* target, const double* values, int64_t from, int64_t to) {
  double* y = PrepareWriting(target, from, to);
  if (y == nullptr) ArgumentMissing("PANEL", "series");
  for (int64_t e = from; e <= to; ++e) y[e] = values[e];
}

void MakeDummies(MATRIX* vector, PANELINFO* info, const RANGE& range, bool byPeriod) {
  const long n = byPeriod ? info->T : info->N;
  auto** dummies = reinterpret_cast<SERIES**>(MatrixSeriesHandles(vector, n, 1));
  for (long k = 0; k < n; ++k) {
    double* d = PrepareWriting(dummies[k], range.start, range.end);
    if (d == nullptr) ArgumentMissing("PANEL", "series");
    for (int64_t e = range.start; e <= range.end; ++e) {
      const long g = byPeriod ? info->periodOf(long(e), info) : info->individualOf(long(e), info);
      d[e] = g == k ? 1 : 0;
    }
  }
}

void MakeIdentifiers(MATRIX* id, MATRIX* ide, PANELINFO* info, const RANGE& range, bool grouped,
                     bool byPeriod) {
  EMemoryHandle* table = grouped ? info->groupTable
                                 : PanelBlockMakeGroup(range, info,
                                                       byPeriod ? kEffectsTime : kEffectsIndividual);
  const long groups = long(table->count);
  const GROUPRECORD* records = GroupRecords(table);
  SetReserved("%NGROUP", double(groups));
  if (id != nullptr) {
    auto* values = static_cast<double*>(id->Write(groups, 1));
    for (long g = 0; g < groups; ++g) values[g] = records[g].value;
  }
  if (ide == nullptr) return;
  auto** lists = reinterpret_cast<MATRIX**>(MatrixSeriesHandles(ide, groups, 1));
  int64_t** entries = static_cast<int64_t**>(
      EMemoryManager::AllocTemp(uint64_t(groups > 0 ? groups : 1), sizeof(int64_t*)));
  long* filled = static_cast<long*>(
      EMemoryManager::AllocTemp(uint64_t(groups > 0 ? groups : 1), sizeof(long)));
  for (long g = 0; g < groups; ++g) {
    entries[g] = static_cast<int64_t*>(lists[g]->Write(records[g].count, 1));
    filled[g] = 0;
  }
  GROUPSEARCH search(table);
  for (int64_t e = range.start; e <= range.end; ++e) {
    if (!range.InSample(e)) continue;
    double value;
    if (grouped) {
      value = info->groupSeries[e];
    } else {
      const long k = byPeriod ? info->periodOf(long(e), info) : info->individualOf(long(e), info);
      if (k < 0) continue;
      value = double(k + 1);
    }
    const long g = search.Lookup(value);
    if (g < 0 || filled[g] >= records[g].count) continue;
    entries[g][filled[g]++] = e;
  }
}

// One PANEL: the range and the panel's layout, then bookkeeping matrices or one
// transformed series (compressed, filtered or a linear combination of components).
struct PanelRun {
  SERIES* series = nullptr;
  RANGE range;
  PANELINFO info;
  bool grouped = false, byIndividual = false;
  int64_t effects = 1;  // 1 IND, 2 TIM, 3 BOT
  bool spreads = false;
  double* y = nullptr;
  double* spreadValues = nullptr;
  SERIES* target = nullptr;
  int64_t newStart = kEntryNotGiven, shift = 0;
  double w[kPanelComponents];
  bool linear = true;

  void Range() {
    if (series != nullptr) {
      range = ReadingRange(series, 2, OptionObject<int64_t>(kPanelOptSmp));
      range.SMPLRefineFromSeriesLag(series, 0);
    } else {
      range = MakingRange(2);
      range.SMPLSetFromFRML(OptionObject<int64_t>(kPanelOptSmp));
    }
  }

  // The layout: by GROUP, by BLOCK or by the panel calendar.
  void Layout() {
    if (OptionGiven(kPanelOptGro)) {
      info.groupSeries =
          SeriesGenerateFromFRML(&range, OptionObject<int64_t>(kPanelOptGro), kSmplDropMissing);
      range.Validate();
      PanelGroupStructInit(range, &info);
      grouped = true;
    } else {
      long block = 0;
      if (OptionGiven(kPanelOptBlo)) {
        const int64_t b = OptionInteger(kPanelOptBlo);
        if (b <= 0) ArgumentOutOfRange("BLOCK", double(b), ">0");
        block = long(b);
        byIndividual = OptionInteger(kPanelOptOrg) != 2;
      } else if (BaseDate().panelForm == kPanelIndividuals && BaseDate().block > 0) {
        block = long(BaseDate().block);
        byIndividual = true;
      } else {
        error(msg::kRequires, "PANEL", "BLOCK or GROUP or panel CALENDAR");
      }
      PanelBlockStructInit(&info, block, long((range.end - 1) / block + 1),
                           byIndividual ? TRUE : FALSE);
    }
    effects = OptionInteger(kPanelOptEff);
    spreads = OptionGiven(kPanelOptSpr);
    // A grouping has no periods and no order of its own: spreads are undefined there.
    if (spreads && grouped) error(msg::kRequires, "PANEL(SPREAD)", "BLOCK or panel CALENDAR");
  }

  // Means and counts, the target and the component weights.
  void Prepare() {
    y = PanelValuesWithMeans(series, &info, range);
    SetReserved("%NGROUP", double(info.individualsWithData));
    spreadValues = spreads ? PanelSpreads(y, byIndividual ? TRUE : FALSE, &info, range,
                                          nullptr, nullptr)
                           : nullptr;
    target = spreads ? OptionObject<SERIES>(kPanelOptSpr) : ParamSeries(4);
    if (target == nullptr) target = series;
    newStart = ParamInteger(5, kEntryNotGiven);
    shift = newStart == kEntryNotGiven ? 0 : newStart - range.start;
    ComponentWeights(w);
    linear = !OptionGiven(kPanelOptKr) && !OptionGiven(kPanelOptVra) &&
             !OptionGiven(kPanelOptVin) && !OptionGiven(kPanelOptVti);
  }

  // COMPRESS where each individual or period has one value: from newstart (1 by default).
  // False where the transformation has a value per entry.
  bool Compressed() {
    const bool compress = OptionInteger(kPanelOptCom) == 1;
    const bool individualOnly = w[kPanelEntry] == 0 && w[kPanelTime] == 0 &&
                                w[kPanelTSum] == 0 && w[kPanelTCount] == 0;
    const bool periodOnly = w[kPanelEntry] == 0 && w[kPanelIndiv] == 0 &&
                            w[kPanelISum] == 0 && w[kPanelICount] == 0;
    if (compress && (spreads || (linear && (individualOnly || periodOnly)))) {
      const int64_t first = newStart == kEntryNotGiven ? 1 : newStart;
      if (first < 1) ArgumentOutOfRange("new start", double(first), ">0");
      const bool byPeriod = spreads ? !byIndividual : periodOnly;
      const long groups = byPeriod ? info.T : info.N;
      double* out = TempDoubles(long(first + groups));
      if (spreads) {
        for (long g = 0; g < groups; ++g) out[first + g] = spreadValues[g];
      } else {
        PanelCompressed(w, byPeriod, &info, out, first);
      }
      if (groups > 0) Store(target, out, first, first + groups - 1);
      return true;
    }
    if (compress && linear) warn(msg::kTransformationPerEntry);
    return false;
  }

  // KR: GLS by a given matrix of the periods.
  void MatrixFilter(double* out) {
    auto* kr = OptionObject<MATRIX>(kPanelOptKr);
    if (kr == nullptr) error(msg::kArrayUnusable);
    if (kr->data == nullptr) error(msg::kArrayNotDimensioned, kr->name);
    const long P = info.T;
    if (kr->rows != P || kr->columns != P)
      error(msg::kWrongDimensions, int(P), int(P), int(kr->rows), int(kr->columns));
    long singularity = 0;
    if (!PanelGLSFilter(y, static_cast<const double*>(kr->data), &info, range, out, shift, &singularity))
      error(msg::kSingularAtPosition, "KR", singularity, "matrix");
  }

  // The random-effects GLS transformation from the variance components.
  void ComponentsFilter(double* out) {
    const double se = OptionReal(kPanelOptVra, 1);
    const double si = OptionGiven(kPanelOptVin) ? OptionReal(kPanelOptVin, missing) : missing;
    const double st = OptionGiven(kPanelOptVti) ? OptionReal(kPanelOptVti, missing) : missing;
    const int32_t eff = effects == 2 ? kEffectsTime : effects == 3 ? kEffectsBoth
                                                                    : kEffectsIndividual;
    const int64_t method = OptionInteger(kPanelOptGls);  // 1 STA, 2 FOR, 3 BAC
    // A grouping has no periods: only individual effects, with each individual's own count.
    if (grouped && eff != kEffectsIndividual)
      error(msg::kRequires, "PANEL(EFFECTS)", "BLOCK or panel CALENDAR");
    if (grouped) info.balanced = 0;
    if (method == 1 && (info.balanced || eff != kEffectsBoth)) {
      PanelQuasiDemean(y, eff, se, si, st, &info, range, out, shift);
      return;
    }
    double* filtered = TempDoubles(long(range.end + 1));
    for (int64_t e = range.start; e <= range.end; ++e) filtered[e] = missing;
    info.singleSeries = y;
    if (!PanelKFSetup(1, &info, eff, filtered, method == 2 ? kGlsForward : kGlsBackward))
      error(msg::kRequires, "PANEL(GLS)", "individual, time or both effects");
    PanelKalmanReset(&info, se, si, st);
    PanelKalmanFilter(&info, range);
    for (int64_t e = range.start; e <= range.end; ++e) out[e + shift] = filtered[e];
  }

  void Transform() {
    if (range.start + shift < 1) ArgumentOutOfRange("new start", double(range.start + shift), ">0");
    double* out = TempDoubles(long(range.end + shift + 1));
    if (OptionGiven(kPanelOptKr)) {
      MatrixFilter(out);
    } else if (!linear) {
      ComponentsFilter(out);
    } else if (spreads) {
      PanelEntrySpreads(spreadValues, byIndividual, &info, range, out, shift);
    } else {
      PanelLinearCombination(y, w, &info, range, out, shift);
    }
    Store(target, out, range.start + shift, range.end + shift);
  }
};

}  // namespace

void PanelInstruction() {
  PanelRun run;
  run.series = ParamSeries(1);
  auto* dummies = OptionObject<MATRIX>(kPanelOptDum);
  auto* id = OptionObject<MATRIX>(kPanelOptId);
  auto* ide = OptionObject<MATRIX>(kPanelOptIde);
  const bool bookkeeping = dummies != nullptr || id != nullptr || ide != nullptr;
  if (run.series == nullptr && !bookkeeping) ArgumentMissing("PANEL", "series");
  run.Range();
  run.Layout();
  if (bookkeeping) {
    const bool byTime = run.effects == 2;
    if (dummies != nullptr) MakeDummies(dummies, &run.info, run.range, byTime);
    if (id != nullptr || ide != nullptr) MakeIdentifiers(id, ide, &run.info, run.range, run.grouped, byTime);
    return;
  }
  run.Prepare();
  if (run.Compressed()) return;
  run.Transform();
}

}  // namespace zota
