// The unit instructions: OPEN binds a unit to a file or a text window, CLOSE closes it,
// CHANGE makes one unit stand for another, REWIND starts a unit again, CAPTURE copies the
// output to a file, RETURN leaves the current input source. After a binding changes, the
// standard units are looked up again so that output follows at once.
#pragma once

namespace zota {

void OpenInstruction();
void CloseInstruction();
void ChangeInstruction();
void RewindInstruction();
void CaptureInstruction();
void ReturnInstruction();
void HttpInstruction();

// Follows every alias chain again, then finds INPUT and OUTPUT and makes OUTPUT (or the
// screen, when OUTPUT cannot be written) the current unit.
void StandardUnitsRefresh();
// Closes the capture file, if any.
void CaptureClose();

}  // namespace zota
