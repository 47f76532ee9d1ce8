// The service key, held once for the program: the interface thread sets it, the interpreter
// reads it, so it is guarded.
#include "datafiles/fred_key.h"

#include <cstdlib>
#include <mutex>

namespace zota {

namespace {

std::mutex keyLock;

std::string& Key() {
  // Read from the environment the first time it is needed; preferences set it afterwards.
  static std::string key = [] {
    const char* given = std::getenv("ZOTA_FRED_KEY");
    std::string k = given != nullptr ? given : "";
    return k.size() <= kFREDKeyLength ? k : std::string();
  }();
  return key;
}

}  // namespace

std::string FREDKey() {
  std::lock_guard<std::mutex> hold(keyLock);
  return Key();
}

bool SetFREDKey(const std::string& key) {
  if (key.size() > kFREDKeyLength) return false;
  std::lock_guard<std::mutex> hold(keyLock);
  Key() = key;
  return true;
}

}  // namespace zota
