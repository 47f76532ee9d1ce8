// Test support for the online clients: the fixture server (tests/online/fixture_server.py)
// run as a child process on 127.0.0.1, and a scratch home for a run: XDG folders of its own
// and a preferences file written as the program writes it.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/io_test_support.h"
#include "base/preferences.h"
#include "tests/test_paths.h"

extern char** environ;

namespace zota::testing {

inline const std::string kFixtures = zota::TestSourceDir() + "/tests/online/fixtures";

// The server, given its routes (see fixture_server.py), in a folder of its own; stopped
// (by its process id) when the object goes.
class FixtureServer {
 public:
  explicit FixtureServer(const std::string& routes, bool tls = false) {
    folder_.Write("routes.txt", routes);
    std::vector<std::string> args = {ZOTA_PYTHON, zota::TestSourceDir() + "/tests/online/fixture_server.py",
                                     "--routes", folder_.File("routes.txt"), "--root", kFixtures,
                                     "--port-file", folder_.File("port"), "--log", folder_.File("log"),
                                     "--lifetime", "300"};
    if (tls) args.push_back("--tls");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pid_ > 0 && port_ == 0 && std::chrono::steady_clock::now() < until) {
      std::ifstream in(folder_.File("port"));
      if (!(in >> port_)) {
        port_ = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
  }
  ~FixtureServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  FixtureServer(const FixtureServer&) = delete;
  FixtureServer& operator=(const FixtureServer&) = delete;

  bool Ready() const { return port_ != 0; }
  int Port() const { return port_; }
  std::string Base(bool tls = false) const {
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
  }
  // The certificate a TLS server made, for CAFILE.
  std::string Certificate() const { return folder_.File("server.pem"); }
  // The request lines received so far ("GET /path?query HTTP/1.1").
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream in(folder_.File("log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Waits until a request line holding text arrived; false after the time.
  bool WaitFor(const std::string& text, double seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      for (const std::string& line : Log())
        if (line.find(text) != std::string::npos) return true;
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

 private:
  ScratchFolder folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A home of the test's own for the scope: XDG_CONFIG_HOME and the other XDG folders in a
// scratch folder, no key in the environment, and the program's store read from there.
class ScratchHome {
 public:
  ScratchHome() {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR"}) {
      Keep(name);
      const std::string path = folder_.File(std::string(name).substr(4));
      std::filesystem::create_directories(path);
      setenv(name, path.c_str(), 1);
    }
    Keep("ZOTA_FRED_KEY");
    unsetenv("ZOTA_FRED_KEY");
    PreferencesReload();
  }
  ~ScratchHome() {
    for (const auto& [name, value] : kept_) {
      if (value.has_value()) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    PreferencesReload();
  }
  // Writes the preferences file as the program does (owner-only) and has the program's
  // store read it.
  void Preferences(const std::map<std::string, std::string>& values) const {
    PreferenceFile file;
    for (const auto& [key, value] : values) file.Set(key, value);
    ASSERT_TRUE(file.Write(ConfigFile()));
    PreferencesReload();
  }
  std::string ConfigFile() const { return folder_.File("CONFIG_HOME/zota/zotapro.conf"); }
  const ScratchFolder& Folder() const { return folder_; }

 private:
  void Keep(const char* name) {
    const char* value = std::getenv(name);
    kept_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
  }
  ScratchFolder folder_;
  std::map<std::string, std::optional<std::string>> kept_;
};

}  // namespace zota::testing
