// The series editor opened from a data window: other windows hear that it is ready, and a
// drag held beyond the edges of its cells keeps moving the focus and the selection.
#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>

#include <utility>
#include <vector>

#include "gui/data_windows/data_edit_document.h"
#include "gui/data_windows/native_data_document.h"
#include "gui/framework/event_zone.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui_test.h"

namespace zota::testing {
namespace {

// A data window that keeps the special functions it receives.
class Listening : public ZOTADataDocument {
 public:
  std::vector<std::pair<int, void*>> heard;
  LOGICAL DoSpecialFunction(int code, void* argument) override {
    heard.emplace_back(code, argument);
    return ZOTADataDocument::DoSpecialFunction(code, argument);
  }
};

// Twenty monthly values in a new data window, opened in the editor as a user does.
DataEditDocument* OpenMonthly(ZOTADataDocument* doc) {
  doc->DoNew();
  DATALISTELEMENT e;
  e.SetName("M");
  e.dates.dateClass = kCalendarPerYear;
  e.dates.periods = 12;
  e.dates.startYear = 2000;
  e.dates.startPeriod = 1;
  for (int i = 1; i <= 20; ++i) e.values.push_back(i);
  doc->AddSeries(e);
  if (doc->view == nullptr) return nullptr;
  doc->view->setCurrentIndex(doc->view->model()->index(0, 0));
  QTest::keyClick(doc->view, Qt::Key_Return);
  auto* editor = dynamic_cast<DataEditDocument*>(App().documents.FrontDocument());
  return editor != nullptr && editor->drawingView != nullptr ? editor : nullptr;
}

TEST(SeriesEditorRepairs, PreparedEditorIsAnnouncedToEveryWindow) {
  auto* doc = new Listening;
  DataEditDocument* editor = OpenMonthly(doc);
  ASSERT_NE(editor, nullptr);
  int told = 0;
  for (const auto& [code, argument] : doc->heard)
    if (code == kSpecialEditorReady) {
      ++told;
      EXPECT_EQ(argument, static_cast<EDocument*>(editor));
    }
  EXPECT_EQ(told, 1);
  CloseAllDocuments();
}

TEST(SeriesEditorRepairs, DragHeldBeyondAnEdgeKeepsStepping) {
  auto* doc = new ZOTADataDocument;
  DataEditDocument* editor = OpenMonthly(doc);
  ASSERT_NE(editor, nullptr);
  // Points of the view as the grid takes them: in the scrolled content.
  const ERECT cells{editor->RowAxis().viewRect.top, editor->ColAxis().viewRect.left,
                    editor->RowAxis().viewRect.bottom, editor->ColAxis().viewRect.right};
  ASSERT_GT(cells.bottom, cells.top);
  auto at = [editor](double x, double y) {
    return EPOINT{x + editor->CurrentVisibleRect().x(), y + editor->CurrentVisibleRect().y()};
  };
  const EPOINT first = at(cells.left + 2, cells.top + 2);
  ASSERT_EQ(editor->model.perRow, 4);

  editor->DoMouseActivity(kMouseDown, 0, first);
  editor->DoMouseActivity(kMouseUp, 0, first);
  ASSERT_EQ(editor->FocusEntry(), 0);

  // Below the cells: one row at once, more rows while the button stays down, none after.
  editor->DoMouseActivity(kMouseDown, kModShift, first);
  editor->DoMouseActivity(kMouseDragged, kModShift, at(cells.left + 2, cells.bottom + 10));
  EXPECT_EQ(editor->FocusEntry(), 4);
  QTest::qWait(400);
  const long held = editor->FocusEntry();
  EXPECT_EQ(held, 16);  // whole rows, down to the last one
  EXPECT_EQ(std::pair(editor->model.selectFirst, editor->model.selectLast), std::pair(0L, held));
  editor->DoMouseActivity(kMouseUp, kModShift, at(cells.left + 2, cells.bottom + 10));
  QTest::qWait(200);
  EXPECT_EQ(editor->FocusEntry(), held);

  // Right of the cells: one entry a step, stopping at the last entry (no value added).
  editor->DoMouseActivity(kMouseDown, 0, at(cells.left + 2, cells.top + 2));
  editor->SetFocusEntry(17);
  editor->DoMouseActivity(kMouseDragged, 0, at(cells.right + 10, cells.top + 2));
  QTest::qWait(400);
  EXPECT_EQ(editor->FocusEntry(), 19);
  EXPECT_EQ(editor->model.lastEntry, 19);
  editor->DoMouseActivity(kMouseUp, 0, at(cells.right + 10, cells.top + 2));

  // Above the cells from the second row: to the first row and no further.
  editor->DoMouseActivity(kMouseDown, 0, at(cells.left + 2, cells.top + 2));
  editor->SetFocusEntry(6);
  editor->DoMouseActivity(kMouseDragged, 0, at(cells.left + 2, cells.top - 5));
  QTest::qWait(300);
  EXPECT_EQ(editor->FocusEntry(), 2);
  EXPECT_EQ(editor->model.firstEntry, 0);
  editor->DoMouseActivity(kMouseUp, 0, at(cells.left + 2, cells.top - 5));
  EXPECT_FALSE(editor->HasBeenModified());
  CloseAllDocuments();
}

}  // namespace
}  // namespace zota::testing
