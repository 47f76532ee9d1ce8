// The layout of program code: header words, finished-buffer tail, name, line lookup and the
// sizes of DOFOR cells.
#include <gtest/gtest.h>

#include <cstring>

#include "language/code/program_code.h"

namespace zota {
namespace {

// A FUNCTION of two parameters: header, result slot then the two parameter slots, a few
// cells, and the tail with two statements starting on lines 1 and 3 of a file at line 41.
ECoding* TwoParameterFunction() {
  ECoding* code = ECoding::Create(64, kPermanent);
  code->Insert(8, 1, 0, 0, 3, 0, 0, 77, 0);
  code->Insert(3, 3, 7, 11);
  code->Insert(3, kCellJump, 13, kCellReturn);  // statements at 11 and 13
  code->Insert(1, kCellReturn);
  code->Words()[kCodeStart] = 11;
  int64_t data[kDataFirstSlot + 12] = {};
  CodeStoreName(data + kDataName, "MYFUNCTION");
  const int64_t lines[] = {11, 1, 13, 3};
  SOURCEDESC description{};
  description.isFile = 1;
  std::strcpy(description.fileName, "prog.src");
  description.startLine = 41;
  CodeAppendTail(code, data, kDataFirstSlot + 12, lines, 2, description);
  return code;
}

TEST(ProgramCode, FinishedFunctionLayout) {
  ECoding* code = TwoParameterFunction();
  const ProgramCode program(code->Words());
  EXPECT_TRUE(program.OwnedByProcedure());
  EXPECT_EQ(program.Header(kCodeParamCount), 3);
  EXPECT_EQ(program.ParamSlot(0), 3);  // the result slot comes first
  EXPECT_EQ(program.ParamSlot(1), 7);
  EXPECT_EQ(program.ParamSlot(2), 11);
  EXPECT_EQ(program.Header(kCodeFunctionType), 77);
  EXPECT_EQ(program.Header(kCodeDataArea), 15);
  EXPECT_EQ(program.Header(kCodeLineTable), 15 + kDataFirstSlot + 12);
  EXPECT_EQ(program.Header(kCodeSourceDesc), program.Header(kCodeLineTable) + 6);
  EXPECT_EQ(long(code->count), program.Header(kCodeSourceDesc) + kSourceDescWords);
  EXPECT_EQ(CellCodeOf(*program.Start()), kCellJump);
  char name[kBlockNameLength + 1];
  program.Name(name);
  EXPECT_STREQ(name, "MYFUNCTION");
  EXPECT_EQ(program.Description()->startLine, 41);
  EXPECT_STREQ(program.Description()->fileName, "prog.src");
  delete code;
}

TEST(ProgramCode, LineOfAPosition) {
  ECoding* code = TwoParameterFunction();
  const ProgramCode program(code->Words());
  const struct { long position, line; } cases[] = {
      {0, 0}, {11, 0}, {12, 1}, {13, 1}, {14, 3}, {500, 3}};
  for (const auto& c : cases) EXPECT_EQ(program.LineAt(c.position), c.line) << c.position;
  delete code;
}

TEST(ProgramCode, EmptyBlockHoldsOneReturnAndEmptyLineTable) {
  ECoding* code = ECoding::Create(16, kPermanent);
  code->Insert(8, 0, 8, 0, 0, 0, 0, 0, 0);
  code->Insert(1, kCellReturn);
  int64_t data[kDataFirstSlot] = {};
  CodeStoreName(data + kDataName, kAnonymousBlockName);
  CodeAppendTail(code, data, kDataFirstSlot, nullptr, 0, SOURCEDESC{});
  const ProgramCode program(code->Words());
  EXPECT_EQ(CellCodeOf(*program.Start()), kCellReturn);
  EXPECT_EQ(program.LineAt(9), 0);
  char name[kBlockNameLength + 1];
  program.Name(name);
  EXPECT_STREQ(name, "loop/block");
  delete code;
}

TEST(ProgramCode, CellCodesAndDoForSizes) {
  EXPECT_EQ(CellCodeOf(int64_t(0x70000) | 0xFFF4), kCellNumbers);  // -12 in the low 16 bits
  EXPECT_TRUE(IsInternalCell(kCellCards));
  EXPECT_FALSE(IsInstructionCell(22));
  EXPECT_TRUE(IsInstructionCell(23));
  EXPECT_TRUE(IsInstructionCell(234));
  EXPECT_EQ(DoForValueSize(4), 16);  // LABEL
  EXPECT_EQ(DoForValueSize(3), 16);  // COMPLEX
  EXPECT_EQ(DoForValueSize(1), 8);
  EXPECT_EQ(DoForStepWords(16), 17);  // (16 + 127) / 8
  EXPECT_EQ(DoForStepWords(8), 16);
}

}  // namespace
}  // namespace zota
