// REPORT in programs: where values, arrays and the last regression's coefficients go (seen
// through %REPORTROW, %REPORTCOL and the table's text), formats and tags, sorting, and
// export that reads back.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "reports/regression_info.h"
#include "tests/language/interpreter/batch_file_fixture.h"

namespace zota {
namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

class ReportInstructionTest : public testing::BatchFileTest {
 protected:
  // What the program wrote to the unit L, and the values it displayed there.
  std::string Listed(const std::string& program) {
    const std::string out = folder_.File("out.txt");
    std::filesystem::remove(out);
    EXPECT_EQ(Run("OPEN L " + out + "\n" + program + "CLOSE L\n"), 0) << program << shown;
    return Bytes(out);
  }
};

TEST_F(ReportInstructionTest, WhereValuesGo) {
  const struct {
    const char* program;
    const char* shown;  // DISPLAY(UNIT=L) of the four variables after it
  } cases[] = {
      // Three values: a new row, consecutive columns one right of the last start.
      {"REPORT 1 2 3\n", "1 5 0 0"},
      {"REPORT 1 2 3\nREPORT 4\n", "2 4 0 0"},
      // Down a column.
      {"COMPUTE V=||1.0,2.0,3.0,4.0,5.0||\nREPORT(FILL=COL) V\n", "6 2 0 0"},
      // A 2x3 matrix: the next value goes three columns further right.
      {"DECLARE RECT M(2,3)\nCOMPUTE M=%CONST(1.0)\nREPORT M\n", "1 5 0 0"},
      // A symmetric matrix places its lower triangle.
      {"DECLARE SYMM S(3,3)\nCOMPUTE S=%CONST(2.0)\nREPORT S\n", "1 5 0 0"},
      // The row found by its label, or added with it.
      {"REPORT(ACT=DEF,VLA=||\"a\",\"b\"||)\nREPORT(ROW=FIND,STR=\"b\") 1\n", "2 4 0 0"},
      {"REPORT(ACT=DEF)\nREPORT(ROW=FIND,STR=\"new\") 1\n", "1 3 0 0"},
      // Without values the cell chosen is restyled; the variables name it.
      {"REPORT 1\nREPORT(ATR=1,ATC=2)\n", "1 2 0 0"},
      {"REPORT 5 9 7\nREPORT(ACT=FORMAT,TAG=MAX)\n", "1 5 1 3"},
      {"REPORT 5 9 7\nREPORT(ACT=FORMAT,TAG=MIN)\n", "1 5 1 2"},
  };
  for (const auto& c : cases) {
    const std::string listed =
        Listed(std::string("REPORT(ACT=DEF)\n") + c.program +
               "DISPLAY(UNIT=L) %REPORTROW %REPORTCOL %REPORTTAGROW %REPORTTAGCOL\n");
    EXPECT_EQ(listed, std::string(c.shown) + "\n") << c.program;
  }
}

TEST_F(ReportInstructionTest, TextFormatsAndSort) {
  const std::string listed = Listed(
      "REPORT(ACT=DEF,HLA=||\"name\",\"value\"||)\n"
      "REPORT(ATR=1,ATC=1) \"b\" 2.5\nREPORT(ATR=2,ATC=1) \"a\" 1.25\nREPORT(ATR=3,ATC=1) \"c\" 3.0\n"
      "REPORT(ACT=FORMAT,ATR=1,TOR=2,ATC=2,TOC=2,SPE=ONE)\n"
      "REPORT(ACT=FORMAT,ATR=3,TOR=3,ATC=2,TOC=2,SPE=PAR,PIC=\"*.##\")\n"
      "REPORT(ACT=SHOW,UNIT=L)\n"
      "REPORT(ACT=SORT,BYC=2,ATR=1,TOR=2)\nREPORT(ACT=SHOW,UNIT=L)\n");
  EXPECT_NE(listed.find("b     2.50*\na     1.25*\nc    (3.00)\n"), std::string::npos) << listed;
  EXPECT_NE(listed.find("(3.00)"), std::string::npos) << listed;
  EXPECT_NE(listed.find("value"), std::string::npos) << listed;
  // After the sort the row of 1.25 comes first; the third row stays where it was.
  EXPECT_NE(listed.find("a     1.25*\nb     2.50*\nc    (3.00)\n"), std::string::npos) << listed;
}

TEST_F(ReportInstructionTest, ExportReadsBack) {
  const std::string csv = folder_.File("r.csv");
  ASSERT_EQ(Run("REPORT(ACT=DEF)\nREPORT(ATC=1) \"x\" 0.1 2\nOPEN COPY " + csv +
                "\nREPORT(ACT=SHOW,FORMAT=CSV)\nCLOSE COPY\n"),
            0)
      << shown;
  const std::string text = Bytes(csv);
  EXPECT_NE(text.find("x"), std::string::npos) << text;
  EXPECT_NE(text.find("0.1"), std::string::npos) << text;
  EXPECT_NE(text.find("2"), std::string::npos) << text;
}

// The last regression as the regression instructions leave it: two regressors with their
// labels, coefficients, standard errors and t-statistics.
class ReportRegression : public ReportInstructionTest {
 protected:
  void SetUp() override {
    ReportInstructionTest::SetUp();
    std::strcpy(labels_[0], "Constant");
    std::strcpy(labels_[1], "X");
    REGRESSIONINFO& r = REGRESSIONINFO::Saved();
    r.KindFlags = kRegHasArrays;
    r.NReg = 2;
    r.Labels = labels_;
    r.Coefficients = coefficients_;
    r.StdErrors = errors_;
    r.TStats = tstats_;
    REGRESSIONINFO::HaveSaved() = 1;
  }
  void TearDown() override {
    REGRESSIONINFO::Saved() = REGRESSIONINFO();
    REGRESSIONINFO::HaveSaved() = 0;
    ReportInstructionTest::TearDown();
  }
  REGLABEL labels_[2] = {};
  double coefficients_[2] = {1.5, -2.25};
  double errors_[2] = {0.5, 0.75};
  double tstats_[2] = {3.0, -3.0};
};

TEST_F(ReportRegression, PlacesCoefficientsBelowEachOther) {
  const struct {
    const char* options;
    const char* where;       // %REPORTROW %REPORTCOL
    const char* present[3];  // texts the table holds
    const char* absent;
  } cases[] = {
      {"", "5 2", {"1.5", "(0.50)", "(0.75)"}, "(3"},
      {",EXT=TST", "4 2", {"1.50", "(3", "(-3"}, "(0.5"},
      {",EXT=BOTH", "6 2", {"(0.50)", "(3", "(-3"}, nullptr},
      {",EXT=NEI", "3 2", {"1.5", "-2.25", nullptr}, "(0.5"},
  };
  for (const auto& c : cases) {
    const std::string listed = Listed(std::string("REPORT(ACT=DEF)\nREPORT(REG") + c.options +
                                      ")\nDISPLAY(UNIT=L) %REPORTROW %REPORTCOL\n"
                                      "REPORT(ACT=SHOW,UNIT=L)\n");
    EXPECT_EQ(listed.substr(0, listed.find('\n')), c.where) << c.options << "\n" << listed;
    for (const char* part : c.present) {
      if (part != nullptr) {
        EXPECT_NE(listed.find(part), std::string::npos) << c.options << part << "\n" << listed;
      }
    }
    if (c.absent != nullptr) {
      EXPECT_EQ(listed.find(c.absent), std::string::npos) << c.options << "\n" << listed;
    }
    EXPECT_NE(listed.find("Constant"), std::string::npos) << listed;
  }
}

TEST_F(ReportRegression, RowsByNameOrByPosition) {
  // By name: a second column lines up with the labels already there.
  std::string listed = Listed("REPORT(ACT=DEF)\nREPORT(REG)\nREPORT(REG,EXT=NEI)\n"
                              "DISPLAY(UNIT=L) %REPORTROW %REPORTCOL\n");
  EXPECT_EQ(listed, "4 3\n");
  // By position from row 3: blocks of two rows from there.
  listed = Listed("REPORT(ACT=DEF)\nREPORT(ATR=1,ATC=1) \"top\"\nREPORT(ATR=2,ATC=1) \"mid\"\n"
                  "REPORT(REG,ARR=POS,ATR=3)\nDISPLAY(UNIT=L) %REPORTROW %REPORTCOL\n"
                  "REPORT(ACT=SHOW,UNIT=L)\n");
  EXPECT_EQ(listed.substr(0, listed.find('\n')), "7 2") << listed;
  // Without a saved regression that has its arrays: 1401.
  REGRESSIONINFO::HaveSaved() = 0;
  EXPECT_EQ(Run("REPORT(REG)\n"), 1401);
}

}  // namespace
}  // namespace zota
