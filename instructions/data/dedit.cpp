// The data file being edited: opening, the entry list, saving, and the two roles it plays
// for the data-file framework (a source that writers read, a target that readers fill).
#include "instructions/data/dedit.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/user_interface.h"
#include "base/unit_manager.h"
#include "platform/files.h"
#include "datafiles/reader.h"
#include "platform/files.h"
#include "base/series_name_check.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/source_stack.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"

namespace zota {


namespace {

// Names compare over 16 characters without regard to case; blank and end of text are equal.
// Series names are ASCII: the fold is done inline, as every store looks its name up.
inline char Fold(char c) {
  if (c == ' ') return '\0';
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool SameName(const char* a, const char* b) {
  for (int k = 0; k < kSeriesNameLength; ++k) {
    const char x = Fold(a[k]);
    if (x != Fold(b[k])) return false;
    if (x == '\0') return true;
  }
  return true;
}

void UpperName(char (&out)[kSeriesNameLength + 1], const char* from) {
  size_t n = 0;
  while (n < size_t(kSeriesNameLength) && from[n] != '\0') {
    out[n] = char(std::toupper(static_cast<unsigned char>(from[n])));
    ++n;
  }
  while (n > 0 && out[n - 1] == ' ') --n;
  out[n] = '\0';
}

constexpr ACCESSCODE kEditAccess = kAccessWrite | kAccessBinary;

FILEFTYPE NativeType() { return FILEFTYPE::FormatClassify("ZOTA", kFileTypeNone); }

}  // namespace

void DeditSeries::SetDates(const DATEINFO& from) {
  dates = from;
  map.clear();
  if (from.HasMap()) {
    map.assign(from.map, from.map + from.mapCount + 1);
    dates.map = map.data();
  } else {
    dates.map = nullptr;
  }
}

void DeditSeries::SetComment(int line, const char* text) {
  CopyField(comments[line], sizeof comments[line], text != nullptr ? text : "");
}

ProgramLines::ProgramLines() {
  if (ExecMode == kModeExecute || SourceStackState::isource == nullptr) return;
  source_ = SourceStackState::isource;
  hold_ = source_->hold;
  upper_ = source_->upperCase;
  continuation_ = source_->continuation;
  // Lines are taken as they stand: past the line end the reader otherwise stops at, in
  // their own case, "$" included.
  source_->hold = FALSE;
  source_->upperCase = FALSE;
  source_->continuation = FALSE;
  int16_t c = 0;
  while (c != kCharNewline && c >= 0) c = source_->CharGetNext();
  ended_ = c < 0;
}

ProgramLines::~ProgramLines() {
  if (source_ == nullptr) return;
  // The reader of the next instruction expects to stand at a line end.
  if (!ended_) source_->CharPushBack(kCharNewline);
  source_->hold = hold_;
  source_->upperCase = upper_;
  source_->continuation = continuation_;
}

bool ProgramLines::Next(std::string& line) {
  line.clear();
  if (source_ == nullptr || ended_) return false;
  int16_t c = source_->CharGetNext();
  if (c < 0) {
    ended_ = true;
    return false;
  }
  for (; c != kCharNewline && c >= 0; c = source_->CharGetNext()) line.push_back(char(c));
  if (c < 0) ended_ = true;
  return true;
}

void ProgramLines::PushBack(const std::string& line) {
  if (source_ == nullptr) return;
  source_->CharPushBackText((line + "\n").c_str());
  ended_ = false;
}

// Each line stored is the next line of program text; the rest of the instruction's own
// line is skipped first. A run of compiled code has no such lines.
void DeditSeries::ReadComments(int64_t n) {
  if (n > kMaxComments) warn(msg::kTwoCommentLines, n);
  commentCount = 0;
  if (n < 1) return;
  ProgramLines lines;
  std::string text;
  for (int64_t line = 0; line < n && lines.Next(text); ++line) {
    if (line >= kMaxComments) continue;
    if (text.size() > size_t(kCommentLength - 1)) text.resize(size_t(kCommentLength - 1));
    SetComment(int(line), text.c_str());
    commentCount = int16_t(line + 1);
  }
}

Dedit::~Dedit() {
  // The unit manager owns the unit; after the units were released there is none to close.
  if (unit != nullptr && TheUnits().Manager != nullptr) unit->UnitClose();
  unit = nullptr;
}

DeditSeries* Dedit::Find(const char* name) const {
  for (const auto& e : entries)
    if (!e->deleted && SameName(e->name, name)) return e.get();
  return nullptr;
}

DeditSeries* Dedit::WriteCheck(const char* name, int64_t count) {
  DeditSeries* e = Find(name);
  if (e == nullptr) {
    entries.push_back(std::make_unique<DeditSeries>());
    e = entries.back().get();
  }
  UpperName(e->name, name);
  e->values.assign(size_t(std::max<int64_t>(count, 0)), missing);
  e->inMemory = true;
  e->count = count;
  e->changed = true;
  changed = true;
  return e;
}

DeditSeries* Dedit::StoreSeries(const char* name, SERIES* series, int64_t start, int64_t end) {
  if (series == nullptr) return nullptr;
  RANGE range(start, end);
  range.open = 1;
  range.startDefaulted = start == kEntryNotGiven;
  range.endDefaulted = end == kEntryNotGiven;
  range.RefineFromSeriesLag(series, 0);
  if (range.IsEmpty()) return nullptr;
  if (HaveGlobalSMPL && Held(GlobalSMPL).smplList != nullptr) range.SMPLExpand(Held(GlobalSMPL).smplList);
  range.Validate();
  if (range.IsEmpty() || range.end < range.start) return nullptr;
  int64_t count = 0;
  for (int64_t t = range.start; t <= range.end; ++t) count += range.InSample(t) ? 1 : 0;
  DeditSeries* e = WriteCheck(name != nullptr && *name != '\0' ? name : series->name, count);
  if (range.smpl != nullptr) {
    e->SetDates(DATEINFO());  // the selected entries have no dates of their own
  } else {
    DATEINFO dates;
    DATEINFO::DateBaseSetRelative(int32_t(range.start), &BaseDate(), &dates);
    e->SetDates(dates);
  }
  size_t k = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t)) continue;
    const auto* at = static_cast<const double*>(series->Reference(long(t)));
    e->values[k++] = at != nullptr ? *at : missing;
  }
  return e;
}

bool DeditPatternMatch(const char* pattern, const char* name) {
  for (int k = 0; k < kSeriesNameLength; ++k) {
    const char p = pattern[k] == ' ' ? '\0' : pattern[k];
    if (p == '*') return true;
    const char n = name[k] == ' ' ? '\0' : name[k];
    if (p == '\0' && n == '\0') return true;
    if (p == '?' && n != '\0') continue;
    if (std::toupper(static_cast<unsigned char>(p)) != std::toupper(static_cast<unsigned char>(n)))
      return false;
    if (p == '\0') return true;
  }
  return true;
}

void Dedit::MarkInclusions(const char* const* names, long count, const char* pat) {
  if (count > 0) {
    for (auto& e : entries) e->included = false;
    for (long i = 0; i < count; ++i) {
      if (DeditSeries* e = Find(names[i])) {
        e->included = true;
      } else {
        warn(msg::kSeriesNotFound, names[i]);
      }
    }
    return;
  }
  for (auto& e : entries)
    e->included = !e->deleted && (pat == nullptr || DeditPatternMatch(pat, e->name));
}

void Dedit::LoadValues(DeditSeries& e, std::vector<double>& out) {
  if (e.inMemory || e.directory == 0) {
    out.assign(e.values.begin(), e.values.begin() + std::min<size_t>(e.values.size(), size_t(e.count)));
    out.resize(size_t(e.count), missing);
    return;
  }
  DirectSwitch(e.directory);
  ReadValues(out);
}

long Dedit::ChangedCount() const {
  long n = 0;
  for (const auto& e : entries) n += (e->changed || e->deleted) ? 1 : 0;
  return n;
}

// The image of the file as it is on disk (or an empty one for a file not yet written), so
// that a save starts from the file and not from what an earlier failed save left.
void Dedit::Reload() {
  if (newFile) {
    UNIT* u = unit;
    InitNewFile(u, FALSE);
    return;
  }
  if (!FromExistingUnit(unit)) error(msg::kNotNativeDataFile);
}

void Dedit::Save() {
  if (unit == nullptr) error(msg::kNoDataFileEdited);
  if (!changed && !newFile) return;
  for (const auto& e : entries) {
    if (e->changed && !e->deleted && ZOTAVNAME::Check(e->name, nullptr) != 0)
      error(msg::kInvalidSeriesName, e->name);
  }
  if (version == 3) {
    // Only the version-4 layout is written; writing it under a version-3 file would
    // leave a file that is neither.
    if (!TheUserInterface().YesNoBox("Convert to version 4?", FALSE))
      error(msg::kVersionThreeNotWritten, fileName.c_str());
    version = 4;
  }
  std::vector<uint32_t> records(entries.size(), 0);
  try {
    Reload();
    for (auto& e : entries) {
      if (!e->deleted || e->directory == 0) continue;
      DirectSwitch(e->directory);
      DirectDelete();
    }
    for (size_t i = 0; i < entries.size(); ++i) {
      DeditSeries& e = *entries[i];
      records[i] = e.directory;
      if (e.deleted || !e.changed) continue;
      DirectSetPosition(e.directory);
      std::memset(direct.name, 0, sizeof direct.name);
      std::memcpy(direct.name, e.name, sizeof e.name);
      direct.commentCount = e.commentCount;
      std::memset(direct.comments, 0, sizeof direct.comments);
      for (int k = 0; k < e.commentCount && k < kMaxComments; ++k)
        std::memcpy(direct.comments[k], e.comments[k], sizeof e.comments[k]);
      direct.dates = e.dates;
      if (e.inMemory) {
        DataSave(e.count, e.values.data());
      }
      direct.changed = true;
      records[i] = direct.number;
    }
    BaseSave();
  } catch (int) {
    // The file is untouched and the changes stay pending; the image goes back to the file.
    try {
      Reload();
    } catch (int) {
    }
    throw;
  }
  // Written: the entries now describe the file.
  std::vector<std::unique_ptr<DeditSeries>> kept;
  for (size_t i = 0; i < entries.size(); ++i) {
    auto& e = entries[i];
    if (e->deleted) continue;
    e->directory = records[i];
    if (e->changed) {
      e->changed = false;
      e->inMemory = false;
      std::vector<double>().swap(e->values);
    }
    kept.push_back(std::move(e));
  }
  entries.swap(kept);
  changed = false;
  newFile = false;
}

void Dedit::HookRange(const char* name, int64_t& start, int64_t& end) {
  if (unit == nullptr) error(msg::kNoDataFileEdited);
  DeditSeries* e = Find(name);
  if (e == nullptr) error(msg::kSeriesNotFound, name);
  start = DATEINFO::EntryToEntry(1, &e->dates, &BaseDate(), TRUE);
  end = DATEINFO::EntryToEntry(int32_t(e->count), &e->dates, &BaseDate(), FALSE);
}

void Dedit::Quit() {
  if (unit == nullptr) error(msg::kNoDataFileEdited);
  entries.clear();
  unit->UnitClose();
  unit = nullptr;
  changed = false;
}

// ---- as a copy source ----

long Dedit::CopyCount() {
  cursor_ = 0;
  long n = 0;
  for (const auto& e : entries) n += e->included ? 1 : 0;
  return n;
}

LOGICAL Dedit::NextSeries(COPYINFO* info, DATAVARIABLE* variable) {
  while (cursor_ < entries.size() && !entries[cursor_]->included) ++cursor_;
  if (cursor_ >= entries.size()) return FALSE;
  DeditSeries& e = *entries[cursor_++];
  LoadValues(e, copied_);
  DescribeStoredSeries(e, copied_.data(), info, variable);
  return TRUE;
}

double Dedit::DatumAcquire(long entry, COPYINFO* info) {
  const double x = entry >= 1 && size_t(entry) <= copied_.size() ? copied_[size_t(entry - 1)] : missing;
  info->value = x;
  return x;
}

// ---- as a data target ----

const char* Dedit::RequestLabel(long index) {
  return index >= 1 && size_t(index) <= requested.size() ? requested[size_t(index - 1)].c_str()
                                                         : nullptr;
}

LOGICAL Dedit::VerifyDates() {
  if (reader != nullptr && reader->sourceDates.dateClass == kCalendarUndated &&
      defaultDates.dateClass != kCalendarUndated)
    reader->sourceDates = defaultDates;
  return TRUE;
}

LOGICAL Dedit::SeriesNext(long index) {
  if (requested.empty()) return TRUE;
  return index >= 1 && size_t(index) <= requested.size();
}

LOGICAL Dedit::SeriesCheck(VARIABLEINFO* info, const char* name) {
  const bool taken = refreshOnly ? Find(name) != nullptr : DeditPatternMatch(pattern.c_str(), name);
  info->skip = taken ? FALSE : TRUE;
  return taken ? TRUE : FALSE;
}

void Dedit::HeaderCheck(VARIABLEINFO* info) {
  filling_ = WriteCheck(info->name, 0);
  filling_->values.clear();
}

double Dedit::ValuePatch(double x) {
  return haveMissingCode && x == missingCode ? missing : x;
}

void Dedit::Dispose(long, VARIABLEINFO* info) {
  if (filling_ == nullptr) return;
  std::vector<double>& v = filling_->values;
  if (v.size() == v.capacity()) v.reserve(v.size() + std::max<size_t>(10, v.size() / 10));
  v.push_back(info->value);
  filling_->count = int64_t(v.size());
}

void Dedit::SeriesFinish(VARIABLEINFO*, DATEINFO* dates, DATAVARIABLE* variable) {
  if (filling_ == nullptr) return;
  DATEINFO given = dates != nullptr ? *dates : DATEINFO();
  if (given.dateClass == kCalendarUndated && defaultDates.dateClass != kCalendarUndated)
    given = defaultDates;
  filling_->SetDates(given);
  if (variable != nullptr) {
    filling_->commentCount = std::min<int16_t>(variable->commentCount, kMaxComments);
    for (int k = 0; k < filling_->commentCount; ++k)
      filling_->SetComment(k, variable->comments[k]);
  }
  filling_ = nullptr;
}

// ---- the current file ----

Dedit* RequireDedit() {
  if (CurrentDedit == nullptr) error(msg::kNoDataFileEdited);
  return CurrentDedit;
}

void DeditDestroy() {
  delete CurrentDedit;
  CurrentDedit = nullptr;
}

void DeditFile(const char* name, bool create, bool version3) {
  if (CurrentDedit != nullptr && CurrentDedit->changed &&
      TheUserInterface().YesNoBox("Save current DEDIT file?", TRUE))
    CurrentDedit->Save();
  DeditDestroy();
  auto made = std::make_unique<Dedit>();
  made->fileName = name != nullptr ? name : "";
  // Whether the file exists is asked of the file system: an attempt to open a missing
  // file would report it as an error before the user could answer.
  char path[kPathMax] = "";
  struct stat info;
  const bool exists = FileBuildName(made->fileName.c_str(), Folders().DefaultPath, path, kFBNWholeName) &&
                      stat(path, &info) == 0;
  if (!create && !exists) {
    if (!TheUserInterface().YesNoBox("File Does Not Exist. Create?", TRUE)) return;
    create = true;
  }
  UNIT* u = TheUnits().Manager->Lookup("DEDIT", 1);
  u->UnitClose();
  UNIT::FileSet("DEDIT", made->fileName.c_str(), kEditAccess);
  // Opened for appending: a missing file is created, an existing one is left whole until
  // SAVE replaces it (the stream is only read; SAVE writes a new file).
  u->flags |= kAccessAppend | kAccessQuiet;
  if (u->IsOpen(kEditAccess, NativeType()) <= 0) {
    u->UnitClose();
    error(msg::kFileNotWritten, made->fileName.c_str(), FileErrorMsg);
  }
  if (create) {
    made->InitNewFile(u, FALSE);
    made->version = version3 ? 3 : 4;
    made->newFile = true;
    fmtOutput("Editing data file \"%s\"\n", made->fileName.c_str());
    CurrentDedit = made.release();
    return;
  }
  // An existing file: read and checked whole before anything is kept of it.
  try {
    if (!made->FromExistingUnit(u)) error(msg::kNotNativeDataFile);
    std::vector<double> ignored;
    for (uint32_t r : made->Directory()) {
      made->DirectSwitch(r);
      auto e = std::make_unique<DeditSeries>();
      UpperName(e->name, made->direct.name);
      e->directory = r;
      e->count = made->direct.count;
      e->commentCount = made->direct.commentCount;
      for (int k = 0; k < e->commentCount; ++k) e->SetComment(k, made->direct.comments[k]);
      e->SetDates(made->direct.dates);
      made->entries.push_back(std::move(e));
    }
  } catch (int) {
    made->unit = nullptr;
    u->UnitClose();
    throw;
  }
  made->newFile = false;
  fmtOutput("Editing data file \"%s\", %ld series\n", made->fileName.c_str(),
            long(made->entries.size()));
  CurrentDedit = made.release();
}

void DeditWarnUnsaved() {
  if (CurrentDedit == nullptr || !CurrentDedit->changed) return;
  warn(msg::kDataFileNotSaved, CurrentDedit->ChangedCount(), CurrentDedit->fileName.c_str());
}

}  // namespace zota
