// The instruction and alias tables: totals, the chaining of the parameter and option slices,
// rows checked against the published listing, and the table lookup of instruction words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "language/tables/instruction_table.h"
#include "language/tables/option_table.h"
#include "language/tables/param_table.h"

namespace zota {
namespace {

std::string Code(const INSTRDATA& row) { return std::string(row.code, strnlen(row.code, 8)); }

TEST(InstructionTable, SlicesAbutAndCoverParamAndOptionTables) {
  ASSERT_EQ(numberOfInstructions, 234);
  int64_t params = 0, words = 0, withOptions = 0, options = 0;
  for (int row = 0; row < numberOfInstructions; ++row) {
    const INSTRDATA& r = instrData[row];
    SCOPED_TRACE(row + 1);
    EXPECT_EQ(r.parameterIndex, params);
    EXPECT_EQ(r.optionIndex, words);
    if (row + 1 <= kLastBlockInstruction) {
      EXPECT_EQ(r.parameterCount, 0);
      EXPECT_EQ(r.optionCount, 0);
    }
    params += r.parameterCount;
    for (int64_t k = 0; k < r.optionCount; ++k) words += OptionRecordLength(&OptionData[words]);
    withOptions += r.optionCount > 0;
    options += r.optionCount;
  }
  EXPECT_EQ(params, kParamDataWords);
  EXPECT_EQ(params, 586);
  EXPECT_EQ(words, kOptionDataWords);
  EXPECT_EQ(words, 6522);
  EXPECT_EQ(withOptions, 156);
  EXPECT_EQ(options, 1918);
}

// Only RET and END stand in more than one row, and the first of each is the block form.
TEST(InstructionTable, CodesAreUniqueExceptReturnAndEnd) {
  for (int a = 0; a < numberOfInstructions; ++a) {
    for (int b = a + 1; b < numberOfInstructions; ++b) {
      if (std::memcmp(instrData[a].code, instrData[b].code, 3) != 0) continue;
      const bool ret = a + 1 == kInstrRet && b + 1 == kInstrReturn;
      const bool end = (a + 1 == kInstrEnd || a + 1 == kInstrEndReset) &&
                       (b + 1 == kInstrEndReset || b + 1 == kInstrEndSystem);
      EXPECT_TRUE(ret || end) << Code(instrData[a]) << " rows " << a + 1 << " and " << b + 1;
    }
  }
}

TEST(InstructionTable, RowsMatchTheListing) {
  struct Case {
    int code;
    const char* abbr;
    int64_t params, options;
  };
  const Case cases[] = {
      {kInstrProcedure, "PRO", 0, 0}, {kInstrDo, "DO", 0, 0},         {kInstrNot, "NOT", 0, 0},
      {kInstrNew, "NEW", 1, 0},       {kInstrDisplay, "DIS", 1, 5},   {kInstrSet, "SET", 4, 5},
      {kInstrEndReset, "END", 1, 0},  {kInstrCalendar, "CAL", 4, 17}, {kInstrUpdate, "UPD", 7, 0},
      {kInstrLinreg, "LIN", 4, 43},   {kInstrOs, "OS", 1, 3},         {kInstrQz, "QZ", 2, 9},
      {kInstrGarch, "GAR", 3, 60},    {kInstrEndSystem, "END", 0, 0}, {kInstrDsge, "DSG", 3, 20},
  };
  for (const Case& c : cases) {
    const INSTRDATA& r = instrData[c.code - 1];
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Code(r), c.abbr);
    EXPECT_EQ(r.parameterCount, c.params);
    EXPECT_EQ(r.optionCount, c.options);
  }
  // The first slices start at 0; the last end exactly at the ends of the tables (DSGE's
  // 20 records take 71 words: four choices among 3, 2, 3 and 3 names).
  EXPECT_EQ(instrData[kInstrNew - 1].parameterIndex, 0);
  EXPECT_EQ(instrData[kInstrDisplay - 1].optionIndex, 0);
  EXPECT_EQ(instrData[kInstrDsge - 1].parameterIndex, 586 - 3);
  EXPECT_EQ(instrData[kInstrDsge - 1].optionIndex, 6522 - 71);
  EXPECT_EQ(kInstrDsge, numberOfInstructions);
}

TEST(InstructionSearch, AliasesThenThreeLetters) {
  struct Case {
    const char* word;
    int code;  // 0: not found
    const char* replaced;
    const char* pushBack;  // null: none
  };
  const Case cases[] = {
      // every alias row
      {"EVA", kInstrCompute, "COM", " [REA]"},
      {"IEV", kInstrCompute, "COM", " [INT]"},
      {"CEV", kInstrCompute, "COM", " [COM]"},
      {"MAT", kInstrCompute, "COM", nullptr},
      {"MEV", kInstrCompute, "COM", " [REA]"},
      {"@ ", kInstrExecute, "EXE", " "},
      {"{ ", kInstrBeg, "BEG", " ;"},
      {"} ", kInstrEnd, "END", " ;"},
      {"? ", kInstrDisplay, "DIS", " "},
      {"GOT", kInstrBranch, "BRA", nullptr},
      {"MVF", kInstrMvstats, "MVS", nullptr},
      {"DOS", kInstrOs, "OS", nullptr},
      // plain words: the first three letters decide
      {"LIN", kInstrLinreg, "LIN", nullptr},
      {"LINEAR", kInstrLinreg, "LIN", nullptr},
      {"LINREG", kInstrLinreg, "LIN", nullptr},
      {"DO", kInstrDo, "DO", nullptr},
      {"DOFOR", kInstrDofor, "DOF", nullptr},
      {"OS", kInstrOs, "OS", nullptr},
      {"X11", kInstrX11, "X11", nullptr},
      {"RETURN", kInstrRet, "RET", nullptr},
      {"END", kInstrEnd, "END", nullptr},
      {"ZEZOROTE", kInstrZezorote, "ZEZ", nullptr},
      {"DSGE", kInstrDsge, "DSG", nullptr},
      {"XYZ", 0, "XYZ", nullptr},
      {"D", 0, "D", nullptr},
      {"linreg", 0, "lin", nullptr},  // the caller upper-cases the source
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const INSTRSEARCH found = InstructionSearch(c.word);
    EXPECT_EQ(found.pos, c.code - 1);
    EXPECT_STREQ(found.word, c.replaced);
    if (c.pushBack) {
      EXPECT_STREQ(found.pushBack, c.pushBack);
    } else {
      EXPECT_EQ(found.pushBack, nullptr);
    }
  }
  EXPECT_EQ(kAliasCount, 12);
}

TEST(ParamTable, ListsMatchTheListing) {
  struct Case {
    int code;
    std::initializer_list<ETYPECODE> types;
  };
  const Case cases[] = {
      {kInstrNew, {argtype::kRestOfLine}},
      {kInstrSet,
       {argtype::kSeriesRealNew, argtype::kStartEndPair, argtype::kEqualsSign,
        argtype::kRealFormula}},
      {kInstrGroup, {420, 421, 424, 49}},
      {kInstrUpdate, {414, 426, 426, 426, 426, 426, 426}},
      {kInstrCvmodel, {17, 446, 446}},
      {kInstrEndReset, {414}},
      {kInstrDsge, {421, 24, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const INSTRDATA& r = instrData[c.code - 1];
    ASSERT_EQ(r.parameterCount, int64_t(c.types.size()));
    int64_t i = r.parameterIndex;
    for (ETYPECODE t : c.types) EXPECT_EQ(ParamData[i++], t);
  }
  EXPECT_EQ(ParamData[0], argtype::kRestOfLine);
  EXPECT_EQ(ParamData[kParamDataWords - 1], argtype::kReal);
  // Instructions without parameters, as the listing names them.
  for (int code : {1, 22, 38, 60, 73, 81, 82, 173, 178, 179})
    EXPECT_EQ(instrData[code - 1].parameterCount, 0) << code;
}

}  // namespace
}  // namespace zota
