// The parser's fixed tables: the operator rows with their signatures and opcodes (tried in
// this order), the operators' texts for mismatch messages, the conversion table with the
// more general side of each pair, and the fetch and element opcodes by type.
#include "language/parser/internal.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {
constexpr ETYPECODE I = kTypeInteger, R = kTypeReal, C = kTypeComplex, L = kTypeLabel,
                    S = kTypeString, EQ = kTypeEquation, MO = kTypeModel, PS = kTypeParmset,
                    MR = kTypeMatrixReal, MC = kTypeMatrixComplex, LT = kSigListT,
                    VT = kSigVectorT, MA = kSigMatrixAny, FN = kSigFunction,
                    T = kTypeGeneric, LA = kTypeListAny, VA = 400, PA = 76;
}  // namespace

// The rows and their order come from language/tables/operators.tbl.
const REDUCTIONINFO ReductionInfo[] = {
#include "language/tables/operator_rows.inc"
};
const int kReductionCount = int(sizeof ReductionInfo / sizeof ReductionInfo[0]);
static_assert(kReductionCount == kOperatorReductionCount);

const TKNOPERATOR TKNOperators[24] = {
    {655, 2, "** or ^"}, {656, 2, "*"}, {657, 2, "/"}, {658, 2, "+"}, {659, 2, "-"},
    {660, 1, "-"}, {662, 2, ".AND."}, {663, 2, ".OR."}, {664, 2, ".XOR."}, {665, 1, ".NOT."},
    {666, 2, "== or .EQ."}, {667, 2, "<> or .NE."}, {668, 2, "> or .GT."},
    {669, 2, "< or .LT."}, {670, 2, ">= or .GE."}, {671, 2, "<= or .LE."}, {672, 2, "="},
    {676, 2, ".*"}, {677, 2, "./"}, {678, 2, ".^"}, {679, 2, "+="}, {680, 2, "-="},
    {681, 2, "*="}, {682, 2, "/="},
};

const TYPECASTINFO typeCastInfo[] = {
    {13, 1, 587, 1},  {1, 2, 588, 1},   {1, 3, 589, 1},   {1, 24, 590, 1},  {1, 25, 591, 1},
    {1, 6, 592, 1},   {4, 5, 593, 1},   {5, 4, 594, 0},   {24, 1, 595, 0},  {25, 1, 595, 0},
    {2, 3, 596, 1},   {24, 15, 597, 1}, {24, 37, 597, 1}, {2, 15, 598, 1},  {2, 17, 598, 1},
    {2, 16, 598, 1},  {2, 37, 598, 1},  {1, 34, 1, 1},    {2, 34, 1, 1},    {3, 34, 1, 1},
    {4, 34, 1, 1},    {5, 34, 1, 1},    {6, 34, 1, 1},    {24, 34, 595, 1}, {25, 34, 595, 1},
    {15, 17, 599, 0}, {16, 17, 599, 0}, {37, 17, 599, 0}, {15, 16, 600, 1}, {17, 16, 600, 1},
    {16, 15, 601, 0}, {17, 15, 601, 0}, {37, 15, 601, 0}, {15, 38, 602, 1}, {17, 38, 602, 1},
    {16, 38, 602, 1}, {37, 38, 602, 1}, {199, 37, 603, 1}, {16, 37, 1, 0},  {17, 37, 1, 0},
    {15, 37, 1, 0},   {6, 7, 604, 1},   {14, 7, 605, 1},  {398, 400, 606, 1}, {400, 398, 607, 1},
    {408, 398, 607, 1}, {409, 398, 607, 1}, {410, 398, 607, 1},
};
const int kTypeCastCount = int(sizeof typeCastInfo / sizeof typeCastInfo[0]);
static_assert(sizeof typeCastInfo / sizeof typeCastInfo[0] == 48, "48 conversion rows");

const ADDRESSCAST addressCast[13] = {
    {1, 608},   {2, 609},   {3, 610},   {4, 611},   {5, 612},   {400, 613}, {408, 614},
    {409, 615}, {410, 615}, {36, 616},  {35, 617},  {354, 618}, {398, 619},
};

}  // namespace zota
