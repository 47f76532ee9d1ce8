// The checks, options, card reading and test printing shared by the instructions that test
// the last regression.
#include "instructions/regression/restriction_state.h"

#include <cstdio>

#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "instructions/regression/regressor_list.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/series.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// The first four options are the same in every instruction that tests; EXCLUDE's names
// stand for all of them.
constexpr int kSlotPrint = kExcludeOptPri;
constexpr int kSlotTitle = kExcludeOptTit;
constexpr int kSlotScale = kExcludeOptSca;
constexpr int kSlotForm = kExcludeOptFor;
// ReadTestOptions uses EXCLUDE's slots whichever instruction is running, so a shifted option table
// must fail here instead of reading another option.
static_assert(kTestOptFor == kSlotForm && kRestrictOptFor == kSlotForm &&
              kMrestrictOptFor == kSlotForm && kSummarizeOptFor == kSlotForm &&
              kTestOptSca == kSlotScale && kSummarizeOptSca == kSlotScale);
// FOR's words in order: F, CHI.
constexpr int64_t kFormF = 1;
constexpr int64_t kFormChi = 2;

}  // namespace

// FOR decides the form when given. Without it the F form needs both a nonzero SCA and a saved
// StatisticType of 1; otherwise the test is chi-squared. It consults the saved regression, so
// RESTRICT calls RequireSavedRegression first.
TESTOPTIONS ReadTestOptions() {
  TESTOPTIONS o;
  o.print = OptionInteger(kSlotPrint) != 0;
  o.printGiven = OptionGiven(kSlotPrint);
  o.title = OptionGiven(kSlotTitle) ? OptionText(kSlotTitle) : nullptr;
  // Zero matches neither word, so an absent FOR falls through to the SCA rule.
  const int64_t form = OptionGiven(kSlotForm) ? OptionInteger(kSlotForm) : 0;
  if (form == kFormF) {
    o.fForm = true;
  } else if (form == kFormChi) {
    o.fForm = false;
  } else {
    o.fForm = OptionInteger(kSlotScale) != 0 && REGRESSIONINFO::Saved().StatisticType == 1;
  }
  return o;
}

void RequireSavedRegression(int32_t kind, const char* instruction) {
  const REGRESSIONINFO& s = REGRESSIONINFO::Saved();
  // Any one bit shared with kind is enough.
  if (!REGRESSIONINFO::HaveSaved() || (s.KindFlags & kind) == 0) error(msg::kNoRegression);
  // Without the saved coefficients and basis there is nothing to test.
  if (s.NReg > 0 && (s.Coefficients == nullptr || s.CrossProducts == nullptr || s.Table == nullptr))
    error(msg::kNoRegression);
  if ((s.KindFlags & kRegRestrictable) == 0) error(msg::kNotAllowedForRegression, instruction);
}

long* RestrictionGetVariables(long fields, long* m, VARLAG** table) {
  int64_t length = 0;
  VARLAG* card = RegressorCardTable(fields, &length);
  const REGRESSIONINFO& s = REGRESSIONINFO::Saved();
  auto* picks = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(length > 0 ? length : 1),
                                                            sizeof(long)));
  for (int64_t i = 0; i < length; ++i) {
    long at = -1;
    for (int64_t j = 0; j < s.NReg && at < 0; ++j) {
      // Series and lag must both agree. If the table holds the constant, X and X at lag 1, a card
      // naming X{1} yields position 2. The first match ends the search, and a regressor repeated
      // on the card gets the same position again.
      if (s.Table[j].series == card[i].series && s.Table[j].lag == card[i].lag) at = long(j);
    }
    if (at < 0) {
      char label[kRegressorLabelBytes];
      RegressorLabel(card[i], label);
      error(msg::kNotInRegression, label);
    }
    picks[i] = at;
  }
  *m = long(length);
  *table = card;
  return picks;
}

double* RestrictionRows(int64_t m, long k) {
  int64_t cells = 0;
  int64_t bytes = 0;
  // Both products are checked because either can overflow alone: m = 4e18 with k = 3 fails on the
  // cells, while m = 1e18 with k = 2 gives 2e18 cells but 1.6e19 bytes.
  if (m < 0 || __builtin_mul_overflow(m, int64_t(k > 0 ? k : 1), &cells) ||
      __builtin_mul_overflow(cells, int64_t(sizeof(double)), &bytes)) {
    error(msg::kNoMemory, 9.2e18);
  }
  auto* rows = static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(cells > 0 ? cells : 1),
                                                              sizeof(double)));
  // RESTRICT writes only the columns its card names, so the other weights must already be zero.
  for (int64_t i = 0; i < cells; ++i) rows[i] = 0;
  return rows;
}

long* AllPositions(long k) {
  auto* picks = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(k > 0 ? k : 1), sizeof(long)));
  for (long i = 0; i < k; ++i) picks[i] = i;
  return picks;
}

// For lag 2 over entries 10 to 50 the storage must cover 8 to 48, and the returned pointer is
// moved back by 2, so index 10 reads entry 8. A lead shifts the other way. The pointer is meant to
// be indexed only by entries of the range. A computed series gives null, just as the constant
// does.
double* RegressorData(SERIES* series, int64_t lag, const RANGEINFO& range) {
  if (series == nullptr || series->computed) return nullptr;
  RANGEINFO shifted;
  shifted.start = range.start - lag;
  shifted.end = range.end - lag;
  SERIES::ExtendRange(series, shifted, "Using");
  // Data is fetched only after ExtendRange, which may have to provide new storage.
  if (series->Data() == nullptr || series->elementType != kTypeReal) error(msg::kSeriesDoesNotExist);
  return reinterpret_cast<double*>(series->Data()) - lag;
}

// The result points into the caller's buffer, so a line showing two numbers needs two buffers. A
// missing value prints as NA padded to the same width, which keeps the columns aligned.
const char* GNumber(char (&text)[40], double x, int width, int precision) {
  if (IsMissing(x)) {
    std::snprintf(text, sizeof text, "%*s", width, "NA");
  } else {
    std::snprintf(text, sizeof text, "%*.*g", width, precision, x);
  }
  return text;
}

void RestrictionDoTest(const TESTOPTIONS& o, const char* title, const WALDTEST& test, long m) {
  const REGRESSIONINFO& s = REGRESSIONINFO::Saved();
  const long a = test.rank;
  if (o.print && title != nullptr) fmtOutput("\n%s\n", title);
  if (a != m) warn(msg::kRestrictionsDependent, a, m);
  // With no independent restriction there is nothing to report, and the result variables keep
  // their earlier values; the exit for a fit without variance does the same.
  if (a == 0) return;
  const long ndf = long(s.NDF);
  const WALDREPORT r = WaldSignificance(test, o.fForm, s.StatisticType == 1, s.SEESQ, ndf);
  if (r.noVariance) {
    warn(msg::kNoVariation, a);
    return;
  }
  char one[40], two[40];
  if (o.print) {
    // Rank is nonzero here, so m = 1 means exactly one restriction, for which the t form exists as
    // well.
    if (r.form == WALDREPORT::kF && m == 1) {
      fmtOutput("t(%ld)=%s or F(1,%ld)=%s with Significance Level %9.8lf\n", ndf,
                GNumber(one, r.t, 11, 6), ndf, GNumber(two, r.statistic, 11, 6), r.level);
    } else if (r.form == WALDREPORT::kF) {
      fmtOutput("F(%ld,%ld)=%s with Significance Level %9.8lf\n", a, ndf,
                GNumber(one, r.statistic, 13, 5), r.level);
    } else if (a == 1) {
      fmtOutput("Chi-Squared(%ld)=%s with Significance Level %9.8lf\n", 1L,
                GNumber(one, r.statistic, 14, 6), r.level);
    } else {
      // A chi-squared divided by its degrees of freedom is an F with unlimited denominator
      // degrees, shown as *: 7.5 on 3 restrictions gives 2.5. With rank 1 the two would be equal,
      // so the branch above prints one.
      fmtOutput("Chi-Squared(%ld)=%s or F(%ld,*)=%s with Significance Level %9.8lf\n", a,
                GNumber(one, r.statistic, 14, 6), a, GNumber(two, r.statistic / double(a), 13, 5),
                r.level);
    }
    fmtOutput("\n");
  }
  // Set even when printing is off; the degrees recorded are the rank, not the number of
  // restrictions written.
  SetStdTestVariables(r.statistic, r.level);
  SetResultNumber("%NDFTEST", double(a));
}

}  // namespace zota
