// The type table's numbering: the fixed codes, new codes on first use, and a full hash.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "language/types/type_table.h"
#include "type_test_support.h"

namespace zota {
namespace {

using testing::FreshTable;
using testing::RaisedMessage;

// Totals of the fixed table as its description counts them: 476 rows, 219 function
// signatures, 112 argument cells, no triple twice, every reference to a lower code.
TEST(TypeTableRows, FixedTableTotals) {
  int functions = 0, cells = 0;
  std::set<std::tuple<ETYPECODE, ETYPECODE, ETYPECODE>> seen;
  for (long code = 0; code < kBasicTypeCount; ++code) {
    const TYPETRIPLE& row = BasicTypes[code];
    functions += row.kind == kKindFunction;
    cells += row.kind == kKindArgument;
    EXPECT_TRUE(seen.insert({row.kind, row.element, row.extra}).second) << code;
    const bool elementIsType = row.kind >= kKindVector && row.kind <= kKindArgument;
    const bool extraIsType = row.kind == kKindFunction || row.kind == kKindAlternative ||
                             row.kind == kKindArgument || row.kind == kKindAnnotated;
    if (elementIsType) {
      EXPECT_LT(row.element, code) << code;
    }
    if (extraIsType) {
      EXPECT_LT(row.extra, code) << code;
    }
  }
  EXPECT_EQ(functions, 219);
  EXPECT_EQ(cells, 112);
}

TEST(TypeTableRows, ImportNumbersRowsInOrderAndInstallFindsThem) {
  auto table = FreshTable();
  ASSERT_EQ(table->Count(), kBasicTypeCount);
  for (long code = 0; code < kBasicTypeCount; ++code) {
    const TYPETRIPLE& row = BasicTypes[code];
    EXPECT_EQ(table->Kind(code), row.kind);
    EXPECT_EQ(table->Install(row.kind, row.element, row.extra), code);
  }
  EXPECT_EQ(table->Count(), kBasicTypeCount);
}

// Codes that the language's tables and other parts of the program name by number.
TEST(TypeTableRows, CodesOthersRelyOn) {
  auto table = FreshTable();
  struct Case {
    TYPETRIPLE triple;
    ETYPECODE code;
  } cases[] = {
      {{0, 2, 0}, kTypeReal},
      {{6, 2, 0}, kTypeSeriesReal},
      {{0, 13, 0}, kTypeAny},
      {{0, 14, 0}, 39},
      {{10, kTypeReal, kTypeReal}, 83},                  // REAL to REAL
      {{10, kTypeMatrixReal, kTypeMatrixReal}, 82},      // MATRIX to MATRIX
      {{10, kTypeReal, 84}, 85},                         // (REAL,REAL) to REAL
      {{14, kTypeReal, kTypeReal}, 84},
      {{10, kTypeInteger, kTypeInteger}, 91},            // INTEGER to INTEGER
      {{4, 2, 0}, kTypePackedReal},
      {{9, kTypeAny, 0}, kTypeHashAny},
      {{8, kTypeAny, 0}, kTypeListAny},
      {{13, kTypeEquation, kTypeFrmlReal}, 422},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table->Install(c.triple.kind, c.triple.element, c.triple.extra), c.code) << c.code;
  }
}

TEST(TypeTableRows, NewTripleGetsNextCodeOnceAndKeepsIt) {
  auto table = FreshTable();
  const ETYPECODE seriesComplex = table->Install(kKindSeries, kTypeComplex, 0);
  ASSERT_EQ(seriesComplex, kTypeSeriesComplex);
  const ETYPECODE code = table->Install(kKindVector, seriesComplex, 0);
  EXPECT_EQ(code, kBasicTypeCount);
  EXPECT_EQ(table->Install(kKindVector, seriesComplex, 0), code);
  EXPECT_EQ(table->Install(kKindList, kTypeLabel, 0), kBasicTypeCount + 1);
  EXPECT_EQ(table->Install(kKindVector, seriesComplex, 0), code);
  EXPECT_EQ(table->Count(), kBasicTypeCount + 2);
  EXPECT_EQ(table->Element(code), seriesComplex);
}

// The hash holds 2000 types. Once it is full a new triple is an error (not a probe
// without end), while every type already numbered is still found.
TEST(TypeTableRows, FullHashRefusesNewTypesAndStillFindsOldOnes) {
  auto table = FreshTable();
  ETYPECODE last = 0;
  for (long i = 0; table->Count() < ETypeTable::kSlotCount; ++i) {
    last = table->Install(kKindVector, 100000 + i, 0);
  }
  EXPECT_EQ(last, ETypeTable::kSlotCount - 1);
  EXPECT_EQ(RaisedMessage([&] { table->Install(kKindList, 7, 7); }), 135);
  EXPECT_EQ(table->Count(), ETypeTable::kSlotCount);
  EXPECT_EQ(table->Install(kKindVector, 100000, 0), kBasicTypeCount);
  EXPECT_EQ(table->Install(kKindFunction, kTypeReal, kTypeReal), 83);
  EXPECT_EQ(table->Install(kKindVector, 100000 + 1523, 0), last);
  const TYPETRIPLE more[] = {{kKindList, 8, 8}};
  EXPECT_EQ(RaisedMessage([&] { table->Import(more, 1); }), 135);
}

// Rows are read by index from other threads while the interpreter installs types, so
// their storage must never move.
TEST(TypeTableRows, RowsNeverMove) {
  auto table = FreshTable();
  const void* rows = table->types->data;
  for (long i = 0; i < 1000; ++i) table->Install(kKindVector, 200000 + i, 0);
  EXPECT_EQ(table->types->data, rows);
}

TEST(TypeTableRows, CodeOutsideTheTableReadsAsNoType) {
  auto table = FreshTable();
  EXPECT_EQ(table->Kind(-1), kKindNone);
  EXPECT_EQ(table->Kind(table->Count()), kKindNone);
}

TEST(TypeTableRows, InitializeBuildsTheGlobalTable) {
  ETypeTable* saved = ttypes;
  TypeTableInitialize();
  ASSERT_NE(ttypes, nullptr);
  EXPECT_NE(ttypes, saved);
  EXPECT_EQ(ttypes->Count(), kBasicTypeCount);
  EXPECT_EQ(ttypes->Install(6, 2, 0), kTypeSeriesReal);
  delete ttypes;
  ttypes = saved;
}

}  // namespace
}  // namespace zota
