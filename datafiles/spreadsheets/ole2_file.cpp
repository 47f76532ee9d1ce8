// The compound-file reader and the one-stream writer. The whole file is held in memory, so
// a sector is an offset check away; what the file claims (table sizes, chains, stream
// sizes) is never trusted beyond the bytes there are.
#include "datafiles/spreadsheets/ole2_file.h"

#include <cstring>

#include "base/messages.h"

namespace zota {

namespace {

constexpr char kSignature[8] = {'\xD0', '\xCF', '\x11', '\xE0', '\xA1', '\xB1', '\x1A', '\xE1'};
constexpr uint32_t kFreeSector = 0xFFFFFFFFu;
constexpr uint32_t kEndOfChain = 0xFFFFFFFEu;
constexpr uint32_t kFatSector = 0xFFFFFFFDu;
constexpr uint32_t kDifatSector = 0xFFFFFFFCu;
constexpr uint32_t kNoEntry = 0xFFFFFFFFu;
constexpr uint64_t kWholeChain = ~uint64_t(0);
constexpr size_t kHeaderDifatEntries = 109;
constexpr size_t kEntrySize = 128;
constexpr uint32_t kShortStreamCutoff = 4096;

char Fold(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

void PutWord(std::string& out, size_t at, uint32_t value) {
  for (int k = 0; k < 4; ++k) out[at + size_t(k)] = char((value >> (8 * k)) & 0xFF);
}

void PutHalf(std::string& out, size_t at, uint16_t value) {
  out[at] = char(value & 0xFF);
  out[at + 1] = char(value >> 8);
}

}  // namespace

bool Ole2File::HasSignature(std::string_view bytes) {
  return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

uint32_t Ole2File::Word(const char* at) const {
  const auto* u = reinterpret_cast<const unsigned char*>(at);
  return uint32_t(u[0]) | uint32_t(u[1]) << 8 | uint32_t(u[2]) << 16 | uint32_t(u[3]) << 24;
}

void Ole2File::Damaged(const char* what) const { error(msg::kDamagedForeignFile, format_, what); }

const char* Ole2File::SectorAt(uint32_t sector) const {
  if (sector >= sectorCount_) Damaged("a sector index lies past the end of the file");
  return bytes_.data() + (size_t(sector) + 1) * sectorSize_;
}

Ole2File::Ole2File(std::string bytes, const char* formatName) : bytes_(std::move(bytes)), format_(formatName) {
  if (!HasSignature(bytes_)) Damaged("it is not a compound file");
  if (bytes_.size() < 512) Damaged("the file is shorter than its header");
  const auto half = [&](size_t at) { return uint16_t(uint8_t(bytes_[at]) | uint8_t(bytes_[at + 1]) << 8); };
  const uint16_t sectorShift = half(30);
  if (sectorShift != 9 && sectorShift != 12) Damaged("the sector size is neither 512 nor 4096");
  if (half(32) != 6) Damaged("the short sector size is not 64");
  sectorSize_ = uint32_t(1) << sectorShift;
  miniCutoff_ = Word(&bytes_[56]);
  if (miniCutoff_ != kShortStreamCutoff) Damaged("the short-stream limit is not 4096");
  if (bytes_.size() < sectorSize_) Damaged("the file is shorter than its header");
  sectorCount_ = (bytes_.size() - sectorSize_ + sectorSize_ - 1) / sectorSize_;
  // A last sector cut short reads as zeros, as it would from the device.
  bytes_.resize(size_t(sectorCount_ + 1) * sectorSize_, '\0');

  // The allocation table's sectors: 109 listed in the header, the rest in a chain of
  // index sectors, each ending with the link to the next.
  const uint32_t fatSectors = Word(&bytes_[44]);
  if (fatSectors > sectorCount_) Damaged("the allocation table is larger than the file");
  std::vector<uint32_t> fatList;
  fatList.reserve(fatSectors);
  for (size_t i = 0; i < kHeaderDifatEntries && fatList.size() < fatSectors; ++i)
    fatList.push_back(Word(&bytes_[76 + 4 * i]));
  uint32_t difat = Word(&bytes_[68]);
  const uint32_t perDifat = sectorSize_ / 4 - 1;
  uint64_t steps = 0;
  while (fatList.size() < fatSectors) {
    if (difat == kEndOfChain || difat == kFreeSector) Damaged("the allocation index ends early");
    if (++steps > sectorCount_) Damaged("the allocation index chain loops");
    const char* at = SectorAt(difat);
    for (uint32_t i = 0; i < perDifat && fatList.size() < fatSectors; ++i) fatList.push_back(Word(at + 4 * i));
    difat = Word(at + 4 * perDifat);
  }
  fat_.reserve(size_t(fatSectors) * (sectorSize_ / 4));
  for (uint32_t sector : fatList) {
    const char* at = SectorAt(sector);
    for (uint32_t i = 0; i < sectorSize_ / 4; ++i) fat_.push_back(Word(at + 4 * i));
  }

  const std::string directory = Chain(fat_, Word(&bytes_[48]), kWholeChain, false);
  const size_t count = directory.size() / kEntrySize;
  if (count == 0) Damaged("the directory is empty");
  entries_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const char* at = directory.data() + i * kEntrySize;
    Entry& e = entries_[i];
    const size_t nameBytes = std::min<size_t>(64, uint8_t(at[64]) | uint8_t(at[65]) << 8);
    for (size_t k = 0; k + 1 < nameBytes; k += 2) {
      const unsigned unitValue = uint8_t(at[k]) | uint8_t(at[k + 1]) << 8;
      if (unitValue == 0) break;
      e.name += unitValue < 128 ? char(unitValue) : '?';
    }
    e.type = uint8_t(at[66]);
    e.left = Word(at + 68);
    e.right = Word(at + 72);
    e.child = Word(at + 76);
    e.start = Word(at + 116);
    e.size = uint64_t(Word(at + 120)) | uint64_t(Word(at + 124)) << 32;
    // Files of 512-byte sectors may leave garbage in the high half of the size.
    if (sectorSize_ == 512) e.size &= 0xFFFFFFFFu;
  }
  if (entries_[0].type != 5) Damaged("the directory has no root");

  const uint32_t firstMiniFat = Word(&bytes_[60]);
  if (Word(&bytes_[64]) > 0 && firstMiniFat != kEndOfChain) {
    const std::string table = Chain(fat_, firstMiniFat, kWholeChain, false);
    miniFat_.reserve(table.size() / 4);
    for (size_t i = 0; i + 4 <= table.size(); i += 4) miniFat_.push_back(Word(&table[i]));
  }
  if (entries_[0].size > 0) miniStream_ = Chain(fat_, entries_[0].start, entries_[0].size, false);
}

std::string Ole2File::Chain(const std::vector<uint32_t>& table, uint32_t start, uint64_t size,
                            bool mini) const {
  const uint32_t step = mini ? miniSectorSize_ : sectorSize_;
  const uint64_t available = mini ? miniStream_.size() : bytes_.size();
  if (size != kWholeChain && size > available) Damaged("a stream is larger than the file");
  std::string out;
  if (size != kWholeChain) out.reserve(size_t(size));
  uint32_t sector = start;
  // A chain visits each sector once: a sector seen before means it loops.
  std::vector<bool> visited(table.size(), false);
  while (size == kWholeChain || out.size() < size) {
    if (sector == kEndOfChain && size == kWholeChain) break;
    if (sector == kEndOfChain || sector == kFreeSector || sector == kFatSector || sector == kDifatSector)
      Damaged("a sector chain ends before its stream");
    if (sector >= table.size()) Damaged("a sector index lies past the end of the file");
    if (visited[sector]) Damaged("a sector chain loops");
    visited[sector] = true;
    const char* at;
    if (mini) {
      if ((uint64_t(sector) + 1) * step > miniStream_.size()) Damaged("a short sector lies past the end of its stream");
      at = miniStream_.data() + size_t(sector) * step;
    } else {
      at = SectorAt(sector);
    }
    const size_t take = size == kWholeChain ? step : size_t(std::min<uint64_t>(step, size - out.size()));
    out.append(at, take);
    sector = table[sector];
  }
  return out;
}

const Ole2File::Entry* Ole2File::Find(std::string_view name) const {
  // The root's children form a tree of siblings; a visited mark keeps a damaged tree from
  // sending the walk round in circles.
  std::vector<bool> visited(entries_.size(), false);
  std::vector<uint32_t> pending{entries_[0].child};
  while (!pending.empty()) {
    const uint32_t i = pending.back();
    pending.pop_back();
    if (i == kNoEntry || i >= entries_.size() || visited[i]) continue;
    visited[i] = true;
    const Entry& e = entries_[i];
    if (e.type == 2 && SameName(e.name, name)) return &e;
    pending.push_back(e.left);
    pending.push_back(e.right);
  }
  return nullptr;
}

bool Ole2File::HasStream(std::string_view name) const { return Find(name) != nullptr; }

std::string Ole2File::Stream(std::string_view name) const {
  const Entry* e = Find(name);
  if (e == nullptr) Damaged("the workbook stream is missing");
  if (e->size < miniCutoff_) return Chain(miniFat_, e->start, e->size, true);
  return Chain(fat_, e->start, e->size, false);
}

std::string Ole2Pack(std::string_view streamName, std::string stream) {
  constexpr uint32_t kSector = 512;
  constexpr uint32_t kPerFat = kSector / 4;
  constexpr uint32_t kPerDifat = kPerFat - 1;
  // Short streams would need the second allocation; padding avoids it (readers stop at the
  // stream's own end record).
  if (stream.size() < kShortStreamCutoff) stream.resize(kShortStreamCutoff, '\0');
  const uint32_t dataSectors = uint32_t((stream.size() + kSector - 1) / kSector);
  uint32_t fatSectors = 1, difatSectors = 0;
  for (;;) {
    const uint32_t total = dataSectors + 1 + fatSectors + difatSectors;
    const uint32_t needFat = (total + kPerFat - 1) / kPerFat;
    const uint32_t needDifat =
        needFat > kHeaderDifatEntries ? uint32_t((needFat - kHeaderDifatEntries + kPerDifat - 1) / kPerDifat) : 0;
    if (needFat == fatSectors && needDifat == difatSectors) break;
    fatSectors = needFat;
    difatSectors = needDifat;
  }
  const uint32_t firstDifat = fatSectors;
  const uint32_t directorySector = fatSectors + difatSectors;
  const uint32_t firstData = directorySector + 1;
  const uint32_t total = firstData + dataSectors;

  std::string out(size_t(total + 1) * kSector, '\0');
  std::memcpy(out.data(), kSignature, sizeof kSignature);
  PutHalf(out, 24, 0x003E);
  PutHalf(out, 26, 3);
  PutHalf(out, 28, 0xFFFE);
  PutHalf(out, 30, 9);
  PutHalf(out, 32, 6);
  PutWord(out, 44, fatSectors);
  PutWord(out, 48, directorySector);
  PutWord(out, 56, kShortStreamCutoff);
  PutWord(out, 60, kEndOfChain);
  PutWord(out, 68, difatSectors ? firstDifat : kEndOfChain);
  PutWord(out, 72, difatSectors);
  const auto sectorOffset = [](uint32_t s) { return (size_t(s) + 1) * kSector; };
  for (uint32_t i = 0; i < kHeaderDifatEntries; ++i)
    PutWord(out, 76 + 4 * i, i < fatSectors ? i : kFreeSector);
  for (uint32_t d = 0; d < difatSectors; ++d) {
    const size_t at = sectorOffset(firstDifat + d);
    for (uint32_t k = 0; k < kPerDifat; ++k) {
      const uint32_t index = uint32_t(kHeaderDifatEntries) + d * kPerDifat + k;
      PutWord(out, at + 4 * k, index < fatSectors ? index : kFreeSector);
    }
    PutWord(out, at + 4 * kPerDifat, d + 1 < difatSectors ? firstDifat + d + 1 : kEndOfChain);
  }
  for (uint32_t s = 0; s < fatSectors * kPerFat; ++s) {
    uint32_t value = kFreeSector;
    if (s < fatSectors) value = kFatSector;
    else if (s < directorySector) value = kDifatSector;
    else if (s == directorySector) value = kEndOfChain;
    else if (s < total) value = s + 1 == total ? kEndOfChain : s + 1;
    PutWord(out, sectorOffset(s / kPerFat) + 4 * (s % kPerFat), value);
  }
  const auto entry = [&](size_t index, std::string_view name, uint8_t type, uint32_t child,
                         uint32_t start, uint64_t size) {
    const size_t at = sectorOffset(directorySector) + index * kEntrySize;
    for (size_t k = 0; k < name.size() && k < 31; ++k) PutHalf(out, at + 2 * k, uint8_t(name[k]));
    PutHalf(out, at + 64, name.empty() ? 0 : uint16_t((std::min<size_t>(name.size(), 31) + 1) * 2));
    out[at + 66] = char(type);
    out[at + 67] = 1;  // black: a tree of one node
    PutWord(out, at + 68, kNoEntry);
    PutWord(out, at + 72, kNoEntry);
    PutWord(out, at + 76, child);
    PutWord(out, at + 116, start);
    PutWord(out, at + 120, uint32_t(size));
  };
  entry(0, "Root Entry", 5, 1, kEndOfChain, 0);
  entry(1, streamName, 2, kNoEntry, firstData, stream.size());
  entry(2, "", 0, kNoEntry, 0, 0);
  entry(3, "", 0, kNoEntry, 0, 0);
  std::memcpy(out.data() + sectorOffset(firstData), stream.data(), stream.size());
  return out;
}

}  // namespace zota
