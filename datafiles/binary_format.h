// Binary data: raw little-endian IEEE doubles in storage order with no header. Series are
// written one after the other, each over its output range; reading has no rows.
#pragma once

#include "datafiles/reader.h"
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

// Little-endian doubles to and from bytes, whatever the machine's order.
double DoubleFromLittleEndian(const unsigned char* bytes);
void DoubleToLittleEndian(double value, unsigned char* bytes);

}  // namespace zota
