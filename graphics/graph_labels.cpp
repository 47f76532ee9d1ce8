/*
 * Keeps one set of label texts for the whole run and replays the non-empty ones into a recorder.
 * SetGraphLabel fills the shared slots and DoStandardLabels reads them for each graph, so a change
 * affects only graphs recorded afterwards.
 */
#include "graphics/graph_labels.h"

#include <cstring>

#include "graphics/value_lists.h"

namespace zota {

GraphLabels& TheGraphLabels() {
  static GraphLabels labels;  // GUI thread only
  return labels;
}

void SetGraphLabel(int which, const char* text) {
  if (which < 0 || which >= GraphLabels::kCount) return;
  std::array<char, GraphLabels::kLength + 1>& out = TheGraphLabels().text[size_t(which)];
  // Clearing the whole slot supplies the terminator: strncpy writes none when the text has 80
  // characters or more, and the 81st byte stays zero.
  out.fill('\0');
  if (text != nullptr) std::strncpy(out.data(), text, GraphLabels::kLength);
}

void DoStandardLabels(GraphRecorder& g) {
  const GraphLabels& labels = TheGraphLabels();
  auto set = [&labels](int which) {
    const char* text = labels.text[size_t(which)].data();
    return text[0] != '\0' ? text : nullptr;
  };
  if (const char* header = set(GraphLabels::kHeader)) g.RecordHeader(header);
  if (const char* subheader = set(GraphLabels::kSubheader)) g.RecordSubheader(subheader);
  g.OuterLabelsDone();
  if (const char* horizontal = set(GraphLabels::kHorizontal)) g.RecordHLabel(horizontal);
  if (const char* vertical = set(GraphLabels::kVertical)) g.RecordVLabels(vertical, nullptr, scale::kLeftBottom);
}

}  // namespace zota
