// Zip archives read and written in memory, over whatever a unit's device holds: files,
// memory buffers, downloads. Entries are only ever read into memory, never extracted to
// paths, so an entry's name cannot reach outside the archive; each entry is capped in size,
// archives with too many entries are refused, and every entry's CRC is checked.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zota {

class UNIT;

class ZipArchive {
 public:
  // The most one entry may inflate to, and the most entries an archive may hold unless
  // its reader says otherwise.
  static constexpr uint64_t kEntryLimit = uint64_t(256) << 20;
  static constexpr uint64_t kEntryCountLimit = 10000;
  // The most entries the next open accepts; 0: as many as the archive's bytes hold (each
  // takes at least its 46-byte directory record, so memory stays within the bytes' size).
  void SetEntryCountLimit(uint64_t limit) { entryCountLimit_ = limit; }

  // Results of Open and Read (the statuses callers of the JSON container see).
  enum Status : int { kRead = 1, kCannotOpen = 0, kNotZip = -1, kBadEntry = -2 };

  ZipArchive();
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  // Reading. The archive's bytes are taken whole; kRead, kNotZip, or kBadEntry when the
  // archive holds more entries than allowed.
  int OpenBytes(std::string bytes);
  // All the unit's device holds from its current position.
  int OpenUnit(UNIT* unit);
  const std::vector<std::string>& Names() const { return names_; }
  bool Has(const std::string& name) const;
  // One entry (name compared with case) whole into text: kRead, or kBadEntry with the
  // reason in why (missing, larger than the cap, damaged, CRC mismatch).
  int Read(const std::string& name, std::string& text, std::string* why = nullptr);
  // The same, handing the entry over in pieces as it inflates (take returns false to stop,
  // which is kBadEntry too). The CRC is known only at the end: a taker must not act on
  // what it was given before the result is kRead.
  int ReadPieces(const std::string& name, const std::function<bool(const char*, size_t)>& take,
                 std::string* why = nullptr);

  // Writing: entries deflated at the default level, stamped with the local time.
  bool Add(const std::string& name, const std::string& data);
  // Closes the archive being written; its bytes, or false when writing failed.
  bool Finish(std::string& bytes);

  // The reason of the last failure.
  const std::string& Why() const { return why_; }

  struct Memory;  // the archive's bytes and a position in them

 private:
  void CloseReader();
  bool StartWriter();
  Memory* memory_ = nullptr;
  void* reader_ = nullptr;
  uint64_t expected_ = 0;  // the size the entry being read should reach
  void* writer_ = nullptr;
  std::vector<std::string> names_;
  std::string why_;
  uint64_t entryCountLimit_ = kEntryCountLimit;
  // Where each entry's directory record is (its offset and number), so reading one is not a
  // walk of the whole directory: a project of 20,000 members would take minutes.
  std::unordered_map<std::string, std::pair<uint64_t, uint64_t>> places_;
};

}  // namespace zota
