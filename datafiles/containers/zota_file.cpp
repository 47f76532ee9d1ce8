// The native data-file engine over an in-memory image of the file.
#include "datafiles/containers/zota_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/devices_file.h"
#include "base/messages.h"
#include "base/unit.h"
#include "datafiles/binary_format.h"
#include "datafiles/reader.h"
#include "platform/files.h"
#include "platform/safe_write.h"

namespace zota {

namespace {

uint32_t Get32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put32(unsigned char* p, uint32_t v) {
  for (int k = 0; k < 4; ++k, v >>= 8) p[k] = static_cast<unsigned char>(v & 0xFF);
}
int64_t Get64(const unsigned char* p) {
  return int64_t(uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32);
}
void Put64(unsigned char* p, int64_t v) {
  Put32(p, uint32_t(uint64_t(v)));
  Put32(p + 4, uint32_t(uint64_t(v) >> 32));
}

// Offsets in the records.
enum : size_t {
  kAtCount = 4, kAtHighest = 8, kAtFirstDirectory = 12, kAtLastDirectory = 16, kAtFree = 20,
  kAtPrevious = 0, kAtNext = 4, kAtFirstData = 8, kAtMapChain = 12, kAtName = 16,
  kAtCalendar = 32, kAtValues = 80, kAtComments = 88, kAtComment1 = 90, kAtComment2 = 170,
  kAtData = 8,
};

// Fixed text from a record field: cut at the first NUL, trailing blanks dropped.
void FieldText(const unsigned char* from, size_t size, char* out) {
  size_t n = 0;
  while (n < size && from[n] != 0) ++n;
  while (n > 0 && from[n - 1] == ' ') --n;
  std::memcpy(out, from, n);
  out[n] = '\0';
}

}  // namespace

void ZOTAFILE::Direct::Put(unsigned char* image) const {
  std::memset(image, 0, kRecordSize);
  Put32(image + kAtPrevious, previous);
  Put32(image + kAtNext, next);
  Put32(image + kAtFirstData, firstData);
  Put32(image + kAtMapChain, mapChain);
  std::memset(image + kAtName, ' ', kSeriesNameLength);
  for (size_t k = 0; k < size_t(kSeriesNameLength) && name[k] != '\0'; ++k)
    image[kAtName + k] = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[k])));
  dates.ToBlock48(image + kAtCalendar);
  Put64(image + kAtValues, count);
  image[kAtComments] = static_cast<unsigned char>(commentCount & 0xFF);
  image[kAtComments + 1] = static_cast<unsigned char>((commentCount >> 8) & 0xFF);
  for (int k = 0; k < commentCount && k < kMaxComments; ++k)
    std::strncpy(reinterpret_cast<char*>(image + (k == 0 ? kAtComment1 : kAtComment2)),
                 comments[k], kCommentLength);
}

ZOTACore::~ZOTACore() {
  if (ownsUnit && unit != nullptr) {
    unit->UnitDelete();
    delete unit;
  }
}

unsigned char* ZOTACore::Record(uint32_t record) {
  return image_.data() + size_t(record - 1) * kRecordSize;
}

LOGICAL ZOTACore::ExistingFile(FILE* stream) {
  auto* made = new UNIT("ZOTAFILE");
  auto* device = new FILEDEVICE;
  device->SetInfo(stream);
  device->access = kAccessBinary;
  made->SetDevice(device);
  if (!FromExistingUnit(made)) {
    ShowAlert("File is not ZOTA format");
    made->UnitDelete();
    delete made;
    return 0;
  }
  ownsUnit = TRUE;
  return 1;
}

namespace {

// Reads up to want bytes into out from where the device stands; the count read.
size_t ReadUpTo(UNITDEVICE* device, std::vector<unsigned char>& out, size_t want) {
  // Grown a block at a time, so a header naming more records than the file holds costs no
  // more memory than the file itself.
  constexpr size_t kReadBlock = size_t(1) << 20;
  while (out.size() < want) {
    const size_t at = out.size();
    const size_t ask = std::min(kReadBlock, want - at);
    out.resize(at + ask);
    const size_t got = device->Read(out.data() + at, 1, ask);
    out.resize(at + got);
    if (got == 0) break;
  }
  return out.size();
}

}  // namespace

LOGICAL ZOTACore::FromExistingUnit(UNIT* from) {
  UNITDEVICE* device = from->Resolved()->device;
  std::vector<unsigned char> bytes;
  try {
    device->Seek(0, SEEK_SET);
    ReadUpTo(device, bytes, kRecordSize);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // Version 3's layout is known nowhere: such a file is refused like a foreign one.
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "ZOT4", 4) != 0) return FALSE;
  const char* name = from->resourceName;
  if (bytes.size() < kRecordSize) error(msg::kNativeFileLength, name, double(bytes.size()), double(kRecordSize));
  const unsigned char* b = bytes.data();
  ZOTAFILE::Base read;
  read.seriesCount = Get32(b + kAtCount);
  read.highest = Get32(b + kAtHighest);
  read.firstDirectory = Get32(b + kAtFirstDirectory);
  read.lastDirectory = Get32(b + kAtLastDirectory);
  read.freeHead = Get32(b + kAtFree);
  auto link = [&](uint32_t r) { return r == 0 || (r >= 2 && r <= read.highest); };
  if (read.highest < 1 || read.seriesCount >= read.highest + 0u || !link(read.firstDirectory) ||
      !link(read.lastDirectory) || !link(read.freeHead) || (read.seriesCount == 0) != (read.firstDirectory == 0))
    return FALSE;
  // Only the records the header names are read, and the file must end where they do: a
  // file cut short or with bytes past its last record was not written by a finished save.
  const size_t expected = size_t(read.highest) * kRecordSize;
  try {
    ReadUpTo(device, bytes, expected);
  } catch (const std::bad_alloc&) {
    error(msg::kNoMemory, double(expected));
  }
  unsigned char past;
  const bool longer = bytes.size() == expected && device->Read(&past, 1, 1) == 1;
  if (bytes.size() < expected || longer) {
    const long length = device->Length();
    const double actual = longer && length > 0 ? double(length) : double(bytes.size() + (longer ? 1 : 0));
    error(msg::kNativeFileLength, name, actual, double(expected));
  }
  image_ = std::move(bytes);
  unit = from;
  version = 4;
  base = read;
  baseChanged = false;
  direct = ZOTAFILE::Direct();
  statWork.Reset();
  return TRUE;
}

void ZOTACore::InitNewFile(UNIT* to, LOGICAL owns) {
  unit = to;
  ownsUnit = owns;
  version = 4;
  base = ZOTAFILE::Base();
  image_.assign(kRecordSize, 0);
  std::memcpy(image_.data(), "ZOT4", 4);
  direct = ZOTAFILE::Direct();
  statWork.Reset();
  baseChanged = true;
}

std::vector<uint32_t> ZOTACore::Directory() {
  std::vector<uint32_t> chain;
  std::vector<bool> seen(size_t(base.highest) + 1, false);
  uint32_t previous = 0;
  for (uint32_t r = base.firstDirectory; r != 0;) {
    if (!InRange(r)) error(msg::kNotNativeDataFile);
    if (seen[r]) error(msg::kDamagedDataFile);  // a cycle
    seen[r] = true;
    const unsigned char* p = Record(r);
    if (Get32(p + kAtPrevious) != previous) error(msg::kNotNativeDataFile);
    chain.push_back(r);
    previous = r;
    r = Get32(p + kAtNext);
  }
  if (chain.size() != base.seriesCount || previous != base.lastDirectory) error(msg::kNotNativeDataFile);
  return chain;
}

void ZOTACore::DirectSwitch(uint32_t record) {
  if (direct.changed) WriteDirect();
  if (!InRange(record)) error(msg::kDamagedDataFile);
  const unsigned char* p = Record(record);
  ZOTAFILE::Direct d;
  d.number = record;
  d.previous = Get32(p + kAtPrevious);
  d.next = Get32(p + kAtNext);
  d.firstData = Get32(p + kAtFirstData);
  d.mapChain = Get32(p + kAtMapChain);
  FieldText(p + kAtName, kSeriesNameLength, d.name);
  d.count = Get64(p + kAtValues);
  d.commentCount = int16_t(uint16_t(p[kAtComments] | p[kAtComments + 1] << 8));
  auto link = [&](uint32_t r) { return r == 0 || InRange(r); };
  // Counts beyond what the records could hold are damage, not data to allocate for.
  if (!d.dates.FromBlock48(p + kAtCalendar) || d.count < 0 ||
      d.count > int64_t(kValuesPerRecord) * base.highest || d.commentCount < 0 ||
      d.commentCount > kMaxComments || !link(d.previous) || !link(d.next) ||
      !link(d.firstData) || !link(d.mapChain) || (d.count > 0 && d.firstData == 0) ||
      d.dates.dateClass > kCalendarMapped || d.dates.periods < 1)
    error(msg::kNotNativeDataFile);
  for (int k = 0; k < d.commentCount; ++k)
    FieldText(p + (k == 0 ? kAtComment1 : kAtComment2), kCommentLength, d.comments[k]);
  map_.clear();
  if (d.dates.dateClass == kCalendarMapped && d.mapChain != 0) {
    if (d.dates.mapCount < 1 || d.dates.mapCount > int64_t(kValuesPerRecord) * base.highest)
      error(msg::kNotNativeDataFile);
    std::vector<double> days;
    ReadChain(d.mapChain, d.dates.mapCount, days);
    map_.assign(1, 0.0);  // map[1] is entry 1
    map_.insert(map_.end(), days.begin(), days.end());
    d.dates.map = map_.data();
    if (!d.dates.IsValid()) error(msg::kNotNativeDataFile);
  } else {
    d.dates.map = nullptr;
  }
  direct = d;
  statWork.Reset();
  statWork.seriesFirst = d.firstData;
}

void ZOTACore::DirectSetPosition(uint32_t record) {
  if (record != 0) {
    DirectSwitch(record);
    return;
  }
  if (direct.changed) WriteDirect();
  const uint32_t made = Allocate();
  ZOTAFILE::Direct d;
  d.number = made;
  d.previous = base.lastDirectory;
  if (base.lastDirectory != 0) Put32(Record(base.lastDirectory) + kAtNext, made);
  else base.firstDirectory = made;
  base.lastDirectory = made;
  ++base.seriesCount;
  baseChanged = true;
  direct = d;
  direct.changed = true;
  WriteDirect();
  statWork.Reset();
}

void ZOTACore::DirectDelete() {
  if (direct.number == 0) return;
  const ZOTAFILE::Direct d = direct;
  if (d.previous != 0) Put32(Record(d.previous) + kAtNext, d.next);
  else base.firstDirectory = d.next;
  if (d.next != 0) Put32(Record(d.next) + kAtPrevious, d.previous);
  else base.lastDirectory = d.previous;
  FreeChain(d.firstData, d.count);
  if (d.mapChain != 0) FreeChain(d.mapChain, d.dates.mapCount);
  Free(d.number);
  --base.seriesCount;
  baseChanged = true;
  direct = ZOTAFILE::Direct();
  statWork.Reset();
}

LOGICAL ZOTACore::DataRecordIn(DATARECORD& buffer, uint32_t record) {
  if (!InRange(record)) return FALSE;
  const unsigned char* p = Record(record);
  std::memcpy(statWork.image, p, kRecordSize);
  statWork.loaded = record;
  buffer.previous = Get32(p + kAtPrevious);
  buffer.next = Get32(p + kAtNext);
  for (int k = 0; k < kValuesPerRecord; ++k)
    buffer.values[k] = DoubleFromLittleEndian(p + kAtData + 8 * size_t(k));
  return TRUE;
}

void ZOTACore::ReadChain(uint32_t first, int64_t count, std::vector<double>& out) {
  out.clear();
  out.reserve(size_t(count));
  DATARECORD record;
  std::vector<bool> seen(size_t(base.highest) + 1, false);
  uint32_t r = first;
  while (int64_t(out.size()) < count) {
    // A zero link, a record outside the file or one met twice is damage.
    if (r == 0 || !DataRecordIn(record, r) || seen[r]) error(msg::kDamagedDataFile);
    seen[r] = true;
    for (int k = 0; k < kValuesPerRecord && int64_t(out.size()) < count; ++k)
      out.push_back(record.values[k]);
    r = record.next;
  }
}

void ZOTACore::ReadValues(std::vector<double>& out) {
  ReadChain(direct.firstData, direct.count, out);
  statWork.valuesTaken = uint32_t(out.size());
}

uint32_t ZOTACore::Allocate() {
  uint32_t r = base.freeHead;
  if (r != 0) {
    if (!InRange(r)) error(msg::kDamagedDataFile);
    const uint32_t next = Get32(Record(r) + kAtNext);
    if (next != 0 && !InRange(next)) error(msg::kDamagedDataFile);
    base.freeHead = next;
  } else {
    if (base.highest == UINT32_MAX) error(msg::kDamagedDataFile);
    r = ++base.highest;
    image_.resize(size_t(base.highest) * kRecordSize);
  }
  std::memset(Record(r), 0, kRecordSize);
  baseChanged = true;
  return r;
}

void ZOTACore::Free(uint32_t record) {
  unsigned char* p = Record(record);
  std::memset(p, 0, kRecordSize);
  Put32(p + kAtNext, base.freeHead);
  base.freeHead = record;
  baseChanged = true;
}

void ZOTACore::FreeChain(uint32_t first, int64_t count) {
  // The chain is collected first: freeing rewrites the links being followed.
  std::vector<uint32_t> records;
  uint32_t r = first;
  for (int64_t held = 0; held < count && r != 0; held += kValuesPerRecord) {
    if (!InRange(r) || records.size() >= base.highest) error(msg::kDamagedDataFile);
    records.push_back(r);
    r = Get32(Record(r) + kAtNext);
  }
  for (uint32_t each : records) Free(each);
}

uint32_t ZOTACore::WriteChain(const double* values, int64_t count) {
  uint32_t first = 0, previous = 0;
  for (int64_t at = 0; at < count; at += kValuesPerRecord) {
    const uint32_t r = Allocate();
    unsigned char* p = Record(r);
    Put32(p + kAtPrevious, previous);
    if (previous != 0) Put32(Record(previous) + kAtNext, r);
    else first = r;
    const int64_t n = std::min<int64_t>(kValuesPerRecord, count - at);
    for (int64_t k = 0; k < n; ++k) DoubleToLittleEndian(values[at + k], p + kAtData + 8 * size_t(k));
    previous = r;
  }
  return first;
}

void ZOTACore::DataSave(int64_t count, const double* values) {
  if (direct.number == 0) error(msg::kNoDataFileEdited);
  FreeChain(direct.firstData, direct.count);
  direct.firstData = WriteChain(values, count);
  direct.count = count;
  if (direct.mapChain != 0) FreeChain(direct.mapChain, direct.dates.mapCount);
  direct.mapChain = 0;
  if (direct.dates.HasMap())
    direct.mapChain = WriteChain(direct.dates.map + 1, direct.dates.mapCount);
  direct.changed = true;
  statWork.Reset();
  statWork.seriesFirst = direct.firstData;
}

void ZOTACore::WriteDirect() {
  if (direct.number == 0 || !InRange(direct.number)) return;
  direct.Put(Record(direct.number));
  direct.changed = false;
}

void ZOTACore::WriteBase() {
  unsigned char* p = Record(1);
  std::memset(p, 0, kRecordSize);
  std::memcpy(p, "ZOT4", 4);
  Put32(p + kAtCount, base.seriesCount);
  Put32(p + kAtHighest, base.highest);
  Put32(p + kAtFirstDirectory, base.firstDirectory);
  Put32(p + kAtLastDirectory, base.lastDirectory);
  Put32(p + kAtFree, base.freeHead);
}

void ZOTACore::BaseSave() {
  if (direct.changed) WriteDirect();
  WriteBase();
  baseChanged = false;
  Persist();
}

// A file on disk is replaced whole through the safe-write routine, so a failed save leaves
// the old file as it was. Other devices (memory, project members) are rewritten from the start.
void ZOTACore::Persist() {
  if (unit == nullptr) error(msg::kNoDataFileEdited);
  UNIT* u = unit->Resolved();
  UNITDEVICE* device = u->device;
  const char* path = device->ResourceName();
  if (device->Type() == kDeviceFile && path != nullptr && *path != '\0') {
    const std::string target = path;
    if (!SafeWriteFile(target.c_str(), image_.data(), image_.size()))
      error(msg::kFileNotWritten, target.c_str(), FileErrorMsg);
    // The unit's stream still reads the replaced file (or writes one nobody needs now): open
    // the new one in its place, for update (never create, which would start it anew).
    const ACCESSCODE access = (device->access & ~ACCESSCODE(kAccessCreate)) | kAccessQuiet;
    device->Abandon();
    device->Done();
    device->ResourceOpen("ZOTA", target.c_str(), access, FILEFTYPE(kFileTypeZOT));
    return;
  }
  device->Seek(0, SEEK_SET);
  if (device->Write(image_.data(), 1, image_.size()) != image_.size()) error(msg::kCannotOpenFile, u->resourceName);
}

void ZOTACore::CopyTo(ZOTACore* other) {
  if (direct.changed) WriteDirect();
  std::vector<double> values;
  for (uint32_t r : Directory()) {
    DirectSwitch(r);
    ReadValues(values);
    other->DirectSetPosition(0);
    const uint32_t number = other->direct.number;
    const uint32_t previous = other->direct.previous;
    other->direct = direct;
    other->direct.number = number;
    other->direct.previous = previous;
    other->direct.next = 0;
    other->direct.firstData = 0;
    other->direct.mapChain = 0;
    other->direct.count = 0;
    other->DataSave(int64_t(values.size()), values.data());
  }
  other->BaseSave();
}

}  // namespace zota
