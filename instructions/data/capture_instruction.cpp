// CAPTURE: copies everything written to OUTPUT into a file until CAPTURE(OFF).
#include <cerrno>
#include <cstdio>
#include <memory>

#include "base/fmt.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "instructions/data/unit_instructions.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "platform/files.h"
#include "platform/safe_write.h"

namespace zota {

namespace {

// Mirrors OUTPUT through a text hook: CaptureInstruction opens a SafeWrite and installs
// CopyToCapture, which appends matching text and records errno when a write fails. CaptureClose
// removes the hook and commits the file, so the hook is set only after a successful open.
void CopyToCapture(UNIT* unit, const char* text) {
  if (capture == nullptr || TheUnits().Manager == nullptr) return;
  UNIT* output = TheUnits().Manager->Lookup("OUTPUT", 3);
  if (output != nullptr && unit == output->Resolved() && std::fputs(text, capture->stream) < 0)
    capture->failure = errno;
}

}  // namespace

void CaptureClose() {
  FmtTextCopy() = nullptr;
  if (capture == nullptr) return;
  // Ownership moves to a local first, leaving the shared pointer null before a failed commit is
  // reported.
  std::unique_ptr<SafeWrite> closing = std::move(capture);
  if (!SafeWriteCommit(*closing)) error(msg::kFileNotWritten, closing->target.c_str(), FileErrorMsg);
}

void CaptureInstruction() {
  const char* file = ParamGiven(1) ? ParamText(1) : nullptr;
  if (OptionInteger(kCaptureOptOff) != 0) {
    CaptureClose();
    return;
  }
  if (file == nullptr || file[0] == '\0') return;
  // The running capture is committed before the new file opens, so a failed open leaves no capture
  // active.
  CaptureClose();
  auto opened = std::make_unique<SafeWrite>();
  if (!SafeWriteOpen(*opened, file)) error(msg::kFileNotWritten, file, FileErrorMsg);
  capture = std::move(opened);
  FmtTextCopy() = CopyToCapture;
}

}  // namespace zota
