// The project window's new programs with their data sources, member windows of every kind, the
// Run tool across two projects, the properties box and the contextual menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <Qsci/qsciscintillabase.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "base/filetype_codes.h"
#include "gui/data_windows/data_directory.h"
#include "gui/data_windows/native_data_document.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/menus.h"
#include "gui/framework/toolbar.h"
#include "gui/graph_window/graph_window.h"
#include "gui/shell/projects/project_dialogs.h"
#include "gui/shell/projects/project_document.h"
#include "gui/shell/reports/zota_report.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizard_workspace.h"
#include "gui/wizards/wizards.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

using S = QsciScintillaBase;

// Presses the button on every modal dialog that shows while it lives (and counts them).
class Answerer {
 public:
  explicit Answerer(int button = 1) : state_(std::make_shared<State>()) {
    state_->button = button;
    Arm(state_);
  }
  ~Answerer() { state_->done = true; }
  int Shown() const { return state_->shown; }

 private:
  struct State {
    int button = 1, shown = 0;
    bool done = false;
  };
  std::shared_ptr<State> state_;
  static void Arm(std::shared_ptr<State> state) {
    QTimer::singleShot(5, [state] {
      if (state->done) return;
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        if (auto* button = qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, state->button))) {
          ++state->shown;
          button->click();
        }
      }
      Arm(state);
    });
  }
};

struct RecordingRunner : ShellRunner {
  int runs = 0;
  bool busy = false;
  void Run(std::string, std::string) override { ++runs; }
  void RunInProject(std::string, std::string, void*) override { ++runs; }
  void Stop() override {}
  void Reinitialize() override {}
  bool Busy() override { return busy; }
};

std::string Fixture(const std::string& name, const std::string& text) {
  const std::string path = TestFile("project_programs", name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

size_t WindowCount() {
  size_t count = 0;
  for (EDocument* d = App().documents.FirstDocument(); d != nullptr; d = d->nextDoc) ++count;
  return count;
}

std::string TextOf(ZOTATextDocument* window) { return window->CopyRange(0, window->SelectEOF()); }

class ProjectPrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    TakeAlerts();
    InstallShellRunner(&runner);
    WizardMemory<SharedWizardChoices>().textRuns = false;
    output = new ZOTATextDocument(1);
    output->DoNew();
    savedOutput = ProgramRun().output;
    ProgramRun().output = output;
    doc = new ZOTAProjectDocument();
    doc->SetTitle("Wages", FALSE);
  }
  void TearDown() override {
    ProgramRun().output = savedOutput;
    SetFileDialogRunner(nullptr);
    WizardMemory<SharedWizardChoices>().textRuns = true;
    doc->SetModifiedFlag(FALSE);
    CloseAllDocuments();
    InstallShellRunner(nullptr);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (long i = 0; i < long(doc->members.size()); ++i) {
      if (!doc->Removed(i)) names.emplace_back(doc->FileName(i));
    }
    return names;
  }
  void SelectOnly(long row) {
    doc->SelectAll(FALSE);
    doc->SelectRows(row, row, TRUE);
  }
  RecordingRunner runner;
  ZOTATextDocument *output = nullptr, *savedOutput = nullptr;
  ZOTAProjectDocument* doc = nullptr;
};

std::shared_ptr<WizardWorkspace> EmptySpace() { return std::make_shared<WizardWorkspace>(); }

// A foreign data file: the wizard writes its text into the new program and the file becomes a
// member of the panel's type; one Undo takes program, listing and file away together. A
// cancelled panel keeps the program and the listing only.
TEST_F(ProjectPrograms, ForeignDataFileIsReadIntoTheProgramAndAdded) {
  const std::string csv = Fixture("sales.csv", "1\n2\n3\n4\n");
  bool accept = true;
  SetFileDialogRunner([&](const FILEDIALOGREQUEST& request) {
    FILEDIALOGANSWER answer{accept, QString::fromStdString(csv), 0};
    for (size_t i = 0; i < request.rows.size(); ++i) {
      if (request.rows[i].type == FILEFTYPE(kFileTypeCSV)) answer.row = int(i);
    }
    return answer;
  });
  {
    Answerer ok;
    ASSERT_TRUE(doc->AddNewProgram("wages", "", kSourceForeignFile, EmptySpace()));
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"wages.zpf", "wages.lst", "sales.csv"}));
  const long data = doc->FindMemberByName("sales.csv");
  EXPECT_EQ(doc->members[size_t(data)].fileType, kFileTypeCSV);
  EXPECT_EQ(ZOTAProject::MemberFileForm(doc->members[size_t(data)]), "1\n2\n3\n4\n");
  EXPECT_EQ(doc->Path(data), csv.substr(0, csv.rfind('/')));
  // The program reads the member by its name alone.
  auto* program = ProgramRun().input;
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(program->GetTitle(), "wages.zpf");
  EXPECT_EQ(TextOf(program).substr(0, 25), "OPEN DATA \"sales.csv\"\nDAT");
  EXPECT_EQ(ZOTAProject::MemberFileForm(doc->members[0]), TextOf(program));
  std::string code;
  ASSERT_TRUE(doc->GetUndoCode(code));
  EXPECT_EQ(code, "Add ZOTA Program");
  doc->DoUndo();
  EXPECT_TRUE(Names().empty());
  doc->DoRedo();
  EXPECT_EQ(Names().size(), 3u);

  accept = false;
  ASSERT_TRUE(doc->AddNewProgram("other.txt", "", kSourceForeignFile, EmptySpace()));
  EXPECT_EQ(Names(), (std::vector<std::string>{"wages.zpf", "wages.lst", "sales.csv", "other.zpf", "other.lst"}));
  EXPECT_EQ(TextOf(ProgramRun().input), "");
}

// A native data file: the series selected in its window are read and the file is a member of
// the native type; without such a window the wizard's alert, and no data member.
TEST_F(ProjectPrograms, NativeDataFileIsAddedAsTheNativeKind) {
  ZOTADataDocument* savedCurrent = ProgramRun().dataWindow;
  ProgramRun().dataWindow = nullptr;
  ASSERT_TRUE(doc->AddNewProgram("a", "", kSourceNativeFile, EmptySpace()));
  EXPECT_EQ(TakeAlerts().size(), 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.zpf", "a.lst"}));

  const std::string path = TestFile("project_programs", "store.zot");
  std::remove(path.c_str());
  auto* data = new ZOTADataDocument;
  data->DoNew();
  DATALISTELEMENT series;
  series.SetName("M1");
  series.dates.dateClass = kCalendarPerYear;
  series.dates.periods = 12;
  series.dates.startYear = 1990;
  series.dates.startPeriod = 1;
  for (int k = 0; k < 24; ++k) series.values.push_back(double(k));
  data->AddSeries(series);
  ASSERT_TRUE(data->SaveAsPath(path.c_str()));
  data->selected = {0};
  ProgramRun().dataWindow = data;
  {
    Answerer ok;
    ASSERT_TRUE(doc->AddNewProgram("b", "", kSourceNativeFile, EmptySpace()));
  }
  ProgramRun().dataWindow = savedCurrent;
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.zpf", "a.lst", "b.zpf", "b.lst", "store.zot"}));
  EXPECT_EQ(doc->members.back().fileType, 101);
  EXPECT_EQ(TextOf(ProgramRun().input).substr(0, 23), "OPEN DATA \"store.zot\"\nC");
}

// Types the name into the new-program dialog once it shows, and presses OK.
void TypeProgramName(const char* name) {
  QTimer::singleShot(5, [name] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, item::WizProjectDialog::kNameField))->setText(name);
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 1))->click();
  });
}

// The menu command: the dialog first, the program only once the workspace copy has come, and
// nothing when the project window closed meanwhile or a run is under way.
TEST_F(ProjectPrograms, NewProgramWaitsForTheWorkspaceCopy) {
  std::vector<std::function<void(std::shared_ptr<WizardWorkspace>)>> pending;
  const WorkspaceRequest request = [&](std::function<void(std::shared_ptr<WizardWorkspace>)> ready) {
    pending.push_back(std::move(ready));
  };
  TypeProgramName("model");
  ASSERT_TRUE(doc->NewProgram(request));
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_TRUE(Names().empty());
  {
    // No data needed: the calendar wizard, cancelled here.
    Answerer cancel(2);
    pending[0](EmptySpace());
    EXPECT_EQ(cancel.Shown(), 1);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"model.zpf", "model.lst"}));

  // A reply for a project window that has gone touches nothing.
  auto* gone = new ZOTAProjectDocument();
  TypeProgramName("late");
  ASSERT_TRUE(gone->NewProgram(request));
  gone->DoGoAway();
  const size_t windows = WindowCount();
  pending[1](EmptySpace());
  EXPECT_EQ(WindowCount(), windows);

  runner.busy = true;
  ProgramRun().runPending = true;
  EXPECT_FALSE(doc->NewProgram(request));  // beeps; no dialog
  ProgramRun().runPending = false;
  runner.busy = false;
  EXPECT_EQ(pending.size(), 2u);
}

// View opens each kind in its own window; kinds with no window give none.
TEST_F(ProjectPrograms, EachKindOfMemberIsViewedInItsWindow) {
  const std::string report = R"({"filetype":"ZOTAZRFZ","report":[],"version":11.0})";
  const std::string graph = R"({"filetype":"ZOTAZGFZ","graph":[]})";
  struct Member {
    int type;
    const char* name;
    std::string form;
    const char* window;  // "text", "report", "graph" or null
  } members[] = {
      {3, "model.zpf", "X = 1\n", "text"},   {2, "notes.txt", "read me\n", "text"},
      {122, "data.csv", "a\n1\n", "text"},   {8, "model.lst", "listing\n", "text"},
      {7, "table.zrfz", report, "report"},   {214, "plot.zgfz", graph, "graph"},
      {101, "store.zot", "ZOT", nullptr},    {214, "broken.zgfz", R"({"graph":3})", nullptr},
  };
  for (const Member& m : members) {
    void* contents = nullptr;
    uint64_t count = 0;
    ZOTAProject::MemberImportData(FILEFTYPE(m.type), m.form.data(), long(m.form.size()), contents, count);
    doc->AddMember(FILEFTYPE(m.type), m.name, "", contents, FALSE, count, nullptr);
  }
  doc->RebuildRows();
  for (long row = 0; row < long(std::size(members)); ++row) {
    const Member& m = members[row];
    SCOPED_TRACE(m.name);
    SelectOnly(row);
    const size_t before = WindowCount();
    doc->ViewDocs();
    EDocument* front = App().documents.FrontDocument();
    if (m.window == nullptr) {
      EXPECT_EQ(WindowCount(), before);
      continue;
    }
    ASSERT_NE(front, doc);
    EXPECT_EQ(front->parent, doc);  // it closes with the project
    EXPECT_FALSE(front->HasBeenModified());
    const std::string kind = m.window;
    if (kind == "text") {
      auto* text = dynamic_cast<ZOTATextDocument*>(front);
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->GetTitle(), m.name);
      EXPECT_EQ(TextOf(text), m.form);
    } else if (kind == "report") {
      EXPECT_NE(dynamic_cast<ZOTAReport*>(front), nullptr);
    } else {
      EXPECT_NE(dynamic_cast<EGraphWindow*>(front), nullptr);
      EXPECT_EQ(front->GetTitle(), m.name);
    }
  }
}

QAction* RunTool(ZOTAProjectDocument* project) {
  if (project->toolbar == nullptr || project->toolbar->Bar() == nullptr) return nullptr;
  for (QAction* action : project->toolbar->Bar()->actions()) {
    if (action->data().toInt() == 7) return action;
  }
  return nullptr;
}

// While one project runs, the other project's Run tool is off and this one's shows Stop; both
// come back when the run has ended, and while a program window runs neither may start.
TEST_F(ProjectPrograms, RunToolFollowsTheRunsOfEveryProject) {
  auto* other = new ZOTAProjectDocument();
  for (ZOTAProjectDocument* project : {doc, other}) {
    project->AddMember(FILEFTYPE(3), "model.zpf", "", ZOTATextDocument::InfoFromText("X = 1\n", 6), FALSE, 0, nullptr);
    project->RebuildRows();
    project->Select();
  }
  QAction* mine = RunTool(doc);
  QAction* theirs = RunTool(other);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  EXPECT_TRUE(mine->isEnabled());
  EXPECT_TRUE(theirs->isEnabled());
  SelectOnly(0);
  ASSERT_TRUE(doc->RunProgram());
  EXPECT_EQ(mine->text(), "Stop");
  EXPECT_TRUE(mine->isEnabled());
  EXPECT_FALSE(theirs->isEnabled());
  EXPECT_EQ(theirs->text(), "Run");
  ProgramRun().runPending = false;
  ZOTAProjectDocument::RunFinished();
  EXPECT_EQ(mine->text(), "Run");
  EXPECT_TRUE(mine->isEnabled());
  EXPECT_TRUE(theirs->isEnabled());
  // A program window's run: no project starts one beside it.
  ProgramRun().runPending = true;
  App().Broadcast(kSpecialAfterCommand, nullptr);
  EXPECT_FALSE(mine->isEnabled());
  EXPECT_FALSE(theirs->isEnabled());
  ProgramRun().runPending = false;
  App().Broadcast(kSpecialInputWait, nullptr);
  EXPECT_TRUE(theirs->isEnabled());
  other->SetModifiedFlag(FALSE);
}

TEST_F(ProjectPrograms, PropertiesAndContextualMenu) {
  doc->fileName = "/tmp/wages.zprj";
  std::vector<QString> shown;
  QTimer::singleShot(5, [&shown] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    namespace props = item::PropertiesDialog;
    for (int tag : {props::kNameText, props::kKindText, props::kLocationText}) {
      shown.push_back(qobject_cast<QLabel*>(EDialog::SubViewWithTag(dialog, tag))->text());
    }
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 1))->click();
  });
  EXPECT_TRUE(doc->DoProperties());
  EXPECT_EQ(shown, (std::vector<QString>{"Wages", "ZOTA Project", "/tmp/wages.zprj"}));

  doc->AddMember(FILEFTYPE(3), "model.zpf", "", ZOTATextDocument::InfoFromText("", 0), FALSE, 0, nullptr);
  doc->RebuildRows();
  for (bool chosen : {false, true}) {
    SCOPED_TRACE(chosen);
    doc->SelectAll(chosen ? TRUE : FALSE);
    std::unique_ptr<EPopupMenu> menu(doc->DoContextualMenu(EPOINT{}));
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> items;
    for (QAction* action : menu->Menu()->actions()) {
      items.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (off)"));
    }
    const std::string off = chosen ? "" : " (off)";
    EXPECT_EQ(items, (std::vector<std::string>{"Select All", "View Item" + off, "Export Item" + off,
                                               "Edit Item Info" + off}));
  }
}

// Save in a program window of the project keeps its member for good and writes nothing on
// disk; closing it unsaved afterwards leaves the member. Add File offers the member kinds.
TEST_F(ProjectPrograms, SaveInAMembersWindowKeepsItInTheProject) {
  const std::string folder = TestFile("project_programs", "");
  char before[4096];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  std::remove("kept.zpf");
  ASSERT_TRUE(doc->AddNewProgram("kept", ""));
  auto* program = dynamic_cast<ZOTATextDocument*>(App().documents.FrontDocument());
  ASSERT_NE(program, nullptr);
  ASSERT_TRUE(doc->members[0].provisional);
  doc->SetModifiedFlag(FALSE);
  program->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>("X = 2\n"));
  ASSERT_TRUE(program->DoSave());
  EXPECT_FALSE(doc->members[0].provisional);
  EXPECT_TRUE(doc->HasBeenModified());
  EXPECT_FALSE(program->HasBeenModified());
  EXPECT_NE(access("kept.zpf", F_OK), 0);
  ASSERT_EQ(chdir(before), 0);
  program->EditorWait(S::SCI_SETTEXT, 0, const_cast<char*>("X = 3\n"));
  program->SetModifiedFlag(FALSE);
  program->IsCloseOK();
  EXPECT_EQ(doc->FindMemberByName("kept.zpf"), 0);

  FILEDIALOGREQUEST asked;
  SetFileDialogRunner([&](const FILEDIALOGREQUEST& request) {
    asked = request;
    return FILEDIALOGANSWER{};
  });
  EXPECT_FALSE(doc->AddFile());
  EXPECT_EQ(asked.prompt, "File to Add");
  ASSERT_GE(asked.rows.size(), 5u);
  EXPECT_EQ(asked.rows[0].type, FILEFTYPE(3));
  EXPECT_EQ(asked.rows[3].type, FILEFTYPE(214));
}

}  // namespace
}  // namespace zota::testing
