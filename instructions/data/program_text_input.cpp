// Reading free-format values from the running program's text.
#include "instructions/data/program_text_input.h"

#include "base/unit.h"
#include "base/unitsource.h"
#include "language/frontend/source_stack.h"

namespace zota {

ProgramText::ProgramText(TextSource* program) : program_(program) {
  savedHold_ = program->hold;
  savedUpper_ = program->upperCase;
  program->hold = FALSE;  // the program waits at the instruction's line end
  program->upperCase = FALSE;
  int16_t c;
  do c = program->CharGetNext();
  while (c != kCharNewline && c != kCharEnd && c != kCharNotYet);
}

int16_t ProgramText::FromSource() {
  if (draining_) return kCharEnd;
  const int16_t c = program_->CharGetNext();
  if (c == kCharNewline) {
    line_.clear();
  } else if (c > 0) {
    line_ += char(c);
  }
  return c;
}

void ProgramText::GiveBack() {
  // What the reader pushed back is its own reading of the line; the line goes back as it
  // was written.
  draining_ = true;
  hold = FALSE;
  continuation = FALSE;
  while (CharGetNext() != kCharEnd) {
  }
  program_->CharPushBackText(line_.c_str());
  program_->CharPushBack(kCharNewline);
  program_->hold = savedHold_;
  program_->upperCase = savedUpper_;
}

bool IsProgramUnit(UNIT* unit) {
  auto* source = dynamic_cast<UnitSource*>(static_cast<TextSource*>(EUnitSource::isource));
  return source != nullptr && source->unit != nullptr && unit != nullptr &&
         source->unit->Resolved() == unit->Resolved();
}

FreeInput::FreeInput(UNIT* unit) {
  if (IsProgramUnit(unit)) {
    program = std::make_unique<ProgramText>(EUnitSource::isource);
    reader = std::make_unique<DataFree>(static_cast<TextDataSource*>(program.get()));
  } else {
    reader = std::make_unique<DataFree>(unit);
  }
}

FreeInput::~FreeInput() {
  if (program != nullptr) program->GiveBack();
}

}  // namespace zota
