// Project runs: member copies made piece by piece with a yield between pieces, and what a Stop
// of a project's run does with each answer of the stop question. The series list's import
// into a workspace that has no calendar yet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/filetype_codes.h"
#include "gui/shell/lists/series_list_window.h"
#include "gui/shell/projects/project_device.h"
#include "gui/shell/projects/project_document.h"
#include "gui/shell/projects/zota_project.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/zota_text_document.h"
#include "gui_test.h"
#include "lists_session_fixture.h"

namespace zota::testing {
namespace {

struct TextRunner : ShellRunner {
  std::string text;
  int runs = 0, stops = 0;
  void Run(std::string, std::string) override { ++runs; }
  void RunInProject(std::string program, std::string, void*) override {
    ++runs;
    text = std::move(program);
  }
  void Stop() override { ++stops; }
  void Reinitialize() override {}
  bool Busy() override { return false; }
};

// A program of about n bytes, every line different so a piece copied twice or dropped shows.
std::string LongProgram(size_t n) {
  std::string text;
  text.reserve(n + 32);
  for (long line = 0; text.size() < n; ++line) {
    const std::string number = std::to_string(line);
    text.append("X").append(number).append(" = ").append(number).append("\n");
  }
  text.resize(n);
  return text;
}

TEST(ProjectPieces, CopiesArePiecesWithAYieldBetweenThem) {
  const size_t piece = PROJECTDEVICE::kPiece;
  struct Case {
    size_t size, pieces;
  };
  for (const Case& c : std::vector<Case>{{0, 0}, {1, 1}, {piece, 1}, {piece + 1, 2}, {2 * piece + piece / 2, 3}}) {
    SCOPED_TRACE(c.size);
    const std::string text = LongProgram(c.size);
    std::string copy;
    size_t pieces = 0, yields = 0, longest = 0;
    std::vector<std::string> order;
    CopyInPieces(
        text,
        [&](std::string_view part) {
          ++pieces;
          longest = std::max(longest, part.size());
          copy.append(part);
          order.push_back("piece");
        },
        [&] {
          ++yields;
          order.push_back("yield");
        });
    EXPECT_EQ(copy, text);
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(yields, c.pieces > 0 ? c.pieces - 1 : 0);
    EXPECT_LE(longest, piece);
    // Never a yield before the first piece or after the last.
    if (!order.empty()) {
      EXPECT_EQ(order.front(), "piece");
      EXPECT_EQ(order.back(), "piece");
    }
  }
  // The device holds a long member whole.
  PROJECTDEVICE device;
  const std::string text = LongProgram(2 * piece + 7);
  device.Load(text, nullptr);
  ASSERT_EQ(size_t(device.Length()), text.size());
  std::string back(text.size(), '\0');
  EXPECT_EQ(device.Read(back.data(), 1, back.size()), back.size());
  EXPECT_EQ(back, text);
}

class ProjectStop : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    TakeAlerts();
    InstallShellRunner(&runner);
    doc = new ZOTAProjectDocument();
    doc->SetTitle("Wages", FALSE);
  }
  void TearDown() override {
    ProgramRun().stopQuestion = nullptr;
    ZOTAProjectDocument::RunFinished();
    ProgramRun().runPending = false;
    for (EDocument* d = App().documents.FirstDocument(); d != nullptr; d = d->nextDoc) d->SetModifiedFlag(FALSE);
    CloseAllDocuments();
    InstallShellRunner(nullptr);
  }
  void AddProgram(const std::string& text) {
    doc->AddMember(FILEFTYPE(3), "model.zpf", "", ZOTATextDocument::InfoFromText(text.data(), long(text.size())), FALSE,
                   0, nullptr);
    doc->RebuildRows();
    doc->SelectAll(FALSE);
    doc->SelectRows(0, 0, TRUE);
  }
  void StartRun() {
    AddProgram("X = 1\n");
    ASSERT_TRUE(doc->RunProgram());
    ASSERT_EQ(ProgramRun().runningProject, doc);
  }
  TextRunner runner;
  ZOTAProjectDocument* doc = nullptr;
};

// A member longer than one piece reaches the interpreter whole.
TEST_F(ProjectStop, LongProgramRunsWhole) {
  const std::string text = LongProgram(PROJECTDEVICE::kPiece * 2 + 12345);
  AddProgram(text);
  ASSERT_TRUE(doc->RunProgram());
  EXPECT_EQ(runner.runs, 1);
  EXPECT_EQ(runner.text, text);
}

// Answer 1 (and no question at all) stops the run; any answer but 1 and 3 lets it go on.
TEST_F(ProjectStop, StopAnswersOtherThanEndingTheProgram) {
  struct Case {
    const char* what;
    bool ask;
    int16_t answer;
    int stops;
  };
  StartRun();
  for (const Case& c : std::vector<Case>{{"no question", false, 0, 1}, {"stop", true, 1, 1}, {"go on", true, 2, 0},
                                         {"go on", true, 0, 0}}) {
    SCOPED_TRACE(c.what);
    runner.stops = 0;
    int asked = 0;
    ProgramRun().stopQuestion = nullptr;
    if (c.ask) {
      ProgramRun().stopQuestion = [&asked, answer = c.answer] {
        ++asked;
        return answer;
      };
    }
    EXPECT_TRUE(doc->DoToolBar(7));
    EXPECT_EQ(runner.stops, c.stops);
    EXPECT_EQ(asked, c.ask ? 1 : 0);
    EXPECT_EQ(ProgramRun().runningProject, doc);  // the run's end is the interpreter's to report
    EXPECT_EQ(runner.runs, 1);                     // Stop never starts another run
  }
}

// Answer 3 ends the program with status 0 by the quit road: the interpreter is asked to stop
// and every window closes, asking about unsaved work as Quit does.
TEST_F(ProjectStop, EndingTheProgramQuitsWithStatusZero) {
  // The application is shared by every test: a refused quit clears the status an earlier
  // test's quit may have left.
  auto* refusing = new RecordingDocument;
  refusing->refuseClose = TRUE;
  EXPECT_FALSE(App().ControlledQuit());
  refusing->refuseClose = FALSE;
  CloseAllDocuments();
  doc = new ZOTAProjectDocument();
  doc->SetTitle("Wages", FALSE);
  // The project runs (no listing window: the quit then closes the project alone).
  ProgramRun().runningProject = doc;
  doc->executing = TRUE;
  doc->SetModifiedFlag(TRUE);
  ProgramRun().stopQuestion = [] { return int16_t(3); };
  answers = {0};  // do not save
  App().working = true;
  App().stops = 0;
  App().calls.clear();
  QTimer::singleShot(0, [this] { doc->DoToolBar(7); });
  QTimer::singleShot(100, [] { App().working = false; });
  // A guard only; it goes with the test, so it cannot end a later test's loop.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { App().PostLoopExit(FALSE); });
  guard.start(3000);
  EXPECT_FALSE(App().EventLoop());
  EXPECT_EQ(TakeAlerts(), QStringList{"Wages\nSave Changes Before Close?"});
  EXPECT_EQ(App().stops.load(), 1);
  EXPECT_EQ(App().ExitStatus(), 0);
  EXPECT_EQ(App().documents.FirstDocument(), nullptr);
  EXPECT_EQ(ProgramRun().runningProject, nullptr);
  EXPECT_EQ(App().calls, std::vector<std::string>{"PrepareToExit"});
  EXPECT_EQ(runner.stops, 0);
  doc = nullptr;
}

// An import takes the workspace calendar as its fixed target: with none set it asks no
// calendar question (a drop does), stores the values entry for entry from entry 1 and leaves
// the workspace undated.
TEST_F(SessionLists, ImportIntoAnUndatedWorkspaceAsksNothing) {
  const std::string file = TestFile("projects_rest", "dated.zot");
  std::remove(file.c_str());
  Run("CALENDAR(Q) 2000 1\nALLOCATE 2001:4\nSET B = 2*T\n");
  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged; }));
  list->SelectRows({0});
  ASSERT_TRUE(list->ExportToPath(file.c_str(), FILEFTYPE(kFileTypeZOT)));
  list->DoGoAway();

  session_.Reinitialize();
  Run("ALLOCATE 12\nSET A = 1\n");
  ASSERT_EQ(Series("B").found, false);
  ASSERT_LT(Series("A").calendar.dateClass, kCalendarPerYear);
  list = ZOTASeriesList::Create(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged; }));
  // Any modal dialog that shows is counted and cancelled.
  auto shown = std::make_shared<int>(0);
  auto watching = std::make_shared<bool>(true);
  std::function<void()> watch = [shown, watching, &watch] {
    if (!*watching) return;
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      ++*shown;
      dialog->close();
    }
    QTimer::singleShot(5, watch);
  };
  QTimer::singleShot(5, watch);
  ASSERT_TRUE(list->ImportFromPath(file.c_str()));
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged && Series("B").found; }))
      << TakeAlerts().join("|").toStdString();
  *watching = false;
  EXPECT_EQ(*shown, 0);
  EXPECT_EQ(TakeAlerts(), QStringList());
  const SeriesSnapshot b = Series("B");
  EXPECT_EQ(b.first, 1);
  EXPECT_EQ(b.values, (std::vector<double>{2, 4, 6, 8, 10, 12, 14, 16}));
  EXPECT_LT(b.calendar.dateClass, kCalendarPerYear);
}

}  // namespace
}  // namespace zota::testing
