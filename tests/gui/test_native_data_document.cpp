// The native data-file window's file side: records filled by values, marks that decide what a
// save writes, Save As of a selection or of the whole list, the series clipboard, and a file
// saved twice that a batch run reads back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "datafiles/containers/zota_file.h"
#include "gui/data_windows/native_data_document.h"
#include "gui/data_windows/series_list_model.h"
#include "gui/dialogs/dialog.h"
#include "gui/framework/file_dialogs.h"
#include "gui/views/report/report_window.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QTableView>

#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "gui_test.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

std::string Temp(const std::string& name) { return TestFile("zota_native_window", name); }

DATALISTELEMENT Series(const char* name, long count, double from = 1) {
  DATALISTELEMENT e;
  e.SetName(name);
  e.commentCount = 1;
  e.SetComment(0, "made by the test");
  for (long k = 0; k < count; ++k) e.values.push_back(from + double(k));
  return e;
}

std::vector<std::string> Names(const ZOTADataDocument& doc) {
  std::vector<std::string> out;
  for (long i : doc.shown) out.push_back(doc.directory.entries[size_t(i)].name);
  return out;
}

// The listing of a batch run that reads the names from the native file and prints them.
std::string ReadInBatch(const std::string& path, const std::string& names, const std::string& stem) {
  const std::string program = Temp(stem + ".prg");
  std::ofstream(program) << "OPEN DATA " << path << "\nDATA(FORMAT=ZOTA) / " << names << "\nPRINT / " << names
                         << "\n";
  const std::string zotapro = zota::TestBinaryDir() + "/bin/zotapro";
  EXPECT_EQ(std::system((zotapro + " RUN " + program + " > /dev/null 2>&1").c_str()), 0);
  return Slurp(Temp(stem + ".lst"));
}

// A window on a new file at path holding the series.
ZOTADataDocument* Make(const std::string& path, const std::vector<DATALISTELEMENT>& series) {
  auto* doc = new ZOTADataDocument;
  doc->DoNew();
  for (const DATALISTELEMENT& e : series) doc->AddSeries(e);
  EXPECT_TRUE(doc->SaveAsPath(path.c_str()));
  return doc;
}

TEST(NativeDataWindow, ValuesFillRecordsOfThirtyOne) {
  for (const auto& [count, records] : std::vector<std::pair<long, size_t>>{{31, 3}, {32, 4}, {0, 2}}) {
    const std::string path = Temp("fill.zot");
    std::remove(path.c_str());
    ZOTADataDocument* doc = Make(path, {Series("A", count)});
    EXPECT_EQ(Slurp(path).size(), records * kRecordSize) << count;
    EXPECT_EQ(doc->fileName, path);
    EXPECT_FALSE(doc->untitled);
    ASSERT_EQ(Names(*doc), std::vector<std::string>{"A"});
    std::vector<double> back(static_cast<size_t>(count));
    doc->GetData(1, back.data(), count);
    EXPECT_EQ(back, Series("A", count).values);
    CloseAllDocuments();
  }
}

TEST(NativeDataWindow, SaveWritesOnlyWhatChanged) {
  const std::string path = Temp("marks.zot");
  std::remove(path.c_str());
  ZOTADataDocument* doc = Make(path, {Series("A", 40), Series("B", 5)});
  const std::string before = Slurp(path);

  // A series made and deleted before a save never reaches the file.
  doc->AddSeries(Series("C", 3));
  doc->DeleteSeries(2);
  EXPECT_EQ(Names(*doc), (std::vector<std::string>{"A", "B"}));
  ASSERT_TRUE(doc->DoSave());
  EXPECT_EQ(Slurp(path), before);

  // A new name rewrites its directory record and nothing else.
  const uint32_t record = doc->directory.entries[1].position;
  doc->RenameSeries(1, "renamed");
  ASSERT_TRUE(doc->DoSave());
  const std::string after = Slurp(path);
  ASSERT_EQ(after.size(), before.size());
  for (size_t k = 0; k < after.size(); ++k) {
    if (after[k] == before[k]) continue;
    EXPECT_EQ(k / kRecordSize, record - 1) << "byte " << k;
  }
  EXPECT_EQ(after.substr((record - 1) * kRecordSize + 16, 16), "RENAMED         ");
  EXPECT_FALSE(doc->modified);
  CloseAllDocuments();
}

TEST(NativeDataWindow, SaveAsOfSelectionKeepsTheWindowOnItsFile) {
  const std::string path = Temp("whole.zot"), part = Temp("part.zot");
  std::remove(path.c_str());
  std::remove(part.c_str());
  ZOTADataDocument* doc = Make(path, {Series("A", 3), Series("B", 4), Series("C", 5)});
  doc->selected = {1};
  ASSERT_TRUE(doc->SaveAsPath(part.c_str()));
  EXPECT_EQ(doc->fileName, path);
  ZOTADataDocument* other = new ZOTADataDocument;
  ASSERT_TRUE(other->DoDirectOpen(part.c_str()));
  EXPECT_EQ(Names(*other), std::vector<std::string>{"B"});
  EXPECT_EQ(other->directory.entries[0].count, 4);
  EXPECT_STREQ(other->directory.entries[0].comments[0], "made by the test");

  // The clipboard: a copy of two series pasted where one of them exists in another case
  // replaces it and adds the other.
  doc->selected = {0, 2};
  ASSERT_TRUE(doc->DoCopy());
  struct stat info {};
  ASSERT_EQ(::stat(ScrapZOTA().path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  other->RenameSeries(0, "c");
  ASSERT_TRUE(other->DoPaste());
  EXPECT_EQ(Names(*other), (std::vector<std::string>{"C", "A"}));
  EXPECT_EQ(other->directory.entries[0].count, 5);
  ASSERT_TRUE(other->DoSave());
  ZOTADataDocument* again = new ZOTADataDocument;
  ASSERT_TRUE(again->DoDirectOpen(part.c_str()));
  EXPECT_EQ(Names(*again), (std::vector<std::string>{"C", "A"}));
  std::vector<double> c(5);
  again->GetData(1, c.data(), 5);
  EXPECT_EQ(c, Series("C", 5).values);

  // Not a native file: refused with the alert, the window keeps nothing.
  TakeAlerts();
  const std::string text = Temp("text.zot");
  std::ofstream(text) << "not a data file\n";
  ZOTADataDocument* bad = new ZOTADataDocument;
  EXPECT_FALSE(bad->DoDirectOpen(text.c_str()));
  EXPECT_EQ(TakeAlerts(), QStringList{"File is not ZOTA format"});
  CloseAllDocuments();
  EXPECT_EQ(ProgramRun().dataWindow, nullptr);
}

TEST(NativeDataWindow, TwoSavesInARowReadBackInBatch) {
  const std::string path = Temp("twice.zot");
  std::remove(path.c_str());
  ZOTADataDocument* doc = Make(path, {Series("X", 3, 10)});
  doc->AddSeries(Series("Y", 2, 20));
  ASSERT_TRUE(doc->DoSave());
  doc->AddSeries(Series("x", 3, 99));  // replaces X
  doc->AddSeries(Series("Z", 1, 30));
  ASSERT_TRUE(doc->DoSave());
  ASSERT_TRUE(doc->DoSave());  // nothing marked: the file stays sound
  CloseAllDocuments();

  const std::string listing = ReadInBatch(path, "X Y Z", "read");
  EXPECT_NE(listing.find("99"), std::string::npos) << listing;
  EXPECT_NE(listing.find("101"), std::string::npos) << listing;
  EXPECT_NE(listing.find("21"), std::string::npos) << listing;
  EXPECT_NE(listing.find("30"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("10 "), std::string::npos) << listing;
  EXPECT_EQ(listing.find("<<<<"), std::string::npos) << listing;
}

TEST(NativeDataWindow, MenusFollowTheSelection) {
  const std::string path = Temp("menus.zot");
  std::remove(path.c_str());
  ZOTADataDocument* doc = Make(path, {Series("B", 2), Series("A", 2), Series("C", 2)});
  const auto enabled = [](int command) { return App().menus.Item(command)->isEnabled(); };
  doc->selected.clear();
  doc->AdjustStandardMenus();
  EXPECT_FALSE(enabled(cmd::kCopySpecial));  // cut and copy are served by the platform
  EXPECT_FALSE(enabled(cmd::kSave));
  EXPECT_EQ(App().menus.Item(cmd::kChangeLayout)->text(), "Reset List...");
  auto popup = [&] {
    std::unique_ptr<EPopupMenu> menu(doc->DoContextualMenu(EPOINT{}));
    std::vector<std::string> titles;
    // Paste follows the clipboard of series, which other tests may have filled.
    for (QAction* item : menu->Menu()->actions()) {
      const std::string title = item->isSeparator() ? "-" : item->text().toStdString();
      titles.push_back(title + (item->isEnabled() || title == "Paste" ? "" : " (off)"));
    }
    return titles;
  };
  EXPECT_EQ(popup(), (std::vector<std::string>{"Cut (off)", "Copy (off)", "Copy Names Only (off)", "Paste",
                                               "Delete (off)", "Select All", "-", "Export", "Export Catalog"}));
  // The Edit menu as the pop-up: nothing to copy yet.
  EXPECT_FALSE(doc->CanCopy());
  EXPECT_FALSE(doc->CanCut());

  // The window's table lists the rows; picking rows there is the window's selection, and a
  // name sort reorders it.
  ASSERT_NE(doc->view, nullptr);
  EXPECT_EQ(doc->view->model()->rowCount(), 3);
  EXPECT_EQ(doc->view->model()->index(0, 0).data().toString(), "B");
  doc->view->selectRow(1);
  EXPECT_EQ(doc->selected, std::vector<long>{1});
  doc->settings.sortKey = DATAINDEXINFO::kSortName;
  doc->Relist();
  EXPECT_EQ(Names(*doc), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(doc->selected.empty());
  // Typing in the name-sorted list moves to the first name at or after the typed text.
  QTest::keyClicks(doc->view, "c");
  EXPECT_EQ(doc->selected, std::vector<long>{2});
  EXPECT_EQ(doc->typeAhead.Typed(), "C");
  doc->settings.sortKey = DATAINDEXINFO::kSortNone;
  doc->Relist();
  QTest::keyClicks(doc->view, "c");  // not sorted by name: no type-ahead
  EXPECT_EQ(doc->typeAhead.Typed(), "");
  doc->selected.clear();

  // Copy Names Only gives the selected series in list order; Delete takes them off.
  doc->selected = {2, 0};
  doc->AdjustStandardMenus();
  EXPECT_EQ(popup(), (std::vector<std::string>{"Cut", "Copy", "Copy Names Only", "Paste", "Delete",
                                               "Select All", "-", "Export", "Export Catalog"}));
  EXPECT_TRUE(doc->CanCopy() && doc->CanCut() && doc->CanClear());
  EXPECT_TRUE(enabled(cmd::kCopySpecial));
  EXPECT_EQ(App().menus.Item(cmd::kCopySpecial)->text(), "Copy Names Only");
  ASSERT_TRUE(doc->DoCopySpecial());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "C\nB\n");
  ASSERT_TRUE(doc->DoClear());
  EXPECT_EQ(Names(*doc), std::vector<std::string>{"A"});
  EXPECT_TRUE(doc->modified);
  ASSERT_TRUE(doc->DoSave());
  ZOTADataDocument* again = new ZOTADataDocument;
  ASSERT_TRUE(again->DoDirectOpen(path.c_str()));
  EXPECT_EQ(Names(*again), std::vector<std::string>{"A"});
  CloseAllDocuments();
  // The menus are the whole program's: leave them as the other tests expect.
  for (int command : {cmd::kSave, cmd::kCopySpecial, cmd::kPaste, cmd::kCut, cmd::kClear, cmd::kCopy})
    App().menus.MenuItemActivate(command, TRUE);
}

// Answers the next rename dialogs in turn: the name typed (null: Cancel) and OK pressed; a
// refused name leaves the dialog open for the next answer.
void AnswerRenames(std::vector<const char*> names, std::vector<QString>* shown) {
  QTimer::singleShot(0, [names, shown]() mutable {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || names.empty()) return;
    auto* field = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, 4));
    if (shown != nullptr && field != nullptr) shown->push_back(field->text());
    const char* name = names.front();
    names.erase(names.begin());
    if (name != nullptr && field != nullptr) field->setText(name);
    // Whatever stays open takes the next answer.
    AnswerRenames(names, shown);
    if (auto* button = qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, name ? 1 : 2))) button->click();
  });
}

TEST(NativeDataWindow, RenameAndStatisticsFromTheToolbar) {
  const std::string path = Temp("rename.zot");
  std::remove(path.c_str());
  ZOTADataDocument* doc = Make(path, {Series("A", 4), Series("B", 3), Series("C", 2)});
  doc->selected = {1, 2};
  std::vector<QString> shown;
  TakeAlerts();
  // B: a used name (in another case) is refused and the dialog stays; then a new name. C:
  // cancelled, so it keeps its name.
  AnswerRenames({"a", "nb", nullptr}, &shown);
  ASSERT_TRUE(doc->DoToolBar(10));
  EXPECT_EQ(TakeAlerts(), QStringList{"Series Already Exists"});
  EXPECT_EQ(shown, (std::vector<QString>{"B", "a", "C"}));
  EXPECT_EQ(Names(*doc), (std::vector<std::string>{"A", "NB", "C"}));
  EXPECT_EQ(doc->directory.entries[1].tags, DATALISTELEMENT::kHeaderChanged);
  EXPECT_EQ(doc->view->model()->index(1, 0).data().toString(), "NB");

  doc->selected = {0, 2};
  ASSERT_TRUE(doc->DoToolBar(14));
  auto* report = dynamic_cast<EReport*>(App().documents.FrontDocument());
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->GetTitle(), "Descriptive Statistics");
  SPRDCELL cell;
  ASSERT_TRUE(report->GetCell(1, 0, cell));
  EXPECT_EQ(cell.text, "C");
  ASSERT_TRUE(report->GetCell(0, 2, cell));
  EXPECT_DOUBLE_EQ(cell.value, 2.5);
  EXPECT_FALSE(report->GetCell(2, 0, cell));
  CloseAllDocuments();
}

TEST(NativeDataWindow, ContentsDialogFiltersAndSortsTheList) {
  const std::string path = Temp("contents.zot");
  std::remove(path.c_str());
  ZOTADataDocument* doc = Make(path, {Series("BX", 2), Series("AX", 2), Series("C", 2), Series("AB", 2)});
  bool boxTurnedOn = false, stayed = false;
  QTimer::singleShot(0, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    auto* pattern = qobject_cast<QLineEdit*>(EDialog::SubViewWithTag(dialog, 5));
    pattern->clear();
    QTest::keyClicks(pattern, "?x");  // typing switches the name restriction on
    boxTurnedOn = qobject_cast<QCheckBox*>(EDialog::SubViewWithTag(dialog, 4))->isChecked();
    qobject_cast<QComboBox*>(EDialog::SubViewWithTag(dialog, 15))->setCurrentIndex(1);
    // A start year switched on but not given keeps the dialog open.
    qobject_cast<QCheckBox*>(EDialog::SubViewWithTag(dialog, 10))->setChecked(true);
    auto* ok = qobject_cast<QPushButton*>(EDialog::SubViewWithTag(dialog, 1));
    ok->click();
    stayed = QApplication::activeModalWidget() == dialog;
    qobject_cast<QCheckBox*>(EDialog::SubViewWithTag(dialog, 10))->setChecked(false);
    ok->click();
  });
  TakeAlerts();
  ASSERT_TRUE(doc->DoToolBar(2));
  TakeAlerts();
  EXPECT_TRUE(boxTurnedOn);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Names(*doc), (std::vector<std::string>{"AX", "BX"}));
  EXPECT_EQ(doc->view->model()->rowCount(), 2);
  // Save As without a selection writes the rows shown.
  const std::string shown = Temp("shown.zot");
  ASSERT_TRUE(doc->SaveAsPath(shown.c_str()));
  ZOTADataDocument* other = new ZOTADataDocument;
  ASSERT_TRUE(other->DoDirectOpen(shown.c_str()));
  EXPECT_EQ(Names(*other), (std::vector<std::string>{"AX", "BX"}));
  CloseAllDocuments();
}

TEST(NativeDataWindow, EachCommandIsOneUndoStep) {
  const std::string path = Temp("undo.zot");
  std::remove(path.c_str());
  ZOTADataDocument* doc = Make(path, {Series("A", 2), Series("B", 2), Series("C", 2)});
  const std::vector<std::string> all = {"A", "B", "C"};
  struct Step {
    const char* group;
    std::function<void()> run;
    std::vector<std::string> after;
  };
  const Step steps[] = {
      {"Deletion", [&] { doc->selected = {0, 2}; doc->DoClear(); }, {"B"}},
      {"Series Rename", [&] { doc->selected = {1}; AnswerRenames({"Q"}, nullptr); doc->DoToolBar(10); },
       {"A", "Q", "C"}},
      {"Additions", [&] { doc->AddSeries(Series("b", 3)); doc->selected.clear(); }, {"A", "b", "C"}},
      {"Additions", [&] { doc->AddSeries(Series("NEW", 3)); }, {"A", "B", "C", "NEW"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.group);
    step.run();
    EXPECT_EQ(Names(*doc), step.after);
    std::string code;
    ASSERT_TRUE(doc->GetUndoCode(code));
    EXPECT_EQ(code, step.group);
    ASSERT_TRUE(doc->DoUndo());
    EXPECT_EQ(Names(*doc), all);
    ASSERT_TRUE(doc->DoRedo());
    EXPECT_EQ(Names(*doc), step.after);
    ASSERT_TRUE(doc->DoUndo());
  }
  // A rename undone and redone keeps its mark, so the save writes it.
  doc->selected = {0};
  AnswerRenames({"Z"}, nullptr);
  doc->DoToolBar(10);
  doc->DoUndo();
  doc->DoRedo();
  EXPECT_EQ(doc->directory.entries[0].tags, DATALISTELEMENT::kHeaderChanged);
  ASSERT_TRUE(doc->DoSave());
  EXPECT_FALSE(doc->CanUndo());
  ZOTADataDocument* again = new ZOTADataDocument;
  ASSERT_TRUE(again->DoDirectOpen(path.c_str()));
  EXPECT_EQ(Names(*again), (std::vector<std::string>{"Z", "B", "C"}));
  CloseAllDocuments();
}

// A drag of two series from one window onto another, as the release hands them over: both
// stored (one replacing), one undo step, the file read back in batch; refused onto itself.
TEST(NativeDataWindow, SeriesDraggedOntoAnotherWindowAreOneStepAndSave) {
  const std::string from = Temp("drag_from.zot"), onto = Temp("drag_onto.zot");
  std::remove(from.c_str());
  std::remove(onto.c_str());
  ZOTADataDocument* a = Make(from, {Series("X", 3, 10), Series("Y", 4, 20), Series("W", 2, 5)});
  ZOTADataDocument* b = Make(onto, {Series("Y", 2, 70)});
  a->view->selectRow(0);
  a->view->selectionModel()->select(a->model->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
  ASSERT_EQ(a->selected, (std::vector<long>{0, 1}));
  auto* drag = dynamic_cast<SeriesDragView*>(a->view);
  ASSERT_NE(drag, nullptr);
  // Onto itself, or from a window whose drags carry no series: refused.
  App().underMouse = a;
  EXPECT_FALSE(App().CheckInternalDrag(0, static_cast<EDocument*>(a)));
  App().underMouse = b;
  EDocument* other = new RecordingDocument;  // closed with the others
  EXPECT_FALSE(App().CheckInternalDrag(0, other));
  // A file open for reading only takes nothing, even at the release.
  b->SetReadOnlyFlag(TRUE);
  EXPECT_FALSE(App().CheckInternalDrag(0, static_cast<EDocument*>(a)));
  EXPECT_FALSE(b->TakeDropMessageInit(kSeriesDropKind));
  b->SetReadOnlyFlag(FALSE);
  EXPECT_FALSE(b->TakeDropMessageInit(kSeriesDropKind + 1));  // another kind
  ASSERT_TRUE(App().CheckInternalDrag(0, static_cast<EDocument*>(a)));
  auto* target = dynamic_cast<SeriesDragView*>(b->view);
  EXPECT_GE(target->DropRow(), 0);  // the drop box is drawn while the drag is over it
  drag->Source().dragging = 1;
  drag->Source().CheckMouseUp({1, 1}, 0);
  EXPECT_EQ(target->DropRow(), -1);
  App().underMouse = nullptr;
  EXPECT_EQ(Names(*b), (std::vector<std::string>{"Y", "X"}));
  std::vector<double> y(4);
  b->GetData(1, y.data(), 4);
  EXPECT_EQ(y, Series("Y", 4, 20).values);
  std::string code;
  ASSERT_TRUE(b->GetUndoCode(code));
  EXPECT_EQ(code, "Additions");
  ASSERT_TRUE(b->DoUndo());
  EXPECT_EQ(Names(*b), std::vector<std::string>{"Y"});
  ASSERT_TRUE(b->DoRedo());
  ASSERT_TRUE(b->DoSave());
  CloseAllDocuments();

  const std::string listing = ReadInBatch(onto, "X Y", "drag_read");
  // The values only: the scratch folder's random name in the listing may hold any digits.
  const size_t table = listing.find(" ENTRY");
  ASSERT_NE(table, std::string::npos) << listing;
  const std::string values = listing.substr(table);
  EXPECT_NE(values.find("23"), std::string::npos) << listing;  // Y as dragged
  EXPECT_NE(values.find("12"), std::string::npos) << listing;  // X
  EXPECT_EQ(values.find("71"), std::string::npos) << listing;  // Y as it was
  EXPECT_EQ(listing.find("<<<<"), std::string::npos) << listing;
}

TEST(NativeDataWindow, UntitledWindowAsksWhereToSave) {
  const std::string path = Temp("untitled.zot");
  std::remove(path.c_str());
  int asked = 0;
  SetFileDialogRunner([&](const FILEDIALOGREQUEST& request) {
    ++asked;
    EXPECT_EQ(request.prompt, "Save As");
    FILEDIALOGANSWER answer;
    answer.accepted = true;
    answer.path = QString::fromStdString(path);
    return answer;
  });
  auto* doc = new ZOTADataDocument;
  const int before = ZOTADataDocument::AnonymousNumber();
  ASSERT_TRUE(doc->DoNew());
  char expected[32];
  std::snprintf(expected, sizeof expected, "noname%02d.zot", before + 1);
  EXPECT_EQ(doc->fileName, expected);
  EXPECT_TRUE(doc->untitled);
  doc->AddSeries(Series("S", 40));
  ASSERT_TRUE(doc->DoSave());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(doc->untitled);
  EXPECT_EQ(Slurp(path).size(), 4 * kRecordSize);
  doc->AddSeries(Series("T", 1));
  ASSERT_TRUE(doc->DoSave());  // titled now: no panel
  EXPECT_EQ(asked, 1);
  SetFileDialogRunner(nullptr);
  ZOTADataDocument* again = new ZOTADataDocument;
  ASSERT_TRUE(again->DoDirectOpen(path.c_str()));
  EXPECT_EQ(Names(*again), (std::vector<std::string>{"S", "T"}));
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
