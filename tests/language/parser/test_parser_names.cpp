// Names in expressions: variables and their fetches, subscripts, new variables made by
// assignment, requested types with their styles, built-in calls and their overloads, the
// message for an undefined name, and the parse modes that end an expression early.
#include "parser_test_support.h"

#include "language/workspace/matrix.h"

namespace zota::test {
namespace {

using Code = std::vector<int64_t>;

// Goes through intptr_t so that the pointer's bits become a 64-bit cell without a direct
// pointer-to-int64_t cast.
int64_t Address(const void* p) { return int64_t(reinterpret_cast<intptr_t>(p)); }

class ParserNames : public ParserTest {
 protected:
  // Style 2 asks for, or marks, a reference to an existing variable, and style 3 lets a name that
  // doesn't exist yet be created with the type.
  ETYPECODE Alias(ETYPECODE style, ETYPECODE type) {
    return ttypes->Install(kKindAnnotated, style, type);
  }
};

// Two fetches are needed: kFetchSeries takes the reference and the index to the element, and
// kFetchReal reads its value. The minus can't be folded as it is for a literal, so it follows the
// fetches.
TEST_F(ParserNames, SeriesElementIsFetchedWhenUsedAsValue) {
  void* x = Define("X", kTypeSeriesReal);
  EXPECT_EQ(Cells("x(3)", kTypeReal),
            (Code{6, Address(x), kTypeSeriesReal, 4, 3, kFetchSeries, kFetchReal}));
  EXPECT_EQ(Cells("-x(3)", kTypeReal),
            (Code{6, Address(x), kTypeSeriesReal, 4, 3, kFetchSeries, kFetchReal, op::kNegateReal}));
}

TEST_F(ParserNames, ScalarVariablesCarryTheirStyleTwoType) {
  void* r = Define("R", kTypeReal);
  EXPECT_EQ(Cells("r", kTypeReal), (Code{6, Address(r), Alias(2, kTypeReal), kFetchReal}));
  void* k = Define("K", kTypeInteger);
  EXPECT_EQ(Cells("k+1", kTypeInteger),
            (Code{6, Address(k), Alias(2, kTypeInteger), kFetchInteger, 4, 1, op::kAddIntegers}));
}

// The first lookup proves that Y doesn't exist yet, so the later type can only come from the
// parse. Its address may be asked for only after Cells has run, because compiling the assignment
// is what creates the variable.
TEST_F(ParserNames, AssignmentToANewNameCreatesTheVariable) {
  EXPECT_EQ(GlobalType("Y"), -1);
  const Code cells = Cells("y = 2.5", kTypeAny);
  EXPECT_EQ(GlobalType("Y"), kTypeReal);
  EXPECT_EQ(cells, (Code{6, Address(Global("Y")), Alias(2, kTypeReal), 3, Bits(2.5), op::kAssignReal}));
  // A [type] prefix chooses the type of the new variable.
  Cells("[REAL] z = 5", kTypeAny);
  EXPECT_EQ(GlobalType("Z"), kTypeReal);
  // An existing variable converts the right side to its type, or refuses.
  EXPECT_EQ(Cells("y = 1", kTypeAny).back(), op::kAssignReal);
  EXPECT_EQ(Fails("y = \"text\"", kTypeAny), 122);
  EXPECT_EQ(Fails("1 = 2", kTypeAny), 115);
}

// A wrong number of subscripts and a subscript of the wrong type raise the same 127. A REAL
// subscript is not cut down to INTEGER, so a(1.5,2) is refused.
TEST_F(ParserNames, SubscriptCountsAndTypesAreChecked) {
  Define("V", kTypeVectorReal);
  Define("A", kTypeRectangularReal);
  testing::CaptureOutput capture;
  EXPECT_EQ(Fails("v(1,2)", kTypeReal), 127);
  EXPECT_EQ(Cells("a(1,2)", kTypeReal).back(), kFetchReal);
  EXPECT_EQ(Fails("a(1.5,2)", kTypeReal), 127);
}

// Both subscripts are compiled as values with their own fetches, but no element is fetched: 9 and
// the array's type close the code where a(1,2) as a value would end in kFetchReal. An array name
// without subscripts raises 124.
TEST_F(ParserNames, DimensionReferenceEndsInCellNine) {
  void* a = Define("A", kTypeRectangularReal);
  void* i = Define("I", kTypeInteger);
  void* j = Define("J", kTypeInteger);
  const ETYPECODE anyDimension = 57;
  EXPECT_EQ(Cells("A(I,J)", anyDimension, 0),
            (Code{6, Address(a), kTypeRectangularReal, 6, Address(i), Alias(2, kTypeInteger), kFetchInteger, 6, Address(j), Alias(2, kTypeInteger), kFetchInteger, 9, kTypeRectangularReal}));
  EXPECT_EQ(Fails("A", anyDimension, 0), 124);
}

// A conversion that can't be folded into a constant shows as the last cell. REAL to INTEGER has no
// silent conversion, so 2.5 raises 122.
TEST_F(ParserNames, RequestedTypesConvertOrRefuse) {
  Define("S", kTypeSeriesReal);
  Define("VV", kTypeVectorReal);
  Define("RR", kTypeRectangularReal);
  Define("N", kTypeInteger);
  EXPECT_EQ(Fails("2.5", kTypeInteger), 122);
  EXPECT_EQ(Cells("s", kTypeInteger).back(), kCvSeriesToNumber);
  EXPECT_EQ(Cells("vv", kTypeSymmetricReal).back(), kCvToSymmetric);
  EXPECT_EQ(Cells("rr", kTypeVectorReal).back(), kCvToVector);
  // By reference: no conversion, and a variable is needed.
  EXPECT_EQ(Fails("n", Alias(2, kTypeReal)), 123);
  EXPECT_EQ(Fails("1", Alias(2, kTypeInteger)), 123);
  EXPECT_EQ(Cells("n", Alias(2, kTypeInteger)), (Code{6, Address(Global("N")), Alias(2, kTypeInteger)}));
  // Style 3 makes a new variable of the type.
  Cells("fresh", Alias(3, kTypeInteger));
  EXPECT_EQ(GlobalType("FRESH"), kTypeInteger);
}

TEST_F(ParserNames, CompoundAssignmentNeedsAVariableOfItsType) {
  Define("S", kTypeSeriesReal);
  Define("N", kTypeInteger);
  // A series would reach the update as its number, not as a place to store into.
  EXPECT_EQ(Fails("s*=2", kTypeInteger), 123);
  EXPECT_EQ(Cells("n+=2", kTypeInteger).back(), op::kAddAssignInteger);
}

// Compile is called directly because a parse run through Fails is silent, and here the printed
// text matters. EXPECT_THROW doesn't leave the test when it fails, so errorHandling is put back in
// either case. ErrorCode is cleared first so that 111 must come from this parse.
TEST_F(ParserNames, UndefinedNameSuggestsCloseMatches) {
  Define("GDPGROWTH", kTypeReal);
  testing::CaptureOutput capture;
  const int32_t saved = errorHandling;
  errorHandling = 0;
  ErrorCode = 0;
  EXPECT_THROW(Compile("gdpgrowt+1", kTypeReal), int);
  errorHandling = saved;
  EXPECT_EQ(ErrorCode, 111);
  const std::string text = capture.Text();
  EXPECT_NE(text.find("Is it possible you meant\n  GDPGROWTH\n"), std::string::npos) << text;
  EXPECT_NE(text.find("If the name isn't mistyped, it's possible that you have a poorly "
                      "formatted instruction\nCommon errors are\n"),
            std::string::npos);
  EXPECT_NE(text.find(" * a missing $ at the end of a long line which continues to the next\n"),
            std::string::npos);
}

TEST_F(ParserNames, FunctionMismatchListsThePossibilities) {
  testing::CaptureOutput capture;
  EXPECT_EQ(Fails("%ROUND(\"a\")", kTypeReal), 127);
  // A silent parse shows neither the message nor the possibilities that follow it.
  EXPECT_EQ(capture.Text(), "");
  // Each argument takes its own parameter's type: 2.5 stays REAL and 1 stays INTEGER, while the 4
  // of sqrt(4) is widened. A function name without its parenthesis raises 107.
  EXPECT_EQ(Cells("%ROUND(2.5,1)", kTypeReal), (Code{3, Bits(2.5), 4, 1, op::kRound}));
  EXPECT_EQ(Fails("%ROUND 2", kTypeReal), 107);
  EXPECT_EQ(Cells("sqrt(4)", kTypeReal), (Code{3, Bits(4.0), op::kSqrt}));
}

// Each branch lies between 21 and 22, and the cell after 21 is the distance from that 21 to its
// 22: here 4, over the distance itself, the 3, the bits and the 22. Adding a cell to a branch
// therefore changes this number.
TEST_F(ParserNames, ConditionalFunctionDefersItsBranches) {
  EXPECT_EQ(Cells("%IF(1,2,3.5)", kTypeReal),
            (Code{3, Bits(1.0), 21, 4, 3, Bits(2.0), 22, 21, 4, 3, Bits(3.5), 22, op::kIf}));
}

// Each element takes five cells: two for the constant, then 11 with its row and column counted
// from 0. Four elements after the 10 and the matrix address make 2 + 4 * 5 = 22. A single row
// becomes a VECTOR with its length in rows, and a short row still leaves the matrix two columns
// wide.
TEST_F(ParserNames, InlineMatricesBuildTheirMatrix) {
  const Code cells = Cells("||1,2|3,4||", kTypeAny);
  ASSERT_EQ(cells.size(), 22u);
  EXPECT_EQ(cells[0], 10);
  EXPECT_EQ(Code(cells.begin() + 2, cells.end()),
            (Code{4, 1, 11, 0, 0, 4, 2, 11, 0, 1, 4, 3, 11, 1, 0, 4, 4, 11, 1, 1}));
  const MATRIX* m = reinterpret_cast<const MATRIX*>(intptr_t(cells[1]));
  EXPECT_EQ(m->shape, kKindRectangular);
  EXPECT_EQ(m->rows, 2);
  EXPECT_EQ(m->columns, 2);
  EXPECT_EQ(parser->ResultType(), ttypes->Install(kKindRectangular, kTypeInteger, 0));

  const Code vector = Cells("||1,2,3||", kTypeAny);
  const MATRIX* v = reinterpret_cast<const MATRIX*>(intptr_t(vector[1]));
  EXPECT_EQ(v->shape, kKindVector);
  EXPECT_EQ(v->rows, 3);

  const Code ragged = Cells("||1,2|3||", kTypeAny);
  const MATRIX* r = reinterpret_cast<const MATRIX*>(intptr_t(ragged[1]));
  EXPECT_EQ(r->rows, 2);
  EXPECT_EQ(r->columns, 2);

  // A later REAL element widens the earlier ones.
  const Code mixed = Cells("||1,2.5||", kTypeAny);
  EXPECT_EQ(Code(mixed.begin() + 2, mixed.end()),
            (Code{3, Bits(1.0), 11, 0, 0, 3, Bits(2.5), 11, 0, 1}));
  EXPECT_EQ(Fails("||1,\"a\"||", kTypeAny), 122);
  EXPECT_EQ(Fails("|| || ||1|| || ||", kTypeAny), 126);
  EXPECT_EQ(Fails("1|2", kTypeAny), 134);
}

// NextChar reads the source made by the latest Compile and moves it on, so each check must
// directly follow its own parse. The unmatched ) ends an option value, though by default it raises
// 121. A blank ends a parameter, so a leading blank leaves it empty and raises 116.
TEST_F(ParserNames, ModesEndTheExpressionWhereTheirCallersResume) {
  EXPECT_EQ(Cells("%ROUND(2.5,1)) rest", kTypeReal, kParseOption).back(), op::kRound);
  EXPECT_EQ(NextChar(), ')');
  EXPECT_EQ(Cells("1 +2", kTypeInteger, kParseParameter), (Code{4, 1}));
  EXPECT_EQ(NextChar(), ' ');
  EXPECT_EQ(Fails(" 1", kTypeInteger, kParseParameter), 116);
  EXPECT_EQ(Cells("2,3", kTypeInteger, kParseListItem), (Code{4, 2}));
  EXPECT_EQ(NextChar(), ',');
  Define("LEFT", kTypeReal);
  // Four cells show that parsing stopped before the =, as a complete assignment of a REAL constant
  // would take six.
  EXPECT_EQ(Cells("left = 1", kTypeAny, kParseLeftSide).size(), 4u);
  EXPECT_EQ(NextChar(), '=');
  EXPECT_EQ(Cells("4:5", kTypeInteger, kParseBeforeColon), (Code{4, 4}));
  EXPECT_EQ(Cells("1+2<<", kTypeInteger, kParseField).back(), op::kAddIntegers);
  EXPECT_EQ(NextChar(), '<');
}

// The requested type decides the separator cell: 17 between the items for type 40, but 2 for
// INTEGER. In the stored forms the reference has 0 in its address cell, where a named variable
// would have its address.
TEST_F(ParserNames, CommaListsByStyle) {
  EXPECT_EQ(Cells("1,2,3", 40), (Code{4, 1, 17, 4, 2, 17, 4, 3}));
  EXPECT_EQ(Cells("1,2", kTypeInteger), (Code{4, 1, 2, 4, 2}));
  // Mode 9 stores the last item into the target.
  EXPECT_EQ(Cells("1,2", kTypeReal, kParseStore),
            (Code{6, 0, Alias(2, kTypeReal), 4, 1, 17, 3, Bits(2.0), op::kAssignReal}));
  // A formula of another type than REAL compiles as a store too.
  EXPECT_EQ(Cells("7", kTypeInteger, kParseFormula),
            (Code{6, 0, Alias(2, kTypeInteger), 4, 7, op::kAssignInteger}));
  EXPECT_EQ(Compile("7", kTypeInteger, kParseFormula)[kRpnLinear], 0);
}

// Without a subscript, 12 supplies the index; a lag puts its constant and kLagIndex there instead.
// The current entry flag is also set by T alone, even when the request is not a series type, and
// stays 0 for plain constants.
TEST_F(ParserNames, SeriesStyleReadsTheCurrentEntryAndLags) {
  void* x = Define("X", kTypeSeriesReal);
  const ETYPECODE seriesReal = 46;
  const Code block = Compile("x", seriesReal);
  EXPECT_EQ(block[kRpnCurrentEntry], 1);
  EXPECT_EQ(Cells("x", seriesReal), (Code{19, 6, Address(x), kTypeSeriesReal, 12, kFetchSeries, kFetchReal}));
  EXPECT_EQ(Cells("x{1}", seriesReal),
            (Code{19, 6, Address(x), kTypeSeriesReal, 4, 1, op::kLagIndex, kFetchSeries, kFetchReal}));
  // One span covers the lagged series reference up to its fetch.
  const Code lagged = Compile("x{1}", seriesReal);
  // The block is read from just behind the end cell. Cell 6 holds the 19, so the span starts at 7;
  // its 8 cells are the three of the reference, the lag constant's two, kLagIndex and both
  // fetches.
  EXPECT_EQ(Code(lagged.begin() + lagged[kRpnEndCell] + 1, lagged.end()), (Code{7, 8}));
  EXPECT_EQ(Compile("1+2", seriesReal)[kRpnCurrentEntry], 0);
  EXPECT_EQ(Compile("t", kTypeInteger)[kRpnCurrentEntry], 1);
}

// Only kParseFormula sets the mark: the linear 2*x+1 gives 0 under kParseLine. A product of x with
// itself and a use of T both clear it.
TEST_F(ParserNames, FormulaLinearityMark) {
  Define("X", kTypeSeriesReal);
  const ETYPECODE seriesReal = 46;
  EXPECT_EQ(Compile("2*x+1", seriesReal, kParseFormula)[kRpnLinear], 1);
  EXPECT_EQ(Compile("x*x", seriesReal, kParseFormula)[kRpnLinear], 0);
  EXPECT_EQ(Compile("2*x+1", seriesReal, kParseLine)[kRpnLinear], 0);
  EXPECT_EQ(Compile("x+t", seriesReal, kParseFormula)[kRpnLinear], 0);
}

// The frozen operand leaves an INTEGER constant 9999 in the main code and gets a block of its own.
// The nested data is one position word and then that block, so its indexes are shifted by one:
// nested[2] is the end cell's index 10, nested[7] the first code cell and nested[11] the end cell.
// The position word is the index of the placeholder's 4, here 7 because the 19 is in cell 6.
TEST_F(ParserNames, FrozenOperandsMoveToNestedBlocks) {
  Define("X", kTypeSeriesReal);
  Define("B", kTypeInteger);
  const ETYPECODE seriesReal = 46;
  const Code cells = Cells("&b*x", seriesReal, kParseFormula);
  EXPECT_EQ(Code(cells.begin(), cells.begin() + 3), (Code{19, 4, 9999}));
  ASSERT_EQ(parser->NestedBlockCells(), 1 + 11);
  const int64_t* nested = parser->NestedBlocks();
  EXPECT_EQ(nested[0], kRpnFirstCell + 1);
  EXPECT_EQ(nested[1], 11);
  EXPECT_EQ(nested[2], 10);
  EXPECT_EQ(nested[7], 6);
  EXPECT_EQ(nested[11], 0);
  EXPECT_EQ(Fails("&b", kTypeReal, kParseLine), 122);
  // Cells opened before a placeholder move it.
  const Code lazy = Cells("%IF(1,&b,2.5)", seriesReal, kParseFormula);
  // The placeholder is not widened like an ordinary constant, so the conversion stays as a cell
  // and the branch distance grows to 5.
  EXPECT_EQ(Code(lazy.begin() + 3, lazy.begin() + 9), (Code{21, 5, 4, 9999, kCvIntegerToReal, 22}));
  EXPECT_EQ(parser->NestedBlocks()[0], kRpnFirstCell + 5);
}

// A text parse returns 1 or 0 and leaves the message number in ErrorCode. Comparing the pointer
// alone wouldn't show an overwritten buffer, so the constant 1 compiled at the start is read back
// as well.
TEST_F(ParserNames, ParseFromTextReportsAndDefinesNothing) {
  Compile("1", kTypeInteger);
  const int64_t* interpreterBlock = RPNCode;
  ErrorCode = 0;
  EXPECT_EQ(ParseFromText(kTypeInteger, ""), 0);
  EXPECT_EQ(ErrorCode, 116);
  EXPECT_EQ(ParseFromText(kTypeInteger, "1+2"), 1);
  EXPECT_EQ(ParseFromText(kTypeAny, "brandnew = 3"), 1);
  EXPECT_EQ(GlobalType("BRANDNEW"), -1);
  EXPECT_EQ(ParseFromText(kTypeAny, "||1,2|3,4||"), 1);
  // The interpreter's last block is still the one callers read.
  EXPECT_EQ(RPNCode, interpreterBlock);
  EXPECT_EQ(RPNCode[kRpnFirstCell + 1], 1);
}

TEST_F(ParserNames, DeepNestingOverflowsTheStack) {
  EXPECT_EQ(Fails(std::string(60, '(') + "1" + std::string(60, ')'), kTypeInteger), 133);
  EXPECT_EQ(Fails("(1", kTypeInteger), 120);
  EXPECT_EQ(Fails("1)", kTypeInteger), 121);
}

}  // namespace
}  // namespace zota::test
