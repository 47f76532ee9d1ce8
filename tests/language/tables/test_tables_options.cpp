// The option tables: totals, the integrity of the records and their name references, records
// checked against the published listing, and the option synonyms.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "language/tables/instruction_table.h"
#include "language/tables/option_table.h"

namespace zota {
namespace {

std::string Name(int64_t index) {
  return std::string(OptionAbbrs[index], strnlen(OptionAbbrs[index], 8));
}

// The option records of one instruction, in slot order.
std::vector<const int64_t*> Records(int code) {
  std::vector<const int64_t*> out;
  const INSTRDATA& row = instrData[code - 1];
  const int64_t* rec = &OptionData[row.optionIndex];
  for (int64_t k = 0; k < row.optionCount; ++k, rec += OptionRecordLength(rec)) out.push_back(rec);
  return out;
}

// The record spelled as the listing writes it: NAME, NAME+, NAME=2, NAME:t, NAME:t=v,
// NAME(C1*|C2).
std::string Spell(const int64_t* rec) {
  std::string s = Name(rec[kOptionNameWord]);
  const int64_t kind = rec[kOptionKindWord], def = rec[kOptionDefaultWord];
  if (kind == kOptionSwitch) return s + (def == 1 ? "+" : def == 2 ? "=2" : "");
  if (kind > 0) return s + ":" + std::to_string(kind) + (def ? "=" + std::to_string(def) : "");
  s += "(";
  for (int64_t c = 0; c < -kind; ++c) {
    s += (c ? "|" : "") + Name(rec[kOptionFirstChoiceWord + c]);
    if (c + 1 == def) s += "*";
  }
  return s + ")";
}

TEST(OptionTable, NamesAreDistinctWellFormedAndAllUsed) {
  std::set<std::string> names;
  for (int i = 0; i < kOptionAbbrCount; ++i) {
    const std::string n = Name(i);
    EXPECT_TRUE(n.size() >= 1 && n.size() <= 3) << i;
    for (char ch : n) EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) << n;
    for (int pad = int(n.size()); pad < 8; ++pad) EXPECT_EQ(OptionAbbrs[i][pad], 0) << n;
    names.insert(n);
  }
  EXPECT_EQ(names.size(), 591u);

  std::vector<int> uses(kOptionAbbrCount);
  int maxOptions = 0;
  for (int code = 1; code <= numberOfInstructions; ++code) {
    const auto records = Records(code);
    maxOptions = std::max(maxOptions, int(records.size()));
    for (const int64_t* rec : records) {
      const int64_t kind = rec[kOptionKindWord], def = rec[kOptionDefaultWord];
      ASSERT_TRUE(rec[kOptionNameWord] >= 0 && rec[kOptionNameWord] < kOptionAbbrCount);
      ++uses[rec[kOptionNameWord]];
      if (kind < 0) {
        EXPECT_TRUE(def >= 0 && def <= -kind) << code;
        for (int64_t c = 0; c < -kind; ++c) {
          ASSERT_TRUE(rec[kOptionFirstChoiceWord + c] >= 0 &&
                      rec[kOptionFirstChoiceWord + c] < kOptionAbbrCount);
          ++uses[rec[kOptionFirstChoiceWord + c]];
        }
      } else if (kind == kOptionSwitch) {
        EXPECT_TRUE(def >= 0 && def <= kSwitchUndecided) << code;
      } else {
        EXPECT_LE(kind, 475) << code;  // a fixed type code
      }
    }
  }
  for (int i = 0; i < kOptionAbbrCount; ++i) EXPECT_GT(uses[i], 0) << Name(i);
  EXPECT_EQ(maxOptions, 60);
}

TEST(OptionTable, RecordsMatchTheListing) {
  struct Case {
    int code;
    int slot;
    const char* spelled;
  };
  const Case cases[] = {
      {kInstrDisplay, 0, "STO:413"},
      {kInstrDisplay, 3, "DEL(NON*|TAB|COM|SEM)"},
      {kInstrDisplay, 4, "WID:1"},
      {kInstrSet, 4, "PAN+"},
      {kInstrFind, 3, "ITE:1=100"},
      {kInstrFind, 4, "MET(SIM*|GEN|BFG|ANN|GA|CG|EVA|GRI)"},
      {kInstrCalendar, 5, "7"},
      {kInstrCalendar, 16, "SAV:427"},
      {kInstrInfobox, 4, "CUR:1=-32766"},
      {kInstrEquation, 0, "CON=2"},
      {kInstrLinreg, 16, "LWI(NEW|BAR|DAM|PAR|QUA|FLA|PAN|WHI|HC1|HC2)"},
      {kInstrLinreg, 42, "HC1"},
      {kInstrStwise, 9, "FOR:1"},
      {kInstrStwise, 20, "FOR(F|CHI)"},
      {kInstrGarch, 0, "PRI+"},
      {kInstrGarch, 59, "TES:15"},
      {kInstrX11, 2, "DEC:1=-1"},
      {kInstrDlm, 59, "FMI:473"},
      {kInstrDsge, 0, "MOD:7"},
      {kInstrDsge, 19, "XSS:419"},
  };
  for (const Case& c : cases) {
    const auto records = Records(c.code);
    ASSERT_LT(c.slot, int(records.size())) << c.code;
    EXPECT_EQ(Spell(records[c.slot]), c.spelled) << c.code << " slot " << c.slot;
  }
}

TEST(OptionTable, OnlyEquationHasAnUndecidedSwitch) {
  int undecided = 0;
  for (int code = 1; code <= numberOfInstructions; ++code) {
    for (const int64_t* rec : Records(code)) {
      if (rec[kOptionKindWord] == kOptionSwitch && rec[kOptionDefaultWord] == kSwitchUndecided) {
        EXPECT_EQ(code, kInstrEquation);
        ++undecided;
      }
    }
  }
  EXPECT_EQ(undecided, 1);
}

TEST(OptionSubs, RowsAreUniqueAndNameTheirInstructions) {
  ASSERT_EQ(kOptionSubCount, 41);
  for (int i = 0; i < kOptionSubCount; ++i) {
    const OPTIONSUB& s = OptionSubs[i];
    ASSERT_TRUE(s.instruction >= 1 && s.instruction <= numberOfInstructions);
    EXPECT_GT(instrData[s.instruction - 1].optionCount, 0) << s.instruction;
    for (int j = 0; j < i; ++j) {
      EXPECT_FALSE(OptionSubs[j].instruction == s.instruction &&
                   std::strcmp(OptionSubs[j].oldWord, s.oldWord) == 0);
    }
  }
  EXPECT_EQ(OptionSubs[0].instruction, kInstrAccumulate);
  EXPECT_EQ(OptionSubs[kOptionSubCount - 1].instruction, kInstrTest);
}

TEST(OptionSubs, SubstituteByInstructionAndThreeLetters) {
  struct Case {
    int code;
    const char* word;
    const char* replaced;  // null: no synonym
  };
  const Case cases[] = {
      {kInstrCalendar, "WEEKLY", "W"},  {kInstrCalendar, "SEVENDAY", "7"},
      {kInstrCalendar, "YEAR", "YPP"},  {kInstrCorrelate, "CORRS", "RES"},
      {kInstrImpulse, "DECOMP", "FAC"}, {kInstrImpulse, "STA", "FRO"},
      {kInstrTest, "WHOLE", "ALL"},     {kInstrSur, "ISIGMA", "CV"},
      {kInstrCalendar, "XYZ", nullptr}, {kInstrLinreg, "WEEKLY", nullptr},
      {kInstrCalendar, "WE", nullptr},
  };
  for (const Case& c : cases) {
    const char* got = OptionSubstitute(c.code, c.word);
    if (c.replaced) {
      ASSERT_NE(got, nullptr) << c.word;
      EXPECT_STREQ(got, c.replaced);
    } else {
      EXPECT_EQ(got, nullptr) << c.word;
    }
  }
}

}  // namespace
}  // namespace zota
