// SHOW, RELEASE, DEBUG and CNTRL: the session's memory and series report, releasing kept
// storage, the interpreter's diagnostic switches, and pausing or reading the keyboard.
#pragma once

namespace zota {

void ShowInstruction();
void ReleaseInstruction();
void DebugInstruction();
void CntrlInstruction();

}  // namespace zota
