// Fuzz target of the project file reader: any bytes read as a project archive must give its
// directory and listed members or a refusal with a reason, never a crash, a read outside the
// archive or memory beyond what its bytes name.
#include <cstddef>
#include <cstdint>
#include <string>

#include "datafiles/containers/json_zip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Json::Value directory;
  std::string why;
  size_t bytes = 0;
  const int status = zota::ReadProjectArchive(
      std::string(reinterpret_cast<const char*>(data), size), "ZPFZDirectory", directory,
      [&](const Json::Value& entry, const std::string& member) {
        bytes += member.size() + (entry.isObject() ? entry.size() : 0);
      },
      why);
  // A refusal always says why.
  if (status != zota::JSONZip::kRead && why.empty()) __builtin_trap();
  return bytes == 1 ? 1 : 0;
}
