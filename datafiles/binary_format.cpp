// Reading and writing raw doubles through the unit's device.
#include "datafiles/binary_format.h"

#include <bit>
#include <cstring>

#include "base/messages.h"
#include "base/unit.h"

namespace zota {

double DoubleFromLittleEndian(const unsigned char* bytes) {
  uint64_t bits = 0;
  for (int k = 7; k >= 0; --k) bits = (bits << 8) | bytes[k];
  return std::bit_cast<double>(bits);
}

void DoubleToLittleEndian(double value, unsigned char* bytes) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  for (int k = 0; k < 8; ++k, bits >>= 8) bytes[k] = static_cast<unsigned char>(bits & 0xFF);
}

int DataBinary::NextReal(double* value) {
  if (unit == nullptr) error(1804, "");
  if (held_ - next_ < 8) {
    std::memmove(buffer_, buffer_ + next_, held_ - next_);
    held_ -= next_;
    next_ = 0;
    UNITDEVICE* device = unit->Resolved()->device;
    // No more than is left: a memory device gives all it is asked for or nothing.
    size_t ask = sizeof buffer_ - held_;
    const long left = device->Length() - device->Tell();
    if (left > 0 && size_t(left) < ask) ask = size_t(left);
    held_ += device->Read(buffer_ + held_, 1, ask);
    // A few bytes short of a whole value at the end are not a value.
    if (held_ < 8) return kEndOfData;
  }
  *value = DoubleFromLittleEndian(buffer_ + next_);
  next_ += 8;
  return kValueDelivered;
}

void DataBinary::Process(EDataTarget* into) {
  target = into;
  into->reader = this;
  hasCalendar = FALSE;
  sourceDates = targetDatesSet ? targetDates : DATEINFO();
  std::vector<double> all;
  double x;
  while (NextReal(&x) == kValueDelivered) all.push_back(x);
  if (held_ - next_ != 0) error(1839, long(all.size()) + 1);  // a cut-off last value
  DeliverValueStream(all, 0);
}

void CopyBinary::WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) {
  std::string block;
  unsigned char bytes[8];
  for (const CopiedSeries& s : series) {
    for (double x : s.values) {
      DoubleToLittleEndian(x, bytes);
      block.append(reinterpret_cast<const char*>(bytes), 8);
    }
    Put(block);
    block.clear();
  }
}

}  // namespace zota
