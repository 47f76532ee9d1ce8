// A locale whose numbers use a decimal comma, for tests that a library setting the process
// locale (as a graphical toolkit does at start) leaves numbers alone. Where the system has
// not generated it, it is generated once per test program into a scratch folder that
// LOCPATH then names (the locales package's sources are needed for that).
#pragma once

#include <locale.h>
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "base/io_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace zota::testing {

// The C library keeps the search path LOCPATH names in storage it never frees: a locale
// opened through it is no leak of the program's.
class LocaleLeaksIgnored {
 public:
#if defined(__SANITIZE_ADDRESS__)
  LocaleLeaksIgnored() { __lsan_disable(); }
  ~LocaleLeaksIgnored() { __lsan_enable(); }
#endif
};

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Empty when the locale can be set (LOCPATH is set when it had to be generated); else why not.
inline std::string CommaLocaleUnavailable() {
  static const std::string why = [] {
    const LocaleLeaksIgnored ignored;
    if (locale_t probe = newlocale(LC_ALL_MASK, kCommaLocale, locale_t(0))) {
      freelocale(probe);
      return std::string();
    }
    static ScratchFolder folder;  // lives to the end of the test program
    const std::string command = "localedef -i de_DE -f UTF-8 '" + folder.File(kCommaLocale) +
                                "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      return std::string("the locale ") + kCommaLocale + " is not installed and localedef could "
             "not generate it (install the Debian package locales)";
    }
    setenv("LOCPATH", folder.Path().c_str(), 1);
    if (locale_t probe = newlocale(LC_ALL_MASK, kCommaLocale, locale_t(0))) {
      freelocale(probe);
      return std::string();
    }
    return std::string("the generated locale ") + kCommaLocale + " cannot be opened";
  }();
  return why;
}

// The process in the comma locale while it lives, as a toolkit would set it; "C" after.
class CommaLocaleScope {
 public:
  CommaLocaleScope() {
    const LocaleLeaksIgnored ignored;
    setlocale(LC_ALL, kCommaLocale);
  }
  ~CommaLocaleScope() {
    const LocaleLeaksIgnored ignored;
    setlocale(LC_ALL, "C");
  }
  CommaLocaleScope(const CommaLocaleScope&) = delete;
  CommaLocaleScope& operator=(const CommaLocaleScope&) = delete;
};

}  // namespace zota::testing
