// The numeric matrix families without a rule of their own elsewhere: decompositions and
// solvers, element statistics and orderings, integration, combinatorics. One call each.
namespace zota {

void RegisterMatrixStatistics();
void RegisterIntegrationFunctions();
void RegisterCombinatoricsFunctions();
void RegisterDecompositionFunctions();
void RegisterDrawFunctions();
void RegisterMatrixTransforms();
void RegisterSpecialMatrices();
void RegisterSweepFunctions();
void RegisterComplexMatrixFunctions();
void RegisterCrossMomentFunctions();
void RegisterSeriesArrayFunctions();

void RegisterNumericMatrixFunctions() {
  RegisterMatrixStatistics();
  RegisterIntegrationFunctions();
  RegisterCombinatoricsFunctions();
  RegisterDecompositionFunctions();
  RegisterDrawFunctions();
  RegisterMatrixTransforms();
  RegisterSpecialMatrices();
  RegisterSweepFunctions();
  RegisterComplexMatrixFunctions();
  RegisterCrossMomentFunctions();
  RegisterSeriesArrayFunctions();
}

}  // namespace zota
