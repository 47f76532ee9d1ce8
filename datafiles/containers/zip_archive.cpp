// The zip layer on minizip: its file functions are pointed at a buffer in memory, so the
// archive comes from (and goes to) a unit's device whatever that device is.
#include "datafiles/containers/zip_archive.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>

#include "base/unit.h"
#include "datafiles/reader.h"

namespace zota {

// Reads and writes zip archives held wholly in memory, by giving minizip callbacks that work on a
// Memory object instead of a file. For reading, OpenBytes takes the bytes and indexes the
// directory by name, then Read or ReadPieces jumps to an entry and inflates it. For writing, the
// first Add starts an archive, and Finish closes it and hands the bytes over. Both directions
// share memory_, which has to outlive the minizip handle using it, and failures leave their reason
// in why_.
struct ZipArchive::Memory {
  std::string bytes;
  uint64_t position = 0;
  bool failed = false;
};

namespace {

using Memory = ZipArchive::Memory;

// Returns the Memory pointer set as opaque, which minizip then passes to the other callbacks as
// their stream.
voidpf OpenMemory(voidpf opaque, const void*, int) { return opaque; }

// Gives what is left when asked for more: with 10 bytes held and position 7, a request for 5
// returns 3. At or past the end it returns 0.
uLong ReadMemory(voidpf, voidpf stream, void* buffer, uLong size) {
  Memory& m = *static_cast<Memory*>(stream);
  if (m.position >= m.bytes.size()) return 0;
  const uint64_t n = std::min<uint64_t>(size, m.bytes.size() - m.position);
  std::memcpy(buffer, m.bytes.data() + m.position, size_t(n));
  m.position += n;
  return uLong(n);
}

// Overwrites what lies under the position and extends the rest, since minizip goes back to fill in
// entry headers. With 100 bytes held, 10 written at position 96 replace 4 and leave 106.
// Exceptions are caught here because they must not pass through the C library; failed remembers
// them.
uLong WriteMemory(voidpf, voidpf stream, const void* buffer, uLong size) {
  Memory& m = *static_cast<Memory*>(stream);
  try {
    if (m.position > m.bytes.size()) m.bytes.resize(size_t(m.position));
    const size_t overlap = std::min<size_t>(size, m.bytes.size() - size_t(m.position));
    m.bytes.replace(size_t(m.position), overlap, static_cast<const char*>(buffer), size);
  } catch (...) {
    m.failed = true;
    return 0;
  }
  m.position += size;
  return size;
}

ZPOS64_T TellMemory(voidpf, voidpf stream) { return static_cast<Memory*>(stream)->position; }

long SeekMemory(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  Memory& m = *static_cast<Memory*>(stream);
  uint64_t base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = m.position;
  if (origin == ZLIB_FILEFUNC_SEEK_END) base = m.bytes.size();
  // The unsigned sum wraps for an oversized offset, and target < base catches it: base 10 with
  // offset 2^64 - 3 gives 7 and is refused. A position up to 4 GiB past the end is accepted; a
  // read there returns 0 and a write first fills the gap with zero bytes.
  const uint64_t target = base + offset;
  // Readers never seek past the end; a damaged directory offset must fail, not grow.
  if (target < base || target > m.bytes.size() + (uint64_t(1) << 32)) return -1;
  m.position = target;
  return 0;
}

// Frees nothing: ZipArchive owns the Memory, and Finish still takes the bytes out after minizip
// has closed its stream.
int CloseMemory(voidpf, voidpf) { return 0; }
int ErrorMemory(voidpf, voidpf stream) { return static_cast<Memory*>(stream)->failed ? 1 : 0; }

zlib_filefunc64_def MemoryFunctions(Memory* memory) {
  zlib_filefunc64_def f{};
  f.zopen64_file = OpenMemory;
  f.zread_file = ReadMemory;
  f.zwrite_file = WriteMemory;
  f.ztell64_file = TellMemory;
  f.zseek64_file = SeekMemory;
  f.zclose_file = CloseMemory;
  f.zerror_file = ErrorMemory;
  f.opaque = memory;
  return f;
}

// The largest ratio deflate reaches; storage for an entry grows with what inflates, so
// a size in a damaged header does not claim memory on its own.
constexpr uint64_t kDeflateRatio = 1032;
constexpr size_t kChunk = size_t(1) << 16;
// Entries are inflated a megabyte at a time.
constexpr size_t kPiece = size_t(1) << 20;

}  // namespace

ZipArchive::ZipArchive() = default;

// The memory goes last, as zipClose still writes the central directory of an unfinished archive
// into it.
ZipArchive::~ZipArchive() {
  CloseReader();
  if (writer_ != nullptr) zipClose(static_cast<zipFile>(writer_), nullptr);
  delete memory_;
}

// Leaves memory_ alone. Callers that replace it call this first, while the handle's stream still
// exists.
void ZipArchive::CloseReader() {
  if (reader_ != nullptr) unzClose(static_cast<unzFile>(reader_));
  reader_ = nullptr;
  names_.clear();
  places_.clear();
}

int ZipArchive::OpenUnit(UNIT* unit) { return OpenBytes(ReadAllBytes(unit)); }

int ZipArchive::OpenBytes(std::string bytes) {
  CloseReader();
  delete memory_;
  memory_ = new Memory;
  memory_->bytes = std::move(bytes);
  zlib_filefunc64_def functions = MemoryFunctions(memory_);
  unzFile zip = unzOpen2_64("", &functions);
  if (zip == nullptr) {
    why_ = "not a zip archive";
    return kNotZip;
  }
  reader_ = zip;
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
    why_ = "not a zip archive";
    return kNotZip;
  }
  // A limit of 0 means no limit. The loop below reads up to limit + 1 names, so with a limit of 3
  // a fourth name proves the excess even if the count in the header was lower.
  const uint64_t limit = entryCountLimit_ != 0 ? entryCountLimit_ : UINT64_MAX - 1;
  if (global.number_entry > limit) {
    why_ = "more than " + std::to_string(limit) + " entries";
    return kBadEntry;
  }
  char name[1024];
  int status = unzGoToFirstFile(zip);
  for (uint64_t k = 0; status == UNZ_OK && k <= limit; ++k) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      why_ = "damaged central directory";
      return kBadEntry;
    }
    names_.emplace_back(name);
    unz64_file_pos place;
    // The saved place lets ReadPieces jump straight to an entry. emplace keeps the first place of
    // a repeated name, so the first such entry is the one read, while names_ lists both.
    if (unzGetFilePos64(zip, &place) == UNZ_OK)
      places_.emplace(names_.back(), std::make_pair(uint64_t(place.pos_in_zip_directory), uint64_t(place.num_of_file)));
    status = unzGoToNextFile(zip);
  }
  if (names_.size() > limit) {
    why_ = "more than " + std::to_string(limit) + " entries";
    return kBadEntry;
  }
  return kRead;
}

bool ZipArchive::Has(const std::string& name) const {
  return places_.count(name) != 0;
}

int ZipArchive::Read(const std::string& name, std::string& text, std::string* why) {
  text.clear();
  bool reserved = false;
  // The reserve waits for the first piece because ReadPieces sets expected_ only once it has the
  // entry's header. If storage runs out in the lambda, ReadPieces catches it and reports
  // kBadEntry.
  const int status = ReadPieces(
      name,
      [&](const char* piece, size_t size) {
        if (!reserved) {
          text.reserve(size_t(expected_));
          reserved = true;
        }
        text.append(piece, size);
        return true;
      },
      why);
  if (status != kRead) {
    text.clear();
    text.shrink_to_fit();
  }
  return status;
}

// Hands the entry over in pieces of up to 1 MiB. The CRC and the size are checked only after the
// last piece, so a caller must discard what it took unless kRead comes back. A false from take
// stops the reading, and a missing entry is kBadEntry too.
int ZipArchive::ReadPieces(const std::string& name, const std::function<bool(const char*, size_t)>& take,
                           std::string* why) {
  auto fail = [&](const std::string& reason) {
    why_ = name + ": " + reason;
    if (why != nullptr) *why = why_;
    return int(kBadEntry);
  };
  unzFile zip = static_cast<unzFile>(reader_);
  const auto place = places_.find(name);
  if (zip == nullptr || place == places_.end()) return fail("entry missing");
  unz64_file_pos at{ZPOS64_T(place->second.first), ZPOS64_T(place->second.second)};
  if (unzGoToFilePos64(zip, &at) != UNZ_OK) return fail("entry missing");
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return fail("damaged entry header");
  if (info.uncompressed_size > kEntryLimit) return fail("entry larger than 256 MiB");
  // Storage grows with what inflates, so a size in a damaged header claims little alone.
  expected_ = std::min<uint64_t>(info.uncompressed_size, info.compressed_size * kDeflateRatio + kChunk);
  if (unzOpenCurrentFile(zip) != UNZ_OK) return fail("entry cannot be opened");
  uint64_t total = 0;
  try {
    std::unique_ptr<char[]> buffer(new char[kPiece]);
    for (;;) {
      const int got = unzReadCurrentFile(zip, buffer.get(), unsigned(kPiece));
      if (got < 0) {
        unzCloseCurrentFile(zip);
        return fail("damaged compressed data");
      }
      if (got == 0) break;
      total += uint64_t(got);
      if (total > kEntryLimit) {
        unzCloseCurrentFile(zip);
        return fail("entry larger than 256 MiB");
      }
      if (!take(buffer.get(), size_t(got))) {
        unzCloseCurrentFile(zip);
        return fail("refused by its reader");
      }
    }
  } catch (const std::bad_alloc&) {
    unzCloseCurrentFile(zip);
    return fail("not enough memory");
  }
  // minizip compares the CRC at this close, and only when the entry was read to its end, which is
  // why the loop runs until it gets 0.
  const int closed = unzCloseCurrentFile(zip);
  if (closed == UNZ_CRCERROR) return fail("CRC mismatch");
  if (closed != UNZ_OK) return fail("damaged entry");
  if (total != info.uncompressed_size) return fail("entry size differs from its header");
  return kRead;
}

// Does nothing once a writer is open, so Add and Finish can both call it; Finish without an Add
// gives an archive with no entries. Starting a writer drops an archive opened for reading.
bool ZipArchive::StartWriter() {
  if (writer_ != nullptr) return true;
  CloseReader();
  delete memory_;
  memory_ = new Memory;
  zlib_filefunc64_def functions = MemoryFunctions(memory_);
  writer_ = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &functions);
  if (writer_ == nullptr) why_ = "cannot start the archive";
  return writer_ != nullptr;
}

bool ZipArchive::Add(const std::string& name, const std::string& data) {
  if (!StartWriter()) return false;
  zip_fileinfo info{};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  info.tmz_date.tm_sec = uInt(local.tm_sec);
  info.tmz_date.tm_min = uInt(local.tm_min);
  info.tmz_date.tm_hour = uInt(local.tm_hour);
  info.tmz_date.tm_mday = uInt(local.tm_mday);
  info.tmz_date.tm_mon = uInt(local.tm_mon);
  // std::tm counts years from 1900, so 126 becomes 2026, while months run from 0 to 11 on both
  // sides.
  info.tmz_date.tm_year = uInt(local.tm_year + 1900);
  zipFile zip = static_cast<zipFile>(writer_);
  // The choice of zip64 fields is needed before the data is written, and 0xFFFFFFFF itself is the
  // format's marker for a size kept elsewhere, hence >=.
  const bool large = data.size() >= 0xFFFFFFFFu;
  if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION, large ? 1 : 0) != ZIP_OK) {
    why_ = "cannot add " + name;
    return false;
  }
  size_t done = 0;
  while (done < data.size()) {
    // minizip takes the length as an unsigned int, so 2.5 GiB goes out as 1, 1 and 0.5 GiB. Empty
    // data skips the loop and leaves an empty entry.
    const unsigned n = unsigned(std::min<size_t>(data.size() - done, size_t(1) << 30));
    if (zipWriteInFileInZip(zip, data.data() + done, n) != ZIP_OK) {
      zipCloseFileInZip(zip);
      why_ = "cannot write " + name;
      return false;
    }
    done += n;
  }
  if (zipCloseFileInZip(zip) != ZIP_OK || memory_->failed) {
    why_ = "cannot write " + name;
    return false;
  }
  return true;
}

bool ZipArchive::Finish(std::string& bytes) {
  if (!StartWriter()) return false;
  const int closed = zipClose(static_cast<zipFile>(writer_), nullptr);
  // Cleared whatever the result, because zipClose has released the handle and the destructor would
  // close it again. On failure the caller's bytes stay untouched.
  writer_ = nullptr;
  if (closed != ZIP_OK || memory_->failed) {
    why_ = "cannot close the archive";
    return false;
  }
  bytes = std::move(memory_->bytes);
  delete memory_;
  memory_ = nullptr;
  return true;
}

}  // namespace zota
