// The binary recording: the byte stream graphs are recorded in, a 12-byte header and then one
// record per operation, its code byte followed by its operands.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/recorder.h"
#include "graphics/zgf_source.h"

namespace zota {

class ZGFGraph : public GraphRecorder {
 public:
  std::vector<uint8_t> bytes;

  ZGFGraph() : GraphRecorder(MakeBinaryWriter(bytes)) {}

  std::unique_ptr<GraphSource> Convert() override;
  std::unique_ptr<GraphSource> Release() override;
  void Clear() override { bytes.clear(); }
};

}  // namespace zota
