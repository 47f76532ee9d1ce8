// Series written as a text table: comma-separated (CSV), tab-separated or PRN. By column,
// a first row of names and one row per entry; by row, one row per series starting with its
// name. A date column or row comes first when the layout asks for dates.
#pragma once

#include "datafiles/writer.h"

namespace zota {

class CopyDelimited : public EBaseCopy {
 public:
  enum Kind : int { kPRN = 121, kCSV = 122, kTab = 123 };
  explicit CopyDelimited(Kind kind) : kind_(kind) {}
  const char* OptionName() override;
  bool ReadsThroughValueAt() const override { return true; }

 protected:
  void WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) override;

 private:
  void AppendField(std::string& line, const std::string& text, bool first);
  // One row of series in columns: the entry's date label if asked, then its values.
  void AppendRow(std::string& out, const std::vector<CopiedSeries>& series, int64_t entry,
                 bool withDates);
  void WriteRows(const std::vector<CopiedSeries>& series, int64_t first, int64_t last,
                 bool withDates);
  Kind kind_;
};

}  // namespace zota
