// Arrays of objects: elements are built in place in the array's storage class and named
// after the array and their position in storage order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/workspace/hash_object.h"
#include "language/workspace/list_object.h"
#include "language/workspace/matrix.h"
#include "matrix_test_support.h"

namespace zota {
namespace {

// Arrays of lists or hashes are made with Make and dimensioned with Write, which builds the
// element objects inside the array's own block. The tests reach them by stepping through data in
// units of elementSize and casting each address to the element's class. Names gathers the element
// names in storage order, so that an array can be checked against a list in one comparison.
class MatrixElements : public test::MatrixTest {
 protected:
  // The step is the array's elementSize and not sizeof(OBJECT), since the array decides how its
  // slots are laid out. The cast is unchecked, so the caller must name the class the elements
  // really have.
  template <typename OBJECT>
  static std::vector<std::string> Names(MATRIX* m) {
    std::vector<std::string> names;
    char* p = static_cast<char*>(m->data);
    for (int64_t l = 0; l < m->count; ++l, p += m->elementSize) {
      names.emplace_back(reinterpret_cast<OBJECT*>(p)->name);
    }
    return names;
  }
};

TEST_F(MatrixElements, ObjectElementsAreNamedByPositionInStorageOrder) {
  struct Case {
    ETYPECODE shape;
    const char* name;
    long rows, cols;
    std::vector<std::string> names;
  };
  // Rectangular arrays are stored column by column, so S(2,1) comes before S(1,2). Symmetric and
  // packed ones run along the rows of the lower triangle, so T(2,2) comes before T(3,1).
  const Case cases[] = {
      {kShapeVector, "B", 3, 1, {"B(1)", "B(2)", "B(3)"}},
      {kShapeRectangular, "S", 2, 2, {"S(1,1)", "S(2,1)", "S(1,2)", "S(2,2)"}},
      {kShapeSymmetric, "T", 3, 3, {"T(1,1)", "T(2,1)", "T(2,2)", "T(3,1)", "T(3,2)", "T(3,3)"}},
      {kShapePacked, "P", 2, 2, {"P(1,1)", "P(2,1)", "P(2,2)"}},
      // Sixteen characters leave no room for the position.
      {kShapeVector, "ABCDEFGHIJKLMNOP", 2, 1, {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"}},
      // Thirteen leave room for one digit: longer positions lose their closing bracket.
      {kShapeVector, "ABCDEFGHIJKLM", 11, 1,
       {"ABCDEFGHIJKLM(1)", "ABCDEFGHIJKLM(2)", "ABCDEFGHIJKLM(3)", "ABCDEFGHIJKLM(4)",
        "ABCDEFGHIJKLM(5)", "ABCDEFGHIJKLM(6)", "ABCDEFGHIJKLM(7)", "ABCDEFGHIJKLM(8)",
        "ABCDEFGHIJKLM(9)", "ABCDEFGHIJKLM(10", "ABCDEFGHIJKLM(11"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MATRIX* lists = Make(c.shape, ttypes->Install(kKindList, kTypeReal, 0), kPermanent, c.name);
    lists->Write(c.rows, c.cols);
    EXPECT_EQ(Names<LIST>(lists), c.names);
    // Hashes in temporary storage must get the same names as lists in permanent storage.
    MATRIX* hashes = Make(c.shape, ttypes->Install(kKindHash, kTypeReal, 0), kTemporary, c.name);
    hashes->Write(c.rows, c.cols);
    EXPECT_EQ(Names<HASH>(hashes), c.names);
  }
}

TEST_F(MatrixElements, ElementsLiveInTheArraysStorageClassAndStartEmpty) {
  const ETYPECODE listOfReals = ttypes->Install(kKindList, kTypeReal, 0);
  for (MEMTYPE type : {kPermanent, kTemporary}) {
    MATRIX* m = Make(kShapeVector, listOfReals, type, "L");
    m->Write(3, 1);
    char* p = static_cast<char*>(m->data);
    for (int l = 0; l < 3; ++l, p += m->elementSize) {
      LIST* list = reinterpret_cast<LIST*>(p);
      EXPECT_EQ(list->elementType, kTypeReal);
      EXPECT_EQ(list->Length(), 0);
      // An ASSERT, because the store is used a few lines below.
      ASSERT_NE(list->elements, nullptr);
      // A negative memType marks a permanent object, so both sides are true for the permanent
      // array and both false for the temporary one.
      EXPECT_EQ(list->memType < 0, type == kPermanent);
      double v = l;
      list->elements->AddOneStruct(&v);  // usable
      EXPECT_EQ(list->Length(), 1);
    }
  }
}

TEST_F(MatrixElements, APermanentArrayOfObjectsCanBeRedimensionedAndDestroyed) {
  const ETYPECODE hashOfReals = ttypes->Install(kKindHash, kTypeReal, 0);
  MATRIX* m = Make(kShapeRectangular, hashOfReals, kPermanent, "H");
  m->Write(2, 3);
  void* first = m->data;
  m->Write(3, 2);  // same count: the same elements under the old names
  EXPECT_EQ(m->data, first);
  // Index 5 was position (2,3) in the 2 x 3 array and is (3,2) now; the kept element still has its
  // old name.
  EXPECT_EQ(Names<HASH>(m)[5], "H(2,3)");
  m->Write(2, 2);
  // The count went from 6 to 4, and index 3 is the last element of a 2 x 2 array.
  EXPECT_EQ(Names<HASH>(m)[3], "H(2,2)");
  delete m;
}

}  // namespace
}  // namespace zota
