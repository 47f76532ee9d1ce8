// Cutting lines of text data into fields. A text-data source is a character source with
// three switches that say what separates fields: commas, tabs, white space. Fields go into
// the thread's token buffer, where the readers classify them.
#pragma once

#include "base/datatoken.h"
#include "base/textsource.h"

namespace zota {

class TextDataSource : public virtual TextSource {
 public:
  // Tab mode: a tab ends a field, blanks belong to fields, two tabs make an empty field.
  virtual LOGICAL BreakOnTab() const { return FALSE; }
  virtual LOGICAL BreakOnComma() const { return TRUE; }
  // A space (and, outside tab mode, a tab) outside quotes ends a field.
  virtual LOGICAL BreakOnWhiteSpace() const { return TRUE; }
  ~TextDataSource() override = default;

  // The next field of the current line into token; FALSE when the line has no more.
  LOGICAL NextTokenOnLine(LOGICAL continuation);
  // The rest of the current line (at most 255 characters) into token, then the next line.
  LOGICAL NextLine();
  // Passes over the rest of the current line; FALSE only at the end of input.
  LOGICAL MoveToNextLine();
  // Passes over blanks and at most one comma before the next field.
  void SkipNonBreaking();

 private:
  int16_t CollectField(int& stored);
  LOGICAL EndField(int16_t ended, int stored);
};

}  // namespace zota
