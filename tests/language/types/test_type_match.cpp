// Type matching: which given types may stand where others are wanted, and the mismatch
// message.
#include <gtest/gtest.h>

#include "language/types/type_table.h"
#include "type_test_support.h"

namespace zota {
namespace {

using testing::FreshTable;
using testing::RaisedMessage;

struct MatchCase {
  ETYPECODE given;
  ETYPECODE wanted;
  bool types;     // TypesMatch
  bool matching;  // MatchingTypes
  bool arrays;    // MatchingArrays
};

TEST(TypeMatch, FixedCodes) {
  auto table = FreshTable();
  const MatchCase cases[] = {
      {kTypeVectorReal, kTypeRectangularReal, true, false, true},
      {kTypeVectorInteger, kTypeVectorReal, false, false, false},
      {kTypeInteger, kTypeReal, false, false, false},
      {kTypeReal, kTypeReal, true, false, false},
      {kTypeInteger, kTypeAny, true, false, false},
      {kTypeSeriesReal, kTypeAny, true, false, false},
      {kTypeFrmlReal, 422, true, true, false},           // FRML[REAL] for EQUATION or FRML[REAL]
      {kTypeEquation, 423, true, true, false},           // through nested alternatives
      {kTypeModel, 423, true, true, false},
      {kTypeFrmlAny, 422, false, false, false},
      {kTypeFrmlReal, kTypeFrmlAny, true, true, false},  // same kind, element ANY
      {kTypeSeriesReal, 36, true, true, false},          // SERIES[ANY]
      {kTypeSeriesReal, kTypeSeriesComplex, false, false, false},
      {kTypeVectorReal, kTypeMatrixReal, true, false, true},
      {kTypeMatrixReal, kTypeSymmetricReal, true, false, true},
      {kTypePackedReal, 400, true, false, true},         // PACKED[REAL] for VECTOR[ANY]
      {28, 30, false, false, false},  // VECTOR[RECTANGULAR[REAL]] / VECTOR[SERIES[REAL]]
      {28, kTypeVectorReal, false, false, false},  // RECTANGULAR[REAL] is no REAL
      {kTypeVectorReal, kTypeSeriesReal, false, false, false},
      {kTypeSeriesReal, kTypeVectorReal, false, false, false},
      {198, 200, true, true, false},          // MATRIX[SERIES[REAL]] for an alternative
      {199, 200, true, true, false},
      {kTypeRectangularInteger, 200, true, true, false},  // any array shape of INTEGER
      {83, 85, true, false, false},   // functions compare results only
      {83, 91, false, false, false},
      {88, 83, false, false, false},
      {371, kTypeListAny, true, true, false},
      {kTypeListAny, 371, false, false, false},  // code 39 is another ANY than 34
      {kTypeReal, 422, false, false, false},
  };
  for (const MatchCase& c : cases) {
    EXPECT_EQ(bool(table->TypesMatch(c.given, c.wanted)), c.types) << c.given << "," << c.wanted;
    EXPECT_EQ(bool(table->MatchingTypes(c.given, c.wanted)), c.matching)
        << c.given << "," << c.wanted;
    EXPECT_EQ(bool(table->MatchingArrays(c.given, c.wanted)), c.arrays)
        << c.given << "," << c.wanted;
  }
}

TEST(TypeMatch, InstalledTypes) {
  auto table = FreshTable();
  const ETYPECODE listReal = table->Install(kKindList, kTypeReal, 0);
  const ETYPECODE listInteger = table->Install(kKindList, kTypeInteger, 0);
  const ETYPECODE listListReal = table->Install(kKindList, listReal, 0);
  const ETYPECODE listListAny = table->Install(kKindList, kTypeListAny, 0);
  const ETYPECODE hashVector = table->Install(kKindHash, kTypeVectorReal, 0);
  const ETYPECODE hashMatrix = table->Install(kKindHash, kTypeMatrixReal, 0);
  const ETYPECODE functionVector = table->Install(kKindFunction, kTypeVectorReal, 59);
  const ETYPECODE functionMatrix = table->Install(kKindFunction, kTypeMatrixReal, 60);
  EXPECT_TRUE(table->TypesMatch(listReal, kTypeListAny));
  EXPECT_FALSE(table->TypesMatch(listInteger, listReal));
  EXPECT_TRUE(table->TypesMatch(listListReal, listListAny));
  EXPECT_TRUE(table->TypesMatch(hashVector, hashMatrix));  // elements: any array shape
  EXPECT_FALSE(table->TypesMatch(hashMatrix, listReal));
  EXPECT_TRUE(table->TypesMatch(functionVector, functionMatrix));
  EXPECT_TRUE(table->TypesMatch(functionMatrix, functionVector));
}

// Nested arrays that differ only at the bottom: each level must be compared once, or the
// work doubles per level.
TEST(TypeMatch, DeepNestingStaysLinear) {
  auto table = FreshTable();
  ETYPECODE a = kTypeInteger, b = kTypeReal;
  for (int i = 0; i < 60; ++i) {
    a = table->Install(i % 2 ? kKindVector : kKindList, a, 0);
    b = table->Install(i % 2 ? kKindVector : kKindList, b, 0);
  }
  EXPECT_FALSE(table->TypesMatch(a, b));
  EXPECT_TRUE(table->TypesMatch(a, a));
}

TEST(TypeMatch, NoCodeMatchesNothing) {
  auto table = FreshTable();
  EXPECT_FALSE(table->TypesMatch(-1, -1));
  EXPECT_FALSE(table->TypesMatch(kTypeReal, -1));
  EXPECT_FALSE(table->TypesMatch(-1, kTypeAny));
}

TEST(TypeMatch, TypecastErrorIsMessage122EitherWay) {
  auto table = FreshTable();
  testing::ArgumentMessages messages;
  EXPECT_EQ(RaisedMessage([&] { table->TypecastError(kTypeInteger, kTypeReal, TRUE); }), 122);
  EXPECT_EQ(testing::CapturedMessage(), "122 REAL|INTEGER");  // wanted first
  EXPECT_EQ(RaisedMessage([&] { table->TypecastError(kTypeFrmlAny, kTypeFrmlReal, FALSE); }), 122);
  EXPECT_EQ(testing::CapturedMessage(), "122 FRML[REAL]|FRML[ANY]");
}

}  // namespace
}  // namespace zota
