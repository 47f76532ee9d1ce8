// The date, text, sequence, polynomial, series-list and file-name families of built-in
// functions: their opcodes and handlers. Each handler follows the evaluator's calling
// convention (language/evaluator.h): the arguments are args[0..count-1] and the result
// goes into args[0].
#pragma once

#include <cstdint>

#include "language/code/evalstack.h"

namespace zota {

enum : int {
  // Dates and entries.
  kOpCal = 66,
  kOpYear = 67,
  kOpMonth = 68,
  kOpDay = 69,
  kOpToday = 70,
  kOpWeekday = 71,
  kOpIndiv = 72,
  kOpPeriod = 73,
  kOpDateLabel = 74,
  kOpDateLabelFormat = 75,
  kOpCalendar = 76,
  kOpPanelObs = 77,
  kOpPanelSize = 78,
  kOpDateAndTime = 79,
  kOpTradeDay = 80,
  kOpDayCount = 81,
  kOpEaster = 82,
  kOpFloatingDate = 83,
  kOpClosestDate = 84,
  kOpClosestWeekday = 85,
  kOpDow = 86,
  kOpJulian = 87,
  kOpJulianStart = 88,
  kOpYMDJulian = 89,
  kOpJulianFromCoded = 90,
  kOpJulianFromYMD = 91,
  kOpYMDayCount = 92,
  kOpYMDDow = 93,
  kOpAllocEnd = 94,
  kOpYearMonthDay = 584,  // year:month:day
  kOpYearPeriod = 585,    // year:period
  kOpPanelEntry = 586,    // individual//period
  // Strings and labels.
  kOpConcat = 318,
  kOpString = 319,
  kOpLeft = 320,
  kOpRight = 321,
  kOpMid = 322,
  kOpStrLen = 323,
  kOpStrRep = 324,
  kOpStrUpper = 325,
  kOpStrLower = 326,
  kOpStrCmp = 327,
  kOpStrCmpNC = 328,
  kOpStrMatch = 329,
  kOpStrTrim = 330,
  kOpStrEscape = 331,
  kOpStrFind = 332,
  kOpValue = 333,
  kOpBestRep = 334,
  kOpMinimalRep = 335,
  kOpStrVal = 336,
  // Sequences.
  kOpSeq = 370,
  kOpSeqA = 371,
  kOpSeqRange = 372,
  // Polynomials.
  kOpPolyAdd = 373,
  kOpPolySub = 374,
  kOpPolyMult = 375,
  kOpPolyDiv = 376,
  kOpPolyValue = 377,
  kOpPolyCxRoots = 378,
  kOpPolyRoots = 379,
  kOpPolySmallestRoot = 380,
  // Unit and file names, environment.
  kOpUnitFn = 419,
  kOpUnitFnPath = 420,
  kOpUnitFnRoot = 421,
  kOpUnitFnExt = 422,
  kOpFile = 423,
  kOpGetEnv = 424,
  kOpExecPath = 425,
  // Series lists.
  kOpSLike = 463,
  kOpSRow = 464,
  kOpSCol = 465,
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
