// Matrices that show storage they do not own: reserved matrices pointed at an instruction's
// arrays, header-only copies, the 1 x 1 view of a REAL. A view whose owner released the
// storage is an undimensioned matrix, never a pointer into freed memory.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/user_interface_test_support.h"
#include "language/workspace/matrix.h"
#include "language/workspace/symbol_table.h"
#include "matrix_test_support.h"

namespace zota {
namespace {

using test::Raised;

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class MatrixViews : public test::MatrixTest {
 protected:
  void SetUp() override {
    MatrixTest::SetUp();
    caught_ = std::make_unique<testing::CaughtAlerts>();
  }
  void TearDown() override { caught_.reset(); }
  std::vector<std::string>& alerts() { return caught_->shown; }
  std::unique_ptr<testing::CaughtAlerts> caught_;

 private:
};

TEST_F(MatrixViews, RealToMatrixShowsTheValueAsAOneByOneMatrix) {
  MATRIX* m = RealToMatrix(2.5);
  EXPECT_STREQ(m->name, "Scalar");
  EXPECT_EQ(m->shape, kShapeRectangular);
  EXPECT_EQ(m->elementType, kTypeReal);
  EXPECT_EQ(m->storage, nullptr);
  EXPECT_EQ(m->transposed, 0);
  EXPECT_EQ(*static_cast<double*>(m->Requires(1, 1)), 2.5);
  EXPECT_GE(m->memType, 0);
}

TEST_F(MatrixViews, ReservedMatrixShowsTheCallersArrayUntilItsOwnerReleasesIt) {
  MATRIX* x = Reserved("%X", kShapeRectangular, kTypeReal);
  std::vector<double> block(200, 1.0);
  VIEWKEY key = ViewKeyIssue();
  SetStdMatrixOrig("%X", 100, 2, block.data(), key);
  EXPECT_EQ(x->borrowed, 1);
  EXPECT_EQ(x->storage, nullptr);
  EXPECT_EQ(x->count, 200);
  EXPECT_EQ(x->Requires(100, 2), block.data());
  // A Write of the same count writes into the caller's array.
  double* same = static_cast<double*>(x->Write(2, 100));
  EXPECT_EQ(same, block.data());
  same[0] = 3.0;
  EXPECT_EQ(block[0], 3.0);

  ViewKeyRetire(key);  // the owner frees or moves the block
  EXPECT_FALSE(x->ViewAlive());
  EXPECT_EQ(Raised([&] { x->Use(nullptr, nullptr); }), "601 %X");
  EXPECT_EQ(x->data, nullptr);
  // Writing now gives the matrix storage of its own; the old array is left alone.
  double* own = static_cast<double*>(x->Write(2, 100));
  EXPECT_NE(own, block.data());
  EXPECT_NE(x->storage, nullptr);
  own[0] = 8.0;
  EXPECT_EQ(block[0], 3.0);
}

TEST_F(MatrixViews, WriteOfAnotherCountGivesAViewItsOwnStorage) {
  MATRIX* x = Reserved("%CMOM", kShapeSymmetric, kTypeReal);
  std::vector<double> block(6, 2.0);
  SetStdMatrixOrig("%CMOM", 3, 3, block.data());
  double* own = static_cast<double*>(x->Write(4, 4));
  EXPECT_NE(own, block.data());
  EXPECT_EQ(x->borrowed, 0);
  EXPECT_TRUE(SameBits(own[9], missing));
  EXPECT_EQ(block[5], 2.0);
}

TEST_F(MatrixViews, DimensionsWithoutDataLeaveAnUndimensionedView) {
  MATRIX* x = Reserved("%CMOM", kShapeSymmetric, kTypeReal);
  SetStdMatrixOrig("%CMOM", 4, 4, nullptr);
  EXPECT_EQ(x->rows, 4);
  EXPECT_EQ(Raised([&] { x->Use(nullptr, nullptr); }), "601 %CMOM");
  // Never a write through a null view: same count or not, Write gives storage.
  EXPECT_NE(x->Write(4, 4), nullptr);
}

TEST_F(MatrixViews, MissingOrWrongReservedNamesChangeNothing) {
  const int64_t entries = hashGlobal->EntryCount();
  double values[2] = {1.0, 2.0};
  SetStdMatrixOrig("%NOSUCH", 2, 1, values);
  SetStdMatrixCopy("%NOSUCH", 2, 1, values);
  ASSERT_EQ(alerts().size(), 2u);
  EXPECT_EQ(alerts()[0], "Program Error - %NOSUCH not Defined");
  EXPECT_EQ(hashGlobal->EntryCount(), entries);
  // %PI is a REAL, not an array: never taken for a matrix.
  EXPECT_EQ(Raised([&] { SetStdMatrixOrig("%PI", 2, 1, values); }), "615");
  // REAL values are never copied into an array of another element type.
  Reserved("%NAMES", kShapeVector, kTypeString);
  EXPECT_EQ(Raised([&] { SetStdMatrixCopy("%NAMES", 2, 1, values); }), "615");
}

TEST_F(MatrixViews, SetStdMatrixCopyDimensionsAndCopies) {
  MATRIX* beta = Reserved("%BETA", kShapeVector, kTypeReal);
  const double values[3] = {0.5, -1.0, 2.0};
  SetStdMatrixCopy("%BETA", 1, 3, const_cast<double*>(values));
  EXPECT_EQ(beta->rows, 3);
  EXPECT_EQ(beta->columns, 1);
  EXPECT_EQ(beta->borrowed, 0);
  const double* data = static_cast<const double*>(beta->Requires(3, 0));
  EXPECT_NE(data, values);
  EXPECT_EQ(data[2], 2.0);
}

TEST_F(MatrixViews, HeaderCopiesOfAReleasedMatrixAreUndimensioned) {
  const int64_t keys = ViewKeysLive();
  struct Case {
    const char* what;
    void (*release)(MATRIX*);
  };
  const Case cases[] = {
      {"storage killed", [](MATRIX* m) { m->KillStorage(); }},
      {"written with another count", [](MATRIX* m) { m->Write(7, 7); }},
      {"destroyed", [](MATRIX* m) { delete m; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MATRIX* source = Make(kShapeRectangular, kTypeReal, kPermanent, "SRC");
    source->Write(30, 30);
    MATRIX* view = source->Clone(TRUE);
    EXPECT_TRUE(view->ViewAlive());
    c.release(source);
    EXPECT_FALSE(view->ViewAlive());
    EXPECT_EQ(Raised([&] { view->Requires(30, 30); }), "601 SRC");
    MATRIX* copy = view->Clone(FALSE);  // a copy of a dead view copies nothing
    EXPECT_EQ(copy->data, nullptr);
  }
  EXPECT_EQ(ViewKeysLive(), keys);  // every key handed out was retired
}

TEST_F(MatrixViews, HeaderCopiesOfAViewCheckTheOwnersKey) {
  Reserved("%Z", kShapeRectangular, kTypeReal);
  std::vector<double> block(4, 0.0);
  VIEWKEY key = ViewKeyIssue();
  SetStdMatrixOrig("%Z", 2, 2, block.data(), key);
  HASHENTRY entry;
  ASSERT_TRUE(HashTableOut("%Z", &entry, 1));
  MATRIX* view = static_cast<MATRIX*>(entry.value)->Clone(TRUE);
  EXPECT_EQ(view->Requires(2, 2), block.data());
  ViewKeyRetire(key);
  EXPECT_EQ(Raised([&] { view->Requires(2, 2); }), "601 %Z");
}

TEST_F(MatrixViews, KeysAreNeverValidAgainOnceRetired) {
  VIEWKEY first = ViewKeyIssue();
  const VIEWKEY stale = first;
  ViewKeyRetire(first);
  EXPECT_FALSE(first.Given());
  VIEWKEY second = ViewKeyIssue();  // may reuse the slot, never the generation
  EXPECT_FALSE(ViewKeyAlive(stale));
  EXPECT_TRUE(ViewKeyAlive(second));
  EXPECT_TRUE(ViewKeyAlive(VIEWKEY{}));
  ViewKeyRetire(second);
}

}  // namespace
}  // namespace zota
