// The run of a block: stack limits and the caller's state restored however a run ends,
// comma lists, results without a value, modes 2 and 3, the stop check, formula literals,
// procedure slots, user FUNCTION calls and built-ins without a handler.
#include <optional>

#include "eval_test_support.h"
#include "base/memory.h"
#include "base/thread.h"
#include "language/frontend/source_stack.h"

namespace zota::test {
namespace {

using EvalRunTest = EvalTest;

// Depth is the index of the top entry, so depth 199 means 200 entries. The caller's 2 and the
// block's 198 fill the stack exactly; one more push must fail without costing the caller its
// entries.
TEST_F(EvalRunTest, PushBeyondTwoHundredEntriesIsError133AndRestoresTheCaller) {
  EvalPush()->type = 1;
  EvalPush()->type = 1;  // the caller's own entries: depth 1
  const int64_t sentinel[1] = {0};
  // A recognizable pointer that is only compared, not run: it shows that the caller's code
  // position comes back after the failed run.
  evalState.code = sentinel;
  RpnBuilder block;
  for (int i = 0; i < 198; ++i) block.Integer(i);  // depth 199: the stack is full
  // Copied before the extra push, so block itself still ends at 198 constants and yields the last
  // one, 197.
  RpnBuilder over = block;
  over.Integer(1);
  EXPECT_EQ(RunInteger(block), 197);
  const Raised raised = MessageOf([&] { Run(over); });
  EXPECT_EQ(raised.number, 133);
  // The failed run goes back to the depth it started from, 1, rather than emptying the stack.
  EXPECT_EQ(EvalCurrentStack().depth, 1);
  EXPECT_EQ(evalState.code, sentinel);
  EvalSetDepth(-1);
}

TEST_F(EvalRunTest, ThrownErrorInsideANestedRunRestoresDepth) {
  // One caller entry puts the starting depth at 0, which tells a restored depth from a stack
  // simply reset to -1.
  EvalPush();
  RpnBuilder block;
  block.Integer(1).Lazy([](RpnBuilder& b) { b.Global(nullptr, 2).Real(1).Op(518); })
      .Lazy([](RpnBuilder& b) { b.Real(2); }).Op(27);
  // %IF's chosen branch stores through a null address.
  const Raised raised = MessageOf([&] { Run(block); });
  EXPECT_EQ(raised.number, 613);
  EXPECT_EQ(EvalCurrentStack().depth, 0);
  EvalSetDepth(-1);
}

TEST_F(EvalRunTest, CommaListKeepsTheLastItemAndDiscardYieldsNoValue) {
  RpnBuilder list;
  list.Integer(1).Integer(5).Op(kOpListSeparator).Integer(2);
  EXPECT_EQ(RunInteger(list), 2);
  EXPECT_EQ(EvalCurrentStack().depth, -1);
  // The result stays readable through eStack although the depth is already back at -1: it lies one
  // entry above the restored depth, until a later push overwrites it.
  EXPECT_EQ(evalState.eStack, &EvalCurrentStack().entries[0]);

  RpnBuilder none;
  none.Integer(1).Op(kOpDiscard);
  // Type 0 marks a run that yields no value, so callers must look at the type before reading a
  // result.
  EXPECT_EQ(Run(none).type, 0);
}

TEST_F(EvalRunTest, ModeTwoRunsInATemporaryLevelOfItsOwn) {
  const int level = EMemoryManager::CurrentLevel();
  static int inside = -1;
  // The replacement handler has no captures, so it reports through the static variable. It leaves
  // its argument alone, and the sum is therefore 1 + 2.
  HandlerSwap swap(38, [](int, EVALSTACKTYPE*, int) { inside = EMemoryManager::CurrentLevel(); });
  RpnBuilder block;
  block.Mode(kRpnModeTempLevel).Real(1).Op(38).Real(2).Op(468);
  EXPECT_EQ(RunReal(block), 3.0);
  EXPECT_EQ(inside, level + 1);
  EXPECT_EQ(EMemoryManager::CurrentLevel(), level);
  RpnBuilder text;  // a text result outlives the level it was made in
  text.Mode(kRpnModeTempLevel).String("kept").String(" too").Op(471);
  EXPECT_STREQ(static_cast<const char*>(Run(text).address), "kept too");
}

int hookCalls = 0;
// Returning 0 leaves the opcode to the evaluator; returning 1 says the hook has done the work. In
// that case it must also step over the operand cell, or the constant would be read as the next
// opcode.
int HookReplacingConstants(int opcode) {
  ++hookCalls;
  if (opcode != kOpPushInteger) return 0;
  EVALSTACKTYPE* e = EvalPush();
  e->type = 1;
  e->integer = 7;
  evalState.code++;  // the constant's operand cell
  return 1;
}

TEST_F(EvalRunTest, ModeThreeHookIsOneShotAndSeesEveryOpcode) {
  RpnBuilder block;
  block.Integer(1).Integer(2).Op(467).Mode(kRpnModeHook);
  int64_t* code = block.Finish();
  // The hook's address is written straight into the finished block's header cell, where mode 3
  // finds it.
  code[kRpnHook] = reinterpret_cast<int64_t>(&HookReplacingConstants);
  hookCalls = 0;
  EXPECT_EQ(evaluateRPN(code), 1);
  // Both constants were replaced, so the sum is 7 + 7, not 1 + 2.
  EXPECT_EQ(evalState.eStack->integer, 14);
  EXPECT_EQ(hookCalls, 4);  // 4, 4, 467 and the end cell
  // The run clears the cell, which makes the hook one-shot: the next run gives 3 and the call
  // count stays at 4.
  EXPECT_EQ(code[kRpnHook], 0);
  EXPECT_EQ(evaluateRPN(code), 1);  // mode 3 without a hook runs as mode 0
  EXPECT_EQ(evalState.eStack->integer, 3);
  EXPECT_EQ(hookCalls, 4);
}

TEST_F(EvalRunTest, StopRequestIsHonouredAtTheStart) {
  EThread* self = EThreadManager::CallingThread();
  self->breakFlag.store(1);
  RpnBuilder block;
  block.Integer(1);
  bool thrown = false;
  try {
    evaluateRPN(block.Finish());
  } catch (int) {
    thrown = true;
  }
  EXPECT_TRUE(thrown);
  // The request is used up by the run it stops; a flag left set would stop the next run as well.
  EXPECT_EQ(self->breakFlag.load(), 0);
  EXPECT_EQ(EvalCurrentStack().depth, -1);
}

TEST_F(EvalRunTest, FormulaLiteralYieldsARunnableCopy) {
  double x = 4.5;
  RpnBuilder block;
  block.Op(kOpFormula).RealVariable(&x);
  int64_t* code = block.Finish();
  const EVALSTACKTYPE r = Run(block);
  ASSERT_EQ(r.type, 58);
  auto* copy = static_cast<int64_t*>(r.address);
  EXPECT_NE(copy, code);
  // The copy starts with a no-op so that running it evaluates the formula. With kOpFormula still
  // there, it would yield yet another copy. The original keeps its marker and can produce further
  // copies.
  EXPECT_EQ(copy[kRpnFirstCell], kOpNoOp);
  EXPECT_EQ(code[kRpnFirstCell], kOpFormula);
  EXPECT_EQ(evaluateRPN(copy), 2);
  EXPECT_EQ(evalState.eStack->real, 4.5);
}

TEST_F(EvalRunTest, ProcedureSlotsAndEmptySlotsGiveNoValue) {
  // A slot number is an offset into these cells: the address is at slot + 1 and the type at slot +
  // 2. Slot 0 thus uses cells 1 and 2, and slot 3 uses cells 4 and 5.
  int64_t data[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  double value = 2.5;
  data[1] = reinterpret_cast<int64_t>(&value);  // slot 0: the address of a REAL
  data[2] = 2;
  data[4] = 0;  // slot 3: nothing supplied
  data[5] = 0;
  int64_t* saved = ExecuteData;
  ExecuteData = data;
  RpnBuilder filled;
  filled.Slot(0, 2).Op(kFetchReal);
  EXPECT_EQ(RunReal(filled), 2.5);
  RpnBuilder empty;
  empty.Slot(3, 2);
  EXPECT_EQ(Run(empty).type, 0);
  // ExecuteData is global and data is local, so the old pointer has to go back before the array
  // goes out of scope.
  ExecuteData = saved;
}

int userCalls = 0;
// The opaque function pointer is read here as the address of a REAL that starts the sum. The
// result goes into args[0] even when count is 0, so that entry must be writable without any
// arguments.
void FakeUserFunction(void* function, int count, EVALSTACKTYPE* args) {
  ++userCalls;
  double sum = *static_cast<double*>(function);
  for (int i = 0; i < count; ++i) sum += args[i].real;
  args[0].type = 2;
  args[0].real = sum;
}

TEST_F(EvalRunTest, UserFunctionCallReplacesTheFunctionAndItsArguments) {
  double base = 100;
  RpnBuilder noArgs;
  noArgs.Global(&base, 60).Op(kOpUserCall, 0).Real(1).Op(468);
  UserFunctionCall saved = userFunctionCall;
  userFunctionCall = nullptr;
  EXPECT_EQ(MessageOf([&] { Run(noArgs); }).number, 306);
  userFunctionCall = FakeUserFunction;
  RpnBuilder inner;
  inner.Global(&base, 60).Real(1).Real(2).Op(kOpUserCall, 2);
  EXPECT_EQ(RunReal(inner), 103.0);
  // The block that failed with 306 runs again unchanged once a function is installed: 100 from the
  // call, then + 1.
  EXPECT_EQ(RunReal(noArgs), 101.0);
  userFunctionCall = saved;
}

TEST_F(EvalRunTest, ResetEmptiesTheStackAndState) {
  EvalPush();
  evalState.hook = &HookReplacingConstants;
  EvalReset();
  EXPECT_EQ(evalState.thisStack, &fixedStack);
  EXPECT_EQ(fixedStack.depth, -1);
  EXPECT_EQ(evalState.hook, nullptr);
  EXPECT_EQ(wStack(), nullptr);
}

TEST_F(EvalRunTest, BuiltinWithoutHandlerIsMessage306) {
  HandlerSwap swap(38, nullptr);  // SIN as if its family were not in the build
  RpnBuilder block;
  block.Real(1).Op(38);
  const Raised raised = MessageOf([&] { Run(block); });
  EXPECT_EQ(raised.number, 306);
  // The message names the built-in, not just its opcode.
  EXPECT_NE(raised.text.find("SIN"), std::string::npos);
  EXPECT_EQ(EvalCurrentStack().depth, -1);
}

TEST_F(EvalRunTest, BuiltinCallingConventionLowersTheDepth) {
  // Being optional, the swap can be ended by hand before the next handler goes in and before the
  // operand counts are read.
  std::optional<HandlerSwap> swap;
  swap.emplace(38, [](int, EVALSTACKTYPE* args, int count) {
    // args points at the call's first argument, here the 2, and the result replaces it there. The
    // 1 beneath belongs to the addition and must stay untouched.
    args[0].real = double(count) * 10 + args[0].real;
  });
  RpnBuilder block;
  block.Real(1).Real(2).Op(38).Op(468);  // 1 + (10 + 2)
  EXPECT_EQ(RunReal(block), 13.0);
  // A handler that consumes the store after it leaves the result in the store's target.
  swap.reset();
  swap.emplace(38, [](int, EVALSTACKTYPE* args, int) {
    // Stepping the code on skips the store, so the handler must do the store's work: write through
    // the address in args[-1], leave the value in that entry and lower the depth to it. Here 4 * 2
    // puts 8 in target, and the block goes on to 8 + 1 = 9.
    evalState.code++;  // the 518 after the call
    *static_cast<double*>(args[-1].address) = args[0].real * 2;
    args[-1].type = 2;
    args[-1].real = args[0].real * 2;
    EvalSetDepth(int32_t(args - 1 - EvalCurrentStack().entries));
  });
  double target = 0;
  RpnBuilder direct;
  direct.Global(&target, 2).Real(4).Op(38).Op(518).Real(1).Op(468);
  EXPECT_EQ(RunReal(direct), 9.0);
  EXPECT_EQ(target, 8.0);
  swap.reset();
  EXPECT_EQ(EvalOperandCount(38), 1);
  EXPECT_EQ(EvalOperandCount(27), 3);
  // The lazy body counts as an operand: %DO has index, first, last and body.
  EXPECT_EQ(EvalOperandCount(28), 4);
  EXPECT_EQ(EvalOperandCount(466), 1);
  EXPECT_EQ(EvalOperandCount(614), 3);
}

}  // namespace
}  // namespace zota::test
