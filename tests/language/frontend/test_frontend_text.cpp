// The front end on program text with expressions: LIST and CARDS, list cards of numbers,
// SMPL written as text. Skipped until the expression parser and the evaluator are built.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "functions/function_registry.h"
#include "base/file_folders.h"
#include "frontend_test_support.h"
#include "language/interpreter/control_loop.h"
#include "language/interpreter/dispatch.h"
#include "language/code/instruction_slots.h"
#include "language/tables/instruction_table.h"
#include "language/tables/option_table.h"
#include "language/workspace/range.h"
#include "language/interpreter/reinitialize.h"
#include "language/frontend/supp_cards.h"

namespace zota {
namespace {

std::vector<int64_t> cardValues;
std::vector<double> realValues;
int cardsToRead = 3;

// Reads cardsToRead template cards of one INTEGER field each.
void ReadIntegerCards() {
  const ETYPECODE templ[] = {kTypeInteger, 0};
  for (long card = 0; card < cardsToRead; ++card) {
    int64_t value = 0;
    ETYPECODE type = 0;
    SuppCardTemplate(card, templ, &value, &type);
    cardValues.push_back(type == 0 ? -1 : value);
  }
}

void ReadRealList() {
  long count = 0;
  const auto* values =
      static_cast<const double*>(SuppCardStandard(argtype::kRealElements, 0, &count, TRUE));
  realValues.assign(values, values + count);
}

class FrontEndText : public ::testing::Test {
 protected:
  void SetUp() override {
    Reinitialize(TRUE);
    StringSource empty("");
    ZOTAControlLoop(empty);  // a first run; ours replace two of the built handlers
    InstallBuiltinFunctions();
    for (int16_t code : kReplaced) saved_.push_back(RegisteredInstruction(code));
    RegisterInstruction(kInstrSur, ReadIntegerCards);
    RegisterInstruction(kInstrLinreg, ReadRealList);
    cardValues.clear();
    realValues.clear();
    cardsToRead = 3;
  }
  void TearDown() override {
    for (size_t i = 0; i < std::size(kReplaced); ++i) RegisterInstruction(kReplaced[i], saved_[i]);
    GlobalSMPLDefaults();
    StandardEnd = kEntryNotGiven;
    hadError = 0;
  }
  // Runs text as a batch program; the number of the message that ended it, or -1.
  int64_t Run(const char* text) {
    const int16_t savedInteractive = Interactive();
    Interactive() = 0;
    hadError = 0;
    ErrorCode = 0;
    StringSource source(text);
    ZOTAControlLoop(source);
    Interactive() = savedInteractive;
    return hadError ? ErrorCode : -1;
  }

  testing::FrontEndMessages messages_;

 private:
  static constexpr int16_t kReplaced[] = {kInstrSur, kInstrLinreg, kInstrInstruments,
                                          kInstrSstat};
  std::vector<InstructionHandler> saved_;
};

TEST_F(FrontEndText, CardsTakeTheListValuesInTheOrderWritten) {
  ZOTA_NEEDS_EXPRESSIONS();
  ASSERT_EQ(Run("LIST i = 1 TO 3\nSUR\nCARDS i*10\n"), -1);
  EXPECT_EQ(cardValues, (std::vector<int64_t>{10, 20, 30}));
  cardValues.clear();
  ASSERT_EQ(Run("LIST i = 5 2 9\nSUR\nCARDS i\n"), -1);
  EXPECT_EQ(cardValues, (std::vector<int64_t>{5, 2, 9}));
}

TEST_F(FrontEndText, AFourthCardOfAThreeItemListIs707) {
  ZOTA_NEEDS_EXPRESSIONS();
  cardsToRead = 4;
  EXPECT_EQ(Run("LIST i = 1 TO 3\nSUR\nCARDS i\nHALT\n"), 707);
  EXPECT_EQ(cardValues, (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(FrontEndText, OrdinaryCardsStillWorkAfterASubstitution) {
  ZOTA_NEEDS_EXPRESSIONS();
  cardsToRead = 2;
  ASSERT_EQ(Run("LIST i = 1 2\nSUR\nCARDS i\nSUR\n# 7\n# 8\n"), -1);
  EXPECT_EQ(cardValues, (std::vector<int64_t>{1, 2, 7, 8}));
}

TEST_F(FrontEndText, ListCardsHoldTheirNumbers) {
  ZOTA_NEEDS_EXPRESSIONS();
  ASSERT_EQ(Run("LINREG\n* the card follows\n# 1 2.5 -3\n"), -1);
  EXPECT_EQ(realValues, (std::vector<double>{1.0, 2.5, -3.0}));
}

std::vector<int64_t> listed;

void RecordIntegerParameters() {
  listed.clear();
  for (long i = 1; i <= numberParms; ++i) listed.push_back(CurrentParms[i].integer);
}

// A repeated list: each field one slot, and a value standing for several values (an
// INTEGER vector) one slot per element.
TEST_F(FrontEndText, RepeatedListsSpreadSeveralValues) {
  ZOTA_NEEDS_EXPRESSIONS();
  RegisterInstruction(kInstrInstruments, RecordIntegerParameters);
  EXPECT_EQ(Run("INSTRUMENTS 4 5 6\n"), -1);
  EXPECT_EQ(listed, (std::vector<int64_t>{4, 5, 6}));
  EXPECT_EQ(Run("INSTRUMENTS 1 ||7,8,9|| 2\n"), -1);
  EXPECT_EQ(listed, (std::vector<int64_t>{1, 7, 8, 9, 2}));
}

std::vector<int64_t> attached;

void RecordAttachments() {
  attached.clear();
  for (long i = 1; i <= numberParms; ++i) attached.push_back(CurrentParms[i].hasResult != 0);
}

// An element list: an element may carry a value after ">>"; the others carry none.
TEST_F(FrontEndText, ElementsCarryTheirAttachedValues) {
  ZOTA_NEEDS_EXPRESSIONS();
  RegisterInstruction(kInstrSstat, RecordAttachments);
  EXPECT_EQ(Run("SSTAT / 1+1>>R 3 4>> *\n"), -1) << ErrorCode;
  EXPECT_EQ(attached, (std::vector<int64_t>{0, 0, 1, 0, 0}));
}

TEST_F(FrontEndText, SmplTakesItsRangeFromText) {
  ZOTA_NEEDS_EXPRESSIONS();
  StandardEnd = 100;
  ASSERT_EQ(Run("SMPL 10 50\n"), -1);
  EXPECT_EQ(HaveGlobalSMPL, 1);
  EXPECT_EQ(Held(GlobalSMPL).start, 10);
  EXPECT_EQ(Held(GlobalSMPL).end, 50);
  ASSERT_EQ(Run("SMPL\n"), -1);
  EXPECT_EQ(HaveGlobalSMPL, 0);
}

// The formula is tried at every entry of 1 .. the default length; entries where it is zero
// or missing are left out.
TEST_F(FrontEndText, SmplFormulaSkipsZeroAndMissingEntries) {
  ZOTA_NEEDS_EXPRESSIONS();
  StandardEnd = 6;
  ASSERT_EQ(Run("SMPL(SER=%IF(T==2,0,%IF(T==4,%NA,1)))\n"), -1) << ErrorCode;
  EXPECT_EQ(HaveGlobalSMPL, 1);
  ASSERT_NE(Held(GlobalSMPL).smplList, nullptr);
  std::vector<long> list;
  for (const long* p = Held(GlobalSMPL).smplList; *p != 0; ++p) list.push_back(*p);
  EXPECT_EQ(list, (std::vector<long>{2, 4}));
}

}  // namespace
}  // namespace zota
