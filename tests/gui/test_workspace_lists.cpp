// The workspace's series and variable lists and the editors on the interpreter's data: the
// covariance matrix against a reference, and, with a real session behind them, the lists
// filled from its snapshots, %SELSERIES reading the series list's selection, an editor's
// save written back by the interpreter thread, and EDIT's wait switch.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/types.h"
#include "base/unit_manager.h"
#include "language/code/interpreter_state.h"
#include "base/io_test_support.h"
#include "gui/shell/zota_text_document.h"
#include "gui/shell/lists/hash_list_window.h"
#include "gui/shell/lists/list_commands.h"
#include "gui/shell/lists/series_list_window.h"
#include "gui/shell/lists/workspace_edit.h"
#include "gui/shell/lists/workspace_lists.h"
#include "gui_test.h"
#include "lists_session_fixture.h"
#include "language/interpreter/interpreter_windows.h"
#include "language/interpreter/session.h"
#include "tests/language/interpreter/session_test_access.h"
#include "language/tables/token_codes.h"
#include "language/types/type_table.h"
#include "reports/spread_report.h"

namespace zota::testing {

namespace {

SeriesSnapshot Snap(const char* name, int64_t first, std::vector<double> values) {
  SeriesSnapshot s;
  s.found = true;
  s.name = name;
  s.first = first;
  s.last = first + int64_t(values.size()) - 1;
  s.values = std::move(values);
  s.calendar.dateClass = kCalendarUndated;
  return s;
}

bool TableHolds(const SPREADREPORT& table, const char* wanted) {
  for (long r = 0; r < table.BoundRows(); ++r) {
    for (long c = 0; c < table.BoundColumns(); ++c) {
      char text[128] = {};
      table.CellContents(r, c, text, sizeof text, nullptr);
      if (std::strstr(text, wanted) != nullptr) return true;
    }
  }
  return false;
}

TEST(WorkspaceLists, CovarianceDividesByNOverTheCommonEntries) {
  // X = t and Y = t*t over entries 1..8; Z = sin(t) from entry 2 with entry 1 missing, so the
  // matrix runs over entries 2..8. Expected values from numpy over t = 2..8:
  //   np.cov(d, bias=True) and np.corrcoef(d), d = [t, t*t, sin(t)].
  std::vector<double> x, y, z;
  for (int t = 1; t <= 8; ++t) {
    x.push_back(t);
    y.push_back(double(t) * t);
    z.push_back(t == 1 ? missing : std::sin(double(t)));
  }
  const WorkspaceSeries X = FromSnapshot(Snap("X", 1, x)), Y = FromSnapshot(Snap("Y", 1, y)),
                        Z = FromSnapshot(Snap("Z", 1, z));
  EXPECT_EQ(Z.dataFirst, 2);
  EXPECT_EQ(Z.Observations(), 7);
  std::vector<double> packed;
  const std::unique_ptr<SPREADREPORT> table = CovarianceTable({&X, &Y, &Z}, &packed);
  ASSERT_NE(table, nullptr);
  const double expected[] = {4.0, 40.0, 412.0, 0.24990037683142088, 4.8472365463739848, 0.53674746041561039};
  ASSERT_EQ(packed.size(), 6u);
  for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(packed[k], expected[k], 1e-12 * std::fabs(expected[k])) << k;
  EXPECT_STREQ(table->title, "Covariance\\Correlation Matrix");
  // Correlations above the diagonal, five decimals: 0.9853292781642934, 0.17055007558203128,
  // 0.32595722119812237.
  for (const char* text : {"0.98533", "0.17055", "0.32596", "X", "Z"})
    EXPECT_TRUE(TableHolds(*table, text)) << text;
  // One series: its variance with divisor N (t = 1..8: 5.25). No shared entry: no table.
  std::vector<double> one;
  ASSERT_NE(CovarianceTable({&X}, &one), nullptr);
  EXPECT_DOUBLE_EQ(one[0], 5.25);
  const WorkspaceSeries late = FromSnapshot(Snap("L", 20, {1, 2})), empty = FromSnapshot(Snap("E", 1, {missing}));
  EXPECT_EQ(CovarianceTable({&X, &late}), nullptr);
  EXPECT_EQ(CovarianceTable({&X, &empty}), nullptr);
  EXPECT_EQ(empty.Observations(), 0);
  EXPECT_EQ(DataViewTable({&X, &empty}), nullptr);
}

TEST(WorkspaceLists, VariableCellTexts) {
  auto entry = [](const char* name, int16_t kind, int16_t type, const char* typeText, int16_t typeKind,
                  double value, int64_t rows = 1, int64_t cols = 1) {
    SymbolSnapshotEntry e;
    e.name = name;
    e.kind = kind;
    e.type = type;
    e.typeText = typeText;
    e.typeKind = typeKind;
    e.value = value;
    e.rows = rows;
    e.columns = cols;
    return e;
  };
  const std::vector<SymbolSnapshotEntry> sorted = SortedSymbols({
      entry("b", kSymbolVariable, kTypeReal, "REAL", 0, 2.5),
      entry("c", kSymbolVariable, kTypeReal, "REAL", 0, missing),
      entry("N", kSymbolVariable, kTypeInteger, "INTEGER", 0, 7),
      entry("M", kSymbolVariable, 16, "RECTANGULAR[REAL]", kKindRectangular, 0, 3, 4),
      entry("X", kSymbolVariable, kTypeSeriesReal, "SERIES[REAL]", kKindSeries, 0, 8, 1),
      entry("PP", kSymbolProcedure, 0, "", 0, 0),
      entry("%F", kSymbolBuiltin, 0, "", 0, 0),
      entry("UF", kSymbolUserFunction, 0, "", 0, 0),
  });
  struct Row {
    const char *name, *type, *value;
  };
  // Byte order: "%" before capitals, capitals before lower case.
  const Row rows[] = {{"%F", "FUNCTION", ""},      {"M", "RECTANGULAR[REAL]", "3 x 4"},
                      {"N", "INTEGER", "7"},       {"PP", "PROCEDURE", ""},
                      {"UF", "User Function", ""}, {"X", "SERIES[REAL]", ""},
                      {"b", "REAL", "2.5"},        {"c", "REAL", "NA"}};
  ASSERT_EQ(sorted.size(), std::size(rows));
  for (size_t k = 0; k < sorted.size(); ++k) {
    EXPECT_EQ(SymbolCell(sorted[k], 0), rows[k].name);
    EXPECT_EQ(SymbolCell(sorted[k], 1), rows[k].type) << rows[k].name;
    EXPECT_EQ(SymbolCell(sorted[k], 2), rows[k].value) << rows[k].name;
  }
}

TEST(WorkspaceLists, NewSeriesAreNumberedFromZero) {
  ZOTATSEditDocument::AnonymousNumber() = 0;
  DATEINFO quarterly;
  quarterly.dateClass = kCalendarPerYear;
  quarterly.periods = 4;
  quarterly.startYear = 2000;
  quarterly.startPeriod = 1;
  for (const char* name : {"NewSeries00", "NewSeries01"}) {
    ZOTATSEditDocument* doc = OpenWorkspaceEditor(nullptr, nullptr, nullptr, &quarterly);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->model.seriesName, name);
    EXPECT_TRUE(doc->IsNew());
    delete doc;
  }
}

// ---- with a session (lists_session_fixture.h) ----

TEST_F(SessionLists, SeriesListFromSnapshotsAndSelectedSeries) {
  Run("CALENDAR(Q) 2000 1\nALLOCATE 2001:4\nSET X = T\nSET Y = T*T\nSMPL 2000:2 2001:4\n"
      "SET Z = SIN(T)\nSMPL 2000:1 2001:4\nDECLARE REAL R\nCOMPUTE R = 2.5\n"
      "DECLARE RECTANGULAR[REAL] M(3,4)\nDECLARE VECTOR[INTEGER] S\nDECLARE INTEGER SR SC K\n"
      "COMPUTE S = %SELSERIES()\nCOMPUTE SR = %ROWS(S)\nCOMPUTE SC = %COLS(S)\n");
  // No series list: 0 x 0.
  EXPECT_EQ(Symbol("SR").value, 0);
  EXPECT_EQ(Symbol("SC").value, 0);

  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged; }));
  // Table order, the program's series after what the workspace starts with.
  auto rowOf = [&](const char* name) {
    for (long r = 0; r < long(list->shown.size()); ++r)
      if (std::strcmp(list->directory.entries[size_t(list->shown[size_t(r)])].name, name) == 0) return r;
    return -1L;
  };
  const long x = rowOf("X"), z = rowOf("Z");
  ASSERT_GE(x, 0);
  ASSERT_EQ(rowOf("Y"), x + 1);
  ASSERT_EQ(z, x + 2);
  EXPECT_EQ(list->directory.entries[size_t(list->shown[size_t(z)])].count, 7);
  const long count = list->directory.Count();
  EXPECT_EQ(ZOTASeriesList::Create(&session_), list);  // never a second list

  const char* pull = "COMPUTE SR = %ROWS(%SELSERIES())\nCOMPUTE SC = %COLS(%SELSERIES())\n"
                     "COMPUTE S = %SELSERIES()\n";
  Run(pull);  // a list, nothing selected: 0 x 1
  EXPECT_EQ(Symbol("SR").value, 0);
  EXPECT_EQ(Symbol("SC").value, 1);
  list->SelectRows({x, z});
  Run(std::string(pull) + "COMPUTE K = S(2)\n");
  EXPECT_EQ(Symbol("SR").value, 2);
  EXPECT_EQ(Symbol("SC").value, 1);
  EXPECT_EQ(Symbol("K").value, z + 1);  // directory positions count from 1

  // A store makes the list rebuild at the next command; the selection goes with it.
  Run("SET W = 1\n");
  list->DoSpecialFunction(kSpecialStorageChanged, nullptr);
  list->DoSpecialFunction(kSpecialAfterCommand, nullptr);
  ASSERT_TRUE(WaitFor([&] { return list->directory.Count() == count + 1; }));
  EXPECT_TRUE(list->selected.empty());

  // The variable list from the same session.
  ZOTAHashList* vars = CreateSymbolsList(&session_);
  ASSERT_TRUE(WaitFor([&] { return !vars->regenerate; }));
  auto row = [&](const char* name) {
    for (long r = 0; r < long(vars->rows.size()); ++r)
      if (vars->rows[size_t(r)].name == name) return r;
    return -1L;
  };
  ASSERT_GE(row("R"), 0);
  EXPECT_EQ(vars->Cell(row("R"), 2), "2.5");
  EXPECT_EQ(vars->Cell(row("M"), 2), "3 x 4");
  EXPECT_EQ(vars->Cell(row("X"), 2), "");
  // Deleting a name removes it from the table, found by name on the interpreter thread.
  vars->SelectRows({row("R")});
  vars->DoClear();
  ASSERT_TRUE(WaitFor([&] { return row("R") < 0 && !vars->rows.empty(); }));
  EXPECT_TRUE(Symbol("R").name.empty());
}

// An undated series whose data start after entry 1 shows the entries PRINT shows; a dated
// one its dates.
TEST_F(SessionLists, SeriesListRangesAreTheWorkspaceEntries) {
  Run("ALLOCATE 204\nSET U 2 204 = T\nSET V 5 9 = T\n");
  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged; }));
  struct Case {
    const char* name;
    const char* count;
    const char* dates;
  } cases[] = {{"U", "203", "2 204"}, {"V", "5", "5 9"}};
  for (const Case& c : cases) {
    const long row = RowOf(list, c.name);
    ASSERT_GE(row, 0) << c.name;
    const std::vector<std::string> fields = RowFields(list->directory.entries[size_t(list->shown[size_t(row)])]);
    EXPECT_EQ(fields[1], c.count) << c.name;
    // The two ends, without the padding between them.
    std::string dates;
    for (char ch : fields[3]) {
      if (ch != ' ' || (!dates.empty() && dates.back() != ' ')) dates += ch;
    }
    EXPECT_EQ(dates, c.dates) << c.name << ": " << fields[3];
  }
}

TEST_F(SessionLists, EditorSaveShortensTheWorkspaceSeries) {
  Run("CALENDAR(Q) 2000 1\nALLOCATE 2001:4\nSET X = T\n");
  ZOTASeriesList* list = ZOTASeriesList::Create(&session_);
  ASSERT_TRUE(WaitFor([&] { return !list->workspaceChanged; }));
  const WorkspaceSeries* series = nullptr;
  for (const WorkspaceSeries& s : list->series)
    if (s.name == "X") series = &s;
  ASSERT_NE(series, nullptr);
  ZOTATSEditDocument* doc = OpenWorkspaceEditor(list, series, list->GetSession());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->model.seriesName, "X");
  ASSERT_EQ(doc->model.Count(), 8);
  doc->model.At(doc->model.firstEntry) = 100;
  // The last two values deleted: the workspace series ends two quarters earlier.
  for (int k = 0; k < 2; ++k) {
    doc->SetFocusEntry(doc->model.lastEntry);
    doc->RemoveFocus();
  }
  ASSERT_TRUE(doc->DoSave());
  const SeriesSnapshot x = Series("X");
  ASSERT_TRUE(x.found);
  EXPECT_EQ(x.first, 1);
  EXPECT_EQ(x.last, 6);
  EXPECT_EQ(x.values.front(), 100);
  EXPECT_EQ(x.values.back(), 6);
}

TEST_F(SessionLists, EditWaitsUntilEveryWindowHasGone) {
  const std::string file = TestFile("workspace_lists", "edit.zot");
  std::remove(file.c_str());
  Run("CALENDAR(Q) 2000 1\nALLOCATE 2001:4\nSET X = T\nSET Y = 2*T\nDEDIT(NEW) " + file +
      "\nSTORE X Y\nDECLARE INTEGER DONE\n");
  // Both series are on the file: a create question would be a fault, answered No.
  answers.assign({0, 0});
  session_.Run("EDIT(MOD) X Y\nCOMPUTE DONE = 1\n", "edit.zpf");
  std::vector<DeditEditDocument*> windows;
  ASSERT_TRUE(WaitFor([&] {
    windows.clear();
    for (EDocument* d = App().documents.FirstDocument(); d != nullptr; d = d->nextDoc)
      if (auto* e = dynamic_cast<DeditEditDocument*>(d)) windows.push_back(e);
    return windows.size() == 2;
  })) << TakeAlerts().join("|").toStdString();
  EXPECT_TRUE(TakeAlerts().isEmpty());
  answers.clear();
  EXPECT_EQ(windows[0]->model.seriesName, "X");
  EXPECT_EQ(windows[1]->model.Count(), 8);
  // Each waiting window holds the run, and lets it go once.
  EXPECT_EQ(ProgramRun().suspendedLevel, 2);
  // The first two values deleted and saved: the file's series starts two quarters later.
  for (int k = 0; k < 2; ++k) windows[0]->model.Remove(windows[0]->model.firstEntry, true);
  ASSERT_TRUE(windows[0]->DoSave());
  std::atomic<bool> got{false};
  DeditSeriesCopy stored;
  SessionTestAccess::OnInterpreter(session_, [&] {
    stored = DeditSeriesFetch(file, "X");
    got.store(true);
  });
  ASSERT_TRUE(WaitFor([&] { return got.load(); }));
  ASSERT_TRUE(stored.found);
  EXPECT_EQ(stored.values.size(), 6u);
  EXPECT_EQ(stored.values.front(), 3);
  EXPECT_EQ(stored.dates.startYear, 2000);
  EXPECT_EQ(stored.dates.startPeriod, 3);
  // Still waiting with one window left.
  delete windows[0];
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(Symbol("DONE").value, 0);
  EXPECT_EQ(session_.Pending(), 1);
  EXPECT_EQ(ProgramRun().suspendedLevel, 1);
  delete windows[1];
  ASSERT_TRUE(WaitFor([&] { return session_.Pending() == 0; }));
  EXPECT_EQ(Symbol("DONE").value, 1);
  Run("QUIT\n");
}

}  // namespace
}  // namespace zota::testing
