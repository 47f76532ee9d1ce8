// The undo stack: its 50 groups, empty groups dropped, replay order across blocks, records
// of any size, nothing recorded during replay, and the menu texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/framework/undo/undo.h"

namespace zota::testing {
namespace {

// A document whose records are strings; it logs every replay and release.
class LogDocument : public EUndoDocument {
 public:
  std::vector<std::string> replayed;
  int released = 0;
  short ProcessUndo(short type, void* data, uint32_t length) override {
    replayed.push_back("u" + std::to_string(type) + ":" + std::string(static_cast<char*>(data), length));
    RegisterUndo(99, "during", 6);  // must be ignored
    return 1;
  }
  short ProcessRedo(short type, void* data, uint32_t length) override {
    replayed.push_back("r" + std::to_string(type) + ":" + std::string(static_cast<char*>(data), length));
    return 1;
  }
  void DeleteUndoData(short, void*, uint32_t) override { ++released; }
  void Record(const std::string& name, const std::vector<std::string>& records) {
    PrepareUndo(name.c_str());
    for (size_t i = 0; i < records.size(); ++i) RegisterUndo(short(i), records[i].data(), uint32_t(records[i].size()));
    FinishUndo();
  }
};

TEST(Undo, FiftyGroupsAreKeptAndEmptyOnesVanish) {
  LogDocument doc;
  EXPECT_EQ(doc.UndoMenuText(), "Undo ");
  char name[256];
  EXPECT_EQ(doc.GetUndoOperation(name), 0);
  EXPECT_STREQ(name, "");
  for (int i = 1; i <= 51; ++i) doc.Record("Edit " + std::to_string(i), {"x"});
  EXPECT_EQ(doc.Count(), 50);
  EXPECT_EQ(doc.released, 1);  // the first group was freed when it fell off
  int undos = 0;
  while (doc.CanUndo()) {
    doc.GetUndoOperation(name);
    doc.DoUndo();
    ++undos;
  }
  EXPECT_EQ(undos, 50);
  EXPECT_STREQ(name, "Edit 2");
  // An empty group leaves the stack as it was, and frees itself.
  LogDocument other;
  other.Record("Typing", {"a"});
  other.menusDirty = FALSE;
  other.PrepareUndo("Nothing");
  EXPECT_EQ(other.FinishUndo(), FALSE);
  EXPECT_EQ(other.Count(), 1);
  EXPECT_EQ(other.UndoMenuText(), "Undo Typing");
  EXPECT_TRUE(other.menusDirty);
  // An empty name records nothing until the next named group.
  other.PrepareUndo("");
  other.RegisterUndo(1, "z", 1);
  EXPECT_EQ(other.Count(), 1);
}

TEST(Undo, ReplayRunsBackwardAndForwardAcrossBlocks) {
  LogDocument doc;
  // Forty records of 100 bytes span two blocks; one of 100 kB gets a block of its own.
  std::vector<std::string> records;
  for (int i = 0; i < 40; ++i) records.push_back(std::string(100, char('A' + i % 26)));
  records.push_back(std::string(100000, 'z'));
  records.push_back("tail");
  doc.Record("Paste", records);
  doc.DoUndo();
  ASSERT_EQ(doc.replayed.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    const size_t from = records.size() - 1 - i;
    EXPECT_EQ(doc.replayed[i], "u" + std::to_string(from) + ":" + records[from]) << i;
  }
  EXPECT_EQ(doc.RedoMenuText(), "Redo Paste");
  doc.replayed.clear();
  doc.DoRedo();
  ASSERT_EQ(doc.replayed.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(doc.replayed[i], "r" + std::to_string(i) + ":" + records[i]);
  // Nothing registered during the undo replay reached the group.
  doc.replayed.clear();
  doc.DoUndo();
  EXPECT_EQ(doc.replayed.size(), records.size());
}

TEST(Undo, ANewGroupAfterUndoClearsRedo) {
  LogDocument doc;
  doc.Record("One", {"1"});
  doc.Record("Two", {"2"});
  doc.Record("Three", {"3"});
  doc.DoUndo();
  doc.DoUndo();
  EXPECT_TRUE(doc.CanRedo());
  doc.Record("Four", {"4"});
  EXPECT_FALSE(doc.CanRedo());
  EXPECT_EQ(doc.released, 2);  // Two and Three were freed
  EXPECT_EQ(doc.UndoMenuText(), "Undo Four");
  doc.DoUndo();
  EXPECT_EQ(doc.UndoMenuText(), "Undo One");
  EXPECT_EQ(doc.RedoMenuText(), "Redo Four");
}

}  // namespace
}  // namespace zota::testing
