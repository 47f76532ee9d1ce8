// Display names of matrix operations in messages: the first row of Ops whose opcode matches.
// Some names differ from the function's own (%COV shows as "%COVAR"); messages keep them.
#include "functions/matrix/matrix_ops.h"
#include "language/tables/function_opcodes.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {

// Turns an opcode into the text an error message shows for it, by a linear search of a constant
// table. Rows pair an opcode with a string literal, and ErrorOpCode hands back the literal of the
// matching row or a fixed fallback text, so callers never have to test for null. Nothing here
// changes at run time, so calls need no set-up and no particular order.
struct OPNAME {
  // Sixteen bits are enough for the table: brace initialization rejects at compile time a constant
  // that does not fit.
  int16_t opcode;
  // Not unique: the real and complex additions both show "+", so a name cannot be turned back into
  // an opcode.
  const char* name;
};

// Extracted once from the table of operation names; this is now the source.
constexpr OPNAME Ops[] = {
    {op::kAddMatrices, "+"}, {op::kAddComplexMatrices, "+"}, {op::kSubtractMatrices, "-"},
    {op::kSubtractComplexMatrices, "-"}, {op::kMultiplyMatrices, "*"},
    {op::kMultiplyComplexMatrices, "*"}, {op::kElementTimes, ".*"}, {op::kElementDivide, "./"},
    {op::kPowerMatrixInteger, "^ or **"}, {op::kGlueMatrices, "~"}, {op::kStackMatrices, "~~"},
    {op::kBlocksplit, "%BLOCKSPLIT"},
    {op::kBlockdiag, "%BLOCKDIAG"}, {op::kBqFactor, "%BQFACTOR"}, {op::kChol, "%CHOL"},
    {op::kCompress, "%COMPRESS"}, {op::kConst, "%CONST"}, {op::kCorr, "%CORR"},
    {op::kCorrToCv, "%CORRTOCV"}, {op::kCov, "%COVAR"}, {op::kCxInv, "%CXINV"},
    {op::kDecomp, "%DECOMP"}, {op::kDiag, "%DIAG"}, {op::kDlmgfroma, "%DLMGFROMA"},
    {op::kDlminit, "%DLMINIT"}, {op::kDmult, "%DMULT"}, {op::kDdivide, "%DDIVIDE"},
    {op::kDot, "%DOT"}, {op::kEigDecomp, "%EIGDECOMP"}, {op::kFill, "%FILL"},
    {op::kIdentity, "%IDENTITY"}, {op::kGirfmatrix, "%GIRFMATRIX"}, {op::kInv, "INV"},
    {op::kKronId, "%KRONID"}, {op::kLogDensityMv, "%LOGDENSITY"},
    {op::kLogDensityCV, "%LOGDENSITYCV"}, {op::kLogConcDensity, "%LOGCONCDENSITYCV"},
    {op::kLogDirichlet, "%LOGDIRICHLET"}, {op::kMatPeek, "%MATPEEK"}, {op::kMatPoke, "%MATPOKE"},
    {op::kMqForm, "%MQFORM"}, {op::kMqFormDiag, "%MQFORMDIAG"}, {op::kMspExpand, "%MSPEXPAND"},
    {op::kMspReduce, "%MSPREDUCE"}, {op::kMscalar, "%MSCALAR"}, {op::kNormSqr, "%NORMSQR"},
    {op::kPsdDiag, "%PSDDIAG"}, {op::kPsdFactor, "%PSDFACTOR"}, {op::kPsdinit, "%PSDINIT"},
    {op::kPsubmat, "%PSUBMAT"}, {op::kPsubvec, "%PSUBVEC"}, {op::kPt, "%PT"},
    {op::kQform, "%QFORM"}, {op::kQformd, "%QFORMD"}, {op::kQrDecomp, "%QRDECOMP"},
    {op::kRanbeta, "%RANBETA"}, {op::kRanchisqr, "%RANCHISQR"}, {op::kRan, "%RAN"},
    {op::kRangamma, "%RANGAMMA"}, {op::kGrid, "%RANGRID"}, {op::kRanlognormal, "%RANLOGNORMAL"},
    {op::kRanmat, "%RANMAT"}, {op::kMvPost, "%RANMVPOST"}, {op::kMvPostHb, "%RANMVPOSTHB"},
    {op::kMvPostCmom, "%RANMVPOSTCMOM"}, {op::kMvKron, "%RANMVKRON"},
    {op::kMvKronCmom, "%RANMVKRONCMOM"}, {op::kMvT, "%RANMVT"}, {op::kRansphere, "%RANSPHERE"},
    {op::kRant, "%RANT"}, {op::kRantruncate, "%RANTRUNCATE"}, {op::kWishart, "%RANWISHART"},
    {op::kWishartF, "%RANWISHARTF"}, {op::kWishartI, "%RANWISHARTI"}, {op::kReshape, "%RESHAPE"},
    {op::kRssCmom, "%RSSCMOM"}, {op::kS, "%S"}, {op::kSCol, "%SCOL"},
    {op::kSigmaCmom, "%SIGMACMOM"}, {op::kSolve, "%SOLVE"}, {op::kSRow, "%SROW"},
    {op::kSumC, "%SUMC"}, {op::kSumR, "%SUMR"}, {op::kTestdiff, "%TESTDIFF"},
    {op::kTrace, "%TRACE"}, {op::kUniform, "%UNIFORM"}, {op::kUnitv, "%UNITV"},
    {op::kVectorect, "%VECTORECT"}, {op::kVectosymm, "%VECTOSYMM"},
    {op::kWFractiles, "%WFRACTILES"}, {op::kXcol, "%XCOL"}, {op::kXdiag, "%XDIAG"},
    {op::kXrow, "%XROW"}, {op::kXsubvec, "%XSUBVEC"}, {op::kXsubmat, "%XSUBMAT"},
    {op::kZeros, "%ZEROS"},
};
// Adding or dropping a row stops the build until this count is changed too; a wrong opcode or name
// in a row is not caught.
static_assert(sizeof Ops / sizeof Ops[0] == 96, "the table has 96 rows");

}  // namespace

// The result points to static text, so it stays valid for the whole run and must not be freed.
const char* ErrorOpCode(int opcode) {
  for (const OPNAME& row : Ops) {
    // The 16-bit field is widened to int for the comparison, so an argument outside that range
    // matches no row instead of wrapping onto one.
    if (row.opcode == opcode) return row.name;
  }
  // Reached by an opcode with no row, such as kQforminv, which is why EvalMatrixQFormFunctions
  // supplies "%QFORMINV" itself before asking here.
  return "Left out of table";
}

}  // namespace zota
