// The key of the online economic-data service. It is a secret of the user's: there is no
// built-in value; it is the preference "FRED" (the preferences file, owner-only) or, for
// batch runs, the environment variable ZOTA_FRED_KEY, which overrides it. It is never
// written to a listing, a message or a log. With no key set no request is sent: each series
// asked for is reported not found, after one line saying where the key is set.
#pragma once

#include <string>

namespace zota {

constexpr size_t kFREDKeyLength = 255;

// The key, or an empty text when none was set.
std::string FREDKey();
// Sets the key in the program's preferences (the Preferences dialog); it reaches the file
// when the preferences are written back. A key longer than 255 characters is refused
// (FALSE), never cut.
bool SetFREDKey(const std::string& key);

}  // namespace zota
