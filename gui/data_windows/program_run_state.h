// The desktop program's run: the program windows the interpreter reads and writes, the run
// under way, and the active window of each kind the commands aim at. One record for the
// session, owned by the application object, so a new application (a test's) starts afresh.
// GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gui/framework/gui_application.h"

namespace zota {

class EDocument;
class ZOTADataDocument;
class ZOTAProjectDocument;
class ZOTASeriesList;
class ZOTATextDocument;
struct WizardWorkspace;

// The window settings kept in the preferences (COLORIZEIN, COLORIZEOUT, LINENUMBERS,
// LINENUMBERSOUT, BUFFEROUT, NEWWIND, NEWOUTPUT, SERIES).
struct ProgramWindowSettings {
  int colorizeIn = 0, colorizeOut = 0;
  int lineNumbersIn = 1, lineNumbersOut = 0;
  int bufferText = 1;
  int startWithWindow = 1, startWithOutput = 0, startWithList = 0;
};

// Hands a copy of the workspace to the callback on the GUI thread, once the interpreter has
// given it (the shell asks the session; tests answer at once).
using WorkspaceRequest = std::function<void(std::function<void(std::shared_ptr<WizardWorkspace>)>)>;

struct ProgramRunState {
  // The program windows: the input window (whose lines the run key hands over), the output
  // window, and the active one.
  ZOTATextDocument* input = nullptr;
  ZOTATextDocument* output = nullptr;
  ZOTATextDocument* current = nullptr;
  ZOTATextDocument* execDoc = nullptr;  // the window whose lines the current or last run read
  ZOTATextDocument* target = nullptr;   // the window the current run writes to
  EDocument* reactivateAfterRun = nullptr;  // brought to the front when the run ends
  long runLineStart = 0;                    // where the current or last run's lines start
  ProgramWindowSettings settings;
  bool interactiveWindows = false;  // designations are made (the desktop program's run)
  bool runPending = false;          // a run was handed over and its end not yet handled
  bool runIsOneLine = false;        // that run is one line of a program window
  // A run the run key asked for while a line of another still ran: it starts when that one
  // has ended, unless it failed or was stopped. Its text was read when the key was pressed;
  // its window holds where its lines start and where its output is to go (held positions).
  struct QueuedRun {
    ZOTATextDocument* window = nullptr;  // null: none queued
    std::string text;
    bool oneLine = true;
    int lineStart = -1, after = -1;
  } queued;
  bool lastRunFailed = false;       // the last run ended on an error
  int suspendedLevel = 0;           // windows the running program waits for
  ZOTATextDocument* suspendedShown = nullptr;  // the window showing the run as suspended

  // The most recently activated native data-file window, series list and project window.
  ZOTADataDocument* dataWindow = nullptr;
  ZOTASeriesList* seriesList = nullptr;
  ZOTAProjectDocument* project = nullptr;
  // The project whose program runs, or null; what a Stop of its run does, as the user
  // answers (1 stop the run, 3 end the program; null: stop without a question); the shell's
  // workspace copies for a project's new program (null: no wizard runs).
  ZOTAProjectDocument* runningProject = nullptr;
  std::function<int16_t()> stopQuestion;
  WorkspaceRequest workspaceRequest;
};

// The session's run state; the application object must exist.
inline ProgramRunState& ProgramRun() { return SessionRecord<ProgramRunState>(); }

// A window going away forgets itself: nothing to forget once the application (and its
// record) is gone, as when windows outlive it at the program's end.
template <class Forget>
void ForgetInProgramRun(Forget forget) {
  if (theGui != nullptr) forget(ProgramRun());
}

}  // namespace zota
