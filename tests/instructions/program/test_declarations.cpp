// NEW, DECLARE and DIMENSION read from their line: variables of every container type,
// declaring again, names that are taken, named types, and what happens while a block is
// compiled; dimension fields in whole programs.
#include <string>

#include "declare_test_support.h"
#include "instructions/program_test_support.h"
#include "instructions/program/declarations.h"
#include "language/workspace/hash_object.h"
#include "language/workspace/list_object.h"
#include "language/workspace/matrix.h"
#include "language/code/program_code.h"
#include "language/workspace/symbol_table.h"
#include "language/types/type_table.h"

namespace zota::test {
namespace {

const HASHENTRY* Global(const char* name) { return hashGlobal->Find(name); }

// Every kind of container and the basic values, each a new named permanent global.
TEST_F(DeclareTest, DeclareMakesAVariableOfEachType) {
  const struct {
    const char* line;
    const char* name;
    ETYPECODE kind;
    ETYPECODE element;
  } cases[] = {
      {"REAL A1\n", "A1", kKindBasic, kTypeReal},
      {"INTEGER A2\n", "A2", kKindBasic, kTypeInteger},
      {"COMPLEX A3\n", "A3", kKindBasic, kTypeComplex},
      {"LABEL A4\n", "A4", kKindBasic, kTypeLabel},
      {"STRING A5\n", "A5", kKindBasic, kTypeString},
      {"VECTOR A6\n", "A6", kKindVector, kTypeReal},
      {"RECTANGULAR A7\n", "A7", kKindRectangular, kTypeReal},
      {"SYMMETRIC A8\n", "A8", kKindSymmetric, kTypeReal},
      {"PACKED[REAL] A9\n", "A9", kKindPacked, kTypeReal},
      {"VECTOR[STRING] B1\n", "B1", kKindVector, kTypeString},
      {"RECTANGULAR[INTEGER] B2\n", "B2", kKindRectangular, kTypeInteger},
      {"SERIES B3\n", "B3", kKindSeries, kTypeReal},
      {"LIST[REAL] B4\n", "B4", kKindList, kTypeReal},
      {"HASH[STRING] B5\n", "B5", kKindHash, kTypeString},
      {"VECTOR[SERIES] B6\n", "B6", kKindVector, kTypeSeriesReal},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(RunOn(c.line, DeclareInstruction).number, 0) << c.line;
    const HASHENTRY* entry = Global(c.name);
    ASSERT_NE(entry, nullptr) << c.line;
    EXPECT_EQ(entry->kind, kSymbolVariable) << c.line;
    EXPECT_EQ(ttypes->Kind(entry->type), c.kind) << c.line;
    EXPECT_EQ(ttypes->Element(entry->type), c.element) << c.line;  // basic: its number
    EXPECT_NE(entry->value, nullptr) << c.line;
    if (c.kind >= kKindVector && c.kind <= kKindPacked) {
      EXPECT_STREQ(static_cast<MATRIX*>(entry->value)->name, c.name);
    }
  }
}

TEST_F(DeclareTest, SeveralNamesAndDeclaringAgain) {
  ASSERT_EQ(RunOn("REAL X Y\tZ\n", DeclareInstruction).number, 0);
  void* x = Global("X")->value;
  EXPECT_NE(Global("Y"), nullptr);
  EXPECT_NE(Global("Z"), nullptr);
  // The same type again: nothing happens, the variable stays.
  EXPECT_EQ(RunOn("REAL X\n", DeclareInstruction).number, 0);
  EXPECT_EQ(Global("X")->value, x);
  const Raised raised = RunOn("VECTOR X\n", DeclareInstruction);
  EXPECT_EQ(raised.number, 101);
  EXPECT_EQ(raised.text, "X|REAL");
}

TEST_F(DeclareTest, NameListErrors) {
  const struct {
    const char* line;
    int number;
  } cases[] = {
      {"REAL #\n", 103},
      {"REAL P, Q\n", 119},
      {"REAL LOG\n", 101},  // a built-in function
  };
  for (const auto& c : cases)
    EXPECT_EQ(RunOn(c.line, DeclareInstruction).number, c.number) << c.line;
  // Names before the failing one stay declared.
  EXPECT_EQ(RunOn("REAL R1 R2 +\n", DeclareInstruction).number, 103);
  EXPECT_NE(Global("R1"), nullptr);
  EXPECT_NE(Global("R2"), nullptr);
  // A type alone declares nothing.
  EXPECT_EQ(RunOn("REAL\n", DeclareInstruction).number, 0);
  EXPECT_EQ(RunOn("\n", DeclareInstruction).number, 0);
}

TEST_F(DeclareTest, LocalAndTypeOnlyWhileCompiling) {
  EXPECT_EQ(RunOn("REAL X\n", [] { DeclareInstructions(kDeclareLocal); }).number, 1003);
  EXPECT_EQ(RunOn("REAL X\n", [] { DeclareInstructions(kDeclareParameterType); }).number, 1003);
  EXPECT_EQ(Global("X"), nullptr);
}

// A declaration in a block being compiled acts at once and leaves no cell behind; LOCAL
// and TYPE hand each name to the procedure compiler.
TEST_F(DeclareTest, CompiledDeclarationRemovesItsCell) {
  StartCompiling(24);
  ASSERT_EQ(RunOn("REAL C1\n", DeclareInstruction).number, 0);
  EXPECT_NE(Global("C1"), nullptr);
  EXPECT_EQ(code_->count, 0);
  EXPECT_EQ(cells_, 0);

  static std::string seen;
  seen.clear();
  declareNameHooks.parameterType = [](const char* name, ETYPECODE type, LOGICAL byAddress) {
    seen += std::string(name) + (byAddress ? "*" : "") + ":" + std::to_string(type) + " ";
  };
  StartCompiling(26);
  ASSERT_EQ(RunOn("SERIES *S Q\n", [] { DeclareInstructions(kDeclareParameterType); }).number, 0);
  EXPECT_EQ(seen, "S*:24 Q:24 ");
  StartCompiling(26);
  EXPECT_EQ(RunOn("VECTOR V(3)\n", [] { DeclareInstructions(kDeclareParameterType); }).number,
            1014);
  declareNameHooks = {};
}

TEST_F(DeclareTest, NewNamesATypeOnce) {
  ASSERT_EQ(RunOn("MYVEC VECTOR[REAL]\n", NewInstruction).number, 0);
  ASSERT_EQ(RunOn("MYVEC REAL\n", NewInstruction).number, 0);  // the first stays in force
  ASSERT_EQ(RunOn("MYVEC V\n", DeclareInstruction).number, 0);
  EXPECT_EQ(Global("V")->type, kTypeVectorReal);
  // A name that starts like a built-in type word is still the named type.
  ASSERT_EQ(RunOn("REALS SYMMETRIC\n", NewInstruction).number, 0);
  ASSERT_EQ(RunOn("REALS W\n", DeclareInstruction).number, 0);
  EXPECT_EQ(Global("W")->type, kTypeSymmetricReal);
  const int64_t named = ttypes->namedTypes->count;
  EXPECT_EQ(RunOn("NOTYPE\n", NewInstruction).number, 0);
  EXPECT_EQ(RunOn("\n", NewInstruction).number, 0);
  EXPECT_EQ(ttypes->namedTypes->count, named);
  EXPECT_EQ(RunOn("+X REAL\n", NewInstruction).number, 103);
}

// Inside a block NEW acts when it is compiled and leaves no cell to run later.
TEST_F(DeclareTest, NewWhileCompilingLeavesNoCell) {
  StartCompiling(23);
  ASSERT_EQ(RunOn("BLOCKTYPE RECTANGULAR\n", NewInstruction).number, 0);
  EXPECT_EQ(code_->count, 0);
  ExecMode = kModeStandard;
  ASSERT_EQ(RunOn("BLOCKTYPE M\n", DeclareInstruction).number, 0);
  EXPECT_EQ(Global("M")->type, kTypeRectangularReal);
}

using DeclareProgram = ProgramTest;

MATRIX* ArrayOf(void* value) { return static_cast<MATRIX*>(value); }

TEST_F(DeclareProgram, DeclareWithDimensionsAndDimension) {
  EXPECT_EQ(Run("DECLARE RECTANGULAR A(3,4) B(2,2)\n"), "");
  EXPECT_EQ(ArrayOf(Global("A"))->rows, 3);
  EXPECT_EQ(ArrayOf(Global("A"))->columns, 4);
  EXPECT_EQ(ArrayOf(Global("B"))->count, 4);
  const struct {
    const char* program;
    const char* name;
    int64_t rows, columns, count;
  } cases[] = {
      {"DECLARE VECTOR V\nDIMENSION V(5)\n", "V", 5, 1, 5},
      {"DECLARE SYMMETRIC S2\nDIMENSION S2(3,3)\n", "S2", 3, 3, 6},
      {"DECLARE PACKED[REAL] P\nDIMENSION P(2,2)\n", "P", 2, 2, 3},
      {"DECLARE VECTOR[STRING] VS\nDIMENSION VS(2)\n", "VS", 2, 1, 2},
      {"DECLARE RECTANGULAR[INTEGER] RI\nDIMENSION RI(2,3)\n", "RI", 2, 3, 6},
      {"DECLARE VECTOR[SERIES] VSER(3)\n", "VSER", 3, 1, 3},
      {"DECLARE VECTOR[RECTANGULAR] VR(2)\nDIMENSION VR(1)(2,2)\n", "VR", 2, 1, 2},
      {"NEW MYVEC VECTOR[REAL]\nDECLARE MYVEC MV(4)\n", "MV", 4, 1, 4},
  };
  for (const auto& c : cases) {
    Run(c.program);
    EXPECT_EQ(ErrorCode, 0) << c.program;
    MATRIX* array = ArrayOf(Global(c.name));
    ASSERT_NE(array, nullptr) << c.program;
    EXPECT_EQ(array->rows, c.rows) << c.program;
    EXPECT_EQ(array->columns, c.columns) << c.program;
    EXPECT_EQ(array->count, c.count) << c.program;
  }
}

TEST_F(DeclareProgram, DimensionOfASeriesWarnsAndChangesNothing) {
  const std::string output = Run("DECLARE SERIES SS\nDIMENSION SS(10)\nDISPLAY \"after\"\n");
  EXPECT_NE(output.find("611"), std::string::npos) << output;
  EXPECT_NE(output.find("after"), std::string::npos) << output;  // a warning: the run goes on
}

}  // namespace
}  // namespace zota::test

namespace zota::test {
namespace {

// In a block DECLARE acts when compiled; the dimensions wait for the code to run.
TEST_F(DeclareProgram, CompiledDeclareDimensionsWhenRun) {
  std::vector<int64_t> words = CompileLine(24, "RECTANGULAR CA(3,4) CB(2,2)\n", DeclareInstruction);
  ASSERT_EQ(compileError_, 0);
  ASSERT_NE(Global("CA"), nullptr);
  EXPECT_EQ(ArrayOf(Global("CA"))->data, nullptr);
  EXPECT_EQ(cells_, 2);  // the instruction's cell out, two dimension cells in
  long at = 0;
  for (int cell = 0; cell < 2; ++cell) {
    ASSERT_EQ(words[size_t(at)], kCellDimension);
    at = Replay(words, at + 1, DoOneDimensionField);
    EXPECT_EQ(runError_, 0);
  }
  EXPECT_EQ(at, long(words.size()));
  EXPECT_EQ(ArrayOf(Global("CA"))->count, 12);
  EXPECT_EQ(ArrayOf(Global("CB"))->count, 4);
}

}  // namespace
}  // namespace zota::test
