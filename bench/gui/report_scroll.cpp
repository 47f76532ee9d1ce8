// Scrolls a report window over a table of ROWS rows and 6 columns a page at a time, each
// page painted before the next, from the top to the end or for PAGES pages. Usage:
// bench_report_scroll ROWS [PAGES]. A page is one Page Down of the vertical bar followed by
// a synchronous repaint of the window's table; the paints are counted, so a page that was
// not painted shows. Prints the time for all the pages, pages and rows per second, then the
// time the Window menu's Reports item takes from its command to the new window's first
// painted page over the queued copy of the table. Runs offscreen unless QT_QPA_PLATFORM is
// set.
#include <QAction>
#include <QEvent>
#include <QApplication>
#include <QMenu>
#include <QImage>
#include <QMainWindow>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/gui/desktop_bench.h"
#include "framework/application.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "gui/platform/scroll_view.h"
#include "gui/shell/reports/report_queue_menu.h"
#include "gui/views/report/report_window.h"

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  long paints = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_report_scroll ROWS [PAGES]\n");
    return 2;
  }
  zota::DesktopBench desktop(argc, argv);
  const long rows = std::atol(argv[1]);
  std::unique_ptr<zota::SPREADREPORT> source(zota::SPREADREPORT::Create(zota::kPermanent, FALSE));
  for (long c = 0; c < 6; ++c) source->SetBorder(c, 10, '0', ("column " + std::to_string(c)).c_str(), zota::kModCentre);
  for (long r = 0; r < rows; ++r) {
    source->ReplaceCell(zota::SPRDCELL::Text(r, 0, ("row " + std::to_string(r)).c_str()));
    for (long c = 1; c < 6; ++c) source->ReplaceCell(zota::SPRDCELL::Real(r, c, double(r) * 1.25 + double(c)));
  }
  auto* doc = new zota::EReport(source.get());
  doc->DoActivate();
  doc->Window()->resize(800, 600);
  doc->Window()->show();
  QApplication::processEvents();
  zota::ENSScrollView* view = doc->scrollView;
  QScrollBar* bar = view->verticalScrollBar();
  PaintCounter counter;
  view->viewport()->installEventFilter(&counter);
  const long limit = argc > 2 ? std::atol(argv[2]) : -1;
  long pages = 0;
  const auto start = std::chrono::steady_clock::now();
  while (bar->value() < bar->maximum() && (limit < 0 || pages < limit)) {
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    view->viewport()->repaint();
    ++pages;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long passed = long(bar->value() / doc->RowHeight());
  std::printf("%ld pages (%ld painted) in %.3f s: %.0f pages/s, %.0f rows/s (%ld of %ld rows passed)\n", pages,
              counter.paints, seconds, double(pages) / seconds, double(passed) / seconds, passed, rows);
  view->viewport()->removeEventFilter(&counter);
  delete doc;

  // The table as a shown report leaves it in the queue; its Reports item opens it again.
  zota::ReportPushQueue(source.get());
  zota::AdjustReportSubMenu();
  QAction* item = zota::ReportSubMenu()->actions().front();
  const auto opening = std::chrono::steady_clock::now();
  // What the shell's menu command does with the item's number.
  zota::ReportLoad(item->data().toInt() - zota::cmd::kReportQueueFirst);
  auto* opened = dynamic_cast<zota::EReport*>(desktop.App().documents.FrontDocument());
  if (opened == nullptr) return 1;
  PaintCounter first;
  opened->scrollView->viewport()->installEventFilter(&first);
  opened->Window()->resize(800, 600);
  // A new window paints once the window system exposes it: the events run until it has.
  while (first.paints == 0 && std::chrono::steady_clock::now() - opening < std::chrono::seconds(30)) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  const double openSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - opening).count();
  opened->scrollView->viewport()->removeEventFilter(&first);
  if (first.paints == 0) return 1;
  std::printf("Reports item: a window over the queued %ld rows, first page painted, in %.3f s\n", opened->BoundRows(),
              openSeconds);
  delete opened;
  zota::ReportQueueClear();
  return 0;
}
