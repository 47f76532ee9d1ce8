// A graph window over a saved graph, resized TIMES times (600 x 400 growing by 4 x 2 pixels a
// step), each size painted before the next. Usage: bench_graph_resize GRAPH.zgfz [TIMES].
// Prints the time of a redraw, and for scale the same sizes played into offscreen images
// without the window. Runs offscreen unless QT_QPA_PLATFORM is set.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "base/filetype.h"
#include "bench/gui/desktop_bench.h"
#include "framework/application.h"
#include "gui/framework/gui_application.h"
#include "gui/graph_window/graph_window.h"
#include "gui/platform/scroll_view.h"

namespace {

// Counts the paints the view takes: a resize may paint once or twice.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_graph_resize GRAPH.zgfz [TIMES]\n");
    return 2;
  }
  zota::DesktopBench desktop(argc, argv);
  const int times = argc > 2 ? std::atoi(argv[2]) : 50;
  zota::EGraphWindow* window = zota::EGraphWindow::CreateFromFile(zota::kFileTypeGraph, argv[1]);
  if (window == nullptr) return 1;
  window->DoActivate();
  window->Window()->show();
  QApplication::processEvents();
  zota::ENSScrollView* view = window->scrollView;
  if (view == nullptr) return 1;
  PaintCounter counter;
  view->viewport()->installEventFilter(&counter);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) {
    window->Window()->resize(600 + 4 * i, 400 + 2 * i);
    QApplication::processEvents();
  }
  const double ms = Since(start);
  std::printf("graph window: %d resizes, %d paints in %.1f ms, %.1f ms a resize, %.1f ms a paint\n", times,
              counter.paints, ms, ms / times, counter.paints > 0 ? ms / counter.paints : 0.0);
  const auto images = std::chrono::steady_clock::now();
  for (int i = 0; i < times; ++i) zota::GraphImage(*window->Graph()->source, 600 + 4 * i, 400 + 2 * i);
  const double imageMs = Since(images);
  std::printf("played into images: %.1f ms each\n", imageMs / times);
  window->DoClose();
  return 0;
}
