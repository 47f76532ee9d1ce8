// NEW, DECLARE and DIMENSION. Each reads the rest of its line from the current input source.
#include "instructions/program/declarations.h"

#include "base/messages.h"
#include "base/textsource.h"
#include "language/frontend/instruction_code.h"
#include "language/frontend/source_stack.h"
#include "language/types/type_table.h"
#include "language/workspace/symbol_table.h"

namespace zota {

namespace {

}  // namespace

void DeclareInstruction() { DeclareInstructions(kDeclareGlobal); }

void DimensionInstruction() {
  if (InstructionCompiling()) RemoveOwnCell();
  TextSource* source = EUnitSource::isource;
  for (;;) {
    const int16_t c = SkipDeclarationBlanks(source);
    if (IsDeclarationLineEnd(c)) return;
    source->CharPushBack(c);
    DoOneDimensionField();
  }
}

// NEW name type. While a block is compiled the type is named at once and the instruction
// leaves no cell: run later, it would read the program's next line as its own.
void NewInstruction() {
  if (InstructionCompiling()) RemoveOwnCell();
  TextSource* source = EUnitSource::isource;
  int16_t c = SkipDeclarationBlanks(source);
  if (IsDeclarationLineEnd(c)) return;
  source->CharPushBack(c);
  char name[kSymbolNameLength + 8];
  if (!source->CharCodeIdentifier(name)) syntaxError(msg::kNameRequired);
  c = SkipDeclarationBlanks(source);
  if (IsDeclarationLineEnd(c)) return;
  source->CharPushBack(c);
  ttypes->source = source;
  const ETYPECODE type = ttypes->DeclareTypeValue();
  ttypes->NameType(name, type);
}

}  // namespace zota
