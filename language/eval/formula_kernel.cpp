// The plain-formula kernel: the block's cells read once into steps, then each step run over
// a block of entries. A step does what the stack machine's code for its cells does at each
// entry, with the same REAL operations (internal.h) and the same built-in handler, so the
// values cannot differ from evaluateRPN's.
#include "language/eval/formula_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/dateinfo.h"
#include "base/thread.h"
#include "language/code/interpreter_state.h"
#include "language/code/rpn_code.h"
#include "language/eval/internal.h"
#include "language/tables/function_opcodes.h"
#include "language/tables/operator_opcodes.h"
#include "language/types/type_table.h"
#include "language/workspace/frml.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

constexpr int kMostDepth = 32;

bool IsRealBinary(int op) {
  return op == op::kAddReals || op == op::kSubtractReals || op == op::kMultiplyReals ||
         op == op::kDivideReals || op == op::kPowerReals;
}

bool IsRealComparison(int op) {
  return op == op::kEqualReals || op == op::kGreaterEqualReals || op == op::kGreaterReals ||
         op == op::kNotEqualReals || op == op::kLessEqualReals || op == op::kLessReals ||
         op == op::kAndReals || op == op::kOrReals || op == op::kXorReals;
}

// Built-ins of REAL arguments with a REAL value and nothing else: no state, no error, no
// random draw, so evaluating them cell by cell instead of entry by entry changes nothing.
bool IsElementaryFunction(int op) {
  switch (op) {
    case op::kExp: case op::kLog: case op::kSqrt: case op::kAbs: case op::kSin: case op::kCos:
    case op::kTan: case op::kAtan: case op::kSinh: case op::kCosh: case op::kTanh:
    case op::kSign: case op::kCot: case op::kSec: case op::kCsc: case op::kAcos: case op::kAsin:
    case op::kPlusReal: case op::kMinusReal:
    case op::kDensity: case op::kCdf: case op::kLnLogistic: case op::kLnGamma:
    case op::kLogDensity: case op::kLogCdf: case op::kLogistic: case op::kTSign: case op::kMax:
    case op::kMin: case op::kLogTDensity: case op::kLogTDensityStd:
      return true;
    default:
      return false;
  }
}

constexpr int kMostArguments = 4;
// Formulas inside formulas: deeper than this is taken for a formula that reads itself.
constexpr int kMostNesting = 8;
constexpr int kMostSteps = 4096;
// Lags past this size are left to the evaluator, which reports an entry that overflows.
constexpr int64_t kLargestShift = int64_t(1) << 40;

// The entry cells after a series or formula push: T itself, or T minus a fixed lag. The
// position after them, or -1 for anything else.
int64_t EntryCells(const int64_t* block, int64_t at, int64_t end, int64_t* lag) {
  *lag = 0;
  if (at < end && RpnOpcode(block[at]) == kOpPushEntry) return at + 1;
  if (at + 2 < end && RpnOpcode(block[at]) == kOpPushInteger && RpnOpcode(block[at + 2]) == op::kLagIndex) {
    *lag = block[at + 1];
    return *lag > -kLargestShift && *lag < kLargestShift ? at + 3 : -1;
  }
  return -1;
}

}  // namespace

bool FORMULAKERNEL::Compile(const int64_t* block, bool draws) {
  steps_.clear();
  depth_ = 0;
  if (block == nullptr) return false;
  const int64_t mode = block[kRpnMode] & 0xFFFF;
  CompileState state;
  state.draws = draws && entryDraws.handles != nullptr && entryDraws.draw != nullptr;
  if ((mode != kRpnModePlain && mode != kRpnModeTempLevel) || !CompileBlock(block, 0, 0, state) ||
      state.depth != 1 || steps_.empty()) {
    steps_.clear();
    return false;
  }
  const int most = state.most;
  depth_ = most;
  rows_.assign(size_t(most + 1) * kBlock, 0.0);
  stack_.assign(size_t(most), Entry{nullptr, false, 0.0});
  for (int d = 0; d < most; ++d) stack_[size_t(d)].row = rows_.data() + size_t(d) * kBlock;
  spare_ = rows_.data() + size_t(most) * kBlock;
  return true;
}

bool FORMULAKERNEL::CompileBlock(const int64_t* block, int64_t shift, int nesting, CompileState& state) {
  const int64_t end = block[kRpnEndCell];
  const int entryDepth = state.depth;
  const auto push = [&](bool varies) {
    state.most = std::max(state.most, ++state.depth);
    if (state.most > kMostDepth) return false;
    const uint64_t bit = uint64_t(1) << (state.depth - 1);
    state.varies = varies ? state.varies | bit : state.varies & ~bit;
    return true;
  };
  // The top `count` entries become one, which differs from entry to entry when any did.
  const auto fold = [&](int count) {
    const uint64_t mask = ((uint64_t(1) << count) - 1) << (state.depth - count);
    const bool varies = (state.varies & mask) != 0;
    state.varies &= ~mask;
    state.depth -= count - 1;
    if (varies) state.varies |= uint64_t(1) << (state.depth - 1);
  };
  for (int64_t at = kRpnFirstCell; at < end;) {
    const int op = RpnOpcode(block[at]);
    Step s{};
    if (op == kOpNoOp || (op == kOpFormula && at == kRpnFirstCell)) {
      ++at;
      continue;
    }
    if (op == kOpPushReal) {
      if (at + 1 >= end) return false;
      s.kind = kConstant;
      std::memcpy(&s.value, &block[at + 1], sizeof(double));
      at += 2;
      if (!push(false)) return false;
    } else if (op == kOpPushInteger) {
      // An INTEGER constant in a REAL place: converted where it stands.
      if (at + 2 >= end || RpnOpcode(block[at + 2]) != kCvIntegerToReal) return false;
      s.kind = kConstant;
      s.value = double(block[at + 1]);
      at += 3;
      if (!push(false)) return false;
    } else if (op == kOpPushGlobal) {
      if (!CompileReference(block, at, end, shift, nesting, state, &at)) return false;
      continue;  // its steps are in
    } else if (IsRealBinary(op) || IsRealComparison(op)) {
      if (state.depth - entryDepth < 2) return false;
      s.kind = IsRealBinary(op) ? kBinary : kCompare;
      s.opcode = op;
      fold(2);
      ++at;
    } else if (op == op::kNegateReal || op == op::kNotReal) {
      if (state.depth - entryDepth < 1) return false;
      s.kind = op == op::kNegateReal ? kNegate : kNot;
      s.opcode = op;
      ++at;
    } else if (IsElementaryFunction(op)) {
      s.handler = BuiltinFor(op);
      s.arity = EvalOperandCount(op);
      if (s.handler == nullptr || s.arity < 1 || s.arity > kMostArguments ||
          state.depth - entryDepth < s.arity)
        return false;
      s.kind = kFunction;
      s.opcode = op;
      fold(s.arity);
      ++at;
    } else if (state.draws && entryDraws.handles(op)) {
      // One draw at most, so that the stream is consumed entry after entry as before.
      s.arity = EvalOperandCount(op);
      if (s.arity < 0 || s.arity > kMostArguments || state.depth - entryDepth < s.arity || ++state.drawCount > 1)
        return false;
      const uint64_t mask = ((uint64_t(1) << s.arity) - 1) << (state.depth - s.arity);
      if ((state.varies & mask) != 0) return false;
      s.kind = kDraw;
      s.opcode = op;
      if (s.arity == 0) {
        if (!push(true)) return false;
      } else {
        fold(s.arity);
        state.varies |= uint64_t(1) << (state.depth - 1);
      }
      ++at;
    } else {
      return false;
    }
    steps_.push_back(s);
    if (++state.steps > kMostSteps) return false;
  }
  return true;
}

bool FORMULAKERNEL::CompileReference(const int64_t* block, int64_t at, int64_t end, int64_t shift,
                                     int nesting, CompileState& state, int64_t* next) {
  if (at + 3 >= end) return false;
  const int64_t address = block[at + 1], type = block[at + 2];
  Step s{};
  if (RpnOpcode(block[at + 3]) == kFetchReal) {
    if (address == 0) return false;  // a store target, not a value
    s.kind = kVariable;
    s.address = reinterpret_cast<const double*>(address);
    *next = at + 4;
  } else {
    // SERIES[REAL] at T: [T][fetch series][fetch REAL]; at a lag n: [n][lag][fetch series]
    // [fetch REAL]. A FRML[REAL] likewise, with [fetch formula] for the two fetches.
    int64_t lag = 0;
    const int64_t after = EntryCells(block, at + 3, end, &lag);
    if (after < 0 || address == 0) return false;
    if (type == kTypeFrmlReal) {
      if (after >= end || RpnOpcode(block[after]) != kFetchFormula) return false;
      const auto* formula = static_cast<const FRML*>(reinterpret_cast<void*>(address));
      const int64_t* code = formula->Code();
      const int64_t inner = shift + lag;
      if (formula->storedType != 0 || code == nullptr || nesting >= kMostNesting ||
          inner <= -kLargestShift || inner >= kLargestShift)
        return false;
      const int depth = state.depth;
      if (!CompileBlock(code, inner, nesting + 1, state) || state.depth != depth + 1) return false;
      *next = after + 1;
      return true;
    }
    auto* series = reinterpret_cast<SERIES*>(address);
    if (type != kTypeSeriesReal || series == SeriesNotGiven() || series->elementType != kTypeReal) return false;
    if (after + 1 >= end || RpnOpcode(block[after]) != kFetchSeries || RpnOpcode(block[after + 1]) != kFetchReal)
      return false;
    s.kind = kSeries;
    s.series = series;
    s.lag = lag;
    s.shift = shift;
    *next = after + 2;
  }
  state.most = std::max(state.most, ++state.depth);
  if (state.most > kMostDepth || ++state.steps > kMostSteps) return false;
  const uint64_t bit = uint64_t(1) << (state.depth - 1);
  state.varies = s.kind == kSeries ? state.varies | bit : state.varies & ~bit;
  steps_.push_back(s);
  return true;
}

bool FORMULAKERNEL::ReadsEarlierEntries(const SERIES* series) const {
  for (const Step& s : steps_) {
    if (s.kind != kSeries || s.shift + s.lag <= 0) continue;
    if (s.series == series || (s.series->Data() != nullptr && s.series->Data() == series->Data())) return true;
  }
  return false;
}

namespace {

constexpr uint64_t kExponentBits = 0x7FF0000000000000ULL;
constexpr uint64_t kExponentUnit = 0x0010000000000000ULL;
constexpr uint64_t kSignBit = 0x8000000000000000ULL;

// One REAL operation over n entries. The plain operation runs first over the whole row,
// where the compiler can use vector instructions; the language's missing-value rule then
// mends the few results that are not finite, exactly as the operation would give them
// (a finite result needs no test: see RealArithmetic).
template <typename Plain, typename Exact>
void RowOperation(int n, const double* a, bool aUniform, double av, const double* b, bool bUniform,
                  double bv, double* out, Plain plain, Exact exact) {
  if (aUniform) {
    for (int j = 0; j < n; ++j) out[j] = plain(av, b[j]);
  } else if (bUniform) {
    for (int j = 0; j < n; ++j) out[j] = plain(a[j], bv);
  } else {
    for (int j = 0; j < n; ++j) out[j] = plain(a[j], b[j]);
  }
  // Not finite: every exponent bit set, which the added exponent unit carries into the sign
  // bit. Integer adds and ors, so the loop vectorises on any x86-64.
  uint64_t carried = 0;
  for (int j = 0; j < n; ++j) {
    uint64_t bits;
    std::memcpy(&bits, &out[j], sizeof bits);
    carried |= (bits & kExponentBits) + kExponentUnit;
  }
  if ((carried & kSignBit) == 0) return;
  for (int j = 0; j < n; ++j) {
    if (!std::isfinite(out[j])) out[j] = exact(aUniform ? av : a[j], bUniform ? bv : b[j]);
  }
}

}  // namespace

// The row of a series step over entries base .. base + n - 1, lagged by the step's lag
// (and by its formula's shift).
void FORMULAKERNEL::LoadSeriesRow(const Step& s, double* row, int64_t base, int n,
                                  bool panelEdges) const {
  if ((s.lag == 0 || !panelEdges) && s.series->referenceHook == nullptr &&
      !(s.series->number == 0 && s.series->computed)) {
    // At its own entry a read always lies inside that entry's panel individual.
    const SERIES& x = *s.series;
    const int64_t from = IntegerSub(IntegerSub(base, s.shift), s.lag);
    if (x.Data() != nullptr && from >= x.storageStart && from + n - 1 <= x.storageEnd) {
      std::memcpy(row, x.Data() + from * x.elementSize, size_t(n) * sizeof(double));
      return;
    }
    for (int j = 0; j < n; ++j) {
      const int64_t e = from + j;
      row[j] = x.Data() != nullptr && e >= x.storageStart && e <= x.storageEnd
                   ? *reinterpret_cast<const double*>(x.Data() + e * x.elementSize)
                   : missing;
    }
    return;
  }
  for (int j = 0; j < n; ++j) {
    // Reference reads the entry the formula is evaluated at when a panel calendar is in
    // force: a formula read at a lag is evaluated at its own entry.
    evaltime = IntegerSub(base + j, s.shift);
    const auto* p = static_cast<const double*>(s.series->Reference(long(IntegerSub(evaltime, s.lag))));
    row[j] = p != nullptr ? *p : missing;
  }
}

// A binary or comparison step: a becomes a op b.
void FORMULAKERNEL::CombineRows(const Step& s, Entry& a, const Entry& b, int n) {
  if (a.uniform && b.uniform) {
    switch (s.opcode) {
      case op::kAddReals: a.value = RealAdd(a.value, b.value); break;
      case op::kSubtractReals: a.value = RealSub(a.value, b.value); break;
      case op::kMultiplyReals: a.value = RealMul(a.value, b.value); break;
      case op::kDivideReals: a.value = RealDiv(a.value, b.value); break;
      case op::kPowerReals: a.value = RealPower(a.value, b.value); break;
      default: a.value = RealCompare(s.opcode, a.value, b.value); break;
    }
    return;
  }
  double* result = spare_;
  switch (s.opcode) {
    case op::kAddReals:
      RowOperation(n, a.row, a.uniform, a.value, b.row, b.uniform, b.value, result,
                   [](double x, double y) { return x + y; }, RealAdd);
      break;
    case op::kSubtractReals:
      RowOperation(n, a.row, a.uniform, a.value, b.row, b.uniform, b.value, result,
                   [](double x, double y) { return x - y; }, RealSub);
      break;
    case op::kMultiplyReals:
      RowOperation(n, a.row, a.uniform, a.value, b.row, b.uniform, b.value, result,
                   [](double x, double y) { return x * y; }, RealMul);
      break;
    case op::kDivideReals:
      RowOperation(n, a.row, a.uniform, a.value, b.row, b.uniform, b.value, result,
                   [](double x, double y) { return x / y; }, RealDiv);
      break;
    default:
      for (int j = 0; j < n; ++j) {
        const double x = a.uniform ? a.value : a.row[j], y = b.uniform ? b.value : b.row[j];
        result[j] = s.kind == kBinary ? RealPower(x, y) : RealCompare(s.opcode, x, y);
      }
      break;
  }
  // The result's row becomes the entry's; its old row is the next spare.
  spare_ = a.row;
  a.row = result;
  a.uniform = false;
}

// A negation, a logical not or a one-argument function, in place on the top entry.
void FORMULAKERNEL::ApplyOneArgument(const Step& s, Entry& top, int n) {
  switch (s.kind) {
    case kNegate:
      if (top.uniform) {
        top.value = RealNegate(top.value);
      } else {
        for (int j = 0; j < n; ++j) top.row[j] = RealNegate(top.row[j]);
      }
      break;
    case kNot:
      if (top.uniform) {
        top.value = RealCompare(s.opcode, top.value, 0.0);
      } else {
        for (int j = 0; j < n; ++j) top.row[j] = RealCompare(s.opcode, top.row[j], 0.0);
      }
      break;
    default: {
      EVALSTACKTYPE argument{};
      const int count = top.uniform ? 1 : n;
      double* values = top.uniform ? &top.value : top.row;
      for (int j = 0; j < count; ++j) {
        argument.type = kTypeReal;
        argument.real = values[j];
        s.handler(s.opcode, &argument, 1);
        values[j] = argument.real;
      }
      break;
    }
  }
}

// A built-in of several arguments: args[0] becomes its value, entry by entry (once when
// every argument is one value for all entries).
void FORMULAKERNEL::ApplyFunction(const Step& s, Entry* args, int n) {
  EVALSTACKTYPE call[kMostArguments]{};
  bool uniform = true;
  for (int k = 0; k < s.arity; ++k) uniform = uniform && args[k].uniform;
  const auto callAt = [&](int j) {
    for (int k = 0; k < s.arity; ++k) {
      call[k].type = kTypeReal;
      call[k].real = args[k].uniform ? args[k].value : args[k].row[j];
    }
    s.handler(s.opcode, call, s.arity);
    return call[0].real;
  };
  if (uniform) {
    args[0].value = callAt(0);
    return;
  }
  double* result = spare_;
  for (int j = 0; j < n; ++j) result[j] = callAt(j);
  spare_ = args[0].row;
  args[0].row = result;
  args[0].uniform = false;
}

// A draw with the same arguments at every entry: n values into the first argument's row.
void FORMULAKERNEL::Draw(const Step& s, Entry* args, int n, double* into) {
  double values[kMostArguments];
  for (int k = 0; k < s.arity; ++k) values[k] = args[k].value;
  entryDraws.draw(s.opcode, values, s.arity, into != nullptr ? into : args[0].row, n);
  args[0].uniform = false;
}

void FORMULAKERNEL::Run(int64_t first, int64_t last, double* out) {
  // Reference refuses a lagged entry across a panel individual's edge only when a panel
  // calendar is in force and the caller asked for it; otherwise a read at any lag comes
  // down to the storage bounds.
  const bool panelEdges =
      SeriesTFunction != 0 && BaseDate().panelForm == kPanelIndividuals && BaseDate().block > 0;
  // A formula that is one draw draws straight into the output.
  const bool drawOnly = !steps_.empty() && steps_.back().kind == kDraw;
  for (int64_t base = first; base <= last; base += kBlock) {
    if (BreakRequested() != 0) AbortThread(0);
    const int n = int(std::min<int64_t>(kBlock, last - base + 1));
    Entry* top = stack_.data() - 1;
    for (const Step& s : steps_) {
      switch (s.kind) {
        case kConstant:
          ++top;
          top->uniform = true;
          top->value = s.value;
          break;
        case kVariable:
          ++top;
          top->uniform = true;
          top->value = *s.address;
          break;
        case kSeries:
          ++top;
          top->uniform = false;
          LoadSeriesRow(s, top->row, base, n, panelEdges);
          break;
        case kBinary:
        case kCompare:
          --top;
          CombineRows(s, top[0], top[1], n);
          break;
        case kNegate:
        case kNot:
          ApplyOneArgument(s, *top, n);
          break;
        case kFunction:
          if (s.arity == 1) {
            ApplyOneArgument(s, *top, n);
          } else {
            top -= s.arity - 1;
            ApplyFunction(s, top, n);
          }
          break;
        case kDraw:
          top -= s.arity - 1;
          Draw(s, top, n, drawOnly ? out + base : nullptr);
          break;
      }
    }
    if (drawOnly) continue;
    if (top->uniform) {
      std::fill(out + base, out + base + n, top->value);
    } else {
      std::copy(top->row, top->row + n, out + base);
    }
  }
  if (last >= first) evaltime = last;
}


bool UseFormulaKernel(FORMULAKERNEL& kernel, const int64_t* block) {
  if (!formulaRoads.column || !kernel.Compile(block)) return false;
  ++formulaRoads.columnUses;
  return true;
}

void FORMULAKERNEL::RunInSample(int64_t first, int64_t last, const int16_t* smpl, double* out) {
  if (smpl == nullptr) return Run(first, last, out);
  for (int64_t t = first; t <= last;) {
    if (smpl[t] == 0) {
      ++t;
      continue;
    }
    int64_t end = t;
    while (end < last && smpl[end + 1] != 0) ++end;
    Run(t, end, out);
    t = end + 1;
  }
}

}  // namespace zota
