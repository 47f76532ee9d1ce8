// Cards compiled into program code: a -13 block after the instruction cell, read from the
// running compiled source or, when that source has none, from the enclosing one, whose code
// position then moves past the block.
#include <gtest/gtest.h>

#include <vector>

#include "frontend_test_support.h"
#include "language/code/coding.h"
#include "language/tables/option_table.h"
#include "language/code/program_code.h"
#include "language/frontend/supp_cards.h"

namespace zota {
namespace {

using testing::RaiseOf;

// Program code whose first cells are the words given: an 8-word header, the cells, then an
// empty data area.
ECoding* CodeWith(const std::vector<int64_t>& cells) {
  ECoding* code = ECoding::Create(64, kLocked);
  const int64_t dataArea = kCodeHeaderWords + int64_t(cells.size());
  code->Insert(8, 1, kCodeHeaderWords, dataArea, 0, 0, 0, 0, 0);
  code->InsertWords(long(cells.size()), cells.data());
  code->Insert(3, 0, 0, 0);
  return code;
}

// A card of two fields: the expression 7, then an absent field.
std::vector<int64_t> SevenAndAbsent() {
  const std::vector<int64_t> seven = {11, 8, 0, 0, 0, 0, 4, 7, 0, 6, 2};
  std::vector<int64_t> card = {kCellSupplementary, 0, 2};
  card.insert(card.end(), seven.begin(), seven.end());
  card.push_back(0);
  card[1] = int64_t(card.size());
  return card;
}

// A stack of compiled sources of its own for the test.
class CompiledCards : public ::testing::Test {
 protected:
  void SetUp() override {
    savedExec_ = execmode;
    savedMode_ = ExecMode;
    execmode = new (kLocked) EExecute;
  }
  void TearDown() override {
    execmode->Clear();
    delete execmode;
    execmode = savedExec_;
    // The blocks of the sources just cleared are gone: nothing may stay current on them.
    sourceCurrentOptions = nullptr;
    sourceCurrentParams = nullptr;
    ExecMode = savedMode_;
    for (ECoding* code : codes_) delete code;
  }
  ECompiledSource* Push(const std::vector<int64_t>& cells) {
    codes_.push_back(CodeWith(cells));
    execmode->PushExec(codes_.back());
    return static_cast<ECompiledSource*>(execmode->top);
  }

  testing::FrontEndMessages messages_;

 private:
  EExecute* savedExec_ = nullptr;
  int16_t savedMode_ = 0;
  std::vector<ECoding*> codes_;
};

TEST_F(CompiledCards, ValuesOfTheRunningSourcesCard) {
  ZOTA_NEEDS_EVALUATOR();
  std::vector<int64_t> cells = SevenAndAbsent();
  const int64_t length = cells[1];
  cells.push_back(kCellReturn);
  ECompiledSource* source = Push(cells);
  long count = 0;
  const int64_t* values = nullptr;
  ASSERT_EQ(RaiseOf([&] {
              values = static_cast<const int64_t*>(
                  SuppCardStandard(argtype::kIntegerElements, 0, &count, TRUE));
            }).number,
            -1);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(values[0], 7);
  EXPECT_EQ(values[1], 0);
  EXPECT_EQ(ExecuteCode - source->base, kCodeHeaderWords + length);
}

TEST_F(CompiledCards, AnAbsentFieldOfAListThatIsNotIntegerIs704) {
  ZOTA_NEEDS_EVALUATOR();
  Push(SevenAndAbsent());
  EXPECT_EQ(RaiseOf([] { SuppCardStandard(argtype::kRealElements, 0, nullptr, TRUE); }).number,
            704);
}

// The procedure's instruction has no card after it: the card after the call in the calling
// block is used, and the caller's code goes on after it.
TEST_F(CompiledCards, AnEnclosingSourcesCardIsTakenAndSkipped) {
  ZOTA_NEEDS_EVALUATOR();
  std::vector<int64_t> outer = SevenAndAbsent();
  const int64_t length = outer[1];
  outer.push_back(kCellReturn);
  ECompiledSource* caller = Push(outer);
  ECompiledSource* procedure = Push({kCellReturn});
  const ETYPECODE templ[] = {kTypeReal, kTypeInteger, kTypeInteger, 0};
  int64_t values[3];
  ETYPECODE types[3];
  ASSERT_EQ(RaiseOf([&] { SuppCardTemplate(0, templ, values, types); }).number, -1);
  EXPECT_EQ(types[0], kTypeReal);
  EXPECT_EQ(*reinterpret_cast<const double*>(values[0]), 7.0);
  EXPECT_EQ(types[1], 0);
  EXPECT_EQ(types[2], 0);  // no field left
  EXPECT_EQ(caller->position - caller->base, kCodeHeaderWords + length);
  EXPECT_EQ(execmode->top, procedure);
  EXPECT_EQ(ExecuteBase, procedure->base);  // the running source is current again
}

}  // namespace
}  // namespace zota
