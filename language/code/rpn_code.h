// The layout of a compiled expression block and the opcodes written into it: shared by the
// expression parser that writes blocks, the evaluator and the derivative evaluator that run
// them, and every owner that keeps or patches one (program code, formulas, options).
//
// A block is an array of 64-bit cells: six header words, then opcode cells each followed by
// its operand cells, an end cell 0, then a trailer of {first cell, count} operand spans.
#pragma once

#include <cstdint>

#include "language/tables/function_opcodes.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

// Header words.
enum : int {
  kRpnLength = 0,        // cells in the whole block, trailer included
  kRpnEndCell = 1,       // position of the end cell
  kRpnMode = 2,          // 0 plain, 1 derivative probe, 2 own temporary level, 3 hook
  kRpnCurrentEntry = 3,  // 1 when the expression reads the current entry
  kRpnLinear = 4,        // 1 for a linear REAL formula (mode 8)
  kRpnHook = 5,          // mode 3: the one-shot hook
  kRpnFirstCell = 6,
};

enum : int64_t {
  kRpnModePlain = 0,
  kRpnModeDerivativeProbe = 1,
  kRpnModeTempLevel = 2,
  kRpnModeHook = 3,
};

// Marks the evaluator leaves above the low 16 bits of a plain block's mode word (which stay
// plain): checked once for the scalar statement road, and found to be one.
enum : int64_t {
  kRpnScalarChecked = int64_t(1) << 16,
  kRpnScalarStatement = int64_t(3) << 16,
};

// Structural opcodes (operands in brackets).
enum : int64_t {
  kOpEnd = 0,
  kOpNoOpInternal = 1,   // never written: "no conversion needed" inside the parser
  kOpListSeparator = 2,  // values of the items before it are discarded
  kOpPushReal = 3,       // [value]
  kOpPushInteger = 4,    // [value]; [4][9999] is the placeholder of an & operand
  kOpPushString = 5,     // [n bytes with the zero][ceil(n/8) text cells]
  kOpPushGlobal = 6,     // [symbol address][type]; [6][0][type] is a store target
  kOpPushSlot = 7,       // [slot][type]: a value slot of the running procedure
  kOpPushDataObject = 8, // [slot][type]: an object in the running procedure's data area
  kOpDimensionEnd = 9,   // [type]
  kOpInlineMatrix = 10,  // [matrix address]
  kOpInlineStore = 11,   // [row][column], from 0
  kOpPushEntry = 12,     // the current entry T
  kOpElementwise = 13,   // [type]: convert element by element (several values)
  kOpLabelText = 14,     // a LABEL result taken as text
  kOpNoConversionPossible = 15,  // parser only
  kOpCompoundValue = 16, // a compound variable used as a value
  kOpDiscard = 17,
  kOpAssignReference = 18,  // [18][assignment opcode][17] leaves the variable
  kOpFormula = 19,       // first cell of a style 4 or 7 block
  kOpNoOp = 20,
  kOpLazyStart = 21,     // [n]: n cells from the operand lead past the closing 22
  kOpLazyEnd = 22,
  kOpUserCall = 24,      // [argument count]
  kOpNoConversionReference = 26,  // parser only
  kOpFirstFunction = 27,
  // The blocks after the structural opcodes follow the tables: the built-in functions in the
  // order of functions.tbl, then the operators of operators.tbl, then the conversions and the
  // fetches below. A row added to a table moves the blocks after it, so code names opcodes.
  kOpPercentFunction = op::kPercent,  // the % function: [argument count - 1]
  kOpLastFunction = kLastFunctionOpcode,
  kOpFirstOperator = kFirstOperatorOpcode,
  kOpLastOperator = kLastOperatorOpcode,
  kOpFirstConversion = kOpLastOperator + 1,
};

// Placeholder constant of an & operand, overwritten by the formula instruction.
constexpr int64_t kNestedBlockPlaceholder = 9999;

// Conversions of the value on top, in this order.
enum : int64_t {
  kCvIntegerConstant = kOpFirstConversion,
  kCvIntegerToReal,
  kCvIntegerToComplex,
  kCvIntegerToSeries,
  kCvIntegerToComplexSeries,
  kCvIntegerToEquation,
  kCvLabelToString,
  kCvStringToLabel,
  kCvSeriesToNumber,
  kCvRealToComplex,
  kCvSeriesToVector,
  kCvRealToMatrix,
  kCvToSymmetric,
  kCvToRectangular,
  kCvToVector,
  kCvToComplexMatrix,
  kCvIntegerMatrixToReal,
  kCvEquationToModel,
  kCvFormulaToModel,
  kCvListToArray,
  kCvArrayToList,
  kOpLastConversion = kCvArrayToList,
};

// Fetches through an address or an element reference, in this order.
enum : int64_t {
  kFetchInteger = kOpLastConversion + 1,
  kFetchReal,
  kFetchComplex,
  kFetchLabel,
  kFetchString,
  kFetchVector,
  kFetchRectangular,
  kFetchSymmetric,
  kFetchSeries,
  kFetchFormula,
  kFetchHash,
  kFetchList,
  kOpFirstFetch = kFetchInteger,
  kOpLastFetch = kFetchList,
  kOpCount = kOpLastFetch + 1,
};

// Readers take the opcode from the low 16 bits of a cell.
inline int RpnOpcode(int64_t cell) { return int(cell & 0xFFFF); }

// Cells taken by a string literal's text of n bytes (terminating zero included).
inline int64_t RpnStringCells(int64_t bytes) { return (bytes + 7) / 8; }

}  // namespace zota
