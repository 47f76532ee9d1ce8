// The device behind the PRINTER unit while the desktop runs: every formatted line of the
// program's printed output goes to the text printer. A print job opens and closes its
// document through the unit's kinds 1 and 2; text that arrives with no document open starts
// one of the unit's own, which FinishPrinterUnit prints (at the end of each run).
#pragma once

#include <memory>

#include "base/devices.h"

namespace zota {

class BasePrinter;
class EPrinterJob;

class PRINTDEVICE : public virtual UNITDEVICE {
 public:
  PRINTDEVICE();
  // 1 open a document (text: its title), 2 close it, 3 begin a page, 4 end a page, 5 text.
  // 0 when the text cannot be printed (the page setup was cancelled).
  int TextOutput(int kind, const char* text) override;
  ~PRINTDEVICE() override;
  // Prints the unit's own document, if one is open.
  void FinishUnitDocument();

 private:
  // Opens the unit's own document; false when the setup or the batch was cancelled.
  bool OpenUnitDocument(BasePrinter& printer);

  // The unit's own document: its job, the printer's job before it, and whether the page
  // setup was cancelled (later text is dropped until the end).
  std::unique_ptr<EPrinterJob> unitJob_;
  EPrinterJob* previous_ = nullptr;
  bool declined_ = false;
};

// Puts a PRINTDEVICE behind the PRINTER unit.
void InstallPrinterUnit();
// Prints the document the unit opened by itself, if any; from the thread that wrote it.
void FinishPrinterUnit();

}  // namespace zota
