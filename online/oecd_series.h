// The OECD download's output: for one mapping row, one series per reporting area of the
// fixed area table, picked from the current dataflow by the row's dimension conditions,
// named and commented from the row and the codelist labels, and written to the run's
// summary file and to the area's own file (or, for aggregates, to the aggregates' file).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/oecd_catalogue.h"

namespace zota {

class MEMORYUNIT;
struct SafeWrite;
class ZOTACore;

// The reporting areas, in their fixed order: 50 areas, then 12 aggregates.
struct OECDArea {
  const char* code;
  bool aggregate;
};
extern const std::array<OECDArea, 62> kOECDAreas;

// The mapping workbook's first sheet as texts: a string cell's text, a whole number "%ld",
// another number "%lf", anything else (and a cell beyond a row's end) the empty text.
struct OECDMapping {
  std::vector<std::vector<std::string>> cells;
  long columns = 0;
  long Rows() const { return long(cells.size()); }
  const std::string& Cell(long row, long column) const;
};

// One native data file of the run, built in memory and written whole, through the
// safe-write routine, when the run finishes well; until then a file of that name from an
// earlier run stays as it was.
class OECDFile {
 public:
  explicit OECDFile(std::string path);
  ~OECDFile();
  // Starts the safe write in the file's folder (nothing is replaced yet); false when the
  // file cannot be written there.
  bool Create();
  // Writes what the file holds in the file's place; false when it cannot be written.
  bool Write();
  // Drops what was built: the file in place is untouched.
  void Abandon();
  ZOTACore& Core() { return *core_; }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::unique_ptr<MEMORYUNIT> unit_;
  std::unique_ptr<ZOTACore> core_;
  std::unique_ptr<SafeWrite> write_;
};

// The output of one run: "allcountries.zot", "aggoecd.zot" and the areas' own files.
class OECDOutput {
 public:
  explicit OECDOutput(std::string folder);
  ~OECDOutput();
  // Starts the two summary files (see OECDFile::Create). False, after the alert "Can't
  // create %s", when "allcountries.zot" cannot be made; a missing "aggoecd.zot" is said
  // once and the run goes on without aggregates.
  bool Open();
  OECDFile& All() { return *all_; }
  // The aggregates' file, or null when it could not be made.
  OECDFile* Aggregates() { return aggregates_.get(); }
  // The area's own file, made on first use; null (said once) when it cannot be created.
  OECDFile* AreaFile(size_t area);
  // A run that ended well writes every file made, the alert "Can't create %s" for each
  // that fails; one that did not leaves every file of the folder as it was.
  void Finish(bool complete);

 private:
  std::string Path(const std::string& name) const;
  std::string folder_;
  std::unique_ptr<OECDFile> all_, aggregates_;
  std::array<std::unique_ptr<OECDFile>, 62> areas_;
  std::array<bool, 62> refused_{};
};

// Picks and writes the series of mapping rows of the current dataflow.
class OECDSelection {
 public:
  // The FREQ codes' pool indexes are those the run declared first; stop is the flag a stop
  // request sets (checked before each area).
  OECDSelection(const OECDCatalogue& catalogue, const OECDMapping& mapping, OECDOutput& output,
                int currentYear, const int frequencyCodes[3], const std::atomic<int16_t>* stop);
  // Row r of the mapping for every area; the dataflow's token names it in comments.
  // Throws the integer 1 when a stop was requested.
  void Row(long r, const std::string& token);

 private:
  enum { kMonthly, kQuarterly, kAnnual };
  // Sets the filter for the area and row; false when the area has no code in dimension 0.
  bool SetFilter(const char* area, long r);
  // The next series to take from start on, or -1.
  long Search(size_t start) const;
  void ReadObservations(const OECDCatalogue::Series& series);
  void Comments(const char* area, const std::string& token, std::string lines[2]) const;
  std::string Name(const char* area, long r) const;
  void Write(OECDFile& file, const std::string& name, const std::string lines[2], int frequency);

  const OECDCatalogue& catalogue_;
  const OECDMapping& mapping_;
  OECDOutput& output_;
  const std::atomic<int16_t>* stop_;
  int year_;
  int freq_[3];
  std::vector<int> filter_;  // by dimension: the code required, or kNone
  std::vector<double> values_[3];
  long low_[3], high_[3];
};

}  // namespace zota
