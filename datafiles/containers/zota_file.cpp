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
  // The rest of the field stays zero.
  for (int k = 0; k < commentCount && k < kMaxComments; ++k)
    std::memcpy(image + (k == 0 ? kAtComment1 : kAtComment2), comments[k], strnlen(comments[k], kCommentLength));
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

// Reads the base record into bytes and checks it: FALSE when the file is not a native one.
LOGICAL ZOTACore::CheckHeader(UNIT* from, std::vector<unsigned char>& bytes, ZOTAFILE::Base& read) {
  UNITDEVICE* device = from->Resolved()->device;
  try {
    device->Seek(0, SEEK_SET);
    ReadUpTo(device, bytes, kRecordSize);
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  // Version 3's layout is known nowhere: such a file is refused like a foreign one.
  if (bytes.size() < 4 || std::memcmp(bytes.data(), "ZOT4", 4) != 0) return FALSE;
  if (bytes.size() < kRecordSize)
    error(msg::kNativeFileLength, from->resourceName, double(bytes.size()), double(kRecordSize));
  const unsigned char* b = bytes.data();
  read.seriesCount = Get32(b + kAtCount);
  read.highest = Get32(b + kAtHighest);
  read.firstDirectory = Get32(b + kAtFirstDirectory);
  read.lastDirectory = Get32(b + kAtLastDirectory);
  read.freeHead = Get32(b + kAtFree);
  auto link = [&](uint32_t r) { return r == 0 || (r >= 2 && r <= read.highest); };
  return read.highest >= 1 && read.seriesCount < read.highest + 0u && link(read.firstDirectory) &&
         link(read.lastDirectory) && link(read.freeHead) &&
         (read.seriesCount == 0) == (read.firstDirectory == 0);
}

LOGICAL ZOTACore::FromExistingUnit(UNIT* from) {
  UNITDEVICE* device = from->Resolved()->device;
  std::vector<unsigned char> bytes;
  ZOTAFILE::Base read;
  if (!CheckHeader(from, bytes, read)) return FALSE;
  const char* name = from->resourceName;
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
  Opened(from, std::move(bytes), read, false);
  return TRUE;
}

void ZOTACore::Opened(UNIT* from, std::vector<unsigned char>&& bytes, const ZOTAFILE::Base& read, bool fromFile) {
  image_ = std::move(bytes);
  unit = from;
  version = 4;
  base = read;
  baseChanged = false;
  direct = ZOTAFILE::Direct();
  statWork.Reset();
  fromFile_ = fromFile;
  windowCount_ = 0;
}

LOGICAL ZOTACore::OpenForReading(UNIT* from) {
  UNITDEVICE* device = from->Resolved()->device;
  // A device that cannot tell its length is read whole, as an editor reads it.
  if (device->Type() != kDeviceFile) return FromExistingUnit(from);
  std::vector<unsigned char> bytes;
  ZOTAFILE::Base read;
  if (!CheckHeader(from, bytes, read)) return FALSE;
  const long length = device->Length();
  if (length <= 0) return FromExistingUnit(from);
  const size_t expected = size_t(read.highest) * kRecordSize;
  if (uint64_t(length) != expected) error(msg::kNativeFileLength, from->resourceName, double(length), double(expected));
  bytes.resize(kRecordSize);
  Opened(from, std::move(bytes), read, true);
  return TRUE;
}

// Records read from the file: one at a time into the working record, a chain's run of
// records (up to 1 MB) into the window; a record the file no longer holds is damage.
const unsigned char* ZOTACore::RecordIn(uint32_t record) {
  if (!fromFile_ || record == 1) return Record(record);
  if (record >= windowFirst_ && record - windowFirst_ < windowCount_)
    return window_.data() + size_t(record - windowFirst_) * kRecordSize;
  if (statWork.loaded == record) return statWork.image;
  UNITDEVICE* device = unit->Resolved()->device;
  statWork.loaded = 0;
  if (device->Seek(long(record - 1) * long(kRecordSize), SEEK_SET) != 0 ||
      device->Read(statWork.image, 1, kRecordSize) != kRecordSize)
    error(msg::kDamagedDataFile);
  statWork.loaded = record;
  return statWork.image;
}

const unsigned char* ZOTACore::ChainRecord(uint32_t record, int64_t recordsLeft, bool chainStart) {
  if (!fromFile_ || (record >= windowFirst_ && record - windowFirst_ < windowCount_)) return RecordIn(record);
  // A chain a save wrote lies in consecutive records, and one an editor rewrote in freed
  // records runs down through them: the records it still needs are read at once, ahead of
  // the walk or behind it. A chain that jumps elsewhere is read a few records at a time.
  // A run is read a megabyte at a time; a jump a few records.
  constexpr int64_t kWindowRecords = (int64_t(1) << 20) / int64_t(kRecordSize), kJumpRecords = 16;
  const bool down = !chainStart && windowCount_ > 0 && record + 1 == windowFirst_;
  const bool run = chainStart || down || (windowCount_ > 0 && record == windowFirst_ + windowCount_);
  int64_t wanted = std::min(run ? kWindowRecords : kJumpRecords, recordsLeft);
  uint32_t from = record;
  if (down) {
    wanted = std::min<int64_t>(wanted, record);
    from = uint32_t(record - wanted + 1);
  } else {
    wanted = std::min<int64_t>(wanted, int64_t(base.highest) - record + 1);
  }
  if (window_.size() < size_t(wanted) * kRecordSize)
    window_.resize(size_t(std::min<int64_t>(kWindowRecords, std::max<int64_t>(wanted * 2, kJumpRecords))) * kRecordSize);
  UNITDEVICE* device = unit->Resolved()->device;
  windowCount_ = 0;
  const size_t bytes = size_t(wanted) * kRecordSize;
  if (device->Seek(long(from - 1) * long(kRecordSize), SEEK_SET) != 0 ||
      device->Read(window_.data(), 1, bytes) != bytes)
    error(msg::kDamagedDataFile);
  windowFirst_ = from;
  windowCount_ = uint32_t(wanted);
  return window_.data() + size_t(record - from) * kRecordSize;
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
    const unsigned char* p = RecordIn(r);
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
  const unsigned char* p = RecordIn(record);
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
  const unsigned char* p = RecordIn(record);
  if (p != statWork.image) std::memcpy(statWork.image, p, kRecordSize);
  statWork.loaded = record;
  buffer.previous = Get32(p + kAtPrevious);
  buffer.next = Get32(p + kAtNext);
  for (int k = 0; k < kValuesPerRecord; ++k)
    buffer.values[k] = DoubleFromLittleEndian(p + kAtData + 8 * size_t(k));
  return TRUE;
}

void ZOTACore::ReadChainInto(uint32_t first, int64_t count, double* out) {
  seen_.assign(size_t(base.highest) + 1, false);
  uint32_t r = first;
  for (int64_t at = 0; at < count;) {
    // A zero link, a record outside the file or one met twice is damage.
    if (r == 0 || !InRange(r) || seen_[r]) error(msg::kDamagedDataFile);
    seen_[r] = true;
    const unsigned char* p = ChainRecord(r, (count - at + kValuesPerRecord - 1) / kValuesPerRecord, at == 0);
    const int64_t n = std::min<int64_t>(kValuesPerRecord, count - at);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(out + at, p + kAtData, size_t(n) * sizeof(double));
    } else {
      for (int64_t k = 0; k < n; ++k) out[at + k] = DoubleFromLittleEndian(p + kAtData + 8 * size_t(k));
    }
    at += n;
    r = Get32(p + kAtNext);
  }
}

void ZOTACore::ReadChain(uint32_t first, int64_t count, std::vector<double>& out) {
  out.resize(size_t(count));
  ReadChainInto(first, count, out.data());
}

void ZOTACore::ReadValues(std::vector<double>& out) {
  ReadChain(direct.firstData, direct.count, out);
  statWork.valuesTaken = uint32_t(out.size());
}

void ZOTACore::ReadValuesInto(double* out) {
  ReadChainInto(direct.firstData, direct.count, out);
  statWork.valuesTaken = uint32_t(direct.count);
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

namespace {

void PackBase(const ZOTAFILE::Base& base, unsigned char* p) {
  std::memset(p, 0, kRecordSize);
  std::memcpy(p, "ZOT4", 4);
  Put32(p + kAtCount, base.seriesCount);
  Put32(p + kAtHighest, base.highest);
  Put32(p + kAtFirstDirectory, base.firstDirectory);
  Put32(p + kAtLastDirectory, base.lastDirectory);
  Put32(p + kAtFree, base.freeHead);
}

// Where a save's bytes go. A file on disk is replaced whole through the safe-write routine,
// so a failed save leaves the old file as it was; other devices (memory, project members)
// are rewritten from the start.
class SaveOutput {
 public:
  explicit SaveOutput(UNIT* unit) {
    if (unit == nullptr) error(msg::kNoDataFileEdited);
    unit_ = unit->Resolved();
    device_ = unit_->device;
    const char* path = device_->ResourceName();
    toFile_ = device_->Type() == kDeviceFile && path != nullptr && *path != '\0';
    if (toFile_) {
      target_ = path;
      if (!SafeWriteOpen(write_, target_.c_str())) error(msg::kFileNotWritten, target_.c_str(), FileErrorMsg);
    } else {
      device_->Seek(0, SEEK_SET);
    }
  }
  void Put(const void* bytes, size_t size) {
    if (size == 0) return;
    if (!toFile_) {
      if (device_->Write(bytes, 1, size) != size) error(msg::kCannotOpenFile, unit_->resourceName);
    } else if (write_.failure == 0 && std::fwrite(bytes, 1, size, write_.stream) != size) {
      write_.failure = errno;
    }
  }
  void Finish() {
    if (!toFile_) return;
    if (!SafeWriteCommit(write_)) error(msg::kFileNotWritten, target_.c_str(), FileErrorMsg);
    // The unit's stream still reads the replaced file (or writes one nobody needs now): open
    // the new one in its place, for update (never create, which would start it anew).
    const ACCESSCODE access = (device_->access & ~ACCESSCODE(kAccessCreate)) | kAccessQuiet;
    device_->Abandon();
    device_->Done();
    device_->ResourceOpen("ZOTA", target_.c_str(), access, FILEFTYPE(kFileTypeZOT));
  }

 private:
  UNIT* unit_ = nullptr;
  UNITDEVICE* device_ = nullptr;
  bool toFile_ = false;
  std::string target_;
  SafeWrite write_;
};

}  // namespace

void ZOTACore::WriteBase() { PackBase(base, Record(1)); }

void ZOTACore::BaseSave() {
  if (direct.changed) WriteDirect();
  WriteBase();
  baseChanged = false;
  Persist();
}

void ZOTACore::Persist() {
  SaveOutput out(unit);
  out.Put(image_.data(), image_.size());
  out.Finish();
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

namespace {

// Records of a new file, gathered into blocks of 1 MB for the output.
class RecordStream {
 public:
  explicit RecordStream(SaveOutput& out) : out_(out), block_(kBlockRecords * kRecordSize) {}
  unsigned char* Next() {
    if (used_ == kBlockRecords) Flush();
    return block_.data() + kRecordSize * used_++;
  }
  void Flush() {
    out_.Put(block_.data(), used_ * kRecordSize);
    used_ = 0;
  }

 private:
  static constexpr size_t kBlockRecords = 4096;
  SaveOutput& out_;
  std::vector<unsigned char> block_;
  size_t used_ = 0;
};

uint64_t ChainRecords(int64_t values) { return uint64_t((values + kValuesPerRecord - 1) / kValuesPerRecord); }

int64_t MapCount(const ZOTAFILE::Direct& d) { return d.dates.HasMap() ? d.dates.mapCount : 0; }

// A chain of data records from record first on, holding pad missing values and then count
// values, each record linked to its neighbours as a core's WriteChain links them.
void PutChain(RecordStream& out, uint32_t first, int64_t pad, const double* values, int64_t count) {
  const int64_t total = pad + count;
  const uint64_t records = ChainRecords(total);
  unsigned char missingBytes[8];
  DoubleToLittleEndian(missing, missingBytes);
  for (uint64_t i = 0; i < records; ++i) {
    unsigned char* p = out.Next();
    Put32(p + kAtPrevious, i == 0 ? 0 : uint32_t(first + i - 1));
    Put32(p + kAtNext, i + 1 < records ? uint32_t(first + i + 1) : 0);
    const int64_t at = int64_t(i) * kValuesPerRecord;
    const int64_t n = std::min<int64_t>(kValuesPerRecord, total - at);
    unsigned char* to = p + kAtData;
    int64_t k = 0;
    for (; k < n && at + k < pad; ++k) std::memcpy(to + 8 * size_t(k), missingBytes, 8);
    const double* from = values + (at + k - pad);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(to + 8 * size_t(k), from, size_t(n - k) * sizeof(double));
    } else {
      for (int64_t j = k; j < n; ++j) DoubleToLittleEndian(from[j - k], to + 8 * size_t(j));
    }
    std::memset(to + 8 * size_t(n), 0, size_t(kValuesPerRecord - n) * sizeof(double));
  }
}

}  // namespace

void WriteNewFile(UNIT* unit, const std::vector<ZOTANewSeries>& series) {
  // Records are numbered as a new core allocates them: each series' directory record, then
  // its values' chain, then its day map's chain.
  ZOTAFILE::Base base;
  std::vector<uint32_t> at(series.size());
  uint64_t next = 2;
  for (size_t i = 0; i < series.size(); ++i) {
    at[i] = uint32_t(next);
    next += 1 + ChainRecords(series[i].pad + series[i].count) + ChainRecords(MapCount(series[i].direct));
    if (next - 1 > UINT32_MAX) error(msg::kDamagedDataFile);
  }
  base.highest = uint32_t(next - 1);
  base.seriesCount = uint32_t(series.size());
  base.firstDirectory = series.empty() ? 0 : at.front();
  base.lastDirectory = series.empty() ? 0 : at.back();
  SaveOutput out(unit);
  RecordStream records(out);
  PackBase(base, records.Next());
  for (size_t i = 0; i < series.size(); ++i) {
    const ZOTANewSeries& s = series[i];
    ZOTAFILE::Direct d = s.direct;
    const int64_t total = s.pad + s.count;
    d.number = at[i];
    d.previous = i == 0 ? 0 : at[i - 1];
    d.next = i + 1 < series.size() ? at[i + 1] : 0;
    d.count = total;
    d.firstData = total > 0 ? at[i] + 1 : 0;
    const int64_t mapCount = MapCount(d);
    d.mapChain = mapCount > 0 ? uint32_t(at[i] + 1 + ChainRecords(total)) : 0;
    d.Put(records.Next());
    PutChain(records, d.firstData, s.pad, s.values, s.count);
    if (mapCount > 0) PutChain(records, d.mapChain, 0, d.dates.map + 1, mapCount);
  }
  records.Flush();
  out.Finish();
}

}  // namespace zota
