// The handler interface over hand-filled slots: what is given and what is defaulted, the
// typed reads with their fallbacks, and the argument errors' numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/raised_error.h"
#include "language/frontend/handler_args.h"
#include "language/types/type_table.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"

namespace zota {
namespace {

// Puts a test's own slots in place of the current instruction's.
class HandlerArgs : public ::testing::Test {
 protected:
  void SetUp() override {
    savedOptions_ = CurrentOptions;
    savedParms_ = CurrentParms;
    savedCount_ = numberParms;
    CurrentOptions = options_;
    CurrentParms = parms_;
    numberParms = 0;
  }
  void TearDown() override {
    CurrentOptions = savedOptions_;
    CurrentParms = savedParms_;
    numberParms = savedCount_;
  }

  OPTIONSLOT options_[4] = {};
  PARMSLOT parms_[8] = {};

 private:
  OPTIONSLOT* savedOptions_ = nullptr;
  PARMSLOT* savedParms_ = nullptr;
  long savedCount_ = 0;
};

TEST_F(HandlerArgs, OptionsReadTheValueInForceAndTellWhetherItWasWritten) {
  double real = 2.5;
  char text[] = "OUT";
  options_[0].integer = 3;  // a default choice, not written
  options_[1].object = &real;
  options_[1].given = 1;
  options_[2].object = text;
  EXPECT_FALSE(OptionGiven(0));
  EXPECT_EQ(OptionInteger(0), 3);
  EXPECT_TRUE(OptionGiven(1));
  EXPECT_EQ(OptionReal(1, -1), 2.5);
  EXPECT_EQ(OptionReal(3, -1), -1);
  EXPECT_STREQ(OptionText(2), "OUT");
  EXPECT_EQ(OptionText(3), nullptr);

  CurrentOptions = nullptr;  // an instruction without options
  EXPECT_FALSE(OptionGiven(0));
  EXPECT_EQ(OptionInteger(0), 0);
  EXPECT_EQ(OptionText(0), nullptr);
}

TEST_F(HandlerArgs, ParametersWithTheirFallbacks) {
  const double half = 0.5;
  char text[] = "file.prg";
  numberParms = 5;
  parms_[1].type = kTypeInteger;
  parms_[1].integer = 7;
  parms_[2].type = kTypeReal;
  std::memcpy(&parms_[2].integer, &half, sizeof half);
  parms_[3].type = kTypeString;
  parms_[3].object = text;
  parms_[4].type = kTypeSeriesReal;
  parms_[4].object = SeriesNotGiven();  // the keyword TO
  // Slot 5 is empty, slot 6 lies past the parameters.
  parms_[6] = parms_[1];

  EXPECT_EQ(ParamCount(), 5);
  EXPECT_EQ(ParamInteger(1, -1), 7);
  EXPECT_EQ(ParamReal(1, -1), 7.0);
  EXPECT_EQ(ParamReal(2, -1), 0.5);
  EXPECT_STREQ(ParamText(3), "file.prg");
  EXPECT_EQ(ParamSeries(4), nullptr);
  EXPECT_TRUE(ParamGiven(4));
  for (long absent : {0L, 5L, 6L}) {
    EXPECT_FALSE(ParamGiven(absent)) << absent;
    EXPECT_EQ(ParamType(absent), 0) << absent;
    EXPECT_EQ(ParamInteger(absent, -1), -1) << absent;
    EXPECT_EQ(ParamText(absent), nullptr) << absent;
  }
  // An empty start and an end past the parameters are both left for the range to fill.
  const ParamEntries range = ParamRange(5);
  EXPECT_EQ(range.start, kEntryNotGiven);
  EXPECT_EQ(range.end, kEntryNotGiven);
}

TEST_F(HandlerArgs, LabelsLoseTheirPaddingAndStopAtSixteen) {
  numberParms = 3;
  parms_[1].type = kTypeLabel;
  std::memcpy(&parms_[1].object, "STOP1           ", 16);  // inline, blank-padded
  char longText[] = "ABCDEFGHIJKLMNOPQRSTU";
  parms_[2].type = kTypeString;
  parms_[2].object = longText;
  char label[17];
  ParamLabel(1, label);
  EXPECT_STREQ(label, "STOP1");
  ParamLabel(2, label);
  EXPECT_STREQ(label, "ABCDEFGHIJKLMNOP");
  ParamLabel(3, label);
  EXPECT_STREQ(label, "");
}

// A COMPLEX parameter lies in the slot's two value words; an option's type code says what
// an integer-or-array option was given.
TEST_F(HandlerArgs, ComplexParametersAndOptionTypes) {
  const double re = 1.5, im = -2.25;
  numberParms = 2;
  parms_[1].type = kTypeComplex;
  std::memcpy(&parms_[1].integer, &re, sizeof re);
  std::memcpy(&parms_[1].reserved, &im, sizeof im);
  parms_[2].type = kTypeInteger;
  parms_[2].integer = 4;
  const COMPLEX given = ParamComplex(1);
  EXPECT_EQ(given.re, 1.5);
  EXPECT_EQ(given.im, -2.25);
  for (long other : {2L, 3L}) {
    const COMPLEX none = ParamComplex(other);
    EXPECT_EQ(none.re, 0) << other;
    EXPECT_EQ(none.im, 0) << other;
  }
  options_[1].type = kTypeVectorInteger;
  EXPECT_EQ(OptionType(1), kTypeVectorInteger);
  EXPECT_EQ(OptionType(0), 0);
  CurrentOptions = nullptr;
  EXPECT_EQ(OptionType(1), 0);
}

TEST_F(HandlerArgs, ArgumentErrorsHaveOneNumberEach) {
  EXPECT_EQ(testing::RaisedError([] { ArgumentMissing("USERMENU", "id"); }), 403);
  EXPECT_EQ(testing::RaisedError([] { ArgumentNotOneOf("XYZ", "A,B"); }), 404);
  EXPECT_EQ(testing::RaisedError([] { ArgumentOutOfRange("length", -1, ">0"); }), 1502);
}

}  // namespace
}  // namespace zota
