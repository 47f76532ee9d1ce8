// The key of the online economic-data service. It is a secret of the user's: there is no
// built-in value; it comes from the preference "FRED" or, for batch runs, the environment
// variable ZOTA_FRED_KEY, and is never written to a listing or a log. Requests made with
// an empty key fail with the service's own message.
#pragma once

#include <string>

namespace zota {

constexpr size_t kFREDKeyLength = 255;

// The key, or an empty text when none was set.
std::string FREDKey();
// Sets the key (the Preferences dialog, the stored preference "FRED"). A key longer than
// 255 characters is refused (FALSE), never cut.
bool SetFREDKey(const std::string& key);

}  // namespace zota
