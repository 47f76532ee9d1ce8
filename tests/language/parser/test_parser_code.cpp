// The compiled form of expressions: header words, constants, folding, spans, operator
// choice and conversions, variables, subscripts, inline matrices and dimension references.
#include "parser_test_support.h"

#include "language/workspace/matrix.h"

namespace zota::test {
namespace {

using Code = std::vector<int64_t>;

// The block is 11 cells: six header cells, 0 to 5, then the constant in cells 6 and 7, an end cell
// at 8 and one span in 9 and 10. Cell 0 is the length Compile copies by, and cell 1 is the index
// of the end cell, where Cells stops.
TEST_F(ParserTest, OneIntegerConstantBlockLayout) {
  const Code block = Compile("1", kTypeInteger, 0);
  ASSERT_EQ(block.size(), 11u);
  EXPECT_EQ(block[0], 11);
  EXPECT_EQ(block[1], 8);
  EXPECT_EQ(block[2], 0);
  EXPECT_EQ(block[3], 0);
  EXPECT_EQ(block[6], 4);
  EXPECT_EQ(block[7], 1);
  EXPECT_EQ(block[8], 0);
  EXPECT_EQ(block[9], 6);   // span start
  EXPECT_EQ(block[10], 2);  // span length
}

// A sign on a literal and a widening to REAL change the constant itself, so no negate or convert
// cell follows it: 7 asked as REAL is just 3 and the bits of 7.0.
TEST_F(ParserTest, ConstantsFoldSignAndIntegerToReal) {
  EXPECT_EQ(Cells("-2.5", kTypeReal), (Code{3, Bits(-2.5)}));
  EXPECT_EQ(Cells("-3", kTypeInteger), (Code{4, -3}));
  EXPECT_EQ(Cells("7", kTypeReal), (Code{3, Bits(7.0)}));
  // 1+2.5 takes REAL + in the second pass; the 1 becomes a REAL constant.
  EXPECT_EQ(Cells("1+2.5", kTypeReal), (Code{3, Bits(1.0), 3, Bits(2.5), op::kAddReals}));
  EXPECT_EQ(Cells("1+2", kTypeInteger), (Code{4, 1, 4, 2, op::kAddIntegers}));
}

TEST_F(ParserTest, PrecedenceAndAssociativity) {
  // -2**2 is -(2**2); 2**3**2 is 2**(3**2); 10-4-3 is (10-4)-3.
  EXPECT_EQ(Cells("-2**2", kTypeInteger), (Code{4, 2, 4, 2, op::kPowerIntegers, op::kNegateInteger}));
  // Both operators come after all three operands, so the first one makes 3**2 = 9 and the second
  // 2**9 = 512.
  EXPECT_EQ(Cells("2**3**2", kTypeInteger), (Code{4, 2, 4, 3, 4, 2, op::kPowerIntegers, op::kPowerIntegers}));
  EXPECT_EQ(Cells("10-4-3", kTypeInteger), (Code{4, 10, 4, 4, op::kSubtractIntegers, 4, 3, op::kSubtractIntegers}));
  EXPECT_EQ(Cells("(-2)^3", kTypeInteger), (Code{4, -2, 4, 3, op::kPowerIntegers}));
  EXPECT_EQ(Cells("2^-1", kTypeInteger), (Code{4, 2, 4, -1, op::kPowerIntegers}));
  EXPECT_EQ(Cells("1+2*3", kTypeInteger), (Code{4, 1, 4, 2, 4, 3, op::kMultiplyIntegers, op::kAddIntegers}));
  EXPECT_EQ(Cells("1*2+3", kTypeInteger), (Code{4, 1, 4, 2, op::kMultiplyIntegers, 4, 3, op::kAddIntegers}));
  // Two colons join their three operands under one operator rather than two nested date entries; a
  // third colon raises 118.
  EXPECT_EQ(Cells("1990:1:15", kTypeInteger), (Code{4, 1990, 4, 1, 4, 15, op::kDateOfThree}));
  EXPECT_EQ(Cells("1990:3", kTypeInteger), (Code{4, 1990, 4, 3, op::kDateEntry}));
  EXPECT_EQ(Cells("3//3", kTypeInteger), (Code{4, 3, 4, 3, op::kPanelEntry}));
  EXPECT_EQ(Fails("1990:1:15:2", kTypeInteger), 118);
}

TEST_F(ParserTest, LexicalForms) {
  EXPECT_EQ(Cells(".5", kTypeReal), (Code{3, Bits(0.5)}));
  // The second point opens .AND. and is not read as part of the number. In the same way 1.lt.2
  // keeps an INTEGER 1, not a REAL "1.".
  EXPECT_EQ(Cells(".5.AND.1", kTypeReal), (Code{3, Bits(0.5), 3, Bits(1.0), op::kAndReals}));
  EXPECT_EQ(Cells("1.lt.2", kTypeInteger), (Code{4, 1, 4, 2, op::kLessIntegers}));
  EXPECT_EQ(Cells("2*-2", kTypeInteger), (Code{4, 2, 4, -2, op::kMultiplyIntegers}));
  EXPECT_EQ(Fails("1 -> 2", kTypeInteger), 116);
  EXPECT_EQ(Fails("1 ]", kTypeInteger), 116);
  EXPECT_EQ(Fails("1 @ 2", kTypeInteger), 119);
}

TEST_F(ParserTest, StringLiteralsTakeTheirBytesInCells) {
  const Code cells = Cells("\"abcdefgh\"", kTypeString);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[0], 5);
  // Nine bytes, the eight letters and the closing zero, need two 8-byte cells; with the 5 and the
  // byte count that makes four.
  EXPECT_EQ(cells[1], 9);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&cells[2])), "abcdefgh");
  const Code longer = Cells("'" + std::string(300, 'x') + "'", kTypeString);
  ASSERT_GE(longer.size(), 2u);
  EXPECT_EQ(longer[1], 256);  // the first 255 characters and the zero
  EXPECT_EQ(Fails("\"abc", kTypeString), 102);
}

TEST_F(ParserTest, StringOperatorsAndMismatchTexts) {
  EXPECT_EQ(Cells("\"a\"+1", kTypeString).back(), op::kAppendInteger);
  testing::CaptureOutput capture;
  EXPECT_EQ(Fails("\"a\"*2", kTypeAny), 127);
}

}  // namespace
}  // namespace zota::test
