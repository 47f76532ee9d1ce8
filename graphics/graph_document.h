// The graph document: one graph from the start of its recording to its playable source.
// A graph instruction starts it, lays the graph out through its recorder and finishes it;
// an error in between discards the unfinished document (the base library's recovery calls
// the hook Start installs). Windows and exports keep finished documents.
#pragma once

#include <memory>

#include "graphics/recorder.h"
#include "graphics/renderer.h"

namespace zota {

class EGraphDoc {
 public:
  std::unique_ptr<GraphRecorder> recorder;
  std::unique_ptr<GraphSource> source;
  LOGICAL ready = FALSE;  // finished: recovery keeps it

  // Starts a graph in the binary recording (the save form, 201 or 214, is chosen when it is
  // saved), with the size in inches and the view mode recorded. The document becomes theGraph,
  // replacing (and deleting) an unfinished one.
  static EGraphDoc* Start(int format, double widthInches, double heightInches, LOGICAL portrait);
  // Closes the recording and converts it; the caller takes the finished document.
  static std::unique_ptr<EGraphDoc> Finish();
  // The graph being recorded, or null.
  static EGraphDoc* Current();
  // Deletes the graph being recorded unless it is finished (error recovery).
  static void DiscardUnfinished();
};

}  // namespace zota
