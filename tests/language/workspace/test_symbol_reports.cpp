// Reading symbol tables whole: DEBUG SYMBOL's reports, the listing, and the walk, also
// while another thread removes and enters names.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "base/io_test_support.h"
#include "symbols_test_support.h"

namespace zota {
namespace {

using test::FakeCompiler;

// Enters names into the global or a local table, then reads the tables back through lookups, the
// usage report, the dump and the walk, comparing printed text or collected names. Reports depend
// on two switches, showGlobalVars and the fake compiler's compiling state, which the tests set
// before the lookup concerned. A walk keeps its position between calls, so HashTableWalkStart has
// to come before HashTableDumpWalk. The last test walks on a second thread while the first changes
// the table.
class SymbolReports : public test::LanguageTest {
 protected:
  void SetUp() override {
    LanguageTest::SetUp();
    HashTableGlobalReplace(kGlobalSlots);
  }
};

TEST_F(SymbolReports, DebugSymbolReportsTheFirstUseOfAGlobalOnce) {
  HashTableAddGlobal("GX", kTypeReal);
  HashTableAddGlobal("%OWN", kTypeReal);
  int cell = 0;
  HashTableIn("SOMEPROC", kSymbolProcedure, 0, &cell, 1);
  HashTableIn("PREDEF", kSymbolVariable, kTypeReal, &cell, 3);
  FakeCompiler::Compiling(true);
  FakeCompiler::line = 4;
  showGlobalVars = 1;
  testing::CaptureOutput capture;
  HASHENTRY out;
  // Only the first GX prints. The second finds the entry already marked used, and the name with a
  // percent sign, the procedure and the name entered with 3 stay silent.
  for (const char* name : {"GX", "GX", "%OWN", "SOMEPROC", "PREDEF"}) {
    EXPECT_TRUE(HashTableOut(name, &out, 0)) << name;
  }
  char expected[128];
  std::snprintf(expected, sizeof expected, "%-28sUsing GX as REAL\n", "MYPROC, line 4");
  EXPECT_EQ(capture.Text(), expected);
  HASHENTRY* entry = hashGlobal->Find("GX");
  EXPECT_EQ(entry->used, 1);
  EXPECT_EQ(entry->line, 4);

  // Off, or not compiling: no report and no marks.
  showGlobalVars = 0;
  HashTableAddGlobal("GY", kTypeInteger);
  EXPECT_TRUE(HashTableOut("GY", &out, 0));
  showGlobalVars = 1;
  FakeCompiler::Compiling(false);
  EXPECT_TRUE(HashTableOut("GY", &out, 0));
  EXPECT_EQ(hashGlobal->Find("GY")->used, 0);
  EXPECT_EQ(capture.Text(), expected);
}

TEST_F(SymbolReports, UnusedLocalsAreReportedWhenTheProcedureCloses) {
  EHashTable* local = HashTableLocalCreate();
  HashTableIn("USED", kSymbolLocal, kTypeReal, nullptr, 2);
  HashTableIn("UNUSED", kSymbolParamValue, kTypeInteger, nullptr, 2);
  HashTableIn("MYPROC", kSymbolProcedure, 0, nullptr, 2);
  FakeCompiler::Compiling(true);
  FakeCompiler::line = 2;
  HASHENTRY out;
  // This lookup marks USED before showGlobalVars is set to 1, and the mark still counts in the
  // report below.
  EXPECT_TRUE(HashTableOut("USED", &out, 0));

  testing::CaptureOutput capture;
  HashTableLocalUsage(local);
  EXPECT_EQ(capture.Text(), "");  // only with DEBUG SYMBOL on
  showGlobalVars = 1;
  HashTableLocalUsage(local);
  char expected[128];
  std::snprintf(expected, sizeof expected, "%-28sUNUSED Declared as INTEGER. Not Used\n",
                "MYPROC, ");
  EXPECT_EQ(capture.Text(), expected);
}

TEST_F(SymbolReports, DumpListsEveryEntryWithItsKindOrType) {
  int cell = 0;
  HashTableIn("AB", kSymbolParamAddress, ttypes->Install(kKindSeries, kTypeReal, 0), &cell, 0);
  HashTableIn("BA", kSymbolUserFunction, 0, &cell, 0);
  HashTableIn("ZZ", kSymbolBuiltin, 0, &cell, 0);
  testing::CaptureOutput capture;
  HashTableDump();
  char expected[256];
  // AB has a type and is listed by it. BA and ZZ have type 0 and are listed by their kind.
  std::snprintf(expected, sizeof expected, "%-18sSERIES[REAL]\n%-18sUser Function\n%-18sFUNCTION\n",
                "AB", "BA", "ZZ");
  EXPECT_EQ(capture.Text(), expected);
}

std::vector<std::string> Walk(int16_t mode) {
  // The name buffer has room for the 16 significant characters and the terminating zero.
  std::vector<std::string> names;
  HashTableWalkStart(mode);
  char name[17];
  HASHTYPE kindtype;
  void* value;
  while (HashTableDumpWalk(name, &kindtype, &value)) names.emplace_back(name);
  return names;
}

TEST_F(SymbolReports, WalkAdmitsEntriesByMode) {
  int cell = 0;
  HashTableIn("AB", kSymbolVariable, kTypeReal, &cell, 3);
  HashTableIn("BA", kSymbolVariable, kTypeReal, &cell, 0);
  HashTableIn("CC", kSymbolVariable, kTypeReal, &cell, 0);
  HashTableIn("A", kSymbolVariable, kTypeReal, &cell, 3);
  // The order is that of the slots, not of entry. The character sums are 65 for A, 131 for both AB
  // and BA, and 134 for CC, so A comes first though it was entered last.
  EXPECT_EQ(Walk(0), (std::vector<std::string>{"A", "AB", "BA", "CC"}));
  // Mode 1 admits the names entered with 3, mode 2 the others, and mode 0 both.
  EXPECT_EQ(Walk(1), (std::vector<std::string>{"A", "AB"}));
  EXPECT_EQ(Walk(2), (std::vector<std::string>{"BA", "CC"}));

  HashTableWalkStart(0);
  char name[17];
  HASHTYPE kindtype;
  void* value;
  ASSERT_TRUE(HashTableDumpWalk(name, &kindtype, &value));
  EXPECT_STREQ(name, "A");
  EXPECT_EQ(kindtype.kind, kSymbolVariable);
  EXPECT_EQ(kindtype.type, kTypeReal);
  EXPECT_EQ(value, &cell);
  // A removal behind the walk's back: the walk goes on without reading freed entries.
  ASSERT_TRUE(HashTableDumpWalk(name, &kindtype, &value));
  EXPECT_STREQ(name, "AB");
  // BA follows AB in the same chain, so the walk loses the very entry it would have returned next.
  hashGlobal->Remove("BA");
  ASSERT_TRUE(HashTableDumpWalk(name, &kindtype, &value));
  EXPECT_STREQ(name, "CC");
  EXPECT_FALSE(HashTableDumpWalk(name, &kindtype, &value));

  // A new global table ends a walk over the old one.
  HashTableWalkStart(0);
  HashInitialize();
  EXPECT_FALSE(HashTableDumpWalk(name, &kindtype, &value));
}

TEST_F(SymbolReports, WalksOnAnotherThreadSurviveRemovalsAndNewTables) {
  std::atomic<bool> stop{false};
  std::atomic<long> walks{0};
  std::thread reader([&] {
    char name[17];
    HASHTYPE kindtype;
    void* value;
    while (!stop.load()) {
      HashTableWalkStart(0);
      while (HashTableDumpWalk(name, &kindtype, &value)) {
      }
      walks.fetch_add(1);
    }
  });
  int cell = 0;
  char name[17];
  for (int round = 0; round < 200; ++round) {
    for (int i = 0; i < 50; ++i) {
      std::snprintf(name, sizeof name, "N%d", i);
      HashTableIn(name, kSymbolVariable, kTypeReal, &cell, 0);
    }
    // Removes N0, N3 up to N48, 17 of the 50 names. The next round enters them anew and redefines
    // the other 33, so entries keep coming and going under the reader.
    for (int i = 0; i < 50; i += 3) {
      std::snprintf(name, sizeof name, "N%d", i);
      hashGlobal->Remove(name);
    }
    // True in rounds 49, 99, 149 and 199, so the tables are rebuilt four times while walks may be
    // under way.
    if (round % 50 == 49) Reinitialize(TRUE);
  }
  while (walks.load() < 3) std::this_thread::yield();
  // The wait above comes first, so the reader has finished three walks even if the writing loop
  // ended early. The join must precede the end of the test because the thread refers to stop and
  // walks on this stack.
  stop.store(true);
  reader.join();
  EXPECT_GE(walks.load(), 3);
}

}  // namespace
}  // namespace zota
