// The parser's fixed tables: the operator rows with their signatures and opcodes (tried in
// this order), the operators' texts for mismatch messages, the conversion table with the
// more general side of each pair, and the fetch and element opcodes by type.
#include "language/parser/internal.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {
// The rows included below can use these short names only because they are declared ahead of the
// include. LT, VT, MA and FN are markers rather than finished types: RowType turns the first three
// into a LIST or VECTOR of the generic element and a MATRIX of ANY, and lets FN through only when
// the operand is itself a FUNCTION, giving -1 otherwise.
constexpr ETYPECODE I = kTypeInteger, R = kTypeReal, C = kTypeComplex, L = kTypeLabel,
                    S = kTypeString, EQ = kTypeEquation, MO = kTypeModel, PS = kTypeParmset,
                    MR = kTypeMatrixReal, MC = kTypeMatrixComplex, LT = kSigListT,
                    VT = kSigVectorT, MA = kSigMatrixAny, FN = kSigFunction,
                    T = kTypeGeneric, LA = kTypeListAny, VA = kTypeVectorAny,
                    PA = kTypePointerAny;
}  // namespace

// The rows and their order come from language/tables/operators.tbl.
const REDUCTIONINFO ReductionInfo[] = {
#include "language/tables/operator_rows.inc"
};
const int kReductionCount = int(sizeof ReductionInfo / sizeof ReductionInfo[0]);
// The row text and the expected count come from two different includes, so a row added to one side
// alone stops the build instead of shifting what the reductions find.
static_assert(kReductionCount == kOperatorReductionCount);

// Each row gives a token, its number of operands and the text for messages. Binary and unary minus
// share the text "-" and are told apart by token and count. The size is written out, so a row too
// many fails to compile, while one too few would leave a zeroed row with a null text at the end.
const TKNOPERATOR TKNOperators[24] = {
    {kTkPower, 2, "** or ^"}, {kTkTimes, 2, "*"}, {kTkDivide, 2, "/"}, {kTkPlus, 2, "+"},
    {kTkMinus, 2, "-"}, {kTkNegate, 1, "-"}, {kTkAnd, 2, ".AND."}, {kTkOr, 2, ".OR."},
    {kTkXor, 2, ".XOR."}, {kTkNot, 1, ".NOT."}, {kTkEqual, 2, "== or .EQ."},
    {kTkNotEqual, 2, "<> or .NE."}, {kTkGreater, 2, "> or .GT."}, {kTkLess, 2, "< or .LT."},
    {kTkGreaterEqual, 2, ">= or .GE."}, {kTkLessEqual, 2, "<= or .LE."}, {kTkAssign, 2, "="},
    {kTkElemTimes, 2, ".*"}, {kTkElemDivide, 2, "./"}, {kTkElemPower, 2, ".^"},
    {kTkAddAssign, 2, "+="}, {kTkSubtractAssign, 2, "-="}, {kTkMultiplyAssign, 2, "*="},
    {kTkDivAssign, 2, "/="},
};

// Each row holds source, target, opcode and whether the target is the more general side. CastRow
// matches exact codes and takes the first hit, so a pair should appear once. The last field
// matters only when both directions convert: LABEL to STRING has 1 and STRING to LABEL has 0, so
// MoreGeneralType answers STRING in either order. ReduceAssignment also scans the rows that end in
// INTEGER: an undefined name assigned from a series takes the type left after that conversion, not
// the series type.
const TYPECASTINFO typeCastInfo[] = {
    {kTypeConstantInteger, kTypeInteger, kCvIntegerConstant, 1},
    {kTypeInteger, kTypeReal, kCvIntegerToReal, 1},
    {kTypeInteger, kTypeComplex, kCvIntegerToComplex, 1},
    {kTypeInteger, kTypeSeriesReal, kCvIntegerToSeries, 1},
    {kTypeInteger, kTypeSeriesComplex, kCvIntegerToComplexSeries, 1},
    {kTypeInteger, kTypeEquation, kCvIntegerToEquation, 1},
    {kTypeLabel, kTypeString, kCvLabelToString, 1},
    {kTypeString, kTypeLabel, kCvStringToLabel, 0},
    {kTypeSeriesReal, kTypeInteger, kCvSeriesToNumber, 0},
    {kTypeSeriesComplex, kTypeInteger, kCvSeriesToNumber, 0},
    {kTypeReal, kTypeComplex, kCvRealToComplex, 1},
    {kTypeSeriesReal, kTypeVectorReal, kCvSeriesToVector, 1},
    {kTypeSeriesReal, kTypeMatrixReal, kCvSeriesToVector, 1},
    {kTypeReal, kTypeVectorReal, kCvRealToMatrix, 1},
    {kTypeReal, kTypeSymmetricReal, kCvRealToMatrix, 1},
    {kTypeReal, kTypeRectangularReal, kCvRealToMatrix, 1},
    {kTypeReal, kTypeMatrixReal, kCvRealToMatrix, 1},
    {kTypeInteger, kTypeAny, kOpNoOpInternal, 1}, {kTypeReal, kTypeAny, kOpNoOpInternal, 1},
    {kTypeComplex, kTypeAny, kOpNoOpInternal, 1}, {kTypeLabel, kTypeAny, kOpNoOpInternal, 1},
    {kTypeString, kTypeAny, kOpNoOpInternal, 1}, {kTypeEquation, kTypeAny, kOpNoOpInternal, 1},
    {kTypeSeriesReal, kTypeAny, kCvSeriesToNumber, 1},
    {kTypeSeriesComplex, kTypeAny, kCvSeriesToNumber, 1},
    {kTypeVectorReal, kTypeSymmetricReal, kCvToSymmetric, 0},
    {kTypeRectangularReal, kTypeSymmetricReal, kCvToSymmetric, 0},
    {kTypeMatrixReal, kTypeSymmetricReal, kCvToSymmetric, 0},
    {kTypeVectorReal, kTypeRectangularReal, kCvToRectangular, 1},
    {kTypeSymmetricReal, kTypeRectangularReal, kCvToRectangular, 1},
    {kTypeRectangularReal, kTypeVectorReal, kCvToVector, 0},
    {kTypeSymmetricReal, kTypeVectorReal, kCvToVector, 0},
    {kTypeMatrixReal, kTypeVectorReal, kCvToVector, 0},
    {kTypeVectorReal, kTypeMatrixComplex, kCvToComplexMatrix, 1},
    {kTypeSymmetricReal, kTypeMatrixComplex, kCvToComplexMatrix, 1},
    {kTypeRectangularReal, kTypeMatrixComplex, kCvToComplexMatrix, 1},
    {kTypeMatrixReal, kTypeMatrixComplex, kCvToComplexMatrix, 1},
    {kTypeMatrixInteger, kTypeMatrixReal, kCvIntegerMatrixToReal, 1},
    {kTypeRectangularReal, kTypeMatrixReal, kOpNoOpInternal, 0},
    {kTypeSymmetricReal, kTypeMatrixReal, kOpNoOpInternal, 0},
    {kTypeVectorReal, kTypeMatrixReal, kOpNoOpInternal, 0},
    {kTypeEquation, kTypeModel, kCvEquationToModel, 1},
    {kTypeFrmlReal, kTypeModel, kCvFormulaToModel, 1},
    {kTypeListAny, kTypeVectorAny, kCvListToArray, 1},
    {kTypeVectorAny, kTypeListAny, kCvArrayToList, 1},
    {kTypeRectangularAny, kTypeListAny, kCvArrayToList, 1},
    {kTypeSymmetricAny, kTypeListAny, kCvArrayToList, 1},
    {kTypePackedAny, kTypeListAny, kCvArrayToList, 1},
};
const int kTypeCastCount = int(sizeof typeCastInfo / sizeof typeCastInfo[0]);
// Adding or dropping a conversion means changing this number as well, which guards against a row
// lost by accident.
static_assert(sizeof typeCastInfo / sizeof typeCastInfo[0] == 48, "48 conversion rows");

// AddressOperator walks these rows in order and takes the first whose type is equal or matches, so
// a broader type placed early would hide a narrower one after it. A type with no row yields 0,
// which ReduceVariable reads as "leave the address, fetch nothing".
const ADDRESSCAST addressCast[13] = {
    {1, kFetchInteger}, {2, kFetchReal}, {3, kFetchComplex}, {4, kFetchLabel},
    {5, kFetchString}, {400, kFetchVector}, {408, kFetchRectangular}, {409, kFetchSymmetric},
    {410, kFetchSymmetric}, {36, kFetchSeries}, {35, kFetchFormula}, {354, kFetchHash},
    {398, kFetchList},
};

}  // namespace zota
