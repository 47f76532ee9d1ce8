// The DISPLAY instruction around the line builder: HOL keeps the line for the next
// DISPLAY, STO stores it instead of writing, picture fields read from the line, and the
// state after a failing DISPLAY. Expression fields are tested with whole programs.
#include <cstring>
#include <string>
#include <vector>

#include "base/textsource.h"
#include "display_test_support.h"
#include "language/frontend/source_stack.h"
#include "language/tables/option_slots.h"
#include "language/workspace/string_object.h"

namespace zota::test {
namespace {

class DisplayInstructionTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    wdisplay.Reset();
    savedSource_ = EUnitSource::isource;
  }
  void TearDown() override {
    EUnitSource::isource = savedSource_;
    DisplayTest::TearDown();
  }
  // The working line DISPLAY keeps between instructions.
  static std::string Working() {
    DISPLAY::LineText text;
    return wdisplay.Text(text);
  }
  // Runs DISPLAY on the rest of a line with HOL and STO as given.
  int Run(const char* rest, bool hold, STRING* store) {
    options_.assign(kDisplayOptWidth + 1, OPTIONSLOT{});
    options_[kDisplayOptHold].integer = hold ? 1 : 0;
    options_[kDisplayOptStore].object = store;
    CurrentOptions = options_.data();
    StringSource source(rest);
    EUnitSource::isource = &source;
    return testing::RaisedError([] { DisplayInstruction(); });
  }

  std::vector<OPTIONSLOT> options_;
  TextSource* savedSource_ = nullptr;
  TempScope scope_;
};

TEST_F(DisplayInstructionTest, HeldLineIsContinuedAndStored) {
  wdisplay.PutString("first");
  ASSERT_EQ(Run("\n", true, nullptr), 0);
  EXPECT_EQ(Working(), "first");  // kept, not written
  ASSERT_EQ(Run("\n", true, nullptr), 0);  // held again, still one line
  STRING* text = STRING::Create(kTemporary);
  ASSERT_EQ(Run("\n", false, text), 0);
  EXPECT_STREQ(text->text, "first");
  EXPECT_TRUE(capture_.Text().empty());
  EXPECT_EQ(Working(), "");  // finished and reset
}

TEST_F(DisplayInstructionTest, PictureFieldsFromTheLine) {
  wdisplay.PutString("x");
  ASSERT_EQ(Run("#####.### *.#\n", true, nullptr), 0);
  EXPECT_EQ(wdisplay.pictureWidth, DISPLAY::kFreeWidth);
  EXPECT_EQ(wdisplay.pictureDecimals, 1);
  EXPECT_EQ(Run("##.#.#\n", false, nullptr), 1204);
  EXPECT_EQ(Working(), "");  // a failed DISPLAY leaves nothing to continue
}

}  // namespace
}  // namespace zota::test
