// The native data file open for editing: its series entries and every change the editing
// instructions make to them, held in memory until SAVE writes the whole file anew. There is
// at most one such file, CurrentDedit. The file is at once a source that data writers read
// (PRTDATA) and a target that data readers fill (STORE).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "datafiles/containers/zota_file.h"
#include "datafiles/data_target.h"
#include "datafiles/writer.h"
#include "language/code/interpreter_state.h"

namespace zota {

class Dedit;
class SERIES;

// One series of the file. Values stay on the file until an instruction replaces them.
struct DeditSeries {
  char name[kSeriesNameLength + 1] = {};
  uint32_t directory = 0;  // directory record on the file; 0 not yet on it
  bool inMemory = false;   // values holds the series; else they are those on the file
  std::vector<double> values;
  int64_t count = 0;
  int16_t commentCount = 0;
  char comments[kMaxComments][kCommentLength + 1] = {};
  DATEINFO dates;
  std::vector<double> map;  // the day map of a mapped calendar; dates.map points into it
  bool deleted = false;     // on the file, removed at the next SAVE
  bool changed = false;
  bool included = false;    // chosen by the last CATALOG or PRTDATA

  // Takes a calendar, copying its day map so that the entry owns it.
  void SetDates(const DATEINFO& from);
  // Comment lines from the program text that follows the instruction (n lines asked).
  void ReadComments(int64_t n);
  void SetComment(int line, const char* text);
};

class TextSource;

// The program lines that follow the instruction being run (comment lines, values), read as
// they stand; the rest of the instruction's own line is skipped first. A run of compiled
// code has none.
class ProgramLines {
 public:
  ProgramLines();
  ~ProgramLines();
  ProgramLines(const ProgramLines&) = delete;
  ProgramLines& operator=(const ProgramLines&) = delete;
  // The next line; FALSE at the end of input.
  bool Next(std::string& line);
  // Hands a line back, to be read next by whoever reads after.
  void PushBack(const std::string& line);

 private:
  TextSource* source_ = nullptr;
  int16_t hold_ = 0, upper_ = 0, continuation_ = 0;
  bool ended_ = false;
};

class Dedit : public ECopySource, public EDataTarget, public ZOTACore {
 public:
  std::string fileName;
  bool newFile = true;
  bool changed = false;
  std::vector<std::unique_ptr<DeditSeries>> entries;  // file order, new ones appended

  // STORE's reading state.
  DATEINFO defaultDates;
  bool haveMissingCode = false;
  double missingCode = 0;
  bool refreshOnly = false;
  std::string pattern = "*";
  std::vector<std::string> requested;

  Dedit() = default;
  ~Dedit() override;

  // The entry of that name (not deleted), or null.
  DeditSeries* Find(const char* name) const;
  // The entry to fill under the name: the existing one (its values dropped) or a new one
  // at the end; marked changed, count values of room kept in memory.
  DeditSeries* WriteCheck(const char* name, int64_t count);
  // Copies a workspace series over start..end (kEntryNotGiven for its defined range)
  // under the name (null: the series' own); null when the range is empty.
  DeditSeries* StoreSeries(const char* name, SERIES* series, int64_t start, int64_t end);
  // Marks the entries CATALOG and PRTDATA work on: the named ones (a name not on the file
  // is warned about), else those matching the pattern (null: every one).
  void MarkInclusions(const char* const* names, long count, const char* pattern);
  // The values of an entry, from memory or from the file.
  void LoadValues(DeditSeries& entry, std::vector<double>& out);
  // Writes every pending change; a failure leaves the file and the changes as they were.
  void Save();
  // Workspace entries of the first and last value of a series on the file.
  void HookRange(const char* name, int64_t& start, int64_t& end);
  // Number of changed entries (deleted ones included).
  long ChangedCount() const;
  // Drops every entry and lets go of the file, writing nothing.
  void Quit();

  // As a copy source (PRTDATA).
  long CopyCount() override;
  LOGICAL NextSeries(COPYINFO* info, DATAVARIABLE* variable) override;
  double DatumAcquire(long entry, COPYINFO* info) override;

  // As a data target (STORE).
  long NumberRequested() override { return requested.empty() ? -1 : long(requested.size()); }
  const char* RequestLabel(long index) override;
  LOGICAL WorkspaceDatesAreSet() override { return FALSE; }
  LOGICAL VerifyOrg() override { return TRUE; }
  LOGICAL VerifyDates() override;
  int DateFormatVerifyOrg() override { return 1; }
  LOGICAL SeriesNext(long index) override;
  LOGICAL SeriesCheck(VARIABLEINFO* info, const char* name) override;
  void HeaderCheck(VARIABLEINFO* info) override;
  double ValuePatch(double x) override;
  void Dispose(long entry, VARIABLEINFO* info) override;
  void SeriesFinish(VARIABLEINFO* info, DATEINFO* dates, DATAVARIABLE* variable) override;

 private:
  size_t cursor_ = 0;           // next entry offered to a writer
  std::vector<double> copied_;  // values of the entry a writer is reading
  DeditSeries* filling_ = nullptr;  // entry a reader is filling
  void Reload();
};

// The file being edited, CurrentDedit: language/code/interpreter_state.h.

// Opens or creates the file and makes it current (the current one is offered for saving
// first when it has changes).
void DeditFile(const char* name, bool create, bool version3);
// Discards the current file without saving; CurrentDedit becomes null.
void DeditDestroy();
// The current file, error 1829 when there is none.
Dedit* RequireDedit();
// Whether a name matches a wildcard pattern ("*" the rest, "?" one character), without
// regard to case.
bool DeditPatternMatch(const char* pattern, const char* name);
// At the end of a batch run: unsaved changes are not saved, and the listing says so.
void DeditWarnUnsaved();

}  // namespace zota
