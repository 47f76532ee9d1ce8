// The graph document, the graph being recorded and the last finished graph.
#include "graphics/graph_document.h"

#include <mutex>

#include "base/filetype.h"
#include "graphics/graph_parameters.h"
#include "graphics/graph_saving.h"
#include "graphics/zgf_recorder.h"

namespace zota {

namespace {
// The graph being recorded and the last one finished. The interpreter records while the
// user interface may look (a page of graphs stays open across instructions), so both are
// reached under a lock, and handed out shared so that nothing outlives its owner.
std::mutex graphLock;
std::shared_ptr<EGraphDoc> theGraph;
std::shared_ptr<EGraphDoc> lastGraph;

constinit ConsoleGraphWindows consoleWindows;
constinit InterfaceSlot<GraphWindows> windowSlot{&consoleWindows};
}  // namespace

void InstallGraphWindows(GraphWindows* windows) { windowSlot.Install(windows); }
GraphWindows& TheGraphWindows() { return windowSlot.Get(); }

std::shared_ptr<EGraphDoc> EGraphDoc::Start(int format, double widthInches, double heightInches,
                                            LOGICAL portrait) {
  // Graphs record in the binary form whatever their save form: it takes a few bytes a
  // point and plays fast; a JSON save is a copy made when the file is written.
  (void)format;
  auto doc = std::make_shared<EGraphDoc>();
  doc->recorder = std::make_unique<ZGFGraph>();
  ApplyGraphParameters(*doc->recorder);
  doc->recorder->Initialize(widthInches, heightInches);
  doc->recorder->SetViewMode(portrait);
  std::lock_guard<std::mutex> hold(graphLock);
  theGraph = doc;
  return doc;
}

std::shared_ptr<EGraphDoc> EGraphDoc::Finish() {
  std::lock_guard<std::mutex> hold(graphLock);
  if (theGraph == nullptr) return nullptr;
  GraphRecorder& r = *theGraph->recorder;
  r.RestoreGraphSettings();
  r.EndGraphSegment();
  theGraph->source = r.Release();
  theGraph->ready = TRUE;
  return std::move(theGraph);
}

std::shared_ptr<EGraphDoc> EGraphDoc::Current() {
  std::lock_guard<std::mutex> hold(graphLock);
  return theGraph;
}

void EGraphDoc::DiscardUnfinished() {
  std::shared_ptr<EGraphDoc> dropped;
  {
    std::lock_guard<std::mutex> hold(graphLock);
    if (theGraph == nullptr || theGraph->ready) return;
    dropped = std::move(theGraph);
  }
  TheGraphWindows().GraphDiscarded(dropped);
}

std::shared_ptr<EGraphDoc> FinishGraph() {
  std::shared_ptr<EGraphDoc> doc = EGraphDoc::Finish();
  if (doc == nullptr) return nullptr;
  {
    std::lock_guard<std::mutex> hold(graphLock);
    lastGraph = doc;
  }
  if (TheGraphSettings().autoSettings.saveFormat != 0) DoAutoSave(*doc);
  TheGraphWindows().GraphFinished(doc);
  return doc;
}

std::shared_ptr<EGraphDoc> LastFinishedGraph() {
  std::lock_guard<std::mutex> hold(graphLock);
  return lastGraph;
}

void ClearLastGraph() {
  std::shared_ptr<EGraphDoc> dropped;
  std::lock_guard<std::mutex> hold(graphLock);
  dropped = std::move(lastGraph);
}

}  // namespace zota
