// The registration of every instruction handler that is built. A new handler is one line
// here; the dispatcher itself never changes for it.
#include "instructions/display.h"
#include "instructions/seed_instruction.h"
#include "language/compute_instruction.h"
#include "language/declarations.h"
#include "language/dialog_instructions.h"
#include "language/dispatch.h"
#include "language/environment_instruction.h"
#include "language/instruction_table.h"
#include "language/labels_instructions.h"
#include "language/list_instruction.h"
#include "language/smpl_instruction.h"
#include "language/source_instruction.h"
#include "language/type_table.h"

namespace zota {

void ExecuteInstruction();
void LocalInstruction();
void TypeInstruction();
void ShowInstruction();
void ReleaseInstruction();
void DebugInstruction();
void CntrlInstruction();

namespace {

// VIEW is recognised and its options and parameters are read and checked; nothing else
// happens.
void ViewInstruction() {}

void LabelsInstruction() { LabelsInstructions(kLabelsOnly, kTypeSeriesReal); }
void CLabelsInstruction() { LabelsInstructions(kLabelsOnly, kTypeSeriesComplex); }
void EqvInstruction() { LabelsInstructions(kEquivalence, kTypeSeriesReal); }
void CEqvInstruction() { LabelsInstructions(kEquivalence, kTypeSeriesComplex); }

}  // namespace

void RegisterBuiltInstructions() {
  RegisterInstruction(kInstrView, ViewInstruction);
  RegisterInstruction(kInstrExecute, ExecuteInstruction);
  RegisterInstruction(kInstrLocal, LocalInstruction);
  RegisterInstruction(kInstrType, TypeInstruction);
  RegisterInstruction(kInstrEnvironment, EnvironmentInstruction);
  RegisterInstruction(kInstrShow, ShowInstruction);
  RegisterInstruction(kInstrRelease, ReleaseInstruction);
  RegisterInstruction(kInstrDebug, DebugInstruction);
  RegisterInstruction(kInstrCntrl, CntrlInstruction);
  RegisterInstruction(kInstrMessagebox, MessageBoxInstruction);
  RegisterInstruction(kInstrUsermenu, UserMenuInstruction);
  RegisterInstruction(kInstrInfobox, InfoBoxInstruction);
  RegisterInstruction(kInstrOs, OSInstruction);
  RegisterInstruction(kInstrList, ListInstruction);
  RegisterInstruction(kInstrSmpl, SMPLInstruction);
  RegisterInstruction(kInstrLabels, LabelsInstruction);
  RegisterInstruction(kInstrClabels, CLabelsInstruction);
  RegisterInstruction(kInstrEqv, EqvInstruction);
  RegisterInstruction(kInstrCeqv, CEqvInstruction);
  RegisterInstruction(kInstrDefault, DefaultsInstruction);
  RegisterInstruction(kInstrSource, SourceInstruction);
  RegisterInstruction(kInstrNew, NewInstruction);
  RegisterInstruction(kInstrDeclare, DeclareInstruction);
  RegisterInstruction(kInstrDimension, DimensionInstruction);
  RegisterInstruction(kInstrOverlay, OverlayInstruction);
  RegisterInstruction(kInstrCompute, ComputeInstruction);
  RegisterInstruction(kInstrHalt, HaltInstruction);
  RegisterInstruction(kInstrDdd, DDDInstruction);
  RegisterInstruction(kInstrDisplay, DisplayInstruction);
  RegisterInstruction(kInstrSeed, SeedInstruction);
}

}  // namespace zota
