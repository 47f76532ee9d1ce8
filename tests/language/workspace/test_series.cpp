// The series object and the series tables: fixed series, numbering and lookups, growth of
// storage, the span of values, release, the panel guard of references, and the value
// block the entries of a series of arrays may show.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/label.h"
#include "base/memory.h"
#include "language/workspace/list_object.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "series_test_support.h"

namespace zota::test {
namespace {

using SeriesTableTest = SeriesTest;
using SeriesStorageTest = SeriesTest;

TEST_F(SeriesTableTest, FixedSeriesAfterInitialize) {
  ASSERT_NE(realSeries, nullptr);
  // The Constant takes slot 0 and is counted, so the first series registered afterwards gets
  // number 1.
  EXPECT_EQ(realSeries->count, 1);
  EXPECT_EQ(SERIES::GetHandle(0), CONSTANTSeries);
  EXPECT_STREQ(CONSTANTSeries->name, "Constant");
  EXPECT_TRUE(CONSTANTSeries->computed);
  EXPECT_EQ(CONSTANTSeries->Data(), nullptr);
  // The Constant reads 1 everywhere, including entries no series covers.
  for (long entry : {1L, 7L, 1000000L, -3L}) EXPECT_EQ(At(CONSTANTSeries, entry), 1.0) << entry;

  struct Fixed {
    int64_t number;
    SERIES* series;
    const char* name;
    const char* expressionName;
    int16_t computed;
  };
  const Fixed fixed[] = {
      {kSeriesMovingAverage, movingAverage, "Mvg Avge", "%MVGAVGE", 1},
      {kSeriesResiduals, resSeries, "%RESIDS", "%RESIDS", 0},
      {kSeriesGARCHVariance, GARCHVariance, "GARCH-V", "%GARCHV", 1},
  };
  char out[32];
  for (const Fixed& f : fixed) {
    EXPECT_EQ(SERIES::GetHandle(f.number), f.series);
    EXPECT_EQ(f.series->number, f.number);
    EXPECT_STREQ(f.series->name, f.name);
    // The name shown to the user and the one used in expressions can differ: "Mvg Avge" holds a
    // blank, while its expression form is "%MVGAVGE".
    EXPECT_STREQ(f.series->NameForExpression(out), f.expressionName);
    EXPECT_EQ(f.series->computed, f.computed);
  }
  EXPECT_TRUE(droppedSeries->deleted);
  // The not-given number is no lookup error: it yields a series object of its own, while other
  // negative numbers such as -1 raise 504.
  EXPECT_EQ(SERIES::GetHandle(kEntryNotGiven), SeriesNotGiven());
  const int before = notices;
  SeriesBlockInitialize();
  EXPECT_GE(notices - before, 1);
}

TEST_F(SeriesTableTest, LookupErrors) {
  NewSeries("A");  // number 1
  struct Case {
    int64_t number;
    int message;
    const char* text;
  };
  // With A registered the highest number is 1. Negative numbers raise 504 with the number alone;
  // numbers past the table raise 503 with the number asked for and the highest one, as in "500|1".
  const Case cases[] = {
      {-32763, 504, "-32763"}, {-1, 504, "-1"}, {2, 503, "2|1"}, {500, 503, "500|1"}, {1, 0, ""},
  };
  for (const Case& c : cases) {
    const Raised raised = RaisedBy([&] { SERIES::GetHandle(c.number); });
    EXPECT_EQ(raised.number, c.message) << c.number;
    if (c.message != 0) {
      EXPECT_EQ(raised.text, c.text) << c.number;
    }
  }
  // Without the table both roads fail alike: looking a number up and registering a new series
  // raise 501.
  realSeries = nullptr;
  EXPECT_EQ(RaisedBy([] { SERIES::GetHandle(1); }).number, 501);
  EXPECT_EQ(RaisedBy([] { NewSeries("B"); }).number, 501);
}

TEST_F(SeriesTableTest, RegisterNumbersAndNotices) {
  const int before = notices;
  SERIES* a = NewSeries("A");
  SERIES* b = NewSeries("B");
  EXPECT_EQ(a->number, 1);
  EXPECT_EQ(b->number, 2);
  EXPECT_TRUE(a->registered);
  EXPECT_EQ(notices - before, 2);
  // Registering again puts the series back into its own slot.
  realSeries->As<SERIES*>()[1] = nullptr;
  EXPECT_EQ(a->Register(), 1);
  EXPECT_EQ(SERIES::GetHandle(1), a);

  SERIES* labels = SERIES::Create(kPermanent);
  labels->Initialize(kTypeLabel);
  // Only real and complex series are registered in this test. A label series gets kEntryEmpty back
  // and stays unregistered, without a message.
  EXPECT_EQ(labels->Register(), kEntryEmpty);
  EXPECT_FALSE(labels->registered);

  SERIES* complex = SERIES::Create(kPermanent);
  complex->Initialize(kTypeComplex);
  // Complex series have a table of their own, which does not exist after the fixture's set-up.
  // Registering and looking up both raise 502 until one is created.
  EXPECT_EQ(RaisedBy([&] { complex->Register(); }).number, 502);
  EXPECT_EQ(RaisedBy([] { CSeriesGetHandle(1); }).number, 502);
  complexSeries = EMemoryHandle::Create(sizeof(SERIES*), kPermanent);
  // Numbering in the complex table also begins at 1, although no fixed series sits in slot 0;
  // asking for 0 is refused with 504.
  EXPECT_EQ(complex->Register(), 1);
  EXPECT_EQ(CSeriesGetHandle(1), complex);
  EXPECT_EQ(RaisedBy([] { CSeriesGetHandle(2); }).text, "2|1");
  EXPECT_EQ(RaisedBy([] { CSeriesGetHandle(0); }).number, 504);
}

TEST_F(SeriesTableTest, GenerateHandlesNamesAndNumbers) {
  NewSeries("A");
  SERIES* first = nullptr;
  // A already holds number 1, so the three new series are 2 to 4 and the result is the number of
  // the first one.
  EXPECT_EQ(SERIES::GenerateHandles(3, kTypeReal, &first), 2);
  ASSERT_NE(first, nullptr);
  for (int64_t n = 2; n <= 4; ++n) {
    SERIES* s = SERIES::GetHandle(n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->number, n);
    EXPECT_EQ(std::string(s->name), "No Label(" + std::to_string(n) + ")");
  }
  EXPECT_EQ(SERIES::GetHandle(2), first);
  // Asking for none creates nothing and returns the next free number, here 5 after 1 to 4.
  EXPECT_EQ(SERIES::GenerateHandles(0, kTypeReal), 5);

  complexSeries = EMemoryHandle::Create(sizeof(SERIES*), kPermanent);
  // For complex series the result here is 0 although the first one is numbered 1, so it must be
  // reached through the pointer and not through the returned number.
  EXPECT_EQ(SERIES::GenerateHandles(2, kTypeComplex, &first), 0);
  EXPECT_STREQ(first->name, "No Label(1)");
  EXPECT_EQ(CSeriesGetHandle(2)->number, 2);
}

TEST_F(SeriesTableTest, ReleasedSeriesAreAbsentAndNumbersAreNotReused) {
  SERIES* a = SeriesWith("A", 1, {1, 2, 3});
  const int before = notices;
  a->Drop();
  EXPECT_EQ(SERIES::GetHandle(1), nullptr);
  // The slot is not cleared but points to the shared marker droppedSeries, which GetHandle turns
  // into null. Since the slot stays occupied, the next series gets 2 and old numbers never come to
  // mean another series.
  EXPECT_EQ(realSeries->As<SERIES*>()[1], droppedSeries);
  EXPECT_FALSE(a->registered);
  EXPECT_EQ(a->Data(), nullptr);
  EXPECT_EQ(notices - before, 1);
  EXPECT_EQ(NewSeries("B")->number, 2);
  // Extending a released series brings it back to life (its values do not).
  SERIES::ExtendRange(a, RANGE(1, 3), "Writing");
  EXPECT_FALSE(a->deleted);
  EXPECT_TRUE(IsMissing(At(a, 2)));
}

TEST_F(SeriesStorageTest, FirstExtensionFixesTheDefaultLength) {
  SERIES* s = NewSeries("X");
  // The first extension in a workspace has side effects beyond the series: it sets StandardEnd to
  // 40 and the workspace sample to 1..40, yet leaves HaveGlobalSMPL at 0, so that sample is not in
  // force.
  SERIES::ExtendRange(s, RANGE(5, 40), "Writing");
  EXPECT_EQ(StandardEnd, 40);
  EXPECT_EQ(Held(GlobalSMPL).start, 1);
  EXPECT_EQ(Held(GlobalSMPL).end, 40);
  EXPECT_EQ(HaveGlobalSMPL, 0);
  EXPECT_EQ(s->storageStart, 1);  // a start of 5 is lowered to 1
  EXPECT_EQ(s->storageEnd, 40);
  for (long t = 1; t <= 40; ++t) EXPECT_TRUE(IsMissing(At(s, t))) << t;
  // Storage is 1..40, so the entries just outside it, 0 and 41, yield null instead of an address.
  EXPECT_EQ(s->Reference(0), nullptr);
  EXPECT_EQ(s->Reference(41), nullptr);
  // A later extension does not move the default length.
  SERIES::ExtendRange(s, RANGE(30, 90), "Writing");
  EXPECT_EQ(StandardEnd, 40);
}

TEST_F(SeriesStorageTest, StartsAndRefusedRanges) {
  struct Case {
    int64_t start, end;
    int message;
    int64_t storageStart;
    const char* text;
  };
  // A first start of 2 to 9 is lowered to 1, while 10 and above is kept: 9..20 is stored from 1,
  // 10..20 from 10. Starts below 1, the not-given marker among them, raise 505 with action, start,
  // end and name; an empty range raises 514.
  const Case cases[] = {
      {12, 20, 0, 12, ""},        {10, 20, 0, 10, ""},         {9, 20, 0, 1, ""},
      {2, 20, 0, 1, ""},          {1, 20, 0, 1, ""},           {0, 20, 505, 0, "Using|0|20|X"},
      {-3, 20, 505, 0, "Using|-3|20|X"}, {kEntryEmpty, kEntryEmpty, 514, 0, "Empty|X"},
      {kEntryNotGiven, 20, 505, 0, "Using|-32766|20|X"},
  };
  for (const Case& c : cases) {
    // The default length is fixed by the first extension, so each case needs a fresh workspace.
    // Otherwise an accepted case would leave StandardEnd set and the check after a refusal would
    // fail.
    SeriesWorkspaceReset();
    SERIES* s = NewSeries("X");
    const Raised raised = RaisedBy([&] { SERIES::ExtendRange(s, RANGE(c.start, c.end), "Using"); });
    EXPECT_EQ(raised.number, c.message) << c.start;
    if (c.message != 0) {
      EXPECT_EQ(raised.text, c.text);
      // A refused range fixes nothing.
      EXPECT_EQ(StandardEnd, kEntryNotGiven) << c.start;
      EXPECT_EQ(s->Data(), nullptr);
    } else {
      EXPECT_EQ(s->storageStart, c.storageStart) << c.start;
    }
  }
  // The two entry points treat a null series differently: ExtendRange raises 506, WriteCheck
  // returns null without a message.
  EXPECT_EQ(RaisedBy([] { SERIES::ExtendRange(nullptr, RANGE(1, 2), "Using"); }).number, 506);
  EXPECT_EQ(SERIES::WriteCheck(nullptr, RANGE(1, 2)), nullptr);
}

TEST_F(SeriesStorageTest, GrowthKeepsValuesAndCoversExactlyTheUnion) {
  SERIES* s = SeriesWith("X", 20, {1, 2, 3});
  EXPECT_EQ(s->storageStart, 20);
  EXPECT_EQ(s->storageEnd, 22);
  // Storage 20..22 joined with 15..30 gives exactly 15..30, with no spare entries. Values keep
  // their entry numbers, so 2.0 is still at 21, and the entries added on both sides are missing.
  SERIES::ExtendRange(s, RANGE(15, 30), "Writing");
  EXPECT_EQ(s->storageStart, 15);
  EXPECT_EQ(s->storageEnd, 30);
  EXPECT_EQ(At(s, 21), 2.0);
  EXPECT_TRUE(IsMissing(At(s, 15)));
  EXPECT_TRUE(IsMissing(At(s, 30)));
  // Inside the storage nothing moves.
  char* data = s->Data();
  // An unchanged address means that pointers taken earlier stay valid as long as the request lies
  // within the storage.
  SERIES::ExtendRange(s, RANGE(16, 29), "Writing");
  EXPECT_EQ(s->Data(), data);
  // An empty span (end before start) asks for nothing.
  SERIES::ExtendRange(s, RANGE(40, 35), "Writing");
  EXPECT_EQ(s->storageEnd, 30);
}

TEST_F(SeriesStorageTest, WriteCheckWidensTheDefinedRange) {
  SERIES* s = NewSeries("X");
  // A defined start of 0 marks a series with no defined range yet, which is why the first write
  // sets both ends instead of widening from 0.
  EXPECT_EQ(s->definedStart, 0);
  SERIES::WriteCheck(s, RANGE(10, 20));
  EXPECT_EQ(s->definedStart, 10);
  EXPECT_EQ(s->definedEnd, 20);
  SERIES::WriteCheck(s, RANGE(15, 30));
  EXPECT_EQ(s->definedStart, 10);
  EXPECT_EQ(s->definedEnd, 30);
  // The defined range is the smallest span around all writes: 10..30 joined with 3..12 gives
  // 3..30. Its start is the 3 asked for, without the lowering to 1 that a first storage start
  // gets.
  SERIES::WriteCheck(s, RANGE(3, 12));
  EXPECT_EQ(s->definedStart, 3);
  EXPECT_EQ(s->definedEnd, 30);
}

TEST_F(SeriesStorageTest, GetInfoTrimsMissingByTheTopBits) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan7FF4 = Bits(0x7FF4000000000001ULL);  // not missing
  struct Case {
    std::vector<double> values;  // from entry 1
    int64_t start, end;
  };
  // Infinities of either sign count as missing, so the first case trims two entries at the front
  // and two at the back, leaving 3..4. In the second the NaN with top bits 7FF4 counts as a value
  // and stays as the start, and only the trailing minus infinity goes.
  const Case cases[] = {
      {{missing, inf, 3, 4, -inf, missing}, 3, 4},
      {{nan7FF4, 2, Bits(0xFFF0000000000000ULL)}, 1, 2},
      {{missing, missing}, kEntryEmpty, kEntryEmpty},
      {{1, 2, 3}, 1, 3},
  };
  for (const Case& c : cases) {
    SERIES* s = SeriesWith("INFO", 1, c.values);
    char name[17];
    char* data = nullptr;
    long count = -1;
    RANGEINFO range;
    double spread = 0;
    // A pointer is planted here so that the later null check proves GetInfo overwrites the field,
    // rather than finding it null from the start.
    range.spread = &spread;
    s->GetInfo(name, &data, &count, &range);
    EXPECT_STREQ(name, "INFO");
    EXPECT_EQ(range.start, c.start);
    EXPECT_EQ(range.end, c.end);
    EXPECT_EQ(range.spread, nullptr);
    if (c.start == kEntryEmpty) {
      EXPECT_EQ(data, nullptr);
      EXPECT_EQ(count, 0);
    } else {
      // The address is the series' data base even when the span starts later, as with 3..4 in the
      // first case. Callers index it by entry number, not from the start of the span.
      EXPECT_EQ(data, s->Data());
      EXPECT_EQ(count, c.end - c.start + 1);
    }
  }
  SERIES* empty = NewSeries("E");
  RANGEINFO range;
  long count = -1;
  // The name and data outputs may be null when the caller has no use for them; count and range are
  // still filled in.
  empty->GetInfo(nullptr, nullptr, &count, &range);
  EXPECT_EQ(range.start, kEntryEmpty);
  EXPECT_EQ(count, 0);
}

TEST_F(SeriesStorageTest, SeriesOfObjectsMoveTheirEntriesAndNameNewOnes) {
  SERIES* labels = SERIES::Create(kPermanent);
  labels->Initialize(kTypeLabel);
  std::snprintf(labels->name, sizeof labels->name, "L");
  SERIES::ExtendRange(labels, RANGE(12, 13), "Writing");
  LABEL* entry12 = static_cast<LABEL*>(labels->Reference(12));
  ASSERT_NE(entry12, nullptr);
  LabelCopy(*entry12, "KEPT");
  // Growth on both sides moves the label objects, so the test fetches entry 12 again instead of
  // using the earlier pointer. Entry 15 is new and must hold an empty label.
  SERIES::ExtendRange(labels, RANGE(10, 15), "Writing");
  char text[17];
  LabelToString(text, *static_cast<LABEL*>(labels->Reference(12)));
  EXPECT_STREQ(text, "KEPT");
  LabelToString(text, *static_cast<LABEL*>(labels->Reference(15)));
  EXPECT_STREQ(text, "");

  const ETYPECODE listType = ttypes->Install(kKindList, kTypeReal, 0);
  SERIES* lists = SERIES::Create(kPermanent);
  lists->Initialize(listType);
  std::snprintf(lists->name, sizeof lists->name, "BOX");
  // New list entries are ready for use: each is named after its series and entry number, and has
  // length 0.
  SERIES::ExtendRange(lists, RANGE(11, 12), "Writing");
  EXPECT_STREQ(static_cast<LIST*>(lists->Reference(12))->name, "BOX(12)");
  EXPECT_EQ(static_cast<LIST*>(lists->Reference(11))->Length(), 0);
}

TEST_F(SeriesStorageTest, TemporarySeriesLiveInTheCallersLevel) {
  TempScope scope;
  SERIES* s = SERIES::Create(kTemporary);
  s->Initialize(kTypeReal);
  // The series records the actual memory level it was created in, not the kTemporary constant that
  // was passed.
  EXPECT_EQ(s->memType, EMemoryManager::CurrentLevel());
  double* data = reinterpret_cast<double*>(SERIES::WriteCheck(s, RANGE(1, 10)));
  // The pointer from WriteCheck is indexed by entry number, so data[10] is entry 10. The extension
  // that follows may move the storage, after which this pointer must not be used.
  data[10] = 4.5;
  SERIES::ExtendRange(s, RANGE(1, 100), "Writing");
  EXPECT_EQ(At(s, 10), 4.5);
  EXPECT_EQ(s->number, 0);
}

TEST_F(SeriesStorageTest, ReferenceFunctionAnswersForSeriesWithoutStorage) {
  static double steady = 7.25;
  SERIES* s = NewSeries("STEADY");
  // The hook replaces the lookup in storage. This one ignores the entry number and returns
  // referenceBase, so entry 99999 is answered although nothing is stored. The variable is static
  // so that its address stays valid as long as the series may hold it.
  s->referenceBase = &steady;
  s->referenceHook = [](SERIES* series, long) { return series->referenceBase; };
  EXPECT_EQ(At(s, 1), 7.25);
  EXPECT_EQ(At(s, 99999), 7.25);
}

TEST_F(SeriesStorageTest, PanelReferencesStayInTheIndividualOfEntryT) {
  BaseDate().panelForm = kPanelIndividuals;
  BaseDate().block = 20;
  std::vector<double> values(60);
  for (size_t i = 0; i < values.size(); ++i) values[i] = double(i + 1);
  SERIES* s = SeriesWith("P", 1, values);
  evaltime = 21;  // first entry of individual 2
  EXPECT_EQ(At(s, 20), 20.0);  // without the switch any entry is reachable
  // The guard only works while this switch is on. With entry T at 21 and blocks of 20, entries
  // 21..40 are readable; 20 and 41 belong to the neighbours and read as missing, although both
  // hold values.
  SeriesTFunction = 1;
  EXPECT_TRUE(IsMissing(At(s, 20)));  // a lag into individual 1
  EXPECT_EQ(At(s, 21), 21.0);
  EXPECT_EQ(At(s, 40), 40.0);
  EXPECT_TRUE(IsMissing(At(s, 41)));
  SeriesTFunction = 0;
}

TEST_F(SeriesStorageTest, ArrayEntriesShowOneValueBlockThatOutlivesGrowth) {
  // The count before the test is kept because each value block holds one view key. The later
  // comparisons show that replacing a block frees the old key and that Drop frees the last.
  const int64_t keysBefore = ViewKeysLive();
  SERIES* xs = SERIES::Create(kPermanent);
  xs->Initialize(kTypeVectorReal);
  std::snprintf(xs->name, sizeof xs->name, "XS");
  SERIES::WriteCheck(xs, RANGE(1, 5));
  auto entry = [&](long t) { return static_cast<MATRIX*>(xs->Reference(t)); };
  static_cast<double*>(entry(2)->Write(1, 1))[0] = 3.0;  // same count: the value stays
  static_cast<double*>(entry(3)->Write(2, 1))[0] = 4.0;  // another count: it does not
  // One block now holds entries 1..4 with one value each, so v[k] belongs to entry k + 1. Entry 2
  // held one value and brings its 3.0 to v[1]; entry 3 held two, which do not fit, so v[2] is
  // missing.
  double* v = xs->ArrayValues(1, 4, 1, 1);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(ViewKeysLive(), keysBefore + 1);
  EXPECT_EQ(v[1], 3.0);
  EXPECT_TRUE(IsMissing(v[2]));
  for (long t = 1; t <= 4; ++t) {
    // The entries keep no copy: their data points into the block, so the 9.0 put in v[3] below is
    // what entry 4 then reads.
    EXPECT_EQ(entry(t)->data, v + (t - 1)) << t;
    EXPECT_EQ(entry(t)->count, 1) << t;
  }
  v[3] = 9.0;
  // This view shares the block's values. It is taken now so that its ViewAlive can be seen to turn
  // false once the block is replaced.
  MATRIX* shown = entry(4)->Clone(TRUE);

  // Growth moves the entry objects, not the values they show.
  SERIES::ExtendRange(xs, RANGE(1, 100), "Writing");
  EXPECT_EQ(static_cast<double*>(entry(4)->Requires(1, 0))[0], 9.0);
  EXPECT_EQ(static_cast<double*>(entry(2)->Write(1, 1))[0], 3.0);
  EXPECT_STREQ(entry(100)->name, "XS(100)");
  EXPECT_STREQ(entry(99)->name, "XS(99)");
  EXPECT_EQ(entry(99)->data, nullptr);
  EXPECT_EQ(entry(99)->shape, kShapeVector);

  // A new block: entries past its span take their values along, the old block's views go.
  double* w = xs->ArrayValues(3, 6, 1, 1);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(ViewKeysLive(), keysBefore + 1);
  EXPECT_NE(entry(2)->storage, nullptr);
  EXPECT_EQ(static_cast<double*>(entry(2)->Requires(1, 0))[0], 3.0);
  EXPECT_TRUE(IsMissing(static_cast<double*>(entry(1)->Requires(1, 0))[0]));
  EXPECT_EQ(w[1], 9.0);
  EXPECT_EQ(entry(4)->data, w + 1);
  EXPECT_FALSE(shown->ViewAlive());
  // Another shape elsewhere leaves the entry its own storage.
  void* own = entry(5)->Write(3, 1);
  EXPECT_EQ(own, entry(5)->storage);

  xs->Drop();
  EXPECT_EQ(ViewKeysLive(), keysBefore);
}

// A new series of arrays gets its value block alone; its entries, made on the first read,
// are the entries WriteCheck then ArrayValues leave: every field but the address of the
// slice and the key, entries before the span too (storage starting at 2 to 9 starts at 1),
// vectors and packed arrays alike, values written before the entries existed shown. A
// series that has storage takes that road itself.
TEST_F(SeriesStorageTest, ArrayStorageLeavesTheEntriesArrayValuesLeaves) {
  const int64_t keysBefore = ViewKeysLive();
  struct Case {
    ETYPECODE element;
    long rows, cols;
    int64_t stride;
  };
  // The stride is the number of values an entry takes in the block: 1 for a single value, 3 for
  // the packed triangle of a 2 x 2 symmetric array, and 6 for a full 2 x 3 array.
  const Case cases[] = {{kTypeVectorReal, 1, 1, 1},
                        {ttypes->Install(kKindSymmetric, kTypeReal, 0), 2, 2, 3},
                        {ttypes->Install(kKindRectangular, kTypeReal, 0), 2, 3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stride);
    auto made = [&](const char* name) {
      SERIES* s = SERIES::Create(kPermanent);
      s->Initialize(c.element);
      std::snprintf(s->name, sizeof s->name, "%s", name);
      return s;
    };
    SERIES* two = made("TWO");
    SERIES::WriteCheck(two, RANGE(4, 8));
    int64_t twoStride = 0;
    double* twoValues = two->ArrayValues(4, 8, c.rows, c.cols, &twoStride);
    // This one is also named "TWO", because entry names are built from the series name and the
    // names of both series are compared below.
    SERIES* one = made("TWO");
    int64_t oneStride = 0;
    double* oneValues = one->ArrayStorage(RANGE(4, 8), c.rows, c.cols, &oneStride);
    ASSERT_NE(oneValues, nullptr);
    ASSERT_NE(twoValues, nullptr);
    EXPECT_EQ(oneStride, c.stride);
    EXPECT_EQ(twoStride, c.stride);
    // Until something asks for the entries, only the block exists: storageData is null, while the
    // storage range already reads 1..8. Read the field here and not Data(), as calling Data()
    // makes the entries.
    EXPECT_TRUE(one->entriesPending);
    EXPECT_EQ(one->storageData, nullptr);
    EXPECT_EQ(one->storageStart, 1);
    EXPECT_EQ(one->storageEnd, 8);
    EXPECT_EQ(one->definedStart, two->definedStart);
    EXPECT_EQ(one->definedEnd, two->definedEnd);
    for (int64_t k = 0; k < 5 * c.stride; ++k) EXPECT_TRUE(IsMissing(oneValues[k])) << k;
    // The block begins at entry 4, so entry 8 starts at (8 - 4) * stride. Writing before the
    // entries exist checks that making them does not reset the values to missing.
    oneValues[4 * c.stride] = 5.0;  // entry 8, before any entry exists
    ASSERT_NE(one->Data(), nullptr);
    EXPECT_FALSE(one->entriesPending);
    EXPECT_EQ(static_cast<double*>(static_cast<MATRIX*>(one->Reference(8))->Requires(c.rows, c.cols))[0], 5.0);
    oneValues[4 * c.stride] = missing;
    for (long t = 1; t <= 8; ++t) {
      SCOPED_TRACE(t);
      auto* a = static_cast<MATRIX*>(one->Reference(t));
      auto* b = static_cast<MATRIX*>(two->Reference(t));
      EXPECT_STREQ(a->name, b->name);
      EXPECT_EQ(a->rows, b->rows);
      EXPECT_EQ(a->columns, b->columns);
      EXPECT_EQ(a->count, b->count);
      EXPECT_EQ(a->shape, b->shape);
      EXPECT_EQ(a->borrowed, b->borrowed);
      EXPECT_EQ(a->storage, b->storage);
      EXPECT_EQ(a->transposed, b->transposed);
      // Addresses cannot match between two series, so only whether there is data is compared.
      // Entries 1 to 3 exist but lie before the block and have none in either series.
      EXPECT_EQ(a->data == nullptr, b->data == nullptr);
      if (t >= 4) {
        EXPECT_EQ(a->data, oneValues + (t - 4) * c.stride);
        EXPECT_TRUE(a->ViewAlive());
      }
    }
    auto* shown = static_cast<MATRIX*>(one->Reference(6));
    // A write in the shape of the block goes into the shared slot, here (6 - 4) * stride, and not
    // into storage of the entry's own.
    static_cast<double*>(shown->Write(c.rows, c.cols))[0] = 7.0;  // writes into the block
    EXPECT_EQ(oneValues[2 * c.stride], 7.0);
    MATRIX* view = shown->Clone(TRUE);
    // Now with storage: the same road as WriteCheck and ArrayValues, values kept.
    double* again = one->ArrayStorage(RANGE(6, 10), c.rows, c.cols);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again[0], 7.0);
    EXPECT_EQ(one->storageEnd, 10);
    EXPECT_FALSE(view->ViewAlive());
    one->Drop();
    two->Drop();
  }
  // The other roads in: a reference, growth, the span of values, a new block; and a
  // pending series released with its values.
  auto pending = [&](int64_t end) {
    SERIES* s = SERIES::Create(kPermanent);
    s->Initialize(kTypeVectorReal);
    std::snprintf(s->name, sizeof s->name, "P");
    double* v = s->ArrayStorage(RANGE(1, end), 1, 1);
    // The block begins at entry 1, so end - 1 is the slot of the last entry. Its 2.5 is what each
    // road below must still find.
    v[end - 1] = 2.5;
    EXPECT_TRUE(s->entriesPending);
    return s;
  };
  auto last = [](SERIES* s, long t) {
    return static_cast<double*>(static_cast<MATRIX*>(s->Reference(t))->Requires(1, 0))[0];
  };
  SERIES* byReference = pending(3);
  EXPECT_EQ(last(byReference, 3), 2.5);
  EXPECT_EQ(byReference->Reference(4), nullptr);
  SERIES* grown = pending(3);
  // The entries must be made from the block before the storage grows, or entry 3 would lose its
  // 2.5. Entry 50 shows that the added entries are named as usual.
  SERIES::ExtendRange(grown, RANGE(1, 50), "Writing");
  EXPECT_EQ(last(grown, 3), 2.5);
  EXPECT_STREQ(static_cast<MATRIX*>(grown->Reference(50))->name, "P(50)");
  SERIES* spanned = pending(3);
  RANGEINFO span{};
  char* at = nullptr;
  spanned->GetInfo(nullptr, &at, nullptr, &span);
  EXPECT_NE(at, nullptr);
  EXPECT_EQ(last(spanned, 3), 2.5);
  SERIES* reblocked = pending(3);
  // A second request while entries are pending makes them first, so the value of entry 3 can be
  // carried over to w[1] in the block for 2..5.
  double* w = reblocked->ArrayStorage(RANGE(2, 5), 1, 1);
  EXPECT_EQ(w[1], 2.5);
  EXPECT_FALSE(reblocked->entriesPending);
  SERIES* released = pending(3);
  // This series is released without its entries ever having been made. The key count at the end
  // shows that its block is freed all the same; it is left out of the loop below because it is
  // already dropped.
  released->Drop();
  EXPECT_FALSE(released->entriesPending);
  EXPECT_EQ(released->Data(), nullptr);
  for (SERIES* s : {byReference, grown, spanned, reblocked}) s->Drop();
  EXPECT_EQ(ViewKeysLive(), keysBefore);
}

TEST_F(SeriesStorageTest, ArrayValuesOnlyForPermanentSeriesOfRealArrays) {
  auto made = [](MEMTYPE type, ETYPECODE element) {
    SERIES* s = SERIES::Create(type);
    s->Initialize(element);
    SERIES::WriteCheck(s, RANGE(1, 3));
    return s;
  };
  EXPECT_NE(made(kPermanent, ttypes->Install(kKindRectangular, kTypeReal, 0))->ArrayValues(1, 3, 2, 2),
            nullptr);
  // A symmetric entry holds its lower triangle: 3 values apart for 2 x 2.
  SERIES* symmetric = made(kPermanent, ttypes->Install(kKindSymmetric, kTypeReal, 0));
  double* packed = symmetric->ArrayValues(1, 3, 2, 2);
  ASSERT_NE(packed, nullptr);
  // Entry 3 is two entries past the start of the block, and at 3 values each that is offset 6.
  // Counting 4 values for a 2 x 2 array would point into the wrong slot.
  EXPECT_EQ(static_cast<MATRIX*>(symmetric->Reference(3))->data, packed + 6);
  // Arrays of integers and series of plain numbers cannot share a block of reals. The answer is
  // null and not a message, so callers must test the result.
  EXPECT_EQ(made(kPermanent, ttypes->Install(kKindVector, kTypeInteger, 0))->ArrayValues(1, 3, 2, 1),
            nullptr);
  EXPECT_EQ(made(kPermanent, kTypeReal)->ArrayValues(1, 3, 1, 1), nullptr);
  SERIES* vectors = made(kPermanent, kTypeVectorReal);
  // ArrayValues does not extend storage: the series holds 1..3, so a span up to 4 is declined.
  // ArrayStorage, by contrast, extends a series that already has storage.
  EXPECT_EQ(vectors->ArrayValues(1, 4, 1, 1), nullptr);  // past the storage
  {
    TempScope scope;
    EXPECT_EQ(made(kTemporary, kTypeVectorReal)->ArrayValues(1, 3, 1, 1), nullptr);
  }
  BaseDate().panelForm = kPanelIndividuals;
  BaseDate().block = 2;
  // The series is permanent, holds real vectors and covers 1..3, so it is the panel setting that
  // turns the answer into null here.
  EXPECT_EQ(vectors->ArrayValues(1, 3, 1, 1), nullptr);
}

}  // namespace
}  // namespace zota::test
