// Less common forms of expressions: raw text, element-wise conversion, constraints,
// compound assignments, calls through FUNCTION variables, hash and list elements, typed
// prefixes, block-brace markers and adjacency errors.
#include "parser_test_support.h"

namespace zota::test {
namespace {

using Code = std::vector<int64_t>;

// Reference cells hold the raw address of the variable, so an expected block can only be built
// from the pointer that Define gave in the same test.
int64_t Address(const void* p) { return int64_t(reinterpret_cast<intptr_t>(p)); }

class ParserForms : public ParserTest {
 protected:
  // The result is compared with type codes inside compiled cells, so installing the same style and
  // type again has to give the code the parser got.
  ETYPECODE Alias(ETYPECODE style, ETYPECODE type) {
    return ttypes->Install(kKindAnnotated, style, type);
  }
  // Reads up to the zero byte stored with the text. The index must be that of the first text cell,
  // two past the 5 that opens a string constant, because the byte count lies between them.
  std::string Text(const Code& cells, size_t at) {
    return reinterpret_cast<const char*>(&cells[at]);
  }
};

// An unquoted word ends at the blank, which stays in the source for the caller to read next;
// quotes let a blank into the text.
TEST_F(ParserForms, RawTextReadsUnquotedWords) {
  const Code label = Cells("hello world", Alias(6, kTypeLabel), kParseField);
  ASSERT_EQ(label.size(), 5u);
  EXPECT_EQ(label[0], 5);
  EXPECT_EQ(Text(label, 2), "hello");
  EXPECT_EQ(label.back(), 14);
  EXPECT_EQ(NextChar(), ' ');
  const Code quoted = Cells("'a b'", Alias(6, kTypeString), kParseField);
  EXPECT_EQ(Text(quoted, 2), "a b");
  // Option values stop unquoted text at ) as well.
  const Code option = Cells("abc)", Alias(6, kTypeString), kParseOption);
  EXPECT_EQ(Text(option, 2), "abc");
  EXPECT_EQ(NextChar(), ')');
}

// The vector keeps its own type in the reference and the conversion is added behind it as the
// cells 16, 13 and the element type. A scalar constant needs none of this, as it is widened while
// compiling.
TEST_F(ParserForms, ElementwiseConversionWhenTheWholeCannotConvert) {
  void* vi = Define("VI", kTypeVectorInteger);
  const ETYPECODE elementwiseReal = 52;
  EXPECT_EQ(Cells("vi", elementwiseReal),
            (Code{6, Address(vi), kTypeVectorInteger, 16, 13, kTypeReal}));
  EXPECT_EQ(Cells("1", elementwiseReal), (Code{3, Bits(1.0)}));
}

// The array relation a <= 1 compiles only when the constraint type is asked for; the same text
// asked as REAL raises 127. A sum is refused with 907 because it is no relation.
TEST_F(ParserForms, ConstraintsAcceptRelationsOnly) {
  Define("X", kTypeReal);
  Define("A", kTypeRectangularReal);
  const ETYPECODE constraint = 62;
  EXPECT_EQ(Cells("x >= 1", constraint, kParseLine).back(), op::kGreaterEqualReals);
  EXPECT_EQ(Cells("a <= 1", constraint, kParseLine).back(), op::kLessEqualArrayReal);
  EXPECT_EQ(Fails("x + 1", constraint, kParseLine), 907);
  EXPECT_EQ(Fails("a <= 1", kTypeReal, kParseLine), 127);
  EXPECT_EQ(Cells("x", constraint).size(), 3u);  // a plain name stays a reference
}

// The target's three reference cells have no fetch behind them, since the operator stores through
// the address. The right side may widen but not narrow, so k += 2.5 raises 122, and an undefined
// name raises 115 instead of being created.
TEST_F(ParserForms, CompoundAssignmentsTakeTheVariablesAddress) {
  void* k = Define("K", kTypeInteger);
  EXPECT_EQ(Cells("k += 2", kTypeAny), (Code{6, Address(k), Alias(2, kTypeInteger), 4, 2, op::kAddAssignInteger}));
  Define("R", kTypeReal);
  EXPECT_EQ(Cells("r *= 2", kTypeAny).back(), op::kMultiplyAssignReal);
  EXPECT_EQ(Fails("k += 2.5", kTypeAny), 122);
  EXPECT_EQ(Fails("undefinedname += 1", kTypeAny), 115);
}

// Asking for a reference puts 18 before the assignment operator and 17 after it. Under kTypeAny
// the operator is the last cell.
TEST_F(ParserForms, AssignmentWhereAReferenceIsRequired) {
  void* k = Define("K", kTypeInteger);
  EXPECT_EQ(Cells("k = 3", Alias(2, kTypeInteger)),
            (Code{6, Address(k), Alias(2, kTypeInteger), 4, 3, 18, op::kAssignInteger, 17}));
}

// The argument is converted to the parameter's type before the call, so 2 arrives as REAL 2.0, and
// the parse has the function's return type as its result type.
TEST_F(ParserForms, CallThroughAFunctionVariable) {
  const ETYPECODE function = ttypes->Install(kKindFunction, kTypeReal, kTypeReal);
  void* f = Define("F", function);
  EXPECT_EQ(Cells("f(2)", kTypeReal), (Code{6, Address(f), function, 3, Bits(2.0), 24, 1}));
  EXPECT_EQ(parser->ResultType(), kTypeReal);
  testing::CaptureOutput capture;
  EXPECT_EQ(Fails("f(1,2)", kTypeReal), 127);
}

// The eight cells are the reference in 0 to 2, the string's 5 and byte count in 3 and 4, its text
// in 5 and two fetches in 6 and 7. An INTEGER key is not turned into a string, so h(1) raises 127.
// As an assignment target an element ends in the assign operator, not in a fetch.
TEST_F(ParserForms, HashAndListElements) {
  void* h = Define("H", ttypes->Install(kKindHash, kTypeReal, 0));
  const Code cells = Cells("h(\"key\")", kTypeReal);
  ASSERT_EQ(cells.size(), 8u);
  EXPECT_EQ(cells[1], Address(h));
  EXPECT_EQ(Text(cells, 5), "key");
  EXPECT_EQ(Code(cells.end() - 2, cells.end()), (Code{kFetchHash, kFetchReal}));
  Define("L", ttypes->Install(kKindList, kTypeInteger, 0));
  EXPECT_EQ(Cells("l(2)+1", kTypeInteger).back(), op::kAddIntegers);
  EXPECT_EQ(Fails("h(1)", kTypeReal), 127);
  EXPECT_EQ(Cells("l(2) = 5", kTypeAny).back(), op::kAssignInteger);
}

// A brace standing alone as a parameter compiles to a marker constant, while kParseBeforeBrace
// stops in front of the brace and leaves it in the source.
TEST_F(ParserForms, TypedPrefixAndBlockBraces) {
  EXPECT_EQ(Cells("[REAL] 2", kTypeAny), (Code{3, Bits(2.0)}));
  EXPECT_EQ(Fails("[INTEGER] 2.5", kTypeAny), 122);
  EXPECT_EQ(Fails("[REAL 2", kTypeAny), 110);
  EXPECT_EQ(Cells("{", kTypeInteger, kParseParameter), (Code{4, -32763}));
  EXPECT_EQ(Cells("}", kTypeInteger, kParseParameter), (Code{4, -32764}));
  EXPECT_EQ(Cells("1{", kTypeInteger, kParseBeforeBrace), (Code{4, 1}));
  EXPECT_EQ(NextChar(), '{');
}

// 117 is for two operands side by side and 116 for a missing operand. The test defines no f, and
// f(,) gives the 111 of an undefined name, not the 116 that %ROUND(2.5,) gives for its empty
// argument.
TEST_F(ParserForms, AdjacencyErrors) {
  struct Case {
    const char* text;
    int message;
  } cases[] = {
      {"1 2", 117}, {"(1)(2)", 117}, {"1+", 116}, {"*1", 116},
      {"", 116},    {"f(,)", 111},  {"%ROUND(2.5,)", 116}, {"nosuch+1", 111},
      {"1 = 2", 115},       {"nosuch, 1", 111}, {"-nosuch", 111},
  };
  for (const Case& c : cases) EXPECT_EQ(Fails(c.text, kTypeAny), c.message) << c.text;
}

// FirstOperandName gives the name in upper case although the text has x.
TEST_F(ParserForms, ResultTypeAndFirstName) {
  Define("X", kTypeSeriesReal);
  Compile("x", kTypeAny);
  EXPECT_EQ(parser->ResultType(), kTypeSeriesReal);
  EXPECT_STREQ(parser->FirstOperandName(), "X");
}

}  // namespace
}  // namespace zota::test

namespace zota::test {
namespace {

// The number and types of the arguments pick the row: %DATELABEL with one argument and with two
// end in different operators. When no row fits, the parse raises 127.
TEST_F(ParserForms, OverloadsAreTriedInChainOrder) {
  EXPECT_EQ(Cells("cos(1)", kTypeReal), (Code{3, Bits(1.0), op::kCos}));
  EXPECT_EQ(Cells("%DATELABEL(3)", kTypeLabel).back(), op::kDateLabel);
  EXPECT_EQ(Cells("%DATELABEL(\"a\",3)", kTypeLabel).back(), op::kDateLabelFormat);
  testing::CaptureOutput capture;
  EXPECT_EQ(Fails("cos(1,2)", kTypeReal), 127);
  EXPECT_EQ(capture.Text(), "");
}

// A function name compiles to the same cells as a FUNCTION variable, with the object's address in
// the reference, and its INTEGER result can go straight into the addition.
TEST_F(ParserForms, UserFunctionNamesAreCalledThroughTheirObject) {
  const ETYPECODE function = ttypes->Install(kKindFunction, kTypeInteger, kTypeInteger);
  int64_t cell = 0;
  HashTableIn("TWICE", kSymbolUserFunction, function, &cell, 1);
  EXPECT_EQ(Cells("twice(4)+1", kTypeInteger),
            (Code{6, Address(&cell), function, 4, 4, 24, 1, 4, 1, op::kAddIntegers}));
}

// The local table is created before the entries go in. Each entry's value is a slot number cast to
// a pointer, and that slot takes the place of the address: cell 7 opens a parameter and 8 a local.
// Unlike a global scalar, a parameter declared REAL carries plain kTypeReal and not its style 2
// alias.
TEST_F(ParserForms, ProcedureLocalsUseTheirSlots) {
  FakeCompiler::Compiling(true);
  HashTableLocalCreate();
  HashTableIn("ARG", kSymbolParamAddress, kTypeReal, reinterpret_cast<void*>(intptr_t(3)), 2);
  HashTableIn("VAL", kSymbolParamValue, kTypeInteger, reinterpret_cast<void*>(intptr_t(4)), 2);
  HashTableIn("LOC", kSymbolLocal, kTypeVectorReal, reinterpret_cast<void*>(intptr_t(5)), 2);
  EXPECT_EQ(Cells("arg", kTypeReal), (Code{7, 3, kTypeReal, kFetchReal}));
  EXPECT_EQ(Cells("val+1", kTypeInteger), (Code{7, 4, kTypeInteger, kFetchInteger, 4, 1, op::kAddIntegers}));
  EXPECT_EQ(Cells("loc(2)", kTypeReal), (Code{8, 5, kTypeVectorReal, 4, 2, kFetchVector, kFetchReal}));
  EXPECT_EQ(Cells("arg = 1", kTypeAny), (Code{7, 3, kTypeReal, 3, Bits(1.0), op::kAssignReal}));
  // A parameter passed by address carries its alias in the cell and is typed by its target.
  const ETYPECODE byAddress = Alias(3, kTypeInteger);
  HashTableIn("BYREF", kSymbolParamAddress, byAddress, reinterpret_cast<void*>(intptr_t(6)), 2);
  EXPECT_EQ(Cells("byref*2", kTypeInteger), (Code{7, 6, byAddress, kFetchInteger, 4, 2, op::kMultiplyIntegers}));
}

}  // namespace
}  // namespace zota::test

namespace zota::test {
namespace {

// The right operand decides between appending an element and joining two lists. For %IF the result
// is the more general of the two branch types, whichever comes first: LABEL with STRING gives
// STRING, and INTEGER with REAL gives REAL. INTEGER and STRING have no common type, so that parse
// raises 122.
TEST_F(ParserForms, GenericRowsAndMoreGeneralTypes) {
  const ETYPECODE listReal = ttypes->Install(kKindList, kTypeReal, 0);
  Define("LR", listReal);
  EXPECT_EQ(Cells("lr + 1.5", kTypeAny).back(), op::kAppendListElement);
  EXPECT_EQ(parser->ResultType(), listReal);
  EXPECT_EQ(Cells("lr + lr", kTypeAny).back(), op::kJoinLists);

  Define("LB", kTypeLabel);
  Define("RR", kTypeRectangularReal);
  Define("SR", kTypeSymmetricReal);
  Compile("%IF(1, lb, \"text\")", kTypeAny);
  EXPECT_EQ(parser->ResultType(), kTypeString);
  Compile("%IF(1, rr, sr)", kTypeAny);
  EXPECT_EQ(parser->ResultType(), kTypeRectangularReal);
  Compile("%IF(1, 1, 2.5)", kTypeAny);
  EXPECT_EQ(parser->ResultType(), kTypeReal);
  EXPECT_EQ(Fails("%IF(1, 1, \"a\")", kTypeAny), 122);
}

}  // namespace
}  // namespace zota::test
