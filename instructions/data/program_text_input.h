// Free-format values read from the running program's own text: the lines that follow an
// INPUT or DATA instruction when its unit is the program being read.
#pragma once

#include <memory>
#include <string>

#include "base/object.h"
#include "base/textdata.h"
#include "datafiles/text/free_format.h"

namespace zota {

class UNIT;

// Whether the unit is the one the running program is read from.
bool IsProgramUnit(UNIT* unit);

// The program's text as a data source: reading starts on the line after the instruction,
// and what the reader hands back at the end of the data (the next instruction) goes back
// to the program.
class ProgramText : public virtual ETempObject, public TextDataSource {
 public:
  explicit ProgramText(TextSource* program);
  ~ProgramText() override = default;
  int16_t FromSource() override;
  // Hands back what was read ahead and leaves the program at a line end for the control
  // loop to pass over.
  void GiveBack();

 private:
  TextSource* program_;
  int16_t savedHold_ = FALSE;
  int16_t savedUpper_ = FALSE;
  bool draining_ = false;
  std::string line_;  // the current line as read so far
};

// A free-format reader over the unit: the running program's own text when the unit is the
// program being read. What was read ahead goes back when it ends.
struct FreeInput {
  std::unique_ptr<ProgramText> program;
  std::unique_ptr<DataFree> reader;

  explicit FreeInput(UNIT* unit);
  ~FreeInput();
};

}  // namespace zota
