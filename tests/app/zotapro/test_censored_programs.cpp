// LDV and PRJ in programs run through "zotapro RUN": a censored fit and its projection end
// cleanly with their report, and a projection with no regression ends on its message.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "base/io_test_support.h"

namespace zota {
namespace {

struct Outcome {
  int status = -1;
  std::string listing, err;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Outcome RunProgram(const std::string& text) {
  testing::ScratchFolder folder;
  folder.Write("prog.zpf", text);
  const std::string command = "cd '" + folder.Path() + "' && '" ZOTA_BINARY_DIR
                              "/bin/zotapro' RUN prog.zpf > run.out 2> run.err";
  const int raw = std::system(command.c_str());
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.listing = ReadFile(folder.File("prog.lst"));
  o.err = ReadFile(folder.File("run.err"));
  return o;
}

TEST(CensoredPrograms, CensoredFitAndProjection) {
  const Outcome o = RunProgram(
      "allocate 12\n"
      "compute vy = ||0,0,1.5,0,2.2,3.1,0,4.0,5.2,0,6.1,7.3||\n"
      "set x = t\nset y = vy(t)\n"
      "ldv(cen=low,low=0.0) y\n# constant x\n"
      "prj(cdf=p,atm) fit\ndisplay %converged %prjfit\n");
  EXPECT_EQ(o.status, 0) << o.listing << o.err;
  for (const char* part : {"ML-Censored Below - Zezorotion by Newton-Raphson", "SIGMA",
                           "Log Likelihood", "display %converged %prjfit\n1 "})
    EXPECT_NE(o.listing.find(part), std::string::npos) << part << "\n" << o.listing;
  EXPECT_EQ(o.listing.find("##"), std::string::npos) << o.listing;
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

TEST(CensoredPrograms, ProjectionWithoutRegression) {
  const Outcome o = RunProgram("allocate 5\nset x = t\nprj fit\n");
  EXPECT_EQ(o.status, 1) << o.listing << o.err;
  EXPECT_NE(o.listing.find("## No regression to use"), std::string::npos) << o.listing;
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

}  // namespace
}  // namespace zota
