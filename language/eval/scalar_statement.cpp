// The short road for the commonest statement of a loop body: a REAL or INTEGER variable
// set from REAL and INTEGER variables, elements of REAL series, constants and arithmetic
// (COMPUTE X = X + I*0.5).
// Such a block is recognised once and marked in its mode word; later runs skip the general
// loop's type tags, stack-overflow and hook tests and the run scope, but keep its arithmetic
// (the same inline rules for missing values and overflow) and read every operand from the
// block, so a patched block is never run from a stale copy.
#include "language/eval/scalar_statement.h"

#include <bit>
#include <cstring>

#include "base/messages.h"
#include "base/user_interface.h"
#include "language/code/interpreter_state.h"
#include "language/code/rpn_code.h"
#include "language/eval/internal.h"
#include "language/types/type_table.h"
#include "language/workspace/series.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {

constexpr int kMaxDepth = 16;  // values a statement may stack; a deeper one takes the long road

enum Slot : uint8_t {
  kSlotNone, kSlotEnd, kSlotPushReal, kSlotPushInteger, kSlotPushVariable, kSlotIntegerToReal,
  kSlotRealAdd, kSlotRealSub, kSlotRealMul, kSlotRealDiv, kSlotRealNegate, kSlotIntegerAdd,
  kSlotIntegerSub, kSlotIntegerMul, kSlotIntegerNegate, kSlotStoreInteger, kSlotStoreReal,
  kSlotFetchSeries, kSlotCount
};

struct SlotTable {
  uint8_t slot[65536];  // by the low 16 bits of a cell, so no opcode needs a range test
};

// The operator opcodes match the general loop's table (language/eval/run.cpp).
constexpr SlotTable MakeSlots() {
  SlotTable t{};
  const struct {
    int op;
    Slot slot;
  } rows[] = {
      {kOpEnd, kSlotEnd},         {kOpPushReal, kSlotPushReal},   {kOpPushInteger, kSlotPushInteger},
      {kOpPushGlobal, kSlotPushVariable}, {kCvIntegerToReal, kSlotIntegerToReal},
      {op::kAddReals, kSlotRealAdd},        {op::kSubtractReals, kSlotRealSub},            {op::kMultiplyReals, kSlotRealMul},
      {op::kDivideReals, kSlotRealDiv},        {op::kNegateReal, kSlotRealNegate},         {op::kAddIntegers, kSlotIntegerAdd},
      {op::kSubtractIntegers, kSlotIntegerSub},     {op::kMultiplyIntegers, kSlotIntegerMul},         {op::kNegateInteger, kSlotIntegerNegate},
      {op::kAssignInteger, kSlotStoreInteger},   {op::kAssignReal, kSlotStoreReal},
      {kFetchSeries, kSlotFetchSeries},
  };
  for (const auto& row : rows) t.slot[row.op] = row.slot;
  return t;
}

constexpr SlotTable kSlots = MakeSlots();

Slot SlotOf(int64_t cell) { return Slot(kSlots.slot[RpnOpcode(cell)]); }

// A series pushed by its address, without a fetch of its own: the subscript follows.
bool IsSeriesPush(const int64_t* pc) {
  const int next = RpnOpcode(pc[3]);
  return pc[2] == kTypeSeriesReal && next != kFetchReal && next != kFetchInteger;
}

// The element of a REAL series at an entry, as the general loop reads it: missing outside
// the series' storage, message 615 for a series that is not there.
double SeriesElement(int64_t series, int64_t entry) {
  auto* s = reinterpret_cast<SERIES*>(series);
  if (s == nullptr || s == SeriesNotGiven()) error(msg::kArrayUnusable);
  const auto* p = static_cast<const double*>(s->Reference(long(entry)));
  return p != nullptr ? *p : missing;
}

// Checks the block's shape with the types each value has: a variable pushed as the store
// target, values that every operator takes with the types it expects, then the store and
// the end. Anything else (a function, a whole series, a subscript of anything but a REAL
// series, text) takes the long road.
bool IsScalarStatement(const int64_t* block) {
  const int64_t* pc = block + kRpnFirstCell;
  const int64_t* const end = block + block[kRpnLength];
  if (block[kRpnLength] < kRpnFirstCell + 5 || SlotOf(pc[0]) != kSlotPushVariable) return false;
  if (SlotOf(pc[3]) == kSlotNone) return false;
  const int firstFetch = RpnOpcode(pc[3]);
  if (firstFetch == kFetchReal || firstFetch == kFetchInteger) return false;  // a value, no target
  pc += 3;
  ETYPECODE types[kMaxDepth];
  int depth = 0;
  while (pc < end) {
    const int op = RpnOpcode(*pc);
    switch (SlotOf(*pc)) {
      case kSlotPushReal:
      case kSlotPushInteger:
        if (depth == kMaxDepth) return false;
        types[depth++] = op == kOpPushReal ? kTypeReal : kTypeInteger;
        pc += 2;
        break;
      case kSlotPushVariable: {
        if (pc + 3 >= end || depth == kMaxDepth) return false;
        const int fetch = RpnOpcode(pc[3]);
        if (IsSeriesPush(pc)) {  // a REAL series, for an element read next
          types[depth++] = kTypeSeriesReal;
          pc += 3;
          break;
        }
        if (fetch != kFetchReal && fetch != kFetchInteger) return false;
        types[depth++] = fetch == kFetchReal ? kTypeReal : kTypeInteger;
        pc += 4;
        break;
      }
      case kSlotFetchSeries:  // its element, read as a number
        if (depth < 2 || types[depth - 1] != kTypeInteger || types[depth - 2] != kTypeSeriesReal ||
            pc + 1 >= end || RpnOpcode(pc[1]) != kFetchReal) {
          return false;
        }
        types[--depth - 1] = kTypeReal;
        pc += 2;
        break;
      case kSlotIntegerToReal:
        if (depth < 1 || types[depth - 1] != kTypeInteger) return false;
        types[depth - 1] = kTypeReal;
        ++pc;
        break;
      case kSlotRealNegate:
      case kSlotIntegerNegate: {
        const ETYPECODE want = SlotOf(*pc) == kSlotRealNegate ? kTypeReal : kTypeInteger;
        if (depth < 1 || types[depth - 1] != want) return false;
        ++pc;
        break;
      }
      case kSlotRealAdd:
      case kSlotRealSub:
      case kSlotRealMul:
      case kSlotRealDiv:
      case kSlotIntegerAdd:
      case kSlotIntegerSub:
      case kSlotIntegerMul: {
        const Slot s = SlotOf(*pc);
        const ETYPECODE want = s <= kSlotRealDiv ? kTypeReal : kTypeInteger;
        if (depth < 2 || types[depth - 1] != want || types[depth - 2] != want) return false;
        --depth;
        ++pc;
        break;
      }
      case kSlotStoreInteger:
      case kSlotStoreReal: {
        const ETYPECODE want = SlotOf(*pc) == kSlotStoreReal ? kTypeReal : kTypeInteger;
        return depth == 1 && types[0] == want && pc + 1 < end && SlotOf(pc[1]) == kSlotEnd;
      }
      default:
        return false;
    }
  }
  return false;
}

union Word {
  double real;
  int64_t integer;
};

// Runs a statement that passed the check. False, before anything is stored, when the
// target has no address (the general store names the fault).
// Long on purpose: its opcodes are a dispatch loop, each case a few lines inline.
bool RunScalarStatement(const int64_t* block, EVALSTACKTYPE* result) {
  const int64_t* pc = block + kRpnFirstCell;
  auto* const target = reinterpret_cast<void*>(pc[1]);
  if (target == nullptr) return false;
  pc += 3;
  Word stack[kMaxDepth];
  Word* t = stack;  // one past the top value
  static void* const kLabels[kSlotCount] = {
      &&none,       &&none,       &&pushReal,   &&pushInteger, &&pushVariable, &&integerToReal,
      &&realAdd,    &&realSub,    &&realMul,    &&realDiv,     &&realNegate,   &&integerAdd,
      &&integerSub, &&integerMul, &&integerNegate, &&storeInteger, &&storeReal, &&fetchSeries};
#define ZOTA_NEXT() goto* kLabels[SlotOf(*pc)]
  ZOTA_NEXT();
pushReal:
  std::memcpy(&(t++)->real, pc + 1, sizeof(double));
  pc += 2;
  ZOTA_NEXT();
pushInteger:
  (t++)->integer = pc[1];
  pc += 2;
  ZOTA_NEXT();
pushVariable:  // a variable and its fetch, as the general loop reads them
  if (RpnOpcode(pc[3]) == kFetchReal) {
    const auto* p = reinterpret_cast<const double*>(pc[1]);
    (t++)->real = p != nullptr ? *p : missing;
  } else if (RpnOpcode(pc[3]) == kFetchInteger) {
    const auto* p = reinterpret_cast<const int64_t*>(pc[1]);
    (t++)->integer = p != nullptr ? *p : 0;
  } else {  // a series
    (t++)->integer = pc[1];
    pc += 3;
    ZOTA_NEXT();
  }
  pc += 4;
  ZOTA_NEXT();
fetchSeries:
  --t;
  t[-1].real = SeriesElement(t[-1].integer, t[0].integer);
  pc += 2;
  ZOTA_NEXT();
integerToReal:
  t[-1].real = double(t[-1].integer);
  ++pc;
  ZOTA_NEXT();
realAdd:
  --t;
  t[-1].real = RealAdd(t[-1].real, t[0].real);
  ++pc;
  ZOTA_NEXT();
realSub:
  --t;
  t[-1].real = RealSub(t[-1].real, t[0].real);
  ++pc;
  ZOTA_NEXT();
realMul:
  --t;
  t[-1].real = RealMul(t[-1].real, t[0].real);
  ++pc;
  ZOTA_NEXT();
realDiv:
  --t;
  t[-1].real = RealDiv(t[-1].real, t[0].real);
  ++pc;
  ZOTA_NEXT();
realNegate:
  t[-1].real = RealNegate(t[-1].real);
  ++pc;
  ZOTA_NEXT();
integerAdd:
  --t;
  t[-1].integer = IntegerAdd(t[-1].integer, t[0].integer);
  ++pc;
  ZOTA_NEXT();
integerSub:
  --t;
  t[-1].integer = IntegerSub(t[-1].integer, t[0].integer);
  ++pc;
  ZOTA_NEXT();
integerMul:
  --t;
  t[-1].integer = IntegerMul(t[-1].integer, t[0].integer);
  ++pc;
  ZOTA_NEXT();
integerNegate:
  t[-1].integer = IntegerSub(0, t[-1].integer);
  ++pc;
  ZOTA_NEXT();
storeInteger:
  std::memcpy(target, &t[-1].integer, sizeof(int64_t));
  result->type = kTypeInteger;
  result->integer = t[-1].integer;
  return true;
storeReal:
  std::memcpy(target, &t[-1].real, sizeof(double));
  result->type = kTypeReal;
  result->real = t[-1].real;
  return true;
none:  // the block changed under its mark: nothing was stored yet
  return false;
#undef ZOTA_NEXT
}

}  // namespace

bool EvalScalarStatementMarked(int64_t* block) {
  int64_t& mode = block[kRpnMode];
  if (mode == kRpnModePlain) mode = IsScalarStatement(block) ? kRpnScalarStatement : kRpnScalarChecked;
  return mode == kRpnScalarStatement;
}

bool EvalScalarStatement(int64_t* block, ETYPECODE* type) {
  if (!EvalScalarStatementMarked(block)) return false;
  EvalStack& stack = EvalCurrentStack();
  const int32_t r = stack.depth + 1;
  if (r >= kEvalStackEntries) return false;
  const int64_t* savedBlock = evalState.block;
  evalState.block = block;  // where an overflow error is reported
  const bool done = RunScalarStatement(block, &stack.entries[r]);
  evalState.block = savedBlock;
  if (!done) return false;
  evalState.eStack = &stack.entries[r];
  *type = evalState.eStack->type;
  return true;
}

int64_t* EvalScalarRun(int64_t* first, const int64_t* end) {
  EvalStack& stack = EvalCurrentStack();
  const int32_t r = stack.depth + 1;
  if (r >= kEvalStackEntries) return first;
  EVALSTACKTYPE* const result = &stack.entries[r];
  const int64_t* const savedBlock = evalState.block;
  for (int64_t* cell = first; cell != end;) {
    int64_t* const block = cell + 1;
    int64_t* const next = block + block[kRpnLength];
    // The mark is read on every run, as the one-statement road reads it.
    if (block[kRpnMode] != kRpnScalarStatement) {
      evalState.block = savedBlock;
      return cell;
    }
    evalState.block = block;
    ExecuteCode = next;
    if (!RunScalarStatement(block, result)) {
      evalState.block = savedBlock;
      return cell;
    }
    evalState.eStack = result;
    cell = next;
  }
  evalState.block = savedBlock;
  return nullptr;
}

namespace {

enum BodyOp : int64_t {
  kBodyBegin, kBodyPushRealVariable, kBodyPushIntegerVariable, kBodyPushWord, kBodyIntegerToReal,
  kBodyRealAdd, kBodyRealSub, kBodyRealMul, kBodyRealDiv, kBodyRealNegate, kBodyIntegerAdd,
  kBodyIntegerSub, kBodyIntegerMul, kBodyIntegerNegate, kBodyStoreInteger, kBodyStoreReal,
  kBodyEnd,
  // A push fused with the operator after it: the right operand comes from the step.
  kBodyPushIntegerAsReal, kBodyRealAddVariable, kBodyRealSubVariable, kBodyRealMulVariable,
  kBodyRealDivVariable, kBodyRealAddWord, kBodyRealSubWord, kBodyRealMulWord, kBodyRealDivWord,
  kBodyFetchSeries, kBodyFetchSeriesAtVariable, kBodyOpCount
};

// The fused step for op after the push last, or kBodyOpCount when there is none.
BodyOp Fused(int64_t last, BodyOp op) {
  if (last == kBodyPushIntegerVariable && op == kBodyIntegerToReal) return kBodyPushIntegerAsReal;
  if (last == kBodyPushIntegerVariable && op == kBodyFetchSeries) return kBodyFetchSeriesAtVariable;
  if (op < kBodyRealAdd || op > kBodyRealDiv) return kBodyOpCount;
  const int64_t k = op - kBodyRealAdd;
  if (last == kBodyPushRealVariable) return BodyOp(kBodyRealAddVariable + k);
  if (last == kBodyPushWord) return BodyOp(kBodyRealAddWord + k);
  return kBodyOpCount;
}

bool DecodeStatement(const int64_t* block, ScalarBody* body) {
  auto add = [body](BodyOp op, int64_t a = 0, int64_t b = 0) {
    if (body->count > 0 && a == 0) {
      ScalarBody::Step& last = body->steps[body->count - 1];
      const BodyOp fused = Fused(last.op, op);
      if (fused != kBodyOpCount) {
        last.op = fused;
        return true;
      }
    }
    if (body->count == ScalarBody::kMaxSteps) return false;
    body->steps[body->count++] = {op, a, b};
    return true;
  };
  const int64_t* pc = block + kRpnFirstCell;
  const int64_t target = pc[1];
  if (target == 0) return false;
  if (!add(kBodyBegin, reinterpret_cast<intptr_t>(block),
           reinterpret_cast<intptr_t>(block + block[kRpnLength]))) {
    return false;
  }
  pc += 3;
  for (;;) {
    bool fits = true;
    switch (SlotOf(*pc)) {
      case kSlotPushReal:
      case kSlotPushInteger:
        fits = add(kBodyPushWord, pc[1]);
        pc += 2;
        break;
      case kSlotPushVariable: {
        if (IsSeriesPush(pc)) {
          fits = add(kBodyPushWord, pc[1]);
          pc += 3;
          break;
        }
        const bool real = RpnOpcode(pc[3]) == kFetchReal;
        if (pc[1] == 0) {  // as the statement reads a variable without storage
          Word none{};
          if (real) none.real = missing;
          int64_t bits;
          std::memcpy(&bits, &none, sizeof bits);
          fits = add(kBodyPushWord, bits);
        } else {
          fits = add(real ? kBodyPushRealVariable : kBodyPushIntegerVariable, pc[1]);
        }
        pc += 4;
        break;
      }
      case kSlotIntegerToReal: fits = add(kBodyIntegerToReal); ++pc; break;
      case kSlotFetchSeries: fits = add(kBodyFetchSeries); pc += 2; break;
      case kSlotRealAdd: fits = add(kBodyRealAdd); ++pc; break;
      case kSlotRealSub: fits = add(kBodyRealSub); ++pc; break;
      case kSlotRealMul: fits = add(kBodyRealMul); ++pc; break;
      case kSlotRealDiv: fits = add(kBodyRealDiv); ++pc; break;
      case kSlotRealNegate: fits = add(kBodyRealNegate); ++pc; break;
      case kSlotIntegerAdd: fits = add(kBodyIntegerAdd); ++pc; break;
      case kSlotIntegerSub: fits = add(kBodyIntegerSub); ++pc; break;
      case kSlotIntegerMul: fits = add(kBodyIntegerMul); ++pc; break;
      case kSlotIntegerNegate: fits = add(kBodyIntegerNegate); ++pc; break;
      case kSlotStoreInteger: return add(kBodyStoreInteger, target);
      case kSlotStoreReal: return add(kBodyStoreReal, target);
      default: return false;  // the block changed under its mark
    }
    if (!fits) return false;
  }
}

}  // namespace

bool EvalScalarDecode(int64_t* first, const int64_t* end, ScalarBody* body) {
  EvalStack& stack = EvalCurrentStack();
  const int32_t r = stack.depth + 1;
  if (r >= kEvalStackEntries) return false;
  body->result = &stack.entries[r];
  body->count = 0;
  for (int64_t* cell = first; cell != end;) {
    const int64_t* block = cell + 1;
    if (block[kRpnMode] != kRpnScalarStatement || !DecodeStatement(block, body)) return false;
    cell = const_cast<int64_t*>(block + block[kRpnLength]);
  }
  if (body->count == ScalarBody::kMaxSteps) return false;
  body->steps[body->count++] = {kBodyEnd, 0, 0};
  return true;
}

// One function on purpose, like the evaluator's loop: the passes jump from op to op
// through a table of labels, and splitting it would put a call between every op.
bool EvalScalarPasses(const ScalarBody& body, const ScalarPasses& loop) {
  static void* const kLabels[kBodyOpCount] = {
      &&begin,      &&pushRealVariable, &&pushIntegerVariable, &&pushWord,
      &&integerToReal, &&realAdd,       &&realSub,             &&realMul,
      &&realDiv,    &&realNegate,       &&integerAdd,          &&integerSub,
      &&integerMul, &&integerNegate,    &&storeInteger,        &&storeReal,
      &&end,        &&pushIntegerAsReal, &&realAddVariable,    &&realSubVariable,
      &&realMulVariable, &&realDivVariable, &&realAddWord,     &&realSubWord,
      &&realMulWord, &&realDivWord, &&fetchSeries, &&fetchSeriesAtVariable};
  const ScalarBody::Step* s = body.steps;
  EVALSTACKTYPE* const result = body.result;
  const int64_t* const savedBlock = evalState.block;
  Word stack[kMaxDepth];
  Word* t = stack;
#define ZOTA_NEXT() goto* kLabels[(++s)->op]
  goto* kLabels[s->op];
begin:  // where an error of the statement is reported
  evalState.block = reinterpret_cast<const int64_t*>(s->a);
  ExecuteCode = reinterpret_cast<int64_t*>(s->b);
  t = stack;
  ZOTA_NEXT();
pushRealVariable:
  (t++)->real = *reinterpret_cast<const double*>(s->a);
  ZOTA_NEXT();
pushIntegerVariable:
  (t++)->integer = *reinterpret_cast<const int64_t*>(s->a);
  ZOTA_NEXT();
pushWord:
  (t++)->integer = s->a;
  ZOTA_NEXT();
integerToReal:
  t[-1].real = double(t[-1].integer);
  ZOTA_NEXT();
realAdd:
  --t;
  t[-1].real = RealAdd(t[-1].real, t[0].real);
  ZOTA_NEXT();
realSub:
  --t;
  t[-1].real = RealSub(t[-1].real, t[0].real);
  ZOTA_NEXT();
realMul:
  --t;
  t[-1].real = RealMul(t[-1].real, t[0].real);
  ZOTA_NEXT();
realDiv:
  --t;
  t[-1].real = RealDiv(t[-1].real, t[0].real);
  ZOTA_NEXT();
realNegate:
  t[-1].real = RealNegate(t[-1].real);
  ZOTA_NEXT();
integerAdd:
  --t;
  t[-1].integer = IntegerAdd(t[-1].integer, t[0].integer);
  ZOTA_NEXT();
integerSub:
  --t;
  t[-1].integer = IntegerSub(t[-1].integer, t[0].integer);
  ZOTA_NEXT();
integerMul:
  --t;
  t[-1].integer = IntegerMul(t[-1].integer, t[0].integer);
  ZOTA_NEXT();
integerNegate:
  t[-1].integer = IntegerSub(0, t[-1].integer);
  ZOTA_NEXT();
storeInteger:
  std::memcpy(reinterpret_cast<void*>(s->a), &t[-1].integer, sizeof(int64_t));
  result->type = kTypeInteger;
  result->integer = t[-1].integer;
  ZOTA_NEXT();
storeReal:
  std::memcpy(reinterpret_cast<void*>(s->a), &t[-1].real, sizeof(double));
  result->type = kTypeReal;
  result->real = t[-1].real;
  ZOTA_NEXT();
pushIntegerAsReal:
  (t++)->real = double(*reinterpret_cast<const int64_t*>(s->a));
  ZOTA_NEXT();
realAddVariable:
  t[-1].real = RealAdd(t[-1].real, *reinterpret_cast<const double*>(s->a));
  ZOTA_NEXT();
realSubVariable:
  t[-1].real = RealSub(t[-1].real, *reinterpret_cast<const double*>(s->a));
  ZOTA_NEXT();
realMulVariable:
  t[-1].real = RealMul(t[-1].real, *reinterpret_cast<const double*>(s->a));
  ZOTA_NEXT();
realDivVariable:
  t[-1].real = RealDiv(t[-1].real, *reinterpret_cast<const double*>(s->a));
  ZOTA_NEXT();
realAddWord:
  t[-1].real = RealAdd(t[-1].real, std::bit_cast<double>(s->a));
  ZOTA_NEXT();
realSubWord:
  t[-1].real = RealSub(t[-1].real, std::bit_cast<double>(s->a));
  ZOTA_NEXT();
realMulWord:
  t[-1].real = RealMul(t[-1].real, std::bit_cast<double>(s->a));
  ZOTA_NEXT();
realDivWord:
  t[-1].real = RealDiv(t[-1].real, std::bit_cast<double>(s->a));
  ZOTA_NEXT();
fetchSeries:
  --t;
  t[-1].real = SeriesElement(t[-1].integer, t[0].integer);
  ZOTA_NEXT();
fetchSeriesAtVariable:
  t[-1].real = SeriesElement(t[-1].integer, *reinterpret_cast<const int64_t*>(s->a));
  ZOTA_NEXT();
end:
#undef ZOTA_NEXT
  if ((*loop.remaining)-- > 1) {
    *loop.index += loop.increment;
    const bool pause = loop.breakFlag->load(std::memory_order_relaxed) != 0 ||
                       loop.otherWork->load(std::memory_order_relaxed) ||
                       UserInterfaceTakesYields() || loop.pool->level != loop.level ||
                       loop.pool->levels[loop.level].count != 0;
    if (!pause) {
      s = body.steps;
      goto* kLabels[s->op];
    }
    evalState.block = savedBlock;
    evalState.eStack = result;
    return false;
  }
  evalState.block = savedBlock;
  evalState.eStack = result;
  return true;
}

}  // namespace zota
