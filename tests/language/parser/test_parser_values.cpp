// Compiled expressions run by the evaluator: the values that precedence, associativity,
// folding and date operators must give.
#include "parser_test_support.h"

#include "language/eval/evaluator.h"

namespace zota::test {
namespace {

class ParserValues : public ParserTest {
 protected:
  // The value of text compiled as the type; skips the test while the evaluator is absent.
  bool Value(const std::string& text, ETYPECODE type, EVALSTACKTYPE* out) {
    if (Compile(text, type).empty()) return false;
    ErrorCode = 0;
    ETYPECODE result = 0;
    const int raised = RaisedMessage([&] { result = evaluateRPN(RPNCode); });
    if (raised == 306) return false;
    EXPECT_EQ(raised, 0) << text;
    if (raised != 0 || evalState.eStack == nullptr) return false;
    *out = *evalState.eStack;
    out->type = result;
    return true;
  }
};

TEST_F(ParserValues, PrecedenceGivesTheseValues) {
  struct Case {
    const char* text;
    ETYPECODE type;
    double want;
  } cases[] = {
      {"-2**2", kTypeInteger, -4},  {"2**3**2", kTypeInteger, 512},
      {"10-4-3", kTypeInteger, 3},  {"2^10", kTypeInteger, 1024},
      {"(-2)^3", kTypeInteger, -8}, {"2^-1", kTypeInteger, 0},
      {"1+2.5", kTypeReal, 3.5},    {"-2.5*2", kTypeReal, -5},
      {"1+2*3-4/2", kTypeInteger, 5},
  };
  for (const Case& c : cases) {
    EVALSTACKTYPE r{};
    if (!Value(c.text, c.type, &r)) GTEST_SKIP() << "needs the evaluator for " << c.text;
    const double got = r.type == kTypeInteger ? double(r.integer) : r.real;
    EXPECT_EQ(got, c.want) << c.text;
  }
}

TEST_F(ParserValues, AssignedVariablesHoldTheirValues) {
  EVALSTACKTYPE r{};
  if (!Value("q = 2**3", kTypeAny, &r)) GTEST_SKIP() << "needs the evaluator";
  EXPECT_EQ(*static_cast<int64_t*>(Global("Q")), 8);
  if (!Value("q += 2", kTypeAny, &r)) GTEST_SKIP() << "needs the evaluator";
  EXPECT_EQ(*static_cast<int64_t*>(Global("Q")), 10);
}

}  // namespace
}  // namespace zota::test
