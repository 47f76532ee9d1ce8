// A locale whose numbers use a decimal comma, for tests that a library setting the process
// locale (as a graphical toolkit does at start) leaves numbers alone. Where the system has
// not generated it, it is generated once per test program into a scratch folder, which
// LOCPATH names only while a test uses the locale (programs the other tests start must not
// inherit it).
#pragma once

#include <locale.h>
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "base/io_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace zota::testing {

constexpr const char* kCommaLocale = "de_DE.UTF-8";

// The C library keeps the search path LOCPATH names in storage it never frees: a locale
// opened through it is no leak of the program's.
class LocaleLeaksIgnored {
 public:
#if defined(__SANITIZE_ADDRESS__)
  LocaleLeaksIgnored() { __lsan_disable(); }
  ~LocaleLeaksIgnored() { __lsan_enable(); }
#endif
};

// Sets an environment variable while it lives, then puts back what was there.
class EnvironmentSetting {
 public:
  EnvironmentSetting(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (!value.empty()) setenv(name, value.c_str(), 1);
  }
  ~EnvironmentSetting() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentSetting(const EnvironmentSetting&) = delete;
  EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// The folder LOCPATH is to name for the locale ("" when the system has it); why it cannot be
// had in the second.
struct CommaLocaleSource {
  std::string path;
  std::string unavailable;
};

inline const CommaLocaleSource& CommaLocale() {
  static const CommaLocaleSource source = [] {
    const LocaleLeaksIgnored ignored;
    CommaLocaleSource s;
    if (locale_t probe = newlocale(LC_ALL_MASK, kCommaLocale, locale_t(0))) {
      freelocale(probe);
      return s;
    }
    static ScratchFolder folder;  // lives to the end of the test program
    const std::string command = "localedef -i de_DE -f UTF-8 '" + folder.File(kCommaLocale) +
                                "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      s.unavailable = std::string("the locale ") + kCommaLocale + " is not installed and "
                      "localedef could not generate it (install the Debian package locales)";
      return s;
    }
    s.path = folder.Path();
    const EnvironmentSetting locpath("LOCPATH", s.path);
    if (locale_t probe = newlocale(LC_ALL_MASK, kCommaLocale, locale_t(0))) {
      freelocale(probe);
    } else {
      s.unavailable = std::string("the generated locale ") + kCommaLocale + " cannot be opened";
    }
    return s;
  }();
  return source;
}

// Empty when the locale can be used; else why not.
inline std::string CommaLocaleUnavailable() { return CommaLocale().unavailable; }

// The environment of a program started under the comma locale: LC_ALL and, when the locale
// was generated here, LOCPATH, while it lives.
class CommaLocaleEnvironment {
 public:
  CommaLocaleEnvironment() : locpath_("LOCPATH", CommaLocale().path), all_("LC_ALL", kCommaLocale) {}

 private:
  EnvironmentSetting locpath_;
  EnvironmentSetting all_;
};

// The process in the comma locale while it lives, as a toolkit would set it; "C" after.
class CommaLocaleScope {
 public:
  CommaLocaleScope() {
    const LocaleLeaksIgnored ignored;
    const EnvironmentSetting locpath("LOCPATH", CommaLocale().path);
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
