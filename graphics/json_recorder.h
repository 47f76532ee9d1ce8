// The JSON recording: each operation a one-member object appended to an array. Graphs are
// saved in this form as zipped JSON files; a copy from the binary recording makes it.
#pragma once

#include <json/json.h>

#include "graphics/recorder.h"

namespace zota {

class JSONGraph : public GraphRecorder {
 public:
  Json::Value operations{Json::arrayValue};

  JSONGraph() : GraphRecorder(MakeJsonWriter(operations)) {}

  std::unique_ptr<GraphSource> Convert() override;
  void Clear() override { operations = Json::Value(Json::arrayValue); }
};

}  // namespace zota
