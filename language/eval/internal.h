// What the evaluator's files share among themselves: the run loop, the out-of-line
// operation families it hands cells to, and the small scalar rules both the loop and the
// compound assignments apply. Not for callers of the evaluator (they use evaluator.h).
#pragma once

#include <cmath>

#include <cstdint>
#include <cstring>

#include "base/memory.h"
#include "base/types.h"
#include "language/eval/evaluator.h"

namespace zota {

// The stack in use (fixedStack until someone switches it).
EvalStack& EvalCurrentStack();

// What opcode 8 pushes for its slot operand: a LOCAL or fixed object's address, kept in its
// data word because the objects live outside the code, which may move; for a negative
// operand -(k + 1), the address of data word k itself, where a switch or choice option's
// value stands. Message 615 when there is no data area or no object.
void* DataObjectAddress(int64_t operand);

// What a run changes and must give back however it ends, a thrown error included: the
// stack depth, the code position, the block, the hook, and the temporary level of a run at
// its own level. Shared by the evaluator and the derivative evaluator.
class EvalRunScope {
 public:
  explicit EvalRunScope(EvalStack& stack)
      : stack_(stack),
        depth_(stack.depth),
        code_(evalState.code),
        block_(evalState.block),
        hook_(evalState.hook) {}
  ~EvalRunScope() {
    if (tempLevel_ >= 0) EMemoryManager::PopToLevel(tempLevel_);
    stack_.depth = depth_;
    evalState.code = code_;
    evalState.block = block_;
    evalState.hook = hook_;
  }
  EvalRunScope(const EvalRunScope&) = delete;
  EvalRunScope& operator=(const EvalRunScope&) = delete;

  void OpenTempLevel() { tempLevel_ = EMemoryManager::PushTemp(0); }
  int32_t depth() const { return depth_; }

 private:
  EvalStack& stack_;
  int32_t depth_;
  const int64_t* code_;
  const int64_t* block_;
  EvalHook hook_;
  int tempLevel_ = -1;
};

// Runs cells from start until the end cell 0 or the close 22 of a lazy argument, on the
// stack in use; entryDepth is the depth the comma separator 2 returns to. Returns the
// opcode that stopped it (0 or 22), or 19 when a formula literal ended the run.
int EvalRunCells(const int64_t* start, int32_t entryDepth);

// Carries out an opcode the run loop does not do inline. The stack depth is current and
// evalState.code is the cell after the opcode; the family may move it past operand cells.
void EvalOperation(int opcode);

// The families. Each works on the stack in use: operands on top, the result left in the
// first operand's entry, the depth lowered by the operands consumed.
void EvalIntegerOperator(int opcode);
void EvalComplexOperator(int opcode);
void EvalStringOperator(int opcode);
void EvalAssignment(int opcode);
void EvalCompoundAssignment(int opcode);
void EvalConversion(int opcode);
void EvalFetch(int opcode);
void EvalStructural(int opcode);
void EvalBuiltin(int opcode);

// Element address of an array entry at one or two subscripts (613 to 615), with the entry's
// element record filled in; null outside the bounds. Error 615 for a missing or freed array.
void* EvalElementAddress(EVALSTACKTYPE* array, int64_t sub1, int64_t sub2, int opcode);
// Element address of a series at an entry (616) under the panel rule and the series' own
// reference function. Error 615 for a null series.
void* EvalSeriesAddress(EVALSTACKTYPE* series, int64_t entry);
// EvalSeriesAddress for the run loop: an entry of a series of arrays whose entries are
// pending gets a mark in place of its address, which an element fetch reads in place.
// The loop settles every mark (EvalSettlePending) before anything else sees the stack;
// *marked is set when a mark is made, so a loop with none has nothing to settle.
void* EvalSeriesEntryInPlace(EVALSTACKTYPE* series, int64_t entry, bool* marked);
// Gives the marked entries from..to the addresses of their entries, made.
void EvalSettlePending(EVALSTACKTYPE* from, EVALSTACKTYPE* to);
// The array whose element reference last fell outside it (or was not dimensioned).
const void* EvalLastMissedArray();
// The element type an element address of an entry of this type refers to.
ETYPECODE EvalElementType(ETYPECODE containerType, ETYPECODE fallback);

// A new empty text in the calling thread's current temporary level.
char* EvalTempText();
// Copies up to 255 bytes of from into to (256 bytes) and terminates it.
void EvalCopyText(char* to, const char* from);

// REAL operators with the missing-value rules of the language: arithmetic is missing when
// an operand is; comparisons and logic follow their tables (1.0, 0.0 or missing).
// A finite result proves both operands were numbers (a missing value is an infinity or a
// not-a-number, which every one of these operations carries into its result), so the
// missing tests run only for a result that is not finite.
inline double RealArithmetic(double a, double b, double r) {
  if (__builtin_expect(std::isfinite(r), 1)) return r;
  return IsMissing(a) || IsMissing(b) ? missing : r;
}
inline double RealAdd(double a, double b) { return RealArithmetic(a, b, a + b); }
inline double RealSub(double a, double b) { return RealArithmetic(a, b, a - b); }
inline double RealMul(double a, double b) { return RealArithmetic(a, b, a * b); }
// No missing test: a zero divisor gives an infinity, 0/0 a not-a-number, both missing.
inline double RealDiv(double a, double b) { return a / b; }
inline double RealNegate(double a) { return IsMissing(a) ? a : -a; }
double RealPower(double a, double b);
// The comparison and logical operators 547 ... 580 on two REAL operands, 576 on one.
double RealCompare(int opcode, double a, double b);

// INTEGER arithmetic in 64 bits; a result outside them is an error (message 1517) for every
// operator alike, never a silent wrap.
[[noreturn]] void IntegerOverflow();
inline int64_t IntegerAdd(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_add_overflow(a, b, &r)) [[unlikely]] IntegerOverflow();
  return r;
}
inline int64_t IntegerSub(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_sub_overflow(a, b, &r)) [[unlikely]] IntegerOverflow();
  return r;
}
inline int64_t IntegerMul(int64_t a, int64_t b) {
  int64_t r;
  if (__builtin_mul_overflow(a, b, &r)) [[unlikely]] IntegerOverflow();
  return r;
}
// Truncates toward zero; a zero divisor gives warning 1511 and 0.
int64_t IntegerDivide(int64_t a, int64_t b);

}  // namespace zota
