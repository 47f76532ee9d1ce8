// Binary data: raw little-endian IEEE doubles in storage order with no header. Series are
// written one after the other, each over its output range; reading has no rows.
#pragma once

#include "datafiles/reader.h"
#include "datafiles/table_writer.h"
#include "datafiles/writer.h"

namespace zota {

class DataBinary : public EBaseRead {
 public:
  void Process(EDataTarget* into) override;
  const char* OptionName() override { return "BINARY"; }
  const char* LongName() override { return "Binary"; }
  LOGICAL CanReadByRows() override { return TRUE; }
  int NextReal(double* value) override;

 private:
  unsigned char buffer_[8192];
  size_t held_ = 0, next_ = 0;
};

class CopyBinary : public EBaseCopy {
 public:
  CopyBinary() { binary_ = true; }
  const char* OptionName() override { return "BINARY"; }

 protected:
  void WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) override;
};

// A table as raw doubles, row after row: the numbers of each row that holds any, a blank
// among them a missing value; texts (titles, labels) are not numbers and are left out.
class CopyBinaryTable : public CopyBinary, public ETableCopy {
 public:
  void StartRow(long row) override;
  void EndRow(long row) override;
  void InsertString(long row, long column, const char* text) override {}
  void InsertReal(long row, long column, double value, const char* picture) override;
  void InsertInteger(long row, long column, long value, JSTATE justification, BOXSTATE box) override;
  void InsertBlank(long row, long column, BOXSTATE box) override;
  void End() override;
  void Close() override { EBaseCopy::Close(); }

 private:
  void Add(double value, bool number);
  std::string row_, out_;
  bool numbers_ = false;
};

// Little-endian doubles to and from bytes, whatever the machine's order.
double DoubleFromLittleEndian(const unsigned char* bytes);
void DoubleToLittleEndian(double value, unsigned char* bytes);

}  // namespace zota
