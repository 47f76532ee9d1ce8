// The graph document: started, finished, and discarded when an error interrupts it.
#include <gtest/gtest.h>

#include "base/filetype.h"
#include "base/messages.h"
#include "graphics/graph_document.h"
#include "graphics/zgf_recorder.h"
#include "graphics/logging_device.h"

namespace zota {
namespace {

TEST(GraphDocument, FinishedGraphPlaysAndAnErrorDiscardsAnUnfinishedOne) {
  // Whatever the save form, a graph records in the binary form.
  EGraphDoc* doc = EGraphDoc::Start(kFileTypeGraph, 6.5, 4.5, FALSE);
  ASSERT_NE(dynamic_cast<ZGFGraph*>(doc->recorder.get()), nullptr);
  doc->recorder->MoveTo(0.5, 0.5);
  std::unique_ptr<EGraphDoc> done = EGraphDoc::Finish();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(EGraphDoc::Current(), nullptr);
  EXPECT_EQ(testing::PlayLogged(*done->source),
            (std::vector<std::string>{"OpenDevice", "OpenPage", "MoveTo 0.5000 0.5000",
                                      "EndSegment", "ClosePage", "CloseDevice"}));

  EGraphDoc::Start(kFileTypeGraphLegacy, 6.5, 4.5, FALSE);
  ASSERT_NE(EGraphDoc::Current(), nullptr);
  errorRecoveryBase();  // what every error's recovery runs
  EXPECT_EQ(EGraphDoc::Current(), nullptr);
}

}  // namespace
}  // namespace zota
