// The stored form of a calendar in a data file's directory record: 48 bytes, little
// endian, in field order with natural alignment, so that files do not depend on the
// compiler's layout. The map pointer is written as 0 and never read back.
#include "base/calendar_internal.h"

namespace zota {

namespace {

void Put(unsigned char* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t Get(const unsigned char* in, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value |= uint64_t(in[i]) << (8 * i);
  return value;
}

// Byte offsets of the fields.
enum : int {
  kAtBaseDay = 0, kAtPanelForm = 4, kAtBlock = 8, kAtClass = 12, kAtPeriods = 16,
  kAtDigits = 20, kAtStartYear = 22, kAtStartPeriod = 24, kAtStartDay = 26,
  kAtSetMark = 28, kAtReversed = 30, kAtMap = 32, kAtMapCount = 40,
};

}  // namespace

void DATEINFO::ToBlock48(unsigned char* out) const {
  std::memset(out, 0, kDateBlockSize);
  Put(out + kAtBaseDay, uint32_t(baseDay), 4);
  Put(out + kAtPanelForm, uint16_t(panelForm), 2);
  Put(out + kAtBlock, uint32_t(block), 4);
  Put(out + kAtClass, dateClass, 2);
  Put(out + kAtPeriods, uint32_t(periods), 4);
  Put(out + kAtDigits, uint16_t(digits), 2);
  Put(out + kAtStartYear, uint16_t(startYear), 2);
  Put(out + kAtStartPeriod, uint16_t(startPeriod), 2);
  Put(out + kAtStartDay, uint16_t(startDay), 2);
  Put(out + kAtSetMark, uint16_t(setMark), 2);
  Put(out + kAtReversed, uint16_t(reversed), 2);
  Put(out + kAtMapCount, uint64_t(mapCount), 8);
}

LOGICAL DATEINFO::FromBlock48(const unsigned char* in) {
  DATEINFO c;
  c.baseDay = int32_t(uint32_t(Get(in + kAtBaseDay, 4)));
  c.panelForm = int16_t(uint16_t(Get(in + kAtPanelForm, 2)));
  c.block = int32_t(uint32_t(Get(in + kAtBlock, 4)));
  c.dateClass = uint16_t(Get(in + kAtClass, 2));
  c.periods = int32_t(uint32_t(Get(in + kAtPeriods, 4)));
  c.digits = int16_t(uint16_t(Get(in + kAtDigits, 2)));
  c.startYear = int16_t(uint16_t(Get(in + kAtStartYear, 2)));
  c.startPeriod = int16_t(uint16_t(Get(in + kAtStartPeriod, 2)));
  c.startDay = int16_t(uint16_t(Get(in + kAtStartDay, 2)));
  c.setMark = int16_t(uint16_t(Get(in + kAtSetMark, 2)));
  c.reversed = int16_t(uint16_t(Get(in + kAtReversed, 2)));
  c.map = nullptr;
  c.mapCount = int64_t(Get(in + kAtMapCount, 8));
  if (!c.IsValid()) return FALSE;
  *this = c;
  return TRUE;
}

static_assert(sizeof(DATEINFO) == kDateBlockSize, "the stored form mirrors the record");

}  // namespace zota
