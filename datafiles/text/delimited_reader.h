// Text tables: comma-separated (CSV), tab-separated and blank-or-comma separated (PRN)
// files, read whole into a table of cells. Quoting follows RFC 4180: a field that starts
// with a double quote runs to the closing quote, holding commas and line ends, with a
// doubled quote for a quote. A byte-order mark, CR LF line ends and a last line without a
// line end read like plain lines.
#pragma once

#include "datafiles/reader.h"

namespace zota {

class DataPRN : public ETableRead {
 public:
  enum BREAKS : int { kCommaOrBlank = 0, kComma = 1, kTab = 2 };

  explicit DataPRN(BREAKS mode = kCommaOrBlank) : breaks_(mode) {}
  void ImportToTable() override;
  const char* OptionName() override;
  const char* LongName() override;

  // Parses bytes already in memory (the device's whole content).
  void ImportBytes(const char* data, size_t size);

 private:
  BREAKS breaks_;
};

}  // namespace zota
