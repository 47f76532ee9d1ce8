// Where a test program finds the tree it was built from, found when it runs: nothing of the
// clone's folder is compiled in, so a clone in another folder reuses the compiler cache's
// objects. The build folder is the nearest folder above the running program that holds
// CMakeCache.txt; the source folder is the one that cache names. ctest and a program run by
// hand from anywhere find the same folders.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zota {

namespace test_paths_detail {

inline std::filesystem::path BuildFolder() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  for (std::filesystem::path dir = program.parent_path(); !error && !dir.empty();
       dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / "CMakeCache.txt")) return dir;
    if (dir == dir.root_path()) break;
  }
  std::fprintf(stderr, "%s: no CMakeCache.txt above the program: run it from its build tree\n",
               program.c_str());
  std::abort();
}

inline std::string SourceFolder(const std::filesystem::path& build) {
  std::ifstream cache(build / "CMakeCache.txt");
  const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  for (std::string line; std::getline(cache, line);) {
    if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
  }
  std::fprintf(stderr, "%s/CMakeCache.txt names no source folder\n", build.c_str());
  std::abort();
}

}  // namespace test_paths_detail

// The build folder (bin/zotapro, share/zota, the tests' scratch folders).
inline const std::string& TestBinaryDir() {
  static const std::string dir = test_paths_detail::BuildFolder().string();
  return dir;
}

// The source folder the build folder was configured from.
inline const std::string& TestSourceDir() {
  static const std::string dir = test_paths_detail::SourceFolder(TestBinaryDir());
  return dir;
}

// The committed fixtures under tests/data.
inline const std::string& TestDataDir() {
  static const std::string dir = TestSourceDir() + "/tests/data";
  return dir;
}

// The installed tree's resources as the build lays them out (the message file, procedures).
inline const std::string& TestResourceDir() {
  static const std::string dir = TestBinaryDir() + "/share/zota";
  return dir;
}

// The stand-in GUI modules, each in a folder of its own.
inline const std::string& TestModulesDir() {
  static const std::string dir = TestBinaryDir() + "/test_modules";
  return dir;
}

}  // namespace zota
