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
  using ETableRead::ImportToTable;
  void ImportToTable() override;
  const char* OptionName() override;
  const char* LongName() override;

  // Parses bytes already in memory (the device's whole content).
  void ImportBytes(const char* data, size_t size);

  // Threads the scan may use (0: the library's thread setting), and the least bytes a
  // thread is given: below that, threads cost more than they save.
  int threads = 0;
  size_t minPieceBytes = size_t(1) << 20;
  // A file larger than this is read in windows of at most this many bytes (two pieces a
  // thread, and at least 2 MB), each scanned as it comes, where the device can go back to
  // the start.
  size_t windowBytes = size_t(8) << 20;
  // Reads by rows in one scan, as a file the pieces cannot settle is read: the road the
  // pieces are held to.
  bool oneScan = false;

 private:
  int Threads() const;
  void SkipLinesFromBox();
  BREAKS breaks_;
};

}  // namespace zota
