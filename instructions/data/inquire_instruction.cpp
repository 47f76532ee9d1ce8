// The INQUIRE handler.
#include "instructions/data/inquire_instruction.h"
#include "instructions/data/dedit.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "language/code/interpreter_state.h"
#include "instructions/regression/regressor_list.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/model.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/types/type_table.h"
#include "reports/regression_info.h"

namespace zota {

namespace {


// The storage of the series trimmed of missing values at both ends.
void TrimmedSpan(SERIES* series, RANGE& range) {
  // Set first, so that each early return below leaves the range marked empty.
  range.start = range.end = kEntryEmpty;
  if (series == nullptr || series->Data() == nullptr || series->elementType != kTypeReal) return;
  // Entry numbers index the storage directly, with both ends included. For entries 1 to 6 holding
  // NA, NA, 5, NA, 7, NA the span is 3 to 5; the missing value at 4 stays inside it.
  const auto* values = reinterpret_cast<const double*>(series->Data());
  int64_t first = series->storageStart, last = series->storageEnd;
  while (first <= last && IsMissing(values[first])) ++first;
  while (last >= first && IsMissing(values[last])) --last;
  if (first > last) return;
  range.start = first;
  range.end = last;
}

// Entries outside the range are not written, so a dummy that already has values there keeps them.
void FillDummy(SERIES* dummy, const RANGE& range) {
  if (range.start == kEntryEmpty || range.end < range.start) return;
  // The storage has to cover the range before the data pointer is fetched below.
  SERIES::ExtendRange(dummy, range, "Writing");
  // A defined end of 0 means the dummy had none yet; otherwise the two spans are joined. Defined
  // entries 5 to 20 and a range of 10 to 30 give 5 to 30.
  dummy->definedStart =
      dummy->definedStart == 0 ? range.start : std::min(dummy->definedStart, range.start);
  dummy->definedEnd = dummy->definedEnd == 0 ? range.end : std::max(dummy->definedEnd, range.end);
  auto* values = reinterpret_cast<double*>(dummy->Data());
  for (int64_t t = range.start; t <= range.end; ++t) {
    // Without a mask every entry in the range is usable and gets 1.
    values[t] = range.smpl == nullptr || range.smpl[t] != 0 ? 1.0 : 0.0;
  }
}

// The common range of (series, lag) pairs: it starts open and each pair narrows it to where
// that series has values. With a mask, the entries inside where one has none are masked.
class CommonRange {
 public:
  // The caller's range is the result itself: it is reset here and narrowed in place by each Add.
  explicit CommonRange(RANGE& range) : range_(range) {
    range_.start = range_.end = kEntryNotGiven;
    range_.open = 1;
  }
  void Add(SERIES* series, int64_t lag) {
    if (series == nullptr) return;  // the Constant of a table without its series
    range_.RefineFromSeriesLag(series, long(lag));
    pairs_.push_back({series, lag});
  }
  void AddEquation(const EQUATION* e) {
    // A missing equation or a negative count adds nothing and so does not narrow the range.
    if (e == nullptr || e->count < 0) return;
    if (e->dependent != nullptr) Add(e->dependent, 0);
    for (int64_t i = 0; i < e->count; ++i) Add(e->regressors[i].series, e->regressors[i].lag);
  }
  // An open range that no series closed has no entries.
  void Finish(bool mask) {
    if (range_.open != 0 || range_.start == kEntryNotGiven || range_.end < range_.start) {
      range_.MakeEmpty();
      return;
    }
    if (!mask) return;
    // The mask can only be built once all pairs have settled the ends, so the stored pairs are
    // gone through a second time here.
    range_.SMPLSetFromFRML(nullptr);
    for (const VARLAG& p : pairs_) range_.SMPLRefineFromSeriesLag(p.series, long(p.lag));
  }

 private:
  RANGE& range_;
  // Kept for the second pass in Finish, which needs every series and lag again.
  std::vector<VARLAG> pairs_;
};

// A paired value other than the not-given mark replaces the computed one. The pair's
// integer is held in the result word itself.
int64_t Result(long slot, int64_t computed) {
  if (void* result = ParamResult<void>(slot); result != nullptr) {
    const auto paired = int64_t(reinterpret_cast<intptr_t>(result));
    if (paired != kEntryNotGiven) computed = paired;
  }
  // The empty mark is internal, so the variable receives 0 in its place.
  return computed == kEntryEmpty ? 0 : computed;
}

}  // namespace

// The sources are tried in a fixed order and the first one given wins: with both a series and a
// matrix, the matrix is ignored. Each branch leaves its two numbers in range, and fillDummy tells
// whether they are entries that a dummy can mark.
void InquireInstruction() {
  RANGE range(kEntryEmpty, kEntryEmpty);
  bool fillDummy = false;
  SERIES* dummy = OptionObject<SERIES>(kInquireOptVal);
  // An option left out can arrive as a special not-given series as well as null; both are reduced
  // to null so that one test is enough later.
  if (dummy == SeriesNotGiven()) dummy = nullptr;
  SERIES* series = OptionObject<SERIES>(kInquireOptSer);
  if (series == SeriesNotGiven()) series = nullptr;
  if (series != nullptr) {
    TrimmedSpan(series, range);
    // The mask marks the gaps inside the span and matters only to the dummy, so it is built only
    // when there is one.
    if (dummy != nullptr && range.start != kEntryEmpty) {
      range.SMPLSetFromFRML(nullptr);
      range.SMPLRefineFromSeriesLag(series, 0);
      fillDummy = true;
    }
  } else if (MATRIX* matrix = OptionObject<MATRIX>(kInquireOptMat)) {
    // Here the two numbers are rows and columns, not entries, so fillDummy stays false. A matrix
    // without data gives 0 and 0.
    long rows = 0, cols = 0;
    const bool hasData = matrix->Use(&rows, &cols) != nullptr;
    range.start = hasData ? rows : 0;
    range.end = hasData ? cols : 0;
  } else if (OptionInteger(kInquireOptSmp) != 0) {
    if (HaveGlobalSMPL) {
      range.start = Held(GlobalSMPL).start;
      range.end = Held(GlobalSMPL).end;
      if (range.end >= range.start) range.SMPLSetFromFRML(nullptr);
      fillDummy = dummy != nullptr;
    } else {
      // With no workspace sample both ends carry the not-given mark, which Result does not turn
      // into 0.
      range.start = range.end = kEntryNotGiven;
    }
  } else if (OptionInteger(kInquireOptSea) != 0) {
    // The periods go into the first variable and 0 into the second.
    range.start = BaseDate().periods;
    range.end = 0;
  } else if (OptionGiven(kInquireOptDse)) {
    RequireDedit()->HookRange(OptionText(kInquireOptDse), range.start, range.end);
  } else if (OptionInteger(kInquireOptReg) != 0) {
    int64_t n = 0;
    const VARLAG* table = RegressorCardTable(0, &n);
    CommonRange common(range);
    for (int64_t i = 0; i < n; ++i) common.Add(table[i].series, table[i].lag);
    common.Finish(dummy != nullptr);
    fillDummy = dummy != nullptr;
  } else if (OptionInteger(kInquireOptLas) != 0) {
    const REGRESSIONINFO& last = REGRESSIONINFO::Saved();
    if (REGRESSIONINFO::HaveSaved() && last.Range.start != kEntryNotGiven) {
      // Only the two ends are taken over, without a mask from the regression.
      range.start = last.Range.start;
      range.end = last.Range.end;
      fillDummy = dummy != nullptr;
    } else {
      range.start = range.end = 0;
    }
  } else if (OptionGiven(kInquireOptEqu)) {
    auto* e = OptionObject<EQUATION>(kInquireOptEqu);
    if (e == nullptr || e == EQUATION::kNotGiven) error(msg::kArrayUnusable);
    // The equation is checked before CommonRange reads its regressors.
    e->UseCheck(false);
    CommonRange common(range);
    common.AddEquation(e);
    common.Finish(dummy != nullptr);
    fillDummy = dummy != nullptr;
  } else if (OptionGiven(kInquireOptMod)) {
    const auto* m = OptionObject<MODEL>(kInquireOptMod);
    if (m == nullptr) error(msg::kArrayUnusable);
    CommonRange common(range);
    // All equations narrow the same range, so what remains is where every series of the whole
    // model has values.
    for (int64_t i = 0; i < m->n; ++i) common.AddEquation(m->EquationAt(i));
    common.Finish(dummy != nullptr);
    fillDummy = dummy != nullptr;
  } else {
    error(msg::kRequires, "INQUIRE", "SERIES. If using a procedure, you may have incorrect syntax");
  }
  const int64_t first = Result(1, range.start);
  const int64_t last = Result(2, range.end);
  if (auto* out = ParamObject<int64_t>(1)) *out = first;
  if (auto* out = ParamObject<int64_t>(2)) *out = last;
  // The dummy follows the computed range. Paired values taken up by Result change only what the
  // two variables receive.
  if (fillDummy) FillDummy(dummy, range);
}

}  // namespace zota
