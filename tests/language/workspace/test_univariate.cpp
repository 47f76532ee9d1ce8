// The univariate base: a residual series of the object's own storage class, replaced
// completely by each SetResiduals, entries outside the new span reading as missing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/memory.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/univariate.h"
#include "matrix_test_support.h"

namespace zota {
namespace {

using test::Raised;

// The two storage classes, as EQUATION and FRML add them.
class UNIVARIATE_PERM : public Univariate, public virtual EPermObject {};
class UNIVARIATE_TEMP : public Univariate, public virtual ETempObject {};

// Builds a double from its exact bit pattern, which lets a test choose one particular NaN or
// infinity.
double Bits(uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}
// Compares bytes because == is false for a NaN even against itself.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class UnivariateBase : public test::MatrixTest {
 protected:
  void SetUp() override {
    MatrixTest::SetUp();
    SeriesWorkspaceReset();
  }

  // The residuals' value at an entry, missing where there is none.
  static double At(const Univariate& u, long entry) {
    // Reference gives null for an entry without storage. Turning that into missing lets the tests
    // treat entries never stored and entries stored as missing alike.
    const void* p = u.residuals->Reference(entry);
    return p != nullptr ? *static_cast<const double*>(p) : missing;
  }
  // A REAL series holding values at entries 1, 2, ...
  static SERIES* SourceWith(const std::vector<double>& values) {
    SERIES* series = SERIES::Create(kTemporary);
    series->Initialize(kTypeReal);
    const RANGE range(1, int64_t(values.size()));
    // The pointer from WriteCheck is indexed by entry number, so values[0] goes to data[1]. The
    // series must have its type before it is written.
    double* data = reinterpret_cast<double*>(SERIES::WriteCheck(series, range));
    for (size_t i = 0; i < values.size(); ++i) data[i + 1] = values[i];
    return series;
  }
};

TEST_F(UnivariateBase, NewObjectsHoldAnEmptyRealResidualSeriesOfTheirStorageClass) {
  UNIVARIATE_PERM* perm = new UNIVARIATE_PERM();
  UNIVARIATE_TEMP* temp = new UNIVARIATE_TEMP();
  for (Univariate* u : {static_cast<Univariate*>(perm), static_cast<Univariate*>(temp)}) {
    const SERIES* r = u->residuals;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->elementType, kTypeReal);
    EXPECT_EQ(r->elementAddressType, ttypes->Install(kKindAnnotated, 2, kTypeReal));
    EXPECT_EQ(r->elementSize, 8);
    EXPECT_EQ(r->Data(), nullptr);
    EXPECT_EQ(r->definedStart, 0);
    EXPECT_EQ(r->definedEnd, 0);
    EXPECT_EQ(r->registered, 0);
    EXPECT_EQ(u->dependent, nullptr);
    EXPECT_EQ(u->variance, 0.0);
    EXPECT_EQ(u->identity, 0);
  }
  // A negative memType marks permanent storage, while a temporary series carries the current
  // memory level.
  EXPECT_LT(perm->residuals->memType, 0);
  EXPECT_EQ(temp->residuals->memType, EMemoryManager::CurrentLevel());
  delete perm->residuals;  // what the destructors of the derived objects do
  delete perm;
}

TEST_F(UnivariateBase, ResidualsFromAnArrayReplaceTheEarlierOnesCompletely) {
  UNIVARIATE_TEMP u;
  std::vector<double> values(12);
  for (size_t t = 0; t < values.size(); ++t) values[t] = 100.0 + double(t);
  // The array is indexed by entry number and not from the start of the range: entry 7 takes
  // values[7], which is 107. It must reach at least to the range's end.
  u.SetResiduals(values.data(), RANGE(5, 10));
  EXPECT_EQ(u.residuals->definedStart, 5);
  EXPECT_EQ(u.residuals->definedEnd, 10);
  EXPECT_EQ(At(u, 7), 107.0);
  u.SetResiduals(values.data(), RANGE(1, 3));
  EXPECT_EQ(u.residuals->definedStart, 1);
  EXPECT_EQ(u.residuals->definedEnd, 3);
  EXPECT_EQ(At(u, 2), 102.0);
  // Entries 5 to 10 held values after the first call, so any remnant of them would show here.
  for (long t = 4; t <= 10; ++t) EXPECT_TRUE(SameBits(At(u, t), missing)) << t;
}

TEST_F(UnivariateBase, ResidualsFromASeriesTakeItsTrimmedSpan) {
  const double na = missing;
  const double plusInfinity = Bits(0x7FF0000000000000ULL);  // counts as missing
  const double otherNaN = Bits(0x7FF4000000000001ULL);      // does not
  struct Case {
    std::vector<double> source;  // entries 1, 2, ...
    int64_t start, end;          // defined range afterwards (0 0: empty)
  };
  const Case cases[] = {
      {{na, na, 3, 4, 5, 6, 7, 8, na, na}, 3, 8},
      {{na, na, na}, 0, 0},
      {{1, na, 3}, 1, 3},  // missing values inside the span are kept
      {{plusInfinity, 2, 3, plusInfinity}, 2, 3},
      {{otherNaN, 2}, 1, 2},
  };
  for (const Case& c : cases) {
    UNIVARIATE_TEMP u;
    std::vector<double> earlier(30, 9.0);
    // Fills entries 1 to 25 with 9, so a value left over from the earlier residuals cannot pass
    // for missing.
    u.SetResiduals(earlier.data(), RANGE(1, 25));
    SERIES* source = SourceWith(c.source);
    u.SetResiduals(source);
    EXPECT_EQ(u.residuals->definedStart, c.start);
    EXPECT_EQ(u.residuals->definedEnd, c.end);
    for (long t = 1; t <= 25; ++t) {
      const bool inside = t >= c.start && t <= c.end && c.end > 0;
      // Source element 0 is entry 1, hence t - 1.
      const double expected = inside ? c.source[size_t(t - 1)] : missing;
      EXPECT_TRUE(SameBits(At(u, t), expected)) << t;
    }
  }
}

TEST_F(UnivariateBase, NothingIsCopiedFromASourceWithoutValues) {
  UNIVARIATE_TEMP u;
  u.SetResiduals(SourceWith({missing, missing}));
  EXPECT_EQ(u.residuals->Data(), nullptr);  // never given storage
  EXPECT_EQ(u.residuals->definedEnd, 0);
  SERIES* empty = SERIES::Create(kTemporary);
  empty->Initialize(kTypeReal);
  u.SetResiduals(empty);
  u.SetResiduals(static_cast<SERIES*>(nullptr));
  EXPECT_EQ(u.residuals->Data(), nullptr);
}

TEST_F(UnivariateBase, ResidualsCopiedOntoThemselvesKeepTheirValues) {
  UNIVARIATE_TEMP u;
  const std::vector<double> values = {missing, 1.0, 2.0, 3.0, missing};
  u.SetResiduals(values.data(), RANGE(1, 4));
  // Source and target are the same series, so its values must survive their own replacement. Entry
  // 4 is missing and is trimmed, which moves the end from 4 to 3.
  u.SetResiduals(u.residuals);
  EXPECT_EQ(u.residuals->definedStart, 1);
  EXPECT_EQ(u.residuals->definedEnd, 3);
  EXPECT_EQ(At(u, 3), 3.0);
}

TEST_F(UnivariateBase, NullValuesLeaveAnEmptySeriesAndReturnItsStorage) {
  UNIVARIATE_PERM* u = new UNIVARIATE_PERM();
  // Taken after construction, so it already includes the object and its empty series. The later
  // comparison then concerns the residual storage alone.
  const int64_t before = EMemoryManager::BytesInUse();
  // One element more than the range has entries, since element 0 is not used.
  std::vector<double> values(100001, 1.0);
  u->SetResiduals(values.data(), RANGE(1, 100000));
  EXPECT_GT(EMemoryManager::BytesInUse(), before);
  // With null values the range is ignored: the series becomes empty and its block is given back,
  // not kept for later use.
  u->SetResiduals(nullptr, RANGE(1, 10));
  EXPECT_EQ(u->residuals->Data(), nullptr);
  EXPECT_EQ(u->residuals->block, nullptr);
  EXPECT_EQ(u->residuals->definedEnd, 0);
  EXPECT_EQ(u->residuals->storageEnd, 0);
  EXPECT_EQ(EMemoryManager::BytesInUse(), before);
  delete u->residuals;
  delete u;
}

TEST_F(UnivariateBase, RangesThatNoSeriesCanCoverAreRefused) {
  UNIVARIATE_TEMP u;
  std::vector<double> values(5, 1.0);
  // Entries begin at 1, so a range starting at 0 raises 505 with both bounds in the text. An empty
  // range has its own message, 514.
  EXPECT_EQ(Raised([&] { u.SetResiduals(values.data(), RANGE(0, 3)); }), "505 Writing 0 3 ");
  RANGE empty;
  empty.MakeEmpty();
  EXPECT_EQ(Raised([&] { u.SetResiduals(values.data(), empty); }), "514 Empty ");
}

}  // namespace
}  // namespace zota
