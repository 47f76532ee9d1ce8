// ENCODE run from program files: weighted sums of regressors at their lags, the encodings
// attached to the outputs, the series ENCODE makes and deletes, and the refusals.
#include "instructions/transforms/transform_test_support.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series_encoding.h"

namespace zota::test {
namespace {

using Encode = TransformFileProgram;

// After the two element assignments W is ||1,1|1,-1||, so with X = T and Y = T*T its rows give the
// sum X + Y and the difference X - Y. W stays in the workspace for later programs of the same
// test.
constexpr const char* kData =
    "SET X 1 6 = T\nSET Y 1 6 = T*T\nDECLARE RECT W C\nCOMPUTE W = ||1.0,1.0|-1.0,1.0||\n"
    "COMPUTE W(2,2) = -1.0\nCOMPUTE W(2,1) = 1.0\n";

// A row of the weight matrix makes one output and a column belongs to one regressor on the card.
// At T = 3 the outputs are 3 + 9 = 12 and 3 - 9 = -6.
TEST_F(Encode, SumsAndDifferences) {
  RunText(std::string(kData) + "ENCODE W / E1 E2\n# X Y\n");
  EXPECT_EQ(ErrorCode, 0) << output;
  ExpectValues(Values("E1", 1, 3), {2, 6, 12});
  ExpectValues(Values("E2", 1, 3), {0, -2, -6});
  // The encoding of E2 must hold the regressors in card order with the second row of W as weights.
  // Its created flag is 0 because the program named the output itself.
  const SERIESENCODING* e = SeriesEncoding(static_cast<SERIES*>(Global("E2")));
  ASSERT_NE(e, nullptr);
  ASSERT_EQ(e->count, 2);
  EXPECT_EQ(e->table[0].series, Global("X"));
  EXPECT_EQ(e->table[1].series, Global("Y"));
  EXPECT_EQ(e->weights[0], 1);
  EXPECT_EQ(e->weights[1], -1);
  EXPECT_EQ(e->created, 0);
  // The constant counts as 1; a lag moves the start.
  RunText(std::string(kData) +
          "DECLARE RECT V\nCOMPUTE V = ||2.0,3.0||\nENCODE V / F\n# CONSTANT X\n"
          "ENCODE V / G\n# CONSTANT X{1}\n");
  EXPECT_EQ(ErrorCode, 0) << output;
  ExpectValues(Values("F", 1, 2), {5, 8});
  // F is 2 + 3T. With X{1} the first entry has no lagged value and is missing, and 5 moves to
  // entry 2.
  ExpectValues(Values("G", 1, 3), {kNA, 5, 8});
  // The wrong shape is refused before anything is made.
  RunText(std::string(kData) + "DECLARE VECT[INTEGER] S\nCOMPUTE V = ||2.0,3.0,4.0||\n"
          "ENCODE(SCR=S) V\n# X Y\n");
  EXPECT_EQ(ErrorCode, 605);
  // V now has three columns for two regressors. S without data shows that the refusal came before
  // S was dimensioned.
  EXPECT_EQ(static_cast<MATRIX*>(Global("S"))->data, nullptr);
}

// Without named outputs ENCODE makes one series per row of W3 and puts their numbers in S. The
// numbers are consecutive, and GetHandle turns one back into its series.
TEST_F(Encode, MadeSeriesAreNamedAndCleared) {
  RunText(std::string(kData) + "DECLARE VECT[INTEGER] S\nDECLARE RECT W3\n"
          "COMPUTE W3 = ||1.0,0.0|0.0,1.0|1.0,1.0||\nENCODE(SCR=S) W3\n# X Y\n");
  EXPECT_EQ(ErrorCode, 0) << output;
  auto* s = static_cast<MATRIX*>(Global("S"));
  ASSERT_EQ(s->count, 3);
  const auto* numbers = static_cast<const int64_t*>(s->data);
  EXPECT_EQ(numbers[1], numbers[0] + 1);
  EXPECT_EQ(numbers[2], numbers[0] + 2);
  SERIES* third = SERIES::GetHandle(numbers[2]);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(std::string(third->name), "Encode(" + std::to_string(numbers[2]) + ")");
  // The third row adds X and Y, so entry 2 is 2 + 4 = 6.
  EXPECT_EQ(*static_cast<double*>(third->Reference(2)), 6);
  EXPECT_EQ(SeriesEncoding(third)->created, 1);
  // Copied out because numbers points into the storage of S, while the checks below come after
  // further programs have run.
  const int64_t first = numbers[0];
  // With CLE off the earlier series stay; by default they go.
  RunText("ENCODE(NOCLE) W / E1 E2\n# X Y\n");
  EXPECT_NE(SERIES::GetHandle(first), nullptr);
  RunText("ENCODE W / E1 E2\n# X Y\n");
  // The number no longer resolves once ENCODE has run with its default clearing, while the outputs
  // of that same run keep their new encoding.
  EXPECT_EQ(SERIES::GetHandle(first), nullptr);
  EXPECT_NE(SeriesEncoding(static_cast<SERIES*>(Global("E1"))), nullptr);
}

// The made series are reached as elements of VS. SET copies them to P and M because Values looks
// series up by plain name.
TEST_F(Encode, ResultVectorOfSeries) {
  RunText(std::string(kData) + "DECLARE VECT[SERIES] VS\nENCODE(RES=VS) W\n# X Y\n"
          "SET P 1 4 = VS(1)\nSET M 1 4 = VS(2)\n");
  EXPECT_EQ(ErrorCode, 0) << output;
  ExpectValues(Values("P", 1, 2), {2, 6});
  ExpectValues(Values("M", 1, 2), {0, -2});
}

// The cases share W from the first program: an undimensioned matrix, two rows for one output, and
// a call that names no place for results. The last is recognised by its message, not by an error
// code.
TEST_F(Encode, Refusals) {
  RunText(std::string(kData) + "DECLARE RECT NODIM\nENCODE NODIM / E1\n# X\n");
  EXPECT_EQ(ErrorCode, 601);
  RunText("ENCODE W / E1\n# X Y\n");
  EXPECT_EQ(ErrorCode, 605);
  RunText("ENCODE W\n# X Y\n");
  EXPECT_NE(output.find("Nothing to do"), std::string::npos) << output;
}

}  // namespace
}  // namespace zota::test
