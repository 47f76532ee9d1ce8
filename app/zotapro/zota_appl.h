// The main program's application object and its runs: batch runs of program files with a
// listing beside each, and the interactive run, which the GUI module runs (gui_loader.h).
#pragma once

#include <string>
#include <vector>

#include "framework/application.h"
#include "language/interpreter/reinitialize.h"

namespace zota {

class ZOTAAppl : public EApplication {
 public:
  int IsMultiThreaded() override { return 1; }

  // Runs one program file; its listing goes beside it. FALSE when the run ended on an error.
  LOGICAL RunOneBatch(const char* path);
  // The interactive run: the graphical interface module with the command line; its status.
  int RunInteractive(int argc, char** argv);
  // Enters the command-line definitions (CLDefines) as global variables: INTEGER, REAL or
  // STRING by what the value reads as. Run by the interpreter before its first instruction.
  static void DoCommandLineDefinitions();
};

extern ZOTAAppl* ZOTA;
extern std::string BatchExt;  // the listing's extension, without its point
extern std::vector<std::string> CLDefines;  // the D definitions, entered at the first instruction

// The listing beside a program: its extension replaced by BatchExt (added when it has none).
std::string ListingPathFor(const std::string& programPath);

int ZOTAMain(int argc, char** argv);

}  // namespace zota
