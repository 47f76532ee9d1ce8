// The option tables of the command language: the shared option-name table, the option
// records of every instruction, the per-instruction option synonyms, and the type codes that
// option values and positional parameters are declared with. Names and synonyms are in
// options.tbl, from which the arrays are made at build
// time; each instruction's option slots are named in option_slots.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/types.h"
#include "language/tables/instruction_codes.h"
#include "language/types/type_table.h"

namespace zota {

// Option and choice names, one to three upper-case letters or digits, zero-padded.
extern const char OptionAbbrs[kOptionAbbrCount][8];

// The option records of all instructions end to end in instruction-code order. A record is
// {name index, kind, default} followed, for a choice among n names, by the n name indexes;
// an instruction's row gives the word index of its first record and the record count, and
// the record number is the option's slot in the option block.
// Owned by the interpreter thread: DEFAULT rewrites default words in place and nothing
// restores them.
extern int64_t OptionData[kOptionDataWords];

// Word offsets within a record.
constexpr int kOptionNameWord = 0;
constexpr int kOptionKindWord = 1;     // 0 switch, -n choice among n, >0 value type code
constexpr int kOptionDefaultWord = 2;  // switch 0/1 (2 undecided), choice 0 or 1-based number,
                                       // INTEGER value, other types 0 (no value)
constexpr int kOptionFirstChoiceWord = 3;

constexpr int64_t kOptionSwitch = 0;
constexpr int64_t kSwitchUndecided = 2;

// Words taken by the record that starts at `record`.
inline int64_t OptionRecordLength(const int64_t* record) {
  const int64_t kind = record[kOptionKindWord];
  return 3 + (kind < 0 ? -kind : 0);
}

// An old or alternative option word of one instruction and the name that replaces it.
struct OPTIONSUB {
  int32_t instruction;
  char oldWord[8];
  char newName[8];
};

extern const OPTIONSUB OptionSubs[kOptionSubCount];

// The new name of the first synonym row with this instruction code and the word's first
// three characters (the word as read, upper case); null when there is none.
const char* OptionSubstitute(int32_t instruction, std::string_view word);

// Type codes with which options and positional parameters are declared: fixed rows of the
// type table. Plain types (the type table's own names where it has one), then the annotated forms
// named after how the value is taken (Target: a variable that receives a result; New: a value that
// may create names; Ref: an existing variable; Formula: an expression at the current entry; Text: a
// raw word or string; Elements: taken element by element). The parameter-only styles are the ones
// whose names say what the parameter reader does.
namespace argtype {
constexpr ETYPECODE kInteger = kTypeInteger;
constexpr ETYPECODE kReal = kTypeReal;
constexpr ETYPECODE kLabel = kTypeLabel;
constexpr ETYPECODE kString = kTypeString;
constexpr ETYPECODE kEquation = kTypeEquation;
constexpr ETYPECODE kModel = kTypeModel;
constexpr ETYPECODE kParmset = kTypeParmset;
constexpr ETYPECODE kDlm = kTypeDlm;
constexpr ETYPECODE kFrmlReal = kTypeFrmlReal;
constexpr ETYPECODE kVectorReal = kTypeVectorReal;
constexpr ETYPECODE kRectReal = kTypeRectangularReal;
constexpr ETYPECODE kSymmReal = kTypeSymmetricReal;
constexpr ETYPECODE kVectorLabel = kTypeVectorLabel;
constexpr ETYPECODE kVectorString = kTypeVectorString;
constexpr ETYPECODE kVectorInteger = kTypeVectorInteger;
constexpr ETYPECODE kSeriesReal = kTypeSeriesReal;
constexpr ETYPECODE kSeriesComplex = kTypeSeriesComplex;
constexpr ETYPECODE kSeriesInteger = kTypeSeriesInteger;
constexpr ETYPECODE kAny = kTypeAny;
constexpr ETYPECODE kMatrixReal = kTypeMatrixReal;
constexpr ETYPECODE kMatrixInteger = kTypeMatrixInteger;
constexpr ETYPECODE kSeriesMatrixOrIntegerMatrix = kTypeSeriesMatrixOrIntegerMatrix;
constexpr ETYPECODE kMatrixAny = kTypeMatrixAny;
constexpr ETYPECODE kVectorVectorReal = kTypeVectorVectorReal;
constexpr ETYPECODE kSeriesOrSeriesVector = kTypeSeriesOrSeriesVector;
constexpr ETYPECODE kIntegerOrVector = kTypeIntegerOrVector;
// FUNCTION types returning REAL.
constexpr ETYPECODE kFunctionOfAny = kTypeFunctionOfAny;
constexpr ETYPECODE kFunctionOfReal = kTypeFunctionOfReal;
constexpr ETYPECODE kFunctionOfVectorTarget = kTypeFunctionOfVectorTarget;
constexpr ETYPECODE kFunctionOfVectorSymmTargets = kTypeFunctionOfVectorSymmTargets;
// Parameter-reader styles.
constexpr ETYPECODE kEntryNumber = kTypeEntryNumber;     // style 11 of INTEGER
constexpr ETYPECODE kEqualsSign = kTypeEqualsSign;      // style 15
constexpr ETYPECODE kStartEndPair = kTypeStartEndPair;    // style 16
constexpr ETYPECODE kRestOfLine = kTypeRestOfLine;     // style 19
constexpr ETYPECODE kElementList = kTypeElementList;    // style 13: element type and attachment type follow
constexpr ETYPECODE kDatePart = kTypeDatePart;       // style 14 of INTEGER
constexpr ETYPECODE kRepeatToEnd = kTypeRepeatToEnd;    // style 18: element type follows
constexpr ETYPECODE kRepeatedPairs = kTypeRepeatedPairs;  // style 17: the two types follow
// Style 0: value.
constexpr ETYPECODE kSeriesAnyValue = kTypeSeriesAnyValue;
// Style 1: value that may create names.
constexpr ETYPECODE kSeriesRealNew = kTypeSeriesRealNew;
constexpr ETYPECODE kSeriesComplexNew = kTypeSeriesComplexNew;
constexpr ETYPECODE kEquationNew = kTypeEquationNew;
constexpr ETYPECODE kVectorStringNew = kTypeVectorStringNew;
constexpr ETYPECODE kSeriesVectorRealNew = kTypeSeriesVectorRealNew;
constexpr ETYPECODE kVectorSeriesRealNew = kTypeVectorSeriesRealNew;
// Style 2: existing variable.
constexpr ETYPECODE kAnyRef = kTypeAnyRef;
constexpr ETYPECODE kMatrixRealRef = kTypeMatrixRealRef;
// Style 3: variable that receives a result.
constexpr ETYPECODE kRealTarget = kTypeRealTarget;
constexpr ETYPECODE kIntegerTarget = kTypeIntegerTarget;
constexpr ETYPECODE kStringTarget = kTypeStringTarget;
constexpr ETYPECODE kFrmlAnyTarget = kTypeFrmlAnyTarget;
constexpr ETYPECODE kParmsetTarget = kTypeParmsetTarget;
constexpr ETYPECODE kVectorRealTarget = kTypeVectorRealTarget;
constexpr ETYPECODE kModelTarget = kTypeModelTarget;
constexpr ETYPECODE kVectorIntegerTarget = kTypeVectorIntegerTarget;
constexpr ETYPECODE kRectRealTarget = kTypeRectRealTarget;
constexpr ETYPECODE kReportTarget = kTypeReportTarget;
constexpr ETYPECODE kSeriesIntegerTarget = kTypeSeriesIntegerTarget;
constexpr ETYPECODE kVectorSeriesRealTarget = kTypeVectorSeriesRealTarget;
constexpr ETYPECODE kFrmlRealTarget = kTypeFrmlRealTarget;
constexpr ETYPECODE kSymmRealTarget = kTypeSymmRealTarget;
constexpr ETYPECODE kVectorRectRealTarget = kTypeVectorRectRealTarget;
constexpr ETYPECODE kVectorVectorIntegerTarget = kTypeVectorVectorIntegerTarget;
constexpr ETYPECODE kSeriesSymmRealTarget = kTypeSeriesSymmRealTarget;
constexpr ETYPECODE kSymmSeriesRealTarget = kTypeSymmSeriesRealTarget;
constexpr ETYPECODE kHashRectRealTarget = kTypeHashRectRealTarget;
constexpr ETYPECODE kRectSeriesRealTarget = kTypeRectSeriesRealTarget;
constexpr ETYPECODE kVectorComplexTarget = kTypeVectorComplexTarget;
constexpr ETYPECODE kRectComplexTarget = kTypeRectComplexTarget;
constexpr ETYPECODE kSeriesVectorRealTarget = kTypeSeriesVectorRealTarget;
constexpr ETYPECODE kSeriesRectRealTarget = kTypeSeriesRectRealTarget;
constexpr ETYPECODE kDlmTarget = kTypeDlmTarget;
// Style 4: expression at the current entry.
constexpr ETYPECODE kRealFormula = kTypeRealFormula;
constexpr ETYPECODE kAnyFormula = kTypeAnyFormula;
constexpr ETYPECODE kComplexFormula = kTypeComplexFormula;
constexpr ETYPECODE kRectRealFormula = kTypeRectRealFormula;
constexpr ETYPECODE kSymmRealFormula = kTypeSymmRealFormula;
constexpr ETYPECODE kVectorRealFormula = kTypeVectorRealFormula;
// Style 6: raw word or string.
constexpr ETYPECODE kLabelText = kTypeLabelText;
constexpr ETYPECODE kStringText = kTypeStringText;
// Style 7: value with comma lists.
constexpr ETYPECODE kRealList = kTypeRealList;
// Style 8: taken element by element.
constexpr ETYPECODE kIntegerElements = kTypeIntegerElements;
constexpr ETYPECODE kRealElements = kTypeRealElements;
constexpr ETYPECODE kModelEquationFrmlElements = kTypeModelEquationFrmlElements;
constexpr ETYPECODE kSeriesRealElements = kTypeSeriesRealElements;
constexpr ETYPECODE kSeriesComplexElements = kTypeSeriesComplexElements;
constexpr ETYPECODE kSeriesRealNewElements = kTypeSeriesRealNewElements;
constexpr ETYPECODE kStringElements = kTypeStringElements;
constexpr ETYPECODE kFrmlRealElements = kTypeFrmlRealElements;
constexpr ETYPECODE kEquationValueElements = kTypeEquationValueElements;
constexpr ETYPECODE kSymmRealTargetElements = kTypeSymmRealTargetElements;
constexpr ETYPECODE kEquationFrmlElements = kTypeEquationFrmlElements;
constexpr ETYPECODE kSeriesComplexNewElements = kTypeSeriesComplexNewElements;
}  // namespace argtype

}  // namespace zota
