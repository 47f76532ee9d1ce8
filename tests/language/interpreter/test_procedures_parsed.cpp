// Procedures and functions through the real parser and evaluator: an array passed by
// name is the caller's, a temporary one is a copy; a FUNCTION with a by-value and a
// by-address argument called once per pass of a loop; a FUNCTION that changes its
// temporary vector argument in place. Skipped while the parser is not in the program.
#include "blocks_test_support.h"
#include "base/raised_error.h"
#include "language/parser/expression_parser.h"

namespace zota {
namespace {

using testing::BlockProgram;

class ParsedProcedures : public BlockProgram {
 protected:
  void SetUp() override {
    BlockProgram::SetUp();
    blockCompilerHooks = savedCompilerHooks_;
    execHooks = savedExecHooks_;
    RegisterInstruction(kInstrDisplay, saved_);
    StringSource probe("1\n");
    if (parser == nullptr) parser = new EParser;
    if (testing::RaisedError([&] { parser->DoExpression(kTypeAny, 1, &probe); }) != 0) {
      GTEST_SKIP() << "needs the expression parser and evaluator";
    }
  }
  // What the program displayed on OUTPUT, without the echoed lines.
  std::string Shown(const std::string& text) {
    struct Recorder : testing::RecordingDevice {
      int CompatibleWith(ACCESSCODE) override { return 0; }
    } recorder;
    UNIT* output = TheUnits().Manager->Lookup("OUTPUT", 1)->Resolved();
    UNITDEVICE* saved = output->device;
    output->device = &recorder;
    ESource::GlobalEcho = 0;
    Run(text);
    ESource::GlobalEcho = 1;
    output->device = saved;
    std::string all;
    for (const std::string& piece : recorder.pieces) all += piece;
    return all;
  }
};

TEST_F(ParsedProcedures, NamedArraysByReferenceTemporaryOnesCopied) {
  const std::string out = Shown(
      "PROCEDURE P V\nTYPE VECTOR V\nCOMPUTE V(1) = 99\nEND\n"
      "{\nDECLARE VECTOR A(2)\nCOMPUTE A(1) = 1\nCOMPUTE A(2) = 2\n"
      "@P ||4.0,5.0||\nDISPLAY A(1)\n@P A\nDISPLAY A(1)\n}\n");
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_EQ(out, "1.00000\n99.00000\n");
}

TEST_F(ParsedProcedures, FunctionWithValueAndAddressArgumentsPerPass) {
  const std::string out = Shown(
      "FUNCTION ADDTO X ACC\nTYPE REAL X\nTYPE REAL *ACC\n"
      "COMPUTE ACC = ACC + X\nCOMPUTE ADDTO = 2*X\nEND\n"
      "{\nCOMPUTE C = 0.0\nDO I=1,4\n  COMPUTE Y = ADDTO(I, C)\nEND\nDISPLAY C Y I\n}\n");
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_EQ(out, "10.00000 8.00000 4\n");
}

TEST_F(ParsedProcedures, LocalsAndOptionValuesInExpressions) {
  // LOCAL objects are reached through their address, option values stand in the data.
  const std::string out = Shown(
      "PROCEDURE SQ N\nTYPE INTEGER N\nOPTION SWITCH HALF 0\nLOCAL REAL T\n"
      "LOCAL VECTOR V\nLOCAL INTEGER K\nDIM V(N)\nCOMPUTE T = 0.0\nCOMPUTE K = 0\n"
      "DO I=1,N\n  COMPUTE V(I) = I*1.0\n  COMPUTE T = T + V(I)**2\n  COMPUTE K = K+1\nEND\n"
      "IF HALF\n  COMPUTE T = T/2\nDISPLAY T K %ROWS(V)\nEND\n"
      "{\n@SQ 4\n@SQ(HALF) 2\n}\n");
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_EQ(out, "30.00000 4 4\n2.50000 2 2\n");
}

TEST_F(ParsedProcedures, FunctionChangesItsTemporaryVectorInPlace) {
  const std::string out = Shown(
      "FUNCTION BUMP W\nTYPE VECTOR W\nCOMPUTE W(2) = -1\nCOMPUTE BUMP = W(1)+W(2)\nEND\n"
      "{\nDISPLAY BUMP(||7.0,8.0||)\n}\n");
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_EQ(out, "6.00000\n");
}

}  // namespace
}  // namespace zota
