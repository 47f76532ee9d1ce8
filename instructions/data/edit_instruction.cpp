// EDIT: series of the data file being edited in editor windows, through the interface's
// windows (a batch run has none and says so); and the file's side of those windows.
#include "instructions/data/edit_instruction.h"

#include <cstring>
#include <string>

#include "base/cformat.h"
#include "base/series_name_check.h"
#include "base/user_interface.h"
#include "instructions/data/dedit.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/interpreter/interpreter_windows.h"
#include "language/tables/instruction_table.h"
#include "language/tables/option_slots.h"

namespace zota {

namespace {

// The file being edited when it is the one a window was opened on.
Dedit* EditedFile(const std::string& fileName) {
  // The match is made afresh on every call, so a file that has been replaced or closed gives null,
  // and the callers below treat that like a missing series.
  return CurrentDedit != nullptr && CurrentDedit->fileName == fileName ? CurrentDedit : nullptr;
}

// The length is bounded by the field because a name that fills it may have no terminating zero.
// Trailing blanks go, so "GDP   " compares equal to "GDP".
std::string NameOf(const DeditSeries& entry) {
  std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

}  // namespace

void EditInstruction() {
  Dedit* file = RequireDedit();
  InterpreterWindows::EditRequest request;
  request.fileName = file->fileName;
  request.wait = OptionInteger(kEditOptMod) != 0;
  // Deleted series stay in the list with a flag, so they have to be skipped here.
  for (const auto& entry : file->entries)
    if (!entry->deleted) request.fileSeries.push_back(NameOf(*entry));
  const bool pick = !ParamGiven(1);
  for (long i = 1; !pick && i <= ParamCount(); ++i) {
    if (!ParamGiven(i)) continue;
    char label[17], name[17];
    ParamLabel(i, label);
    // A nonzero result rejects this name alone: the user is alerted and the remaining names are
    // still taken.
    if (ZOTAVNAME::Check(label, name) != 0) {
      char text[80];
      snprintf(text, sizeof text, "%s is not a valid name", label);
      ShowAlert(text);
      continue;
    }
    request.names.push_back(name);
  }
  // When every given name was refused, stop here: an empty names list would otherwise look like a
  // request to let the user pick.
  if (!pick && request.names.empty()) return;
  const int64_t opened = TheInterpreterWindows().EditWindows(request);
  // Each waiting window lets the program go on once, when it goes.
  if (request.wait && opened > 0) execSuspendedLevel = int16_t(execSuspendedLevel + opened);
}

// A memberwise copy would leave dates.map pointing into the other object's vector, so the calendar
// goes through SetDates, which points it at this object's own map.
DeditSeriesCopy& DeditSeriesCopy::operator=(const DeditSeriesCopy& other) {
  if (this == &other) return *this;
  found = other.found;
  code = other.code;
  name = other.name;
  values = other.values;
  SetDates(other.dates);
  return *this;
}

// Here from must not be this object's own dates, since the map is emptied before from is read.
void DeditSeriesCopy::SetDates(const DATEINFO& from) {
  dates = from;
  map.clear();
  dates.map = nullptr;
  if (from.HasMap()) {
    // The day map has one element more than mapCount: a count of 12 copies 13 values.
    map.assign(from.map, from.map + from.mapCount + 1);
    dates.map = map.data();
  }
}

DeditSeriesCopy DeditSeriesFetch(const std::string& fileName, const std::string& name) {
  DeditSeriesCopy copy;
  Dedit* file = EditedFile(fileName);
  DeditSeries* entry = file != nullptr ? file->Find(name.c_str()) : nullptr;
  if (entry == nullptr) return copy;
  copy.name = NameOf(*entry);
  copy.SetDates(entry->dates);
  try {
    file->LoadValues(*entry, copy.values);
  } catch (int code) {
    // Here found stays false with a nonzero code, which tells unreadable values from a missing
    // series, where code is 0.
    copy.code = code;
    return copy;
  }
  copy.found = true;
  return copy;
}

bool DeditSeriesAdd(const std::string& fileName, const std::string& name, const DATEINFO& dates) {
  Dedit* file = EditedFile(fileName);
  if (file == nullptr || file->Find(name.c_str()) != nullptr) return false;
  auto entry = std::make_unique<DeditSeries>();
  // Characters beyond kSeriesNameLength are dropped. The unsigned cast keeps toupper defined for
  // characters above 127.
  for (size_t k = 0; k < name.size() && k < size_t(kSeriesNameLength); ++k)
    entry->name[k] = char(std::toupper(static_cast<unsigned char>(name[k])));
  entry->SetDates(dates);
  file->entries.push_back(std::move(entry));
  return true;
}

bool DeditSeriesStore(const std::string& fileName, const std::string& name, const DATEINFO& dates,
                      const std::vector<double>& values) {
  Dedit* file = EditedFile(fileName);
  DeditSeries* entry = file != nullptr ? file->Find(name.c_str()) : nullptr;
  if (entry == nullptr) return false;
  // Values, count and inMemory change together; inMemory also stops DeditSeriesDropUnsaved from
  // removing the series later.
  entry->values = values;
  entry->count = int64_t(values.size());
  entry->inMemory = true;
  entry->SetDates(dates);
  entry->changed = true;
  file->changed = true;
  return true;
}

void DeditSeriesDropUnsaved(const std::string& fileName, const std::string& name) {
  Dedit* file = EditedFile(fileName);
  if (file == nullptr) return;
  for (auto at = file->entries.begin(); at != file->entries.end(); ++at) {
    DeditSeries& entry = **at;
    // The comparison is case-sensitive, so name must be in the upper case that DeditSeriesAdd
    // stored.
    if (entry.deleted || entry.inMemory || entry.directory != 0 || NameOf(entry) != name) continue;
    // Erasing invalidates the iterator, so the loop must end here.
    file->entries.erase(at);
    return;
  }
}

bool DeditFileIsEdited(const std::string& fileName) {
  const Dedit* file = EditedFile(fileName);
  return file != nullptr && file->unit != nullptr;
}

// Undoes one unit of what EditInstruction added: three waiting windows raise the level by 3 and
// need three calls. At zero a call does nothing.
void EditWaitRelease() {
  if (execSuspendedLevel > 0) execSuspendedLevel = int16_t(execSuspendedLevel - 1);
}

}  // namespace zota
