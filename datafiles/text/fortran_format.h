// Fixed-column text read and written through a FORTRAN FORMAT such as (2X,F10.2,3(I5)).
// One pass through the format is one observation; a "/" moves to the next line within it.
// When the values outlast the format, the next line starts and the format resumes at its
// last top-level group (or from its start), as FORTRAN does.
#pragma once

#include <string>
#include <vector>

#include "datafiles/reader.h"
#include "datafiles/writer.h"

namespace zota {

// One step of a pass: a field of data, a skip, a literal, or a new line.
struct FortranItem {
  enum Kind : char { kData = 'D', kSkip = 'X', kLiteral = 'H', kNewLine = '/' };
  Kind kind = kSkip;
  char code = 0;         // A I F E D G for data
  int width = 0;
  int decimals = 0;
  std::string text;   // a literal
};

// The items of the first pass and of every later pass.
struct FortranPlan {
  std::vector<FortranItem> first;
  std::vector<FortranItem> again;
  // Parses a FORMAT text (errors 1822 to 1826 as the parser raises them).
  void Build(const char* format);
};

class DataFortran : public ETableRead {
 public:
  void ExtraSpecs(const char* text) override;
  void ImportToTable() override;
  const char* OptionName() override { return "FORTRAN"; }
  const char* LongName() override { return "FORTRAN format"; }
  LOGICAL CanReadByRows() override { return FALSE; }

 private:
  FortranPlan plan_;
  bool planned_ = false;
};

class CopyFortran : public EBaseCopy {
 public:
  void ExtraSpecs(const char* text) override;
  const char* OptionName() override { return "FORTRAN"; }

 protected:
  void WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) override;

 private:
  FortranPlan plan_;
  bool planned_ = false;
};

}  // namespace zota
