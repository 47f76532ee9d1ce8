// The data windows as a user reaches them: a native data file opened into its series list
// (first page painted), Return on a long series' row opening the series editor (first page
// painted), then End in the editor (the page of the last entry painted).
// Usage:
//   bench_data_window make LONG.zot N WIDE.zot K   writes the two files: LONG holds series X
//       of N daily (7-day) entries from 1900-01-01, X[t] = t / 4 (t from 1); WIDE holds K
//       annual series S1..SK of 20 entries from 2001, Sk[t] = k + t / 2.
//   bench_data_window LONG.zot WIDE.zot             times the windows on them.
// Runs offscreen unless QT_QPA_PLATFORM is set. With SHOT set to a folder, the list and the
// editor at its end are saved there as list.png and editor.png, to be looked at.
#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QTableView>
#include <QKeyEvent>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/gui/desktop_bench.h"
#include "framework/application.h"
#include "gui/data_windows/data_edit_document.h"
#include "gui/data_windows/native_data_document.h"
#include "gui/data_windows/series_list_model.h"
#include "gui/framework/gui_application.h"
#include "gui/platform/scroll_view.h"
#include "gui/shell/data_file_document.h"

namespace {

using Clock = std::chrono::steady_clock;

// A key pressed and released on a widget, as the keyboard gives it.
void Key(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool Write(const char* path, long series, long count, bool daily) {
  auto* doc = new zota::ZOTADataDocument;
  doc->DoNew();
  for (long k = 1; k <= series; ++k) {
    zota::DATALISTELEMENT e;
    std::string name = daily ? std::string("X") : "S" + std::to_string(k);
    e.SetName(name.c_str());
    if (daily) {
      e.dates.dateClass = zota::kCalendarPerWeek;
      e.dates.periods = 7;
      e.dates.FromYMD(zota::YMDINFO{1900, 1, 1, 0});
    } else {
      e.dates.dateClass = zota::kCalendarPerYear;
      e.dates.periods = 1;
      e.dates.startYear = 2001;
    }
    e.values.resize(size_t(count));
    for (long t = 1; t <= count; ++t) e.values[size_t(t - 1)] = daily ? double(t) / 4 : double(k) + double(t) / 2;
    doc->AddSeries(std::move(e));
  }
  const bool saved = doc->SaveAsPath(path);
  delete doc;
  return saved;
}

// The file opened as the Open command does, its list shown and its first page painted.
zota::ZOTADataDocument* OpenList(const char* path, double* ms) {
  const auto start = Clock::now();
  if (zota::ZOTADataFileDocument::OpenFile(path, TRUE) != 1) return nullptr;
  auto* doc = dynamic_cast<zota::ZOTADataDocument*>(zota::theGui->documents.FrontDocument());
  if (doc == nullptr || doc->view == nullptr) return nullptr;
  doc->Window()->resize(800, 600);
  doc->Window()->show();
  QApplication::processEvents();
  doc->view->viewport()->repaint();
  *ms = Since(start);
  return doc;
}

}  // namespace

int main(int argc, char** argv) {
  const bool make = argc == 6 && std::string(argv[1]) == "make";
  if (!make && argc != 3) {
    std::fprintf(stderr, "usage: bench_data_window make LONG.zot N WIDE.zot K | bench_data_window LONG.zot WIDE.zot\n");
    return 2;
  }
  zota::DesktopBench desktop(argc, argv);
  if (make) {
    const long n = std::atol(argv[3]), k = std::atol(argv[5]);
    if (n < 1 || k < 1) return 2;
    return Write(argv[2], 1, n, true) && Write(argv[4], k, 20, false) ? 0 : 1;
  }

  double listed = 0;
  zota::ZOTADataDocument* wide = OpenList(argv[2], &listed);
  if (wide == nullptr) return 1;
  std::printf("series list: %zu series opened, first page painted in %.1f ms\n", wide->shown.size(), listed);

  double opened = 0;
  zota::ZOTADataDocument* list = OpenList(argv[1], &opened);
  if (list == nullptr || list->shown.empty()) return 1;
  // Return on the first row, as the user opens the editor.
  const auto asking = Clock::now();
  list->view->setCurrentIndex(list->model->index(0, 0));
  Key(list->view, Qt::Key_Return);
  auto* editor = dynamic_cast<zota::DataEditDocument*>(zota::theGui->documents.FrontDocument());
  if (editor == nullptr || editor->scrollView == nullptr) return 1;
  editor->Window()->resize(800, 600);
  editor->Window()->show();
  QApplication::processEvents();
  editor->scrollView->viewport()->repaint();
  const double shown = Since(asking);
  const long entries = editor->model.Count();
  std::printf("series editor: %ld entries, Return to the first page painted in %.1f ms\n", entries, shown);

  // End where the keyboard is; the page holding the last entry painted.
  QWidget* keys = QApplication::focusWidget();
  if (keys == nullptr || keys->window() != editor->Window()) keys = editor->scrollView->viewport();
  const auto jumping = Clock::now();
  Key(keys, Qt::Key_End);
  QApplication::processEvents();
  editor->scrollView->viewport()->repaint();
  const double jumped = Since(jumping);
  std::printf("series editor: End to the last entry's page painted in %.1f ms (focus on entry %ld of %ld)\n",
              jumped, editor->FocusEntry() + 1, entries);
  if (!qEnvironmentVariableIsEmpty("SHOT")) {
    const QString folder = qEnvironmentVariable("SHOT");
    wide->Window()->grab().save(folder + "/list.png");
    editor->Window()->grab().save(folder + "/editor.png");
  }
  std::printf("series editor: file opened, editor shown and at its end in %.1f ms\n", opened + shown + jumped);
  return 0;
}
