// The JSON graph form as a source: the operation array and the decoder over it, and the
// zipped graph files of this form.
#pragma once

#include <json/json.h>

#include "base/filetype.h"
#include "graphics/graph_decoder.h"

namespace zota {

class JSONSource : public GraphDecoder {
 public:
  JSONSource() : GraphDecoder(MakeJsonReader(operations_)) {}
  explicit JSONSource(Json::Value ops) : GraphDecoder(MakeJsonReader(operations_)), operations_(std::move(ops)) {}

  const Json::Value& Operations() const { return operations_; }
  Json::Value CopyContent() const { return operations_; }
  int Form() const override { return kFileTypeGraph; }

  // Writes the graph file: the array in a document inside a zip archive.
  bool SaveToPath(const char* path) override;
  // Reads a graph file: 1, or 0 after showing the alert that says why.
  int OpenFromPath(const char* path);

 private:
  Json::Value operations_{Json::arrayValue};
};

// Writes operations as a graph file of the JSON form; false when it could not be written.
bool SaveGraphOperations(const Json::Value& operations, const char* path);

}  // namespace zota
