// The Preferences dialog's graph fonts: the nine roles listed with the fonts the graphs use,
// the change button and a double click acting on the selected row only, and acceptance
// setting each role's font into the graph parameters (and nothing when cancelled).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/preferences.h"
#include "graphics/graph_parameters.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/framework/fonts.h"
#include "gui/shell/preferences_dialog.h"
#include "gui/wizards/graph_wizards.h"
#include "config_home.h"
#include "gui_test.h"

namespace zota {
namespace {

namespace pref = item::PreferDialog;

// A preferences dialog whose font dialog is scripted.
class ScriptedPreferences : public PreferencesClass {
 public:
  using PreferencesClass::PreferencesClass;
  std::vector<int> opened;
  void ChangeGraphFont(int row) override { opened.push_back(row); }
  void Choose(int row, long code) {
    graphFonts->changing = row;
    GraphFontSelectList::GraphFontReset(graphFonts.get(), code);
  }
};

void SelectRows(EList& list, std::initializer_list<long> rows) {
  for (long i = 0; i < list.count; ++i) list.items[i].mark.flags = 0;
  for (long r : rows) list.items[r].mark.flags = ELISTMARK::kSelected;
  list.selectedCount = long(rows.size());
}

class PreferencesGraphFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.emplace();
    parameters_ = TheGraphSettings().parameters;
    testing::TakeAlerts();
  }
  void TearDown() override {
    TheGraphSettings().parameters = parameters_;
    home_.reset();
    testing::answers.clear();
  }

  std::optional<testing::ConfigHome> home_;
  std::array<int64_t, gp::kSlots> parameters_{};
};

TEST_F(PreferencesGraphFonts, TheRolesAreListedAndChangedOneAtATime) {
  InterpreterPreferences shown = ReadInterpreterPreferences();
  shown.graphParameters[size_t(kGraphFontRoles[0].slot)] = 30 | FONTMAP::kItalic;
  ScriptedPreferences dialog({}, {}, shown);
  dialog.Prepare();
  ASSERT_NE(dialog.graphFonts, nullptr);
  char text[EScrollList::kTextSize];
  ASSERT_TRUE(dialog.graphFonts->GetTextLine(0, text));
  EXPECT_STREQ(text, "Header\tHelvetica,30,Italic");
  for (int r = 1; r < 9; ++r) {
    ASSERT_TRUE(dialog.graphFonts->GetTextLine(r, text)) << r;
    const std::string expected = std::string(kGraphFontRoles[r].name) + "\t" +
                                 GraphFontSelectList::FontText(long(shown.graphParameters[size_t(kGraphFontRoles[r].slot)]));
    EXPECT_EQ(text, expected) << r;
  }
  EXPECT_FALSE(dialog.graphFonts->GetTextLine(9, text));

  // Nothing selected: the button opens nothing; a single click in the list opens nothing.
  SelectRows(*dialog.graphFonts->SelectList(), {});
  dialog.ItemAction(pref::kGraphFontButton);
  SelectRows(*dialog.graphFonts->SelectList(), {4});
  dialog.ItemAction(pref::kGraphFonts);
  dialog.ItemAction(pref::kGraphFontButton);
  // A double click changes the row it selected.
  SelectRows(*dialog.graphFonts->SelectList(), {6});
  dialog.graphFonts->activation = kActivationDone;
  dialog.ItemAction(pref::kGraphFonts);
  EXPECT_EQ(dialog.opened, (std::vector<int>{4, 6}));
}

TEST_F(PreferencesGraphFonts, AcceptingSetsTheGraphParametersAndCancellingDoesNot) {
  const long courier = FONTMAP::FaceRegister("Courier");
  ASSERT_GT(courier, 0);
  const long footer = FONTMAP::Make(courier, 9, false, true);
  const std::array<int64_t, gp::kSlots> before = TheGraphSettings().parameters;
  {
    ScriptedPreferences dialog;
    dialog.Prepare();
    dialog.Choose(2, footer);  // the footer's row
    char text[EScrollList::kTextSize];
    ASSERT_TRUE(dialog.graphFonts->GetTextLine(2, text));
    EXPECT_STREQ(text, "Footer\tCourier,9,Italic");
    dialog.ItemAction(2);  // Cancel
  }
  EXPECT_EQ(TheGraphSettings().parameters, before);
  {
    ScriptedPreferences dialog;
    dialog.Prepare();
    dialog.Choose(2, footer);
    dialog.Choose(5, 10 | FONTMAP::kBold);  // axis values
    testing::answers = {0};  // No to "Make Changes Permanent?"
    dialog.ItemAction(1);
    ASSERT_TRUE(dialog.Stopped());
  }
  std::array<int64_t, gp::kSlots> expected = before;
  expected[size_t(kGraphFontRoles[2].slot)] = footer;
  expected[size_t(kGraphFontRoles[5].slot)] = 10 | FONTMAP::kBold;
  EXPECT_EQ(TheGraphSettings().parameters, expected);
  // The next dialog starts from them.
  ScriptedPreferences again;
  again.Prepare();
  char text[EScrollList::kTextSize];
  ASSERT_TRUE(again.graphFonts->GetTextLine(2, text));
  EXPECT_STREQ(text, "Footer\tCourier,9,Italic");
}

}  // namespace
}  // namespace zota
