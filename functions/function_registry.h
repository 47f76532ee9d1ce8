// The one list of built-in function families. Each family file ends with its table of rows
// {opcode, handler}, one opcode a row, named as generated from functions.tbl (op::k<Name>,
// the row's second column); a new built-in is a row in functions.tbl, its handler and one row
// there, a new family one line here and one in function_registry.cpp. See math.cpp.
#pragma once

#include "language/eval/evaluator.h"

namespace zota {

BuiltinFamily ControlFamily();  // %IF, %DO, %, pointers and symbols
BuiltinFamily DateFamily();
BuiltinFamily StringFamily();
BuiltinFamily SequenceFamily();  // sequences and series lists
BuiltinFamily PolynomialFamily();
BuiltinFamily UnitNameFamily();  // unit and file names, environment
BuiltinFamily MatrixFamily();    // operators and functions on arrays
BuiltinFamily MathFamily();
BuiltinFamily DistributionFamily();
BuiltinFamily ComplexFamily();
BuiltinFamily MultivariateDensityFamily();  // densities with array arguments
BuiltinFamily MatrixStatisticsFamily();
BuiltinFamily IntegrationFamily();
BuiltinFamily CombinatoricsFamily();
BuiltinFamily DecompositionFamily();
BuiltinFamily DrawFamily();
BuiltinFamily MatrixTransformFamily();
BuiltinFamily SpecialMatrixFamily();
BuiltinFamily SweepFamily();
BuiltinFamily ComplexMatrixFamily();
BuiltinFamily CrossMomentFamily();
BuiltinFamily SeriesArrayFamily();
BuiltinFamily ListFamily();  // joining, removing and storing LIST values
BuiltinFamily ModelFamily();  // models, their operators and the regressor labels of equations
BuiltinFamily RegressorTableFamily();  // regressor tables and lists, instruments, last regression
BuiltinFamily EquationFamily();  // formulas, equations and their inquiries
BuiltinFamily PresampleFamily();  // presample distributions of state-space models
BuiltinFamily ParameterSetFamily();  // parameter sets: new, peek, poke, labels, = and +

// Installs every family into the evaluator, once, at start-up; the interpreter's reset puts
// the rows back by itself.
void InstallBuiltinFunctions();

}  // namespace zota
