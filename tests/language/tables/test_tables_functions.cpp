// The built-in function table, the function picker's details and the reserved variables:
// totals, overloads, category memberships, and sample rows with their signature codes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "language/tables/function_table.h"
#include "language/tables/ident_table.h"
#include "language/types/type_table.h"

namespace zota {
namespace {

// The && lets nth go down only on rows whose name matches, so it counts overloads and not rows:
// with nth 1 the first SIN row brings it to 0 and the second is returned. The result is -1 when
// there are too few matches.
int RowOf(const char* name, int nth = 0) {
  for (int r = 0; r < kFunctionCount; ++r) {
    if (std::strcmp(FuncInfo[r].name, name) == 0 && nth-- == 0) return r;
  }
  return -1;
}

// Opcodes follow the row order without gaps, so row 439 has 27 + 439 = 466. Inserting a row moves
// the opcode of each row after it.
TEST(FuncInfo, OpcodesNamesAndOverloads) {
  ASSERT_EQ(kFunctionCount, 440);
  std::map<std::string, int> rowsByName;
  int fullLength = 0;
  for (int r = 0; r < kFunctionCount; ++r) {
    const FUNCINFO& f = FuncInfo[r];
    EXPECT_EQ(f.opcode, 27 + r);
    const size_t len = strnlen(f.name, sizeof f.name);
    // This has to stop the test, because the later uses of the name read it as a string and need
    // its closing zero inside the field.
    ASSERT_LT(len, sizeof f.name);
    EXPECT_GT(len, 0u);
    fullLength += len == 16;
    for (size_t i = 0; i < len; ++i) EXPECT_FALSE(f.name[i] >= 'a' && f.name[i] <= 'z') << f.name;
    EXPECT_TRUE(f.signature > 64 && f.signature < 476) << f.name;
    auto [it, fresh] = rowsByName.emplace(f.name, r);
    // The map keeps the first row of a name, so a repeat must be the very next row. A third
    // overload would fail here, as it would lie two rows past the first.
    if (!fresh) {
      EXPECT_EQ(it->second, r - 1) << f.name << ": overloads are adjacent";
    }
  }
  EXPECT_EQ(FuncInfo[0].opcode, 27);
  EXPECT_EQ(FuncInfo[kFunctionCount - 1].opcode, 466);
  EXPECT_EQ(kLastFunctionOpcode, 466);
  // Seven names use all 16 characters.
  EXPECT_EQ(fullLength, 7);
  // 440 rows with 430 different names leave ten second overloads, which are the ten names looked
  // up below.
  EXPECT_EQ(rowsByName.size(), size_t(kFunctionCount - 10));
  for (const char* name : {"SIN", "COS", "TAN", "%DATELABEL", "%VALID", "%LOGDENSITY",
                           "%LOGTDENSITY", "%LOGTDENSITYSTD", "%PLUS", "%MINUS"}) {
    EXPECT_GE(RowOf(name, 1), 0) << name;
  }
}

TEST(FuncInfo, RowsAndSignatureCodes) {
  // An opcode of 0 in a case means that only the signature is checked, as for %IMAX. Where a name
  // has overloads, nth chooses between their rows: SIN 0 takes a matrix and SIN 1 a REAL.
  struct Case {
    const char* name;
    int nth;
    int16_t opcode;
    ETYPECODE signature;
  };
  const Case cases[] = {
      {"%IF", 0, 27, 67},  // (REAL, deferred ANY, deferred ANY) -> ANY
      {"%DO", 0, 28,
       71},  // (new-or-existing variable INTEGER, INTEGER, INTEGER, deferred ANY) -> ANY
      {"%PTR", 0, 33, 78},     // (variable ANY) -> POINTER[ANY]
      {"%DEREF", 0, 34, 79},   // (POINTER[ANY]) -> variable ANY
      {"FLOAT", 0, 35, 80},    // (INTEGER) -> REAL
      {"SIN", 0, 37, 82},      // (MATRIX[REAL]) -> MATRIX[REAL] is 82,
      {"SIN", 1, 38, 83},      // (REAL) -> REAL is 83
      {"%IMAX", 0, 0, 87},     // (INTEGER, INTEGER) -> INTEGER
      {"%XT", 0, 263, 202},    // (MATRIX[SERIES[REAL]] or MATRIX[INTEGER], INTEGER) -> MATRIX[REAL]
      {"%SORT", 0, 299, 232},  // (MATRIX[T*]) -> RECTANGULAR[T*]
      {"%KEYS", 0, 466, 355},  // (HASH[ANY]) -> VECTOR[STRING]
  };
  for (const Case& c : cases) {
    const int r = RowOf(c.name, c.nth);
    // Stops the test before a -1 could be used as an index.
    ASSERT_GE(r, 0) << c.name;
    if (c.opcode) {
      EXPECT_EQ(FuncInfo[r].opcode, c.opcode) << c.name;
    }
    EXPECT_EQ(FuncInfo[r].signature, c.signature) << c.name;
  }
  // (REAL, REAL) -> REAL is 85 and (INTEGER) -> INTEGER is 91.
  EXPECT_EQ(FuncInfo[RowOf("%TSIGN")].signature, 85);
  EXPECT_EQ(FuncInfo[RowOf("%IABS")].signature, 91);
  // Each of these names fills all 16 characters, so a lookup must use exactly these spellings, cut
  // short as they are.
  for (const char* name :
       {"%LOGINVCHISQRDEN", "%LOGINVGAMMADENS", "%POLYSMALLESTROO", "%MODELLARGESTROO"}) {
    EXPECT_GE(RowOf(name), 0) << name;
  }
}

// Category k owns bit k, so the position in the category table and the bit must change together. A
// function may belong to several categories: the counts add up to 561 over 440 rows.
TEST(FunctionDetails, CategoryMemberships) {
  // Rows per category as the picker lists them.
  const int counts[kFunctionCategoryCount] = {30, 47, 15, 142, 68, 30, 25, 29,
                                              2,  19, 49, 16,  9,  58, 22};
  for (int k = 0; k < kFunctionCategoryCount; ++k) {
    EXPECT_EQ(functionCategories[k].bit, int64_t(1) << k);
    int n = 0;
    for (const FUNCTIONDETAILS& d : FunctionDetails)
      n += (d.categories & functionCategories[k].bit) != 0;
    EXPECT_EQ(n, counts[k]) << functionCategories[k].name;
  }
  // A row without a category would be in none of the lists. The mask 0x7FFF covers bits 0 to 14,
  // one for each of the fifteen counts above, so no row may use a higher bit.
  for (int r = 0; r < kFunctionCount; ++r) {
    EXPECT_NE(FunctionDetails[r].categories, 0) << FuncInfo[r].name;
    EXPECT_EQ(FunctionDetails[r].categories & ~int64_t(0x7FFF), 0) << FuncInfo[r].name;
  }
  struct Case {
    const char* name;
    int nth;
    int64_t categories;
  };
  const Case cases[] = {
      {"SIN", 0, kCategoryMathematical | kCategoryTrigonometric},
      {"SIN", 1, kCategoryMathematical | kCategoryTrigonometric},
      {"%CHOL", 0, kCategoryRecent | kCategoryMatrix},
      {"%DATELABEL", 1, kCategoryString | kCategoryDate},
      {"%ANNUITY", 0, kCategoryFinancial},
      {"%PAYMENT", 0, kCategoryFinancial},
      {"%IF", 0, kCategoryUtility},
      {"%EQNLAGPOLY", 0, kCategoryEquation | kCategoryPolynomial},
      {"%LOGGAMMADENSITY", 0, kCategoryProbability | kCategoryBayesian},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FunctionDetails[RowOf(c.name, c.nth)].categories, c.categories) << c.name;
  EXPECT_STREQ(functionCategories[4].name, "Probability (Density/CDF)");
}

// The texts are compared exactly, spacing and capitals included. The two SIN rows show that
// overloads have their own texts, with A for the matrix argument and X for the number.
TEST(FunctionDetails, WrittenTexts) {
  struct Case {
    const char* name;
    int nth;
    const char* description;
    const char* arguments;
  };
  const Case cases[] = {
      {"%IF", 0, "Conditional execution", "condition,if true,if false"},
      {"%DO", 0, "Loop within expression", "index,start value,end value,expression"},
      {"%", 0, "Empty function for grouping subexpressions", ""},
      {"SIN", 0, "Element by element sine", "A"},
      {"SIN", 1, "Sine", "X"},
      {"%DATELABEL", 1, "Formatted Date Label for Entry", "format,entry"},
      {"%XSUBMAT", 0, "Extract submatrix", "A,startrow,endrow,startcol,endcol"},
      {"%MID", 0, "Extract middle characters",
       "string,starting position,number of characters (<=0 for all)"},
      {"%KEYS", 0, "Keys of a hash in the order they were made", "hash"},
  };
  for (const Case& c : cases) {
    const FUNCTIONDETAILS& d = FunctionDetails[RowOf(c.name, c.nth)];
    EXPECT_STREQ(d.description, c.description) << c.name;
    EXPECT_STREQ(d.arguments, c.arguments) << c.name;
  }
  // A row with nothing to say holds an empty string and not a null pointer, which is what allows
  // readers to take the length or the first character unchecked.
  for (const FUNCTIONDETAILS& d : FunctionDetails) {
    ASSERT_NE(d.description, nullptr);
    ASSERT_NE(d.arguments, nullptr);
  }
}

// The number of arguments of a FUNCTION type of the fixed rows: its argument list is none
// (0), one type, or a chain of argument cells.
int SignatureArgumentCount(ETYPECODE signature) {
  EXPECT_LT(signature, kBasicTypeCount);
  ETYPECODE list = BasicTypes[signature].extra;
  int n = 0;
  // An argument cell leads on to the next entry through extra, and anything else is the last
  // argument. So 0 counts none, a plain type counts 1, and an argument cell linked to a plain type
  // counts 2.
  while (list != 0) {
    ++n;
    // The range test must come first: a code from kBasicTypeCount up has no row in BasicTypes, so
    // it is counted as one argument and not looked into.
    if (list >= kBasicTypeCount || BasicTypes[list].kind != kKindArgument) break;
    list = BasicTypes[list].extra;
  }
  return n;
}

// The picker pastes a call with a field for each argument it names (at most five): every row
// has its one-line description and names as many arguments as its signature takes.
TEST(FunctionDetails, EveryRowDescribedWithItsArguments) {
  for (int r = 0; r < kFunctionCount; ++r) {
    const FUNCTIONDETAILS& d = FunctionDetails[r];
    EXPECT_GT(std::strlen(d.description), 0u) << FuncInfo[r].name;
    if (std::strcmp(FuncInfo[r].name, "%") == 0) continue;  // grouping only: nothing to name
    // The names are counted as commas plus one, with an empty text as none: "year,month,weekday,n"
    // has three commas and gives 4. An argument's own wording must therefore not contain a comma.
    int named = d.arguments[0] == 0 ? 0 : 1;
    for (const char* c = d.arguments; *c; ++c) named += *c == ',';
    const int taken = SignatureArgumentCount(FuncInfo[r].signature);
    // A signature with more than five arguments must still name exactly five.
    EXPECT_EQ(named, taken < 5 ? taken : 5) << FuncInfo[r].name << " row " << r;
  }
  struct Case {
    const char* name;
    int nth;
    const char* arguments;
  };
  const Case cases[] = {{"%ABS", 0, "A"}, {"COS", 0, "A"}, {"%YEAR", 0, "entry"},
                        {"%FLOATINGDATE", 0, "year,month,weekday,n"}, {"%TODAY", 0, ""}};
  for (const Case& c : cases) EXPECT_STREQ(FunctionDetails[RowOf(c.name, c.nth)].arguments, c.arguments) << c.name;
}

// The special names must stay the first rows and in this order, as they are checked by index.
TEST(IdentInfo, RowsByType) {
  ASSERT_EQ(kIdentCount, 125);
  const char* special[kIdentSpecialCount] = {
      "CONSTANT", "%MVGAVGE", "%GARCHV", "TO", "%RESIDS", "T", "%DOFORPASS", "%ERRCODE", "%NULL"};
  for (int i = 0; i < kIdentSpecialCount; ++i) EXPECT_STREQ(IdentInfo[i].name, special[i]);
  std::set<std::string> names;
  std::map<ETYPECODE, int> perType;
  for (const IDENTINFO& row : IdentInfo) {
    ASSERT_LT(strnlen(row.name, sizeof row.name), sizeof row.name);
    names.insert(row.name);
    ++perType[row.type];
  }
  // A set drops repeats, so 125 entries mean that no name occurs twice.
  EXPECT_EQ(names.size(), 125u);
  // CONSTANT[INTEGER] 13, SERIES[REAL] 24, CONSTANT[VOID] 411, INTEGER, REAL, VECTOR[REAL] 15,
  // SYMMETRIC[REAL] 17, RECTANGULAR[REAL] 16, VECTOR[RECTANGULAR[REAL]] 28,
  // RECTANGULAR[COMPLEX] 19.
  const std::map<ETYPECODE, int> expected = {{13, 4}, {24, 1}, {411, 1}, {1, 34}, {2, 65},
                                             {15, 7}, {17, 5}, {16, 6},  {28, 1}, {19, 1}};
  // Comparing whole maps also catches a type that isn't listed. The expected counts add up to 125,
  // so a new variable changes both its type's count and kIdentCount.
  EXPECT_EQ(perType, expected);
  struct Case {
    const char* name;
    ETYPECODE type;
  };
  for (const Case& c :
       {Case{"%PI", 2}, Case{"%NA", 2}, Case{"%BETA", 15}, Case{"%XX", 17}, Case{"%THEIL", 28},
        Case{"%Z", 19}, Case{"I", 1}, Case{"%REPORTTAGCOL", 1}, Case{"%VTIME", 2}}) {
    int found = -1;
    for (int i = 0; i < kIdentCount; ++i) {
      if (std::strcmp(IdentInfo[i].name, c.name) == 0) found = i;
    }
    // One bound checks two things: the name was found, since -1 fails, and its row lies after the
    // special ones.
    ASSERT_GE(found, kIdentSpecialCount) << c.name;
    EXPECT_EQ(IdentInfo[found].type, c.type) << c.name;
  }
  EXPECT_STREQ(IdentInfo[kIdentCount - 1].name, "%VTIME");
}

}  // namespace
}  // namespace zota
