// INPUT, READ and ENTER in batch runs: values that follow the instruction in the program,
// rows of a file into arrays, the end of the data with and without STA, and the cards.
#include <gtest/gtest.h>

#include <string>

#include "data_program_support.h"

namespace zota {
namespace {

using testing::RunDataProgram;
using testing::ScratchFolder;

struct Case {
  const char* what;
  const char* program;
  int status;
  const char* holds;
};

TEST(InputPrograms, FillVariablesAndArrays) {
  ScratchFolder folder;
  folder.Write("m.txt", "1 2 3\n4 5 6\n");
  folder.Write("one.txt", "1 2 3 4 5 6\n");
  folder.Write("m.csv", "1,2,3\n4,5,6\n");
  const Case cases[] = {
      {"values on the lines after INPUT", "COMPUTE A=0.0,N=0\nINPUT A N\n1.5\n7\nDISPLAY A N\n", 0, "\n1.50000 7\n"},
      {"a line of five into a varying vector",
       "DECLARE VECTOR V\nINPUT(VAR) V\n1 2 3 4 5\nDISPLAY %ROWS(V) V(5)\n", 0, "\n5 5.00000\n"},
      {"an empty line gives no elements", "DECLARE VECTOR V(3)\nINPUT(VAR) V\n\nDISPLAY %ROWS(V)\n",
       0, "\n0\n"},
      {"two rows into a 2x3 matrix", "DECLARE RECT R(2,3)\nOPEN DATA m.txt\nREAD R\nDISPLAY R(2,1)\n",
       0, "\n4.00000\n"},
      {"the same six values on one line",
       "DECLARE RECT R(2,3)\nOPEN DATA one.txt\nREAD R\nDISPLAY R(2,1)\n", 0, "\n4.00000\n"},
      {"cells of a delimited file",
       "DECLARE RECT R(2,3)\nOPEN DATA m.csv\nREAD(FORMAT=CSV) R\nDISPLAY R(2,3)\n", 0, "\n6.00000\n"},
      {"binary values fill an array in storage order",
       "ALLOCATE 4\nSET A = T*1.25\nOPEN COPY b.bin\nCOPY(FORMAT=BIN) 1 4 A\nCLOSE COPY\n"
       "DECLARE RECT R(2,2)\nOPEN DATA b.bin\nREAD(FORMAT=BIN) R\nDISPLAY R(2,1) R(1,2)\n",
       0, "\n2.50000 3.75000\n"},
      {"a 3x3 symmetric matrix takes six values from the card",
       "DECLARE SYMMETRIC S(3,3)\nENTER S\n# 1 2 3 4 5 6\nDISPLAY S(3,2)\n", 0, "\n5.00000\n"},
      {"scalars from the card", "COMPUTE A=0.0,N=0\nENTER A N\n# 2.5 9\nDISPLAY A N\n", 0,
       "\n2.50000 9\n"},
      {"a varying vector from the card",
       "DECLARE VECTOR V\nENTER(VAR,ENT=K) V\n# 4 5 6 7\nDISPLAY K V(4)\n", 0, "\n4 7.00000\n"},
  };
  for (const Case& c : cases) {
    const auto run = RunDataProgram(folder, c.program);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.listing;
    EXPECT_NE(run.listing.find(c.holds), std::string::npos) << c.what << "\n" << run.listing;
  }
}

TEST(InputPrograms, EndOfData) {
  ScratchFolder folder;
  folder.Write("m.txt", "1 2\n");
  const Case cases[] = {
      {"STA reports the end of the data quietly",
       "COMPUTE A=0.0\nOPEN DATA m.txt\nREAD A\nCOMPUTE ST = 5\nREAD(STA=ST) A\nDISPLAY \"STA\" ST\n", 0,
       "\nSTA 0\n"},
      {"without STA the end of the data is an error",
       "COMPUTE A=0.0\nOPEN DATA m.txt\nREAD A\nREAD A\nDISPLAY \"NOT REACHED\"\n", 1,
       "The data ended before value 0"},
      // The data end at the next instruction, which still runs.
      {"INPUT stops at the program's next line",
       "COMPUTE A=0.0,B=0.0,C=0.0,ST=5\nINPUT(STA=ST) A B C\n1 2\nDISPLAY \"STA\" ST A B\n", 0, "\nSTA 0 1.00000 2.00000\n"},
      {"a vector stops at the end of the program",
       "DECLARE VECTOR V\nINPUT(VAR) V\n", 0, ""},
  };
  for (const Case& c : cases) {
    const auto run = RunDataProgram(folder, c.program);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.listing;
    EXPECT_NE(run.listing.find(c.holds), std::string::npos) << c.what << "\n" << run.listing;
    if (c.status == 1) EXPECT_EQ(run.listing.find("NOT REACHED\n"), std::string::npos) << run.listing;
  }
}

TEST(InputPrograms, Refusals) {
  ScratchFolder folder;
  const Case cases[] = {
      {"a format READ cannot read", "COMPUTE A=0.0\nREAD(FORMAT=DBF) A\n", 1, "Unknown or unsupported format DBF"},
      {"VAR needs one vector", "COMPUTE A = 1.0\nINPUT(VAR) A\n1\n", 1,
       "Reading with VARYING needs a single vector"},
      {"ENTER mixes an array and a scalar",
       "DECLARE VECTOR V(2)\nCOMPUTE A = 1.0\nENTER V A\n# 1 2 3\n", 1,
       "ENTER cannot mix arrays"},
      {"an array without dimensions", "DECLARE RECT R\nENTER R\n# 1\n", 1, "has not been dimensioned"},
  };
  for (const Case& c : cases) {
    const auto run = RunDataProgram(folder, c.program);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.listing;
    EXPECT_NE(run.listing.find(c.holds), std::string::npos) << c.what << "\n" << run.listing;
  }
}

}  // namespace
}  // namespace zota
