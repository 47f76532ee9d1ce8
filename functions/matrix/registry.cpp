// The matrix family's rows of the built-in registry: every opcode the matrix layer carries
// out, with its handler.
#include "functions/function_registry.h"
#include "language/eval/evaluator.h"
#include "functions/matrix/matrix_ops.h"
#include "language/code/rpn_code.h"
#include "language/tables/function_opcodes.h"

namespace zota {

BuiltinFamily MatrixFamily() {
  static constexpr BuiltinRow rows[] = {
      {37, 37, EvalMatrixElementOperations},   // SIN
      {39, 39, EvalMatrixElementOperations},   // COS
      {41, 41, EvalMatrixElementOperations},   // TAN
      {246, 246, EvalMatrixElementOperations}, // %PLUS
      {248, 248, EvalMatrixElementOperations}, // %MINUS
      {250, 253, EvalMatrixElementOperations}, // %LOG %EXP %ABS %SQRT
      {278, 279, EvalMatrixPatch},             // %PATCHMAT %PATCHZERO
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
      {282, 284, EvalMatrixQFormFunctions},    // %QFORM %QFORMD %QFORMINV
      {191, 191, EvalMatrixInvert},
      {198, 200, EvalMatrixDecomp},            // %DECOMP %CHOL %GIRFMATRIX
      {291, 291, EvalMatrixDet},
      {292, 292, EvalMatrixLogDet},
      {554, 554, EvalMatrixPower},
      {522, 522, EvalMatrixStoreOp},
      {193, 193, EvalMatrixFromScalar},        // %CONST
      {196, 196, EvalMatrixFromScalar},        // %MSCALAR
      {428, 435, EvalMatrixFromScalar},        // %RAN ... %RANBETA
      {437, 438, EvalMatrixFromScalar},        // %RANT %RANTRUNCATE
      {197, 197, EvalMatrixConstructFunctions},  // %IDENTITY
      {227, 230, EvalMatrixConstructFunctions},  // %ZEROS %ONES %FILL %UNITV
      {445, 446, EvalMatrixConstructFunctions},  // %RANMAT %RANSPHERE
      {254, 255, EvalMatrixDScaleFunctions},   // %DMULT %DDIVIDE
      {210, 210, EvalMatrixReshapeVector},     // %DIAG
      {272, 273, EvalMatrixReshapeVector},     // %VECTOSYMM %VECTORECT
      {256, 260, EvalMatrixExtracts},          // %XDIAG %XROW %XCOL %XSUBMAT %XSUBVEC
      {270, 271, EvalMatrixExtracts},          // %VEC %VECH
      {274, 274, EvalMatrixExtracts},          // %RESHAPE
      {261, 262, EvalMatrixPuts},              // %PSUBMAT %PSUBVEC
      {222, 222, EvalMatrixCompress},
      {511, 513, EvalMatrixConcat},
      {267, 267, EvalMatrixBlockGlue},
      {268, 268, EvalMatrixBlockDiag},
      {269, 269, EvalMatrixBlockSplit},
      {597, 603, EvalMatrixConversions},
  };
  return rows;
}

}  // namespace zota
