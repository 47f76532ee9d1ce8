// Defaults of the online preferences (see online_settings.h).
#include "online/online_settings.h"

#include <cstring>

#include "base/preferences.h"
#include "platform/resources.h"

namespace zota {

// Looks the key up in the preferences first and treats an empty value like an absent one, so the
// built-in defaults cover both; other keys give the empty text.
std::string OnlineSetting(const char* key) {
  if (std::optional<std::string> value = PreferenceGet(key); value.has_value() && !value->empty())
    return *value;
  if (std::strcmp(key, kFREDBaseKey) == 0) return "https://api.stlouisfed.org";
  if (std::strcmp(key, kOECDBaseKey) == 0) return "https://sdmx.oecd.org";
  if (std::strcmp(key, kDownloadBaseKey) == 0) return "file://" + ResourcePath() + "/oecd";
  return {};
}

}  // namespace zota
