// The standard labels: only those set are drawn, each cut to 80 characters, and a graph with
// none set draws no label text at all.
#include <gtest/gtest.h>

#include <string>

#include "graphics/graph_labels.h"
#include "graphics/zgf_recorder.h"
#include "logging_device.h"

namespace zota {
namespace {

using testing::LoggingDevice;
using testing::PlayLogged;

std::vector<std::string> DrawnTexts() {
  ZGFGraph g;
  g.Initialize(6, 4);
  DoStandardLabels(g);
  LoggingDevice d;
  PlayLogged(*g.Convert(), &d);
  std::vector<std::string> texts;
  for (const std::string& call : d.Only("DrawString")) {
    const size_t open = call.find('"'), close = call.rfind('"');
    texts.push_back(call.substr(open + 1, close - open - 1));
  }
  return texts;
}

TEST(StandardLabels, OnlyTheSetLabelsAreDrawnEachCutTo80) {
  for (int i = 0; i < GraphLabels::kCount; ++i) SetGraphLabel(i, "");
  EXPECT_TRUE(DrawnTexts().empty());

  const std::string longText(100, 'v');
  SetGraphLabel(GraphLabels::kHeader, "Sales");
  SetGraphLabel(GraphLabels::kVertical, longText.c_str());
  EXPECT_EQ(std::string(TheGraphLabels().text[GraphLabels::kVertical].data()), longText.substr(0, 80));
  const std::vector<std::string> drawn = DrawnTexts();
  EXPECT_EQ(drawn, (std::vector<std::string>{"Sales", longText.substr(0, 80)}));
  for (int i = 0; i < GraphLabels::kCount; ++i) SetGraphLabel(i, nullptr);
}

}  // namespace
}  // namespace zota
