// The variable factory: empty states by type and storage class, element sizes, naming,
// placing into containers, and locked variables whose contents survive the reset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/label.h"
#include "base/memhandle.h"
#include "base/memory.h"
#include "language/workspace/hash_object.h"
#include "language/workspace/list_object.h"
#include "language/workspace/string_object.h"
#include "language/workspace/variable_factory.h"
#include "symbols_test_support.h"

namespace zota {
namespace {

// Builds variables from type codes through Datum, VariablePlace and hash Reference, then reads the
// resulting objects directly to check their starting state. The factory hands back untyped
// pointers, so each cast has to agree with the type code passed in. The tests share the memory
// manager's level stack, which is why the test that pushes temporary levels pops back to where it
// began. The last test resets the workspace, so it fills its locked objects first and reads them
// afterwards.
class VariableFactory : public test::LanguageTest {};

TEST_F(VariableFactory, BasicVariablesStartEmptyInEveryStorageClass) {
  for (MEMTYPE memtype : {kPermanent, kLocked, kTemporary}) {
    SCOPED_TRACE(memtype);
    EXPECT_EQ(*static_cast<int64_t*>(Datum(kTypeInteger, memtype)), 0);
    // A real starts as missing, not 0, so an unset real can be told from a computed zero; integers
    // and both parts of a complex start at 0.
    EXPECT_TRUE(IsMissing(*static_cast<double*>(Datum(kTypeReal, memtype))));
    const COMPLEX z = *static_cast<COMPLEX*>(Datum(kTypeComplex, memtype));
    EXPECT_EQ(z.re, 0.0);
    EXPECT_EQ(z.im, 0.0);
    // The explicit length of 16 compares every byte of the label, blanks included, without relying
    // on a terminating NUL.
    EXPECT_EQ(std::string(static_cast<LABEL*>(Datum(kTypeLabel, memtype))->text, 16),
              std::string(16, ' '));
    EXPECT_STREQ(static_cast<STRING*>(Datum(kTypeString, memtype))->text, "");
    const DLM* dlm = static_cast<DLM*>(Datum(kTypeDlm, memtype));
    EXPECT_EQ(dlm->words[0], 3);
    EXPECT_EQ(dlm->words[1], 0);
    auto* block = static_cast<EMemoryHandle*>(Datum(kTypeMemoryBlock, memtype));
    EXPECT_EQ(block->elementSize, 1);
    EXPECT_EQ(block->count, 0);
    // The datum of a pointer type is itself a pointer-sized slot, so it is read through void** and
    // the slot's content is what must be null.
    EXPECT_EQ(*static_cast<void**>(Datum(ttypes->Install(kKindPointer, kTypeReal, 0), memtype)),
              nullptr);
  }
}

TEST_F(VariableFactory, ElementSizesFollowTheTypes) {
  struct Case {
    ETYPECODE type;
    int64_t bytes;
  };
  // Types with separate permanent and temporary forms report the larger of the two sizes, so one
  // slot can hold either form whatever the storage class.
  const Case cases[] = {
      {kTypeVoid, 0},
      {kTypeInteger, 8},
      {kTypeReal, 8},
      {kTypeComplex, 16},
      {kTypeLabel, 16},
      {kTypeString, 256},
      {kTypeDlm, int64_t(sizeof(DLM))},
      {kTypeMemoryBlock, int64_t(std::max(sizeof(EPermHandle), sizeof(ETempHandle)))},
      {ttypes->Install(kKindPointer, kTypeReal, 0), 8},
      {ttypes->Install(kKindList, kTypeReal, 0),
       int64_t(std::max(sizeof(LIST_PERM), sizeof(LIST_TEMP)))},
      {ttypes->Install(kKindHash, kTypeString, 0),
       int64_t(std::max(sizeof(HASH_PERM), sizeof(HASH_TEMP)))},
  };
  for (const Case& c : cases) EXPECT_EQ(ElementSize(c.type), c.bytes) << c.type;
}

TEST_F(VariableFactory, ContainersGetTheirElementTypeAndAStoreInTheirClass) {
  const ETYPECODE listType = Type(kKindList, kTypeComplex);
  const ETYPECODE hashType = Type(kKindHash, kTypeString);
  for (MEMTYPE memtype : {kPermanent, kLocked, kTemporary}) {
    SCOPED_TRACE(memtype);
    LIST* list = static_cast<LIST*>(Datum(listType, memtype));
    EXPECT_EQ(list->elementType, kTypeComplex);
    EXPECT_EQ(list->elementSize, 16);
    EXPECT_EQ(list->local, 0);
    // An empty list already owns an element store. ASSERT ends the test here on null, because the
    // lines below dereference it.
    ASSERT_NE(list->elements, nullptr);
    EXPECT_EQ(list->elements->elementSize, 16);
    EXPECT_EQ(list->elements->count, 0);
    HASH* hash = static_cast<HASH*>(Datum(hashType, memtype));
    EXPECT_EQ(hash->elementSize, 256);
    // Keys have a fixed width whatever the value type; only the value store follows the element
    // type, here the 256 bytes of a string.
    EXPECT_EQ(hash->keys->elementSize, HASH::kKeyBytes);
    EXPECT_EQ(hash->values->elementSize, 256);
    // A temporary object records the number of the level it was made at, not the kTemporary
    // constant, while permanent and locked objects record the class itself. The element store has
    // to carry the same mark as its list, or the two would be released at different times.
    if (memtype == kTemporary) {
      EXPECT_EQ(list->memType, EMemoryManager::CurrentLevel());
      EXPECT_EQ(list->elements->memType, list->memType);
    } else {
      EXPECT_EQ(list->memType, memtype);
      EXPECT_EQ(list->elements->memType, memtype);
    }
  }
}

TEST_F(VariableFactory, NamesGoOnlyToNamedObjectTypes) {
  double real = 1.5;
  // A bare double has no room for a name, so a transfer that ignored the type would overwrite the
  // value; 1.5 must come back unchanged.
  LabelTransfer(&real, kTypeReal, "WHATEVER");
  EXPECT_EQ(real, 1.5);
  const ETYPECODE listType = Type(kKindList, kTypeReal);
  LIST* list = static_cast<LIST*>(Datum(listType, kPermanent));
  // The 20 letters are cut to the first 16, A to P, and the stored name must still end in a NUL
  // for the string comparison to hold.
  LabelTransfer(list, listType, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_STREQ(list->name, "ABCDEFGHIJKLMNOP");

  struct Case {
    ETYPECODE type;
    bool named;
  };
  const Case cases[] = {{kTypeReal, false},     {kTypeString, false},
                        {kTypeEquation, true},  {kTypeModel, true},
                        {kTypeParmset, true},   {kTypeReport, true},
                        {kTypeDlm, false},      {kTypeConstantInteger, false},
                        {kTypeVectorReal, true}, {kTypeSeriesReal, true},
                        {kTypeFrmlReal, true},  {listType, true},
                        {Type(kKindPointer, kTypeReal), false}};
  for (const Case& c : cases) EXPECT_EQ(IsNamedObjectType(c.type) != 0, c.named) << c.type;
}

TEST_F(VariableFactory, PlacedObjectsStartAtTheSlotAndLiveAtTheContainersLevel) {
  const ETYPECODE listType = Type(kKindList, kTypeReal);
  alignas(16) char slot[512];
  // Placement writes into the caller's bytes, so the buffer must be at least as large as the
  // element size; the test stops here before anything could run past it.
  ASSERT_LE(ElementSize(listType), int64_t(sizeof slot));
  void* placed = VariablePlace(slot, listType, kPermanent);
  EXPECT_EQ(placed, static_cast<void*>(slot));
  LIST* list = static_cast<LIST*>(placed);
  EXPECT_EQ(static_cast<void*>(list), static_cast<void*>(slot));
  EXPECT_EQ(list->elementType, kTypeReal);
  EXPECT_EQ(list->memType, kPermanent);
  // Only the element store was allocated apart from the slot. The list itself lies in the stack
  // buffer and must not be deleted.
  delete list->elements;

  // A temporary container made at an outer level keeps what it makes later at its level.
  const int outer = EMemoryManager::PushTemp(0);
  // The hash is made at this level, then a second push goes one deeper before Reference creates
  // the inner list. Both the list and its store must carry containerLevel, not the deeper level
  // that is current at that moment.
  const int containerLevel = EMemoryManager::CurrentLevel();
  HASH* hash = static_cast<HASH*>(Datum(Type(kKindHash, listType), kTemporary));
  EMemoryManager::PushTemp(0);
  LIST* inner = static_cast<LIST*>(hash->Reference("inner"));
  EXPECT_EQ(inner->memType, containerLevel);
  EXPECT_EQ(inner->elements->memType, containerLevel);
  // Drops the deeper level only. Had the inner list been built there, the append below would write
  // to released storage.
  EMemoryManager::PopToLevel(containerLevel);
  double one = 1.0;
  inner->elements->AddOneStruct(&one);  // storage at the hash's level is still there
  EXPECT_EQ(inner->elements->As<double>()[0], 1.0);
  // Returns to the level saved by the first push, so later tests do not start on a raised level.
  EMemoryManager::PopToLevel(outer);
}

TEST_F(VariableFactory, LockedVariablesAndTheirContentsSurviveTheReset) {
  const ETYPECODE listType = Type(kKindList, kTypeReal);
  const ETYPECODE hashType = Type(kKindHash, kTypeReal);
  LIST* list = static_cast<LIST*>(Datum(listType, kLocked));
  HASH* hash = static_cast<HASH*>(Datum(hashType, kLocked));
  double* real = static_cast<double*>(Datum(kTypeReal, kLocked));
  STRING* text = static_cast<STRING*>(Datum(kTypeString, kLocked));
  *real = 2.5;
  text->Assign("kept");
  // Grown after creation, so the stores took new storage from the locked class.
  for (int i = 0; i < 500; ++i) {
    const double value = i;
    list->elements->AddOneStruct(&value);
    char key[16];
    std::snprintf(key, sizeof key, "K%d", i);
    *static_cast<double*>(hash->Reference(key)) = value;
  }
  // The pointers taken before the reset are used again below, so locked objects must keep their
  // addresses as well as their contents.
  Reinitialize(TRUE);  // frees every unlocked permanent block
  EXPECT_EQ(*real, 2.5);
  EXPECT_STREQ(text->text, "kept");
  // The count is asserted first because the next line indexes element 499, the last of 500.
  ASSERT_EQ(list->elements->count, 500);
  EXPECT_EQ(list->elements->As<double>()[499], 499.0);
  ASSERT_EQ(hash->keys->count, 500);
  // Entries keep their insertion order and count from zero, so position 321 holds both the key
  // K321 and the value 321.
  EXPECT_STREQ(hash->Key(321), "K321");
  EXPECT_EQ(*static_cast<double*>(hash->Value(321)), 321.0);
}

}  // namespace
}  // namespace zota
