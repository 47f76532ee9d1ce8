// The grid view offscreen over a model of numbers: open a grid of ROWS x 4 and paint its
// first screen; page down through ROWS rows painting each page; select all and copy ROWS x 4
// cells to the clipboard. Usage: bench_grid open|page|copy ROWS. Prints the wall time in ms
// (and pages/s for page).
#include <QApplication>
#include <QClipboard>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench/gui/desktop_bench.h"
#include "framework/application.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui/platform/scroll_view.h"
#include "gui/views/grids/table_select.h"

namespace {

using zota::SCROLLCOORD;

// The cells are computed from row and column each time the grid asks, so no table of ROWS x 4
// values is held in this class.
class Numbers : public zota::ETableRectSelect {
 public:
  // The holder widget is in place as contentView before CreateContent runs, and one scroll view
  // then serves both axes. Events are processed after show so that the viewport has its laid-out
  // size when the table rectangle, given as top, left, bottom, right, is taken from it.
  explicit Numbers(SCROLLCOORD rows) : rows_(rows) {
    holder_ = std::make_unique<QWidget>();
    contentView = holder_.get();
    scrollView = CreateContent();
    HViewScroll::SetView(scrollView);
    VViewScroll::SetView(scrollView);
    FinalPrep();
    holder_->resize(800, 600);
    holder_->show();
    QApplication::processEvents();
    const QSizeF extent = scrollView->viewport()->size();
    SetTableRect({0, 0, extent.height(), extent.width()});
  }
  // Members are destroyed before the base class's destructor runs, so holder_ deletes its widget
  // first. The base's pointers are cleared here so that they do not dangle by then.
  ~Numbers() override {
    DetachViews();
    contentView = nullptr;
    scrollView = nullptr;
    drawingView = nullptr;
  }
  void GetDimensions(SCROLLCOORD& rows, SCROLLCOORD& columns) override {
    rows = rows_;
    columns = 4;
  }
  zota::CONTENTFLAG Content(SCROLLCOORD row, SCROLLCOORD column, char* text, zota::CELLFORMAT& format) override {
    // Row 3, column 2 gives 3 * 0.25 + 2, written as 2.750000.
    std::snprintf(text, kTextSize, "%.6f", double(row) * 0.25 + double(column));
    format.justification = zota::kJustRight;
    zota::SPREADPOSITION cell{row, column};
    format.selected = IsItemSelected(&cell) ? 1 : 0;
    return zota::kContentCell;
  }
  double HColumnWidth(SCROLLCOORD) override { return 120; }
  double VBorderWidth(SCROLLCOORD) override { return 70; }
  void VBorder(SCROLLCOORD row, char* text, zota::JSTATE& justification) override {
    std::snprintf(text, kTextSize, "%lld", static_cast<long long>(row + 1));
    justification = zota::kJustRight;
  }
  // Unlike update(), repaint() draws before it returns, so the clock read afterwards covers the
  // painting.
  void PaintNow() { drawingView->repaint(); }

 private:
  SCROLLCOORD rows_;
  std::unique_ptr<QWidget> holder_;
};

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const bool ok = argc == 3 && (std::strcmp(argv[1], "open") == 0 || std::strcmp(argv[1], "page") == 0 ||
                                std::strcmp(argv[1], "copy") == 0);
  if (!ok) {
    std::fprintf(stderr, "usage: bench_grid open|page|copy ROWS\n");
    return 2;
  }
  // Widgets need a running QApplication. Declared before the grid, this also outlives it.
  zota::DesktopBench desktop(argc, argv);
  const SCROLLCOORD rows = std::atoll(argv[2]);
  // Both open and copy count the building of the grid in their time; page restarts the clock.
  auto start = std::chrono::steady_clock::now();
  auto grid = std::make_unique<Numbers>(rows);
  if (std::strcmp(argv[1], "open") == 0) {
    grid->PaintNow();
    std::printf("%.1f ms first screen of %lld x 4\n", Since(start), static_cast<long long>(rows));
  } else if (std::strcmp(argv[1], "page") == 0) {
    // The first screen is painted before the clock restarts, leaving only the paging in the
    // measured time.
    grid->PaintNow();
    start = std::chrono::steady_clock::now();
    long pages = 0;
    while (grid->RowAxis().focus < grid->RowAxis().last) {
      grid->HandleKeystroke2D(10, zota::kKeyPageDown, 0);
      // The page painted now; what the scroll left pending is then already clean.
      grid->PaintNow();
      QApplication::processEvents();
      ++pages;
    }
    const double ms = Since(start);
    std::printf("%.1f ms for %ld pages (%.0f pages/s)\n", ms, pages, pages / (ms / 1000.0));
  } else {
    grid->SelectAll(TRUE);
    // Rows count from 0, so the last one is rows - 1.
    grid->DoCopyTextToClip(0, long(rows - 1));
    // The clock is read after this line, so fetching the text back from the clipboard is part of
    // the printed time.
    const qsizetype bytes = QGuiApplication::clipboard()->text().size();
    std::printf("%.1f ms select all and copy of %lld x 4 (%lld characters)\n", Since(start),
                static_cast<long long>(rows), static_cast<long long>(bytes));
  }
  return 0;
}
