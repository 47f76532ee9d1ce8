// The message for a format whose library, opened on first use, is not installed.
#pragma once

namespace zota {

// Raises "FORMAT=<format> without <library> is not available in this version".
[[noreturn]] void LibraryMissing(const char* format, const char* library);

}  // namespace zota
