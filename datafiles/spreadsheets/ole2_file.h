// The compound-file container of older binary workbooks: a small file system of sectors
// inside one file, with allocation tables, a directory tree and a second, finer allocation
// for short streams. The reader takes the file's bytes and hands out a stream by name.
// Every sector index, chain and size comes from the file, so each is checked against the
// file's length and every walk is bounded: a damaged or hostile file is message 1890.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zota {

class Ole2File {
 public:
  // The eight bytes every compound file starts with.
  static bool HasSignature(std::string_view bytes);

  // Reads the header, the allocation tables and the directory; error 1890 (with the
  // format name given) when any of them is damaged. The file's bytes are taken over.
  Ole2File(std::string bytes, const char* formatName);

  // Whether a stream of that name (compared without case) is in the root storage.
  bool HasStream(std::string_view name) const;
  // The bytes of the stream; error 1890 when it is absent or its chain is damaged.
  std::string Stream(std::string_view name) const;

 private:
  struct Entry {
    std::string name;  // ASCII fold of the UTF-16 name
    uint8_t type = 0;  // 1 storage, 2 stream, 5 root
    uint32_t left = 0, right = 0, child = 0;
    uint32_t start = 0;
    uint64_t size = 0;
  };
  [[noreturn]] void Damaged(const char* what) const;
  const char* SectorAt(uint32_t sector) const;
  // Follows a chain of a table from start, appending up to size bytes; each step bounded.
  std::string Chain(const std::vector<uint32_t>& table, uint32_t start, uint64_t size,
                    bool mini) const;
  uint32_t Word(const char* at) const;
  const Entry* Find(std::string_view name) const;

  std::string bytes_;  // padded with zeros to whole sectors
  const char* format_;
  uint32_t sectorSize_ = 512;
  uint32_t miniSectorSize_ = 64;
  uint32_t miniCutoff_ = 4096;
  uint64_t sectorCount_ = 0;  // whole or partial sectors after the header
  std::vector<uint32_t> fat_;
  std::vector<uint32_t> miniFat_;
  std::vector<Entry> entries_;
  std::string miniStream_;
};

// Writes one stream as a compound file's only stream, padded to the size at which it is
// held in ordinary sectors, so the file needs no short-stream tables.
std::string Ole2Pack(std::string_view streamName, std::string stream);

}  // namespace zota
