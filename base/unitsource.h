// Character sources over I/O units: program text and data files are read through the
// unit layer, which keeps the unit's line counters and turns CR LF, CR and LF into one
// line end.
#pragma once

#include "base/textdata.h"
#include "base/textsource.h"

namespace zota {

class UNIT;

class UnitSource : public virtual TextSource {
 public:
  UNIT* unit;

  explicit UnitSource(UNIT* source) : unit(source) {}
  ~UnitSource() override = default;

  int16_t FromSource() override;
  // What the source gives at the end of its unit.
  virtual int16_t EOFHandler() { return kCharEnd; }
  // Sees every character read (not "nothing yet"), and whether it began a line.
  virtual void EchoHandler(int16_t c, LOGICAL atLineStart) {}
};

// A unit source in temporary storage, for the data readers.
class UnitSourceTemp : public UnitSource, public virtual ETempObject {
 public:
  explicit UnitSourceTemp(UNIT* source) : UnitSource(source) {}
};

// A text-data source over a unit; the text readers' content objects derive from it and
// set the three separator switches.
class TextDataUnitSource : public virtual ETempObject, public TextDataSource, public UnitSource {
 public:
  explicit TextDataUnitSource(UNIT* source) : UnitSource(source) {}
};

}  // namespace zota
