// Procedures and user functions with a stand-in expression language: option fields with
// switches and choices, the errors of option fields, calls of names that are no
// procedure, recursive calls, the traceback of an error inside a procedure called from a
// loop, and a FUNCTION run through the evaluator's call entry.
#include <bit>

#include "blocks_test_support.h"
#include "language/interpreter/user_functions.h"

namespace zota {
namespace {

using testing::BlockProgram;
using testing::Recorded;

class Procedures : public BlockProgram {
 protected:
  static constexpr char kProcedure[] =
      "PROCEDURE P\n"
      "OPTION SWITCH PRINT 1\n"
      "OPTION CHOICE METHOD 1 LINES DOTS\n"
      "? PRINT METHOD\n"
      "END\n";
};

TEST_F(Procedures, SwitchAndChoiceOptions) {
  Run(std::string(kProcedure) + "{\n@P(NOPRINT)\n@P(PRINT)\n@P\n@P(METHOD=DOTS,NOPRINT)\n}\n");
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  const std::vector<std::vector<int64_t>> expected = {{0, 1}, {1, 1}, {1, 1}, {0, 2}};
  EXPECT_EQ(Recorded(), expected);
}

TEST_F(Procedures, OptionFieldErrors) {
  const std::pair<const char*, const char*> cases[] = {
      {"@P(NOMETHOD=LINES)", "205 MET"},
      {"@P(STYLE)", "203 STY"},
      {"@P(PRINT,PRINT)", "204 PRI"},
      {"@P(METHOD)", "208 MET"},
  };
  for (const auto& [call, message] : cases) {
    SetUp();
    Run(std::string(kProcedure) + "{\n" + call + "\n}\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{message}) << call;
    EXPECT_TRUE(Recorded().empty()) << call;
  }
}

// Messages but the file layer's notes that a procedure file is not there.
std::vector<std::string> Errors(const std::vector<std::string>& messages) {
  std::vector<std::string> errors;
  for (const std::string& m : messages) {
    if (m.find("1803") == std::string::npos) errors.push_back(m);
  }
  return errors;
}

TEST_F(Procedures, AnUnfoundNameIsSearchedForOnce) {
  Run("{\n@NOPE\n}\n");
  EXPECT_EQ(Errors(Messages()), std::vector<std::string>{"1018 NOPE"});
  // A file written now is not looked for: the first search settled the name.
  folder_.Write("nope.src", "PROCEDURE NOPE\n? 1\nEND\n");
  Run("{\n@NOPE\n}\n");
  EXPECT_EQ(Errors(Messages()), (std::vector<std::string>{"1018 NOPE", "1018 NOPE"}));
  EXPECT_TRUE(Recorded().empty());
}

TEST_F(Procedures, AProcedureFileBesideTheProgramIsReadFirst) {
  folder_.Write("later.src", "PROCEDURE LATER\n? 77\nEND\n");
  Run("{\n@LATER\n}\n");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Recorded(), std::vector<std::vector<int64_t>>{{77}});
}

TEST_F(Procedures, ARecursiveCallIsAnError) {
  Run("PROCEDURE R\n? 1\n@R\nEND\n{\n@R\n}\n");
  EXPECT_EQ(Messages(), std::vector<std::string>{"1021 R"});
  EXPECT_EQ(Recorded().size(), 1u);
}

TEST_F(Procedures, AnErrorInsideAProcedurePrintsTheTraceback) {
  RegisterInstruction(kInstrHalt, [] { error(304, "X"); });
  const std::string out = Run("PROCEDURE Q\n? 1\nHALT\nEND\nDO I=1,2\n@Q\nEND\n");
  EXPECT_EQ(Messages(), std::vector<std::string>{"304 X"});
  const size_t at = out.find("The Error Occurred At Location ");
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_NE(out.find(", Line 3 of Q\n", at), std::string::npos) << out;
  EXPECT_NE(out.find("prog.zpf Line 3\n", at), std::string::npos) << out;
  const size_t from = out.find("Called From Location ", at);
  ASSERT_NE(from, std::string::npos) << out;
  EXPECT_NE(out.find(", Line 2 of loop/block\n", from), std::string::npos) << out;
  EXPECT_NE(out.find("prog.zpf Line 6\n", from), std::string::npos) << out;
}

// Calls F(2.5, -4.0) through the evaluator's entry and records the result's bits.
void CallF() {
  HASHENTRY entry{};
  ASSERT_TRUE(HashTableOut("F", &entry, 1));
  ASSERT_EQ(entry.kind, kSymbolUserFunction);
  EVALSTACKTYPE args[2] = {};
  args[0].type = kTypeReal;
  args[0].real = 2.5;
  args[1].type = kTypeReal;
  args[1].real = -4.0;
  ASSERT_NE(userFunctionCall, nullptr);
  userFunctionCall(entry.value, 2, args);
  Recorded().push_back({args[0].type, std::bit_cast<int64_t>(args[0].real)});
}

TEST_F(Procedures, AFunctionBindsItsArgumentsAndGivesItsResult) {
  RegisterInstruction(kInstrHalt, CallF);
  Run("FUNCTION F A B\n? A B\nEND\n{\nHALT\nHALT\n}\n");
  EXPECT_TRUE(Messages().empty());
  const std::vector<int64_t> arguments = {std::bit_cast<int64_t>(2.5), std::bit_cast<int64_t>(-4.0)};
  // The body never sets F, whose value is then missing.
  const std::vector<int64_t> result = {kTypeReal, int64_t(0xFFF8000000000000ull)};
  EXPECT_EQ(Recorded(), (std::vector<std::vector<int64_t>>{arguments, result, arguments, result}));
}

}  // namespace
}  // namespace zota
