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
constexpr ETYPECODE kMatrixInteger = 199;
constexpr ETYPECODE kSeriesMatrixOrIntegerMatrix = 200;
constexpr ETYPECODE kMatrixAny = 238;
constexpr ETYPECODE kVectorVectorReal = 425;
constexpr ETYPECODE kSeriesOrSeriesVector = 464;
constexpr ETYPECODE kIntegerOrVector = 465;
// FUNCTION types returning REAL.
constexpr ETYPECODE kFunctionOfAny = 455;
constexpr ETYPECODE kFunctionOfReal = 466;
constexpr ETYPECODE kFunctionOfVectorTarget = 473;
constexpr ETYPECODE kFunctionOfVectorSymmTargets = 475;
// Parameter-reader styles.
constexpr ETYPECODE kEntryNumber = 40;     // style 11 of INTEGER
constexpr ETYPECODE kEqualsSign = 41;      // style 15
constexpr ETYPECODE kStartEndPair = 44;    // style 16
constexpr ETYPECODE kRestOfLine = 412;     // style 19
constexpr ETYPECODE kElementList = 421;    // style 13: element type and attachment type follow
constexpr ETYPECODE kDatePart = 426;       // style 14 of INTEGER
constexpr ETYPECODE kRepeatToEnd = 429;    // style 18: element type follows
constexpr ETYPECODE kRepeatedPairs = 443;  // style 17: the two types follow
// Style 0: value.
constexpr ETYPECODE kSeriesAnyValue = 416;
// Style 1: value that may create names.
constexpr ETYPECODE kSeriesRealNew = 49;
constexpr ETYPECODE kSeriesComplexNew = 50;
constexpr ETYPECODE kEquationNew = 53;
constexpr ETYPECODE kVectorStringNew = 436;
constexpr ETYPECODE kSeriesVectorRealNew = 449;
constexpr ETYPECODE kVectorSeriesRealNew = 450;
// Style 2: existing variable.
constexpr ETYPECODE kAnyRef = 77;
constexpr ETYPECODE kMatrixRealRef = 437;
// Style 3: variable that receives a result.
constexpr ETYPECODE kRealTarget = 47;
constexpr ETYPECODE kIntegerTarget = 48;
constexpr ETYPECODE kStringTarget = 413;
constexpr ETYPECODE kFrmlAnyTarget = 417;
constexpr ETYPECODE kParmsetTarget = 418;
constexpr ETYPECODE kVectorRealTarget = 419;
constexpr ETYPECODE kModelTarget = 420;
constexpr ETYPECODE kVectorIntegerTarget = 427;
constexpr ETYPECODE kRectRealTarget = 428;
constexpr ETYPECODE kReportTarget = 433;
constexpr ETYPECODE kSeriesIntegerTarget = 438;
constexpr ETYPECODE kVectorSeriesRealTarget = 439;
constexpr ETYPECODE kFrmlRealTarget = 440;
constexpr ETYPECODE kSymmRealTarget = 441;
constexpr ETYPECODE kVectorRectRealTarget = 442;
constexpr ETYPECODE kVectorVectorIntegerTarget = 445;
constexpr ETYPECODE kSeriesSymmRealTarget = 448;
constexpr ETYPECODE kSymmSeriesRealTarget = 452;
constexpr ETYPECODE kHashRectRealTarget = 454;
constexpr ETYPECODE kRectSeriesRealTarget = 458;
constexpr ETYPECODE kVectorComplexTarget = 467;
constexpr ETYPECODE kRectComplexTarget = 468;
constexpr ETYPECODE kSeriesVectorRealTarget = 469;
constexpr ETYPECODE kSeriesRectRealTarget = 471;
constexpr ETYPECODE kDlmTarget = 472;
// Style 4: expression at the current entry.
constexpr ETYPECODE kRealFormula = 46;
constexpr ETYPECODE kAnyFormula = 58;
constexpr ETYPECODE kComplexFormula = 415;
constexpr ETYPECODE kRectRealFormula = 446;
constexpr ETYPECODE kSymmRealFormula = 447;
constexpr ETYPECODE kVectorRealFormula = 457;
// Style 6: raw word or string.
constexpr ETYPECODE kLabelText = 414;
constexpr ETYPECODE kStringText = 432;
// Style 7: value with comma lists.
constexpr ETYPECODE kRealList = 462;
// Style 8: taken element by element.
constexpr ETYPECODE kIntegerElements = 51;
constexpr ETYPECODE kRealElements = 52;
constexpr ETYPECODE kModelEquationFrmlElements = 424;
constexpr ETYPECODE kSeriesRealElements = 430;
constexpr ETYPECODE kSeriesComplexElements = 431;
constexpr ETYPECODE kSeriesRealNewElements = 434;
constexpr ETYPECODE kStringElements = 435;
constexpr ETYPECODE kFrmlRealElements = 456;
constexpr ETYPECODE kEquationValueElements = 459;
constexpr ETYPECODE kSymmRealTargetElements = 460;
constexpr ETYPECODE kEquationFrmlElements = 461;
constexpr ETYPECODE kSeriesComplexNewElements = 463;
}  // namespace argtype

}  // namespace zota
