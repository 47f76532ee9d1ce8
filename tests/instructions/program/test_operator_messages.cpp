// An operator that has no handler is named as the user wrote it, with its operands' types,
// never by its internal number.
#include <string>

#include "language/eval/evaluator.h"
#include "language/tables/operator_opcodes.h"
#include "tests/instructions/program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

using OperatorMessages = ProgramTest;

TEST_F(OperatorMessages, AMissingOperatorIsNamedByItsSymbolAndTypes) {
  constexpr int kListPlusValue = op::kAppendListElement;  // LIST + value
  Run("DECLARE LIST[REAL] L\n");  // the first run registers every handler
  const BuiltinHandler saved = BuiltinFor(kListPlusValue);
  RegisterBuiltin(kListPlusValue, nullptr);
  errorOpenFile((zota::TestResourceDir() + "/zotaerrs.msg").c_str());
  const std::string output = Run("COMPUTE L = L + 1.5\n");
  errorOpenFile(nullptr);
  RegisterBuiltin(kListPlusValue, saved);
  EXPECT_NE(output.find("+ of LIST[REAL] and REAL"), std::string::npos) << output;
  EXPECT_EQ(output.find("#" + std::to_string(kListPlusValue)), std::string::npos) << output;
}

}  // namespace
}  // namespace zota::test
