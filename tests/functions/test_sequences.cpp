// Sequences and lists of series numbers, called as the evaluator calls them.
#include <set>

#include "functions/test_support.h"
#include "language/workspace/series.h"
#include "language/frontend/tolist.h"
#include "language/workspace/variable_factory.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

using SequenceFunctionTest = FunctionFamilyTest;

// The text of the message a call raises, with the message file shipped with the program.
std::string RaisedText(int opcode, std::initializer_list<EVALSTACKTYPE> arguments) {
  // The message callback below has no captures and can reach only names with static storage, so
  // the text is kept here. It outlives a call and must be cleared before the next one, or a call
  // that raises nothing would return the previous text.
  static std::string shown;
  // Remembers whether this call opened the message file, so that a file somebody else already had
  // open is left open at the end.
  const bool opened = errorFile == nullptr;
  if (opened) errorOpenFile((zota::TestResourceDir() + "/zotaerrs.msg").c_str());
  // Both settings are program-wide. They are put back after the catch, so a raised error does not
  // leave later tests with this callback.
  const int32_t savedHandling = errorHandling;
  const ErrorMessageFunction savedFunction = errorMessageFunction;
  errorHandling = 1;
  errorMessageFunction = [](const char* text) { shown = text; };
  shown.clear();
  // The thrown number is dropped because the callback already holds the text. A call that raises
  // nothing yields an empty string.
  try {
    Call(opcode, arguments);
  } catch (int) {
  }
  errorHandling = savedHandling;
  errorMessageFunction = savedFunction;
  if (opened) errorOpenFile(nullptr);
  return shown;
}

TEST_F(SequenceFunctionTest, IntegerSequences) {
  struct Case {
    int64_t first, last;
    std::vector<int64_t> expected;
  };
  // Both ends belong to the sequence, so -2 to 0 has three values and 3 to 3 has one. A last value
  // below the first gives an empty vector, not an error.
  const Case cases[] = {{1, 5, {1, 2, 3, 4, 5}}, {-2, 0, {-2, -1, 0}}, {3, 3, {3}}, {4, 3, {}}};
  for (const Case& c : cases) {
    const EVALSTACKTYPE r = Call(kOpSeq, {Int(c.first), Int(c.last)});
    // Elements casts the data without looking at the type, so a wrong type has to stop the test
    // first.
    ASSERT_EQ(r.type, kTypeVectorInteger);
    EXPECT_EQ(Elements<int64_t>(r), c.expected) << c.first << ".." << c.last;
  }
  // This range has 2^64 values. A count worked out in 64 bits would wrap to 0 and look like an
  // empty sequence, so an error is required.
  EXPECT_EQ(CallError(kOpSeq, {Int(INT64_MIN), Int(INT64_MAX)}), 1504);
}

TEST_F(SequenceFunctionTest, RealSequences) {
  struct Case {
    int opcode;
    double a, b;
    int64_t n;
    std::vector<double> expected;
  };
  // For kOpSeqA, b is the step; for kOpSeqRange it is the far end, so 0 to 1 in 5 values steps by
  // 1/4. One value gives just the start, where dividing by n - 1 would divide by zero.
  const Case cases[] = {
      {kOpSeqA, 1, 0.5, 4, {1, 1.5, 2, 2.5}},     {kOpSeqA, 3, -1, 1, {3}},
      {kOpSeqA, 3, -1, 0, {}},                    {kOpSeqRange, 0, 1, 5, {0, 0.25, 0.5, 0.75, 1}},
      {kOpSeqRange, 2, -2, 3, {2, 0, -2}},        {kOpSeqRange, 7, 9, 1, {7}},
      {kOpSeqRange, 7, 9, 0, {}},
  };
  for (const Case& c : cases) {
    const EVALSTACKTYPE r = Call(c.opcode, {Real(c.a), Real(c.b), Int(c.n)});
    ASSERT_EQ(r.type, kTypeVectorReal);
    // Exact comparison works because the values in the table are all exactly representable in
    // binary.
    EXPECT_EQ(Elements<double>(r), c.expected) << c.opcode << " " << c.a << " " << c.b;
  }
  // Values are start + i x step: 0.1 added a thousand times would have drifted.
  const std::vector<double> v = Elements<double>(Call(kOpSeqA, {Real(0), Real(0.1), Int(1001)}));
  EXPECT_EQ(v[1000], 1000 * 0.1);
  const std::vector<double> w = Elements<double>(Call(kOpSeqRange, {Real(0), Real(0.3), Int(7)}));
  // The last value must equal the requested end exactly, with no allowance for rounding in 6
  // steps.
  EXPECT_EQ(w.back(), 0.3);
  // A negative count is an error, whereas a count of zero gave an empty vector above.
  EXPECT_EQ(CallError(kOpSeqA, {Real(0), Real(1), Int(-1)}), 1502);
  EXPECT_EQ(CallError(kOpSeqRange, {Real(0), Real(1), Int(-3)}), 1502);
}

TEST_F(SequenceFunctionTest, SeriesLists) {
  SERIES* gdp = NameToSeriesHandle("GDP_US");
  SERIES* cpi = NameToSeriesHandle("CPI_US");
  // A series the pattern must leave out; its handle is not needed.
  NameToSeriesHandle("GDP_UK");
  // The lower-case pattern has to find upper-case names, so matching ignores case.
  const std::vector<int64_t> like = Elements<int64_t>(Call(kOpSLike, {Lab("*_us")}));
  ASSERT_EQ(like.size(), 2u);
  // The order of the list is not fixed, so either one is accepted.
  EXPECT_TRUE((like[0] == gdp->number && like[1] == cpi->number) ||
              (like[1] == gdp->number && like[0] == cpi->number));
  EXPECT_TRUE(Elements<int64_t>(Call(kOpSLike, {Lab("NONE*")})).empty());

  // A 2 x 3 array of series, stored by columns.
  const ETYPECODE type = ttypes->Install(kKindRectangular, kTypeSeriesReal, 0);
  MATRIX* array = static_cast<MATRIX*>(Datum(type, kTemporary));
  array->Write(2, 3);
  std::vector<int64_t> numbers;
  for (int64_t l = 0; l < 6; ++l) {
    // The elements are whole SERIES objects laid end to end, not pointers, so the step is
    // elementSize bytes.
    const char* element = static_cast<const char*>(array->data) + l * array->elementSize;
    numbers.push_back(reinterpret_cast<const SERIES*>(element)->number);
  }
  // Distinct numbers make sure that a wrongly chosen element cannot pass the checks below.
  ASSERT_EQ(std::set<int64_t>(numbers.begin(), numbers.end()).size(), 6u);
  EVALSTACKTYPE a{};
  a.type = type;
  a.address = array;
  // With two rows, (i, j) is at (i - 1) + 2(j - 1), so row 2 is at positions 1, 3 and 5.
  EXPECT_EQ(Elements<int64_t>(Call(kOpSRow, {a, Int(2)})),
            (std::vector<int64_t>{numbers[1], numbers[3], numbers[5]}));
  EXPECT_EQ(Elements<int64_t>(Call(kOpSCol, {a, Int(3)})),
            (std::vector<int64_t>{numbers[4], numbers[5]}));
  // Subscripts count from 1. For each function the cases are 0 and the first value past the 2 rows
  // or 3 columns.
  const int cases[][2] = {{kOpSRow, 0}, {kOpSRow, 3}, {kOpSCol, 0}, {kOpSCol, 4}};
  for (const auto& c : cases) EXPECT_EQ(CallError(c[0], {a, Int(c[1])}), 617) << c[0] << c[1];
  EXPECT_EQ(RaisedText(kOpSRow, {a, Int(0)}), "Row 0 to 0 is outside %SROW");

  // A symmetric array holds the lower triangle by rows: (1, 3) is stored as (3, 1).
  const ETYPECODE symmetric = ttypes->Install(kKindSymmetric, kTypeSeriesReal, 0);
  MATRIX* triangle = static_cast<MATRIX*>(Datum(symmetric, kTemporary));
  triangle->Write(3, 3);
  auto number = [triangle](int64_t l) {
    const char* element = static_cast<const char*>(triangle->data) + l * triangle->elementSize;
    return reinterpret_cast<const SERIES*>(element)->number;
  };
  EVALSTACKTYPE t{};
  t.type = symmetric;
  t.address = triangle;
  // For i >= j, (i, j) is at i(i - 1)/2 + j - 1. Row 1 therefore reads (1, 1), (2, 1) and (3, 1)
  // at positions 0, 1 and 3.
  EXPECT_EQ(Elements<int64_t>(Call(kOpSRow, {t, Int(1)})),
            (std::vector<int64_t>{number(0), number(1), number(3)}));
}

TEST_F(SequenceFunctionTest, ThroughTheEvaluator) {
  EVALSTACKTYPE r{};
  const std::string missing = Evaluate(kTypeVectorInteger, "%SEQ(1,3)", &r);
  // A non-empty answer names a component that is not available, so the test is skipped instead of
  // failed.
  if (!missing.empty()) GTEST_SKIP() << "needs " << missing;
  ASSERT_EQ(r.type, kTypeVectorInteger);
  EXPECT_EQ(Elements<int64_t>(r), (std::vector<int64_t>{1, 2, 3}));
}

}  // namespace
}  // namespace zota::test
