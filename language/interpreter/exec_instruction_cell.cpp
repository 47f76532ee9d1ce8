// Instruction cells of compiled code: the instruction's options and parameters are rebuilt
// from the code (constants, or expression blocks evaluated now) into the running source's
// option slots and parameter block, and the instruction is dispatched. Each compiled source
// has blocks of its own, so an expression that calls a user function running instructions
// leaves the caller's parameters alone.
#include "base/memory.h"
#include "base/messages.h"
#include "framework/application.h"
#include "language/interpreter/dispatch.h"
#include "language/eval/evaluator.h"
#include "language/interpreter/exec_compiled.h"
#include "language/interpreter/exec_internal.h"
#include "language/frontend/instruction_lookup.h"
#include "language/code/instruction_slots.h"
#include "language/frontend/option_parse.h"
#include "language/tables/option_table.h"
#include "language/frontend/param_parse.h"
#include "language/frontend/source_stack.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

// Bounds the record table in ReadOptions; option numbers at or above it are refused.
constexpr int kOptionSlots = 80;

bool IsResultTarget(ETYPECODE type) {
  return type > 0 && ttypes != nullptr && ttypes->Kind(type) == kKindAnnotated &&
         ttypes->Element(type) == kModeAddress;
}

// Copies the result off the evaluation stack, whose top the next expression overwrites, so that
// the slot's pointer stays good while the remaining fields are read.
void* TemporaryDatum(const EVALSTACKTYPE& r, int words) {
  auto* datum = static_cast<int64_t*>(EMemoryManager::AllocTemp(uint64_t(words), 8));
  for (int i = 0; i < words; ++i) datum[i] = r.words[i];
  return datum;
}

// The option's value from an evaluated expression.
void StoreOptionValue(OPTIONSLOT& slot, ETYPECODE declared, ETYPECODE result) {
  const EVALSTACKTYPE* r = ExecResult();
  // A result type of 0 means the expression gave no value, and the option counts as not given.
  slot.given = result != 0 ? 1 : 0;
  slot.type = result;
  if (r == nullptr) {
    slot.integer = 0;
  } else if (IsResultTarget(declared)) {
    slot.integer = r->integer;
  } else if (result == kTypeReal) {
    // A REAL is reached through a pointer, while an INTEGER sits in the slot itself.
    slot.object = TemporaryDatum(*r, 1);
  } else if (result == kTypeComplex || result == kTypeLabel) {
    slot.object = TemporaryDatum(*r, 2);
  } else {
    slot.integer = r->integer;
  }
}

// Slots are reset first, so an option absent from the code cannot keep a value from an earlier
// instruction. Records vary in length, hence the walk that finds where each one starts.
void ReadOptions(const INSTRDATA& row) {
  int64_t* first = OptionData + row.optionIndex;
  OptionResetSlots(row.optionCount, first);
  const int64_t* records[kOptionSlots] = {};
  const int64_t* record = first;
  for (int64_t k = 0; k < row.optionCount && k < kOptionSlots; ++k) {
    records[k] = record;
    record += OptionRecordLength(record);
  }
  // A count, then pairs of option number and value; a negative value says that an expression block
  // follows. With 2, 0, 5, 3, -1, block, option 0 gets the constant 5 and option 3 the block's
  // result.
  const int64_t n = *ExecuteCode++;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t k = *ExecuteCode++;
    const int64_t value = *ExecuteCode++;
    if (k < 0 || k >= row.optionCount || k >= kOptionSlots) error(msg::kCompiledCodeDamaged);
    OPTIONSLOT& slot = CurrentOptions[k];
    if (value >= 0) {
      slot.integer = value;
      slot.given = 1;
      continue;
    }
    WorkingTemplate = first;
    WorkingSelect = k;
    // The block is evaluated as an argument, before the function body runs, so ExecResult() inside
    // it is this option's value.
    StoreOptionValue(slot, ETYPECODE(records[k][kOptionKindWord]), ExecEvaluateNext());
  }
}

// Works on the slot added last, so it must follow AddSlot. Without the attachment mark it consumes
// nothing; a zero after the mark means no result is wanted.
void ReadAttachment(PARAMBLOCK& block) {
  if (*ExecuteCode != kCodeAttachment) return;
  ++ExecuteCode;
  PARMSLOT* slot = block.Slot(block.Used());
  if (*ExecuteCode == 0) {
    ++ExecuteCode;
    slot->hasResult = 0;
    return;
  }
  ETYPECODE type = ExecEvaluateNext();
  // An address result has an annotated type; the slot needs the type of what is stored there.
  if (ttypes != nullptr && ttypes->Kind(type) == kKindAnnotated) type = ttypes->Extra(type);
  const EVALSTACKTYPE& r = *ExecResult();
  slot->hasResult = type;
  if (type == kTypeComplex || type == kTypeLabel) {
    slot->result = TemporaryDatum(r, 2);
  } else {
    slot->result = r.address;
  }
}

void ReadParameters(PARAMBLOCK& block) {
  block.Empty();
  const int64_t n = *ExecuteCode++;
  for (int64_t i = 0; i < n; ++i) {
    if (*ExecuteCode == 0) {
      ++ExecuteCode;
      // An omitted parameter still takes a slot, which keeps the ones after it in position.
      block.AddSlot();
      ReadAttachment(block);
      continue;
    }
    int16_t flag = kFieldOne;
    if (*ExecuteCode == kCodeSpreadFlag || *ExecuteCode == kCodeElementFlag) {
      flag = *ExecuteCode == kCodeSpreadFlag ? kFieldSpread : kFieldElementOf;
      ++ExecuteCode;
    }
    block.AddSlot();
    block.ParamFill(ExecEvaluateNext(), flag);
    // Comes after ParamFill because evaluating the attachment replaces the current result.
    ReadAttachment(block);
  }
}

}  // namespace

void RunInstructionCell(int16_t code) {
  const long savedCount = numberParms;
  InstrPos = int16_t(code - 1);
  if (theAppl != nullptr) theAppl->YieldCheck(0);
  if (CurrentOptions == nullptr || CurrentParamBlock == nullptr) error(msg::kCompiledCodeDamaged);
  // Codes count from 1 and rows from 0: code 23 is row 22.
  const INSTRDATA& row = instrData[code - 1];
  ReadOptions(row);
  ReadParameters(*CurrentParamBlock);
  // Set again because an expression among the options or parameters may have called a user
  // function that ran instructions of its own, and the dispatcher goes by InstrCode.
  InstrPos = int16_t(code - 1);
  InstrCode = code;
  InstructionExecute();
  // Gives an instruction whose expression led here its own parameter count back.
  numberParms = savedCount;
}

}  // namespace zota
