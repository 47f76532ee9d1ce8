// STRING buffers, the text comparison used for sorting, and the compiled-code buffer.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "base/memory.h"
#include "base/sort.h"
#include "language/code/coding.h"
#include "language/code/evalstack.h"
#include "language/workspace/string_object.h"

namespace zota {
namespace {

// The sorter receives the addresses of two array elements, as a sort callback does, so each text
// is passed as a pointer to its pointer.
int Compare(const char* a, const char* b) { return STRING::PtrSorter(&a, &b, nullptr); }

// Keeps only the direction of a result, since the table below fixes the order and not the size: -5
// becomes 0 - 1 = -1.
int Sign(int x) { return (x > 0) - (x < 0); }

// The rows with bytes of 128 and above pin down two rules that can clash. As signed bytes, \xC3 is
// -61 and sorts before "A" (65). The same subtraction against the terminator would give 0 - (-61)
// = 61 and put the empty text last, so the end of a text has to be decided before bytes are
// compared.
TEST(StringPtrSorter, OrderOfTexts) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {nullptr, nullptr, 0},
      {nullptr, "A", -1},
      {"A", nullptr, 1},
      {nullptr, "", -1},
      {"A", "AB", -1},
      {"AB", "A", 1},
      {"", "A", -1},
      {"", "", 0},
      {"A", "a", -1},        // case-sensitive: upper case first
      {"abc", "abc", 0},
      {"B", "AZ", 1},
      {"\xC3\xA9", "A", -1},  // bytes of 128 and above before ASCII
      {"A", "A\xC3\xA9", -1},  // a text before every longer text it begins
      {"", "\xC3\xA9", -1},   // the empty text before every other
      {"A\xC3", "A\xC4", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(Compare(c.a, c.b)), c.sign)
        << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
  }
  EXPECT_EQ(Compare("B", "A"), 1);  // the difference of the bytes
}

// As the evaluator sorts an array of texts.
TEST(StringPtrSorter, SortsAnArrayOfTexts) {
  const char* texts[] = {"b", "B", nullptr, "", "AB", "A", "\xC3\xA9", "a"};
  SortArray(texts, 8, sizeof(const char*), STRING::PtrSorter, nullptr);
  const char* sorted[] = {nullptr, "", "\xC3\xA9", "A", "AB", "B", "a", "b"};
  for (int i = 0; i < 8; ++i) {
    // Null and the empty text are neighbours in the sorted order but distinct, so the null is
    // checked as a pointer and not as a text.
    if (sorted[i] == nullptr) {
      EXPECT_EQ(texts[i], nullptr);
    } else {
      ASSERT_NE(texts[i], nullptr) << i;
      EXPECT_STREQ(texts[i], sorted[i]) << i;
    }
  }
}

TEST(StringBuffer, CreateInEachStorageClassHoldsTheEmptyText) {
  const int level = EMemoryManager::PushTemp(0);
  for (MEMTYPE type : {kPermanent, kLocked, kTemporary}) {
    STRING* s = STRING::Create(type);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->text[0], '\0');
    s->Assign("HELLO");
    EXPECT_STREQ(s->text, "HELLO");
    // A temporary buffer belongs to the level pushed above and goes with PopToLevel; the other two
    // classes outlive it and are freed one by one.
    if (type != kTemporary) EMemoryManager::FreePerm(s);
  }
  STRING* perm = STRING_PERM::Create();
  STRING* temp = STRING_TEMP::Create();
  ASSERT_NE(perm, nullptr);
  ASSERT_NE(temp, nullptr);
  EXPECT_STREQ(perm->text, "");
  EMemoryManager::FreePerm(perm);
  EMemoryManager::PopToLevel(level);
}

TEST(StringBuffer, AssignCutsAt255) {
  const int level = EMemoryManager::PushTemp(0);
  STRING* s = STRING::Create(kTemporary);
  const std::string longText(400, 'x');
  s->Assign(longText.c_str());
  EXPECT_EQ(std::strlen(s->text), STRING::kMaxLength);
  // The source lies inside the destination buffer: from offset 250 of 255 characters, five remain
  // and move to the front.
  s->Assign(s->text + 250);  // overlapping copy
  EXPECT_STREQ(s->text, "xxxxx");
  EMemoryManager::PopToLevel(level);
}

TEST(CodeBuffer, HoldsItsCapacityThenGrows) {
  ECoding* code = ECoding::Create(100, kPermanent);
  EXPECT_EQ(code->count, 0);
  EXPECT_EQ(code->capacity, 100);
  EXPECT_EQ(code->growthStep, 100);
  // Kept to show that filling the buffer up to its capacity does not move it; word 101 is the
  // first that needs more room.
  const void* storage = code->data;
  for (int64_t i = 0; i < 100; ++i) code->Insert(1, i);
  EXPECT_EQ(code->data, storage);
  EXPECT_EQ(code->capacity, 100);
  code->Insert(1, 100);
  EXPECT_EQ(code->count, 101);
  EXPECT_GT(code->capacity, 100);
  // Growing must carry over the 100 words already stored as well as add the new one.
  for (int64_t i = 0; i <= 100; ++i) EXPECT_EQ(code->Words()[i], i);
  delete code;
}

TEST(CodeBuffer, InsertKeepsEveryWordWhole) {
  ECoding* code = ECoding::Create(4, kPermanent);
  int local = 0;
  int64_t* first = code->Insert(4, 7, -1, 2.5, &local);
  EXPECT_EQ(first, code->Words());
  EXPECT_EQ(first[0], 7);
  EXPECT_EQ(first[1], -1);  // an int is widened with its sign
  double d;
  std::memcpy(&d, &first[2], sizeof d);
  EXPECT_EQ(d, 2.5);  // a double keeps its bits
  EXPECT_EQ(first[3], int64_t(reinterpret_cast<intptr_t>(&local)));
  // The four words above filled the buffer, so this call has to grow it. The result is therefore
  // compared with a fresh Words(), and the earlier pointer is not used again.
  int64_t* next = code->Insert(3, int16_t(-2), 0xFFFFFFFFu, int64_t(1) << 40);
  EXPECT_EQ(next, code->Words() + 4);
  EXPECT_EQ(next[0], -2);
  // An unsigned int is widened with zeros, giving 4294967295 and not -1.
  EXPECT_EQ(next[1], 0xFFFFFFFFll);
  EXPECT_EQ(next[2], int64_t(1) << 40);
  EXPECT_EQ(code->count, 7);
  delete code;
}

TEST(CodeBuffer, InsertNothingReturnsTheEnd) {
  ECoding* code = ECoding::Create(10, kPermanent);
  code->Insert(2, 1, 2);
  // With nothing to store, the result is the position where the next word would go, and the count
  // stays at 2.
  int64_t* end = code->Insert(0);
  EXPECT_EQ(end, code->Words() + 2);
  EXPECT_EQ(code->count, 2);
  delete code;
}

TEST(CodeBuffer, EachStorageClass) {
  const int level = EMemoryManager::PushTemp(0);
  for (MEMTYPE type : {kPermanent, kLocked, kTemporary}) {
    ECoding* code = ECoding::Create(2, type);
    // A temporary buffer records the number of its level in memType, not the kTemporary constant.
    EXPECT_EQ(code->memType, type == kTemporary ? EMemoryManager::CurrentLevel() : type);
    // Starting from a capacity of 2, fifty words force growth in every storage class; the last is
    // 49 * 3 = 147.
    for (int64_t i = 0; i < 50; ++i) code->Insert(1, i * 3);
    EXPECT_EQ(code->count, 50);
    EXPECT_EQ(code->Words()[49], 147);
    if (type != kTemporary) delete code;
  }
  EMemoryManager::PopToLevel(level);
}

TEST(CodeBuffer, EmptyBufferGrowsFromNothing) {
  ECoding* code = ECoding::Create(0, kPermanent);
  // With capacity 0 there is no storage yet, so the end position is null.
  EXPECT_EQ(code->Insert(0), nullptr);
  code->Insert(3, 1, 2, 3);
  EXPECT_EQ(code->Words()[2], 3);
  delete code;
}

// The evaluator, the objects and the instructions read entries by these word positions.
TEST(EvalStackEntry, WordLayout) {
  EXPECT_EQ(offsetof(EVALSTACKTYPE, type), 0u);
  EXPECT_EQ(offsetof(EVALSTACKTYPE, real), 8u);
  EXPECT_EQ(offsetof(EVALSTACKTYPE, integer), 8u);
  EXPECT_EQ(offsetof(EVALSTACKTYPE, label), 8u);
  // The element follows at word 3, leaving bytes 8 to 23 for a value of two words such as a
  // COMPLEX.
  EXPECT_EQ(offsetof(EVALSTACKTYPE, element), 24u);
  EVALSTACKTYPE entry{};
  entry.complex = COMPLEX{1.5, -2.0};
  EXPECT_EQ(entry.real, 1.5);
  double imaginary;
  // The words array counts from the value and not from the type, so words[1] is the second half of
  // the COMPLEX, at byte 16.
  std::memcpy(&imaginary, &entry.words[1], sizeof imaginary);
  EXPECT_EQ(imaginary, -2.0);
}

}  // namespace
}  // namespace zota
