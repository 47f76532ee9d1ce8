// Instruction cells of compiled code: the instruction's options and parameters are rebuilt
// from the code (constants, or expression blocks evaluated now) and the instruction is
// dispatched. Each nesting of cells (an instruction whose expression calls a user function
// that runs instructions) has option and parameter slots of its own.
#include <memory>
#include <vector>

#include "base/memory.h"
#include "framework/application.h"
#include "language/dispatch.h"
#include "language/evaluator.h"
#include "language/exec_compiled.h"
#include "language/exec_internal.h"
#include "language/instruction_lookup.h"
#include "language/instruction_slots.h"
#include "language/option_table.h"
#include "language/source_stack.h"
#include "language/type_table.h"

namespace zota {

namespace {

// RunInstructionCell borrows a slot set through CellSlotsInUse, then reads the cells at
// ExecuteCode strictly forward: options, then parameters, then the dispatch. The readers and the
// dispatched instruction share the slots through CurrentOptions, CurrentParms and numberParms.
// Each reader must consume exactly its own cells, or the next one starts in the wrong place.
constexpr int kOptionSlots = 80;
constexpr int64_t kAttachment = -3;

struct CellSlots {
  std::vector<OPTIONSLOT> options = std::vector<OPTIONSLOT>(kOptionSlots);
  std::vector<PARMSLOT> parms = std::vector<PARMSLOT>(11);
};

// Held by pointer so that a nested cell growing the pool leaves the outer cells' sets where they
// are; sets stay for reuse by later cells at the same depth.
thread_local std::vector<std::unique_ptr<CellSlots>> slotPool;
thread_local size_t slotDepth = 0;

// Gives the running cell its slots and puts back the caller's when it ends, however it ends.
class CellSlotsInUse {
 public:
  CellSlotsInUse()
      : options_(CurrentOptions), parms_(CurrentParms), count_(numberParms) {
    if (slotPool.size() <= slotDepth) slotPool.push_back(std::make_unique<CellSlots>());
    slots_ = slotPool[slotDepth++].get();
    // Option slots are not cleared here, unlike the parameters; ReadOptions resets those the
    // instruction's row describes.
    CurrentOptions = slots_->options.data();
    for (PARMSLOT& p : slots_->parms) p = PARMSLOT{};
    CurrentParms = slots_->parms.data();
    numberParms = 0;
  }
  ~CellSlotsInUse() {
    --slotDepth;
    CurrentOptions = options_;
    CurrentParms = parms_;
    numberParms = count_;
  }
  CellSlotsInUse(const CellSlotsInUse&) = delete;
  CellSlotsInUse& operator=(const CellSlotsInUse&) = delete;

  // Room for slot i (parameters count from 1).
  PARMSLOT& Parm(long i) {
    // Growing moves the slots, so CurrentParms is pointed at them again and references taken
    // earlier are void. The first 11 slots serve indexes 0 to 10; asking for 11 grows them to 21.
    if (size_t(i) >= slots_->parms.size()) {
      slots_->parms.resize(size_t(i) + 10);
      CurrentParms = slots_->parms.data();
    }
    return slots_->parms[size_t(i)];
  }

 private:
  OPTIONSLOT* options_;
  PARMSLOT* parms_;
  long count_;
  CellSlots* slots_;
};

bool IsResultTarget(ETYPECODE type) {
  return type > 0 && ttypes != nullptr && ttypes->Kind(type) == kKindAnnotated &&
         ttypes->Element(type) == kModeAddress;
}

// The option's value from an evaluated expression.
void StoreOptionValue(OPTIONSLOT& slot, ETYPECODE declared, ETYPECODE result) {
  const EVALSTACKTYPE* r = ExecResult();
  slot.given = result != 0 ? 1 : 0;
  slot.type = result;
  // A result target keeps the entry's raw word, even when the result is REAL, instead of pointing
  // to a copy.
  if (IsResultTarget(declared) || r == nullptr) {
    slot.integer = r != nullptr ? r->integer : 0;
  } else if (result == kTypeReal) {
    // The slot gets a pointer to a temporary copy, since the result entry can be overwritten by
    // the next evaluation.
    auto* datum = static_cast<double*>(EMemoryManager::AllocTemp(1, sizeof(double)));
    *datum = r->real;
    slot.object = datum;
  } else if (result == kTypeComplex || result == kTypeLabel) {
    auto* datum = static_cast<int64_t*>(EMemoryManager::AllocTemp(2, sizeof(int64_t)));
    datum[0] = r->words[0];
    datum[1] = r->words[1];
    slot.object = datum;
  } else {
    slot.integer = r->integer;
  }
}

void ReadOptions(const INSTRDATA& row) {
  const int64_t* records[kOptionSlots] = {};
  const int64_t* record = OptionData + row.optionIndex;
  for (int64_t k = 0; k < row.optionCount && k < kOptionSlots; ++k) {
    records[k] = record;
    CurrentOptions[k].integer = record[kOptionDefaultWord];
    CurrentOptions[k].type = 0;
    CurrentOptions[k].given = 0;
    // Records vary in length, so the k-th is reached only by walking those before it.
    record += OptionRecordLength(record);
  }
  const int64_t n = *ExecuteCode++;
  for (int64_t i = 0; i < n; ++i) {
    const int64_t k = *ExecuteCode++;
    const int64_t value = *ExecuteCode++;
    if (k < 0 || k >= kOptionSlots) error(1016);
    OPTIONSLOT& slot = CurrentOptions[k];
    // A value of zero or more is the option itself: the pair 3, 5 sets option 3 to 5. A negative
    // one means that an expression follows.
    if (value >= 0) {
      slot.integer = value;
      slot.given = 1;
      continue;
    }
    const ETYPECODE declared = records[k] != nullptr ? ETYPECODE(records[k][kOptionKindWord]) : 0;
    StoreOptionValue(slot, declared, ExecEvaluateNext());
  }
}

void DefaultParamFill(EVALSTACKTYPE* result, ETYPECODE type, int) {
  PARMSLOT& slot = CurrentParms[numberParms];
  slot.type = type;
  slot.integer = result != nullptr ? result->integer : 0;
}

// An attachment is optional: without the marker nothing is consumed. After the marker, a 0 cell
// means no result; otherwise an expression gives the address to keep.
void ReadAttachment(CellSlotsInUse& slots) {
  if (*ExecuteCode != kAttachment) return;
  ++ExecuteCode;
  PARMSLOT& slot = slots.Parm(numberParms);
  if (*ExecuteCode == 0) {
    ++ExecuteCode;
    slot.hasResult = 0;
    return;
  }
  ExecEvaluateNext();
  slot.hasResult = 1;
  slot.result = ExecResult() != nullptr ? ExecResult()->address : nullptr;
}

void ReadParameters(CellSlotsInUse& slots) {
  const int64_t n = *ExecuteCode++;
  for (int64_t i = 0; i < n; ++i) {
    ++numberParms;
    // Done before the evaluation, so the slot to fill exists and one more always follows the last
    // parameter.
    slots.Parm(numberParms + 1);
    if (*ExecuteCode == 0) {
      ++ExecuteCode;
      CurrentParms[numberParms].type = 0;
      ReadAttachment(slots);
      continue;
    }
    int flag = 0;
    // The optional prefix becomes a positive flag: -1 gives 1, -2 gives 2, and no prefix leaves 0.
    if (*ExecuteCode == -1 || *ExecuteCode == -2) flag = int(-*ExecuteCode++);
    const ETYPECODE type = ExecEvaluateNext();
    auto fill = execHooks.paramFill != nullptr ? execHooks.paramFill : DefaultParamFill;
    fill(ExecResult(), type, flag);
    ReadAttachment(slots);
  }
}

}  // namespace

void RunInstructionCell(int16_t code) {
  InstrPos = int16_t(code - 1);
  if (theAppl != nullptr) theAppl->YieldCheck(0);
  const INSTRDATA& row = instrData[code - 1];
  CellSlotsInUse slots;
  ReadOptions(row);
  ReadParameters(slots);
  // Set again because expressions evaluated for the slots may have run other instructions, which
  // move InstrPos.
  InstrPos = int16_t(code - 1);
  InstrCode = code;
  InstructionExecute();
}

}  // namespace zota
