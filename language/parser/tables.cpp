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
    {13, 1, kCvIntegerConstant, 1}, {1, 2, kCvIntegerToReal, 1}, {1, 3, kCvIntegerToComplex, 1},
    {1, 24, kCvIntegerToSeries, 1}, {1, 25, kCvIntegerToComplexSeries, 1},
    {1, 6, kCvIntegerToEquation, 1}, {4, 5, kCvLabelToString, 1}, {5, 4, kCvStringToLabel, 0},
    {24, 1, kCvSeriesToNumber, 0}, {25, 1, kCvSeriesToNumber, 0}, {2, 3, kCvRealToComplex, 1},
    {24, 15, kCvSeriesToVector, 1}, {24, 37, kCvSeriesToVector, 1}, {2, 15, kCvRealToMatrix, 1},
    {2, 17, kCvRealToMatrix, 1}, {2, 16, kCvRealToMatrix, 1}, {2, 37, kCvRealToMatrix, 1},
    {1, 34, kOpNoOpInternal, 1}, {2, 34, kOpNoOpInternal, 1}, {3, 34, kOpNoOpInternal, 1},
    {4, 34, kOpNoOpInternal, 1}, {5, 34, kOpNoOpInternal, 1}, {6, 34, kOpNoOpInternal, 1},
    {24, 34, kCvSeriesToNumber, 1}, {25, 34, kCvSeriesToNumber, 1}, {15, 17, kCvToSymmetric, 0},
    {16, 17, kCvToSymmetric, 0}, {37, 17, kCvToSymmetric, 0}, {15, 16, kCvToRectangular, 1},
    {17, 16, kCvToRectangular, 1}, {16, 15, kCvToVector, 0}, {17, 15, kCvToVector, 0},
    {37, 15, kCvToVector, 0}, {15, 38, kCvToComplexMatrix, 1}, {17, 38, kCvToComplexMatrix, 1},
    {16, 38, kCvToComplexMatrix, 1}, {37, 38, kCvToComplexMatrix, 1},
    {199, 37, kCvIntegerMatrixToReal, 1}, {16, 37, kOpNoOpInternal, 0},
    {17, 37, kOpNoOpInternal, 0}, {15, 37, kOpNoOpInternal, 0}, {6, 7, kCvEquationToModel, 1},
    {14, 7, kCvFormulaToModel, 1}, {398, 400, kCvListToArray, 1}, {400, 398, kCvArrayToList, 1},
    {408, 398, kCvArrayToList, 1}, {409, 398, kCvArrayToList, 1}, {410, 398, kCvArrayToList, 1},
};
const int kTypeCastCount = int(sizeof typeCastInfo / sizeof typeCastInfo[0]);
static_assert(sizeof typeCastInfo / sizeof typeCastInfo[0] == 48, "48 conversion rows");

const ADDRESSCAST addressCast[13] = {
    {1, kFetchInteger}, {2, kFetchReal}, {3, kFetchComplex}, {4, kFetchLabel},
    {5, kFetchString}, {400, kFetchVector}, {408, kFetchRectangular}, {409, kFetchSymmetric},
    {410, kFetchSymmetric}, {36, kFetchSeries}, {35, kFetchFormula}, {354, kFetchHash},
    {398, kFetchList},
};

}  // namespace zota
