// Zipped XML workbooks: the parts are found through the package's relationships, the small
// parts (workbook, relationships, styles, shared strings) are parsed with TinyXML-2, and
// one sheet at a time is read into the table by a scanner of its own. Shared and
// inline strings are texts, booleans 1 and 0, formulas their cached values, error cells
// missing, and numbers in a date format dates in "yyyy-mm-dd" form.
#pragma once

#include <string>
#include <vector>

#include "datafiles/containers/zip_archive.h"
#include "datafiles/reader.h"

namespace zota {

class DataXLSX : public ETableRead {
 public:
  using ETableRead::ImportToTable;
  // Reads the package: the workbook's sheets, its shared strings and date styles.
  LOGICAL Header() override;
  void ImportToTable() override;
  // A file that cannot be read as this format is a numbered message with the reason.
  void Process(EDataTarget* into) override;
  LOGICAL AllowSheetSelection() override { return TRUE; }
  LOGICAL SheetFind() override;
  LOGICAL SheetReload(long index) override;
  void SheetEnumerate() override;
  void ClearSheet() override;
  const char* OptionName() override { return "XLSX"; }
  const char* LongName() override { return "Zipped XML workbook"; }

 private:
  [[noreturn]] void Damaged(const std::string& why);
  void ReadHeaderOrFail();
  bool headerRead_ = false;
  std::string headerWhy_;
  ZipArchive archive_;
  std::vector<std::string> sheetParts_;    // entry of each sheet, in workbook order
  std::vector<std::string> sharedStrings_;
  std::vector<bool> dateStyles_;           // by cell style index
  bool date1904_ = false;
  long sheet_ = 0;                         // the sheet read
};

// The calendar date of a spreadsheet day number as "yyyy-mm-dd", false when the number is
// not a day of either date system.
bool SpreadsheetDate(double serial, bool system1904, char* text);

// Whether a number format (built-in id or format code) shows dates.
bool IsDateFormat(int builtInId, const char* code);

}  // namespace zota
