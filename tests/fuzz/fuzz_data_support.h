// Shared set-up of the data-file fuzz targets: the application, silent messages, a storage
// ceiling, a target that takes every series, and a memory unit holding the input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/devices_memory.h"
#include "base/memory.h"
#include "base/messages.h"
#include "datafiles/reader.h"
#include "framework/application.h"

namespace fuzzdata {

class TakeAll : public zota::EDataTarget {
 public:
  zota::LOGICAL SeriesCheck(zota::VARIABLEINFO*, const char*) override { return TRUE; }
  void Dispose(long entry, zota::VARIABLEINFO* info) override { sum += info->value; }
  double sum = 0;
};

inline void Initialize() {
  new zota::EApplication();  // lives as long as the process, as in the programs
  zota::EMemoryManager::SetByteLimit(uint64_t(1) << 30);
  zota::errorHandling = 2;
}

// Runs a reader over the bytes; numbered errors are expected outcomes.
template <typename Setup>
void Run(zota::EBaseRead& reader, const uint8_t* data, size_t size, Setup setup) {
  zota::MEMORYUNIT unit("FUZZ");
  unit.Write(data, 1, size);
  unit.Rewind();
  reader.SetUnit(&unit);
  setup(reader);
  TakeAll target;
  try {
    reader.Process(&target);
  } catch (int) {
  }
}

}  // namespace fuzzdata
