// Symbol tables: slots and chains, case-insensitive lookup, locals hiding globals, the
// tags, redefinition, removal, close matches, the notice to windows and message 101.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/io_test_support.h"
#include "base/memhandle.h"
#include "base/sort.h"
#include "language/workspace/list_object.h"
#include "language/workspace/variable_factory.h"
#include "documents_test_support.h"
#include "symbols_test_support.h"

namespace zota {
namespace {

using test::FakeCompiler;
using test::RaisedMessage;

// Slots and chains are looked at directly, so the tests start from an empty global table.
class SymbolTable : public test::LanguageTest {
 protected:
  void SetUp() override {
    LanguageTest::SetUp();
    HashTableGlobalReplace(kGlobalSlots);
  }
};

// Searches every slot and its chain, and returns -1 if the name is nowhere. Only strlen(name)
// characters are compared, so "AB" would also match a longer name starting with AB. Callers need
// names that are distinct in that prefix.
long SlotIndexOf(EHashTable* table, const char* name) {
  for (long i = 0; i < table->SlotCount(); ++i) {
    for (HASHENTRY* e = &table->Slots()[i]; e != nullptr; e = e->next) {
      if (std::strncmp(e->name, name, std::strlen(name)) == 0) return i;
    }
  }
  return -1;
}

TEST_F(SymbolTable, NamesOfOneSlotAreChainedAndSurviveRemovalOfTheHead) {
  EHashTable* table = hashGlobal;
  int a = 1, b = 2, c = 3;
  HashTableIn("AB", kSymbolVariable, kTypeInteger, &a, 0);
  HashTableIn("BA", kSymbolVariable, kTypeInteger, &b, 0);
  HashTableIn("CA", kSymbolVariable, kTypeInteger, &c, 0);  // the next slot
  // The slot is the sum of the character codes modulo the slot count. AB and BA both sum to 65 +
  // 66 = 131 and share a slot, while CA sums to 132.
  const long slot = ('A' + 'B') % kGlobalSlots;
  ASSERT_EQ(SlotIndexOf(table, "AB"), slot);
  ASSERT_EQ(SlotIndexOf(table, "BA"), slot);
  HASHENTRY* head = &table->Slots()[slot];
  EXPECT_EQ(std::string(head->name, 2), "AB");
  EXPECT_EQ(std::string(head->next->name, 2), "BA");

  table->Remove("AB");
  // The head entry lies in the slot array itself, so removing it moves the next entry into its
  // place. The pointer head therefore stays valid and now reads BA.
  EXPECT_EQ(std::string(head->name, 2), "BA");
  EXPECT_EQ(head->next, nullptr);
  HASHENTRY out;
  EXPECT_FALSE(HashTableOut("AB", &out, 1));
  ASSERT_TRUE(HashTableOut("BA", &out, 1));
  EXPECT_EQ(out.value, &b);

  table->Remove("BA");
  // A blank first character marks a slot without entries.
  EXPECT_EQ(head->name[0], ' ');
  EXPECT_FALSE(HashTableOut("BA", &out, 1));
  table->Remove("BA");  // absent: nothing changes
  ASSERT_TRUE(HashTableOut("CA", &out, 1));
  EXPECT_EQ(out.value, &c);
}

TEST_F(SymbolTable, RemovingBehindTheHeadKeepsTheRestOfTheChain) {
  int v[3] = {};
  HashTableIn("AB", kSymbolVariable, kTypeInteger, &v[0], 0);
  HashTableIn("BA", kSymbolVariable, kTypeInteger, &v[1], 0);
  HashTableIn("R1", kSymbolVariable, kTypeInteger, &v[2], 0);  // 'R' + '1' = 'A' + 'B'
  hashGlobal->Remove("BA");
  HASHENTRY out;
  EXPECT_TRUE(HashTableOut("AB", &out, 1));
  EXPECT_TRUE(HashTableOut("R1", &out, 1));
  EXPECT_FALSE(HashTableOut("BA", &out, 1));
  // Appending after a removed tail still links to the chain.
  HashTableIn("BA", kSymbolVariable, kTypeInteger, &v[1], 0);
  const long slot = ('A' + 'B') % kGlobalSlots;
  std::vector<std::string> chain;
  for (HASHENTRY* e = &hashGlobal->Slots()[slot]; e != nullptr; e = e->next) {
    chain.emplace_back(e->name, 2);
  }
  // A name entered again after its removal goes to the end of the chain and does not get its old
  // place back.
  EXPECT_EQ(chain, (std::vector<std::string>{"AB", "R1", "BA"}));
}

TEST_F(SymbolTable, LookupIgnoresCaseAndFindsOneEntryForEverySpelling) {
  int x = 0;
  HashTableIn("x", kSymbolVariable, kTypeInteger, &x, 0);
  // The count is taken after the first entry, so the redefinition under the other case must leave
  // it unchanged.
  const int64_t before = hashGlobal->EntryCount();
  HASHENTRY out;
  for (const char* spelling : {"x", "X"}) {
    ASSERT_TRUE(HashTableOut(spelling, &out, 1)) << spelling;
    EXPECT_EQ(out.value, &x);
  }
  int y = 0;
  HashTableIn("X", kSymbolVariable, kTypeInteger, &y, 0);  // redefines, no second entry
  EXPECT_EQ(hashGlobal->EntryCount(), before);
  ASSERT_TRUE(HashTableOut("x", &out, 1));
  EXPECT_EQ(out.value, &y);
  HashTableIn("MixedCase", kSymbolVariable, kTypeInteger, &x, 0);
  EXPECT_TRUE(HashTableOut("MIXEDCASE", &out, 1));
  EXPECT_TRUE(HashTableOut("mixedcase", &out, 1));
}

TEST_F(SymbolTable, NamesAreComparedOnSixteenCharacters) {
  int x = 0;
  // Twenty letters are given but only A to P are kept. Longer spellings match if their first 16
  // characters do, while the 15 letters up to O fail on the last compared position.
  HashTableIn("ABCDEFGHIJKLMNOPQRST", kSymbolVariable, kTypeInteger, &x, 0);
  HASHENTRY out;
  EXPECT_TRUE(HashTableOut("ABCDEFGHIJKLMNOP", &out, 1));
  EXPECT_TRUE(HashTableOut("ABCDEFGHIJKLMNOPXYZ", &out, 1));
  EXPECT_FALSE(HashTableOut("ABCDEFGHIJKLMNO", &out, 1));
  EXPECT_EQ(std::string(out.name, 16), "ABCDEFGHIJKLMNOP");
  // Not a prefix search: the blank after ABC is compared with the D of the long name and differs.
  EXPECT_FALSE(HashTableOut("ABC ", &out, 1));
  HashTableIn("ABC", kSymbolVariable, kTypeInteger, &x, 0);
  EXPECT_TRUE(HashTableOut("ABC ", &out, 1));  // a blank and the end compare equal
}

TEST_F(SymbolTable, LocalsHideGlobalsWhileCompiling) {
  int global = 0;
  HashTableIn("X", kSymbolVariable, kTypeReal, &global, 1);
  HashTableLocalCreate();
  // The value of this parameter is a plain number passed through the pointer argument, and it is
  // read back below as out.word.
  HashTableIn("X", kSymbolParamValue, kTypeReal, reinterpret_cast<void*>(16), 2);
  HASHENTRY out;

  FakeCompiler::Compiling(true);
  FakeCompiler::line = 7;
  ASSERT_TRUE(HashTableOut("X", &out, 0));
  EXPECT_EQ(out.kind, kSymbolParamValue);
  EXPECT_EQ(out.word, 16);
  EXPECT_EQ(hashLocal->Find("X")->line, 7);  // the latest use is recorded
  // The last argument picks the table: 1 reads the global one even while compiling, 2 the local
  // one, and 0 lets a local name win only while compiling.
  ASSERT_TRUE(HashTableOut("X", &out, 1));
  EXPECT_EQ(out.kind, kSymbolVariable);
  ASSERT_TRUE(HashTableOut("X", &out, 2));
  EXPECT_EQ(out.kind, kSymbolParamValue);
  EXPECT_FALSE(HashTableOut("NOTHERE", &out, 0));

  FakeCompiler::Compiling(false);
  ASSERT_TRUE(HashTableOut("X", &out, 0));  // not compiling: the global table
  EXPECT_EQ(out.kind, kSymbolVariable);
}

TEST_F(SymbolTable, UndefinedNamesAreAbsentAndChangeNothing) {
  const int64_t before = hashGlobal->EntryCount();
  HASHENTRY out;
  EXPECT_FALSE(HashTableOut("UNDEFINED", &out, 0));
  EXPECT_FALSE(HashTableOut("UNDEFINED", &out, 1));
  EXPECT_FALSE(HashTableOut("UNDEFINED", &out, 2));  // no local table yet
  EXPECT_EQ(hashGlobal->EntryCount(), before);
}

TEST_F(SymbolTable, ProcedureNotFoundCountsAsAbsentUntilReplaced) {
  HashTableIn("LOSTPROC", kSymbolNotFound, 0, nullptr, 1);
  HASHENTRY out;
  EXPECT_FALSE(HashTableOut("LOSTPROC", &out, 1));
  EXPECT_EQ(out.kind, kSymbolNotFound);  // the entry is still copied out
  // The placeholder does not count as a name in use, so no message 101 is raised. The entry
  // becomes a REAL variable with new storage that starts out missing.
  void* value = HashTableAddGlobal("LOSTPROC", kTypeReal);
  ASSERT_TRUE(HashTableOut("LOSTPROC", &out, 1));
  EXPECT_EQ(out.kind, kSymbolVariable);
  EXPECT_EQ(out.value, value);
  EXPECT_TRUE(IsMissing(*static_cast<double*>(value)));
}

TEST_F(SymbolTable, AddGlobalReturnsTheVariableOrRaises101) {
  void* value = HashTableAddGlobal("RATE", kTypeReal);
  // Asking again for the same type, in either case of letters, returns the existing storage, so a
  // caller can use this both to find and to create a variable.
  EXPECT_EQ(HashTableAddGlobal("RATE", kTypeReal), value);
  EXPECT_EQ(HashTableAddGlobal("rate", kTypeReal), value);
  const int64_t before = hashGlobal->EntryCount();
  // The type conflict is raised before anything changes: the count, the value pointer and the type
  // stay as they were.
  EXPECT_EQ(RaisedMessage([] { HashTableAddGlobal("RATE", kTypeSeriesReal); }), 101);
  EXPECT_EQ(hashGlobal->EntryCount(), before);
  HASHENTRY out;
  ASSERT_TRUE(HashTableOut("RATE", &out, 1));
  EXPECT_EQ(out.value, value);
  EXPECT_EQ(out.type, kTypeReal);

  struct Case {
    ETYPECODE kind;
    const char* text;
  };
  const Case cases[] = {{kSymbolProcedure, "PROCEDURE"},
                        {kSymbolBuiltin, "FUNCTION"},
                        {kSymbolUserFunction, "User Function"},
                        {kSymbolVariable, "REAL"}};
  for (const Case& c : cases) {
    // HashTableIn redefines THING without complaint on each pass. The refusal comes from
    // HashTableAddGlobal alone.
    HashTableIn("THING", c.kind, kTypeReal, nullptr, 0);
    // INTEGER is requested because the last case is a REAL variable, which would simply be
    // returned if the types agreed. The message names that case by its type and the other three by
    // their kind.
    EXPECT_EQ(RaisedMessage([] { HashTableAddGlobal("THING", kTypeInteger); }), 101);
    // The message names the symbol and what it is.
    testing::MessageFile file("101.The name %s is already in use as %s\n");
    testing::CaptureOutput capture;
    // The message is raised as a thrown int. It is caught here so that the captured text can be
    // checked afterwards.
    try {
      HashTableAddGlobal("THING", kTypeInteger);
    } catch (int) {
    }
    EXPECT_EQ(capture.Text(), std::string("## The name THING is already in use as ") + c.text +
                                  "\n");
  }
}

TEST_F(SymbolTable, RedefinitionKeepsPlaceObjectNameAndUse) {
  int a = 0, b = 0;
  HashTableIn("AB", kSymbolVariable, kTypeInteger, &a, 0);
  // BA is second in the slot's chain, so this covers an entry outside the slot array. The last
  // argument 3 is what sets predefined, and the redefinition with 0 clears it.
  HashTableIn("BA", kSymbolVariable, kTypeInteger, &a, 3);
  HASHENTRY* entry = hashGlobal->Find("BA");
  EXPECT_EQ(entry->predefined, 1);
  entry->used = 1;
  entry->line = 12;
  HashTableIn("BA", kSymbolVariable, kTypeReal, &b, 0);
  // The same entry is reused, so pointers to it stay good. Type, value and predefined are
  // replaced, whereas used and line are kept.
  EXPECT_EQ(hashGlobal->Find("BA"), entry);
  EXPECT_EQ(entry->predefined, 0);
  EXPECT_EQ(entry->used, 1);
  EXPECT_EQ(entry->line, 12);
  EXPECT_EQ(entry->type, kTypeReal);
  EXPECT_EQ(entry->value, &b);

  // A named object keeps the name it got when it was entered first.
  const ETYPECODE listType = ttypes->Install(kKindList, kTypeReal, 0);
  void* list = Datum(listType, kPermanent);
  HashTableIn("FIRSTNAME", kSymbolVariable, listType, list, 0);
  HashTableIn("FIRSTNAME", kSymbolVariable, listType, list, 0);
  void* other = Datum(listType, kPermanent);
  // Only a new entry names its object. Here FIRSTNAME already exists, so other takes over the
  // entry but its own name stays empty.
  HashTableIn("FIRSTNAME", kSymbolVariable, listType, other, 0);
  EXPECT_STREQ(static_cast<LIST*>(list)->name, "FIRSTNAME");
  EXPECT_STREQ(static_cast<LIST*>(other)->name, "");
}

TEST_F(SymbolTable, WindowsAreToldAfterAGlobalNameIsIn) {
  // Static, so that the callback can reach it without a capture. It outlives the test, hence the
  // clear before use.
  static std::vector<std::string> seen;
  seen.clear();
  testing::WatchedDocuments watched([](short code) {
    EXPECT_EQ(code, 517);
    seen.push_back(hashGlobal->Find("NEWNAME") != nullptr ? "present" : "absent");
  });
  int x = 0;
  // Entering with 0 or 3 sends no notice. With 1 the notice is sent even when the name is already
  // there.
  HashTableIn("NEWNAME", kSymbolVariable, kTypeInteger, &x, 0);
  HashTableIn("NEWNAME", kSymbolVariable, kTypeInteger, &x, 3);
  EXPECT_TRUE(seen.empty());
  HashTableIn("NEWNAME", kSymbolVariable, kTypeInteger, &x, 1);
  EXPECT_EQ(seen, std::vector<std::string>{"present"});
  // HashTableAddGlobal gives the notice as well, which makes the second element.
  HashTableAddGlobal("OTHER", kTypeReal);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SymbolTable, CloseMatchesListNamesAboveThreshold) {
  for (const char* name : {"ABCD", "ABXY", "ABCE", "ZZZZ", "ABC"}) {
    HashTableAddGlobal(name, kTypeReal);
  }
  EMemoryHandle* list = EMemoryHandle::Create(sizeof(HASHCLOSE), kTemporary);
  hashGlobal->CloseMatches("ABCF", list);
  // Compare puts the higher score first, so the list runs from best to worst, as the loop checks.
  SortArray(list->data, long(list->count), long(sizeof(HASHCLOSE)), HASHCLOSE::Compare, nullptr);
  std::vector<std::string> names;
  for (long i = 0; i < list->count; ++i) {
    const HASHCLOSE& close = list->As<HASHCLOSE>()[i];
    names.emplace_back(close.name);
    EXPECT_GT(close.score, 0.8);
    if (i > 0) {
      EXPECT_LE(close.score, list->As<HASHCLOSE>()[i - 1].score);
    }
  }
  // fstrcmp: ABC scores (3/3.5)^0.525 = 0.922, ABCD and ABCE (3/4)^0.6 = 0.841, ABXY
  // 0.5^0.6 = 0.660 and ZZZZ 0.
  ASSERT_EQ(names.size(), 3u);
  // ABCD and ABCE have equal scores, so their order after the sort is not fixed. They are put in
  // alphabetical order behind ABC, whose first place is certain.
  std::sort(names.begin() + 1, names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"ABC", "ABCD", "ABCE"}));
  EXPECT_NEAR(list->As<HASHCLOSE>()[0].score, std::pow(3 / 3.5, 0.525), 1e-12);
  EXPECT_NEAR(list->As<HASHCLOSE>()[1].score, std::pow(0.75, 0.6), 1e-12);

  HASHCLOSE a{"A", 0.9}, b{"B", 0.85};
  // A negative result means the first argument sorts earlier: 0.9 goes before 0.85.
  EXPECT_EQ(HASHCLOSE::Compare(&a, &b, nullptr), -1);
  EXPECT_EQ(HASHCLOSE::Compare(&b, &a, nullptr), 1);
  EXPECT_EQ(HASHCLOSE::Compare(&a, &a, nullptr), 0);
}

TEST_F(SymbolTable, ManyNamesAreAllFoundAfterRemovals) {
  // Enough names for long chains and several growths of the lookup index.
  constexpr int kNames = 20000;
  // Sized once and never grown, because the table holds the addresses of its elements.
  std::vector<int64_t> values(kNames);
  char name[17];
  for (int i = 0; i < kNames; ++i) {
    std::snprintf(name, sizeof name, "V%d", i);
    HashTableIn(name, kSymbolVariable, kTypeInteger, &values[i], 0);
  }
  for (int i = 0; i < kNames; i += 2) {
    // The lower-case v shows that removal ignores case just as lookup does. All even numbers go,
    // leaving 10000 names.
    std::snprintf(name, sizeof name, "v%d", i);
    hashGlobal->Remove(name);
  }
  HASHENTRY out;
  int found = 0;
  for (int i = 0; i < kNames; ++i) {
    std::snprintf(name, sizeof name, "V%d", i);
    const bool present = HashTableOut(name, &out, 1);
    EXPECT_EQ(present, i % 2 == 1) << name;
    if (present) {
      // Checking the address as well as the presence catches an entry that was mixed up with
      // another when chains were relinked.
      EXPECT_EQ(out.value, &values[i]);
      ++found;
    }
  }
  EXPECT_EQ(found, kNames / 2);

  // A local table of 40 slots is never full either: its chains grow.
  EHashTable* local = HashTableLocalCreate();
  for (int i = 0; i < 400; ++i) {
    std::snprintf(name, sizeof name, "L%d", i);
    HashTableIn(name, kSymbolLocal, kTypeReal, reinterpret_cast<void*>(intptr_t(i)), 2);
  }
  // 400 names in 40 slots make ten to a slot on average, so most of them can only live in chains.
  EXPECT_EQ(local->EntryCount(), 400);
  for (int i = 0; i < 400; ++i) {
    std::snprintf(name, sizeof name, "L%d", i);
    ASSERT_TRUE(HashTableOut(name, &out, 2)) << name;
    // The number stored through the pointer argument comes back for each name, so no entry was
    // lost or overwritten.
    EXPECT_EQ(out.word, i);
  }
}

}  // namespace
}  // namespace zota
