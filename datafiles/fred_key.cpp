// The service key: the environment's for a batch run, else the preference.
#include "datafiles/fred_key.h"

#include <cstdlib>

#include "base/preferences.h"

namespace zota {

std::string FREDKey() {
  if (const char* given = std::getenv("ZOTA_FRED_KEY"); given != nullptr && given[0] != '\0')
    return given;
  return PreferenceGet("FRED").value_or(std::string());
}

bool SetFREDKey(const std::string& key) {
  if (key.size() > kFREDKeyLength) return false;
  return PreferenceSet("FRED", key);
}

}  // namespace zota
