// The stack machine's loop over the cells of a compiled block. The pushes, REAL and INTEGER
// arithmetic, lags and the fetches a per-entry formula is made of are done here inline, on a
// local copy of the depth; every other opcode goes to its family through EvalOperation.
#include <cstring>

#include "base/messages.h"
#include "language/eval/internal.h"
#include "language/code/rpn_code.h"
#include "language/workspace/series.h"
#include "language/frontend/source_stack.h"
#include "language/types/type_table.h"

namespace zota {

// The loop is one long function on purpose: the hot opcodes must share the local depth and
// code position without a call per cell.
int EvalRunCells(const int64_t* pc, int32_t entryDepth) {
  EvalStack& st = EvalCurrentStack();
  EVALSTACKTYPE* const e = st.entries;
  int32_t d = st.depth;
  const EvalHook hook = evalState.hook;

#define ZOTA_EVAL_PUSH()                 \
  do {                                   \
    if (d >= kEvalStackEntries - 1) {    \
      st.depth = d;                      \
      error(msg::kStackOverflow);                        \
    }                                    \
    ++d;                                 \
  } while (0)

  for (;;) {
    const int op = RpnOpcode(*pc++);
    if (hook != nullptr) {
      st.depth = d;
      evalState.code = pc;
      if (hook(op) != 0) {
        d = st.depth;
        pc = evalState.code;
        continue;
      }
    }
    switch (op) {
      case kOpEnd:
      case kOpLazyEnd:
        st.depth = d;
        evalState.code = pc;
        return op;
      case kOpNoOpInternal:
      case kOpNoOp:
        break;
      case kOpListSeparator:
        d = entryDepth;
        break;
      case kOpPushReal:
        ZOTA_EVAL_PUSH();
        e[d].type = kTypeReal;
        std::memcpy(&e[d].real, pc++, sizeof(double));
        break;
      case kOpPushInteger:
        ZOTA_EVAL_PUSH();
        e[d].type = kTypeInteger;
        e[d].integer = *pc++;
        break;
      case kOpPushGlobal:
        ZOTA_EVAL_PUSH();
        e[d].address = reinterpret_cast<void*>(pc[0]);
        e[d].type = pc[1];
        pc += 2;
        break;
      case kOpPushSlot:
        ZOTA_EVAL_PUSH();
        if (ExecuteData == nullptr) error(msg::kArrayUnusable);
        e[d].words[0] = ExecuteData[pc[0] + 1];
        e[d].type = ExecuteData[pc[0] + 2];
        pc += 2;
        break;
      case kOpPushDataObject:
        ZOTA_EVAL_PUSH();
        e[d].address = DataObjectAddress(pc[0]);
        e[d].type = pc[1];
        pc += 2;
        break;
      case kOpPushEntry:
        ZOTA_EVAL_PUSH();
        e[d].type = kTypeInteger;
        e[d].integer = evaltime;
        break;
      case kOpCompoundValue:  // an empty procedure slot stays "no value"
        if (e[d].type != 0 && e[d].address == nullptr) error(msg::kArrayUnusable);
        break;
      case kOpDiscard:
        --d;
        break;
      case kOpAssignReference:  // [.. A, B] becomes [.. A, A, B]
        ZOTA_EVAL_PUSH();
        e[d] = e[d - 1];
        e[d - 1] = e[d - 2];
        break;
      case kOpFormula:
        st.depth = d;
        evalState.code = pc;
        EvalStructural(op);
        return op;

      case 468:
        --d;
        e[d].type = kTypeReal;
        e[d].real = RealAdd(e[d].real, e[d + 1].real);
        break;
      case 483:
        --d;
        e[d].type = kTypeReal;
        e[d].real = RealSub(e[d].real, e[d + 1].real);
        break;
      case 494:
        --d;
        e[d].type = kTypeReal;
        e[d].real = RealMul(e[d].real, e[d + 1].real);
        break;
      case 507:
        --d;
        e[d].type = kTypeReal;
        e[d].real = RealDiv(e[d].real, e[d + 1].real);
        break;
      case 552:
        --d;
        e[d].type = kTypeReal;
        e[d].real = RealPower(e[d].real, e[d + 1].real);
        break;
      case 543:
        e[d].real = RealNegate(e[d].real);
        break;
      case 547: case 556: case 560: case 563: case 567: case 571: case 574: case 578:
      case 580:
        --d;
        e[d].type = kTypeReal;
        e[d].real = RealCompare(op, e[d].real, e[d + 1].real);
        break;
      case 576:
        e[d].real = RealCompare(op, e[d].real, 0.0);
        break;

      case 467:
        --d;
        e[d].type = kTypeInteger;
        e[d].integer = IntegerAdd(e[d].integer, e[d + 1].integer);
        break;
      case 482:
        --d;
        e[d].type = kTypeInteger;
        e[d].integer = IntegerSub(e[d].integer, e[d + 1].integer);
        break;
      case 493:
        --d;
        e[d].type = kTypeInteger;
        e[d].integer = IntegerMul(e[d].integer, e[d + 1].integer);
        break;
      case 542:
        e[d].integer = IntegerSub(0, e[d].integer);
        break;
      case 545:  // the lag n of series{n} becomes the entry T - n
        e[d].integer = IntegerSub(evaltime, e[d].integer);
        break;
      case kCvIntegerToReal:
        e[d].type = kTypeReal;
        e[d].real = double(e[d].integer);
        break;

      case kFetchInteger: {
        const auto* p = static_cast<const int64_t*>(e[d].address);
        e[d].type = kTypeInteger;
        e[d].integer = p != nullptr ? *p : 0;
        break;
      }
      case kFetchReal: {
        const auto* p = static_cast<const double*>(e[d].address);
        e[d].type = kTypeReal;
        e[d].real = p != nullptr ? *p : missing;
        break;
      }
      case kFetchVector:
        d -= 1;
        e[d].address = EvalElementAddress(&e[d], e[d + 1].integer, 0, op);
        break;
      case kFetchRectangular:
      case kFetchSymmetric:
        d -= 2;
        e[d].address = EvalElementAddress(&e[d], e[d + 1].integer, e[d + 2].integer, op);
        break;
      case kFetchSeries:
        d -= 1;
        e[d].address = EvalSeriesAddress(&e[d], e[d + 1].integer);
        break;

      default:
        st.depth = d;
        evalState.code = pc;
        EvalOperation(op);
        d = st.depth;
        pc = evalState.code;
        break;
    }
  }
#undef ZOTA_EVAL_PUSH
}

}  // namespace zota
