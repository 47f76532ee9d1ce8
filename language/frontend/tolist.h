// Lists of series, equations and numbers as instructions take them: items and ranges
// "A TO B" (A, every number between, B) expanded into plain temporary arrays. The walks
// over the series table they rest on are the workspace's (series_walk.h).
#pragma once

#include <cstdint>

#include "base/types.h"
#include "language/workspace/series_walk.h"

namespace zota {

class EMemoryHandle;
class EQUATION;
class MATRIX;
class SERIES;
struct PARMSLOT;

// The expansion of one list. Items are 8 bytes: object pointers, or bare numbers.
struct TOLIST {
  using ItemToNumber = int64_t (*)(int64_t item);
  using NumberToItem = int64_t (*)(int64_t number);

  EMemoryHandle* list = nullptr;  // the output, 8-byte items
  int64_t current = 0;            // the number last taken
  int64_t end = 0;                // end of the range being generated
  int32_t state = 1;              // 0 after an item, 1 at the start or after a range,
                                  // 2 after TO, 3 generating a range

  // Appends the expansion of count items to the list (made in the temporary pool when it
  // is null). Without the two functions the items are numbers and the TO marker is
  // kEntryNotGiven itself; with them the TO marker is the item -1, and null items and
  // numbers that resolve to null are dropped unless keepNulls is set. Errors 508, 509.
  void Process(const int64_t* items, long count, ItemToNumber toNumber, NumberToItem toItem,
               LOGICAL keepNulls);
};

// Expands count series parameters into a temporary array of series (through out) and
// returns its length. With count 0 or less: every series of the real table but the
// Constant, released ones left out. Error 501 when there is no table.
long SeriesExpandList(long count, const PARMSLOT* params, SERIES*** out);
// As SeriesExpandList for a list that is given (count 0 gives an empty list), and through
// pairs, for each series, the index in params of the parameter that named it, or -1 for a
// series that a TO range produced.
long SeriesExpandListPaired(long count, const PARMSLOT* params, SERIES*** out, long** pairs);
// Expands count equation parameters, "A TO B" ranges of equation numbers included, into a
// temporary array of equations (through out), with, through pairs, for each the index in
// params of the parameter that named it, or -1 for one a range produced. Empty fields add
// nothing. Errors 508 (a trailing TO too) and 509.
long EquationExpandListPaired(long count, const PARMSLOT* params, EQUATION*** out, long** pairs);
// The same over the complex table; count 0 or less: a copy of the whole table.
long CSeriesExpandList(long count, const PARMSLOT* params, SERIES*** out);
// Expands a list of equations (6), series (24), complex series (25) or, for any other
// type, bare numbers; returns the items of a temporary list and its length through
// countOut when given.
int64_t* TOListExpand(ETYPECODE type, const int64_t* items, long count, long* countOut,
                      LOGICAL keepNulls);

}  // namespace zota
