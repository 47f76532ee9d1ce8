// The stack machine's loop over the cells of a compiled block. The pushes, REAL and INTEGER
// arithmetic, lags and the fetches a per-entry formula is made of are done here inline, on a
// local copy of the depth; every other opcode goes to its family through EvalOperation.
#include <cstring>

#include "base/messages.h"
#include "language/eval/internal.h"
#include "language/code/rpn_code.h"
#include "language/workspace/series.h"
#include "language/code/interpreter_state.h"
#include "language/types/type_table.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {

// The inline opcodes, each with a slot of its own; every other opcode has slot kSlotOther
// and goes to its family. kSlotHooked stands in for every opcode while a hook runs.
enum Slot : uint8_t {
  kSlotOther, kSlotHooked, kSlotEnd, kSlotNoOp, kSlotListSeparator, kSlotPushReal,
  kSlotPushInteger, kSlotPushGlobal, kSlotPushSlot, kSlotPushDataObject, kSlotPushEntry,
  kSlotCompoundValue, kSlotDiscard, kSlotAssignReference, kSlotFormula, kSlotStore,
  kSlotRealAdd, kSlotRealSub, kSlotRealMul, kSlotRealDiv, kSlotRealPower, kSlotRealNegate,
  kSlotRealCompare, kSlotRealCompareZero, kSlotIntegerAdd, kSlotIntegerSub, kSlotIntegerMul,
  kSlotIntegerNegate, kSlotLag, kSlotIntegerToReal, kSlotFetchInteger, kSlotFetchReal,
  kSlotFetchVector, kSlotFetchMatrix, kSlotFetchSeries, kSlotCount
};

struct SlotTable {
  uint8_t slot[65536];  // by the low 16 bits of a cell, so no opcode needs a range test
};

constexpr SlotTable MakeSlots(bool hooked) {
  SlotTable t{};
  for (auto& x : t.slot) x = hooked ? kSlotHooked : kSlotOther;
  if (hooked) return t;
  const struct {
    int op;
    Slot slot;
  } rows[] = {
      {kOpEnd, kSlotEnd}, {kOpLazyEnd, kSlotEnd}, {kOpNoOpInternal, kSlotNoOp}, {kOpNoOp, kSlotNoOp},
      {kOpListSeparator, kSlotListSeparator}, {kOpPushReal, kSlotPushReal},
      {kOpPushInteger, kSlotPushInteger}, {kOpPushGlobal, kSlotPushGlobal}, {kOpPushSlot, kSlotPushSlot},
      {kOpPushDataObject, kSlotPushDataObject}, {kOpPushEntry, kSlotPushEntry},
      {kOpCompoundValue, kSlotCompoundValue}, {kOpDiscard, kSlotDiscard},
      {kOpAssignReference, kSlotAssignReference}, {kOpFormula, kSlotFormula}, {op::kAssignInteger, kSlotStore},
      {op::kAssignReal, kSlotStore}, {op::kAddReals, kSlotRealAdd}, {op::kSubtractReals, kSlotRealSub}, {op::kMultiplyReals, kSlotRealMul},
      {op::kDivideReals, kSlotRealDiv}, {op::kPowerReals, kSlotRealPower}, {op::kNegateReal, kSlotRealNegate}, {op::kEqualReals, kSlotRealCompare},
      {op::kGreaterEqualReals, kSlotRealCompare}, {op::kGreaterReals, kSlotRealCompare}, {op::kNotEqualReals, kSlotRealCompare},
      {op::kLessEqualReals, kSlotRealCompare}, {op::kLessReals, kSlotRealCompare}, {op::kAndReals, kSlotRealCompare},
      {op::kOrReals, kSlotRealCompare}, {op::kXorReals, kSlotRealCompare}, {op::kNotReal, kSlotRealCompareZero},
      {op::kAddIntegers, kSlotIntegerAdd}, {op::kSubtractIntegers, kSlotIntegerSub}, {op::kMultiplyIntegers, kSlotIntegerMul},
      {op::kNegateInteger, kSlotIntegerNegate}, {op::kLagIndex, kSlotLag}, {kCvIntegerToReal, kSlotIntegerToReal},
      {kFetchInteger, kSlotFetchInteger}, {kFetchReal, kSlotFetchReal}, {kFetchVector, kSlotFetchVector},
      {kFetchRectangular, kSlotFetchMatrix}, {kFetchSymmetric, kSlotFetchMatrix},
      {kFetchSeries, kSlotFetchSeries},
  };
  for (const auto& row : rows) t.slot[row.op] = row.slot;
  return t;
}

constexpr SlotTable kPlainSlots = MakeSlots(false);
constexpr SlotTable kHookedSlots = MakeSlots(true);

}  // namespace

// The loop is one long function on purpose: the hot opcodes must share the local depth and
// code position without a call per cell. Each opcode jumps straight to the next one's code
// through a table of labels (a GNU extension both GCC and Clang have), so dispatching costs
// two loads and one jump, and a hook costs nothing when there is none.
int EvalRunCells(const int64_t* pc, int32_t entryDepth) {
  EvalStack& st = EvalCurrentStack();
  EVALSTACKTYPE* const e = st.entries;
  EVALSTACKTYPE* const full = e + (kEvalStackEntries - 1);  // the last entry a push may fill
  EVALSTACKTYPE* t = e + st.depth;  // the top entry, one below e when the stack is empty
  const EvalHook hook = evalState.hook;
  const uint8_t* const slots = hook != nullptr ? kHookedSlots.slot : kPlainSlots.slot;
  static void* const kLabels[kSlotCount] = {
      &&other, &&hooked, &&end, &&next, &&listSeparator, &&pushReal, &&pushInteger, &&pushGlobal,
      &&pushSlot, &&pushDataObject, &&pushEntry, &&compoundValue, &&discard, &&assignReference,
      &&formula, &&store, &&realAdd, &&realSub, &&realMul, &&realDiv, &&realPower, &&realNegate,
      &&realCompare, &&realCompareZero, &&integerAdd, &&integerSub, &&integerMul,
      &&integerNegate, &&lag, &&integerToReal, &&fetchInteger, &&fetchReal, &&fetchVector,
      &&fetchMatrix, &&fetchSeries};
  int op = 0;
  const auto Depth = [&] { return int32_t(t - e); };
  // Set while a marked entry of a series of arrays (EvalSeriesEntryInPlace) may be on the
  // stack: only the element fetches here read one, so every other way out settles them.
  bool marked = false;
  const auto Settle = [&] {
    EvalSettlePending(e, t);
    marked = false;
  };

#define ZOTA_EVAL_PUSH()                 \
  do {                                   \
    if (t >= full) {                     \
      st.depth = Depth();                \
      error(msg::kStackOverflow);                        \
    }                                    \
    ++t;                                 \
  } while (0)
#define ZOTA_NEXT()                      \
  do {                                   \
    op = RpnOpcode(*pc++);               \
    goto* kLabels[slots[op]];            \
  } while (0)

next:
  ZOTA_NEXT();

hooked:
  st.depth = Depth();
  evalState.code = pc;
  if (hook(op) != 0) {
    t = e + st.depth;
    pc = evalState.code;
    ZOTA_NEXT();
  }
  goto* kLabels[kPlainSlots.slot[op]];

end:
  if (marked) Settle();
  st.depth = Depth();
  evalState.code = pc;
  return op;
listSeparator:
  t = e + entryDepth;
  ZOTA_NEXT();
pushReal:
  ZOTA_EVAL_PUSH();
  t[0].type = kTypeReal;
  std::memcpy(&t[0].real, pc++, sizeof(double));
  ZOTA_NEXT();
pushInteger:
  ZOTA_EVAL_PUSH();
  t[0].type = kTypeInteger;
  t[0].integer = *pc++;
  ZOTA_NEXT();
pushGlobal:
  ZOTA_EVAL_PUSH();
  // A variable read as a number is its push and its fetch: both done here, in one step.
  if (RpnOpcode(pc[2]) == kFetchReal && hook == nullptr) {
    const auto* p = reinterpret_cast<const double*>(pc[0]);
    t[0].type = kTypeReal;
    t[0].real = p != nullptr ? *p : missing;
    pc += 3;
    ZOTA_NEXT();
  }
  if (RpnOpcode(pc[2]) == kFetchInteger && hook == nullptr) {
    const auto* p = reinterpret_cast<const int64_t*>(pc[0]);
    t[0].type = kTypeInteger;
    t[0].integer = p != nullptr ? *p : 0;
    pc += 3;
    ZOTA_NEXT();
  }
  t[0].address = reinterpret_cast<void*>(pc[0]);
  t[0].type = pc[1];
  pc += 2;
  ZOTA_NEXT();
pushSlot:
  ZOTA_EVAL_PUSH();
  if (ExecuteData == nullptr) error(msg::kArrayUnusable);
  t[0].words[0] = ExecuteData[pc[0] + 1];
  t[0].type = ExecuteData[pc[0] + 2];
  pc += 2;
  ZOTA_NEXT();
pushDataObject:
  ZOTA_EVAL_PUSH();
  t[0].address = DataObjectAddress(pc[0]);
  t[0].type = pc[1];
  pc += 2;
  ZOTA_NEXT();
pushEntry:
  ZOTA_EVAL_PUSH();
  t[0].type = kTypeInteger;
  t[0].integer = evaltime;
  ZOTA_NEXT();
compoundValue:  // an empty procedure slot stays "no value"
  if (t[0].type != 0 && t[0].address == nullptr) error(msg::kArrayUnusable);
  ZOTA_NEXT();
discard:
  --t;
  ZOTA_NEXT();
assignReference:  // [.. A, B] becomes [.. A, A, B]
  ZOTA_EVAL_PUSH();
  t[0] = t[-1];
  t[-1] = t[-2];
  ZOTA_NEXT();
formula:
  if (marked) Settle();
  st.depth = Depth();
  evalState.code = pc;
  EvalStructural(op);
  return op;

store: {  // INTEGER (517) and REAL (518) stores, the last cell of most COMPUTE expressions
  // A store through no address (a subscript outside its array) is reported by the general
  // store, which can name the variable and its bounds.
  if (marked) Settle();
  if (t[-1].address == nullptr) goto other;
  --t;
  void* target = t[0].address;
  t[0].type = op == op::kAssignInteger ? kTypeInteger : kTypeReal;
  t[0].words[0] = t[1].words[0];
  std::memcpy(target, &t[0].words[0], sizeof(int64_t));
  ZOTA_NEXT();
}

realAdd:
  --t;
  t[0].type = kTypeReal;
  t[0].real = RealAdd(t[0].real, t[1].real);
  ZOTA_NEXT();
realSub:
  --t;
  t[0].type = kTypeReal;
  t[0].real = RealSub(t[0].real, t[1].real);
  ZOTA_NEXT();
realMul:
  --t;
  t[0].type = kTypeReal;
  t[0].real = RealMul(t[0].real, t[1].real);
  ZOTA_NEXT();
realDiv:
  --t;
  t[0].type = kTypeReal;
  t[0].real = RealDiv(t[0].real, t[1].real);
  ZOTA_NEXT();
realPower:
  --t;
  t[0].type = kTypeReal;
  t[0].real = RealPower(t[0].real, t[1].real);
  ZOTA_NEXT();
realNegate:
  t[0].real = RealNegate(t[0].real);
  ZOTA_NEXT();
realCompare:
  --t;
  t[0].type = kTypeReal;
  t[0].real = RealCompare(op, t[0].real, t[1].real);
  ZOTA_NEXT();
realCompareZero:
  t[0].real = RealCompare(op, t[0].real, 0.0);
  ZOTA_NEXT();

integerAdd:
  --t;
  t[0].type = kTypeInteger;
  t[0].integer = IntegerAdd(t[0].integer, t[1].integer);
  ZOTA_NEXT();
integerSub:
  --t;
  t[0].type = kTypeInteger;
  t[0].integer = IntegerSub(t[0].integer, t[1].integer);
  ZOTA_NEXT();
integerMul:
  --t;
  t[0].type = kTypeInteger;
  t[0].integer = IntegerMul(t[0].integer, t[1].integer);
  ZOTA_NEXT();
integerNegate:
  t[0].integer = IntegerSub(0, t[0].integer);
  ZOTA_NEXT();
lag:  // the lag n of series{n} becomes the entry T - n
  t[0].integer = IntegerSub(evaltime, t[0].integer);
  ZOTA_NEXT();
integerToReal:
  t[0].type = kTypeReal;
  t[0].real = double(t[0].integer);
  ZOTA_NEXT();

// A procedure slot left out of the call pushes type 0: its storage still holds the last
// call's value, so it reads as missing and stays "not given".
fetchInteger: {
  const auto* p = static_cast<const int64_t*>(t[0].address);
  const bool given = t[0].type != 0;
  t[0].type = given ? kTypeInteger : 0;
  t[0].integer = p != nullptr && given ? *p : 0;
  ZOTA_NEXT();
}
fetchReal: {
  const auto* p = static_cast<const double*>(t[0].address);
  const bool given = t[0].type != 0;
  t[0].type = given ? kTypeReal : 0;
  t[0].real = p != nullptr && given ? *p : missing;
  ZOTA_NEXT();
}
fetchVector:
  t -= 1;
  t[0].address = EvalElementAddress(t, t[1].integer, 0, op);
  ZOTA_NEXT();
fetchMatrix:
  t -= 2;
  t[0].address = EvalElementAddress(t, t[1].integer, t[2].integer, op);
  ZOTA_NEXT();
fetchSeries:
  t -= 1;
  t[0].address = hook == nullptr ? EvalSeriesEntryInPlace(t, t[1].integer, &marked)
                                 : EvalSeriesAddress(t, t[1].integer);
  ZOTA_NEXT();

other:
  if (marked) Settle();
  st.depth = Depth();
  evalState.code = pc;
  EvalOperation(op);
  t = e + st.depth;
  pc = evalState.code;
  ZOTA_NEXT();
#undef ZOTA_NEXT
#undef ZOTA_EVAL_PUSH
}

}  // namespace zota
