// The type codes the interpreter tables name, checked against the fixed rows of the type
// table: the two were published separately, so a code that names the wrong row shows here.
#include <gtest/gtest.h>

#include "language/tables/function_table.h"
#include "language/tables/ident_table.h"
#include "language/tables/instruction_table.h"
#include "language/tables/option_table.h"
#include "language/tables/param_table.h"
#include "language/types/type_table.h"

namespace zota {
namespace {

const TYPETRIPLE& Row(ETYPECODE code) { return BasicTypes[code]; }

TEST(TableTypeCodes, NamedArgumentTypesHaveTheirStyle) {
  using namespace argtype;
  struct Group {
    ETYPECODE style;
    std::initializer_list<ETYPECODE> codes;
  };
  const Group groups[] = {
      {0, {kSeriesAnyValue}},
      {1,
       {kSeriesRealNew, kSeriesComplexNew, kEquationNew, kVectorStringNew, kSeriesVectorRealNew,
        kVectorSeriesRealNew}},
      {2, {kAnyRef, kMatrixRealRef}},
      {3,
       {kRealTarget,
        kIntegerTarget,
        kStringTarget,
        kFrmlAnyTarget,
        kParmsetTarget,
        kVectorRealTarget,
        kModelTarget,
        kVectorIntegerTarget,
        kRectRealTarget,
        kReportTarget,
        kSeriesIntegerTarget,
        kVectorSeriesRealTarget,
        kFrmlRealTarget,
        kSymmRealTarget,
        kVectorRectRealTarget,
        kVectorVectorIntegerTarget,
        kSeriesSymmRealTarget,
        kSymmSeriesRealTarget,
        kHashRectRealTarget,
        kRectSeriesRealTarget,
        kVectorComplexTarget,
        kRectComplexTarget,
        kSeriesVectorRealTarget,
        kSeriesRectRealTarget,
        kDlmTarget}},
      {4,
       {kRealFormula, kAnyFormula, kComplexFormula, kRectRealFormula, kSymmRealFormula,
        kVectorRealFormula}},
      {6, {kLabelText, kStringText}},
      {7, {kRealList}},
      {8,
       {kIntegerElements, kRealElements, kModelEquationFrmlElements, kSeriesRealElements,
        kSeriesComplexElements, kSeriesRealNewElements, kStringElements, kFrmlRealElements,
        kEquationValueElements, kSymmRealTargetElements, kEquationFrmlElements,
        kSeriesComplexNewElements}},
      {11, {kEntryNumber}},
      {13, {kElementList}},
      {14, {kDatePart}},
      {15, {kEqualsSign}},
      {16, {kStartEndPair}},
      {17, {kRepeatedPairs}},
      {18, {kRepeatToEnd}},
      {19, {kRestOfLine}},
  };
  for (const Group& g : groups) {
    for (ETYPECODE code : g.codes) {
      EXPECT_EQ(Row(code).kind, kKindAnnotated) << code;
      EXPECT_EQ(Row(code).element, g.style) << code;
    }
  }
  // Targets of a few, and the forms that are not annotated.
  EXPECT_EQ(Row(kRealTarget).extra, kTypeReal);
  EXPECT_EQ(Row(kSeriesRealNewElements).extra, kSeriesRealNew);
  EXPECT_EQ(Row(kSymmRealTargetElements).extra, kSymmRealTarget);
  EXPECT_EQ(Row(kSeriesComplexNewElements).extra, kSeriesComplexNew);
  for (ETYPECODE code : {kSeriesMatrixOrIntegerMatrix, kSeriesOrSeriesVector, kIntegerOrVector}) {
    EXPECT_EQ(Row(code).kind, kKindAlternative) << code;
  }
  for (ETYPECODE code :
       {kFunctionOfAny, kFunctionOfReal, kFunctionOfVectorTarget, kFunctionOfVectorSymmTargets}) {
    EXPECT_EQ(Row(code).kind, kKindFunction) << code;
    EXPECT_EQ(Row(code).element, kTypeReal) << code;
  }
  EXPECT_EQ(Row(kMatrixInteger).kind, kKindMatrix);
  EXPECT_EQ(Row(kVectorVectorReal).kind, kKindVector);
}

TEST(TableTypeCodes, EveryCodeIsAFixedRowOfTheRightKind) {
  for (ETYPECODE code : ParamData) {
    ASSERT_TRUE(code > 0 && code < kBasicTypeCount) << code;
  }
  for (int row = 0; row < numberOfInstructions; ++row) {
    int64_t w = instrData[row].optionIndex;
    for (int64_t k = 0; k < instrData[row].optionCount;
         ++k, w += OptionRecordLength(&OptionData[w])) {
      const int64_t kind = OptionData[w + kOptionKindWord];
      if (kind > 0) {
        EXPECT_LT(kind, kBasicTypeCount) << row + 1;
      }
    }
  }
  for (const FUNCINFO& f : FuncInfo) {
    ASSERT_LT(f.signature, kBasicTypeCount) << f.name;
    EXPECT_EQ(Row(f.signature).kind, kKindFunction) << f.name;
  }
  // The bound-by-name rows: four CONSTANT[INTEGER], the residuals series, three INTEGER
  // windows, and CONSTANT[VOID].
  const TYPETRIPLE special[kIdentSpecialCount] = {{11, 1, 0}, {11, 1, 0}, {11, 1, 0},
                                                  {11, 1, 0}, {6, 2, 0},  {0, 1, 0},
                                                  {0, 1, 0},  {0, 1, 0},  {11, 0, 0}};
  for (int i = 0; i < kIdentSpecialCount; ++i) {
    const TYPETRIPLE& t = Row(IdentInfo[i].type);
    EXPECT_TRUE(t.kind == special[i].kind && t.element == special[i].element &&
                t.extra == special[i].extra)
        << IdentInfo[i].name;
  }
}

}  // namespace
}  // namespace zota
