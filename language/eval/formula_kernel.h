// A REAL formula of the plain kind evaluated over a run of entries at once. Estimators that
// evaluate one formula at every entry many times over (nonlinear least squares) pay the
// stack machine's dispatch, its temporary level and a series lookup once per cell and entry;
// the kernel pays the dispatch once per cell and block of entries instead. Its values are
// the evaluator's bit for bit: it runs the same REAL operations and the same built-in
// handlers, entry by entry within each cell.
#pragma once

#include <cstdint>
#include <vector>

#include "language/code/interpreter_state.h"
#include "language/eval/evaluator.h"

namespace zota {

class SERIES;

class FORMULAKERNEL {
 public:
  // Takes a prepared formula block. FALSE when the formula is not of the plain kind: any
  // cell other than REAL constants, REAL variables, REAL series at the current entry or a
  // fixed lag, REAL formulas of the plain kind read at the current entry or a fixed lag
  // (their cells taken in where they stand), the REAL operators and comparisons, and the
  // elementwise built-ins of REAL arguments that keep no state. The caller then evaluates
  // entry by entry as before.
  // With draws, one REAL random built-in whose arguments are the same at every entry is
  // taken too and drawn a stretch at a time (see EntryDrawHooks): for callers that evaluate
  // exactly the entries the entry-by-entry road does, in its order.
  bool Compile(const int64_t* block, bool draws = false);
  // The formula at entries first..last into out[first..last] (addressed by entry). The
  // variables are read once, at the start: a plain formula assigns nothing.
  void Run(int64_t first, int64_t last, double* out);
  // The same over the entries of first..last in the sample (smpl null, or smpl[t] nonzero),
  // a stretch of them at a time; the entries out of the sample are left as they are. The
  // entry-by-entry road's evaltime is left behind too: the last entry evaluated.
  void RunInSample(int64_t first, int64_t last, const int16_t* smpl, double* out);
  // Whether the compiled formula reads the series (or storage it shares) at an earlier
  // entry. A caller writing that series as it goes must then run entry by entry: each
  // value depends on the one written before it.
  bool ReadsEarlierEntries(const SERIES* series) const;

 private:
  enum Kind : uint8_t { kConstant, kVariable, kSeries, kBinary, kCompare, kNegate, kNot, kFunction, kDraw };
  struct Step {
    Kind kind;
    int opcode = 0;
    double value = 0;               // kConstant
    const double* address = nullptr;  // kVariable
    SERIES* series = nullptr;       // kSeries
    int64_t lag = 0;                // kSeries
    // kSeries inside a formula read at a lag: that formula's entry is T - shift, and its
    // own lags count from there (a panel edge too).
    int64_t shift = 0;
    BuiltinHandler handler = nullptr;  // kFunction
    int arity = 0;                     // kFunction
  };
  // Where Compile stands: the value stack's depth and its deepest point so far, which of
  // its entries differ from entry to entry (bit d for depth d + 1), and the draws taken.
  struct CompileState {
    int depth = 0;
    int most = 0;
    int steps = 0;
    uint64_t varies = 0;
    bool draws = false;
    int drawCount = 0;
  };
  // An entry of the value stack: a row of kBlock values, or one value for every entry (a
  // constant, a variable, or an operation on those).
  struct Entry {
    double* row;
    bool uniform;
    double value;
  };
  static constexpr int kBlock = 256;
  // The cells of one block, a formula read at entry T - shift, onto the steps.
  bool CompileBlock(const int64_t* block, int64_t shift, int nesting, CompileState& state);
  // A series or a formula at an entry: the cells from at, their end in *next.
  bool CompileReference(const int64_t* block, int64_t at, int64_t end, int64_t shift, int nesting,
                        CompileState& state, int64_t* next);
  // The steps of Run that work on whole rows; each runs once a step per block of entries.
  void LoadSeriesRow(const Step& s, double* row, int64_t base, int n, bool panelEdges) const;
  void CombineRows(const Step& s, Entry& a, const Entry& b, int n);
  static void ApplyOneArgument(const Step& s, Entry& top, int n);
  void ApplyFunction(const Step& s, Entry* args, int n);
  // into: where the values go, when not into the first argument's row.
  void Draw(const Step& s, Entry* args, int n, double* into = nullptr);
  std::vector<Step> steps_;
  std::vector<double> rows_;  // (depth + 1) rows of kBlock values
  std::vector<Entry> stack_;
  double* spare_ = nullptr;   // the row an operation writes before it replaces its operand's
  int depth_ = 0;
};

// Whether the estimators' per-entry formulas take the kernel (formulaRoads) is with the
// interpreter's state.

// Compiles the block into the kernel when the column road is on: TRUE when the caller is
// to run it by column, FALSE for the entry-by-entry road.
bool UseFormulaKernel(FORMULAKERNEL& kernel, const int64_t* block);

}  // namespace zota
