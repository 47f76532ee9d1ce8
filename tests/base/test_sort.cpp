// The heap sort: order by the ready-made and a caller's comparisons, records of odd
// widths, the progress display for large inputs, and the small helpers over arrays.
#include "base/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "base/vector.h"
#include "base/user_interface_test_support.h"

namespace zota {
namespace {

TEST(SortArray, DoublesAscending) {
  std::vector<double> one = {5};
  SortArray(one.data(), 1, sizeof(double), DoubleCompare, nullptr);
  EXPECT_EQ(one[0], 5);
  std::vector<double> v = {3, 1, 2};
  SortArray(v.data(), 3, sizeof(double), DoubleCompare, nullptr);
  EXPECT_EQ(v, (std::vector<double>{1, 2, 3}));
  std::mt19937 g(7);
  std::uniform_real_distribution<double> u(-1e6, 1e6);
  for (long n : {2L, 17L, 1000L, 4099L}) {
    std::vector<double> x(static_cast<size_t>(n));
    // Rounding down leaves whole numbers from -1000 to 999, so 4099 values are bound to contain
    // equal ones. Equal doubles look alike, so their order among themselves does not matter.
    for (double& d : x) d = std::floor(u(g) / 1000);  // with ties
    std::vector<double> expected = x;
    std::sort(expected.begin(), expected.end());
    SortArray(x.data(), n, sizeof(double), DoubleCompare, nullptr);
    EXPECT_EQ(x, expected) << n;
  }
}

struct Record12 {
  int32_t key;
  int32_t payload[2];
};
// Twelve bytes are not a multiple of eight, so a sort that moved only whole 8-byte words would
// tear the records.
static_assert(sizeof(Record12) == 12);

int ByKeyDescending(void* a, void* b, void* context) {
  ++*static_cast<long*>(context);
  // Second minus first turns the order round. The keys here lie between 0 and 100, so the
  // difference cannot overflow.
  return static_cast<Record12*>(b)->key - static_cast<Record12*>(a)->key;
}

TEST(SortArray, OddWidthRecordsMoveWhole) {
  std::vector<Record12> r;
  // The keys repeat after 101 records, which gives ties. The payload keeps i, so the key can be
  // worked out again after the sort: for i = 3 it is 111 % 101 = 10.
  for (int i = 0; i < 300; ++i) r.push_back({(i * 37) % 101, {i, -i}});
  long calls = 0;
  SortArray(r.data(), long(r.size()), sizeof(Record12), ByKeyDescending, &calls);
  EXPECT_GT(calls, 0);
  for (size_t i = 0; i < r.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(r[i - 1].key, r[i].key);
    }
    EXPECT_EQ(r[i].key, (r[i].payload[0] * 37) % 101);  // the record travelled intact
    EXPECT_EQ(r[i].payload[1], -r[i].payload[0]);
  }
}

TEST(SortArray, PointersToIntegers) {
  int64_t values[] = {40, -3, 7, 7, 0};
  int64_t* p[] = {&values[0], &values[1], &values[2], &values[3], &values[4]};
  // The elements are the pointers themselves, so the values stay where they are and only the
  // pointers change places.
  SortArray(p, 5, sizeof(int64_t*), IntegerPtrCompare, nullptr);
  for (int i = 1; i < 5; ++i) EXPECT_LE(*p[i - 1], *p[i]);
  EXPECT_EQ(*p[0], -3);
}

struct ProgressLog {
  int begun = 0, ended = 0;
  double high = 0, lastValue = 0;
  long reports = 0;
  bool increasing = true;
};
// The hooks below capture nothing, so they reach the running test's log through this pointer.
// SetUp sets it, and TearDown clears it before the log goes away.
ProgressLog* progressLog = nullptr;

// Installs an interface that records progress and has a progress box; the console after.
class SortProgress : public ::testing::Test {
 protected:
  void SetUp() override {
    progressLog = &log_;
    ui_.beginWorking = [](const char*) { ++progressLog->begun; };
    ui_.beginProgress = [](double, double high) { progressLog->high = high; };
    ui_.alterProgress = [](double v) {
      // One report that fails to rise leaves this false for good. The first one is compared with
      // 0, so it must be above 0.
      progressLog->increasing &= v > progressLog->lastValue;
      progressLog->lastValue = v;
      ++progressLog->reports;
    };
    ui_.endWorking = []() { return ++progressLog->ended; };
    ui_.progressBox = TRUE;
  }
  void TearDown() override { progressLog = nullptr; }
  ProgressLog log_;

 private:
  testing::TestUserInterface ui_;
  // Declared after ui_, so it is destroyed first and ui_ is still alive at that moment.
  testing::InstalledInterface installed_{ui_};
};

TEST_F(SortProgress, ShownForLargeInputsOnly) {
  // The two sizes lie on either side of the limit for the display: 1000 elements show nothing,
  // 1500 do.
  std::vector<double> small(1000, 1.0), large(1500);
  SortArray(small.data(), 1000, sizeof(double), DoubleCompare, nullptr);
  EXPECT_EQ(log_.begun, 0);
  // 7919 and 1500 share no factor, so each number from 0 to 1499 turns up once, in scattered
  // order.
  for (size_t i = 0; i < large.size(); ++i) large[i] = double((i * 7919) % 1500);
  SortArray(large.data(), 1500, sizeof(double), DoubleCompare, nullptr);
  EXPECT_EQ(log_.begun, 1);
  EXPECT_EQ(log_.ended, 1);
  EXPECT_EQ(log_.reports, 1499);  // one per extraction
  EXPECT_TRUE(log_.increasing);
  EXPECT_DOUBLE_EQ(log_.lastValue, log_.high);  // ends full: 1500^1.5
  EXPECT_TRUE(std::is_sorted(large.begin(), large.end()));
}

// The exception must pass through the sort to the caller, and the display opened for 2000 elements
// must still be closed, exactly once.
TEST_F(SortProgress, ClosedWhenComparisonThrows) {
  std::vector<double> x(2000, 1.0);
  auto throwing = [](void*, void*, void*) -> int { throw 511; };
  EXPECT_THROW(SortArray(x.data(), 2000, sizeof(double), throwing, nullptr), int);
  EXPECT_EQ(log_.begun, 1);
  EXPECT_EQ(log_.ended, 1);
}

TEST(Vector, FillAndCopy) {
  double x[5] = {1, 2, 3, 4, 5};
  // A count of zero or below writes nothing.
  VectorFill(x, 0, 9);
  VectorFill(x, -2, 9);
  EXPECT_EQ(x[0], 1);
  VectorFill(x + 1, 2, 9);
  EXPECT_EQ(x[1] + x[2], 18);
  EXPECT_EQ(x[3], 4);
  double y[5] = {};
  VectorCopy(x, y, 5);
  EXPECT_EQ(y[4], 5);
  // Before this, x is 1, 9, 9, 4, 5, and after it 1, 1, 9, 9, 4. A plain copy from the front would
  // read elements it had just overwritten and spread the 1 over the whole array.
  VectorCopy(x, x + 1, 4);  // overlapping
  EXPECT_EQ(x[4], 4);
  VectorCopy(x, y, -1);
}

}  // namespace
}  // namespace zota
