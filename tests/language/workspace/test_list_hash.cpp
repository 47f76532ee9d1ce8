// LIST value removal and HASH references: case-insensitive keys, empty values by element
// type, long keys cut the same way when stored and when looked for, growth of the stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/code/evalstack.h"
#include "language/workspace/hash_object.h"
#include "language/workspace/list_object.h"
#include "symbols_test_support.h"

namespace zota {
namespace {

// Lists and hashes are made through Datum or TempOf, filled, and checked through their stores,
// lengths and keys. RealList and Values turn a vector of doubles into a list and back, so that the
// removal cases can be written as tables of before and after. The hash cases go through Reference,
// which finds a key or creates it, so the returned address or Count has to show which of the two
// happened.
class ListHash : public test::LanguageTest {
 protected:
  LIST* RealList(const std::vector<double>& values) {
    LIST* list = static_cast<LIST*>(Datum(Type(kKindList, kTypeReal), kTemporary));
    // AddOneStruct is given the address of v, which the next turn overwrites, so the store has to
    // hold a copy of each value.
    for (double v : values) list->elements->AddOneStruct(&v);
    return list;
  }
  // Copies the elements out, so the result does not depend on what later happens to the list. An
  // emptied list gives a range of length zero.
  static std::vector<double> Values(const LIST* list) {
    const double* data = list->elements->As<double>();
    return std::vector<double>(data, data + list->Length());
  }
};

TEST_F(ListHash, RemovingARealTakesOutItsFirstOccurrenceOnly) {
  struct Case {
    std::vector<double> list;
    double value;
    std::vector<double> expected;
  };
  // In the first case the 2.0 at index 1 goes, while the one at index 3 stays and moves up to
  // index 2.
  const Case cases[] = {
      {{1.0, 2.0, 3.0, 2.0}, 2.0, {1.0, 3.0, 2.0}},
      {{1.0, 2.0, 3.0}, 4.0, {1.0, 2.0, 3.0}},
      {{5.0}, 5.0, {}},
      {{}, 5.0, {}},
      {{1.0, missing, 3.0}, missing, {1.0, missing, 3.0}},  // NA never matches
  };
  for (const Case& c : cases) {
    // Each case runs on two fresh lists, one for each way of passing the value, because a removal
    // changes its list and both ways must give the same result.
    LIST* byAddress = RealList(c.list);
    byAddress->RemoveOneAddress(&c.value);
    LIST* byValue = RealList(c.list);
    EVALSTACKTYPE entry{};
    entry.type = kTypeReal;
    entry.real = c.value;
    byValue->RemoveOneValue(&entry);
    for (LIST* list : {byAddress, byValue}) {
      const std::vector<double> got = Values(list);
      ASSERT_EQ(got.size(), c.expected.size());
      for (size_t i = 0; i < got.size(); ++i) {
        // Compared as bytes, so that the case with the missing value checks its bit pattern and
        // does not depend on how == treats it.
        EXPECT_EQ(std::memcmp(&got[i], &c.expected[i], sizeof(double)), 0) << i;
      }
      EXPECT_NE(list->elements, nullptr);  // an emptied list keeps its store
    }
  }
}

TEST_F(ListHash, IntegerAndComplexListsCompareWholeValuesOtherListsNever) {
  LIST* integers = static_cast<LIST*>(Datum(Type(kKindList, kTypeInteger), kTemporary));
  // The int literals are widened by the loop variable, whose address then points to a full 8-byte
  // element.
  for (int64_t v : {7, 8, 7}) integers->elements->AddOneStruct(&v);
  EVALSTACKTYPE entry{};
  entry.type = kTypeInteger;
  entry.integer = 7;
  integers->RemoveOneValue(&entry);
  ASSERT_EQ(integers->Length(), 2);
  // With the first 7 gone the 8 is in front, and the second 7 follows it.
  EXPECT_EQ(integers->elements->As<int64_t>()[0], 8);

  LIST* complexes = static_cast<LIST*>(Datum(Type(kKindList, kTypeComplex), kTemporary));
  for (COMPLEX z : {COMPLEX{1, 2}, COMPLEX{1, 3}}) complexes->elements->AddOneStruct(&z);
  // The real part equals that of both elements and only the imaginary part differs, so a
  // comparison of the real part alone would take one out.
  const COMPLEX partial{1, 4};
  complexes->RemoveOneAddress(&partial);
  EXPECT_EQ(complexes->Length(), 2);
  entry.type = kTypeComplex;
  entry.complex = COMPLEX{1, 3};
  complexes->RemoveOneValue(&entry);
  ASSERT_EQ(complexes->Length(), 1);
  EXPECT_EQ(complexes->elements->As<COMPLEX>()[0].im, 2.0);

  LIST* strings = LIST::TempOf(kTypeString);
  EXPECT_EQ(strings->elementSize, 256);
  char text[256] = "abc";
  strings->elements->AddOneStruct(text);
  // Even the very text that was added is not removed: a string list is left as it is.
  strings->RemoveOneAddress(text);
  EXPECT_EQ(strings->Length(), 1);
}

TEST_F(ListHash, KeysIgnoreCaseAndKeepTheirFirstSpelling) {
  HASH* hash = static_cast<HASH*>(Datum(Type(kKindHash, kTypeReal), kPermanent));
  void* first = hash->Reference("abc");
  EXPECT_EQ(hash->Reference("ABC"), first);
  EXPECT_EQ(hash->Reference("aBc"), first);
  EXPECT_NE(hash->Reference("abcd"), first);
  EXPECT_NE(hash->Reference("ab"), first);
  // The empty string is a key like any other, stored once and found again.
  void* empty = hash->Reference("");
  EXPECT_EQ(hash->Reference(""), empty);
  // The four are abc, abcd, ab and the empty key; ABC and aBc found the first one.
  ASSERT_EQ(hash->Count(), 4);
  EXPECT_STREQ(hash->Key(0), "abc");
  EXPECT_STREQ(hash->Key(3), "");
  EXPECT_TRUE(IsMissing(*static_cast<double*>(first)));

  HASH* integers = static_cast<HASH*>(Datum(Type(kKindHash, kTypeInteger), kTemporary));
  EXPECT_EQ(*static_cast<int64_t*>(integers->Reference("n")), 0);
}

TEST_F(ListHash, LongKeysAreCutTheSameWayWhenLookedFor) {
  HASH* hash = static_cast<HASH*>(Datum(Type(kKindHash, kTypeReal), kPermanent));
  const std::string longKey(300, 'k');
  double* value = static_cast<double*>(hash->Reference(longKey.c_str()));
  *value = 4.0;
  EXPECT_EQ(hash->Reference(longKey.c_str()), value);
  // The 300 letters were cut to 255 when stored, so 255 capitals name the same element.
  EXPECT_EQ(hash->Reference(std::string(255, 'K').c_str()), value);
  EXPECT_EQ(hash->Count(), 1);
  EXPECT_EQ(std::string(hash->Key(0)), std::string(255, 'k'));
  // A key of 254 letters differs from the stored one in length and gets an element of its own.
  EXPECT_NE(hash->Reference(std::string(254, 'k').c_str()), value);
  EXPECT_EQ(hash->Count(), 2);
}

TEST_F(ListHash, ValuesKeepTheirContentsWhenTheStoresGrow) {
  HASH* hash = static_cast<HASH*>(Datum(Type(kKindHash, kTypeReal), kPermanent));
  char key[16];
  // Reference is called again for each key, because growth can move the values and a pointer from
  // an earlier turn may no longer lead to them.
  for (int i = 0; i < 1000; ++i) {
    std::snprintf(key, sizeof key, "KEY%d", i);
    *static_cast<double*>(hash->Reference(key)) = i;
  }
  ASSERT_EQ(hash->Count(), 1000);
  // Looks up every 97th key, from 0 to 970, in lower case. The count afterwards shows that none of
  // these lookups created an element.
  for (int i = 0; i < 1000; i += 97) {
    std::snprintf(key, sizeof key, "key%d", i);
    EXPECT_EQ(*static_cast<double*>(hash->Reference(key)), double(i));
  }
  EXPECT_EQ(hash->Count(), 1000);
}

TEST_F(ListHash, ElementsThatAreObjectsAreNamedAfterTheHashAndKey) {
  const ETYPECODE inner = Type(kKindList, kTypeReal);
  const ETYPECODE hashType = Type(kKindHash, inner);
  HASH* hash = static_cast<HASH*>(Datum(hashType, kPermanent));
  HashTableIn("H", kSymbolVariable, hashType, hash, 1);
  EXPECT_STREQ(hash->name, "H");
  LIST* element = static_cast<LIST*>(hash->Reference("RESIDUAL EQUATION A"));
  // The opening H{ uses 2 of the 16, which leaves 14 for the key and no room for the closing
  // brace.
  EXPECT_STREQ(element->name, "H{RESIDUAL EQUAT");  // the first 16 characters
  EXPECT_EQ(element->elementType, kTypeReal);
  // The element takes over the storage class of its hash.
  EXPECT_EQ(element->memType, kPermanent);
}

}  // namespace
}  // namespace zota
