// The reader of numerical-computing data files (.mat, format 144, versions 5 and 7.3),
// through libmatio: each array is a sheet named after it; the chosen one (by its name, or
// the first real numeric array) fills the table, one table row per array row. Arrays of
// doubles, singles, integers and logicals are read; other kinds are refused with a message.
#pragma once

#include <string>

#include "datafiles/reader.h"

namespace zota {

class DataMAT : public ETableRead {
 public:
  ~DataMAT() override;
  using ETableRead::ImportToTable;
  LOGICAL Header() override;
  void ImportToTable() override;
  // The file fixes its layout: its variables are the series, whatever ORG says.
  LOGICAL CanReadByRows() override { return FALSE; }
  const char* OptionName() override { return "MAT"; }
  const char* LongName() override { return "Matlab"; }
  LOGICAL CanSkipLabels() override { return FALSE; }
  LOGICAL AllowSheetSelection() override { return TRUE; }
  LOGICAL SheetFind() override;
  LOGICAL SheetReload(long index) override;

 private:
  std::string path_;  // the private copy the library reads
  long current_ = -1;
};

}  // namespace zota
