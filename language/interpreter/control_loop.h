// The interpreter's control loop: runs the program one step at a time in the current mode
// (standard: read and run one instruction) and is the one catcher of the integers that
// errors throw, after which it restores a known state.
#pragma once

#include <cstdint>

#include "base/textsource.h"
#include "base/types.h"
#include "language/code/interpreter_state.h"

namespace zota {

// The loop's state (quitting, execSuspendedLevel, hadError) and ExecMode:
// language/code/interpreter_state.h.

// A step of a mode other than standard; the block compiler and the compiled-code executor
// install theirs. A mode with no step installed goes back to standard mode.
using ModeStep = void (*)();
void SetModeStep(int16_t mode, ModeStep step);

// Runs the program read from the INPUT unit, as the bottom of the source stack, until its
// input ends, it quits or (in a batch run) an error ends it.
void ZOTAControlLoop();
// The same on a given source alone, without the source stack.
void ZOTAControlLoop(TextSource& source);

// One standard-mode step on source: frees the previous instruction's temporaries, passes
// comments and blank lines, finds the instruction and runs it.
void ExecStandard(TextSource& source);

// The interpreter's part of error recovery, installed as errorContext.recovery: the base
// part, then every source above the input source is removed and a graph whose recording
// the error interrupted is dropped.
void InterpreterErrorRecovery();

}  // namespace zota
