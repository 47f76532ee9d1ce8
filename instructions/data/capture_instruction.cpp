// CAPTURE: copies everything written to OUTPUT into a file until CAPTURE(OFF).
#include <cstdio>

#include "base/fmt.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "instructions/data/unit_instructions.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"

namespace zota {

namespace {


std::FILE* captureFile = nullptr;

void CopyToCapture(UNIT* unit, const char* text) {
  if (captureFile == nullptr || Manager == nullptr) return;
  UNIT* output = Manager->Lookup("OUTPUT", 3);
  if (output != nullptr && unit == output->Resolved()) std::fputs(text, captureFile);
}

}  // namespace

void CaptureClose() {
  fmtTextCopy = nullptr;
  if (captureFile != nullptr) std::fclose(captureFile);
  captureFile = nullptr;
}

void CaptureInstruction() {
  const char* file = ParamGiven(1) ? ParamText(1) : nullptr;
  if (OptionInteger(kCaptureOptOff) != 0) {
    CaptureClose();
    return;
  }
  if (file == nullptr || file[0] == '\0') return;
  CaptureClose();
  captureFile = std::fopen(file, "w");
  if (captureFile == nullptr) error(msg::kCannotOpenFile, file);
  fmtTextCopy = CopyToCapture;
}

}  // namespace zota
