// The option-field parser and %CHOICE. Words are matched on their first three characters;
// a switch is turned off by the prefix NO; a word no record knows is tried once more
// through the instruction's synonyms before it is reported.
#include "language/frontend/option_parse.h"

#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/code/coding.h"
#include "language/eval/evaluator.h"
#include "language/parser/expression_parser.h"
#include "language/frontend/field_scan.h"
#include "language/frontend/instruction_lookup.h"
#include "language/code/instruction_slots.h"
#include "language/tables/function_opcodes.h"
#include "language/tables/option_table.h"
#include "language/code/rpn_code.h"

namespace zota {

namespace {

// What one option of the field turned out to be.
struct OptionValue {
  int64_t slot = 0;
  const int64_t* record = nullptr;
  char code[4] = {};
  LOGICAL negated = FALSE;
};

// Everything one field read needs besides the current option.
struct FieldReader {
  int64_t count;
  const int64_t* records;
  int16_t mode;
  TextSource& source;
  ECoding* code;
  bool given[kOptionSlots] = {};
};

const int64_t* RecordAt(const int64_t* records, int64_t k) {
  const int64_t* r = records;
  for (int64_t i = 0; i < k; ++i) r += OptionRecordLength(r);
  return r;
}

bool NameIs(const char* code, int64_t nameIndex) {
  if (nameIndex < 0 || nameIndex >= kOptionAbbrCount) return false;
  return std::memcmp(OptionAbbrs[nameIndex], code, 3) == 0;
}

void CopyCode(const char* from, char* code) {
  std::memset(code, 0, 4);
  for (int i = 0; i < 3 && from[i] != 0; ++i) code[i] = from[i];
}

// Step 7 of the field: the slot of the option word, through the synonyms when needed.
int64_t FindOption(const FieldReader& field, char* code) {
  for (int attempt = 0; attempt <= kOptionSubCount; ++attempt) {
    short pending = msg::kUnknownOption;
    const int64_t* r = field.records;
    for (int64_t k = 0; k < field.count; ++k, r += OptionRecordLength(r)) {
      if (!NameIs(code, r[kOptionNameWord])) continue;
      if (!field.given[k]) return k;
      pending = msg::kOptionTwice;
      break;
    }
    const char* replacement = OptionSubstitute(InstrCode, std::string_view(code, 3));
    if (replacement == nullptr) syntaxError(pending, code);
    CopyCode(replacement, code);
  }
  syntaxError(msg::kUnknownOption, code);
}

void* NewDatum(int16_t mode, size_t bytes) {
  return mode == kOptionsDefault ? EMemoryManager::AllocLocked(1, bytes)
                                 : EMemoryManager::AllocTemp(1, bytes);
}

// The value word that stands for an evaluated result (step 11).
int64_t ValueWordOf(const EVALSTACKTYPE& result, ETYPECODE resultType, ETYPECODE optionType,
                    int16_t mode) {
  if (TypeStyle(optionType) == 3) return result.integer;
  if (resultType == kTypeLabel || resultType == kTypeComplex || resultType == kTypeReal) {
    const size_t bytes = resultType == kTypeReal ? 8 : 16;
    void* datum = NewDatum(mode, bytes);
    std::memcpy(datum, result.words, bytes);
    return int64_t(reinterpret_cast<intptr_t>(datum));
  }
  if (mode == kOptionsDefault && resultType == kTypeString) {
    const char* text = static_cast<const char*>(result.address);
    if (text == nullptr) text = "";
    const size_t bytes = std::strlen(text) + 1;
    char* copy = static_cast<char*>(EMemoryManager::AllocLocked(1, bytes));
    std::memcpy(copy, text, bytes);
    return int64_t(reinterpret_cast<intptr_t>(copy));
  }
  return result.integer;
}

void StoreConstant(FieldReader& field, const OptionValue& option, int64_t value) {
  switch (field.mode) {
    case kOptionsDefault:
      const_cast<int64_t*>(option.record)[kOptionDefaultWord] = value;
      break;
    case kOptionsCompile:
      field.code->Insert(2, option.slot, value);
      break;
    default:
      CurrentOptions[option.slot].integer = value;
      CurrentOptions[option.slot].type = 0;
      break;
  }
}

// Parses (and, unless compiling, evaluates) an option value of valueType.
void ExpressionValue(FieldReader& field, const OptionValue& option, ETYPECODE valueType) {
  char valueCode[4];
  PeekWordCode(field.source, valueCode);
  WorkingSelect = option.slot;
  if (field.mode == kOptionsCompile) field.code->Insert(2, option.slot, -TypeTarget(valueType));
  if (FieldParser().DoExpression(valueType, kParseOption, &field.source) == 0) {
    // A value cut short by a malformed number is refused rather than letting the rest of
    // the field be read as parameters.
    syntaxError(msg::kInvalidOptionValue, valueCode, option.code);
  }
  if (field.mode == kOptionsCompile) {
    field.code->InsertWords(long(RPNCode[kRpnLength]), RPNCode);
    return;
  }
  int64_t* block = IsFormulaStyle(valueType)
                       ? KeepBlock(field.mode == kOptionsDefault ? kLocked : kTemporary)
                       : RPNCode;
  const ETYPECODE resultType = evaluateRPN(block);
  const int64_t word = ValueWordOf(*evalState.eStack, resultType, valueType, field.mode);
  if (field.mode == kOptionsDefault) {
    const_cast<int64_t*>(option.record)[kOptionDefaultWord] = word;
  } else {
    CurrentOptions[option.slot].integer = word;
    CurrentOptions[option.slot].type = resultType;
  }
}

void SwitchValue(FieldReader& field, const OptionValue& option) {
  if (SkipBlanksPeek(field.source) != '=') {
    StoreConstant(field, option, option.negated ? 0 : 1);
    return;
  }
  field.source.CharGetNext();
  ExpressionValue(field, option, kTypeInteger);
}

// A choice given by one of its names is a constant; anything else is an INTEGER value.
void ChoiceValue(FieldReader& field, const OptionValue& option, int64_t choices) {
  SkipBlanksPeek(field.source);
  char word[4];
  PeekWordCode(field.source, word);
  for (int64_t i = 0; i < choices && word[0] != 0; ++i) {
    if (!NameIs(word, option.record[kOptionFirstChoiceWord + i])) continue;
    SkipWordRest(field.source);
    StoreConstant(field, option, i + 1);
    return;
  }
  ExpressionValue(field, option, kTypeInteger);
}

void ReadOptionValue(FieldReader& field, const OptionValue& option) {
  const int64_t kind = option.record[kOptionKindWord];
  if (kind == kOptionSwitch) {
    SwitchValue(field, option);
    return;
  }
  if (option.negated) syntaxError(msg::kOptionNotSwitch, option.code, option.code);
  if (SkipBlanksPeek(field.source) != '=') syntaxError(msg::kOptionNeedsValue, option.code);
  field.source.CharGetNext();
  if (kind < 0) {
    ChoiceValue(field, option, -kind);
  } else {
    ExpressionValue(field, option, ETYPECODE(kind));
  }
}

// Steps 6.3 to 7: the NO prefix, the word and its slot.
OptionValue ReadOptionWord(FieldReader& field) {
  OptionValue option;
  TextSource& source = field.source;
  SkipBlanksPeek(source);
  const int16_t first = source.CharGetNext();
  const int16_t second = source.CharTestNext();
  if ((first == 'N' || first == 'n') && (second == 'O' || second == 'o')) {
    source.CharGetNext();
    option.negated = TRUE;
  } else {
    source.CharPushBack(first);
  }
  TakeWordCode(source, option.code);
  option.slot = FindOption(field, option.code);
  option.record = RecordAt(field.records, option.slot);
  field.given[option.slot] = true;
  if (field.mode == kOptionsRun) CurrentOptions[option.slot].given = 1;
  return option;
}

// Returns FALSE when there is no option field.
LOGICAL OpenField(TextSource& source) {
  SkipWordRest(source);
  const int16_t c = source.CharTestNext();
  if (c == '(') return TRUE;
  if (IsFieldSeparator(source, c)) return FALSE;
  syntaxError(msg::kExpectedParenOrBlank);
}

}  // namespace

void OptionResetSlots(int64_t count, const int64_t* records) {
  if (CurrentOptions == nullptr) return;
  const int64_t* r = records;
  for (int64_t k = 0; k < count && k < kOptionSlots; ++k, r += OptionRecordLength(r)) {
    CurrentOptions[k].integer = r[kOptionDefaultWord];
    CurrentOptions[k].type = 0;
    CurrentOptions[k].given = 0;
  }
}

void OptionParseField(int64_t count, int64_t* records, int16_t mode, TextSource& source,
                      ECoding* code) {
  if (count > kOptionSlots || (mode == kOptionsCompile && code == nullptr) ||
      (mode == kOptionsRun && CurrentOptions == nullptr)) {
    OurBad(__FILE__, __LINE__);
  }
  FieldReader field{count, records, mode, source, code};
  long countWord = 0;
  if (mode == kOptionsCompile) {
    countWord = long(code->count);
    code->Insert(1, 0);
  }
  WorkingTemplate = records;
  if (mode == kOptionsRun) OptionResetSlots(count, records);
  if (!OpenField(source)) return;
  int64_t n = 0;
  for (;;) {
    if (SkipBlanksPeek(source) == ')') break;
    const int16_t c = source.CharGetNext();
    if (n > 0 && c != ',') syntaxError(msg::kOptionsNeedCommas);
    const OptionValue option = ReadOptionWord(field);
    ReadOptionValue(field, option);
    ++n;
  }
  source.CharGetNext();
  if (!IsFieldSeparator(source, source.CharTestNext())) syntaxError(msg::kTextAfterOptions);
  if (mode == kOptionsCompile) code->Words()[countWord] = n;
}

int16_t OptionChoiceFunction(const char* word) {
  if (WorkingTemplate == nullptr || word == nullptr) return -1;
  const int64_t* record = RecordAt(WorkingTemplate, WorkingSelect);
  char code[4] = {};
  int n = 0;
  while (n < 3 && word[n] != 0) {
    const char c = word[n];
    code[n++] = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  while (n > 0 && CharIsBlank(int16_t(static_cast<signed char>(code[n - 1])))) code[--n] = 0;
  const int64_t kind = record[kOptionKindWord];
  if (kind >= 0) return -1;
  for (int64_t i = 0; i < -kind; ++i) {
    if (NameIs(code, record[kOptionFirstChoiceWord + i])) return int16_t(i + 1);
  }
  return -1;
}

namespace {

void ChoiceFunction(int, EVALSTACKTYPE* args, int) {
  char word[17] = {};
  if (args[0].type == kTypeString) {
    const char* text = static_cast<const char*>(args[0].address);
    if (text != nullptr) std::strncpy(word, text, 16);
  } else {
    std::memcpy(word, args[0].label, 16);
  }
  args[0].type = kTypeInteger;
  args[0].integer = OptionChoiceFunction(word);
}

}  // namespace

BuiltinFamily ChoiceFamily() {
  static constexpr BuiltinRow rows[] = {{op::kChoice, ChoiceFunction}};
  return rows;
}

}  // namespace zota
