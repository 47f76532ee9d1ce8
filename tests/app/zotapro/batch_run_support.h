// Running a program as a user does, "zotapro RUN file" in a scratch folder, and what the
// run left: its exit status, the listing beside the program, standard output and error.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/io_test_support.h"
#include "tests/test_paths.h"

namespace zota::testing {

struct BatchOutcome {
  int status = -1;
  std::string listing, out, err;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Writes the program at path (relative to the folder) and runs it from the folder.
inline BatchOutcome RunBatchProgram(const ScratchFolder& folder, const std::string& text,
                                    const std::string& path = "prog.zpf") {
  std::filesystem::create_directories(std::filesystem::path(folder.File(path)).parent_path());
  folder.Write(path, text);
  const std::string command = "cd '" + folder.Path() + "' && '" + zota::TestBinaryDir() +
                              "/bin/zotapro' RUN " + path + " > run.out 2> run.err";
  const int raw = std::system(command.c_str());
  BatchOutcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.listing = ReadWholeFile(folder.File(path.substr(0, path.rfind('.')) + ".lst"));
  o.out = ReadWholeFile(folder.File("run.out"));
  o.err = ReadWholeFile(folder.File("run.err"));
  return o;
}

// The same in a scratch folder of its own.
inline BatchOutcome RunBatchProgram(const std::string& text) {
  ScratchFolder folder;
  return RunBatchProgram(folder, text);
}

// A program run as a user runs it, the exit status it must end with and texts its listing
// must hold; no sanitizer may speak.
struct BatchCase {
  const char* what;
  std::string program;
  int status;
  std::vector<const char*> holds;
};

inline void CheckBatchCase(const BatchCase& c) {
  SCOPED_TRACE(c.what);
  const BatchOutcome o = RunBatchProgram(c.program);
  EXPECT_EQ(o.status, c.status) << o.listing << o.err;
  for (const char* part : c.holds)
    EXPECT_NE(o.listing.find(part), std::string::npos) << part << "\n" << o.listing;
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

}  // namespace zota::testing
