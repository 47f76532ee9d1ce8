// The import wizard's scan of a CSV file up to its import dialog: the file's reader reads the
// whole file into its table, finds the labels and the dates, and the dialog shows the cells.
// Usage: bench_import_wizard FILE.csv. Prints the seconds from the start of the scan to the
// dialog on the screen, then cancels it (HOLD_MS milliseconds later when that is set, so that
// a script watching the screen sees it). Runs offscreen unless QT_QPA_PLATFORM is set.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>

#include "base/unit.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "bench/gui/desktop_bench.h"
#include "framework/application.h"
#include "gui/data_windows/import_dialog.h"
#include "gui/dialogs/dialog.h"
#include "gui/framework/gui_application.h"
#include "gui/wizards/import_wizards.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_import_wizard FILE.csv\n");
    return 2;
  }
  zota::DesktopBench desktop(argc, argv);
  zota::InstallImportDialogs();
  const auto start = std::chrono::steady_clock::now();
  double shown = -1;
  // Polls for the dialog: once it is on the screen and painted, the time is taken and it is
  // cancelled, which ends the scan.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isVisible()) return;
    QApplication::processEvents();
    shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    poll.stop();
    QTimer::singleShot(qEnvironmentVariableIntValue("HOLD_MS"), dialog, [dialog] {
      qobject_cast<QPushButton*>(zota::EDialog::SubViewWithTag(dialog, 2))->click();
    });
  });
  poll.start(1);
  zota::UNIT unit("DATA");
  if (!unit.ResourceOpen("DATA", argv[1], 0, zota::FILEFTYPE(zota::kFileTypeCSV))) return 1;
  std::unique_ptr<zota::EBaseRead> reader = zota::GetReader(zota::FILEFTYPE(zota::kFileTypeCSV));
  zota::DataWiz wizard(nullptr, argv[1]);
  zota::WizardScan(*reader, unit, wizard, nullptr);
  unit.UnitClose();
  if (shown < 0) {
    std::fprintf(stderr, "the import dialog did not show\n");
    return 1;
  }
  std::printf("scan to the import dialog: %.3f s\n", shown);
  return 0;
}
