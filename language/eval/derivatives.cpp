// The run loop of the derivative evaluator, forward-mode automatic differentiation over the
// opcodes (Wengert, "A simple automatic derivative evaluation program", CACM 7, 1964): the
// data, fetch, store and element opcodes, the REAL and INTEGER operators, parameter
// seeding by address, and the bookkeeping that keeps one derivative row paired with every
// value-stack entry. Rules of built-in functions are in derivative_rules.cpp.
#include "language/eval/derivatives.h"

#include <cmath>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/eval/derivatives_internal.h"
#include "language/eval/internal.h"
#include "language/code/rpn_code.h"
#include "language/tables/function_opcodes.h"
#include "language/workspace/series.h"
#include "language/code/interpreter_state.h"
#include "language/types/type_table.h"
#include "language/tables/operator_opcodes.h"

namespace zota {


void DerivativeRows(int64_t count) {
  deriveStack.depth = -1;
  deriveStack.width = count;
  deriveStack.rows = count > 0
      ? static_cast<double*>(EMemoryManager::AllocTemp(uint64_t(kEvalStackEntries) * uint64_t(count), sizeof(double)))
      : nullptr;
  dStack = deriveStack.rows;
}

namespace {

// An evaluator run's scope, and the derivative rows handed back empty.
class DerivScope {
 public:
  explicit DerivScope(EvalStack& stack) : run_(stack) {}
  ~DerivScope() {
    deriveStack.depth = -1;
    dStack = deriveStack.rows;
  }
  DerivScope(const DerivScope&) = delete;
  DerivScope& operator=(const DerivScope&) = delete;
  void OpenTempLevel() { run_.OpenTempLevel(); }
  int32_t depth() const { return run_.depth(); }

 private:
  EvalRunScope run_;
};

// The machine state of one run: value entries and their rows share an index base.
struct DerivRun {
  EVALSTACKTYPE* e;
  int32_t base;  // the first entry of the run (row 0)
  int32_t d;     // top entry
  int64_t w;
  double** parms;

  double* Row(int32_t i) const { return deriveStack.rows + int64_t(i - base) * w; }
  void Zero(int32_t i) const {
    double* r = Row(i);
    for (int64_t k = 0; k < w; ++k) r[k] = 0.0;
  }
  void Copy(int32_t to, int32_t from) const {
    if (w > 0) std::memmove(Row(to), Row(from), size_t(w) * sizeof(double));
  }
  void Push() {
    if (d >= kEvalStackEntries - 1) error(msg::kStackOverflow);
    ++d;
  }
  // A REAL fetched through an address: the row is the unit row of the parameters stored
  // at that address (both elements when it is listed twice).
  void FetchReal(int32_t i) const {
    const auto* p = static_cast<const double*>(e[i].address);
    e[i].type = kTypeReal;
    e[i].real = p != nullptr ? *p : missing;
    double* r = Row(i);
    for (int64_t k = 0; k < w; ++k) r[k] = (p != nullptr && parms[k] == p) ? 1.0 : 0.0;
  }
};

// Element address of a numbered series' entry, without the panel restriction.
void* SeriesEntryAddress(EVALSTACKTYPE* number, int64_t entry) {
  SERIES* s = SERIES::GetHandle(number->integer);
  if (s == nullptr || s == SeriesNotGiven()) error(msg::kArrayUnusable);
  const int16_t saved = SeriesTFunction;
  SeriesTFunction = 0;
  void* p = s->Reference(long(entry));
  SeriesTFunction = saved;
  return p;
}

// REAL arithmetic with its rows: d1, d2 the rows of a and b.
void RealBinary(DerivRun& m, int op) {
  --m.d;
  EVALSTACKTYPE& x = m.e[m.d];
  const double a = x.real, b = m.e[m.d + 1].real;
  double* r1 = m.Row(m.d);
  const double* r2 = m.Row(m.d + 1);
  double u = 0, v = 0;
  switch (op) {
    case op::kAddReals: x.real = RealAdd(a, b); u = 1; v = 1; break;
    case op::kSubtractReals: x.real = RealSub(a, b); u = 1; v = -1; break;
    case op::kMultiplyReals: x.real = RealMul(a, b); u = b; v = a; break;
    case op::kDivideReals: x.real = RealDiv(a, b); u = b / (b * b); v = -a / (b * b); break;
    default: {  // 552 power
      const double p = RealPower(a, b);
      x.real = p;
      if (a != 0.0 || IsMissing(a)) {
        u = b * p / a;
        v = a < 0 ? 0.0 : std::log(a) * p;
      }
      break;
    }
  }
  x.type = kTypeReal;
  for (int64_t k = 0; k < m.w; ++k) r1[k] = r1[k] * u + r2[k] * v;
}

void IntegerBinary(DerivRun& m, int op) {
  --m.d;
  EVALSTACKTYPE& x = m.e[m.d];
  const int64_t b = m.e[m.d + 1].integer;
  x.type = kTypeInteger;
  switch (op) {
    case op::kAddIntegers: x.integer = IntegerAdd(x.integer, b); break;
    case op::kSubtractIntegers: x.integer = IntegerSub(x.integer, b); break;
    default: x.integer = IntegerMul(x.integer, b); break;
  }
}

// An opcode carried out by the ordinary evaluator's family on the same stack; the value
// rows follow its change of depth, and the result's row is zero.
void ByEvaluator(DerivRun& m, int op, const int64_t*& pc) {
  EvalStack& st = EvalCurrentStack();
  st.depth = m.d;
  evalState.code = pc;
  EvalOperation(op);
  m.d = st.depth;
  pc = evalState.code;
  m.Zero(m.d);
}

void Function(DerivRun& m, int op, const int64_t*& pc) {
  const int n = EvalOperandCount(op);
  if (n < 0 || n > m.d - m.base + 1) error(msg::kCannotTakeDerivative);
  const int32_t first = m.d - n + 1;
  evalState.code = pc;
  if (!DeriveBuiltin(op, &m.e[first], m.Row(first), m.w)) error(msg::kCannotTakeDerivative);
  pc = evalState.code;
  m.d = first;
}

// Element addresses 613 to 616; the subscripts' rows go with their entries.
void ElementAddress(DerivRun& m, int op) {
  EVALSTACKTYPE* e = m.e;
  if (op == kFetchVector || op == kFetchSeries) {
    m.d -= 1;
    e[m.d].address = op == kFetchSeries ? EvalSeriesAddress(&e[m.d], e[m.d + 1].integer)
                                        : EvalElementAddress(&e[m.d], e[m.d + 1].integer, 0, op);
    return;
  }
  m.d -= 2;
  e[m.d].address = EvalElementAddress(&e[m.d], e[m.d + 1].integer, e[m.d + 2].integer, op);
}

// Runs the cells; returns at the end cell. One switch on purpose, as in the evaluator's
// loop: the cheap opcodes a formula is made of stay inline.
void RunCells(DerivRun& m, const int64_t* pc) {
  EVALSTACKTYPE* const e = m.e;
  for (;;) {
    const int op = RpnOpcode(*pc++);
    switch (op) {
      case kOpEnd:
        evalState.code = pc;
        return;
      case kOpNoOpInternal:
      case kOpNoOp:
        break;
      case kOpListSeparator:
        m.d = m.base - 1;
        break;
      case kOpPushReal:
        m.Push();
        e[m.d].type = kTypeReal;
        std::memcpy(&e[m.d].real, pc++, sizeof(double));
        m.Zero(m.d);
        break;
      case kOpPushInteger:
        m.Push();
        e[m.d].type = kTypeInteger;
        e[m.d].integer = *pc++;
        m.Zero(m.d);
        break;
      case kOpPushGlobal:
        m.Push();
        e[m.d].address = reinterpret_cast<void*>(pc[0]);
        e[m.d].type = pc[1];
        pc += 2;
        m.Zero(m.d);
        break;
      case kOpPushSlot:  // a local's value is not a parameter: zero row, never a stale one
        m.Push();
        if (ExecuteData == nullptr) error(msg::kArrayUnusable);
        e[m.d].words[0] = ExecuteData[pc[0] + 1];
        e[m.d].type = ExecuteData[pc[0] + 2];
        pc += 2;
        m.Zero(m.d);
        break;
      case kOpPushDataObject:
        m.Push();
        e[m.d].address = DataObjectAddress(pc[0]);
        e[m.d].type = pc[1];
        pc += 2;
        m.Zero(m.d);
        break;
      case kOpPushEntry:
        m.Push();
        e[m.d].type = kTypeInteger;
        e[m.d].integer = evaltime;
        m.Zero(m.d);
        break;
      case kOpCompoundValue:
        if (m.d < m.base || e[m.d].address == nullptr) error(msg::kArrayUnusable);
        break;
      case kOpDiscard:
        --m.d;
        break;
      case kOpAssignReference:  // [.. A, B] becomes [.. A, A, B], rows alike
        m.Push();
        e[m.d] = e[m.d - 1];
        e[m.d - 1] = e[m.d - 2];
        m.Copy(m.d, m.d - 1);
        m.Copy(m.d - 1, m.d - 2);
        break;

      case op::kAddReals: case op::kSubtractReals: case op::kMultiplyReals: case op::kDivideReals: case op::kPowerReals:
        RealBinary(m, op);
        break;
      case op::kNegateReal: {
        e[m.d].real = RealNegate(e[m.d].real);
        double* r = m.Row(m.d);
        for (int64_t k = 0; k < m.w; ++k) r[k] = -r[k];
        break;
      }
      case op::kEqualReals: case op::kGreaterEqualReals: case op::kGreaterReals: case op::kNotEqualReals: case op::kLessEqualReals: case op::kLessReals: case op::kAndReals: case op::kOrReals:
      case op::kXorReals:
        --m.d;
        e[m.d].type = kTypeReal;
        e[m.d].real = RealCompare(op, e[m.d].real, e[m.d + 1].real);
        m.Zero(m.d);
        break;
      case op::kNotReal:
        e[m.d].real = RealCompare(op, e[m.d].real, 0.0);
        m.Zero(m.d);
        break;

      case op::kAddIntegers: case op::kSubtractIntegers: case op::kMultiplyIntegers:
        IntegerBinary(m, op);
        break;
      case op::kNegateInteger:
        e[m.d].integer = IntegerSub(0, e[m.d].integer);
        break;
      case op::kLagIndex:
        e[m.d].integer = IntegerSub(evaltime, e[m.d].integer);
        break;
      case op::kDivideIntegers: case op::kPowerIntegers: case op::kEqualIntegers: case op::kNotEqualIntegers: case op::kGreaterEqualIntegers: case op::kLessEqualIntegers: case op::kGreaterIntegers: case op::kLessIntegers:
      case op::kAndIntegers: case op::kOrIntegers: case op::kXorIntegers: case op::kNotInteger: case op::kDateOfThree: case op::kDateEntry:
        ByEvaluator(m, op, pc);  // INTEGER power may take the conversion cell after it
        break;
      case kCvIntegerToReal:
        e[m.d].type = kTypeReal;
        e[m.d].real = double(e[m.d].integer);
        m.Zero(m.d);
        break;

      case kFetchInteger: {
        const auto* p = static_cast<const int64_t*>(e[m.d].address);
        e[m.d].type = kTypeInteger;
        e[m.d].integer = p != nullptr ? *p : 0;
        m.Zero(m.d);
        break;
      }
      case kFetchReal:
        m.FetchReal(m.d);
        break;
      case kFetchVector: case kFetchRectangular: case kFetchSymmetric: case kFetchSeries:
        ElementAddress(m, op);
        break;
      case op::kSeriesEntry:
        --m.d;
        e[m.d].address = SeriesEntryAddress(&e[m.d], e[m.d + 1].integer);
        m.FetchReal(m.d);
        break;
      case op::kAssignInteger:
      case op::kAssignReal: {
        EvalStack& st = EvalCurrentStack();
        st.depth = m.d;
        EvalAssignment(op);  // 613 for a null target
        m.d = st.depth;
        if (op == op::kAssignReal) m.Copy(m.d, m.d + 1);
        break;
      }

      default:
        if (op >= kOpFirstFunction && op <= kOpLastFunction && op != kOpPercentFunction) {
          Function(m, op, pc);
          break;
        }
        error(msg::kCannotTakeDerivative);
    }
  }
}

}  // namespace

ETYPECODE evaluateDerivatives(int64_t* block, double** parms, int64_t count) {
  if (count > 0 && (deriveStack.rows == nullptr || deriveStack.width != count))
    OurBad(__FILE__, __LINE__);
  EvalStack& stack = EvalCurrentStack();
  DerivScope scope(stack);
  evalState.block = block;
  const int64_t mode = block[kRpnMode] & 0xFFFF;
  if (mode == kRpnModeTempLevel) scope.OpenTempLevel();
  if (mode == kRpnModeDerivativeProbe) EMemoryManager::TempRequired = 0;

  DerivRun m{stack.entries, scope.depth() + 1, scope.depth(), count, parms};
  deriveStack.depth = -1;
  RunCells(m, block + kRpnFirstCell);

  ETYPECODE type = 0;
  EVALSTACKTYPE* result = &stack.entries[m.base < kEvalStackEntries ? m.base : kEvalStackEntries - 1];
  if (m.d >= m.base) {
    type = stack.entries[m.d].type;
    if (m.d != m.base) {
      *result = stack.entries[m.d];
      m.Copy(m.base, m.d);
    }
  } else {
    result->type = 0;
  }
  evalState.eStack = result;
  // A probe run that needed temporary memory makes later runs open their own level.
  if (mode == kRpnModeDerivativeProbe && EMemoryManager::TempRequired != 0)
    block[kRpnMode] = (block[kRpnMode] & ~int64_t(0xFFFF)) | kRpnModeTempLevel;
  return type;
}

}  // namespace zota
