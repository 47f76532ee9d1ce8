// Every text starts with the instruction's own line, which the card readers pass.
// Supplementary cards read live from program text: list cards with their count check,
// template cards with pair fields, the errors of both, and the CARDS substitution of a
// LIST (index values in the order written, and a card beyond the list).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend_test_support.h"
#include "instructions/program/list_instruction.h"
#include "language/tables/option_table.h"
#include "language/frontend/supp_cards.h"

namespace zota {
namespace {

using testing::InstructionScope;
using testing::RaiseOf;

constexpr ETYPECODE kRealList = argtype::kRealElements;
constexpr ETYPECODE kLabelList = 56;

struct ListCardCase {
  const char* text;
  ETYPECODE type;
  long n;
  LOGICAL noCheck;
  int64_t message;  // -1: none
  long count;       // values read
  const char* rest; // the next line, left unread
};

class ListCard : public ::testing::TestWithParam<ListCardCase> {
 protected:
  testing::FrontEndMessages messages_;
};

TEST_P(ListCard, ReadsAbsentValuesOrReports) {
  const ListCardCase& c = GetParam();
  const std::string text = std::string("LINREG y\n") + c.text;
  InstructionScope scope(text.c_str());
  long count = -1;
  const void* values = nullptr;
  const testing::Raised raised =
      RaiseOf([&] { values = SuppCardStandard(c.type, c.n, &count, c.noCheck); });
  ASSERT_EQ(raised.number, c.message) << c.text << " " << raised.text;
  if (c.message != -1) return;
  EXPECT_EQ(count, c.count) << c.text;
  for (long i = 0; i < count; ++i) EXPECT_EQ(static_cast<const int64_t*>(values)[i], 0);
  std::string next;
  StringSource& source = scope.Source();
  source.hold = FALSE;
  source.CharGetNext();  // the end of the card's line
  for (int16_t ch = source.CharGetNext(); ch > 0 && ch != kCharNewline; ch = source.CharGetNext())
    next += char(ch);
  EXPECT_EQ(next, c.rest) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListCard,
    ::testing::Values(
        ListCardCase{"# * * *\nHALT\n", kRealList, 3, FALSE, -1, 3, "HALT"},
        ListCardCase{"\n* a note\n\n/* and a block */\n#* *\nHALT\n", kRealList, 0, TRUE, -1, 2,
                     "HALT"},
        ListCardCase{"# * * * *\nHALT\n", kRealList, 2, TRUE, -1, 2, "HALT"},
        ListCardCase{"# * *\n", kRealList, 3, FALSE, 703, 0, ""},
        ListCardCase{"#\n", kRealList, 1, FALSE, 703, 0, ""},
        ListCardCase{"# * *\n", kLabelList, 0, TRUE, 705, 0, ""},
        ListCardCase{"HALT\n", kRealList, 0, TRUE, 701, 0, ""},
        ListCardCase{"CARDS * *\n", kRealList, 0, TRUE, 701, 0, ""}));

TEST(ListCardCount, MoreValuesThanAskedIsAWarningAndAllAreKept) {
  testing::FrontEndMessages messages;
  InstructionScope scope("LINREG y\n# * * * *\n");
  long count = 0;
  const testing::Raised raised = RaiseOf([&] { SuppCardStandard(kRealList, 0, &count, FALSE); });
  EXPECT_EQ(raised.number, -1);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(ErrorCode, 703);
}

// A pair field takes two entries: "/" leaves both absent, a start without its end is 402,
// and a card that ends early leaves the remaining entries absent.
TEST(TemplateCard, PairsAndEarlyEnds) {
  testing::FrontEndMessages messages;
  const ETYPECODE templ[] = {argtype::kStartEndPair, kTypeReal, kTypeInteger, 0};
  struct Case {
    const char* text;
    int64_t message;
  } cases[] = {{"# / * *\n", -1}, {"#\n", -1}, {"# /\n", -1}, {"# * \n", 402}, {"HALT\n", 701}};
  for (const Case& c : cases) {
    const std::string text = std::string("SUR\n") + c.text;
    InstructionScope scope(text.c_str());
    int64_t values[4] = {9, 9, 9, 9};
    ETYPECODE types[4] = {9, 9, 9, 9};
    const testing::Raised raised = RaiseOf([&] { SuppCardTemplate(0, templ, values, types); });
    ASSERT_EQ(raised.number, c.message) << c.text;
    if (c.message != -1) continue;
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(types[j], 0) << c.text << j;
      EXPECT_EQ(values[j], 0) << c.text << j;
    }
  }
}

// A list in force: the index variable takes the list's values in the order written, one per
// card of the instruction, and a card beyond the list is 707 with its number and the length.
TEST(CardsSubstitution, IndexTakesTheListValuesInTurn) {
  testing::FrontEndMessages messages;
  InstructionScope scope("SUR\nCARDS * /\nHALT\n");
  int64_t index = 0;
  int64_t listed[] = {5, 2, 9};
  int64_t* savedValues = ListValues;
  ListValues = listed;
  ListLength = 3;
  ListIndex = &index;
  const ETYPECODE templ[] = {kTypeReal, argtype::kStartEndPair, 0};
  int64_t values[3];
  ETYPECODE types[3];
  std::vector<int64_t> seen;
  for (long card = 0; card < 3; ++card) {
    const testing::Raised raised = RaiseOf([&] { SuppCardTemplate(card, templ, values, types); });
    ASSERT_EQ(raised.number, -1) << card;
    seen.push_back(index);
    EXPECT_EQ(types[0], 0);
    EXPECT_EQ(types[1], 0);
    EXPECT_EQ(types[2], 0);
  }
  EXPECT_EQ(seen, (std::vector<int64_t>{5, 2, 9}));
  const testing::Raised beyond = RaiseOf([&] { SuppCardTemplate(3, templ, values, types); });
  EXPECT_EQ(beyond.number, 707);
  EXPECT_EQ(beyond.text, "707 4|3");
  // The next instruction looks for its own card again.
  const testing::Raised next = RaiseOf([&] { SuppCardTemplate(0, templ, values, types); });
  EXPECT_EQ(next.number, 701);
  ListIndex = nullptr;
  const testing::Raised noList = RaiseOf([&] {
    StringSource& source = scope.Source();
    source.CharPushBackText("SUR\nCARDS *\n");
    SuppCardTemplate(0, templ, values, types);
  });
  EXPECT_EQ(noList.number, 706);
  ListValues = savedValues;
  ListLength = 0;
}

TEST(ListInstructionText, NothingAfterTheWordIsIncomplete) {
  testing::FrontEndMessages messages;
  InstructionScope scope("\n");
  const testing::Raised raised = RaiseOf([] { ListInstruction(); });
  EXPECT_EQ(raised.number, 303);
  EXPECT_EQ(raised.text, "303 LIST index = list of values");
  EXPECT_EQ(ListIndex, nullptr);
}

}  // namespace
}  // namespace zota
