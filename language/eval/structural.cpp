// Structural cells that formulas rarely hold: string literals, the end of a dimension
// reference, inline matrices, the element-wise wrapper that yields several values, a LABEL
// taken as text, formula literals, lazy arguments and user FUNCTION calls.
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/eval/internal.h"
#include "language/workspace/matrix.h"
#include "language/code/rpn_code.h"
#include "language/types/type_table.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {

constexpr ETYPECODE kTypeFormulaCode = 58;  // a formula literal's block on the stack

EVALSTACKTYPE& Top() {
  EvalStack& s = EvalCurrentStack();
  return s.entries[s.depth];
}

TYPETRIPLE RowOf(ETYPECODE code) {
  if (ttypes != nullptr) return ttypes->Row(code);
  if (code >= 0 && code < kBasicTypeCount) return BasicTypes[code];
  return TYPETRIPLE{kKindNone, 0, 0};
}

// The literal is copied into a full 256-byte text, so that whoever reads it as a STRING
// never reads past the few cells the code holds.
void PushString() {
  const int64_t bytes = *evalState.code++;
  const char* text = reinterpret_cast<const char*>(evalState.code);
  evalState.code += RpnStringCells(bytes);
  char* copy = EvalTempText();
  const size_t n = bytes <= 0 ? 0 : strnlen(text, size_t(bytes < 256 ? bytes : 255));
  std::memcpy(copy, text, n);
  copy[n] = 0;
  EVALSTACKTYPE* e = EvalPush();
  e->type = kTypeString;
  e->address = copy;
}

// [variable, subscripts] of a dimension reference become the variable entry with its
// element record; arrays of two dimensions take two subscripts.
void DimensionEnd() {
  const ETYPECODE type = *evalState.code++;
  const ETYPECODE kind = RowOf(type).kind;
  const int subs = kind == kKindRectangular || kind == kKindSymmetric || kind == kKindPacked ? 2 : 1;
  EvalStack& s = EvalCurrentStack();
  s.depth -= subs;
  EVALSTACKTYPE& v = s.entries[s.depth];
  v.element = {v.address, s.entries[s.depth + 1].integer,
               subs == 2 ? s.entries[s.depth + 2].integer : 0};
  v.type = type;
}

void PushInlineMatrix() {
  auto* m = reinterpret_cast<MATRIX*>(*evalState.code++);
  MATRIX::Check(m);
  EVALSTACKTYPE* e = EvalPush();
  e->address = m;
  e->type = ttypes != nullptr ? ttypes->Install(m->shape, m->elementType, 0)
            : m->shape == kShapeVector ? kTypeVectorReal : kTypeRectangularReal;
}

// Stores the value on top into the inline matrix below it at (row, column) from 0.
void InlineStore() {
  const int64_t row = evalState.code[0], col = evalState.code[1];
  evalState.code += 2;
  EvalStack& s = EvalCurrentStack();
  const EVALSTACKTYPE value = s.entries[s.depth--];
  auto* m = MATRIX::Check(static_cast<MATRIX*>(s.entries[s.depth].address));
  const int64_t index = m->shape == kShapeVector ? row + col : col * m->rows + row;
  if (m->data == nullptr || row < 0 || col < 0 || index >= m->count) error(msg::kArrayUnusable);
  char* where = static_cast<char*>(m->data) + index * m->elementSize;
  const ETYPECODE elementKind = RowOf(m->elementType).kind;
  if (elementKind >= kKindVector && elementKind <= kKindPacked) {
    // An array element is a matrix object in place: its elements are copied into it by the
    // array store, never its header bytes.
    BuiltinHandler store = BuiltinFor(op::kAssignArray);
    if (store == nullptr) error(msg::kArrayUnusable);
    EVALSTACKTYPE args[2] = {};
    args[0].type = m->elementType;
    args[0].address = where;
    args[1] = value;
    store(op::kAssignArray, args, 2);
    return;
  }
  if (m->elementType == kTypeString) {
    EvalCopyText(where, static_cast<const char*>(value.address));
  } else {
    const size_t size = size_t(m->elementSize) < sizeof value.words ? size_t(m->elementSize)
                                                                     : sizeof value.words;
    std::memcpy(where, value.words, size);
  }
}

// An array whose whole cannot take the type is handed out element by element.
void Elementwise() {
  const ETYPECODE target = *evalState.code++;
  EVALSTACKTYPE& t = Top();
  const ETYPECODE from = t.type;
  if (t.CoerceResult(target) != 0) return;
  const ETYPECODE kind = RowOf(from).kind;
  if (kind < kKindVector || kind > kKindMatrix) ttypes->TypecastError(from, target, FALSE);
  evalState.iterate.Setup(MATRIX::Check(static_cast<MATRIX*>(t.address)), target);
  t.type = kSeveralValues;
}

// The block is copied with its first cell made a no-op, so the copy evaluates the formula
// instead of yielding it again.
void FormulaLiteral() {
  const int64_t* block = evalState.block;
  if (block == nullptr) error(msg::kArrayUnusable);
  const int64_t cells = block[kRpnLength];
  auto* copy = static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(cells), sizeof(int64_t)));
  std::memcpy(copy, block, size_t(cells) * sizeof(int64_t));
  copy[kRpnFirstCell] = kOpNoOp;
  EVALSTACKTYPE* e = EvalPush();
  e->type = kTypeFormulaCode;
  e->address = copy;
}

// [21][n]: the argument's code is kept for the function that runs it; n cells from the
// operand lead past its closing 22.
void LazyStart() {
  const int64_t n = *evalState.code;
  EVALSTACKTYPE* e = EvalPush();
  e->type = kDeferredCode;
  e->address = const_cast<int64_t*>(evalState.code + 1);
  evalState.code += n;
}

// [24][n]: the FUNCTION value lies below its n arguments; its result takes its place.
void UserCall() {
  const int64_t n = *evalState.code++;
  EvalStack& s = EvalCurrentStack();
  if (n < 0 || n > s.depth) error(msg::kArrayUnusable);
  if (userFunctionCall == nullptr) error(msg::kNotAvailable, "FUNCTION");
  const int32_t function = s.depth - int32_t(n);
  if (s.entries[function].address == nullptr) error(msg::kArrayUnusable);
  if (n == 0) EvalPush();
  userFunctionCall(s.entries[function].address, int(n), &s.entries[function + 1]);
  s.entries[function] = s.entries[function + 1];
  s.depth = function;
}

}  // namespace

void EvalStructural(int opcode) {
  switch (opcode) {
    case kOpPushString: PushString(); return;
    case kOpDimensionEnd: DimensionEnd(); return;
    case kOpInlineMatrix: PushInlineMatrix(); return;
    case kOpInlineStore: InlineStore(); return;
    case kOpElementwise: Elementwise(); return;
    case kOpLabelText: EvalConversion(kCvLabelToString); return;
    case kOpFormula: FormulaLiteral(); return;
    case kOpLazyStart: LazyStart(); return;
    case kOpUserCall: UserCall(); return;
    default: BuiltinNotAvailable(opcode);
  }
}

}  // namespace zota
