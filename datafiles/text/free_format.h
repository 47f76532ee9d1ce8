// Free format: numbers separated by blanks or commas, lines as rows, no names and no dates.
// The reader also serves INPUT and UPDATE, which read values that follow the instruction in
// the program: a line that starts with something other than a number ends the data there
// and is left for the program.
#pragma once

#include <memory>

#include "base/unitsource.h"
#include "datafiles/reader.h"
#include "datafiles/writer.h"

namespace zota {

class DataFree : public EBaseRead {
 public:
  DataFree() = default;
  explicit DataFree(UNIT* source) { SetUnit(source); }
  // Reads through the caller's own source, so a line handed back at the end of the data
  // is read next by the caller (INPUT and UPDATE reading from the program).
  explicit DataFree(TextDataSource* shared) : source_(shared) {}
  void Process(EDataTarget* into) override;
  const char* OptionName() override { return "FREE"; }
  const char* LongName() override { return "Free format"; }

  void InputInit() override;
  int NextReal(double* value) override;
  int NextString(std::string* text) override;
  void InputNextRow() override;
  // Reading a data file, not lines of the program: a line may start with its date, and a
  // word is an error rather than the end of the data.
  bool fileSource = false;

 private:
  class Source : public TextDataUnitSource {
   public:
    using TextDataUnitSource::TextDataUnitSource;
  };
  std::unique_ptr<Source> own_;
  TextDataSource* source_ = nullptr;
  bool endOfData_ = false;
  bool lineStarted_ = false;  // a value of the current line was delivered
  // The date label that starts a file's line (COPY writes one under DAT): the first one
  // places the values.
  bool DateLabel(const char* text, YMDINFO* date);
  bool firstDateSeen_ = false;
  YMDINFO firstDate_{};
};

// Free-format writer: by variable each series' values five to a line, one series after the
// other; by observation one line per entry, its date first when dates are asked for.
class CopyFree : public EBaseCopy {
 public:
  const char* OptionName() override { return "FREE"; }

 protected:
  void WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) override;
};

}  // namespace zota
