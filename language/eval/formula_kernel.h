// A REAL formula of the plain kind evaluated over a run of entries at once. Estimators that
// evaluate one formula at every entry many times over (nonlinear least squares) pay the
// stack machine's dispatch, its temporary level and a series lookup once per cell and entry;
// the kernel pays the dispatch once per cell and block of entries instead. Its values are
// the evaluator's bit for bit: it runs the same REAL operations and the same built-in
// handlers, entry by entry within each cell.
#pragma once

#include <cstdint>
#include <vector>

#include "language/eval/evaluator.h"

namespace zota {

class SERIES;

class FORMULAKERNEL {
 public:
  // Takes a prepared formula block. FALSE when the formula is not of the plain kind: any
  // cell other than REAL constants, REAL variables, REAL series at the current entry or a
  // fixed lag, the REAL operators and comparisons, and the elementary functions of one
  // argument. The caller then evaluates entry by entry as before.
  bool Compile(const int64_t* block);
  // The formula at entries first..last into out[first..last] (addressed by entry). The
  // variables are read once, at the start: a plain formula assigns nothing.
  void Run(int64_t first, int64_t last, double* out);
  // Whether the compiled formula reads the series (or storage it shares) at an earlier
  // entry. A caller writing that series as it goes must then run entry by entry: each
  // value depends on the one written before it.
  bool ReadsEarlierEntries(const SERIES* series) const;

 private:
  enum Kind : uint8_t { kConstant, kVariable, kSeries, kBinary, kCompare, kNegate, kNot, kFunction };
  struct Step {
    Kind kind;
    int opcode = 0;
    double value = 0;               // kConstant
    const double* address = nullptr;  // kVariable
    SERIES* series = nullptr;       // kSeries
    int64_t lag = 0;                // kSeries
    BuiltinHandler handler = nullptr;  // kFunction
  };
  // An entry of the value stack: a row of kBlock values, or one value for every entry (a
  // constant, a variable, or an operation on those).
  struct Entry {
    double* row;
    bool uniform;
    double value;
  };
  static constexpr int kBlock = 256;
  // The steps of Run that work on whole rows; each runs once a step per block of entries.
  void LoadSeriesRow(const Step& s, double* row, int64_t base, int n, bool panelEdges) const;
  void CombineRows(const Step& s, Entry& a, const Entry& b, int n);
  static void ApplyOneArgument(const Step& s, Entry& top, int n);
  std::vector<Step> steps_;
  std::vector<double> rows_;  // (depth + 1) rows of kBlock values
  std::vector<Entry> stack_;
  double* spare_ = nullptr;   // the row an operation writes before it replaces its operand's
  int depth_ = 0;
};

}  // namespace zota
