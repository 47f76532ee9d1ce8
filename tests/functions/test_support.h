// Support for the tests of the date, text, sequence, polynomial and file-name families:
// value-stack entries built by hand, a call through the registry as the evaluator makes
// it, and readers of the result.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "functions/function_registry.h"
#include "base/label.h"
#include "base/raised_error.h"
#include "base/textsource.h"
#include "language/eval/evaluator.h"
#include "functions/families.h"
#include "functions/values.h"
#include "language/parser/expression_parser.h"
#include "language/interpreter/reinitialize.h"

namespace zota::test {

inline EVALSTACKTYPE Int(int64_t n) {
  EVALSTACKTYPE e{};
  SetInteger(&e, n);
  return e;
}

inline EVALSTACKTYPE Real(double x) {
  EVALSTACKTYPE e{};
  SetReal(&e, x);
  return e;
}

inline EVALSTACKTYPE Str(const char* text) {
  EVALSTACKTYPE e{};
  SetString(&e, text);
  return e;
}

inline EVALSTACKTYPE Lab(const char* text) {
  EVALSTACKTYPE e{};
  SetLabel(&e, text);
  return e;
}

template <typename T>
EVALSTACKTYPE Vector(ETYPECODE type, const std::vector<T>& values) {
  EVALSTACKTYPE e{};
  T* data = SetVector<T>(&e, type, int64_t(values.size()));
  for (size_t i = 0; i < values.size(); ++i) data[i] = values[i];
  return e;
}

inline EVALSTACKTYPE Reals(const std::vector<double>& values) {
  return Vector(kTypeVectorReal, values);
}

// Calls the opcode's registered handler with the arguments as the evaluator does and
// returns the entry that then holds the result.
inline EVALSTACKTYPE Call(int opcode, std::initializer_list<EVALSTACKTYPE> arguments) {
  EVALSTACKTYPE stack[8] = {};
  int n = 0;
  for (const EVALSTACKTYPE& a : arguments) stack[n++] = a;
  BuiltinHandler handler = BuiltinFor(opcode);
  if (handler == nullptr) ADD_FAILURE() << "no handler for opcode " << opcode;
  if (handler != nullptr) handler(opcode, stack, n);
  return stack[0];
}

// The message number a call raises, 0 when it returns.
inline int CallError(int opcode, std::initializer_list<EVALSTACKTYPE> arguments) {
  return zota::testing::RaisedError([&] { Call(opcode, arguments); });
}

inline std::string Text(const EVALSTACKTYPE& e) {
  EXPECT_EQ(e.type, kTypeString);
  return TextArgument(e);
}

inline std::string LabelText(const EVALSTACKTYPE& e) {
  EXPECT_EQ(e.type, kTypeLabel);
  char text[kLabelLength + 1];
  LabelArgument(e, text);
  return text;
}

template <typename T>
std::vector<T> Elements(const EVALSTACKTYPE& e) {
  const MATRIX* m = static_cast<const MATRIX*>(e.address);
  const T* data = static_cast<const T*>(m->data);
  return std::vector<T>(data, data + m->count);
}

// Compiles the text as an expression of the type and runs it, as a program's statement
// would. Returns what is missing for that (the parser or the evaluator, which answer 306
// until they land), or "" with the result in *result.
inline std::string Evaluate(ETYPECODE type, const char* text, EVALSTACKTYPE* result) {
  if (parser == nullptr) return "the expression parser";
  int parsed = 0;
  int raised = zota::testing::RaisedError(
      [&] { parsed = parser->DoExpression(type, 1, new StringSource(text)); });
  if (raised == 306) return "the expression parser";
  EXPECT_EQ(raised, 0) << text;
  EXPECT_EQ(parsed, 1) << text;
  if (raised != 0 || parsed != 1) return "";
  raised = zota::testing::RaisedError([&] { evaluateRPN(RPNCode); });
  if (raised == 306) return "the evaluator";
  EXPECT_EQ(raised, 0) << text;
  if (raised == 0 && evalState.eStack != nullptr) *result = *evalState.eStack;
  return "";
}

// A fresh interpreter with the families registered.
class FunctionFamilyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reinitialize(TRUE);
    InstallBuiltinFunctions();
  }
};

}  // namespace zota::test
