// The registration of every instruction handler that is built. A new handler is one line
// here; the dispatcher itself never changes for it.
#include "instructions/data/display.h"
#include "instructions/data/seed_instruction.h"
#include "instructions/program/compute_instruction.h"
#include "instructions/program/declarations.h"
#include "instructions/dialogs/dialog_instructions.h"
#include "language/interpreter/dispatch.h"
#include "instructions/program/environment_instruction.h"
#include "language/tables/instruction_table.h"
#include "instructions/data/labels_instructions.h"
#include "instructions/program/list_instruction.h"
#include "instructions/data/smpl_instruction.h"
#include "instructions/program/source_instruction.h"
#include "language/types/type_table.h"

namespace zota {

// Binds instruction codes to the functions that carry them out: RegisterBuiltInstructions hands
// the dispatcher one handler without arguments for each code. The handlers declared here need
// external linkage, so they stay outside the unnamed namespace; inside it they would name internal
// functions that have no body. The wrappers in that namespace exist because LABELS, CLABELS, EQV
// and CEQV share one worker that takes arguments.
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

// The four wrappers fix both arguments of the shared worker: the first picks labels or
// equivalence, the second the real or complex series type. CEQV, for example, passes kEquivalence
// with kTypeSeriesComplex.
void LabelsInstruction() { LabelsInstructions(kLabelsOnly, kTypeSeriesReal); }
void CLabelsInstruction() { LabelsInstructions(kLabelsOnly, kTypeSeriesComplex); }
void EqvInstruction() { LabelsInstructions(kEquivalence, kTypeSeriesReal); }
void CEqvInstruction() { LabelsInstructions(kEquivalence, kTypeSeriesComplex); }

}  // namespace

// No code appears twice, so no two rows compete for one instruction; keep it so when adding a row.
// A handler that needs arguments must get a wrapper like those above.
void RegisterBuiltInstructions() {
  // The empty handler is registered like any other, so VIEW has an entry of its own.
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
  // Takes the wrapper, not the worker LabelsInstructions, whose name differs only by the final s.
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
