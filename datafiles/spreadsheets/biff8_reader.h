// The reader of older binary workbooks (format 125): the workbook stream is taken out of its
// compound file, the shared strings, number formats and sheet list are read from the
// workbook part, and the chosen sheet's cells fill the table. Cells whose number format is a
// date become "yyyy-mm-dd" texts, so the table readers' date scan finds them.
#pragma once

#include <string>
#include <vector>

#include "datafiles/reader.h"

namespace zota {

class DataXLS : public ETableRead {
 public:
  using ETableRead::ImportToTable;
  LOGICAL Header() override;
  void ImportToTable() override;
  const char* OptionName() override { return "XLS"; }
  const char* LongName() override { return "Binary workbook (older)"; }

  LOGICAL AllowSheetSelection() override { return TRUE; }
  LOGICAL SheetFind() override;
  LOGICAL SheetReload(long index) override;
  void SheetEnumerate() override {}

 private:
  struct SheetPlace {
    uint32_t offset;  // of the sheet's first record in the workbook stream
    bool worksheet;
  };
  void ReadWorkbookPart();
  std::string workbook_;
  bool headerRead_ = false;
  bool dates1904_ = false;
  std::vector<std::string> strings_;  // the shared strings
  std::vector<bool> dateFormat_;      // by cell format index
  std::vector<SheetPlace> sheets_;
  long current_ = -1;  // the sheet to import; -1 the first worksheet
};

// A spreadsheet day number as "yyyy-mm-dd" (whole days; the 1900 system counts the day that
// never was, 29 February 1900, as the old programs do).
std::string SpreadsheetDateText(double serial, bool system1904);

// Whether a number-format code shows a date: a built-in date index, or a code with day,
// month or year letters outside quotes and brackets.
bool IsDateFormatCode(const std::string& code);
bool IsBuiltInDateFormat(int index);

}  // namespace zota
