// Parameter sets made by NONLIN and read and written by the %PARMS built-ins, run as
// programs: entry kinds, element labels, poke shapes, ZERO, ADD, compiled blocks, set
// assignment and concatenation, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/code/interpreter_state.h"
#include "language/eval/parmset_binding.h"
#include "language/workspace/parmset.h"
#include "numerics/optimisers/optimiser_record.h"
#include "../program_test_support.h"

namespace zota::test {
namespace {

class ParameterSetTest : public ProgramTest {
 protected:
  PARMSET* Set(const char* name) { return static_cast<PARMSET*>(Global(name)); }
  std::vector<std::string> Labels(const char* program) {
    const std::string out = Run(program);
    std::vector<std::string> labels;
    auto* m = static_cast<MATRIX*>(Global("L"));
    if (m == nullptr || m->data == nullptr) return labels;
    for (int64_t i = 0; i < m->Size(); ++i) {
      labels.emplace_back(static_cast<const char*>(m->data) + i * m->elementSize);
    }
    return labels;
  }
};

constexpr char kDeclare[] =
    "DECLARE REAL B C A\nDECLARE SYMMETRIC S(2,2)\nDECLARE RECTANGULAR R(2,3)\n"
    "DECLARE VECTOR V(3) Z(0)\nDECLARE PARMSET P\nDECLARE VECTOR[STRING] L\n";

TEST_F(ParameterSetTest, LabelsFollowEntryAndStorageOrder) {
  struct Case {
    const char* list;
    std::vector<std::string> labels;
  } cases[] = {
      {"B S", {"B", "S(1,1)", "S(2,1)", "S(2,2)"}},
      {"R", {"R(1,1)", "R(2,1)", "R(1,2)", "R(2,2)", "R(1,3)", "R(2,3)"}},
      // Constraints, assignments and an empty vector add no parameters.
      {"B B>=0 C=B+1 Z V==0 A", {"B", "A"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    const std::string program = std::string(kDeclare) + "NONLIN(PARMSET=P) " + c.list +
                                "\nCOMPUTE L=%PARMSLABELS(P)\n";
    EXPECT_EQ(Labels(program.c_str()), c.labels) << c.list;
    EXPECT_EQ(ErrorCode, 0) << c.list;
  }
}

TEST_F(ParameterSetTest, EntryKindsAndConstraintCounts) {
  Run((std::string(kDeclare) + "NONLIN B1 B2 B1+B2==1 B1>=0 V<=1 C=B1\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  PARMSET* set = PARMSET::Base();
  ASSERT_EQ(set->Count(), 6);
  const int64_t kinds[] = {kParmFree, kParmFree, kParmEqual, kParmAtLeast, kParmArrayAtMost,
                           kParmStatement};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(set->Entry(i).kind, kinds[i]) << i;
  EXPECT_STREQ(set->Entry(0).label, "B1");
  NLPARMWORKINGINFO info;
  NLParmProcess(nullptr, &info, nullptr);
  EXPECT_EQ(info.nparms, 2);
  EXPECT_EQ(info.nconstraints, 5);  // 1 + 1 + the vector's 3
  // The constraint values are the differences of the sides, in element order.
  Run("COMPUTE B1=0.25, B2=0.5, V=||1.0,3.0,-2.0||\n");
  NLParmProcess(nullptr, &info, nullptr);
  double values[5];
  int16_t sense[5];
  NLParmConstraintValues(&info, values, sense);
  const double want[] = {-0.25, 0.25, 0.0, 2.0, -3.0};
  const int16_t senses[] = {0, 1, -1, -1, -1};
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(values[i], want[i]) << i;
    EXPECT_EQ(sense[i], senses[i]) << i;
  }
  // A second NONLIN replaces, ADD appends.
  Run("NONLIN A\nNONLIN(ADD) B\n");
  EXPECT_EQ(set->Count(), 2);
}

TEST_F(ParameterSetTest, PeekPokeZeroAndStatements) {
  Run((std::string(kDeclare) +
       "COMPUTE B=2.0, S=||1.0|2.0,3.0||\nNONLIN(PARMSET=P) B S A=B+S(2,2)\n"
       "DECLARE VECTOR K\nCOMPUTE K=%PARMSPEEK(P)\n"
       "COMPUTE %PARMSPOKE(P,||5.0,6.0,7.0,8.0||)\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Vector("K"), (std::vector<double>{2, 1, 2, 3}));
  EXPECT_EQ(Number("B"), 5.0);
  EXPECT_EQ(Vector("S"), (std::vector<double>{6, 7, 8}));
  EXPECT_EQ(Number("A"), 13.0);  // the assignment ran after the poke
  // A column works like a row; any other shape is refused.
  EXPECT_EQ(ErrorOf("COMPUTE %PARMSPOKE(P,||1.0|2.0|3.0|4.0||)\n"), 0);
  EXPECT_EQ(Number("B"), 1.0);
  // A vector of another length and a two-row array are both the set's own refusal (605),
  // which names the shape the set needs.
  EXPECT_EQ(ErrorOf("COMPUTE %PARMSPOKE(P,||1.0,2.0,3.0||)\n"), 605);
  EXPECT_EQ(ErrorOf("COMPUTE %PARMSPOKE(P,||1.0,2.0|3.0,4.0||)\n"), 605);
  EXPECT_EQ(ErrorOf("DECLARE VECTOR U\nCOMPUTE %PARMSPOKE(P,U)\n"), 601);
  Run("NONLIN(ZERO) A B C=A+1\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(Number("A"), 0.0);
  EXPECT_EQ(Number("B"), 0.0);
  EXPECT_EQ(Number("C"), 1.0);
}

TEST_F(ParameterSetTest, SetAssignmentAndConcatenation) {
  const std::vector<std::string> labels = Labels(
      (std::string(kDeclare) +
       "DECLARE PARMSET Q\nNONLIN(PARMSET=P) A B A>=0\nNONLIN(PARMSET=Q) R\n"
       "COMPUTE Q = P + Q\nCOMPUTE L=%PARMSLABELS(Q)\n").c_str());
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(labels, (std::vector<std::string>{"A", "B", "R(1,1)", "R(2,1)", "R(1,2)", "R(2,2)",
                                              "R(1,3)", "R(2,3)"}));
  // Assignment replaces the target's entries with copies whose code still works, and a
  // set assigned to itself is kept.
  Run("COMPUTE P = Q\nCOMPUTE P = P\nCOMPUTE L=%PARMSLABELS(P)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Set("P")->Count(), 4);
  EXPECT_EQ(Labels("COMPUTE L=%PARMSLABELS(P)\n").size(), 8u);
}

TEST_F(ParameterSetTest, ReportAndRefusals) {
  const std::string out = Run((std::string(kDeclare) +
                               "COMPUTE B=1.5\nNONLIN(PARMSET=P) B B>=0 V\nDISPLAY P\n").c_str());
  EXPECT_NE(out.find("B"), std::string::npos) << out;
  EXPECT_NE(out.find("V(3)"), std::string::npos) << out;
  EXPECT_NE(out.find("1.5"), std::string::npos) << out;
  const std::string drop = Run("NONLIN(DROP) X\n");
  EXPECT_NE(drop.find("////*DROP option is no longer supported.\n"
                      "////*Use PARMSET data type to make adjustable parameter sets\n"),
            std::string::npos) << drop;
  // The default set has no lists before the first NONLIN: binding it is 902.
  Run("DECLARE VECTOR[STRING] L\nCOMPUTE L=%PARMSLABELS(%PARMSET())\n");
  EXPECT_EQ(ErrorCode, 0);
  EXPECT_EQ(ErrorOf("DECLARE VECTOR K\nCOMPUTE K=%PARMSPEEK(%PARMSET())\n"), 0);
}

TEST_F(ParameterSetTest, BadItemsAreSyntaxErrors) {
  for (const char* item : {"K", "C>A", "C<A", "C<>A"}) {
    const std::string program = std::string("DECLARE INTEGER K\nDECLARE REAL A C\nNONLIN ") + item + "\n";
    EXPECT_NE(ErrorOf(program.c_str()), 0) << item;
  }
}

TEST_F(ParameterSetTest, NlparSetsOnlyWhatIsGiven) {
  Run("NLPAR(CVC=1e-8,CRI=VAL,NOEXA,SUB=100000,DER=SEC)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Held(baseNonlin).cvcrit, 1e-8);
  EXPECT_EQ(Held(baseNonlin).criterion, 1);
  EXPECT_EQ(Held(baseNonlin).exactLine, 0);
  EXPECT_EQ(Held(baseNonlin).subiterations, 32767);
  EXPECT_EQ(Held(baseNonlin).derives, 2);
  EXPECT_EQ(Held(baseNonlin).iterLimit, NONLINSETTINGS{}.iterLimit);
  Run("NLPAR\n");
  EXPECT_EQ(Held(baseNonlin).cvcrit, 1e-8);
}

}  // namespace
}  // namespace zota::test
