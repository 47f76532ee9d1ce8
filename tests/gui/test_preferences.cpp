// The Preferences dialog over a preferences file of the test's own: defaults, the number
// fields' limits, what accepting applies, and what "Make Changes Permanent?" writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "base/file_folders.h"
#include "base/preferences.h"
#include "gui/framework/file_dialogs.h"
#include "gui/shell/preferences_dialog.h"
#include "config_home.h"
#include "gui_test.h"
#include "instructions/dialogs/preference_keys.h"
#include "language/code/interpreter_state.h"

namespace zota {
namespace {

using testing::TakeAlerts;

// Runs each test from the same start: a configuration home of its own, default shell settings, one
// search folder and no queued answers or alerts. Settings, search path, library and alert queue
// outlive a test, so SetUp replaces what an earlier one left and TearDown puts the library back.
class Preferences : public ::testing::Test {
 protected:
  void SetUp() override {
    home_.emplace();
    TheShellSettings() = ShellSettings{};
    SetSearchPathList({"/first"});
    library_ = ProcedureLibrary;
    testing::answers.clear();
    // The returned list is dropped on purpose: taking the alerts empties the queue, so later
    // counts see only this test's own.
    TakeAlerts();
  }
  void TearDown() override {
    home_.reset();
    TheShellSettings() = ShellSettings{};
    ProcedureLibrary = library_;
    testing::answers.clear();
  }
  std::string File() const { return PreferencesPath(); }

  // Optional, so that the home is built in SetUp and ended in TearDown rather than with the
  // fixture object.
  std::optional<testing::ConfigHome> home_;
  std::string library_;
};

TEST_F(Preferences, AFirstStartShowsTheDefaults) {
  PreferencesFetchAll();
  PreferencesClass dialog;
  dialog.Prepare();
  const struct {
    short item;
    int16_t on;
  } boxes[] = {{6, 1}, {7, 0}, {8, 0}, {21, 1}, {24, 0}, {22, 0}, {43, 1}, {44, 0}};
  for (const auto& b : boxes) EXPECT_EQ(dialog.ButtonRead(b.item), b.on) << b.item;
  EXPECT_EQ(dialog.GetText(17), "3");
  EXPECT_EQ(dialog.GetText(19), "80");
  EXPECT_EQ(dialog.GetText(13), "11");
  EXPECT_EQ(dialog.GetText(39), "lst");
  EXPECT_EQ(dialog.GetText(15), "DejaVu Sans Mono,12");
  // The online key is not shown in the clear.
  EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.Reference(46))->echoMode(), QLineEdit::PasswordEchoOnEdit);
}

TEST_F(Preferences, NumberFieldsHoldTheirLimits) {
  // Field 13 is tried on both sides of its range, 5 and 21. An empty text and "2x", digits with a
  // trailing letter, are refused as well.
  const struct {
    short item;
    const char* text;
    bool accepted;
  } cases[] = {{13, "5", false}, {13, "21", false}, {19, "10", false}, {17, "0", false},
               {17, "100", true}, {13, "", false}, {19, "2x", false}};
  for (const auto& c : cases) {
    PreferencesClass dialog;
    dialog.Prepare();
    dialog.SetText(c.item, c.text);
    // Queued for refused values too, where the question never comes; assigning anew on each pass
    // discards the unused answer.
    testing::answers = {0};  // No to "Make Changes Permanent?"
    dialog.ItemAction(1);
    // A refused value leaves the dialog running, with one alert that is not the question.
    EXPECT_EQ(dialog.Stopped(), c.accepted) << c.item << " " << c.text;
    const QStringList alerts = TakeAlerts();
    EXPECT_EQ(alerts.size(), 1) << c.item << " " << c.text;
    if (c.accepted) EXPECT_EQ(alerts.value(0), "Make Changes Permanent?");
  }
  // Answering No still applies the value to the running session; it only keeps it out of the file.
  EXPECT_EQ(TheShellSettings().indenting, 100);
}

TEST_F(Preferences, AcceptingAppliesAndOnlyYesWritesTheFile) {
  {
    PreferencesClass dialog;
    dialog.Prepare();
    dialog.SetText(39, ".txt");
    // Semicolons and line ends both separate folders, blanks around a name are trimmed and empty
    // entries vanish: "/two \r" gives "/two", while "  " and the final tab give nothing.
    dialog.SetText(30, "/one;\n\n/two \r\n  \n/three;;\t");
    dialog.ButtonSet(22, TRUE);
    testing::answers = {0};
    dialog.ItemAction(1);
    ASSERT_TRUE(dialog.Stopped());
  }
  EXPECT_EQ(TheShellSettings().batchExt, "txt");
  EXPECT_EQ(TheShellSettings().colorizeIn, 1);
  EXPECT_EQ(SearchPathList(), (std::vector<std::string>{"/one", "/two", "/three"}));
  EXPECT_FALSE(std::filesystem::exists(File()));

  // Yes: the file, owner-only, and the next start reads the same settings; three folders of
  // 200 characters each come back whole.
  const std::vector<std::string> long3 = {"/" + std::string(199, 'a'), "/" + std::string(199, 'b'),
                                          "/" + std::string(199, 'c')};
  {
    // This dialog starts from the settings accepted above, so its Yes also writes "txt" and the 1
    // of item 22, which are not set again here.
    PreferencesClass dialog;
    dialog.Prepare();
    dialog.SetText(30, (long3[0] + "\n" + long3[1] + "\n" + long3[2]).c_str());
    dialog.SetText(19, "120");
    testing::answers = {1};
    dialog.ItemAction(1);
    ASSERT_TRUE(dialog.Stopped());
  }
  struct stat info {};
  ASSERT_EQ(stat(File().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Memory is cleared first, so the values checked below can only have come from the file.
  TheShellSettings() = ShellSettings{};
  SetSearchPathList({});
  PreferencesReload();
  PreferencesFetchAll();
  EXPECT_EQ(TheShellSettings().commentWidth, 120);
  EXPECT_EQ(TheShellSettings().batchExt, "txt");
  EXPECT_EQ(TheShellSettings().colorizeIn, 1);
  EXPECT_EQ(SearchPathList(), long3);
  EXPECT_EQ(std::string(Folders().SpecialPath), long3[2]);  // the last one read
}

TEST_F(Preferences, SearchFolderEditor) {
  std::vector<std::string> paths = {"/a", "/b", "/c"};
  // Stands in for the folder chooser: adding passes an empty start and gets "/new", editing "/a"
  // gets "/a2".
  SetDirectoryRunner([](const QString& start, QString& chosen) {
    chosen = start.isEmpty() ? "/new" : start + "2";
    return true;
  });
  SearchPathClass editor(paths);
  editor.Prepare();
  auto* list = qobject_cast<QListWidget*>(editor.Reference(4));
  ASSERT_NE(list, nullptr);
  // With no row selected, drop and edit only raise their alerts.
  editor.ItemAction(6);
  editor.ItemAction(7);
  EXPECT_EQ(TakeAlerts(), (QStringList{"Select path to drop", "Select path to edit"}));
  // The rows go from /a /b /c to /a /c /b by the move, /a2 /c /b by the edit, /a2 /c /b /new by
  // the add, and the drop then removes row 2.
  list->item(2)->setSelected(true);
  editor.ItemAction(8);  // up
  list->clearSelection();
  list->item(0)->setSelected(true);
  editor.ItemAction(7);  // edit from "/a"
  editor.ItemAction(5);  // add
  list->clearSelection();
  list->item(2)->setSelected(true);
  editor.ItemAction(6);  // drop "/b"
  EXPECT_EQ(paths, (std::vector<std::string>{"/a", "/b", "/c"}));  // only acceptance changes it
  editor.ItemAction(1);
  SetDirectoryRunner(nullptr);
  EXPECT_EQ(paths, (std::vector<std::string>{"/a2", "/c", "/new"}));
}

}  // namespace
}  // namespace zota
