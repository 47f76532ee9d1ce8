// The reserved variable picker over the language's own table, and the data wizards' texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gui/dialogs/dialog_items.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui/views/lists/scroll_list.h"
#include "gui/wizards/identifier_picker.h"
#include "gui/wizards/wizards.h"
#include "gui_test.h"
#include "language/tables/ident_table.h"

namespace zota::testing {
namespace {

using S = QsciScintillaBase;
using Doc = ZOTATextDocument;
using Names = std::vector<std::string>;

struct QuietRunner : ShellRunner {
  void Run(std::string, std::string) override {}
  void Stop() override {}
  void Reinitialize() override {}
  bool Busy() override { return false; }
};

class InputWindow : public ::testing::Test {
 protected:
  QuietRunner runner;
  Doc* d = nullptr;
  void SetUp() override {
    App();
    InstallShellRunner(&runner);
    Doc::interactiveWindows = true;
    d = new Doc(1);
    d->DoNew();
  }
  void TearDown() override {
    d->DoGoAway();
    InstallShellRunner(nullptr);
    Doc::interactiveWindows = false;
  }
  void SetText(const char* text) {
    d->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>(text));
    d->EditorWait(S::SCI_EMPTYUNDOBUFFER);
  }
  std::string Text() { return d->CopyRange(0, d->SelectEOF()); }
};

void Only(EList& list, long row) {
  for (long i = 0; i < list.count; ++i) list.items[i].mark.flags = i == row ? ELISTMARK::kSelected : 0;
  list.selectedCount = 1;
}

Names Shown(const IdentifierNameSelectList& list) {
  Names names;
  for (int r : list.shown) names.push_back(IdentInfo[r].name);
  return names;
}

TEST(IdentifierPicker, CategoriesHoldTheirNamesInPickerOrder) {
  IdentifierPickDialogClass dialog;
  dialog.Prepare();
  namespace ip = item::IdentifierPickDialog;
  EXPECT_EQ(dialog.names->entries.count, 125);
  EXPECT_EQ(dialog.categories.count, 14);
  const struct {
    long row;
    const char* title;
    size_t count;
  } rows[] = {{1, "Standard", 9},         {2, "Regression", 28}, {3, "Statistical", 22},
              {4, "Hypothesis Testing", 4}, {5, "Nonlinear Zezorotion", 47},
              {6, "Spectral/Frequency Domain", 5}, {7, "Utility", 9}, {8, "Exponential Smoothing", 3},
              {9, "PRJ/Fitted Values", 5}, {10, "Menu", 2}, {11, "VAR", 7}, {12, "Forecast", 3},
              {13, "Panel Data", 8},     {0, "All", 125}};
  for (const auto& r : rows) {
    char title[EScrollList::kTextSize];
    dialog.categoryView->GetTextLine(ELISTINFO(int64_t(r.row)), title);
    EXPECT_STREQ(title, r.title);
    Only(dialog.categories, r.row);
    dialog.ItemAction(ip::kCategoryList);
    EXPECT_EQ(size_t(dialog.names->entries.count), r.count) << r.title;
  }
  Only(dialog.categories, 10);
  dialog.ItemAction(ip::kCategoryList);
  EXPECT_EQ(Shown(*dialog.names), (Names{"%MENUCHOICE", "%MENUSTATUS"}));
  // %BETA under both; names without "%" among the others by their first letter.
  for (long row : {2L, 5L}) {
    Only(dialog.categories, row);
    dialog.ItemAction(ip::kCategoryList);
    const Names n = Shown(*dialog.names);
    EXPECT_NE(std::find(n.begin(), n.end(), "%BETA"), n.end()) << row;
  }
  const std::vector<int> sorted = SortedIdentRows();
  Names all;
  for (int r : sorted) all.push_back(IdentInfo[r].name);
  auto at = [&](const char* name) { return std::find(all.begin(), all.end(), name) - all.begin(); };
  EXPECT_EQ(at("I"), at("%GARCHV") + 1);
  EXPECT_EQ(at("%INTERACTIVE"), at("I") + 1);
  EXPECT_EQ(at("T"), at("%SUMLC") + 1);
  EXPECT_EQ(at("%THEIL"), at("T") + 1);
}

TEST_F(InputWindow, TheIdentifierPickerTypesAheadShowsDetailsAndPastesTheNameAlone) {
  IdentifierPickDialogClass dialog;
  dialog.Prepare();
  namespace ip = item::IdentifierPickDialog;
  EXPECT_EQ(dialog.GetText(ip::kChosenName), "");
  for (char c : std::string("nob")) dialog.names->NavigatorKeystroke(c, 0);
  const long found = long(dialog.names->NavigatorSearch());
  EXPECT_STREQ(IdentInfo[dialog.names->shown[size_t(found)]].name, "%NOBS");
  Only(dialog.names->entries, found);
  dialog.ItemAction(ip::kNameList);
  EXPECT_EQ(dialog.GetText(ip::kChosenName), "%NOBS");
  EXPECT_EQ(dialog.GetText(ip::kChosenDetails), "Number of Observations");
  long id = 0;
  const char* topic = nullptr;
  ASSERT_TRUE(dialog.HelpIDs(id, topic));
  EXPECT_EQ(id, 2390);
  EXPECT_STREQ(topic, "dialogstandardvariableswizard");
  SetText("DISPLAY \n");
  d->SetInsertionPosition(8);
  dialog.ItemAction(1);
  EXPECT_EQ(Text(), "DISPLAY %NOBS\n");
  std::string step;
  ASSERT_TRUE(d->GetUndoCode(step));
  EXPECT_EQ(step, kIdentifierUndoName);
  d->DoUndo();
  EXPECT_EQ(Text(), "DISPLAY \n");
  EXPECT_NE(WizardFor(10302), nullptr);
}

}  // namespace
}  // namespace zota::testing
