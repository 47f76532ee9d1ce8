// Reading an instruction's positional parameters into the parameter block according to
// its list of parameter types: each field is compiled by the expression parser and either
// evaluated at once into a slot or, while a block is compiled, written as program code.
#pragma once

#include <cstdint>

#include "base/memhandle.h"
#include "base/object.h"
#include "base/textsource.h"
#include "base/types.h"
#include "language/code/instruction_slots.h"
#include "language/code/interpreter_state.h"

namespace zota {

class ECoding;

// Parse modes of single fields, as the expression parser knows them.
enum ParamFieldMode : int16_t {
  kFieldBlank = 0,     // ends at a blank
  kFieldLine = 1,      // runs to the end of the statement
  kFieldElement = 6,   // also ends at >> and <<
  kFieldDatePart = 10, // also ends at :
};

// Flags of a single field: whether its value may stand for several values.
enum ParamFieldFlag : int16_t {
  kFieldOne = 0,
  kFieldSpread = 1,   // a list fills one slot per element
  kFieldElementOf = 2 // an element of an element list (style 13)
};

// Compiled parameter field words.
constexpr int64_t kCodeSpreadFlag = -1;
constexpr int64_t kCodeElementFlag = -2;
constexpr int64_t kCodeAttachment = -3;

// The slots are PARMSLOTs, slot 0 unused. A slot's 16 value bytes are its value word and
// the word after it; an element's attachment is in hasResult (its type, 0 when nothing is
// attached) and result (its value word; a REAL in place, COMPLEX and LABEL as the address of
// a temporary datum).
class PARAMBLOCK : public ELockedObject {
 public:
  EMemoryHandle* slots;

  PARAMBLOCK(long capacity, long step);
  ~PARAMBLOCK() override;

  // Reads the parameters of one instruction: count entries of types. restOfLine receives 1
  // when the list ends in a rest-of-line entry. With code, the fields are compiled into it.
  void Process(int64_t count, const ETYPECODE* types, LOGICAL* restOfLine, TextSource& source,
               ECoding* code = nullptr);
  // Reads one field: 1 when one was read (or "*" skipped), 0 at the end of the statement.
  int16_t AddSingleField(ETYPECODE type, int16_t mode, int16_t flag);
  // Stores the evaluator's last result into the last slot, spreading several values.
  void ParamFill(ETYPECODE resultType, int16_t flag);
  // Empties the block; every slot used since it was made reads absent.
  void Empty();
  // Returns a block kept for reuse to the state of a new one, growing by step.
  void Recycle(long step);
  // Adds one absent slot and returns it.
  PARMSLOT* AddSlot();
  PARMSLOT* Slot(long i) { return static_cast<PARMSLOT*>(slots->Address(i)); }
  // Slots filled (numberParms while the block is current).
  long Used() const { return used_; }

 private:
  TextSource* source_ = nullptr;
  ECoding* code_ = nullptr;
  long highWater_ = 0;
  long used_ = 0;

  void SetUsed(long n);

  void ReadElementList(ETYPECODE element, ETYPECODE attachment);
  void ReadAttachment(ETYPECODE attachment);
  LOGICAL ReadStartEndPair(const ETYPECODE* next, const ETYPECODE* end);
  void AbsentSlots(int n);
};

// The block current now, CurrentParamBlock: language/code/interpreter_state.h.

// Makes the option and parameter blocks of the source stack from here and installs them as
// the current ones when none are.
void InstallInstructionBlocks();

// Stores an evaluator entry's value of type into a slot value (16 bytes for COMPLEX and
// LABEL, 8 for REAL, else the value word).
void StoreSlotValue(PARMSLOT* slot, ETYPECODE type, const void* entryValue);

}  // namespace zota
