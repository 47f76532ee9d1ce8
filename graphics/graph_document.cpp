// The graph document and the graph being recorded.
#include "graphics/graph_document.h"

#include <mutex>

#include "base/filetype.h"
#include "base/graph_hook.h"
#include "graphics/graph_parameters.h"
#include "graphics/zgf_recorder.h"

namespace zota {

namespace {
// The graph being recorded. The interpreter records it while the user interface may look
// at it (a page of graphs stays open across instructions), so it is reached under a lock.
std::mutex graphLock;
std::unique_ptr<EGraphDoc> theGraph;
}  // namespace

EGraphDoc* EGraphDoc::Start(int format, double widthInches, double heightInches, LOGICAL portrait) {
  // Graphs record in the binary form whatever their save form: it takes a few bytes a
  // point and plays fast; a JSON save is a copy made when the file is written.
  (void)format;
  auto doc = std::make_unique<EGraphDoc>();
  doc->recorder = std::make_unique<ZGFGraph>();
  ApplyGraphParameters(*doc->recorder);
  doc->recorder->Initialize(widthInches, heightInches);
  doc->recorder->SetViewMode(portrait);
  DiscardUnfinishedGraphHandler = DiscardUnfinished;
  std::lock_guard<std::mutex> hold(graphLock);
  theGraph = std::move(doc);
  return theGraph.get();
}

std::unique_ptr<EGraphDoc> EGraphDoc::Finish() {
  std::lock_guard<std::mutex> hold(graphLock);
  if (theGraph == nullptr) return nullptr;
  GraphRecorder& r = *theGraph->recorder;
  r.RestoreGraphSettings();
  r.EndGraphSegment();
  theGraph->source = r.Release();
  theGraph->ready = TRUE;
  return std::move(theGraph);
}

EGraphDoc* EGraphDoc::Current() {
  std::lock_guard<std::mutex> hold(graphLock);
  return theGraph.get();
}

void EGraphDoc::DiscardUnfinished() {
  std::lock_guard<std::mutex> hold(graphLock);
  if (theGraph != nullptr && !theGraph->ready) theGraph.reset();
}

}  // namespace zota
