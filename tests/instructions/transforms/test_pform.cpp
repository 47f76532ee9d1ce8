// PFORM run as programs: series lists either way, stacked data by identifiers (against the
// grouped cumulative count of reference/pform_stacked.R), transposed blocks and repetition.
#include "instructions/transforms/transform_test_support.h"

namespace zota::test {
namespace {

using PForm = TransformFileProgram;

// By default the series are laid end to end, so entry 11 is B's first value, 101. INP=TIM
// interleaves them by period instead, and %NOBS and %NGROUP trade places, from 10 and 3 to 3 and
// 10.
TEST_F(PForm, SeriesListEitherWay) {
  const std::string data = "SET A 1 10 = T\nSET B 1 10 = 100+T\nSET C 1 10 = 200+T\n";
  RunText(data + "PFORM X\n# A B C\n");
  EXPECT_EQ(ErrorCode, 0);
  ExpectValues(Values("X", 9, 12), {9, 10, 101, 102});
  ExpectValues(Values("X", 30, 30), {210});
  EXPECT_EQ(Integer("%NOBS"), 10);
  EXPECT_EQ(Integer("%NGROUP"), 3);
  const std::string byPeriod = RunText(data + "PFORM(INP=TIM) Y\n# A B C\n");
  EXPECT_EQ(ErrorCode, 0) << byPeriod;
  ExpectValues(Values("Y", 1, 4), {1, 101, 201, 2});
  EXPECT_EQ(Integer("%NOBS"), 3);
  EXPECT_EQ(Integer("%NGROUP"), 10);
  // A series without data warns and leaves its block missing.
  const std::string out = RunText(data + "SET E 1 2 = %NA\nPFORM Z 1 10\n# A E\n");
  EXPECT_NE(out.find("Empty range for series E"), std::string::npos) << out;
  // Entry 10 is the last of A. Entries 11 and 12 open the block reserved for E, which is kept
  // although E has no values.
  ExpectValues(Values("Z", 10, 12), {10, kNA, kNA});
}

TEST_F(PForm, StackedByIdentifiers) {
  RunText(SetLines("ID", {7, 7, 3, 3, 3}) + "SET V 1 5 = T*10\nPFORM(IND=ID) P\n# V\n");
  EXPECT_EQ(ErrorCode, 0);
  // Groups come out in ascending order of identifier, so 3 precedes 7, and rows keep their order
  // within a group. Blocks are as long as the largest group, so the two values of 7 are padded
  // with one missing.
  ExpectValues(Values("P", 1, 6), {30, 40, 50, 10, 20, kNA});
  EXPECT_EQ(Integer("%NOBS"), 3);
  EXPECT_EQ(Integer("%NGROUP"), 2);

  const std::vector<double> ids = {5, 12, 12, 12, 5, 12, 8, 8, 5, 3, 5, 12, 3, 12};
  const std::vector<double> values = {-7.41, -4.81, 0.99, -2.12, -2.47, 0.02, 7.41,
                                      -2.75, 0.78,  -0.72, -4.74, -5.44, 2.22, 5.93};
  RunText(SetLines("ID", ids) + SetLines("V", values) + "PFORM(IND=ID) P\n# V\n");
  // Identifier 12 occurs six times, the most of the four, so the result takes 4 * 6 = 24 entries
  // and the block of 12 alone has no padding.
  EXPECT_EQ(Integer("%NOBS"), 6);
  EXPECT_EQ(Integer("%NGROUP"), 4);
  ExpectValues(Values("P", 1, 24),
               {-0.72, 2.22, kNA,  kNA,   kNA,   kNA,  -7.41, -2.47, 0.78, -4.74, kNA,  kNA,
                7.41,  -2.75, kNA, kNA,   kNA,   kNA,  -4.81, 0.99,  -2.12, 0.02, -5.44, 5.93});

  // Individual and time identifiers together; a repeated pair keeps the later value.
  RunText("CLEAR(ALL)\n" + SetLines("ID", {2, 1, 2, 1, 2}) + SetLines("TM", {20, 10, 10, 30, 20}) +
      "SET V 1 5 = T\nPFORM(IND=ID,TIM=TM) Q\n# V\n");
  EXPECT_EQ(Integer("%NOBS"), 3);
  EXPECT_EQ(Integer("%NGROUP"), 2);
  // The time identifiers 10, 20 and 30 make three slots per individual. Individual 1 has nothing
  // at 20 and individual 2 nothing at 30; the pair (2, 20) occurs in rows 1 and 5 and keeps 5.
  ExpectValues(Values("Q", 1, 6), {2, kNA, 4, 3, 5, kNA});
}

TEST_F(PForm, TransposeRepeatAndRefusals) {
  RunText("SET X 1 8 = T\nPFORM(TRA,BLO=4) Y\n# X\n");
  EXPECT_EQ(ErrorCode, 0);
  // The input is read as two blocks of four, 1..4 and 5..8, and the output takes the first of
  // both, then the second of both, and so on.
  ExpectValues(Values("Y", 1, 8), {1, 5, 2, 6, 3, 7, 4, 8});
  EXPECT_EQ(Integer("%NOBS"), 2);
  EXPECT_EQ(Integer("%NGROUP"), 4);
  // The target may be the input itself.
  RunText("PFORM(TRA,BLO=4) X\n# X\n");
  // Writing directly into X would put 5 in entry 2 before its old value 2 was read for entry 3, so
  // the result depends on the source values being kept until they are used.
  ExpectValues(Values("X", 1, 8), {1, 5, 2, 6, 3, 7, 4, 8});

  RunText("CALENDAR(PANELOBS=5) 2000\nALLOCATE 15\nSET S 1 5 = T*T\nPFORM(REP,INP=TIM) R 1 5\n# S\n");
  EXPECT_EQ(ErrorCode, 0);
  // Fifteen entries at five per individual make three individuals, and with INP=TIM each receives
  // the whole run of five squares.
  ExpectValues(Values("R", 1, 15), {1, 4, 9, 16, 25, 1, 4, 9, 16, 25, 1, 4, 9, 16, 25});
  RunText("PFORM(REP) R 1 5\n# S\n");
  // Without INP=TIM an input entry belongs to an individual and is repeated over its five periods.
  // Three individuals use up only 1, 4 and 9 of the five values.
  ExpectValues(Values("R", 1, 15), {1, 1, 1, 1, 1, 4, 4, 4, 4, 4, 9, 9, 9, 9, 9});
  EXPECT_EQ(Integer("%NOBS"), 5);
  EXPECT_EQ(Integer("%NGROUP"), 3);

  // Refused in turn are a block length of 0, a transpose of two series, a repeat under a calendar
  // without a panel, and a time vector that has no dimensions.
  const struct {
    const char* program;
    int code;
  } cases[] = {
      {"PFORM(TRA,BLO=0) Y\n# X\n", 1502},
      {"PFORM(TRA,BLO=4) Y\n# X X\n", 703},
      {"CALENDAR(A) 2000\nPFORM(REP) Y\n# X\n", 210},
      {"DECLARE VECTOR TV\nSET ID 1 8 = 1\nPFORM(IND=ID,TIM=ID,TIN=TV) Y\n# X\n", 601},
  };
  for (const auto& c : cases) {
    RunText(c.program);
    EXPECT_EQ(ErrorCode, c.code) << c.program;
  }
}

}  // namespace
}  // namespace zota::test
