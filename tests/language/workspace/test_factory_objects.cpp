// The factory's arrays and series: empty on creation, sized as their objects inside
// containers, named, registered, and locked ones whose later storage survives the reset;
// the reserved variables the reset makes of them.
#include <gtest/gtest.h>

#include <cstdio>

#include "language/workspace/hash_object.h"
#include "language/tables/ident_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/variable_factory.h"
#include "symbols_test_support.h"

namespace zota {
namespace {

// Objects come from Datum, given a type code and a storage class, and the tests read the fields of
// the result directly. Cases about names enter the object with HashTableIn; the case about
// lifetime runs Reinitialize(TRUE) and reads the array again through the pointer it kept. Series
// are numbered in the shared table realSeries, so the expected numbers are worked out from its
// count at the start of the test. The last case reads the reserved variables twice over, by
// walking the symbol table and by looking names up.
class FactoryObjects : public test::LanguageTest {};

TEST_F(FactoryObjects, ArraysStartUndimensionedWithTheirShapeAndElement) {
  struct Case {
    ETYPECODE type;
    ETYPECODE shape;
    ETYPECODE element;
    int64_t elementSize;
  };
  // The element size follows the element type and not the shape: 8 bytes for a real, 16 for a
  // complex, 256 for a string.
  const Case cases[] = {
      {kTypeVectorReal, kShapeVector, kTypeReal, 8},
      {kTypeRectangularComplex, kShapeRectangular, kTypeComplex, 16},
      {kTypeSymmetricReal, kShapeSymmetric, kTypeReal, 8},
      {kTypeVectorString, kShapeVector, kTypeString, 256},
  };
  for (const Case& c : cases) {
    for (MEMTYPE memtype : {kPermanent, kLocked, kTemporary}) {
      MATRIX* matrix = static_cast<MATRIX*>(Datum(c.type, memtype));
      EXPECT_EQ(matrix->shape, c.shape);
      EXPECT_EQ(matrix->elementType, c.element);
      EXPECT_EQ(matrix->elementSize, c.elementSize);
      EXPECT_EQ(matrix->data, nullptr);
      EXPECT_EQ(matrix->rows, 0);
      EXPECT_EQ(matrix->local, 0);
    }
    // Inside a container an array takes a whole object slot, so its size there is kMatrixSlotBytes
    // and not the 8, 16 or 256 of its own elements.
    EXPECT_EQ(ElementSize(c.type), kMatrixSlotBytes);
  }
  EXPECT_EQ(ElementSize(kTypeConstantInteger), kMatrixSlotBytes);
}

TEST_F(FactoryObjects, AnArrayEnteredAsAVariableTakesItsName) {
  void* matrix = Datum(kTypeRectangularReal, kPermanent);
  // Entering the object in the symbol table is what gives it its name; nothing in the test writes
  // the field.
  HashTableIn("COEFFS", kSymbolVariable, kTypeRectangularReal, matrix, 1);
  EXPECT_STREQ(static_cast<MATRIX*>(matrix)->name, "COEFFS");

  const ETYPECODE hashType = ttypes->Install(kKindHash, kTypeVectorReal, 0);
  HASH* hash = static_cast<HASH*>(Datum(hashType, kPermanent));
  HashTableIn("H", kSymbolVariable, hashType, hash, 1);
  // The first reference to a key creates its element and names it from the hash and the key. The
  // hash is entered as H beforehand so that there is a name to build on.
  MATRIX* element = static_cast<MATRIX*>(hash->Reference("first"));
  EXPECT_STREQ(element->name, "H{first}");
  EXPECT_EQ(element->shape, kShapeVector);
  double* data = static_cast<double*>(element->Write(3, 1));
  data[2] = 7.0;
  // FIRST finds the element made for first, because keys ignore case. A newly made element would
  // have no dimensions, so the size of 3 shows it is the one written above.
  EXPECT_EQ(static_cast<MATRIX*>(hash->Reference("FIRST"))->Size(), 3);
}

TEST_F(FactoryObjects, ALockedArrayKeepsStorageItObtainsLater) {
  MATRIX* matrix = static_cast<MATRIX*>(Datum(kTypeRectangularReal, kLocked));
  double* data = static_cast<double*>(matrix->Write(20, 30));
  // 20 x 30 makes 600 elements, so index 599 is the last one and shows that the block survives to
  // its end.
  data[599] = 1.25;
  Reinitialize(TRUE);
  EXPECT_EQ(matrix->rows, 20);
  EXPECT_EQ(static_cast<double*>(matrix->data)[599], 1.25);
}

TEST_F(FactoryObjects, RealAndComplexSeriesAreRegisteredOthersNot) {
  const int64_t before = realSeries->count;
  SERIES* first = static_cast<SERIES*>(Datum(kTypeSeriesReal, kPermanent));
  SERIES* second = static_cast<SERIES*>(Datum(kTypeSeriesReal, kTemporary));
  // A series takes the table's count at its creation as its number, in permanent and temporary
  // storage alike: the first gets before, the second before + 1.
  EXPECT_EQ(first->number, before);
  EXPECT_EQ(second->number, before + 1);
  EXPECT_EQ(SERIES::GetHandle(first->number), first);
  EXPECT_EQ(first->elementSize, 8);
  EXPECT_EQ(first->Data(), nullptr);
  EXPECT_EQ(ElementSize(kTypeSeriesReal), kSeriesSlotBytes);
  // An array of series registers nothing until it is dimensioned.
  MATRIX* array = static_cast<MATRIX*>(Datum(ttypes->Install(kKindVector, kTypeSeriesReal, 0),
                                              kPermanent));
  EXPECT_EQ(array->data, nullptr);
  EXPECT_EQ(realSeries->count, before + 2);
}

TEST_F(FactoryObjects, SeriesInAHashStayRegisteredWhenItsValuesMove) {
  const ETYPECODE hashType = ttypes->Install(kKindHash, kTypeSeriesReal, 0);
  HASH* hash = static_cast<HASH*>(Datum(hashType, kPermanent));
  HashTableIn("S", kSymbolVariable, hashType, hash, 1);
  char key[16];
  for (int i = 0; i < 250; ++i) {  // the value store grows past its first 100 and 200
    std::snprintf(key, sizeof key, "K%d", i);
    hash->Reference(key);
  }
  // Checked only after all 250 insertions, when the values have reached their final places. A
  // registration that had not followed a move would still give the address in an earlier store.
  for (int i = 0; i < 250; ++i) {
    SERIES* series = static_cast<SERIES*>(hash->Value(i));
    ASSERT_EQ(SERIES::GetHandle(series->number), series) << i;
  }
  // Values stay in the order in which their keys were first used, so index 7 belongs to K7.
  EXPECT_STREQ(static_cast<SERIES*>(hash->Value(7))->name, "S{K7}");
}

TEST_F(FactoryObjects, TheResetMakesEveryReservedVariable) {
  int reserved = 0;
  HashTableWalkStart(1);
  // Room for a name of 16 characters and its terminating zero.
  char name[17];
  HASHTYPE kindtype;
  void* value;
  while (HashTableDumpWalk(name, &kindtype, &value)) {
    if (kindtype.kind == kSymbolVariable) ++reserved;
  }
  EXPECT_EQ(reserved, kIdentCount);

  struct Case {
    const char* name;
    void* value;
  };
  // The values are compared as bare pointers and never followed: some entries hold a small
  // negative number cast to a pointer, some the address of a global, some null.
  const Case bound[] = {
      {"CONSTANT", nullptr},
      {"%MVGAVGE", reinterpret_cast<void*>(intptr_t(-32762))},
      {"%GARCHV", reinterpret_cast<void*>(intptr_t(-32760))},
      {"TO", reinterpret_cast<void*>(intptr_t(-32766))},
      {"%RESIDS", resSeries},
      {"T", &evaltime},
      {"%ERRCODE", &ErrorCode},
      {"%NULL", nullptr},
  };
  HASHENTRY out;
  for (const Case& c : bound) {
    ASSERT_TRUE(HashTableOut(c.name, &out, 1)) << c.name;
    EXPECT_EQ(out.value, c.value) << c.name;
  }
  ASSERT_TRUE(HashTableOut("%BETA", &out, 1));
  MATRIX* beta = static_cast<MATRIX*>(out.value);
  EXPECT_EQ(beta->shape, kShapeVector);
  EXPECT_EQ(beta->data, nullptr);
  EXPECT_STREQ(beta->name, "%BETA");
  // For a scalar the entry holds the address of the number, so it must be read through the
  // matching type: int64_t for %NOBS, double for %PI.
  ASSERT_TRUE(HashTableOut("%NOBS", &out, 1));
  EXPECT_EQ(*static_cast<int64_t*>(out.value), 0);
  ASSERT_TRUE(HashTableOut("%PI", &out, 1));
  EXPECT_EQ(*static_cast<double*>(out.value), 3.141592653589793);
}

}  // namespace
}  // namespace zota

