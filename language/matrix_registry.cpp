// The matrix family's rows of the built-in registry: every opcode the matrix layer carries
// out, with its handler.
#include "language/evaluator.h"
#include "language/matrix_ops.h"
#include "language/rpn_code.h"

namespace zota {

namespace {

struct MATRIXROW {
  int16_t first;
  int16_t last;
  BuiltinHandler handler;
};

constexpr MATRIXROW kMatrixRows[] = {
    {37, 37, EvalMatrixElementOperations},   // SIN
    {39, 39, EvalMatrixElementOperations},   // COS
    {41, 41, EvalMatrixElementOperations},   // TAN
    {246, 246, EvalMatrixElementOperations}, // %PLUS
    {248, 248, EvalMatrixElementOperations}, // %MINUS
    {250, 253, EvalMatrixElementOperations}, // %LOG %EXP %ABS %SQRT
    {472, 472, EvalMatrixEWiseBinary},
    {485, 485, EvalMatrixEWiseBinary},
    {581, 582, EvalMatrixEWiseBinary},
    {477, 478, EvalMatrixScalarOp},
    {488, 489, EvalMatrixScalarOp},
    {498, 499, EvalMatrixScalarOp},
    {509, 509, EvalMatrixScalarOp},
    {583, 583, EvalMatrixScalarOp},
    {500, 500, EvalMatrixProduct},
    {219, 220, EvalMatrixCrossProduct},      // %INNERXX %OUTERXX
    {286, 288, EvalMatrixDotFunctions},      // %DOT %COV %CORR
    {307, 307, EvalMatrixDotFunctions},      // %TESTDIFF
    {282, 282, EvalMatrixQFormFunctions},
    {284, 284, EvalMatrixQFormFunctions},
    {191, 191, EvalMatrixInvert},
    {198, 200, EvalMatrixDecomp},            // %DECOMP %CHOL %GIRFMATRIX
    {291, 291, EvalMatrixDet},
    {292, 292, EvalMatrixLogDet},
    {554, 554, EvalMatrixPower},
    {522, 522, EvalMatrixStoreOp},
    {597, 603, EvalMatrixConversions},
};

}  // namespace

void RegisterMatrixFunctions() {
  for (const MATRIXROW& row : kMatrixRows) RegisterBuiltinRange(row.first, row.last, row.handler);
}

}  // namespace zota
