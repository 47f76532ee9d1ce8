// Arrays made through the variable factory: array variables in each storage class, arrays
// of arrays (local flags passed on, storage released level by level), and the 1 x 1 view.
#include <gtest/gtest.h>

#include <memory>

#include "base/memory.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/symbol_table.h"
#include "language/workspace/variable_factory.h"
#include "documents_test_support.h"
#include "matrix_test_support.h"

namespace zota {
namespace {

// Arrays are made by Datum from built-in or newly installed types, and Write then builds any inner
// arrays or series in place, where Element finds them by position. A name or a local flag has to
// be on the outer array before Write, because the inner objects take both from it as they are
// built. Release is judged by its effects: the byte count returns to its start, views die, series
// handles become null and the windows receive notices.
class MatrixFactory : public test::MatrixTest {
 protected:
  // l counts from 0 in storage order and is not checked: the array must have been dimensioned and
  // l must be below its count.
  static MATRIX* Element(MATRIX* m, int l) {
    return reinterpret_cast<MATRIX*>(static_cast<char*>(m->data) + l * m->elementSize);
  }
};

TEST_F(MatrixFactory, DatumMakesAnEmptyArrayOfTheType) {
  EXPECT_EQ(ElementSize(kTypeVectorReal), kMatrixSlotBytes);
  struct Case {
    ETYPECODE type, shape, element;
    int64_t elementSize;
  };
  const Case cases[] = {
      {kTypeVectorReal, kShapeVector, kTypeReal, 8},
      {kTypeRectangularComplex, kShapeRectangular, kTypeComplex, 16},
      {kTypeSymmetricReal, kShapeSymmetric, kTypeReal, 8},
      {kTypePackedReal, kShapePacked, kTypeReal, 8},
      {kTypeVectorString, kShapeVector, kTypeString, 256},
  };
  for (MEMTYPE type : {kPermanent, kTemporary, kLocked}) {
    for (const Case& c : cases) {
      MATRIX* m = static_cast<MATRIX*>(Datum(c.type, type));
      EXPECT_EQ(m->shape, c.shape);
      EXPECT_EQ(m->elementType, c.element);
      EXPECT_EQ(m->elementSize, c.elementSize);
      EXPECT_EQ(m->data, nullptr);
      EXPECT_EQ(m->local, 0);
      // A temporary array records the memory level it was made at; permanent and locked ones
      // record their storage class itself.
      EXPECT_EQ(m->memType, type == kTemporary ? EMemoryManager::CurrentLevel() : type);
    }
  }
}

TEST_F(MatrixFactory, LockedArraysKeepTheirElementsThroughTheReinitialisation) {
  MATRIX* m = static_cast<MATRIX*>(Datum(kTypeRectangularReal, kLocked));
  double* data = static_cast<double*>(m->Write(20, 20));
  // The last of the 400 elements, so the whole block has to survive the reset.
  data[399] = 6.5;
  Reinitialize(TRUE);
  EXPECT_EQ(static_cast<double*>(m->data)[399], 6.5);
  delete m;
}

TEST_F(MatrixFactory, ArraysOfArraysPassOnTheLocalFlagAndNameTheirElements) {
  const ETYPECODE vectors = ttypes->Install(kKindVector, kTypeVectorReal, 0);
  for (int16_t local : {0, 1}) {
    MATRIX* outer = static_cast<MATRIX*>(Datum(vectors, kTemporary));
    // Name and flag are both set before Write, which builds the elements as V(1), V(2) and V(3)
    // from them.
    LabelTransfer(outer, vectors, "V");
    outer->local = local;
    outer->Write(3, 1);
    for (int l = 0; l < 3; ++l) {
      MATRIX* inner = Element(outer, l);
      EXPECT_EQ(inner->local, local);
      EXPECT_EQ(inner->shape, kShapeVector);
      EXPECT_EQ(inner->elementType, kTypeReal);
      // Only the outer array has dimensions so far; an inner one stays empty until its own Write.
      EXPECT_EQ(inner->data, nullptr);
      EXPECT_EQ(std::string(inner->name), "V(" + std::to_string(l + 1) + ")");
    }
  }
}

TEST_F(MatrixFactory, APermanentArrayOfArraysReleasesEveryLevel) {
  const ETYPECODE vectors = ttypes->Install(kKindVector, kTypeRectangularReal, 0);
  // Read after the type is installed, so that whatever the type table takes is not part of the
  // balance.
  const int64_t before = EMemoryManager::BytesInUse();
  MATRIX* outer = static_cast<MATRIX*>(Datum(vectors, kPermanent));
  outer->Write(4, 1);
  MATRIX* inner = Element(outer, 2);
  // Gives one inner array 80000 bytes of its own, which would be left behind if only the outer
  // array's slots were released.
  inner->Write(100, 100);
  // A header copy shows the inner elements without owning them, so it can tell when they are
  // released but cannot keep them.
  MATRIX* view = inner->Clone(TRUE);
  EXPECT_EQ(view->Requires(100, 100), inner->data);
  outer->KillStorage();
  EXPECT_EQ(outer->data, nullptr);
  EXPECT_FALSE(view->ViewAlive());  // the inner array's elements went with it
  delete outer;
  EXPECT_EQ(EMemoryManager::BytesInUse(), before);
}

}  // namespace
}  // namespace zota

namespace zota {
namespace {

// Adds a clean series workspace and a watcher that counts the notices of code 516 sent while a
// test runs.
class MatrixOfSeries : public test::MatrixTest {
 protected:
  void SetUp() override {
    MatrixTest::SetUp();
    SeriesWorkspaceReset();
    // The counter is static and would otherwise carry over from the test before.
    notices = 0;
    watched_ = std::make_unique<testing::WatchedDocuments>([](short code) {
      if (code == 516) ++notices;
    });
  }
  void TearDown() override { watched_.reset(); }
  std::unique_ptr<testing::WatchedDocuments> watched_;
  static SERIES* Element(MATRIX* m, int l) {
    return reinterpret_cast<SERIES*>(static_cast<char*>(m->data) + l * m->elementSize);
  }
  // The watcher's callback captures nothing, so it can reach the counter only if that is static.
  static inline int notices = 0;
};

TEST_F(MatrixOfSeries, ElementSeriesAreNamedRegisteredAndDroppedWithTheArray) {
  const ETYPECODE type = ttypes->Install(kKindRectangular, kTypeSeriesReal, 0);
  MATRIX* s = static_cast<MATRIX*>(Datum(type, kPermanent));
  LabelTransfer(s, type, "S");
  const int64_t tableBefore = realSeries->count;
  s->Write(2, 2);
  const char* names[] = {"S(1,1)", "S(2,1)", "S(1,2)", "S(2,2)"};
  for (int l = 0; l < 4; ++l) {
    SERIES* e = Element(s, l);
    EXPECT_STREQ(e->name, names[l]);
    EXPECT_EQ(e->registered, 1);
    // Series are registered in storage order: S(1,1) gets tableBefore and S(2,2) gets tableBefore
    // + 3.
    EXPECT_EQ(e->number, tableBefore + l);
    EXPECT_EQ(SERIES::GetHandle(e->number), e);
    EXPECT_EQ(e->local, 0);
  }
  // Only the last series is written to, so the release below meets one used series and three
  // untouched ones.
  SERIES::WriteCheck(Element(s, 3), RANGE(1, 50));
  // Cleared again so that only the notices sent by KillStorage are counted.
  notices = 0;
  s->KillStorage();
  EXPECT_EQ(notices, 4);  // the windows hear of each dropped series
  // The number of a dropped series must lead to null and not to its old address.
  for (int64_t n = tableBefore; n < tableBefore + 4; ++n) {
    EXPECT_EQ(SERIES::GetHandle(n), nullptr);
  }
}

TEST_F(MatrixOfSeries, ElementSeriesOfALocalArrayAreLocal) {
  const ETYPECODE type = ttypes->Install(kKindVector, kTypeSeriesReal, 0);
  MATRIX* v = static_cast<MATRIX*>(Datum(type, kTemporary));
  // Set before Write, because the series take the flag when they are built; in the test above,
  // where it is not set, they have 0.
  v->local = 1;
  v->Write(3, 1);
  for (int l = 0; l < 3; ++l) EXPECT_EQ(Element(v, l)->local, 1);
}

}  // namespace
}  // namespace zota
