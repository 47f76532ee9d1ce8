// The parameter reader: the styles of the parameter types (element lists with attachments,
// date parts, "=", start/end pairs, repeated pairs and lists, rest of line), one field at a
// time, and the parameter and option blocks that the source stack hands from source to
// source.
#include "language/frontend/param_parse.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/code/coding.h"
#include "language/eval/evaluator.h"
#include "language/parser/expression_parser.h"
#include "language/frontend/field_scan.h"
#include "language/frontend/option_parse.h"
#include "language/tables/option_table.h"
#include "language/code/rpn_code.h"
#include "language/frontend/source_stack.h"

namespace zota {


// Turns the list of parameter types into filled slots: Process walks the list and hands each entry
// to helpers that parse one field, add a slot and store its value. The same walk serves two ends,
// since with a code block the parsed fields are appended as program words and the slots receive
// types but no values. The helpers share the source, the code block and the used count through the
// block's members, so Process has to set these first. The rest supplies the source stack with
// option arrays and parameter blocks through hooks, reusing a few per thread.
static_assert(offsetof(PARMSLOT, reserved) == offsetof(PARMSLOT, integer) + 8,
              "a slot's value is 16 contiguous bytes");

namespace {

// Handlers read the first ten slots without looking at the count: they always exist.
constexpr long kAlwaysPresent = 10;

// Styles of annotated parameter types that the reader itself carries out.
enum : int64_t {
  kStyleFormula = 4,
  kStyleRawText = 6,
  kStyleCommaList = 7,
  // Styles 13 and 17 take the two types that follow them in the list as operands, and 18 takes
  // one; Process steps over these so that they are not read as fields of their own.
  kStyleElementList = 13,
  kStyleDatePart = 14,
  kStyleEquals = 15,
  kStyleStartEnd = 16,
  kStyleRepeatedPairs = 17,
  kStyleRepeatedList = 18,
  kStyleRestOfLine = 19,
};

void ParseField(ETYPECODE type, int16_t mode, TextSource& source) {
  // Every parse error but a malformed number is thrown by the parser itself.
  if (FieldParser().DoExpression(type, mode, &source) == 0) syntaxError(msg::kInvalidNumber);
}

// RPNCode is shared by all fields, so a block has to be copied out before the next field is
// parsed.
void AppendBlock(ECoding* code) { code->InsertWords(long(RPNCode[kRpnLength]), RPNCode); }

// Passes a one-character mark and leaves a blank in its place, so a field ends there.
void ReplaceByBlank(TextSource& source) {
  source.CharGetNext();
  source.CharPushBack(' ');
}

}  // namespace

// The copy starts at the value word and, for a 16-byte type, runs on into reserved, which the
// assertion above keeps adjacent. Clearing reserved first keeps an 8-byte value from leaving an
// old second half behind. The attachment members are not touched.
void StoreSlotValue(PARMSLOT* slot, ETYPECODE type, const void* entryValue) {
  slot->type = type;
  slot->reserved = 0;
  std::memcpy(&slot->integer, entryValue, size_t(ValueBytes(type)));
}

PARAMBLOCK::PARAMBLOCK(long capacity, long step) {
  slots = EMemoryHandle::Create(sizeof(PARMSLOT), kLocked, std::max(capacity, kAlwaysPresent + 1));
  slots->growthStep = step > 0 ? step : 200;
  // Eleven entries are slot 0 and the ten guaranteed ones. Later slots need no clearing here
  // because AddSlot clears each one as it hands it out.
  slots->AllowFor(kAlwaysPresent + 1);
  std::memset(slots->data, 0, sizeof(PARMSLOT) * size_t(kAlwaysPresent + 1));
}

PARAMBLOCK::~PARAMBLOCK() {
  if (CurrentParamBlock == this) {
    CurrentParamBlock = nullptr;
    CurrentParms = nullptr;
    numberParms = 0;
  }
  delete slots;
}

void PARAMBLOCK::Empty() {
  // Every slot a earlier instruction filled is cleared, not only the first ten, so no
  // handler ever reads a stale parameter as given.
  const long last = std::min<long>(std::max(highWater_, kAlwaysPresent), long(slots->count) - 1);
  std::memset(Slot(1), 0, sizeof(PARMSLOT) * size_t(last));
  SetUsed(0);
}

void PARAMBLOCK::Recycle(long step) {
  // Has to come before highWater_ is reset, because Empty uses that mark to know how far old
  // values reach.
  Empty();
  std::memset(Slot(0), 0, sizeof(PARMSLOT));
  slots->growthStep = step > 0 ? step : 200;
  highWater_ = 0;
  source_ = nullptr;
  code_ = nullptr;
}

// Keeps the global view in step with the block. CurrentParms is fetched again each time because
// AddSlot may just have grown the array, which can move it.
void PARAMBLOCK::SetUsed(long n) {
  used_ = n;
  if (this == CurrentParamBlock) {
    numberParms = n;
    CurrentParms = Slot(0);
  }
}

// Slots are numbered from 1, so the third parameter needs an array of four entries. Growing can
// move the array, so a slot pointer obtained earlier should not be used after this call.
PARMSLOT* PARAMBLOCK::AddSlot() {
  const long n = used_ + 1;
  if (n + 1 > slots->count) slots->AllowFor(n + 1);
  PARMSLOT* slot = Slot(n);
  *slot = PARMSLOT{};
  SetUsed(n);
  highWater_ = std::max(highWater_, n);
  return slot;
}

void PARAMBLOCK::AbsentSlots(int n) {
  for (int i = 0; i < n; ++i) {
    AddSlot();
    // A single 0 word stands in the program for an absent field, where a given one has its
    // compiled block.
    if (code_ != nullptr) code_->Insert(1, 0);
  }
}

void PARAMBLOCK::ParamFill(ETYPECODE resultType, int16_t flag) {
  if (resultType == kSeveralValues && flag != kFieldOne) {
    // Gives back the slot that AddSingleField added for the field, then adds one per element: with
    // two slots before the field and three elements, the count goes 3, 2, 5. Clearing the type
    // makes the slot read absent even if the list yields nothing.
    Slot(used_)->type = 0;
    SetUsed(used_ - 1);
    EVALSTACKTYPE element{};
    while (evalState.iterate.Next(&element)) {
      PARMSLOT* slot = AddSlot();
      StoreSlotValue(slot, TypeTarget(element.type), &element.integer);
      if (flag == kFieldElementOf) slot->hasResult = 0;
    }
    return;
  }
  StoreSlotValue(Slot(used_), TypeTarget(resultType), &evalState.eStack->integer);
}

// A "*" takes up a position without a value, so it counts as read and returns 1; for raw text it
// is ordinary text and is parsed.
int16_t PARAMBLOCK::AddSingleField(ETYPECODE type, int16_t mode, int16_t flag) {
  TextSource& source = *source_;
  const int16_t c = SkipBlanksPeek(source);
  if (IsStatementEnd(source, c)) return 0;
  if (c == '*' && TypeStyle(type) != kStyleRawText) {
    ReplaceByBlank(source);
    AbsentSlots(1);
    return 1;
  }
  // Parsing comes before AddSlot, so a field that fails to parse leaves the count unchanged. The
  // slot must exist before evaluation, because ParamFill stores into the last one.
  ParseField(type, mode, source);
  PARMSLOT* slot = AddSlot();
  if (code_ == nullptr) {
    ParamFill(evaluateRPN(IsFormulaStyle(type) ? KeepBlock(kTemporary) : RPNCode), flag);
    return 1;
  }
  // The flag word goes in front of the field's block, and a plain field has none.
  if (flag == kFieldSpread) code_->Insert(1, kCodeSpreadFlag);
  if (flag == kFieldElementOf) code_->Insert(1, kCodeElementFlag);
  AppendBlock(code_);
  slot->type = TypeTarget(FieldParser().ResultType());
  return 1;
}

// Works on the last slot added, so it must follow the element's own AddSingleField. A missing
// attachment or "*" is recorded as type 0, and in compiled form as the marker followed by 0.
void PARAMBLOCK::ReadAttachment(ETYPECODE attachment) {
  TextSource& source = *source_;
  const int16_t c = SkipBlanksPeek(source);
  bool nothing = IsStatementEnd(source, c);
  if (!nothing && c == '*' && TypeStyle(attachment) != kStyleRawText) {
    ReplaceByBlank(source);
    nothing = true;
  }
  if (nothing) {
    Slot(used_)->hasResult = 0;
    if (code_ != nullptr) code_->Insert(2, kCodeAttachment, 0);
    return;
  }
  ParseField(attachment, kFieldBlank, source);
  PARMSLOT* slot = Slot(used_);
  if (code_ != nullptr) {
    code_->Insert(1, kCodeAttachment);
    AppendBlock(code_);
    slot->hasResult = TypeTarget(FieldParser().ResultType());
    return;
  }
  const ETYPECODE type = TypeTarget(evaluateRPN(RPNCode));
  const EVALSTACKTYPE& value = *evalState.eStack;
  slot->hasResult = type;
  // The result member holds only one word, so a 16-byte value is copied to temporary storage and
  // its address kept; that address is good only as long as the temporary is.
  if (ValueBytes(type) == 16) {
    void* datum = EMemoryManager::AllocTemp(1, 16);
    std::memcpy(datum, value.words, 16);
    slot->result = datum;
  } else {
    std::memcpy(&slot->result, value.words, 8);
  }
}

void PARAMBLOCK::ReadElementList(ETYPECODE element, ETYPECODE attachment) {
  TextSource& source = *source_;
  while (AddSingleField(element, kFieldElement, kFieldElementOf) != 0) {
    const int16_t c = source.CharTestNext();
    if (c == '>' || c == '<') {
      // The parser stopped on the operator's second character.
      ReplaceByBlank(source);
      ReadAttachment(attachment);
    } else {
      Slot(used_)->hasResult = 0;
      if (code_ != nullptr) code_->Insert(2, kCodeAttachment, 0);
    }
  }
}

// Returns FALSE only at the end of the statement. A "/" or a permitted "=" yields two absent
// slots, so later parameters keep their positions whether or not a range was given.
LOGICAL PARAMBLOCK::ReadStartEndPair(const ETYPECODE* next, const ETYPECODE* end) {
  TextSource& source = *source_;
  const int16_t c = SkipBlanksPeek(source);
  if (IsStatementEnd(source, c)) return FALSE;
  if (c == '/') {
    ReplaceByBlank(source);
    AbsentSlots(2);
  } else if (c == '=' && next < end && TypeStyle(*next) == kStyleEquals) {
    AbsentSlots(2);  // the "=" stays for the entry that requires it
  } else {
    AddSingleField(argtype::kEntryNumber, kFieldBlank, kFieldOne);
    if (AddSingleField(argtype::kEntryNumber, kFieldBlank, kFieldOne) == 0)
      syntaxError(msg::kStartNeedsEnd);
  }
  return TRUE;
}

// The source and code pointers stay set after the return, so a later direct call of AddSingleField
// reads from the same source, which must still exist.
void PARAMBLOCK::Process(int64_t count, const ETYPECODE* types, LOGICAL* restOfLine,
                         TextSource& source, ECoding* code) {
  source_ = &source;
  code_ = code;
  long countWord = 0;
  if (code != nullptr) {
    // Reserves a word for the slot count, known only at the end. Its place is kept as an index,
    // which stays valid however the code grows.
    countWord = long(code->count);
    code->Insert(1, 0);
  }
  Empty();
  *restOfLine = FALSE;
  source.upperCase = FALSE;  // parameters keep their case
  const ETYPECODE* end = types + count;
  for (const ETYPECODE* t = types; t < end; ++t) {
    const int64_t style = TypeStyle(*t);
    bool stop = false;
    switch (style) {
      case kStyleFormula:
      case kStyleCommaList: AddSingleField(*t, kFieldLine, kFieldOne); break;
      case kStyleElementList:
        if (t + 2 < end) ReadElementList(t[1], t[2]);
        t += 2;
        break;
      case kStyleDatePart:
        AddSingleField(TypeTarget(*t), kFieldDatePart, kFieldOne);
        // In 1990:1 the first part stops at the colon; as a blank it lets the next entry start at
        // 1.
        if (source.CharTestNext() == ':') ReplaceByBlank(source);
        break;
      case kStyleEquals:
        if (SkipBlanksPeek(source) != '=') syntaxError(msg::kExpectedEquals);
        source.CharGetNext();
        break;
      // Stopping leaves the remaining entries unread; otherwise a following "=" entry would raise
      // an error on a statement that simply ended.
      case kStyleStartEnd: stop = !ReadStartEndPair(t + 1, end); break;
      case kStyleRepeatedPairs:
        if (t + 2 < end) {
          while (AddSingleField(t[1], kFieldBlank, kFieldOne) != 0) {
            if (AddSingleField(t[2], kFieldBlank, kFieldOne) == 0) syntaxError(msg::kStartNeedsEnd);
          }
        }
        t += 2;
        break;
      case kStyleRepeatedList:
        if (t + 1 < end) {
          // Evaluated at once, a three-element list and a single number fill four slots; compiled,
          // they make two, each block preceded by the spread flag.
          while (AddSingleField(t[1], kFieldBlank, kFieldSpread) != 0) {
          }
        }
        t += 1;
        break;
      case kStyleRestOfLine: *restOfLine = TRUE; break;
      default: AddSingleField(*t, kFieldBlank, kFieldOne); break;
    }
    if (stop) break;
  }
  if (code != nullptr) code->Words()[countWord] = used_;
}

namespace {

// Every call of a procedure or user FUNCTION makes a compiled source with its own option
// array and parameter block; a few of each are kept for the next call on the same thread.
constinit thread_local SpareBlocks<OPTIONSLOT> spareOptions;
constinit thread_local SpareBlocks<PARAMBLOCK> spareParams;
constexpr long kLargestKeptBlock = 1000;  // slots; a block grown past it goes back

void* NewOptions() {
  void* options = spareOptions.Take();
  if (options == nullptr) options = EMemoryManager::AllocLocked(kOptionSlots, sizeof(OPTIONSLOT));
  // Cleared for new and reused arrays alike, so no option set by an earlier owner shows through.
  if (options != nullptr) std::memset(options, 0, sizeof(OPTIONSLOT) * kOptionSlots);
  return options;
}

void FreeOptions(void* options) {
  // Done before the array is kept or freed, since in either case it no longer belongs to the
  // source that was using it.
  if (CurrentOptions == options) CurrentOptions = nullptr;
  if (options == nullptr || spareOptions.Keep(static_cast<OPTIONSLOT*>(options))) return;
  EMemoryManager::FreePerm(options);
}

void* NewParams(long capacity, long step) {
  PARAMBLOCK* block = spareParams.Take();
  if (block == nullptr) return new (kLocked) PARAMBLOCK(capacity, step);
  // A reused block keeps the size it has and ignores capacity; AddSlot grows it when needed.
  block->Recycle(step);
  return block;
}

void FreeParams(void* params) {
  auto* block = static_cast<PARAMBLOCK*>(params);
  if (block == nullptr) return;
  // The destructor does the same, but a block kept for reuse never reaches it.
  if (CurrentParamBlock == block) {
    CurrentParamBlock = nullptr;
    CurrentParms = nullptr;
    numberParms = 0;
  }
  if (block->slots->count <= kLargestKeptBlock && spareParams.Keep(block)) return;
  delete block;
}

void MakeCurrent(void* options, void* params) {
  CurrentOptions = static_cast<OPTIONSLOT*>(options);
  auto* block = static_cast<PARAMBLOCK*>(params);
  // For the same block the globals are already right, as SetUsed maintains them. For another block
  // its own count is restored, so a caller with 3 parameters sees 3 again after a call that had 5.
  if (block == CurrentParamBlock) return;
  CurrentParamBlock = block;
  CurrentParms = block != nullptr ? block->Slot(0) : nullptr;
  numberParms = block != nullptr ? block->Used() : 0;
}

}  // namespace

void InstallInstructionBlocks() {
  sourceHooks.newOptions = NewOptions;
  sourceHooks.freeOptions = FreeOptions;
  sourceHooks.newParams = NewParams;
  sourceHooks.freeParams = FreeParams;
  sourceHooks.makeCurrent = MakeCurrent;
  // The hooks must be in place first: ParamInitializeBlock makes its blocks through them and would
  // otherwise install null ones.
  if (CurrentParamBlock == nullptr || CurrentOptions == nullptr) ParamInitializeBlock();
}

}  // namespace zota
