// Support for the tests of the date, text, sequence, polynomial and file-name families:
// value-stack entries built by hand, a call through the registry as the evaluator makes
// it, and readers of the result.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/label.h"
#include "base/raised_error.h"
#include "language/evaluator.h"
#include "language/fn_families.h"
#include "language/fn_values.h"
#include "language/reinitialize.h"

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

// A fresh interpreter with the families registered.
class FunctionFamilyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reinitialize(TRUE);
    RegisterBuiltinFunctions();
  }
};

}  // namespace zota::test
