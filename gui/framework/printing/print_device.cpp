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

}  // namespace

PRINTDEVICE::PRINTDEVICE() { access = kAccessWrite | kAccessCreate; }

// A device replaced while its document is open leaves no job of its own on the printer.
PRINTDEVICE::~PRINTDEVICE() { FinishUnitDocument(); }

bool PRINTDEVICE::OpenUnitDocument(BasePrinter& printer) {
  auto job = std::make_unique<UnitJob>();
  job->printer = &printer;
  job->footer = ChartFooter;
  previous_ = printer.job;
  printer.job = job.get();
  if (!printer.Setup(FALSE) || !printer.PrinterOpenBatch() || !printer.PrintJob()) {
    printer.job = previous_;
    return false;
  }
  unitJob_ = std::move(job);
  printer.UnitOpenDocument("PRINTER");
  return true;
}

void PRINTDEVICE::FinishUnitDocument() {
  declined_ = false;
  BasePrinter* printer = ThePrinter();
  if (unitJob_ == nullptr || printer == nullptr) return;
  printer->UnitCloseDocument();
  printer->PrinterCloseBatch();
  printer->job = previous_;
  unitJob_.reset();
}

int PRINTDEVICE::TextOutput(int kind, const char* text) {
  BasePrinter* printer = ThePrinter();
  if (printer == nullptr) return 0;
  switch (kind) {
    case 1:
      printer->UnitOpenDocument(text);
      return 1;
    case 2:
      if (unitJob_ != nullptr) {
        FinishUnitDocument();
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
        if (declined_) return 1;
        if (!OpenUnitDocument(*printer)) {
          declined_ = true;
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
  UNIT* unit = TheUnits().PrintUnit;
  if (auto* device = unit != nullptr ? dynamic_cast<PRINTDEVICE*>(unit->device) : nullptr) device->FinishUnitDocument();
}

}  // namespace zota
