// Formulas and equations in programs run through "zotapro RUN": definitions inside blocks
// and procedures, F(t) in expressions, and the listings DISPLAY prints.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/io_test_support.h"

namespace zota {
namespace {

struct Outcome {
  int status = -1;
  std::string listing;
  std::string err;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Outcome Run(const std::string& program) {
  testing::ScratchFolder folder;
  folder.Write("prog.zpf", program);
  const std::string command = "cd '" + folder.Path() + "' && '" ZOTA_BINARY_DIR
                              "/bin/zotapro' RUN prog.zpf > run.out 2> run.err";
  const int raw = std::system(command.c_str());
  Outcome o;
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.listing = ReadAll(folder.File("prog.lst"));
  o.err = ReadAll(folder.File("run.err"));
  return o;
}

struct Case {
  const char* what;
  std::string program;
  int status;
  std::vector<const char*> holds;
};

void Check(const Case& c) {
  SCOPED_TRACE(c.what);
  const Outcome o = Run(c.program);
  EXPECT_EQ(o.status, c.status) << o.listing << o.err;
  for (const char* part : c.holds) {
    EXPECT_NE(o.listing.find(part), std::string::npos) << part << "\n" << o.listing;
  }
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

constexpr char kSeries[] =
    "ALLOCATE 2 10\nEQV 1 2\nX Y\nDO I = 1, 10\nCOMPUTE X(I) = I*1.0\nEND DO\n";

TEST(FormulaPrograms, DefinitionsInBlocksAndProcedures) {
  const std::string series = kSeries;
  const Case cases[] = {
      {"a definition compiled in a loop takes each pass's & value",
       (series + "DECLARE FRML F\nDO K = 1, 2\nFRML F = K*X + &K\nDISPLAY \"K\" K F(3)\nEND DO\n"),
       0, {"K 1 4.00000", "K 2 8.00000"}},
      {"a formula defined in a procedure is used after it",
       (series + "DECLARE FRML G\nPROCEDURE DEF\nFRML G Y = X{1} - 1\nEND\n@DEF\n"
                 "DISPLAY \"G\" G(5) G(1)\n"),
       0, {"G 3.00000 NA"}},
      {"a formula evaluated over a loop",
       (series + "DECLARE FRML H\nFRML H = 2*X - X{2}\nCOMPUTE S = 0.0\n"
                 "DO T = 3, 10\nCOMPUTE S = S + H(T)\nEND DO\nDISPLAY \"S\" S\n"),
       0, {"S 68.00000"}},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace
}  // namespace zota
