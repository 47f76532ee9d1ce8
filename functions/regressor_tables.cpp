// Regressor tables (2 x n integer arrays of {series number, lag}), coded regressor lists,
// the instrument list and the last regression in expressions. %REGSAVE keeps a copy of the
// last regression under an opaque handle: the vector it returns holds only the handle and
// its check word, so %REGLOAD of a forged or stale vector is refused instead of trusted.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "base/messages.h"
#include "functions/function_registry.h"
#include "functions/values.h"
#include "language/code/interpreter_state.h"
#include "language/eval/evaluator.h"
#include "language/eval/internal.h"
#include "language/tables/function_opcodes.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/matrix.h"
#include "language/workspace/regressor_lists.h"
#include "language/workspace/series.h"
#include "reports/regression_info.h"
#include "reports/regressor_labels.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// Converts between three forms of a regressor set: tables of {series number, lag} columns, coded
// integer lists, and the VARLAG arrays held by equations, the instrument list and the saved
// regression. Handlers receive an opcode and an argument array, copy what they need into vectors,
// then overwrite args[0] with the result, so inputs must be read before a result is written.
// TableArgument and ListArgument do the reading, ResultTable and ResultIntegers the writing.
// RegressionFunctions works on the shared saved regression, and its load case also rewrites the
// residual series and result variables. kNoSeries is the number written where a table row has no
// series.
constexpr int64_t kNoSeries = -32765;
// Length of the vector that stands for a saved regression. Its first three words carry the handle,
// the check word and the mark; the others are written as 0, but the load still insists on the full
// length.
constexpr long kSnapshotWords = 87;
// The third word of a snapshot: tells a %REGSAVE vector from any other integer vector.
constexpr int64_t kSnapshotMark = 0x5245475341564531;

// One regressor. Equality needs both fields to match, so {5, 1} and {5, 2} are different
// regressors of the same series.
struct Pair {
  int64_t series;
  int64_t lag;
  bool operator==(const Pair& o) const { return series == o.series && lag == o.lag; }
};

int64_t NumberOf(const SERIES* s) { return s != nullptr ? s->number : kNoSeries; }

// Replaces series pointers by their numbers, with a null pointer becoming kNoSeries. A count of 0
// gives an empty vector without touching the table.
std::vector<Pair> PairsOf(const VARLAG* table, int64_t n) {
  std::vector<Pair> out;
  for (int64_t i = 0; i < n; ++i) out.push_back({NumberOf(table[i].series), table[i].lag});
  return out;
}

// A table argument: data and two rows, read through its transposed flag.
std::vector<Pair> TableArgument(const EVALSTACKTYPE& arg) {
  auto* m = static_cast<const MATRIX*>(arg.address);
  if (m == nullptr) error(msg::kArrayUnusable);
  // For a transposed matrix the stored dimensions are swapped, so the two-row test applies to the
  // logical shape.
  const int64_t rows = m->transposed ? m->columns : m->rows;
  const int64_t cols = m->transposed ? m->rows : m->columns;
  if (m->data == nullptr || rows != 2 || cols < 0) error(msg::kTableNeedsTwoRows);
  const auto* d = static_cast<const int64_t*>(m->data);
  std::vector<Pair> out;
  for (int64_t j = 0; j < cols; ++j) {
    // Storage runs down the stored columns. In a transposed table stored as 3 x 2, the lag (i = 1)
    // of the third regressor (j = 2) is at 2 + 1 * 3 = 5.
    auto at = [&](int64_t i) { return m->transposed ? d[j + i * m->rows] : d[i + j * m->rows]; };
    out.push_back({at(0), at(1)});
  }
  return out;
}

// Copies the integers in storage order. Unlike a table argument, an array without data is accepted
// and reads as an empty list.
std::vector<int64_t> ListArgument(const EVALSTACKTYPE& arg) {
  auto* m = static_cast<const MATRIX*>(arg.address);
  if (m == nullptr) error(msg::kArrayUnusable);
  if (m->data == nullptr) return {};
  // A column count of 0 is taken as 1, so a vector that records only its rows keeps its full
  // length.
  const int64_t n = m->rows * std::max<int64_t>(m->columns, 1);
  if (n < 0) error(msg::kArrayUnusable);
  const auto* d = static_cast<const int64_t*>(m->data);
  return std::vector<int64_t>(d, d + n);
}

// Lays the pairs out column by column, which is the untransposed layout that TableArgument reads.
// The pairs must not depend on the old contents of out, as its type and address are replaced.
void ResultTable(EVALSTACKTYPE* out, const std::vector<Pair>& pairs) {
  MATRIX* m = MATRIX::TempOf(kTypeRectangularInteger);
  auto* d = static_cast<int64_t*>(m->Write(2, long(pairs.size())));
  for (size_t j = 0; j < pairs.size(); ++j) {
    d[2 * j] = pairs[j].series;
    d[2 * j + 1] = pairs[j].lag;
  }
  out->type = kTypeRectangularInteger;
  out->address = m;
}

void ResultIntegers(EVALSTACKTYPE* out, const std::vector<int64_t>& values) {
  MATRIX* m = MATRIX::TempOf(kTypeVectorInteger);
  auto* d = static_cast<int64_t*>(m->Write(long(values.size()), 1));
  // An empty vector may return a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!values.empty()) std::memcpy(d, values.data(), values.size() * sizeof(int64_t));
  out->type = kTypeVectorInteger;
  out->address = m;
}

// A table as a coded list: lag 0 is the number alone, else number { lag }.
std::vector<int64_t> ListOfPairs(const std::vector<Pair>& pairs) {
  // Each pair is coded separately, even when neighbours share a series: {5, 0}, {7, 2} become the
  // five words 5, 7, kListOpen, 2, kListClose. The reserve is only a starting capacity; longer
  // lists grow as usual.
  std::vector<int64_t> words;
  words.reserve(100);
  for (const Pair& p : pairs) {
    words.push_back(p.series);
    if (p.lag != 0) {
      words.push_back(kListOpen);
      words.push_back(p.lag);
      words.push_back(kListClose);
    }
  }
  return words;
}

bool Holds(const std::vector<Pair>& t, const Pair& p) {
  return std::find(t.begin(), t.end(), p) != t.end();
}

// Gate for the cases that read Table and NReg of the saved regression: it raises an error when
// nothing is saved or when the saved one lacks the kRegLinearForm flag.
const REGRESSIONINFO& LinearSaved() {
  if (!REGRESSIONINFO::HaveSaved() || !(REGRESSIONINFO::Saved().KindFlags & kRegLinearForm))
    error(msg::kNoRegression);
  return REGRESSIONINFO::Saved();
}

void TableFunctions(int opcode, EVALSTACKTYPE* args, int) {
  switch (opcode) {
    case op::kTablemerge: case op::kTablediff: {
      const std::vector<Pair> a = TableArgument(args[0]), b = TableArgument(args[1]);
      std::vector<Pair> out;
      if (opcode == op::kTablemerge) {
        // The merge keeps all of a in order and then adds the pairs of b that a lacks. With a =
        // {1, 0}, {2, 0} and b = {2, 0}, {2, 1}, the result is {1, 0}, {2, 0}, {2, 1}.
        out = a;
        for (const Pair& p : b)
          if (!Holds(a, p)) out.push_back(p);
      } else {
        for (const Pair& p : a)
          if (!Holds(b, p)) out.push_back(p);
      }
      ResultTable(&args[0], out);
      return;
    }
    case op::kTablefind: {
      const std::vector<Pair> t = TableArgument(args[0]);
      const Pair want{IntegerArgument(args[1]), IntegerArgument(args[2])};
      const auto it = std::find(t.begin(), t.end(), want);
      // The position of the first match counts from 1, which leaves 0 free to mean not found.
      SetInteger(&args[0], it == t.end() ? 0 : int64_t(it - t.begin()) + 1);
      return;
    }
    case op::kTablefindall: case op::kTablefindmiss: {
      const std::vector<Pair> a = TableArgument(args[0]), b = TableArgument(args[1]);
      // One loop serves both opcodes, since the positions found and the positions missed are
      // complements. With a = {1, 0}, {2, 0}, {3, 1} and b = {2, 0}, kTablefindall gives 2 and
      // kTablefindmiss gives 1, 3.
      std::vector<int64_t> out;
      for (size_t i = 0; i < a.size(); ++i)
        if (Holds(b, a[i]) == (opcode == op::kTablefindall)) out.push_back(int64_t(i) + 1);
      ResultIntegers(&args[0], out);
      return;
    }
    case op::kTablefindlags: {
      const std::vector<Pair> t = TableArgument(args[0]);
      const int64_t series = IntegerArgument(args[1]);
      std::vector<int64_t> out;
      for (const Pair& p : t)
        if (p.series == series) out.push_back(p.lag);
      ResultIntegers(&args[0], out);
      return;
    }
    case op::kTablefromrl: {
      const std::vector<int64_t> list = ListArgument(args[0]);
      // The list is walked twice: once to count the expanded regressors, then to fill a table of
      // that size. Both calls must see the same list, or the table would not fit.
      const int64_t n = RegressionCountExpanded(list.data(), int64_t(list.size()));
      // At least one element is allocated so that data() is a usable pointer for a count of 0;
      // PairsOf still reads only n entries.
      std::vector<VARLAG> table(size_t(std::max<int64_t>(n, 1)), VARLAG{nullptr, 0});
      RegressionExpandTable(table.data(), list.data(), int64_t(list.size()));
      ResultTable(&args[0], PairsOf(table.data(), n));
      return;
    }
    case op::kTableextract: {
      const std::vector<Pair> t = TableArgument(args[0]);
      std::vector<Pair> out;
      // Positions outside 1 to the table size are skipped without an error, and order and repeats
      // follow the position list. From a table of three, positions 3, 0, 1, 3 give the third,
      // first and third pairs.
      for (int64_t pos : ListArgument(args[1]))
        if (pos >= 1 && pos <= int64_t(t.size())) out.push_back(t[size_t(pos - 1)]);
      ResultTable(&args[0], out);
      return;
    }
    case op::kTableunique: {
      // Keeps one entry per series in order of first appearance and drops the lags: {4, 1}, {4,
      // 2}, {9, 0} become {4, 0}, {9, 0}.
      std::vector<Pair> out;
      for (const Pair& p : TableArgument(args[0])) {
        bool seen = false;
        for (const Pair& q : out) seen = seen || q.series == p.series;
        if (!seen) out.push_back({p.series, 0});
      }
      ResultTable(&args[0], out);
      return;
    }
    default:
      error(msg::kArrayUnusable);
  }
}

void RegListFunctions(int opcode, EVALSTACKTYPE* args, int) {
  switch (opcode) {
    case op::kRlempty:
      ResultIntegers(&args[0], {});
      return;
    case op::kRlconcat: {
      std::vector<int64_t> a = ListArgument(args[0]);
      const std::vector<int64_t> b = ListArgument(args[1]);
      a.insert(a.end(), b.begin(), b.end());
      ResultIntegers(&args[0], a);
      return;
    }
    case op::kRladdone: {
      std::vector<int64_t> a = ListArgument(args[0]);
      a.push_back(IntegerArgument(args[1]));
      ResultIntegers(&args[0], a);
      return;
    }
    case op::kRladdlag: {
      std::vector<int64_t> a = ListArgument(args[0]);
      a.insert(a.end(), {IntegerArgument(args[1]), kListOpen, IntegerArgument(args[2]), kListClose});
      ResultIntegers(&args[0], a);
      return;
    }
    case op::kRladdlaglist: {
      std::vector<int64_t> a = ListArgument(args[0]);
      const std::vector<int64_t> lags = ListArgument(args[2]);
      // All lags share one pair of braces: series 7 with lags 1 and 2 adds 7, kListOpen, 1, 2,
      // kListClose. The lag words are copied as they stand.
      a.push_back(IntegerArgument(args[1]));
      a.push_back(kListOpen);
      a.insert(a.end(), lags.begin(), lags.end());
      a.push_back(kListClose);
      ResultIntegers(&args[0], a);
      return;
    }
    case op::kRlfromtable:
      ResultIntegers(&args[0], ListOfPairs(TableArgument(args[0])));
      return;
    case op::kRlfromeqn: {
      auto* e = static_cast<EQUATION*>(args[0].address);
      // Without an equation the last regression is used, giving the same list as kReglist.
      if (e == nullptr || e == EQUATION::kNotGiven) {
        const REGRESSIONINFO& s = LinearSaved();
        ResultIntegers(&args[0], ListOfPairs(PairsOf(s.Table, s.NReg)));
      } else {
        // The check comes before the regressors and count are read, so keep it ahead of PairsOf.
        e->UseCheck(false);
        ResultIntegers(&args[0], ListOfPairs(PairsOf(e->regressors, e->count)));
      }
      return;
    }
    case op::kRlcount: {
      const std::vector<int64_t> list = ListArgument(args[0]);
      // Counts regressors after expansion, not the words of the list.
      SetInteger(&args[0], RegressionCountExpanded(list.data(), int64_t(list.size())));
      return;
    }
    case op::kRlverify: {
      const std::vector<int64_t> list = ListArgument(args[0]);
      SetInteger(&args[0], RegressionListValid(list.data(), int64_t(list.size())) ? 1 : 0);
      return;
    }
    case op::kReglist: {
      const REGRESSIONINFO& s = LinearSaved();
      ResultIntegers(&args[0], ListOfPairs(PairsOf(s.Table, s.NReg)));
      return;
    }
    case op::kInstlist:
      if (NumberInstruments == 0) error(msg::kNoInstruments);
      ResultIntegers(&args[0], ListOfPairs(PairsOf(InstrumentTable, NumberInstruments)));
      return;
    case op::kInsttable:
      if (NumberInstruments == 0) error(msg::kNoInstruments);
      ResultTable(&args[0], PairsOf(InstrumentTable, NumberInstruments));
      return;
    case op::kInstxvector: {
      if (NumberInstruments == 0) error(msg::kNoInstruments);
      // The entry number is taken here because args[0] is later overwritten by the result vector.
      const int64_t t = IntegerArgument(args[0]);
      MATRIX* m = MATRIX::TempOf(kTypeVectorReal);
      auto* d = static_cast<double*>(m->Write(long(NumberInstruments), 1));
      for (int64_t i = 0; i < NumberInstruments; ++i) {
        SERIES* s = InstrumentTable[i].series;
        // A positive lag looks back: for t = 10 and lag 2 the value is read at entry 8.
        const int64_t at = t - InstrumentTable[i].lag;
        // A computed series numbered 0 contributes 1 at any entry, without a lookup.
        if (s != nullptr && s->computed && s->number == 0) {
          d[i] = 1;
        } else {
          const void* p = s != nullptr ? s->Reference(long(at)) : nullptr;
          // p is non-null only if s is, so the element type test cannot dereference a null series.
          // No value, or a series that is not REAL, gives missing.
          d[i] = p != nullptr && s->elementType == kTypeReal ? *static_cast<const double*>(p) : missing;
        }
      }
      args[0].type = kTypeVectorReal;
      args[0].address = m;
      return;
    }
    default:
      error(msg::kArrayUnusable);
  }
}

// Rewrites %RESIDS from a kept copy and sets the results the copy restores.
void RestoreResults(const REGRESSIONINFO& c) {
  if (c.Residuals != nullptr && resSeries != nullptr) {
    SERIES* r = resSeries;
    // The defined range is cleared and the existing storage filled with missing, so residuals of
    // another regression do not survive outside the restored range.
    r->definedStart = r->definedEnd = 0;
    if (r->elementType == kTypeReal && r->Data() != nullptr) {
      auto* d = reinterpret_cast<double*>(r->Data());
      // Data() is indexed by entry number, not from 0, here and in the copy below.
      for (int64_t t = r->storageStart; t <= r->storageEnd; ++t) d[t] = missing;
    }
    RANGEINFO span;
    span.start = c.Range.start;
    span.end = c.Range.end;
    SERIES::ExtendRange(r, span, "Writing");
    if (span.end >= span.start) {
      r->definedStart = span.start;
      r->definedEnd = span.end;
      // The data pointer is fetched again after ExtendRange instead of reusing the earlier one,
      // since extending a range can move the storage.
      auto* d = reinterpret_cast<double*>(r->Data());
      for (int64_t t = span.start; t <= span.end; ++t) d[t] = c.Residuals[t];
    }
  }
  // The scalar results come from the kept copy, but the matrix views must point into the current
  // saved regression, so the reload has to run before this function.
  const REGRESSIONINFO& s = REGRESSIONINFO::Saved();
  SetResultNumber("%RSS", c.RSS);
  SetResultNumber("%SSERROR", c.RSS);
  SetResultNumber("%SEESQ", c.SEESQ);
  SetResultNumber("%LOGL", c.LogL);
  SetResultNumber("%NOBS", double(c.NObs));
  SetResultNumber("%NDF", double(c.NDF));
  SetResultNumber("%NREG", double(c.NReg));
  // The saved blocks may have been replaced by the load: the views follow them.
  const long n = long(s.NReg);
  SetResultMatrixView("%BETA", n, 1, s.Coefficients, n);
  // The cross products are symmetric and stored packed, hence n * (n + 1) / 2 elements: 6 for n =
  // 3.
  SetResultMatrixView("%XX", n, n, s.CrossProducts, n * (n + 1) / 2);
}

void RegressionFunctions(int opcode, EVALSTACKTYPE* args, int) {
  REGRESSIONINFO& s = REGRESSIONINFO::Saved();
  switch (opcode) {
    case op::kRegsave: {
      if (!REGRESSIONINFO::HaveSaved()) error(msg::kNoRegression);
      // Stays null unless the residual series is REAL and its storage covers the whole regression
      // range, so PermSave is never handed residuals that stop short of that range.
      const double* residuals = nullptr;
      if (resSeries != nullptr && resSeries->elementType == kTypeReal && resSeries->Data() != nullptr &&
          s.Range.start >= resSeries->storageStart && s.Range.end <= resSeries->storageEnd)
        residuals = reinterpret_cast<const double*>(resSeries->Data());
      const int64_t handle = REGRESSIONINFO::PermSave(residuals);
      std::vector<int64_t> words(kSnapshotWords, 0);
      // The order of these three words is the format the load case tests; change both together.
      words[0] = handle;
      words[1] = REGRESSIONINFO::HandleCheck(handle);
      words[2] = kSnapshotMark;
      ResultIntegers(&args[0], words);
      return;
    }
    case op::kRegload: {
      auto* m = static_cast<MATRIX*>(args[0].address);
      if (m == nullptr) error(msg::kArrayUnusable);
      if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
      // Accepts a column or a row of exactly kSnapshotWords elements. This must precede the reads
      // of w[0] to w[2], which rely on that length.
      if (!((m->rows == kSnapshotWords && m->columns <= 1) || (m->rows == 1 && m->columns == kSnapshotWords)))
        error(msg::kWrongDimensions, int(kSnapshotWords), 1, int(m->rows), int(m->columns));
      const auto* w = static_cast<const int64_t*>(m->data);
      REGRESSIONINFO* copy = REGRESSIONINFO::PermCopy(w[0]);
      // The handle must be known, and both the mark and the recomputed check word must agree. The
      // test comes before PermReload, so a refused vector leaves the current regression in place.
      if (copy == nullptr || w[2] != kSnapshotMark || w[1] != REGRESSIONINFO::HandleCheck(w[0]))
        error(msg::kNotASavedRegression, m->name);
      REGRESSIONINFO::PermReload(copy);
      RestoreResults(*copy);
      return;  // the argument stays as the result
    }
    case op::kRegstatus:
      SetInteger(&args[0], REGRESSIONINFO::HaveSaved() ? s.KindFlags : 0);
      return;
    case op::kRegsetrange: {
      const int64_t start = IntegerArgument(args[0]);
      // Only the range of the saved regression changes; its estimates are not recomputed.
      s.Range.start = start;
      s.Range.end = IntegerArgument(args[1]);
      // A mask kept for the old range would be read over the new one.
      s.Range.smpl = nullptr;
      s.Range.map = nullptr;
      if (s.SavedSample != nullptr) EMemoryManager::FreePerm(s.SavedSample);
      // Clearing the pointer after the free keeps later code from reading or freeing the block
      // again.
      s.SavedSample = nullptr;
      SetInteger(&args[0], start);
      return;
    }
    case op::kReglabels: {
      // With no saved regression the result is a vector of no labels, not an error.
      const long n = REGRESSIONINFO::HaveSaved() ? long(s.NReg) : 0;
      MATRIX* m = MATRIX::TempOf(kTypeVectorString);
      // String elements are fixed-size slots, so element i starts at i * elementSize bytes.
      auto* d = static_cast<char*>(m->Write(n, 1));
      for (long i = 0; i < n; ++i)
        EvalCopyText(d + i * m->elementSize, (s.KindFlags & kRegHasArrays) ? s.Labels[i] : "");
      args[0].type = kTypeVectorString;
      args[0].address = m;
      return;
    }
    case op::kRegtable: {
      const REGRESSIONINFO& r = LinearSaved();
      ResultTable(&args[0], PairsOf(r.Table, r.NReg));
      return;
    }
    case op::kRegstart:
      // Returns 0 instead of an error when no regression is saved, as do the status and end cases.
      SetInteger(&args[0], REGRESSIONINFO::HaveSaved() ? s.Range.start : 0);
      return;
    case op::kRegend:
      SetInteger(&args[0], REGRESSIONINFO::HaveSaved() ? s.Range.end : 0);
      return;
    default:
      error(msg::kArrayUnusable);
  }
}

}  // namespace

// Binds each opcode to one of the three handlers. A new function needs both a row here and a case
// in the handler named there; without the case, the handler's default branch raises an error.
BuiltinFamily RegressorTableFamily() {
  static constexpr BuiltinRow rows[] = {
      {op::kInstxvector, RegListFunctions},
      {op::kInsttable, RegListFunctions},
      {op::kInstlist, RegListFunctions},
      {op::kTablemerge, TableFunctions},
      {op::kTablefind, TableFunctions},
      {op::kTablefindall, TableFunctions},
      {op::kTablefindmiss, TableFunctions},
      {op::kTablefindlags, TableFunctions},
      {op::kTablefromrl, TableFunctions},
      {op::kTableextract, TableFunctions},
      {op::kTablediff, TableFunctions},
      {op::kTableunique, TableFunctions},
      {op::kRlempty, RegListFunctions},
      {op::kRlconcat, RegListFunctions},
      {op::kRladdone, RegListFunctions},
      {op::kRladdlag, RegListFunctions},
      {op::kRladdlaglist, RegListFunctions},
      {op::kRlfromtable, RegListFunctions},
      {op::kRlfromeqn, RegListFunctions},
      {op::kRlcount, RegListFunctions},
      {op::kRlverify, RegListFunctions},
      {op::kReglist, RegListFunctions},
      {op::kRegsave, RegressionFunctions},
      {op::kRegload, RegressionFunctions},
      {op::kRegstatus, RegressionFunctions},
      {op::kRegsetrange, RegressionFunctions},
      {op::kReglabels, RegressionFunctions},
      {op::kRegtable, RegressionFunctions},
      {op::kRegstart, RegressionFunctions},
      {op::kRegend, RegressionFunctions},
  };
  return rows;
}

}  // namespace zota
