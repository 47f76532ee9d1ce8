// The message for a format whose library is not installed.
#include "datafiles/library_missing.h"

#include <string>

#include "base/messages.h"

namespace zota {

void LibraryMissing(const char* format, const char* library) {
  const std::string what = std::string("FORMAT=") + format + " without " + library;
  error(msg::kNotAvailable, what.c_str());
}

}  // namespace zota
