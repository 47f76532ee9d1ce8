// The graph document: started, finished, and discarded when an error interrupts it; the
// graph windows are told of both, and what they hold stays whole.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "base/filetype.h"
#include "graphics/graph_document.h"
#include "graphics/zgf_recorder.h"
#include "graphics/logging_device.h"

namespace zota {
namespace {

class RecordingGraphWindows : public GraphWindows {
 public:
  void GraphFinished(const std::shared_ptr<EGraphDoc>& graph) override {
    events.push_back("finished");
    kept.push_back(graph);
  }
  void GraphDiscarded(const std::shared_ptr<EGraphDoc>& graph) override {
    events.push_back(graph != nullptr && !graph->ready ? "discarded" : "bad discard");
  }
  std::vector<std::string> events;
  std::vector<std::shared_ptr<EGraphDoc>> kept;
};

TEST(GraphDocument, FinishedGraphPlaysAndAnErrorDiscardsAnUnfinishedOne) {
  // Whatever the save form, a graph records in the binary form.
  std::shared_ptr<EGraphDoc> doc = EGraphDoc::Start(kFileTypeGraph, 6.5, 4.5, FALSE);
  ASSERT_NE(dynamic_cast<ZGFGraph*>(doc->recorder.get()), nullptr);
  doc->recorder->MoveTo(0.5, 0.5);
  std::shared_ptr<EGraphDoc> done = EGraphDoc::Finish();
  ASSERT_EQ(done, doc);
  EXPECT_EQ(EGraphDoc::Current(), nullptr);
  EXPECT_EQ(testing::PlayLogged(*done->source),
            (std::vector<std::string>{"OpenDevice", "OpenPage", "MoveTo 0.5000 0.5000",
                                      "EndSegment", "ClosePage", "CloseDevice"}));

  EGraphDoc::Start(kFileTypeGraphLegacy, 6.5, 4.5, FALSE);
  ASSERT_NE(EGraphDoc::Current(), nullptr);
  EGraphDoc::DiscardUnfinished();  // what the interpreter's error recovery runs
  EXPECT_EQ(EGraphDoc::Current(), nullptr);
}

// Each finished graph reaches the windows once and is the last graph; one that an error
// interrupted is dropped and the windows hear of it. A window's graph outlives the next one.
TEST(GraphDocument, WindowsGetFinishedAndDiscardedGraphs) {
  RecordingGraphWindows windows;
  InstallGraphWindows(&windows);
  std::shared_ptr<EGraphDoc> current = EGraphDoc::Start(kFileTypeGraph, 4, 3, FALSE);
  current->recorder->MoveTo(0.25, 0.25);
  std::shared_ptr<EGraphDoc> first = FinishGraph();
  EXPECT_EQ(LastFinishedGraph(), first);
  EGraphDoc::Start(kFileTypeGraph, 4, 3, FALSE);
  EGraphDoc::DiscardUnfinished();
  EGraphDoc::Start(kFileTypeGraph, 4, 3, FALSE);
  std::shared_ptr<EGraphDoc> second = FinishGraph();
  EGraphDoc::DiscardUnfinished();  // nothing is being recorded: nothing to tell
  InstallGraphWindows(nullptr);

  EXPECT_EQ(windows.events, (std::vector<std::string>{"finished", "discarded", "finished"}));
  ASSERT_EQ(windows.kept.size(), 2u);
  EXPECT_EQ(windows.kept[0], first);
  EXPECT_EQ(LastFinishedGraph(), second);
  ClearLastGraph();
  EXPECT_EQ(LastFinishedGraph(), nullptr);
  // The first graph is the window's still, whole and playable.
  EXPECT_EQ(testing::PlayLogged(*windows.kept[0]->source).at(2), "MoveTo 0.2500 0.2500");
}

// A window thread that looks at the graph being recorded keeps what it got whole while the
// interpreter replaces and drops graphs (a use after free under the sanitizers otherwise).
TEST(GraphDocument, TheCurrentGraphStaysWholeForAnotherThread) {
  std::atomic<bool> done{false};
  std::thread window([&] {
    long seen = 0;
    while (!done.load()) {
      if (std::shared_ptr<EGraphDoc> doc = EGraphDoc::Current()) seen += doc->recorder != nullptr;
    }
    EXPECT_GE(seen, 0);
  });
  for (int i = 0; i < 500; ++i) {
    EGraphDoc::Start(kFileTypeGraph, 4, 3, FALSE);
    EGraphDoc::DiscardUnfinished();
  }
  done = true;
  window.join();
  EXPECT_EQ(EGraphDoc::Current(), nullptr);
}

}  // namespace
}  // namespace zota
