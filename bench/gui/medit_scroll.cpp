// An editable matrix window over an N x N matrix: opened and painted; a jump to the last cell;
// then scrolled from the top a page at a time to the last row and then to the last column,
// each page painted before the next.
// Usage: bench_medit_scroll N. Prints the opening time, the pages and the total. Runs
// offscreen unless QT_QPA_PLATFORM is set.
#include <QApplication>
#include <QMainWindow>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/gui/desktop_bench.h"
#include "framework/application.h"
#include "gui/dialogs/matrix/matrix_spread.h"
#include "gui/framework/gui_application.h"
#include "gui/platform/scroll_view.h"

namespace {

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Pages the bar to its end, painting the view after each step; the pages taken.
long PageToEnd(QScrollBar* bar, QWidget* view) {
  long pages = 0;
  while (bar->value() < bar->maximum()) {
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    view->repaint();
    ++pages;
  }
  return pages;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::atol(argv[1]) < 1) {
    std::fprintf(stderr, "usage: bench_medit_scroll N\n");
    return 2;
  }
  zota::DesktopBench desktop(argc, argv);
  const long n = std::atol(argv[1]);
  std::vector<double> values(size_t(n * n));
  for (size_t i = 0; i < values.size(); ++i) values[i] = double(i) * 0.25;
  const auto start = std::chrono::steady_clock::now();
  auto* window = new zota::MatrixDisplay(FALSE, FALSE);
  window->SetInfo(n, n, zota::kStorageRectangular, values.data(), values.size());
  window->DoActivate();
  window->Window()->resize(800, 600);
  window->Window()->show();
  zota::ENSScrollView* view = window->scrollView;
  if (view == nullptr) return 1;
  view->viewport()->repaint();
  QApplication::processEvents();
  const double opened = Since(start);
  // A jump to the last cell (as Ctrl+End in a spreadsheet), painted, then back to the top.
  const auto jumping = std::chrono::steady_clock::now();
  view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
  view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
  view->viewport()->repaint();
  const double jumped = Since(jumping);
  view->verticalScrollBar()->setValue(0);
  view->horizontalScrollBar()->setValue(0);
  view->viewport()->repaint();
  const auto scrolling = std::chrono::steady_clock::now();
  const long down = PageToEnd(view->verticalScrollBar(), view->viewport());
  const long across = PageToEnd(view->horizontalScrollBar(), view->viewport());
  const double scrolled = Since(scrolling);
  std::printf("%ld x %ld: opened and painted in %.1f ms; %ld pages down and %ld across in %.1f ms "
              "(%.1f ms a page); %.1f ms in all\n",
              n, n, opened, down, across, scrolled, scrolled / double(down + across), opened + scrolled);
  std::printf("%ld x %ld: a jump to the last cell painted in %.1f ms; opened and there in %.1f ms\n", n, n, jumped,
              opened + jumped);
  delete window;
  return 0;
}
