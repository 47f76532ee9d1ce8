// The list of built-in families in the order they are installed; where two rows carry the
// same opcode, the later one holds.
#include "functions/function_registry.h"

#include "functions/matrix/matrix_ops.h"
#include "functions/operator_names.h"
#include "language/frontend/option_parse.h"

namespace zota {

void InstallBuiltinFunctions() {
  static const BuiltinFamily families[] = {
      ControlFamily(),
      DateFamily(),
      StringFamily(),
      SequenceFamily(),
      PolynomialFamily(),
      UnitNameFamily(),
      MatrixFamily(),
      MathFamily(),
      DistributionFamily(),
      ComplexFamily(),
      ChoiceFamily(),
      MultivariateDensityFamily(),
      MatrixStatisticsFamily(),
      IntegrationFamily(),
      CombinatoricsFamily(),
      DecompositionFamily(),
      DrawFamily(),
      MatrixTransformFamily(),
      SpecialMatrixFamily(),
      SweepFamily(),
      ComplexMatrixFamily(),
      CrossMomentFamily(),
      SeriesArrayFamily(),
      ListFamily(),
      EquationFamily(),
      ParameterSetFamily(),
      ModelFamily(),
      RegressorTableFamily(),
      PresampleFamily(),
  };
  InstallBuiltins(families);
  OperatorDescription = DescribeOperator;
  entryDraws = {DrawsOneValue, DrawEntries};
}

}  // namespace zota
