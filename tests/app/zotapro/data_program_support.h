// Runs data programs as "zotapro RUN" does, from a scratch folder that holds their files.
#pragma once

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/io_test_support.h"
#include "tests/test_paths.h"

namespace zota::testing {

struct DataRun {
  int status = -1;
  std::string listing;
};

// Runs the program in the folder; its exit status and listing.
inline DataRun RunDataProgram(const ScratchFolder& folder, const std::string& text) {
  folder.Write("prog.zpf", text);
  const std::string command = "cd '" + folder.Path() + "' && '" + zota::TestBinaryDir() +
                              "/bin/zotapro' RUN prog.zpf > run.out 2> run.err";
  const int raw = std::system(command.c_str());
  DataRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.listing = ScratchFolder::Read(folder.File("prog.lst"));
  return run;
}

// A program, the exit status it must end with and a text its listing must hold.
struct DataCase {
  std::string program;
  int status;
  const char* holds;
};

// Runs each case in the folder and checks its status and listing.
inline void CheckAll(const ScratchFolder& folder, const DataCase* cases, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const DataRun run = RunDataProgram(folder, cases[i].program);
    EXPECT_EQ(run.status, cases[i].status) << cases[i].program << "\n" << run.listing;
    EXPECT_NE(run.listing.find(cases[i].holds), std::string::npos)
        << cases[i].program << "\n" << run.listing;
  }
}

inline size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace zota::testing
