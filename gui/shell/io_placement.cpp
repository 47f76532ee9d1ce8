// Placement and arrangement of the input and output windows.
#include "gui/shell/io_placement.h"

#include <cmath>
#include <cstdint>

#include "gui/framework/document_manager.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/menu_table.h"
#include "gui/shell/zota_text_document.h"

namespace zota {

namespace {

struct IOSplit {
  bool stacked = true;
};

}  // namespace

bool& SplitStacked() { return SessionRecord<IOSplit>().stacked; }

QRect PlacementFrame(int where, bool stacked, int width, int height) {
  // Whole values as 16 bits hold them; the halves keep their fraction until the frame is set.
  const double w = int16_t(width), h = int16_t(height);
  auto rect = [](double x, double y, double rw, double rh) {
    return QRect(int(x), int(y), int(std::floor(x + rw)) - int(x), int(std::floor(y + rh)) - int(y));
  };
  switch (where) {
    case 0: return stacked ? rect(0, 0, w, h / 2) : rect(0, 0, w / 2, h);
    case 1: return stacked ? rect(0, h / 2, w, h - h / 2) : rect(w / 2, 0, w - w / 2, h);
    case 2: return rect(w / 2, h / 2, w - w / 2, h - h / 2);
    default: return {};
  }
}

void StandardPlacement(EDocument* doc, int where) {
  if (doc == nullptr || where < 0 || where > 2) return;
  const QRect zone = EDocumentManager::WorkZone();
  if (zone.isEmpty()) return;
  doc->ResetFrame(PlacementFrame(where, SplitStacked(), zone.width(), zone.height()));
}

void SplitIOWindows(bool stacked) {
  ProgramRunState& run = ProgramRun();
  using Doc = ZOTATextDocument;
  if (run.input == nullptr && run.current != nullptr) run.current->PutOnline();
  if (run.input == nullptr) return;
  if (run.output == nullptr || run.output == run.input) {
    auto* made = new Doc(1);
    made->DoNew();
    run.output = made;
    run.input->Retag();
    made->Retag();
    made->SetupLexer();
    run.input->SetupLexer();
  }
  SplitStacked() = stacked;
  StandardPlacement(run.input, 0);
  StandardPlacement(run.output, 1);
  run.output->Select();
  run.input->Select();
}

// The tool is the Insert Function command: the application opens the picker over a copy of
// the workspace.
void RunFunctionPick() {
  if (theGui != nullptr) theGui->DoMenuCommand(cmd::kInsertFunction);
}

}  // namespace zota
