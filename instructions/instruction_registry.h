// The one list of instruction families. Each family file ends with its table of rows
// {instruction code, handler}: a new instruction is its handler's file in the family folder
// and one row in the family table; a new family is one line here and one in
// instruction_registry.cpp.
#pragma once

#include <span>

#include "language/interpreter/dispatch.h"

namespace zota {

InstructionFamily ProgramInstructionFamily();  // declarations, expressions, procedures, files
InstructionFamily DataInstructionFamily();     // series, samples, labels, display, seeding
InstructionFamily SessionInstructionFamily();  // diagnostics and memory of the session
InstructionFamily DialogInstructionFamily();   // message boxes, user menus, the shell
InstructionFamily RegressionInstructionFamily();  // equations defined by hand
InstructionFamily TransformInstructionFamily();   // series transformations and resampling
InstructionFamily StatisticsInstructionFamily();  // summary statistics of series
InstructionFamily RegressionTestInstructionFamily();  // tests and restrictions, CDF, MAKE, INITIAL
InstructionFamily DeditInstructionFamily();    // editing the native data file
InstructionFamily ReportInstructionFamily();   // tables a program builds
InstructionFamily EquationEditingInstructionFamily();  // rewriting linear equations
InstructionFamily SystemInstructionFamily();  // residual lists and moment conditions
InstructionFamily VarSystemInstructionFamily();  // SYSTEM .. END(SYSTEM) and ZEZOROTE
InstructionFamily PanelInstructionFamily();   // panel transformations
InstructionFamily CensoredInstructionFamily();  // censored regressions and projections
InstructionFamily RegressionVariantFamily();  // AR(1) errors, recursive least squares
InstructionFamily DiscreteChoiceInstructionFamily();  // probit, logit and discrete dependent variables
InstructionFamily NonlinearInstructionFamily();  // parameter sets and nonlinear estimation
InstructionFamily BoxJenkInstructionFamily();  // ARIMA models
InstructionFamily ForecastInstructionFamily();  // model solutions: forecasts, responses, simulations
InstructionFamily X11InstructionFamily();  // seasonal adjustment
InstructionFamily NonlinearSystemInstructionFamily();  // NLSYSTEM and CVMODEL
InstructionFamily FrequencyInstructionFamily();  // complex series, spectra and lag filters
InstructionFamily GarchInstructionFamily();      // conditional variance models
InstructionFamily DsgeInstructionFamily();       // rational-expectations models
InstructionFamily DlmInstructionFamily();        // state-space models written as formulas
InstructionFamily GraphInstructionFamily();      // time-series graphs
InstructionFamily GraphSettingsInstructionFamily();  // graph parameters, saving, placed text
InstructionFamily PlotInstructionFamily();  // x-y plots, contours, box plots, multi-graph pages

// Every family, in the order they are installed.
std::span<const InstructionFamily> InstructionFamilies();

// Installs every family into the dispatcher, once, at start-up.
void InstallInstructionHandlers();

}  // namespace zota
