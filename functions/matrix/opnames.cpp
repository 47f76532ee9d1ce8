// Display names of matrix operations in messages: the first row of Ops whose opcode matches.
// Some names differ from the function's own (287 shows as "%COVAR"); messages keep them.
#include "functions/matrix/matrix_ops.h"

namespace zota {

namespace {

struct OPNAME {
  int16_t opcode;
  const char* name;
};

// Extracted once from the table of operation names; this is now the source.
constexpr OPNAME Ops[] = {
    {472, "+"}, {473, "+"}, {485, "-"}, {486, "-"}, {500, "*"}, {503, "*"}, {581, ".*"},
    {582, "./"}, {554, "^ or **"}, {511, "~"}, {512, "~~"}, {269, "%BLOCKSPLIT"},
    {268, "%BLOCKDIAG"}, {205, "%BQFACTOR"}, {199, "%CHOL"}, {222, "%COMPRESS"},
    {193, "%CONST"}, {288, "%CORR"}, {212, "%CORRTOCV"}, {287, "%COVAR"}, {313, "%CXINV"},
    {198, "%DECOMP"}, {210, "%DIAG"}, {462, "%DLMGFROMA"}, {204, "%DLMINIT"}, {254, "%DMULT"},
    {255, "%DDIVIDE"}, {286, "%DOT"}, {207, "%EIGDECOMP"}, {229, "%FILL"}, {197, "%IDENTITY"},
    {200, "%GIRFMATRIX"}, {191, "INV"}, {215, "%KRONID"}, {111, "%LOGDENSITY"},
    {114, "%LOGDENSITYCV"}, {116, "%LOGCONCDENSITYCV"}, {162, "%LOGDIRICHLET"},
    {240, "%MATPEEK"}, {241, "%MATPOKE"}, {217, "%MQFORM"}, {218, "%MQFORMDIAG"},
    {460, "%MSPEXPAND"}, {461, "%MSPREDUCE"}, {196, "%MSCALAR"}, {221, "%NORMSQR"},
    {202, "%PSDDIAG"}, {201, "%PSDFACTOR"}, {203, "%PSDINIT"}, {261, "%PSUBMAT"},
    {262, "%PSUBVEC"}, {264, "%PT"}, {282, "%QFORM"}, {283, "%QFORMD"}, {206, "%QRDECOMP"},
    {435, "%RANBETA"}, {433, "%RANCHISQR"}, {428, "%RAN"}, {432, "%RANGAMMA"},
    {451, "%RANGRID"}, {434, "%RANLOGNORMAL"}, {445, "%RANMAT"}, {452, "%RANMVPOST"},
    {454, "%RANMVPOSTHB"}, {453, "%RANMVPOSTCMOM"}, {455, "%RANMVKRON"},
    {456, "%RANMVKRONCMOM"}, {440, "%RANMVT"}, {446, "%RANSPHERE"}, {437, "%RANT"},
    {438, "%RANTRUNCATE"}, {442, "%RANWISHART"}, {443, "%RANWISHARTF"}, {444, "%RANWISHARTI"},
    {274, "%RESHAPE"}, {458, "%RSSCMOM"}, {397, "%S"}, {465, "%SCOL"}, {459, "%SIGMACMOM"},
    {209, "%SOLVE"}, {464, "%SROW"}, {304, "%SUMC"}, {305, "%SUMR"}, {307, "%TESTDIFF"},
    {290, "%TRACE"}, {431, "%UNIFORM"}, {230, "%UNITV"}, {273, "%VECTORECT"},
    {272, "%VECTOSYMM"}, {298, "%WFRACTILES"}, {258, "%XCOL"}, {256, "%XDIAG"}, {257, "%XROW"},
    {260, "%XSUBVEC"}, {259, "%XSUBMAT"}, {227, "%ZEROS"},
};
static_assert(sizeof Ops / sizeof Ops[0] == 96, "the table has 96 rows");

}  // namespace

const char* ErrorOpCode(int opcode) {
  for (const OPNAME& row : Ops) {
    if (row.opcode == opcode) return row.name;
  }
  return "Left out of table";
}

}  // namespace zota
