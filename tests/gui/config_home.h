// The configuration home of a test: a folder of its own while it lives, the preferences store
// read from it; the home before it, and the store read from there, given back at the end.
#pragma once

#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "base/preferences.h"

namespace zota::testing {

class ConfigHome {
 public:
  ConfigHome() {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    hadOld_ = old != nullptr;
    if (hadOld_) saved_ = old;
    setenv("XDG_CONFIG_HOME", folder_.path().toUtf8().constData(), 1);
    PreferencesReload();
  }
  ~ConfigHome() {
    if (hadOld_) setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    PreferencesReload();
  }
  ConfigHome(const ConfigHome&) = delete;
  ConfigHome& operator=(const ConfigHome&) = delete;
  std::string Path() const { return folder_.path().toStdString(); }

 private:
  QTemporaryDir folder_;
  std::string saved_;
  bool hadOld_ = false;
};

}  // namespace zota::testing
