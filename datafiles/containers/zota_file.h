// The native data file: series stored in 256-byte records. Record 1 is the base record,
// directory records (one per series) form a chain, each series' values a chain of data
// records of 31 values, and freed records a free chain. The core holds the file's image in
// memory (a reader walking the file once reads its records as it goes): every link and count
// is checked before it is used, and a save writes a whole new file beside the old one and
// renames it over, so a failed save loses nothing.
//
// Layout (little-endian, unsigned 32-bit unless said):
//   base record:      0 "ZOT4"; 4 series count; 8 highest record used; 12 first directory
//                     record; 16 last directory record; 20 free-chain head
//   directory record: 0 previous; 4 next; 8 first data record; 12 first record of the
//                     day-map chain; 16 name (16 bytes, blank-padded); 32 calendar (48
//                     bytes); 80 number of values (int64); 88 comment count (int16);
//                     90 comment 1 (80 bytes); 170 comment 2 (80 bytes)
//   data record:      0 previous; 4 next; 8 31 doubles
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/dateinfo.h"
#include "base/types.h"
#include "datafiles/data_records.h"

namespace zota {

class UNIT;

constexpr size_t kRecordSize = 256;
constexpr int kValuesPerRecord = 31;

// One data record as read: its links and values.
struct DATARECORD {
  uint32_t previous = 0;
  uint32_t next = 0;
  double values[kValuesPerRecord] = {};
};

// The working record of a core: the record image last loaded and the series it belongs
// to. Each core (and each editor entry) has its own, as two threads read records.
struct ZOTAWORK {
  unsigned char image[kRecordSize] = {};
  uint32_t loaded = 0;       // record number of the image, 0 none
  uint32_t seriesFirst = 0;  // first data record of the current series
  uint32_t valuesTaken = 0;
  void Reset() { *this = ZOTAWORK(); }
};

class ZOTAFILE {
 public:
  struct Base {
    uint32_t seriesCount = 0;
    uint32_t highest = 1;
    uint32_t firstDirectory = 0;
    uint32_t lastDirectory = 0;
    uint32_t freeHead = 0;
  };
  struct Direct {
    uint32_t number = 0;  // 0: none
    uint32_t previous = 0, next = 0, firstData = 0, mapChain = 0;
    char name[kSeriesNameLength + 1] = {};
    DATEINFO dates;
    int64_t count = 0;
    int16_t commentCount = 0;
    char comments[kMaxComments][kCommentLength + 1] = {};
    bool changed = false;
    // Packs the record into its 256-byte image.
    void Put(unsigned char* image) const;
  };
};

class ZOTACore {
 public:
  UNIT* unit = nullptr;
  LOGICAL ownsUnit = FALSE;
  int version = 4;
  ZOTAFILE::Base base;
  bool baseChanged = false;
  ZOTAFILE::Direct direct;
  ZOTAWORK statWork;

  explicit ZOTACore(LOGICAL owns = FALSE) : ownsUnit(owns) {}
  virtual ~ZOTACore();
  ZOTACore(const ZOTACore&) = delete;
  ZOTACore& operator=(const ZOTACore&) = delete;

  // Wraps an open stream in a unit the core owns; 0 (and the stream closed) when the file
  // is not a native data file.
  LOGICAL ExistingFile(FILE* stream);
  // Reads and checks a native data file from an open unit; FALSE when it is not one (the
  // signature, the size, the base record, or version 3, whose layout is unknown).
  LOGICAL FromExistingUnit(UNIT* from);
  // As FromExistingUnit, for a reader that walks the file once: only the base record is held,
  // and records are read from the file as they are needed, a chain's run of records in one
  // read. The core then only reads.
  LOGICAL OpenForReading(UNIT* from);
  // Prepares an empty file on a unit (written at the first save).
  void InitNewFile(UNIT* to, LOGICAL owns);

  // Makes directory record `record` current, writing back a changed current one; error
  // 1828 when it cannot be read, 1827 when it is not a sound directory record.
  void DirectSwitch(uint32_t record);
  // Makes directory record `record` current; 0 appends a new blank one at the end of the
  // directory chain.
  void DirectSetPosition(uint32_t record);
  // Unlinks the current series and frees its records.
  void DirectDelete();
  // Reads data record `record`; FALSE when it is not a record of the file.
  LOGICAL DataRecordIn(DATARECORD& buffer, uint32_t record);
  // Replaces the current series' values by a new chain.
  void DataSave(int64_t count, const double* values);
  // Writes back a changed directory record, then the file (base record last).
  void BaseSave();
  // Copies every series into another core and saves it.
  void CopyTo(ZOTACore* other);

  // The directory records in chain order (error 1828 on a cycle, 1827 on a bad link).
  std::vector<uint32_t> Directory();
  // The current series' values along its chain (error 1828 on a broken chain).
  void ReadValues(std::vector<double>& out);
  // The same into out, which has room for direct.count values.
  void ReadValuesInto(double* out);

 private:
  unsigned char* Record(uint32_t record);
  // A record to read: in the image, else read from the file (the chain window first).
  const unsigned char* RecordIn(uint32_t record);
  const unsigned char* ChainRecord(uint32_t record, int64_t recordsLeft, bool chainStart);
  LOGICAL CheckHeader(UNIT* from, std::vector<unsigned char>& bytes, ZOTAFILE::Base& read);
  bool InRange(uint32_t record) const { return record >= 2 && record <= base.highest; }
  uint32_t Allocate();
  void Free(uint32_t record);
  void FreeChain(uint32_t first, int64_t count);
  uint32_t WriteChain(const double* values, int64_t count);
  void ReadChain(uint32_t first, int64_t count, std::vector<double>& out);
  void ReadChainInto(uint32_t first, int64_t count, double* out);
  void WriteDirect();
  void WriteBase();
  void Persist();
  // Takes a checked file's bytes (the whole file, or its base record when read from the
  // file) and base as the core's, the unit it came from with them.
  void Opened(UNIT* from, std::vector<unsigned char>&& bytes, const ZOTAFILE::Base& read, bool fromFile);
  std::vector<unsigned char> image_;  // the whole file
  std::vector<double> map_;           // day map of the current mapped calendar
  // Reading from the file (OpenForReading): the image holds the base record alone, and a
  // window holds the run of records last read for a chain.
  bool fromFile_ = false;
  std::vector<unsigned char> window_;
  uint32_t windowFirst_ = 0, windowCount_ = 0;
  std::vector<bool> seen_;  // records met on the chain being walked
};

// A series of a new file written whole: its directory record's fields (the links are filled
// in), and its values where they lie, after pad missing values.
struct ZOTANewSeries {
  ZOTAFILE::Direct direct;
  int64_t pad = 0;
  const double* values = nullptr;
  int64_t count = 0;
};

// Writes a new file of these series on the unit with the bytes a core's saves give the same
// series, record after record in large blocks, holding no image of the file; a file on disk
// is replaced through the safe-write routine, as BaseSave does.
void WriteNewFile(UNIT* unit, const std::vector<ZOTANewSeries>& series);

}  // namespace zota
