// Lists with TO ranges, the walks over the series table, selection by pattern and lookup
// of series by name.
#include <gtest/gtest.h>

#include <vector>

#include "base/memhandle.h"
#include "base/memory.h"
#include "language/code/instruction_slots.h"
#include "language/workspace/matrix.h"
#include "language/frontend/tolist.h"
#include "language/workspace/equation.h"
#include "language/workspace/variable_factory.h"
#include "language/workspace/series_test_support.h"

namespace zota::test {
namespace {

class ToListTest : public SeriesTest {
 protected:
  void SetUp() override {
    SeriesTest::SetUp();
    for (int i = 1; i <= 7; ++i) NewSeries(("S" + std::to_string(i)).c_str());
  }
  // Parameter slots naming series by number: kEntryNotGiven is TO, kEntryEmpty an empty
  // field.
  static std::vector<PARMSLOT> Params(const std::vector<int64_t>& numbers) {
    std::vector<PARMSLOT> slots(numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i) {
      slots[i] = PARMSLOT{};
      slots[i].type = kTypeSeriesReal;
      const int64_t n = numbers[i];
      slots[i].object = n == kEntryNotGiven ? SeriesNotGiven()
                        : n == kEntryEmpty  ? nullptr
                                            : realSeries->As<SERIES*>()[n];
    }
    return slots;
  }
  static std::vector<int64_t> Numbers(SERIES** series, long count) {
    std::vector<int64_t> numbers;
    for (long i = 0; i < count; ++i) numbers.push_back(series[i]->number);
    return numbers;
  }
  static std::vector<int64_t> Expand(const std::vector<int64_t>& numbers) {
    std::vector<PARMSLOT> params = Params(numbers);
    SERIES** out = nullptr;
    const long count = SeriesExpandList(long(params.size()), params.data(), &out);
    return Numbers(out, count);
  }
  TempScope scope_;
};

constexpr int64_t TO = kEntryNotGiven;
constexpr int64_t EMPTY = kEntryEmpty;

TEST_F(ToListTest, SeriesRangesExpand) {
  struct Case {
    std::vector<int64_t> items;
    std::vector<int64_t> expected;
  };
  const Case cases[] = {
      {{3, TO, 6}, {3, 4, 5, 6}},
      {{2, 3, TO, 3}, {2, 3}},
      {{1, TO, 2, 5}, {1, 2, 5}},
      {{EMPTY, 4, EMPTY, 7}, {4, 7}},
      {{5, TO}, {5}},  // the series functions ignore a trailing TO
      {{1, TO, 3, 6, TO, 7}, {1, 2, 3, 6, 7}},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.items), c.expected);
  SERIES::GetHandle(5)->Drop();
  EXPECT_EQ(Expand({3, TO, 6}), (std::vector<int64_t>{3, 4, 6}));
}

TEST_F(ToListTest, MisplacedTOAndReversedRanges) {
  struct Case {
    std::vector<int64_t> items;
    int message;
    const char* text;
  };
  const Case cases[] = {
      {{TO, 3}, 508, "E508"},        {{1, TO, 3, TO, 5}, 508, "E508"},
      {{1, TO, TO}, 508, "E508"},    {{1, TO, EMPTY}, 508, "E508"},
      {{6, TO, 3}, 509, "6|3"},
  };
  for (const Case& c : cases) {
    const Raised raised = RaisedBy([&] { Expand(c.items); });
    EXPECT_EQ(raised.number, c.message);
    EXPECT_EQ(raised.text, c.text);
  }
}

TEST_F(ToListTest, EmptyListIsEverySeriesButTheConstant) {
  SERIES::GetHandle(3)->Drop();
  SERIES* local = NewSeries("LOCAL");
  local->local = 1;  // locals are listed here, unlike in the walks
  SERIES** out = nullptr;
  const long count = SeriesExpandList(0, nullptr, &out);
  EXPECT_EQ(Numbers(out, count), (std::vector<int64_t>{1, 2, 4, 5, 6, 7, 8}));
  realSeries = nullptr;
  EXPECT_EQ(RaisedBy([&] { SeriesExpandList(0, nullptr, &out); }).number, 501);
}

TEST_F(ToListTest, PairsNameTheParameterOfEachSeries) {
  std::vector<PARMSLOT> params = Params({2, TO, 4, EMPTY, 7});
  SERIES** out = nullptr;
  long* pairs = nullptr;
  const long count = SeriesExpandListPaired(long(params.size()), params.data(), &out, &pairs);
  EXPECT_EQ(Numbers(out, count), (std::vector<int64_t>{2, 3, 4, 7}));
  EXPECT_EQ(std::vector<long>(pairs, pairs + count), (std::vector<long>{0, -1, -1, 4}));
  EXPECT_EQ(SeriesExpandListPaired(0, params.data(), &out, &pairs), 0);
}

TEST_F(ToListTest, ComplexLists) {
  SERIES** out = nullptr;
  EXPECT_EQ(RaisedBy([&] { CSeriesExpandList(0, nullptr, &out); }).number, 502);
  complexSeries = EMemoryHandle::Create(sizeof(SERIES*), kPermanent);
  SERIES* first = nullptr;
  SERIES::GenerateHandles(4, kTypeComplex, &first);
  std::vector<PARMSLOT> params(3);
  params[0].object = &static_cast<SERIES_PERM*>(first)[0];
  params[1].object = SeriesNotGiven();
  params[2].object = &static_cast<SERIES_PERM*>(first)[3];
  const long count = CSeriesExpandList(3, params.data(), &out);
  EXPECT_EQ(Numbers(out, count), (std::vector<int64_t>{1, 2, 3, 4}));
  EXPECT_EQ(CSeriesExpandList(0, nullptr, &out), 4);
}

TEST_F(ToListTest, ListsOfNumbersAndObjects) {
  struct Case {
    std::vector<int64_t> items;
    std::vector<int64_t> expected;
    int message;
  };
  const Case cases[] = {
      {{1, TO, 4}, {1, 2, 3, 4}, 0},
      {{EMPTY, 2, TO, 3}, {EMPTY, 2, 3}, 0},
      {{2, TO}, {}, 508},  // TOLIST refuses a trailing TO
      {{4, TO, 1}, {}, 509},
  };
  for (const Case& c : cases) {
    long count = -1;
    int64_t* items = nullptr;
    const Raised raised = RaisedBy([&] {
      items = TOListExpand(kTypeInteger, c.items.data(), long(c.items.size()), &count, FALSE);
    });
    EXPECT_EQ(raised.number, c.message);
    if (c.message == 0) {
      EXPECT_EQ(std::vector<int64_t>(items, items + count), c.expected);
    }
  }

  // Series items: the TO marker is the item -1; nulls are kept only on request.
  SERIES::GetHandle(3)->Drop();
  auto item = [](int64_t n) { return reinterpret_cast<int64_t>(SERIES::GetHandle(n)); };
  const std::vector<int64_t> series = {item(2), -1, item(4), 0};
  const ETYPECODE annotated = ttypes->Install(kKindAnnotated, kModeHandle, kTypeSeriesReal);
  long count = 0;
  int64_t* out = TOListExpand(annotated, series.data(), 4, &count, FALSE);
  EXPECT_EQ(std::vector<int64_t>(out, out + count), (std::vector<int64_t>{item(2), item(4)}));
  out = TOListExpand(kTypeSeriesReal, series.data(), 4, &count, TRUE);
  EXPECT_EQ(std::vector<int64_t>(out, out + count), (std::vector<int64_t>{item(2), 0, item(4), 0}));
}

// Equation items: a range runs over the equation table by number.
TEST_F(ToListTest, EquationRangesRunOverTheTable) {
  EQUATION::GenerateHandles(5);
  auto item = [](int64_t n) { return reinterpret_cast<int64_t>(EQUATION::GetHandle(n)); };
  const std::vector<int64_t> equations = {item(5), item(2), -1, item(4)};
  long count = 0;
  int64_t* out = TOListExpand(kTypeEquation, equations.data(), 4, &count, FALSE);
  EXPECT_EQ(std::vector<int64_t>(out, out + count), (std::vector<int64_t>{item(5), item(2), item(3), item(4)}));
  const std::vector<int64_t> backwards = {item(4), -1, item(2)};
  EXPECT_EQ(RaisedBy([&] { TOListExpand(kTypeEquation, backwards.data(), 3, &count, FALSE); }).number, 509);
}

TEST_F(ToListTest, WalksListTheUsersSeries) {
  SERIES::GetHandle(2)->Drop();
  SERIES::GetHandle(4)->local = 1;
  EXPECT_EQ(SeriesBySequence(0)->number, 1);
  EXPECT_EQ(SeriesBySequence(1)->number, 3);
  EXPECT_EQ(SeriesBySequence(2)->number, 5);
  EXPECT_EQ(SeriesBySequence(4)->number, 7);
  EXPECT_EQ(SeriesBySequence(5), nullptr);
  EXPECT_EQ(WalkCount, -1);
  EXPECT_EQ(SeriesToSequence(SERIES::GetHandle(5)), 2);
  EXPECT_EQ(SeriesToSequence(SERIES::GetHandle(4)), -1);
  EXPECT_EQ(SeriesToSequence(CONSTANTSeries), -1);

  SeriesWorkspaceReset();
  EXPECT_EQ(SeriesBySequence(0), nullptr);  // only the Constant
  realSeries = nullptr;
  const Raised raised = RaisedBy([] { EXPECT_EQ(SeriesBySequence(0), nullptr); });
  EXPECT_EQ(raised.number, 0);  // a warning: the caller goes on
  EXPECT_EQ(ErrorCode, 501);
  EXPECT_EQ(SeriesLike("*")->count, 0);
}

TEST_F(ToListTest, PatternsSelectByExpressionName) {
  SeriesWorkspaceReset();
  NewSeries("x1");
  NewSeries("X2");
  NewSeries("AX");
  NewSeries("X12");
  struct Case {
    const char* pattern;
    std::vector<int64_t> numbers;
  };
  const Case cases[] = {
      {"X*", {1, 2, 4}},
      {"X?", {1, 2}},
      {"X#", {1, 2}},
      {"*X*", {1, 2, 3, 4}},
      {"Y*", {}},
  };
  for (const Case& c : cases) {
    EMemoryHandle* found = SeriesLike(c.pattern);
    const int64_t* n = found->As<int64_t>();
    EXPECT_EQ(std::vector<int64_t>(n, n + found->count), c.numbers) << c.pattern;
  }
}

TEST_F(ToListTest, NamesOfOtherKindsAreRefused) {
  MATRIX* vector = MATRIX::Create(kPermanent);
  vector->Initialize(kShapeVector, kTypeReal);
  bool isNew = false;
  hashGlobal->Enter("V", kSymbolVariable, kTypeVectorReal, vector, FALSE, &isNew);
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {{"%PI", "%PI|REAL"}, {"V", "V|VECTOR[REAL]"}};
  for (const Case& c : cases) {
    const Raised raised = RaisedBy([&] { NameToSeriesHandle(c.name); });
    EXPECT_EQ(raised.number, 101);
    EXPECT_EQ(raised.text, c.text);
  }
}

TEST_F(ToListTest, NamesOfNewSeriesAreEnteredOnFirstUse) {
  const int64_t before = realSeries->count;
  SERIES* made = NameToSeriesHandle("GDP_REAL_PER_HEAD_1990");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->number, before);
  EXPECT_TRUE(made->registered);
  EXPECT_EQ(made->memType, kPermanent);
  EXPECT_STREQ(made->name, "GDP_REAL_PER_HEA");
  EXPECT_EQ(std::string(made->name).size(), 16u);
  HASHENTRY entry;
  ASSERT_TRUE(HashTableOut("GDP_REAL_PER_HEAD_1990", &entry, 1));
  EXPECT_EQ(entry.kind, kSymbolVariable);
  EXPECT_EQ(entry.type, kTypeSeriesReal);
  EXPECT_EQ(NameToSeriesHandle("gdp_real_per_head_1990"), made);
  EXPECT_EQ(realSeries->count, before + 1);
}

}  // namespace
}  // namespace zota::test
