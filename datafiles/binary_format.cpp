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
  if (unit == nullptr) error(msg::kNoUnitNamed, "");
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
  if (held_ - next_ != 0) error(msg::kDataEndedEarly, long(all.size()) + 1);  // a cut-off last value
  DeliverValueStream(all, 0);
}

void CopyBinary::WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) {
  std::string block;
  unsigned char bytes[8];
  // By observation (ORG=COL or OBS) an entry's values lie side by side, as DATA reads them
  // under the same ORG.
  if (layout.organisation == 0) {
    const EntrySpan span = SpanOf(series);
    for (int64_t entry = span.first; entry <= span.last; ++entry) {
      for (const CopiedSeries& s : series) {
        DoubleToLittleEndian(ValueAt(s, entry), bytes);
        block.append(reinterpret_cast<const char*>(bytes), 8);
      }
      if (block.size() >= (size_t(1) << 16)) {
        Put(block);
        block.clear();
      }
    }
    if (!block.empty()) Put(block);
    return;
  }
  for (const CopiedSeries& s : series) {
    for (double x : s.values) {
      DoubleToLittleEndian(x, bytes);
      block.append(reinterpret_cast<const char*>(bytes), 8);
    }
    Put(block);
    block.clear();
  }
}

void CopyBinaryTable::Add(double value, bool number) {
  unsigned char bytes[8];
  DoubleToLittleEndian(value, bytes);
  row_.append(reinterpret_cast<const char*>(bytes), 8);
  numbers_ = numbers_ || number;
}

void CopyBinaryTable::StartRow(long) {
  row_.clear();
  numbers_ = false;
}

void CopyBinaryTable::EndRow(long) {
  if (numbers_) out_ += row_;
  row_.clear();
  numbers_ = false;
  if (out_.size() >= (size_t(1) << 16)) {
    Put(out_);
    out_.clear();
  }
}

void CopyBinaryTable::InsertReal(long, long, double value, const char*) { Add(value, true); }

void CopyBinaryTable::InsertInteger(long, long, long value, JSTATE, BOXSTATE) { Add(double(value), true); }

void CopyBinaryTable::InsertBlank(long, long, BOXSTATE) { Add(missing, false); }

void CopyBinaryTable::End() {
  EndRow(0);
  if (!out_.empty()) Put(out_);
  out_.clear();
}

}  // namespace zota
