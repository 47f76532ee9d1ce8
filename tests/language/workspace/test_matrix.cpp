// MATRIX: dimensioning of the four shapes, the empty state of new elements, storage kept or
// replaced by a new Write, the checked ways of reading the data and their messages, copies,
// and the freed marker.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/memory.h"
#include "language/workspace/matrix.h"
#include "language/workspace/string_object.h"
#include "matrix_test_support.h"

namespace zota {
namespace {

using test::Raised;

// The tests build a MATRIX with Make from a shape, an element type, a storage class and at times a
// name, dimension it with Write, and then check fields, elements or messages. Write and the
// reading methods return the address of the elements, and comparing such addresses shows whether
// storage was kept, replaced or shared. Raised turns an error into text, its number followed by
// its arguments, and gives an empty string when nothing was raised. Missing values are compared
// bit by bit, so that the result does not depend on how == treats them.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class Matrix : public test::MatrixTest {};

TEST_F(Matrix, WriteStoresTheShapesDimensionsAndCount) {
  struct Case {
    ETYPECODE shape;
    long rows, cols;
    int64_t storedRows, storedCols, count;
  };
  // A rectangular array counts rows times columns. Symmetric and packed ones store only the lower
  // triangle, n(n+1)/2 elements: 6 for 3 x 3, 10 for 4 x 4.
  const Case cases[] = {
      {kShapeVector, 1, 5, 5, 1, 5},   // a row asked for is stored as a column
      {kShapeVector, 0, 5, 0, 5, 0},   // an empty vector
      {kShapeVector, 4, 1, 4, 1, 4},
      {kShapeVector, 1, 1, 1, 1, 1},
      {kShapeRectangular, 2, 3, 2, 3, 6},
      {kShapeRectangular, 0, 3, 0, 3, 0},
      {kShapeRectangular, 1, 4, 1, 4, 4},
      {kShapeSymmetric, 3, 3, 3, 3, 6},
      {kShapePacked, 4, 4, 4, 4, 10},
      {kShapeSymmetric, 0, 0, 0, 0, 0},
  };
  for (MEMTYPE type : {kPermanent, kTemporary}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "shape " << c.shape << " " << c.rows << "x" << c.cols
                                      << " class " << type);
      MATRIX* m = Make(c.shape, kTypeReal, type);
      void* data = m->Write(c.rows, c.cols);
      EXPECT_NE(data, nullptr);  // dimensioned, even when empty
      EXPECT_EQ(m->rows, c.storedRows);
      EXPECT_EQ(m->columns, c.storedCols);
      EXPECT_EQ(m->count, c.count);
      EXPECT_EQ(m->Size(), c.count);
      EXPECT_EQ(m->transposed, 0);
      EXPECT_EQ(m->borrowed, 0);
    }
  }
}

TEST_F(Matrix, NewElementsStartEmptyByElementType) {
  MATRIX* reals = Make(kShapeRectangular, kTypeReal, kTemporary);
  const double* r = static_cast<const double*>(reals->Write(2, 3));
  for (int l = 0; l < 6; ++l) EXPECT_TRUE(SameBits(r[l], missing)) << l;

  MATRIX* integers = Make(kShapeVector, kTypeInteger, kPermanent);
  const int64_t* n = static_cast<const int64_t*>(integers->Write(4, 1));
  for (int l = 0; l < 4; ++l) EXPECT_EQ(n[l], 0);

  MATRIX* complexes = Make(kShapeSymmetric, kTypeComplex, kTemporary);
  const COMPLEX* z = static_cast<const COMPLEX*>(complexes->Write(2, 2));
  // A symmetric 2 x 2 array stores three elements, so the loop stops at 3 and not at 4.
  for (int l = 0; l < 3; ++l) EXPECT_TRUE(z[l].re == 0.0 && z[l].im == 0.0);

  MATRIX* strings = Make(kShapeVector, kTypeString, kPermanent);
  EXPECT_EQ(strings->elementSize, 256);
  const STRING* s = static_cast<const STRING*>(strings->Write(3, 1));
  for (int l = 0; l < 3; ++l) EXPECT_STREQ(s[l].text, "");

  MATRIX* labels = Make(kShapeVector, kTypeLabel, kTemporary);
  const char* text = static_cast<const char*>(labels->Write(2, 1));
  // The two labels lie end to end, 16 blanks each, with no terminating zero between them, so the
  // text is built with an explicit length.
  EXPECT_EQ(std::string(text, 32), std::string(32, ' '));
}

TEST_F(Matrix, LowerTrianglePositionsFollowTheRowByRowLayout) {
  int64_t row = 0, col = 0;
  // Offsets count from 0, rows and columns from 1. The first two rows take offsets 0 to 2, so
  // offset 4 is the second element of row 3.
  PackedPosition(4, &row, &col);  // the third row's second element
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 2);
  int64_t l = 0;
  for (int64_t i = 1; i <= 1500; ++i) {
    // l runs on through all rows without a restart, so every offset of a triangle of 1500 rows,
    // 1125750 in all, is checked, including both ends of each row.
    for (int64_t j = 1; j <= i; ++j, ++l) {
      PackedPosition(l, &row, &col);
      ASSERT_EQ(row, i) << l;
      ASSERT_EQ(col, j) << l;
    }
  }
  // Far beyond where a double's square root is exact to the unit.
  const int64_t big = 3037000000;  // big(big+1)/2 still fits in 63 bits
  // Row big starts at offset big(big-1)/2. Adding 0 gives its column 1, adding big - 1 its last
  // column, and adding big steps over to row big + 1, column 1. The product is formed before it is
  // halved, so it has to fit in 63 bits as well.
  for (int64_t offset : {int64_t(0), big - 1, big}) {
    PackedPosition(big * (big - 1) / 2 + offset, &row, &col);
    EXPECT_EQ(row, offset == big ? big + 1 : big);
    EXPECT_EQ(col, offset == big ? 1 : offset + 1);
  }
}

TEST_F(Matrix, PermanentStorageIsKeptWhenTheCountStaysTemporaryIsNot) {
  MATRIX* perm = Make(kShapeRectangular, kTypeReal, kPermanent);
  double* first = static_cast<double*>(perm->Write(2, 3));
  for (int l = 0; l < 6; ++l) first[l] = l;
  // 2 x 3 and 3 x 2 both hold 6 elements, so the block and its contents stay and only the
  // dimensions change.
  double* again = static_cast<double*>(perm->Write(3, 2));
  EXPECT_EQ(again, first);
  EXPECT_EQ(perm->rows, 3);
  EXPECT_EQ(again[5], 5.0);
  // Nine elements no longer match the six stored, so the contents are not carried over: the first
  // element is missing again and not 0.
  double* bigger = static_cast<double*>(perm->Write(3, 3));
  EXPECT_NE(bigger, nullptr);
  EXPECT_TRUE(SameBits(bigger[0], missing));

  MATRIX* temp = Make(kShapeRectangular, kTypeReal, kTemporary);
  double* t1 = static_cast<double*>(temp->Write(2, 3));
  t1[0] = 7.0;
  // The count is again 6, but here a temporary matrix gets a new block, and the 7.0 written before
  // does not appear in it.
  double* t2 = static_cast<double*>(temp->Write(3, 2));
  EXPECT_NE(t2, t1);
  EXPECT_TRUE(SameBits(t2[0], missing));
}

TEST_F(Matrix, PermanentStorageIsReturnedWhenReplacedOrDestroyed) {
  // Read before the object is made, so that the last check covers the object as well as its
  // elements.
  const int64_t before = EMemoryManager::BytesInUse();
  MATRIX* m = Make(kShapeRectangular, kTypeReal, kPermanent);
  m->Write(300, 300);
  const int64_t dimensioned = EMemoryManager::BytesInUse();
  // The elements take 720000 bytes. The check is a lower bound because the object itself may come
  // on top.
  EXPECT_GE(dimensioned - before, 300 * 300 * 8);
  m->Write(10, 10);
  // 10 x 10 needs 800 bytes, so the total can fall below this mark only if the large block was
  // given back.
  EXPECT_LT(EMemoryManager::BytesInUse(), before + 300 * 300 * 8);
  delete m;
  EXPECT_EQ(EMemoryManager::BytesInUse(), before);
}

TEST_F(Matrix, UseGivesTheStoredDimensionsOrTheVectorLength) {
  MATRIX* m = Make(kShapeRectangular, kTypeReal, kTemporary);
  m->Write(1, 7);
  long rows = 0, cols = 0;
  EXPECT_EQ(m->Use(&rows, &cols), m->data);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(cols, 7);
  // Without a place for the columns, Use reports the length of the matrix read as a vector.
  m->Use(&rows, nullptr);
  EXPECT_EQ(rows, 7);  // a single row: its columns
  m->Write(4, 2);
  m->Use(&rows, nullptr);
  EXPECT_EQ(rows, 4);
  // Both places may be null when only the elements are wanted.
  EXPECT_EQ(m->Use(nullptr, nullptr), m->data);
}

TEST_F(Matrix, DimensionChecksAcceptOrNameWhatWasWantedAndFound) {
  struct Case {
    ETYPECODE shape;
    long rows, cols;          // written
    bool input;               // InputOptional, else Requires
    long wantRows, wantCols;
    const char* raised;       // "" accepted
  };
  // A message lists the wanted rows and columns, then the stored ones. A wanted column count of 0
  // asks for a vector and is reported as 1, so wanting 4 from a 2 x 2 matrix gives 605 4 1 2 2.
  // The two checks part ways on a stored 2 x 0: Requires accepts it where 2 x 3 is wanted,
  // InputOptional does not.
  const Case cases[] = {
      {kShapeRectangular, 4, 1, false, 4, 0, ""},
      {kShapeRectangular, 1, 4, false, 4, 0, ""},
      {kShapeRectangular, 2, 2, false, 4, 0, "605 4 1 2 2"},
      {kShapeRectangular, 2, 3, false, 2, 3, ""},
      {kShapeRectangular, 2, 0, false, 2, 3, ""},  // no stored columns satisfies any
      {kShapeRectangular, 2, 3, false, 3, 2, "605 3 2 2 3"},
      {kShapeVector, 1, 5, false, 5, 0, ""},
      {kShapeSymmetric, 3, 3, true, 3, 3, ""},
      {kShapeSymmetric, 3, 3, true, 3, 0, "605 3 1 3 3"},
      {kShapeVector, 5, 1, true, 5, 0, ""},
      {kShapeVector, 5, 1, true, 5, 1, ""},
      {kShapeVector, 5, 1, true, 4, 0, "605 4 1 5 1"},
      {kShapeRectangular, 1, 6, true, 6, 0, ""},  // one row read as a vector
      {kShapeRectangular, 1, 6, true, 1, 6, ""},
      {kShapeRectangular, 2, 3, true, 2, 0, "605 2 1 2 3"},
      {kShapeRectangular, 2, 0, true, 2, 3, "605 2 3 2 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << "x" << c.cols << " wanted " << c.wantRows
                                    << "x" << c.wantCols << (c.input ? " input" : ""));
    MATRIX* m = Make(c.shape, kTypeReal, kTemporary);
    m->Write(c.rows, c.cols);
    void* got = nullptr;
    const std::string raised = Raised([&] {
      got = c.input ? m->InputOptional(c.wantRows, c.wantCols)
                    : m->Requires(c.wantRows, c.wantCols);
    });
    EXPECT_EQ(raised, c.raised);
    // After an error got is still null, so the address is compared only for accepted cases.
    if (raised.empty()) {
      EXPECT_EQ(got, m->data);
    }
  }
}

TEST_F(Matrix, UnusableMatricesRaiseTheirMessagesAndStayAsTheyWere) {
  // Made but never written, so it has no elements, and each of the three ways of reading reports
  // it by name.
  MATRIX* none = Make(kShapeRectangular, kTypeReal, kTemporary, "EMPTYONE");
  EXPECT_EQ(Raised([&] { none->Use(nullptr, nullptr); }), "601 EMPTYONE");
  EXPECT_EQ(Raised([&] { none->Requires(2, 2); }), "601 EMPTYONE");
  EXPECT_EQ(Raised([&] { none->InputOptional(2, 2); }), "601 EMPTYONE");
  EXPECT_EQ(Raised([] { MATRIX::Check(nullptr); }), "615");
  // Where Check raises an error for a null pointer, CloneOf hands the null on.
  EXPECT_EQ(MATRIX::CloneOf(nullptr, FALSE), nullptr);

  MATRIX* m = Make(kShapeRectangular, kTypeReal, kPermanent, "KEEP");
  double* data = static_cast<double*>(m->Write(2, 2));
  data[0] = 1.5;
  EXPECT_EQ(Raised([&] { m->Write(-1, 2); }), "615");
  EXPECT_EQ(Raised([&] { m->Write(2, -3); }), "615");
  EXPECT_EQ(Raised([&] { m->SetView(-1, 1, nullptr); }), "615");
  // Storage beyond any address space is refused before the matrix is touched.
  EXPECT_EQ(Raised([&] { m->Write(long(1) << 40, long(1) << 40); }), "1504");
  // 2^62 times 4 is 2^64, which becomes 0 in 64-bit arithmetic, as does the 2^80 above. An
  // unchecked product would therefore look like an empty matrix.
  EXPECT_EQ(Raised([&] { m->Write(long(1) << 62, 4); }), "1504");
  // The refused calls must leave the block, the dimensions and the contents as the first Write
  // made them.
  EXPECT_EQ(m->data, data);
  EXPECT_EQ(m->rows, 2);
  EXPECT_EQ(m->columns, 2);
  EXPECT_EQ(data[0], 1.5);
}

TEST_F(Matrix, CopiesShareOrDuplicateTheElements) {
  MATRIX* source = Make(kShapeRectangular, kTypeReal, kPermanent, "SRC");
  double* data = static_cast<double*>(source->Write(2, 2));
  for (int l = 0; l < 4; ++l) data[l] = 10 + l;

  // FALSE asks for a copy with elements of its own, TRUE for a copy of the header that shows the
  // elements of the source.
  MATRIX* deep = source->Clone(FALSE);
  MATRIX* shallow = source->Clone(TRUE);
  for (MATRIX* copy : {deep, shallow}) {
    // The source is permanent, yet both copies belong to a memory level, which shows as a memType
    // of 0 or more.
    EXPECT_EQ(copy->memType >= 0, true);  // temporary
    EXPECT_STREQ(copy->name, "SRC");
    EXPECT_EQ(copy->rows, 2);
    EXPECT_EQ(copy->columns, 2);
    EXPECT_EQ(copy->shape, kShapeRectangular);
  }
  EXPECT_NE(deep->data, data);
  EXPECT_EQ(static_cast<double*>(deep->data)[3], 13.0);
  EXPECT_EQ(shallow->data, data);
  EXPECT_EQ(shallow->storage, nullptr);  // shows the elements, owns none
  // A change made through the source after copying tells the two apart: the deep copy keeps 13,
  // the shallow one shows 99.
  data[3] = 99.0;
  EXPECT_EQ(static_cast<double*>(deep->data)[3], 13.0);
  EXPECT_EQ(static_cast<double*>(shallow->data)[3], 99.0);

  // A matrix without elements can be cloned too; the copy is undimensioned and no message is
  // raised.
  MATRIX* undimensioned = Make(kShapeVector, kTypeReal, kTemporary);
  MATRIX* copy = undimensioned->Clone(FALSE);
  EXPECT_EQ(copy->data, nullptr);
}

TEST_F(Matrix, DestroyedMatricesCarryTheFreedMarker) {
  MATRIX* temp = Make(kShapeVector, kTypeReal, kTemporary, "GONE");
  temp->Write(3, 1);
  EXPECT_FALSE(MATRIX::IsFreed(temp));
  EXPECT_EQ(MATRIX::Check(temp), temp);
  delete temp;  // a temporary object's memory stays with its level
  EXPECT_TRUE(MATRIX::IsFreed(temp));
  EXPECT_EQ(Raised([&] { MATRIX::Check(temp); }), "615");
}

TEST_F(Matrix, LockedMatricesAndTheirElementsSurviveTheReinitialisation) {
  MATRIX* locked = Make(kShapeRectangular, kTypeReal, kLocked);
  double* data = static_cast<double*>(locked->Write(50, 50));
  // The last of the 2500 elements, so the whole block has to survive.
  data[2499] = 4.25;
  Reinitialize(TRUE);  // frees every unlocked permanent block
  EXPECT_EQ(static_cast<double*>(locked->data)[2499], 4.25);
  // The address is checked as well as the value: the block was neither moved nor replaced.
  EXPECT_EQ(locked->Requires(50, 50), data);
  // The reset leaves a locked matrix in place, so the test has to release it itself.
  delete locked;
}

TEST_F(Matrix, SlotsHoldTheDataClassAtTheirStart) {
  // Containers address their element objects by slot; the data class must sit there.
  alignas(16) unsigned char slot[kMatrixSlotBytes];
  // Code that casts a slot's address straight to MATRIX* depends on this equality, in either
  // storage class.
  EXPECT_EQ(static_cast<void*>(MATRIX::Place(slot, kPermanent)), static_cast<void*>(slot));
  EXPECT_EQ(static_cast<void*>(MATRIX::Place(slot, kTemporary)), static_cast<void*>(slot));
}

}  // namespace
}  // namespace zota
