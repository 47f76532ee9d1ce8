// The printer unit's device.
#include "gui/framework/printing/print_device.h"

#include <cstring>
#include <memory>

#include "base/unit.h"
#include "base/unit_manager.h"
#include "gui/framework/printing/base_printer.h"

namespace zota {

namespace {

// The job of text printed through the unit outside any other job: it only carries the
// standard footer; the text is recorded as it arrives.
class UnitJob : public EPrinterJob {
 public:
  short Print() override { return 1; }
};

// State of the unit's own document (the device itself keeps none).
struct UnitDocument {
  std::unique_ptr<UnitJob> job;
  EPrinterJob* previous = nullptr;
  bool declined = false;  // the page setup was cancelled: later text is dropped until the end
};
UnitDocument unitDocument;

// Opens the unit's own document; false when the setup or the batch was cancelled.
bool OpenUnitDocument(BasePrinter& printer) {
  auto job = std::make_unique<UnitJob>();
  job->printer = &printer;
  job->footer = ChartFooter;
  unitDocument.previous = printer.job;
  printer.job = job.get();
  if (!printer.Setup(FALSE) || !printer.PrinterOpenBatch() || !printer.PrintJob()) {
    printer.job = unitDocument.previous;
    return false;
  }
  unitDocument.job = std::move(job);
  printer.UnitOpenDocument("PRINTER");
  return true;
}

}  // namespace

PRINTDEVICE::PRINTDEVICE() { access = kAccessWrite | kAccessCreate; }

int PRINTDEVICE::TextOutput(int kind, const char* text) {
  BasePrinter* printer = thePrinter;
  if (printer == nullptr) return 0;
  switch (kind) {
    case 1:
      printer->UnitOpenDocument(text);
      return 1;
    case 2:
      if (unitDocument.job != nullptr) {
        FinishPrinterUnit();
      } else if (printer->documentOpen) {
        printer->UnitCloseDocument();
      }
      return 1;
    case 3:
      if (printer->documentOpen) printer->UnitNewPage();
      return 1;
    case 4:
      if (printer->documentOpen) printer->UnitEndPage();
      return 1;
    case 5:
      if (!printer->documentOpen) {
        if (unitDocument.declined) return 1;
        if (!OpenUnitDocument(*printer)) {
          unitDocument.declined = true;
          return 0;
        }
      }
      printer->UnitText(text != nullptr ? std::string_view(text) : std::string_view());
      return 1;
    default: return 1;
  }
}

void InstallPrinterUnit() {
  if (TheUnits().PrintUnit != nullptr) TheUnits().PrintUnit->SetDevice(new PRINTDEVICE);
}

void FinishPrinterUnit() {
  unitDocument.declined = false;
  BasePrinter* printer = thePrinter;
  if (unitDocument.job == nullptr || printer == nullptr) return;
  printer->UnitCloseDocument();
  printer->PrinterCloseBatch();
  printer->job = unitDocument.previous;
  unitDocument.job.reset();
}

}  // namespace zota
