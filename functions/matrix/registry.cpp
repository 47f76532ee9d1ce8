// The matrix family's rows of the built-in registry: every opcode the matrix layer carries
// out, with its handler.
#include "language/eval/evaluator.h"
#include "functions/matrix/matrix_ops.h"
#include "language/code/rpn_code.h"
#include "language/tables/function_opcodes.h"

namespace zota {

namespace {

struct MATRIXROW {
  int16_t first;
  int16_t last;
  BuiltinHandler handler;
};

constexpr MATRIXROW kMatrixRows[] = {
    {op::kSinMatrix, op::kSinMatrix, EvalMatrixElementOperations},   // SIN
    {op::kCosMatrix, op::kCosMatrix, EvalMatrixElementOperations},   // COS
    {op::kTanMatrix, op::kTanMatrix, EvalMatrixElementOperations},   // TAN
    {op::kPlus, op::kPlus, EvalMatrixElementOperations}, // %PLUS
    {op::kMinus, op::kMinus, EvalMatrixElementOperations}, // %MINUS
    {op::kLogMatrix, op::kSqrtMatrix, EvalMatrixElementOperations}, // %LOG %EXP %ABS %SQRT
    {472, 472, EvalMatrixEWiseBinary},
    {485, 485, EvalMatrixEWiseBinary},
    {581, 582, EvalMatrixEWiseBinary},
    {477, 478, EvalMatrixScalarOp},
    {488, 489, EvalMatrixScalarOp},
    {498, 499, EvalMatrixScalarOp},
    {509, 509, EvalMatrixScalarOp},
    {583, 583, EvalMatrixScalarOp},
    {500, 500, EvalMatrixProduct},
    {op::kInnerxx, op::kOuterxx, EvalMatrixCrossProduct},      // %INNERXX %OUTERXX
    {op::kDot, op::kCorr, EvalMatrixDotFunctions},      // %DOT %COV %CORR
    {op::kTestdiff, op::kTestdiff, EvalMatrixDotFunctions},      // %TESTDIFF
    {op::kQform, op::kQform, EvalMatrixQFormFunctions},
    {op::kQforminv, op::kQforminv, EvalMatrixQFormFunctions},
    {op::kInv, op::kInv, EvalMatrixInvert},
    {op::kDecomp, op::kGirfmatrix, EvalMatrixDecomp},            // %DECOMP %CHOL %GIRFMATRIX
    {op::kDet, op::kDet, EvalMatrixDet},
    {op::kLogdetxx, op::kLogdetxx, EvalMatrixLogDet},
    {554, 554, EvalMatrixPower},
    {522, 522, EvalMatrixStoreOp},
    {op::kConst, op::kConst, EvalMatrixFromScalar},        // %CONST
    {op::kMscalar, op::kMscalar, EvalMatrixFromScalar},        // %MSCALAR
    {op::kRan, op::kRanbeta, EvalMatrixFromScalar},        // %RAN ... %RANBETA
    {op::kRant, op::kRantruncate, EvalMatrixFromScalar},        // %RANT %RANTRUNCATE
    {op::kIdentity, op::kIdentity, EvalMatrixConstructFunctions},  // %IDENTITY
    {op::kZeros, op::kUnitv, EvalMatrixConstructFunctions},  // %ZEROS %ONES %FILL %UNITV
    {op::kRanmat, op::kRansphere, EvalMatrixConstructFunctions},  // %RANMAT %RANSPHERE
    {op::kDmult, op::kDdivide, EvalMatrixDScaleFunctions},   // %DMULT %DDIVIDE
    {op::kDiag, op::kDiag, EvalMatrixReshapeVector},     // %DIAG
    {op::kVectosymm, op::kVectorect, EvalMatrixReshapeVector},     // %VECTOSYMM %VECTORECT
    {op::kXdiag, op::kXsubvec, EvalMatrixExtracts},          // %XDIAG %XROW %XCOL %XSUBMAT %XSUBVEC
    {op::kVec, op::kVech, EvalMatrixExtracts},          // %VEC %VECH
    {op::kReshape, op::kReshape, EvalMatrixExtracts},          // %RESHAPE
    {op::kPsubmat, op::kPsubvec, EvalMatrixPuts},              // %PSUBMAT %PSUBVEC
    {op::kCompress, op::kCompress, EvalMatrixCompress},
    {511, 513, EvalMatrixConcat},
    {op::kBlockglue, op::kBlockglue, EvalMatrixBlockGlue},
    {op::kBlockdiag, op::kBlockdiag, EvalMatrixBlockDiag},
    {op::kBlocksplit, op::kBlocksplit, EvalMatrixBlockSplit},
    {597, 603, EvalMatrixConversions},
};

}  // namespace

void RegisterMatrixFunctions() {
  for (const MATRIXROW& row : kMatrixRows) RegisterBuiltinRange(row.first, row.last, row.handler);
}

}  // namespace zota
