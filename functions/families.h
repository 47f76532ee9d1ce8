// The date, text, sequence, polynomial, series-list and file-name families of built-in
// functions: their opcodes and handlers. Each handler follows the evaluator's calling
// convention (language/evaluator.h): the arguments are args[0..count-1] and the result
// goes into args[0].
#pragma once

#include <cstdint>

#include "language/code/evalstack.h"
#include "language/tables/function_opcodes.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

enum : int {
  // Dates and entries.
  kOpCal = op::kCal,
  kOpYear = op::kYear,
  kOpMonth = op::kMonth,
  kOpDay = op::kDay,
  kOpToday = op::kToday,
  kOpWeekday = op::kWeekday,
  kOpIndiv = op::kIndiv,
  kOpPeriod = op::kPeriod,
  kOpDateLabel = op::kDateLabel,
  kOpDateLabelFormat = op::kDateLabelFormat,
  kOpCalendar = op::kCalendar,
  kOpPanelObs = op::kPanelObs,
  kOpPanelSize = op::kPanelSize,
  kOpDateAndTime = op::kDateAndTime,
  kOpTradeDay = op::kTradeDay,
  kOpDayCount = op::kDayCount,
  kOpEaster = op::kEaster,
  kOpFloatingDate = op::kFloatingDate,
  kOpClosestDate = op::kClosestDate,
  kOpClosestWeekday = op::kClosestWeekday,
  kOpDow = op::kDow,
  kOpJulian = op::kJulian,
  kOpJulianStart = op::kJulianStart,
  kOpYMDJulian = op::kYMDJulian,
  kOpJulianFromCoded = op::kJulianFromCoded,
  kOpJulianFromYMD = op::kJulianFromYMD,
  kOpYMDayCount = op::kYMDayCount,
  kOpYMDDow = op::kYMDDow,
  kOpAllocEnd = op::kAllocEnd,
  kOpYearMonthDay = op::kDateOfThree,  // year:month:day
  kOpYearPeriod = op::kDateEntry,   // year:period
  kOpPanelEntry = op::kPanelEntry,   // individual//period
  // Strings and labels.
  kOpConcat = op::kConcat,
  kOpString = op::kString,
  kOpLeft = op::kLeft,
  kOpRight = op::kRight,
  kOpMid = op::kMid,
  kOpStrLen = op::kStrLen,
  kOpStrRep = op::kStrRep,
  kOpStrUpper = op::kStrUpper,
  kOpStrLower = op::kStrLower,
  kOpStrCmp = op::kStrCmp,
  kOpStrCmpNC = op::kStrCmpNC,
  kOpStrMatch = op::kStrMatch,
  kOpStrTrim = op::kStrTrim,
  kOpStrEscape = op::kStrEscape,
  kOpStrFind = op::kStrFind,
  kOpValue = op::kValue,
  kOpBestRep = op::kBestRep,
  kOpMinimalRep = op::kMinimalRep,
  kOpStrVal = op::kStrVal,
  // Sequences.
  kOpSeq = op::kSeq,
  kOpSeqA = op::kSeqA,
  kOpSeqRange = op::kSeqRange,
  // Polynomials.
  kOpPolyAdd = op::kPolyAdd,
  kOpPolySub = op::kPolySub,
  kOpPolyMult = op::kPolyMult,
  kOpPolyDiv = op::kPolyDiv,
  kOpPolyValue = op::kPolyValue,
  kOpPolyCxRoots = op::kPolyCxRoots,
  kOpPolyRoots = op::kPolyRoots,
  kOpPolySmallestRoot = op::kPolySmallestRoot,
  // Unit and file names, environment.
  kOpUnitFn = op::kUnitFn,
  kOpUnitFnPath = op::kUnitFnPath,
  kOpUnitFnRoot = op::kUnitFnRoot,
  kOpUnitFnExt = op::kUnitFnExt,
  kOpFile = op::kFile,
  kOpGetEnv = op::kGetEnv,
  kOpExecPath = op::kExecPath,
  // Series lists.
  kOpSLike = op::kSLike,
  kOpSRow = op::kSRow,
  kOpSCol = op::kSCol,
};

void DateFunctions(int opcode, EVALSTACKTYPE* args, int count);
void StringFunctions(int opcode, EVALSTACKTYPE* args, int count);
void SequenceFunctions(int opcode, EVALSTACKTYPE* args, int count);
void SeriesListFunctions(int opcode, EVALSTACKTYPE* args, int count);
void PolynomialFunctions(int opcode, EVALSTACKTYPE* args, int count);
void UnitNameFunctions(int opcode, EVALSTACKTYPE* args, int count);

// %DATELABEL(format, entry): the entry's date written by a picture (see fn_dates.cpp).
void FormattedDateLabel(EVALSTACKTYPE* result, const char* format, int64_t entry);
// Days by which Easter Sunday of the year follows 22 March.
int64_t EasterOffset(int64_t year);

}  // namespace zota
