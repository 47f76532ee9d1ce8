// ENVIRONMENT: settings of the running program given as keywords on the rest of the line
// (standard units, default folder, procedure library, graph display and saving, output
// width, echo, silent errors, interactive flag). Settings survive a reset of the
// interpreter.
#pragma once

#include <cstdint>
#include <string>

#include "base/filetype.h"
#include "graphics/graph_saving.h"  // graph display and saving
#include "language/code/interpreter_state.h"

namespace zota {

// The output width, ZOTAEnvironment: language/code/interpreter_state.h.


// The graph save formats: names and file types.
class GraphAutoSaves : public FORMATLOOKUP {
 public:
  std::vector<Lookup> Formats() override;
  static const char* const Permitted;
};

// What ENVIRONMENT asks of other parts; unset entries report that the keyword is not
// available in this version.
struct EnvironmentHooks {
  void (*openDataFile)(const char* file) = nullptr;  // ZOT=: the native file to edit
};
extern EnvironmentHooks environmentHooks;

void EnvironmentInstruction();
// Parses and applies a settings text (at most 255 characters).
void ProcessEnvironment(const char* text);

}  // namespace zota
