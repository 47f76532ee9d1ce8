// The series list's traffic with files and other windows: names checked on the way in,
// dropped series moved onto the workspace calendar, the workspace sample narrowing the
// covariance range, and, with a real session, import, export, drops and quick graphs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <QMenu>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/types.h"
#include "gui/dialogs/dialog.h"
#include "gui/data_windows/native_data_document.h"
#include "gui/dialogs/matrix/matrix_spread.h"
#include "gui/framework/menus.h"
#include "gui/graph_window/graph_window.h"
#include "gui/shell/lists/hash_list_window.h"
#include "gui/shell/lists/list_commands.h"
#include "gui/shell/lists/workspace_edit.h"
#include "gui/shell/lists/series_list_transfer.h"
#include "gui/shell/lists/series_list_window.h"
#include "gui/shell/lists/workspace_lists.h"
#include "lists_session_fixture.h"
#include "tests/language/interpreter/session_test_access.h"
#include "language/tables/token_codes.h"
#include "reports/spread_report.h"

namespace zota::testing {

namespace {

TEST(SeriesListTransfer, IncomingNamesAreSeriesNames) {
  struct Case {
    const char* text;
    const char* wanted;  // empty: refused
  } cases[] = {{"gdp", "GDP"}, {"%rate", "%RATE"}, {"a_1$", "A_1$"}, {"", ""},
               {"1ST", ""},    {"TWO WORDS", ""},   {"A-B", ""}};
  for (const Case& c : cases) EXPECT_EQ(CheckedSeriesName(c.text), c.wanted) << c.text;
}

TEST(SeriesListTransfer, SampleListSkipsItsRuns) {
  // Entry 3 alone, then 6 to 8, then everything from 12 on.
  const std::vector<long> list = {3, 6, -8, 11, LONG_MIN, 0};
  std::vector<int64_t> skipped;
  for (int64_t t = 1; t <= 14; ++t)
    if (SampleSkips(list, t)) skipped.push_back(t);
  EXPECT_EQ(skipped, (std::vector<int64_t>{3, 6, 7, 8, 11, 12, 13, 14}));
  EXPECT_FALSE(SampleSkips({0}, 5));
}

TEST(SeriesListTransfer, CovarianceLeavesOutWhatTheSampleSkips) {
  WorkspaceSeries x, y;
  x.name = "X";
  y.name = "Y";
  x.first = y.first = 1;
  x.last = y.last = 6;
  x.values = {1, 2, 30, 4, 5, 6};
  y.values = {2, 1, -7, 3, 5, 4};
  x.dataFirst = y.dataFirst = 1;
  x.dataLast = y.dataLast = 6;
  const std::vector<long> sample = {3, 0};
  std::vector<double> packed;
  ASSERT_NE(CovarianceTable({&x, &y}, &packed, &sample), nullptr);
  // Over entries 1, 2, 4, 5, 6 with divisor 5.
  const double xs[] = {1, 2, 4, 5, 6}, ys[] = {2, 1, 3, 5, 4};
  double mx = 0, my = 0;
  for (int k = 0; k < 5; ++k) mx += xs[k] / 5, my += ys[k] / 5;
  double vx = 0, cxy = 0;
  for (int k = 0; k < 5; ++k) vx += (xs[k] - mx) * (xs[k] - mx) / 5, cxy += (xs[k] - mx) * (ys[k] - my) / 5;
  ASSERT_EQ(packed.size(), 3u);
  EXPECT_NEAR(packed[0], vx, 1e-12);
  EXPECT_NEAR(packed[1], cxy, 1e-12);
  // A sample that skips every common entry leaves nothing.
  const std::vector<long> none = {1, -6, 0};
  EXPECT_EQ(CovarianceTable({&x, &y}, nullptr, &none), nullptr);
}

DATEINFO Calendar(int16_t dateClass, int32_t periods, int32_t year, int32_t period) {
  DATEINFO d;
  d.dateClass = dateClass;
  d.periods = periods;
  d.startYear = year;
  d.startPeriod = period;
  return d;
}

TEST(SeriesListTransfer, DroppedSeriesLandOnTheWorkspaceCalendar) {
  const DATEINFO quarterly = Calendar(kCalendarPerYear, 4, 2000, 1);
  DATALISTELEMENT monthly;
  monthly.SetName("M");
  monthly.dates = Calendar(kCalendarPerYear, 12, 2000, 4);  // April 2000: the second quarter
  monthly.values = {1, 2, 3, 4, 5, 6, 7};
  monthly.count = 7;
  IncomingSeries in = OnWorkspaceCalendar(monthly, quarterly);
  // Quarter 1 is before the data, quarters 2 and 3 average, the part-covered fourth is missing.
  ASSERT_GE(in.values.size(), 3u);
  EXPECT_TRUE(IsMissing(in.values[0]));
  EXPECT_DOUBLE_EQ(in.values[1], 2);
  EXPECT_DOUBLE_EQ(in.values[2], 5);
  if (in.values.size() > 3) EXPECT_TRUE(IsMissing(in.values[3]));

  // Undated on either side: entry for entry.
  DATALISTELEMENT plain;
  plain.SetName("P");
  plain.dates.dateClass = kCalendarUndated;
  plain.values = {4, 5};
  plain.count = 2;
  DATEINFO undated;
  undated.dateClass = kCalendarUndated;
  EXPECT_EQ(OnWorkspaceCalendar(plain, undated).values, (std::vector<double>{4, 5}));

  // Quarters before the workspace's first cannot be stored.
  DATALISTELEMENT early;
  early.SetName("E");
  early.dates = Calendar(kCalendarPerYear, 4, 1999, 3);
  early.values = {1, 2, 3};
  early.count = 3;
  EXPECT_EQ(OnWorkspaceCalendar(early, quarterly).values, (std::vector<double>{3}));
}

// ---- with a session ----

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(SessionLists, DropsStoreFromEntryOneAndRefuseBadNames) {
  Run("CALENDAR(Q) 2000 1\nALLOCATE 2001:4\nSET X = T\n");
  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged; }));
  TakeAlerts();
  DATALISTELEMENT shorter, fresh, bad;
  shorter.SetName("x");  // the existing X, in lower case
  shorter.dates = list->workspaceCalendar;
  shorter.values = {10, 20, 30};
  shorter.count = 3;
  fresh = shorter;
  fresh.SetName("NEWONE");
  bad = shorter;
  bad.SetName("9LIVES");
  ASSERT_TRUE(list->TakeDrop({shorter, fresh, bad}));
  EXPECT_EQ(TakeAlerts().join("|").toStdString(), "9LIVES is not a valid name");
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged && RowOf(list, "NEWONE") >= 0; }));
  const SeriesSnapshot x = Series("X");
  ASSERT_TRUE(x.found);
  EXPECT_EQ(x.first, 1);
  EXPECT_EQ(x.last, 3);  // the defined end follows what was written
  EXPECT_EQ(x.values, (std::vector<double>{10, 20, 30}));
  EXPECT_EQ(Series("NEWONE").values, (std::vector<double>{10, 20, 30}));
  EXPECT_LT(RowOf(list, "9LIVES"), 0);
}

// A series dragged from a data-file window reaches the workspace, and one dragged from the
// list reaches a data-file window; neither takes its own drag.
TEST_F(SessionLists, SeriesDragBetweenADataWindowAndTheList) {
  Run("CALENDAR(Q) 2000 1\nALLOCATE 2001:4\nSET X = T\n");
  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged && RowOf(list, "X") >= 0; }));
  auto* file = new ZOTADataDocument;
  file->DoNew();
  DATALISTELEMENT e;
  e.SetName("DRAGGED");
  e.dates = list->workspaceCalendar;
  e.values = {4, 5, 6};
  file->AddSeries(e);
  file->view->selectRow(0);
  App().underMouse = list;
  EXPECT_FALSE(App().CheckInternalDrag(0, static_cast<EDocument*>(list)));
  ASSERT_TRUE(App().CheckInternalDrag(0, static_cast<EDocument*>(file)));
  auto& fromFile = dynamic_cast<SeriesDragView*>(file->view)->Source();
  fromFile.dragging = 1;
  fromFile.CheckMouseUp({1, 1}, 0);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged && RowOf(list, "DRAGGED") >= 0; }));
  EXPECT_EQ(Series("DRAGGED").values, (std::vector<double>{4, 5, 6}));

  list->SelectRows({RowOf(list, "X")});
  App().underMouse = file;
  ASSERT_TRUE(App().CheckInternalDrag(0, static_cast<EDocument*>(list)));
  SeriesDragSource* fromList = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* v = dynamic_cast<SeriesDragView*>(w); v != nullptr && v != file->view) fromList = &v->Source();
  ASSERT_NE(fromList, nullptr);
  fromList->dragging = 1;
  fromList->CheckMouseUp({1, 1}, 0);
  App().underMouse = nullptr;
  const long x = file->directory.Find("X");
  ASSERT_GE(x, 0);
  std::vector<double> values(size_t(file->directory.entries[size_t(x)].count));
  file->GetData(x + 1, values.data(), int64_t(values.size()));
  EXPECT_EQ(values, Series("X").values);
}

// Answers the next date dialog with OK or Cancel, counting the dialogs answered.
void AnswerDateDialog(bool ok, int* answered) {
  QTimer::singleShot(0, [=] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    ++*answered;
    qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, ok ? 1 : 2))->click();
  });
}

TEST_F(SessionLists, ADropDatesAnUndatedWorkspaceOnce) {
  Run("ALLOCATE 8\n");
  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged; }));
  DATALISTELEMENT q;
  q.SetName("Q1");
  q.dates = Calendar(kCalendarPerYear, 4, 2001, 1);
  q.values = {1, 2, 3};
  q.count = 3;
  int answered = 0;
  // Cancel: nothing stored, the workspace stays undated.
  AnswerDateDialog(false, &answered);
  EXPECT_FALSE(list->TakeDrop({q}));
  EXPECT_EQ(answered, 1);
  EXPECT_FALSE(Series("Q1").found);
  // OK: the workspace takes the series' calendar; a second drop asks nothing.
  AnswerDateDialog(true, &answered);
  ASSERT_TRUE(list->TakeDrop({q}));
  EXPECT_EQ(answered, 2);
  q.SetName("Q2");
  AnswerDateDialog(false, &answered);
  ASSERT_TRUE(list->TakeDrop({q}));
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged && RowOf(list, "Q2") >= 0; }));
  EXPECT_EQ(answered, 2);
  const SeriesSnapshot one = Series("Q1");
  ASSERT_TRUE(one.found);
  EXPECT_EQ(one.calendar.dateClass, kCalendarPerYear);
  EXPECT_EQ(one.calendar.periods, 4);
  EXPECT_EQ(one.calendar.startYear, 2001);
  EXPECT_EQ(one.values, (std::vector<double>{1, 2, 3}));
}

TEST_F(SessionLists, ExportThenImportRoundTripsTheSelectedSeries) {
  const std::string file = TestFile("shell_lists", "out.zot");
  std::remove(file.c_str());
  Run("CALENDAR(Q) 2000 1\nALLOCATE 2001:4\nSET A = T\nSET B = 2*T\nSMPL 2000:3 2001:4\nSET C = T\n"
      "SMPL 2000:1 2001:4\n");
  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged; }));
  list->SelectRows({RowOf(list, "B"), RowOf(list, "C")});
  ASSERT_TRUE(list->ExportToPath(file.c_str(), FILEFTYPE(kFileTypeZOT)));
  const std::string text = TestFile("shell_lists", "out.prn");
  std::remove(text.c_str());
  ASSERT_TRUE(list->ExportToPath(text.c_str(), FILEFTYPE(kFileTypePRN)));
  // One line of dates for both: C starts in its own quarter.
  const std::string written = ReadAll(text);
  EXPECT_EQ(written.substr(0, written.find('\n')), "\"Date\" \"B\" \"C\"") << written;
  EXPECT_NE(written.find("\"2000:03\" 6 3"), std::string::npos) << written;
  EXPECT_NE(written.find("\"2001:04\" 16 8"), std::string::npos) << written;

  // Read back over changed values: both as they were written.
  Run("SET B = 0\nSET C = 0\n");
  ASSERT_TRUE(list->ImportFromPath(file.c_str()));
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged && Series("B").values.back() == 16; }))
      << TakeAlerts().join("|").toStdString();
  const SeriesSnapshot b = Series("B"), c = Series("C");
  ASSERT_TRUE(b.found);
  ASSERT_TRUE(c.found);
  EXPECT_EQ(b.values.back(), 16);
  ASSERT_GE(c.first, 1);
  EXPECT_EQ(c.values.back(), 8);
  bool thirdIsFirst = false;
  for (int64_t t = c.first; t <= c.last; ++t) {
    const double v = c.values[size_t(t - c.first)];
    if (!IsMissing(v)) {
      thirdIsFirst = t == 3 && v == 3;
      break;
    }
  }
  EXPECT_TRUE(thirdIsFirst);
  // Entries before C's first value come back missing.
  EXPECT_TRUE(IsMissing(c.values[size_t(1 - c.first)]));
}

TEST_F(SessionLists, QuickGraphsAndTheSampledCovarianceOfTheSelection) {
  Run("CALENDAR(Q) 2000 1\nALLOCATE 2001:4\nSET X = T\nSET Y = T*T\nSMPL(SERIES=(T<3).OR.(T>4)) 2000:1 2001:4\n");
  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged; }));
  ASSERT_FALSE(list->sampleList.empty());
  // The sample as SMPL left it: entries 3 and 4 out.
  for (int64_t t = 1; t <= 8; ++t) EXPECT_EQ(SampleSkips(list->sampleList, t), t == 3 || t == 4) << t;
  list->SelectRows({RowOf(list, "X")});
  EXPECT_NE(list->VCVMatrix(), nullptr);
  const WorkspaceSeries* x = nullptr;
  for (const WorkspaceSeries& s : list->series)
    if (s.name == "X") x = &s;
  ASSERT_NE(x, nullptr);
  std::vector<double> packed;
  ASSERT_NE(CovarianceTable({x}, &packed, &list->sampleList), nullptr);
  // X over entries 1, 2, 5 to 8: the variance with divisor 6.
  const double xs[] = {1, 2, 5, 6, 7, 8};
  double mean = 0, var = 0;
  for (double v : xs) mean += v / 6;
  for (double v : xs) var += (v - mean) * (v - mean) / 6;
  ASSERT_EQ(packed.size(), 1u);
  EXPECT_NEAR(packed[0], var, 1e-12);

  auto graphs = [] {
    int n = 0;
    for (EDocument* d = App().documents.FirstDocument(); d != nullptr; d = d->nextDoc)
      n += dynamic_cast<EGraphWindow*>(d) != nullptr ? 1 : 0;
    return n;
  };
  const int before = graphs();
  list->SelectRows({RowOf(list, "X"), RowOf(list, "Y")});
  for (int command : {cmd::kQuickGraph, cmd::kQuickHistogram, cmd::kQuickBoxPlot, cmd::kQuickCorrelations})
    EXPECT_TRUE(list->DoMenuCommand(command));
  EXPECT_EQ(graphs(), before + 4);
  // The value search: Y holds 49 at its seventh entry; nothing holds 12345.
  TakeAlerts();
  ASSERT_TRUE(list->FindAndShow(49));
  auto* editor = dynamic_cast<ZOTATSEditDocument*>(App().documents.FrontDocument());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->model.seriesName, "Y");
  EXPECT_EQ(editor->FocusEntry(), 6);
  EXPECT_EQ(list->selected, (std::vector<long>{RowOf(list, "Y")}));
  EXPECT_FALSE(list->FindAndShow(12345));
  EXPECT_EQ(TakeAlerts(), QStringList{"Not Found"});
  // The toolbar is the list's own.
  const TOOLBARITEM* items = nullptr;
  const char* name = nullptr;
  ASSERT_TRUE(list->ToolbarSpecs(items, name));
  EXPECT_STREQ(name, "WorkingSeriesList");
  std::vector<int> ids;
  for (const TOOLBARITEM* t = items; t->tool != -1; ++t) ids.push_back(t->tool);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 7, 8, 9, 11, 12, 13, 15, 14, 16, 17}));
}

TEST_F(SessionLists, VariableListOpensRealMatricesOnly) {
  Run("DECLARE SYMMETRIC[REAL] SY(2,2)\nCOMPUTE SY = ||1.0|2.0,3.0||\nDECLARE VECTOR[INTEGER] VI(2)\n"
      "COMPUTE VI = ||4,5||\nDECLARE RECTANGULAR[REAL] EMPTY\nDECLARE RECTANGULAR[REAL] RM(2,3)\n"
      "COMPUTE RM = ||1,2,3|4,5,6||\n");
  ZOTAHashList* vars = CreateSymbolsList(&session_);
  ASSERT_TRUE(WaitFor([&] { return !vars->regenerate; }));
  auto row = [&](const char* name) {
    for (long r = 0; r < long(vars->rows.size()); ++r)
      if (vars->rows[size_t(r)].name == name) return r;
    return -1L;
  };
  auto displays = [] {
    std::vector<MatrixDisplay*> out;
    for (EDocument* d = App().documents.FirstDocument(); d != nullptr; d = d->nextDoc)
      if (auto* m = dynamic_cast<MatrixDisplay*>(d)) out.push_back(m);
    return out;
  };
  // Neither a VECTOR[INTEGER] nor an undimensioned matrix opens anything.
  for (const char* name : {"VI", "EMPTY"}) {
    ASSERT_GE(row(name), 0) << name;
    vars->EditRow(row(name));
  }
  Run("");
  QCoreApplication::processEvents();
  EXPECT_TRUE(displays().empty());
  vars->EditRow(row("SY"));
  ASSERT_TRUE(WaitFor([&] { return displays().size() == 1; }));
  MatrixDisplay* sy = displays()[0];
  EXPECT_EQ(sy->GetTitle(), "SY");
  EXPECT_EQ(sy->Values(), (std::vector<double>{1, 2, 3}));
  vars->EditRow(row("RM"));
  ASSERT_TRUE(WaitFor([&] { return displays().size() == 2; }));
  // Stored column by column.
  MatrixDisplay* rm = displays()[0] == sy ? displays()[1] : displays()[0];
  EXPECT_EQ(rm->Values(), (std::vector<double>{1, 4, 2, 5, 3, 6}));

  std::unique_ptr<EPopupMenu> menu(vars->DoContextualMenu(EPOINT{}));
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> items = menu->Menu()->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text(), "Delete");
  EXPECT_EQ(items[1]->text(), "Edit");
}

TEST_F(SessionLists, NoticesReachTheListsAndQuitClosesTheFileEditors) {
  InstallListsDocumentNotices(true);
  Run("CALENDAR(Q) 2000 1\nALLOCATE 2001:4\nSET X = T\n");
  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ZOTAHashList* vars = CreateSymbolsList(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged && !vars->regenerate; }));
  // A store and a new global mark the lists; the next command rebuilds them.
  Run("SET FRESH = 2*T\nDECLARE REAL NEWREAL\n");
  ASSERT_TRUE(WaitFor([&] { return list->workspaceChanged && vars->regenerate; }));
  App().Broadcast(kSpecialAfterCommand, nullptr);
  ASSERT_TRUE(WaitFor([&] { return RowOf(list, "FRESH") >= 0 && !vars->regenerate; }));

  const std::string file = TestFile("shell_lists", "quit.zot");
  std::remove(file.c_str());
  Run("DEDIT(NEW) " + file + "\nSTORE X\nEDIT X\n");
  auto editors = [] {
    int n = 0;
    for (EDocument* d = App().documents.FirstDocument(); d != nullptr; d = d->nextDoc)
      n += dynamic_cast<DeditEditDocument*>(d) != nullptr ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(WaitFor([&] { return editors() == 1; }));
  Run("QUIT\n");
  EXPECT_TRUE(WaitFor([&] { return editors() == 0; }));
  InstallListsDocumentNotices(false);
}

// The lists follow a running program: each store's notice marks them, each command's pass
// refreshes them from snapshots taken between two instructions, and every answer is whole.
TEST_F(SessionLists, ListsRefreshWhileAProgramStores) {
  InstallListsDocumentNotices(true);
  Run("ALLOCATE 400\n");
  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ZOTAHashList* vars = CreateSymbolsList(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged; }));
  session_.Run("DO I=1,400\n  SMPL 1 I\n  SET GROW = T\n  SET LAST = I\nEND\nSMPL\n", "grow.zpf");
  int refreshes = 0;
  ASSERT_TRUE(WaitFor([&] {
    App().Broadcast(kSpecialAfterCommand, nullptr);
    for (const WorkspaceSeries& s : list->series) {
      EXPECT_EQ(s.values.size(), size_t(std::max<int64_t>(s.last - s.first + 1, 0))) << s.name;
      // GROW was written up to entry I in one go: never a value past its end.
      if (s.name == "GROW" && s.dataFirst != kNoEntry) EXPECT_EQ(s.At(s.dataLast), double(s.dataLast));
    }
    ++refreshes;
    return session_.Pending() == 0;
  }, 120));  // the refreshes slow the run down a good deal under the sanitizers
  ASSERT_TRUE(ListsCatchUp(list, vars, "GROW"));
  const long grow = RowOf(list, "GROW");
  ASSERT_GE(grow, 0);
  EXPECT_EQ(list->directory.entries[size_t(list->shown[size_t(grow)])].count, 400);
  EXPECT_GT(refreshes, 1);
  InstallListsDocumentNotices(false);
}

// Keeps the interpreter busy from Start until Release, or until the test ends whichever way.
struct InterpreterHold {
  std::shared_ptr<std::atomic<int>> state = std::make_shared<std::atomic<int>>(0);
  ~InterpreterHold() { Release(); }
  void Start(Session& session) {
    SessionTestAccess::OnInterpreter(session, [state = state] {
      int expected = 0;
      state->compare_exchange_strong(expected, 1);
      while (state->load() != 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  }
  bool Held() const { return state->load() == 1; }
  void Release() { state->store(2); }
};

// Commands in a tight loop while a copy is on its way ask for one more copy, not one each,
// and the list still ends with what changed after the first copy was taken.
TEST_F(SessionLists, CommandsWithACopyOnItsWayQueueOneMore) {
  Run("ALLOCATE 8\nSET EARLY = T\n");
  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->RefreshOutstanding() && RowOf(list, "EARLY") >= 0; }));
  // The interpreter is held, so the copy asked for stays on its way.
  InterpreterHold hold;
  hold.Start(session_);
  ASSERT_TRUE(WaitFor([&] { return hold.Held(); }));
  const unsigned before = list->CopiesAsked();
  list->workspaceChanged = true;
  App().Broadcast(kSpecialAfterCommand, nullptr);
  EXPECT_TRUE(list->RefreshOutstanding());
  session_.StoreSeries("LATE", 1, {1.0, 2.0, 3.0});
  for (int k = 0; k < 200; ++k) {
    list->workspaceChanged = true;
    App().Broadcast(kSpecialAfterCommand, nullptr);
  }
  EXPECT_EQ(list->CopiesAsked(), before + 1);
  hold.Release();
  ASSERT_TRUE(WaitFor([&] { return !list->RefreshOutstanding(); }));
  EXPECT_EQ(list->CopiesAsked(), before + 2);
  EXPECT_FALSE(list->workspaceChanged);
  EXPECT_GE(RowOf(list, "EARLY"), 0);
  EXPECT_GE(RowOf(list, "LATE"), 0);
}

// The variable list likewise: one snapshot on its way at a time, and one more after it.
TEST_F(SessionLists, VariableListAsksOneSnapshotAtATime) {
  Run("COMPUTE EARLY = 1\n");
  ZOTAHashList* vars = CreateSymbolsList(&session_);
  auto named = [&](const char* name) {
    for (const SymbolSnapshotEntry& row : vars->rows)
      if (row.name == name) return true;
    return false;
  };
  ASSERT_TRUE(WaitFor([&] { return !vars->RefreshOutstanding() && named("EARLY"); }));
  InterpreterHold hold;
  hold.Start(session_);
  ASSERT_TRUE(WaitFor([&] { return hold.Held(); }));
  const unsigned before = vars->SnapshotsAsked();
  vars->regenerate = true;
  App().Broadcast(kSpecialAfterCommand, nullptr);
  EXPECT_TRUE(vars->RefreshOutstanding());
  // Defined after the first snapshot was asked for: only the second can hold it.
  session_.Run("COMPUTE LATE = 2\n", "late.zpf");
  for (int k = 0; k < 200; ++k) {
    vars->regenerate = true;
    App().Broadcast(kSpecialAfterCommand, nullptr);
  }
  EXPECT_EQ(vars->SnapshotsAsked(), before + 1);
  hold.Release();
  ASSERT_TRUE(WaitFor([&] { return !vars->RefreshOutstanding() && session_.Pending() == 0; }));
  EXPECT_EQ(vars->SnapshotsAsked(), before + 2);
  EXPECT_TRUE(named("EARLY"));
  EXPECT_TRUE(named("LATE"));
}

}  // namespace
}  // namespace zota::testing
