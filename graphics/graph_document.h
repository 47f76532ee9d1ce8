// The graph document: one graph from the start of its recording to its playable source.
// A graph instruction starts it, lays the graph out through its recorder and finishes it;
// an error in between discards the unfinished document (the interpreter's error recovery
// calls DiscardUnfinished). Windows and exports keep finished documents, shared.
#pragma once

#include <memory>
#include <string>

#include "base/user_interface.h"
#include "graphics/recorder.h"
#include "graphics/renderer.h"

namespace zota {

class EGraphDoc {
 public:
  std::unique_ptr<GraphRecorder> recorder;
  std::unique_ptr<GraphSource> source;
  LOGICAL ready = FALSE;  // finished: recovery keeps it
  std::string title;       // the window title the program asked for (empty: a numbered one)

  // Starts a graph in the binary recording (the save form, 201 or 214, is chosen when it is
  // saved), with the size in inches and the view mode recorded. The document becomes the
  // graph being recorded, replacing (and dropping) an unfinished one.
  static std::shared_ptr<EGraphDoc> Start(int format, double widthInches, double heightInches,
                                          LOGICAL portrait);
  // Closes the recording and converts it; the caller takes the finished document.
  static std::shared_ptr<EGraphDoc> Finish();
  // The graph being recorded, or null. Shared: it stays whole after the lock is released
  // even when the interpreter starts another.
  static std::shared_ptr<EGraphDoc> Current();
  // Drops the graph being recorded unless it is finished (error recovery), telling the
  // graph windows.
  static void DiscardUnfinished();
};

// The graph windows of the user interface. A shell derives from GraphWindows and installs it
// once at start-up (null: the console). Both are called on the thread that records graphs,
// the interpreter's, and must return without waiting for the user; the documents are shared,
// so a window may keep them as long as it likes (a finished one never changes again).
class GraphWindows {
 public:
  virtual ~GraphWindows() = default;
  // A graph was finished (after its automatic save).
  virtual void GraphFinished(const std::shared_ptr<EGraphDoc>& graph) = 0;
  // A graph whose recording an error interrupted was dropped.
  virtual void GraphDiscarded(const std::shared_ptr<EGraphDoc>& graph) = 0;
};

// Batch runs have no window: the finished graph is only kept as the run's last graph.
class ConsoleGraphWindows : public GraphWindows {
 public:
  void GraphFinished(const std::shared_ptr<EGraphDoc>& graph) override {}
  void GraphDiscarded(const std::shared_ptr<EGraphDoc>& graph) override {}
};

void InstallGraphWindows(GraphWindows* windows);
GraphWindows& TheGraphWindows();

// What a graph instruction calls when its graph is complete: ends the recording, saves the
// graph when automatic saving is on (graph_saving.h), keeps it as the run's last graph and
// gives it to the graph windows. Null when no graph was being recorded.
std::shared_ptr<EGraphDoc> FinishGraph();
// The last graph finished in this run (kept for the instructions that save or draw it
// again); null before the first.
std::shared_ptr<EGraphDoc> LastFinishedGraph();
// Forgets the last graph (a reset of the interpreter, tests).
void ClearLastGraph();

}  // namespace zota
