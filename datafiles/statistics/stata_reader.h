// The reader of statistics-package data sets (.dta, format 134), through libreadstat: a
// table with the variables' names in its first row and one row per observation. Missing
// values of every kind read as NA; day, month and quarter formats become date texts so the
// table readers' date scan puts the values on the calendar; texts stay texts. Labelled
// codes read as their labels where the table is imported as text (a report).
#pragma once

#include <string>
#include <vector>

#include "datafiles/reader.h"

namespace zota {

class DataDTA : public ETableRead {
 public:
  using ETableRead::ImportToTable;
  void ImportToTable() override;
  // The file fixes its layout: its variables are the series, whatever ORG says.
  LOGICAL CanReadByRows() override { return FALSE; }
  const char* OptionName() override { return "DTA"; }
  const char* LongName() override { return "Stata DTA"; }
};

// A date text of a value in a variable's display format, or "" when the format is no date.
std::string StataDateText(const char* format, double value);

}  // namespace zota
