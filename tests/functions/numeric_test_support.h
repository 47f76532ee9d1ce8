// Support for the tests of the numeric matrix functions: the matrix fixture with every
// family registered, a call of a function by opcode through the registry, and the parts
// of a VECTOR of matrices.
#pragma once

#include <vector>

#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/matrix/test_support.h"

namespace zota::test {

class NumericFnTest : public MatTest {
 protected:
  void SetUp() override {
    MatTest::SetUp();
    InstallBuiltinFunctions();
  }
  // Calls the function on the top n entries; the entry holding the result.
  static EVALSTACKTYPE* CallOp(int opcode, int n) {
    BuiltinHandler handler = BuiltinFor(opcode);
    EXPECT_NE(handler, nullptr) << opcode;
    return Call(handler, opcode, n);
  }
  static double RealOf(int opcode, std::initializer_list<MATRIX*> operands) {
    for (MATRIX* m : operands) PushMatrix(m);
    const EVALSTACKTYPE* r = CallOp(opcode, int(operands.size()));
    EXPECT_EQ(r->type, kTypeReal);
    return r->real;
  }
  static MATRIX* MatrixOf(int opcode, std::initializer_list<MATRIX*> operands) {
    for (MATRIX* m : operands) PushMatrix(m);
    return ResultMatrix(CallOp(opcode, int(operands.size())));
  }
  // Part k of a VECTOR of matrices.
  static MATRIX* PartOf(MATRIX* list, int64_t k) {
    return reinterpret_cast<MATRIX*>(static_cast<char*>(list->data) + k * list->elementSize);
  }
  // Element (i, j) of a RECTANGULAR matrix, from 0.
  static double At(const MATRIX* m, int64_t i, int64_t j) { return At_(m, i, j); }

 public:
  static std::vector<double> ValuesOf(const MATRIX* m) { return Values(m); }
  static double At_(const MATRIX* m, int64_t i, int64_t j) {
    return static_cast<const double*>(m->data)[i + j * m->rows];
  }
};

}  // namespace zota::test
