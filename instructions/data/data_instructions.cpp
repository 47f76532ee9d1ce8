// The data family: DISPLAY, ALLOCATE and SCRATCH, SMPL and DEFAULT, the naming of series
// (LABELS, CLABELS, EQV, CEQV) and SEED. The table of the family ends the file.
#include "instructions/data/allocate_instructions.h"
#include "instructions/data/calendar_instruction.h"
#include "instructions/data/copy_instruction.h"
#include "instructions/data/data_instruction.h"
#include "instructions/data/display.h"
#include "instructions/data/frml_instruction.h"
#include "instructions/data/input_instructions.h"
#include "instructions/data/inquire_instruction.h"
#include "instructions/data/labels_instructions.h"
#include "instructions/data/print_instruction.h"
#include "instructions/data/seed_instruction.h"
#include "instructions/data/set_instructions.h"
#include "instructions/data/smpl_instruction.h"
#include "instructions/data/unit_instructions.h"
#include "instructions/data/write_instruction.h"
#include "instructions/instruction_registry.h"
#include "language/tables/instruction_table.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

// A table row names a handler without passing it arguments, so these four wrappers fix the two
// that LabelsInstructions needs: the mode, then the series type. The CEQV row, for example, runs
// CEqvInstruction, which calls LabelsInstructions(kEquivalence, kTypeSeriesComplex).
void LabelsInstruction() { LabelsInstructions(kLabelsOnly, kTypeSeriesReal); }
void CLabelsInstruction() { LabelsInstructions(kLabelsOnly, kTypeSeriesComplex); }
// Differs from LABELS in the mode alone; the type stays real, so a change inside
// LabelsInstructions reaches all four instructions.
void EqvInstruction() { LabelsInstructions(kEquivalence, kTypeSeriesReal); }
void CEqvInstruction() { LabelsInstructions(kEquivalence, kTypeSeriesComplex); }

}  // namespace

// Pairs each instruction code of the family with the function that runs it. An instruction joins
// the family by a row here, with its handler declared in one of the headers above or wrapped in
// the unnamed namespace.
InstructionFamily DataInstructionFamily() {
  // Static storage keeps the rows alive after the return, which matters if the family refers to
  // them instead of holding a copy. The array takes its length from the initializer, so a new row
  // needs no count changed here.
  static constexpr InstructionRow rows[] = {
      {kInstrDisplay, DisplayInstruction},
      {kInstrAllocate, AllocateInstruction},
      {kInstrScratch, ScratchInstruction},
      {kInstrSmpl, SmplInstruction},
      {kInstrLabels, LabelsInstruction},
      {kInstrClabels, CLabelsInstruction},
      {kInstrEqv, EqvInstruction},
      {kInstrCeqv, CEqvInstruction},
      {kInstrDefault, DefaultsInstruction},
      {kInstrSeed, SeedInstruction},
      {kInstrFrml, FrmlInstruction},
      {kInstrSet, SetInstruction},
      {kInstrCset, CSetInstruction},
      {kInstrGset, GSetInstruction},
      {kInstrCalendar, CalendarInstruction},
      {kInstrPrint, PrintInstruction},
      {kInstrInquire, InquireInstruction},
      {kInstrWrite, WriteInstruction},
      {kInstrOpen, OpenInstruction},
      {kInstrClose, CloseInstruction},
      {kInstrChange, ChangeInstruction},
      {kInstrRewind, RewindInstruction},
      {kInstrCapture, CaptureInstruction},
      {kInstrReturn, ReturnInstruction},
      {kInstrHttp, HttpInstruction},
      {kInstrData, DataInstruction},
      {kInstrCopy, CopyInstruction},
      {kInstrInput, InputInstruction},
      {kInstrRead, ReadInstruction},
      {kInstrEnter, EnterInstruction},
  };
  // The array converts implicitly to InstructionFamily here, while its length is still part of its
  // type.
  return rows;
}

}  // namespace zota
