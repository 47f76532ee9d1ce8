// The .dta reader. The library parses from the file's bytes, which are taken from the unit
// and handed over through its input callbacks, so any unit device works. The table grows
// with the observations actually read, not with the count the file claims.
#include "datafiles/statistics/stata_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "base/types.h"
#include "base/unit.h"
#include "datafiles/library_missing.h"
#include "platform/readstat_library.h"

namespace zota {

namespace {

// The library, opened by the first read, which checks that it is there.
const ReadstatFunctions& Rs() { return *ReadstatLibrary(); }

// The input callbacks' context. The bytes are borrowed, so the string must outlive the parse.
// SeekMemory and ReadMemory keep at between 0 and the size, and ReadMemory's subtraction relies on
// that.
struct MemoryFile {
  const std::string* bytes;
  int64_t at = 0;
};

int OpenMemory(const char*, void*) { return 0; }
int CloseMemory(void*) { return 0; }
// A target outside the bytes returns -1 and leaves the position alone: with 100 bytes and at 40, a
// step of 70 from the current place is refused. The end itself, 100, is allowed, and a read there
// gives 0 bytes.
readstat_off_t SeekMemory(readstat_off_t offset, readstat_io_flags_t whence, void* context) {
  auto* file = static_cast<MemoryFile*>(context);
  const int64_t size = int64_t(file->bytes->size());
  int64_t to = whence == READSTAT_SEEK_SET ? offset : whence == READSTAT_SEEK_CUR ? file->at + offset : size + offset;
  if (to < 0 || to > size) return -1;
  file->at = to;
  return to;
}
ssize_t ReadMemory(void* buffer, size_t count, void* context) {
  auto* file = static_cast<MemoryFile*>(context);
  const size_t left = file->bytes->size() - size_t(file->at);
  // A read near the end comes back short: at 90 of 100 bytes, a request for 20 gives 10.
  const size_t take = std::min(left, count);
  std::memcpy(buffer, file->bytes->data() + file->at, take);
  file->at += int64_t(take);
  return ssize_t(take);
}
readstat_error_t UpdateMemory(long, readstat_progress_handler, void*, void*) { return READSTAT_OK; }

// The handlers' context, filled during the parse. Value labels are only collected here and are
// applied after it, so their order relative to the values does not matter.
struct Reading {
  DataTable* table;
  bool labelsAsText;
  std::vector<std::string> formats;      // by variable
  std::vector<std::string> labelSets;    // value-label set of each variable
  std::map<std::string, std::map<double, std::string>> valueLabels;
  long rows = 1;  // the names' row
};

// Cells lie row after row, so new rows go on at the end and filled cells keep their index. Rows
// never shrink, and cells no value reaches stay blank.
void Grow(Reading& r, long rows) {
  DataTable& t = *r.table;
  if (rows <= r.rows) return;
  t.cells.resize(size_t(rows) * size_t(t.columns), DataTable::Blank());
  r.rows = rows;
}

int OnMetadata(readstat_metadata_t* metadata, void* context) {
  auto& r = *static_cast<Reading*>(context);
  r.table->columns = Rs().readstat_get_var_count(metadata);
  // With no variables nothing is sized here; ImportToTable then leaves an empty table without an
  // error.
  if (r.table->columns <= 0) return READSTAT_HANDLER_OK;
  r.formats.assign(size_t(r.table->columns), "");
  r.labelSets.assign(size_t(r.table->columns), "");
  r.table->cells.assign(size_t(r.table->columns), DataTable::Blank());
  return READSTAT_HANDLER_OK;
}

int OnVariable(int index, readstat_variable_t* variable, const char* labelSet, void* context) {
  auto& r = *static_cast<Reading*>(context);
  // The vectors were sized from the metadata's count, so an index beyond it would write outside
  // them. Aborting makes the parse fail, and ImportToTable clears the table.
  if (index < 0 || index >= r.table->columns) return READSTAT_HANDLER_ABORT;
  const char* name = Rs().readstat_variable_get_name(variable);
  r.table->cells[size_t(index)] = r.table->Text(name != nullptr ? name : "");
  const char* format = Rs().readstat_variable_get_format(variable);
  r.formats[size_t(index)] = format != nullptr ? format : "";
  r.labelSets[size_t(index)] = labelSet != nullptr ? labelSet : "";
  return READSTAT_HANDLER_OK;
}

int OnValue(int observation, readstat_variable_t* variable, readstat_value_t value, void* context) {
  auto& r = *static_cast<Reading*>(context);
  const int index = Rs().readstat_variable_get_index(variable);
  if (index < 0 || index >= r.table->columns || observation < 0) return READSTAT_HANDLER_ABORT;
  // Growing may move the cells, so it must come before the reference below is taken. Row 0 holds
  // the names: observation 0 needs 2 rows, and its variable 2 in a table of 3 columns is cell 1 *
  // 3 + 2 = 5.
  Grow(r, long(observation) + 2);
  double& cell = r.table->cells[size_t(observation + 1) * size_t(r.table->columns) + size_t(index)];
  const readstat_type_t type = Rs().readstat_value_type(value);
  if (type == READSTAT_TYPE_STRING || type == READSTAT_TYPE_STRING_REF) {
    const char* text = Rs().readstat_string_value(value);
    cell = text != nullptr && *text ? r.table->Text(text) : DataTable::Blank();
    return READSTAT_HANDLER_OK;
  }
  // System and tagged missing values (. and .a to .z) alike.
  if (Rs().readstat_value_is_missing(value, variable)) {
    cell = missing;
    return READSTAT_HANDLER_OK;
  }
  const double x = Rs().readstat_double_value(value);
  const std::string date = StataDateText(r.formats[size_t(index)].c_str(), x);
  cell = date.empty() ? x : r.table->Text(date);
  return READSTAT_HANDLER_OK;
}

int OnValueLabel(const char* set, readstat_value_t value, const char* label, void* context) {
  auto& r = *static_cast<Reading*>(context);
  if (set == nullptr || label == nullptr) return READSTAT_HANDLER_OK;
  if (Rs().readstat_value_type(value) == READSTAT_TYPE_STRING) return READSTAT_HANDLER_OK;
  // OnValue reads tagged missing values as plain missing, without their tag, so no cell could be
  // matched to such a label.
  if (Rs().readstat_value_is_tagged_missing(value)) return READSTAT_HANDLER_OK;
  r.valueLabels[set][Rs().readstat_double_value(value)] = label;
  return READSTAT_HANDLER_OK;
}

}  // namespace

// Only the start of the format is compared, so whatever follows td, tm or tq is ignored. For other
// formats the caller keeps the number.
std::string StataDateText(const char* format, double value) {
  if (format == nullptr || format[0] != '%') return "";
  std::string f(format + 1);
  if (!f.empty() && f[0] == '-') f.erase(0, 1);
  // Written as a negated range so that NaN fails too; it also keeps the conversion to long within
  // bounds.
  if (!(value > -1e7 && value < 1e7)) return "";
  const long whole = long(std::floor(value));
  char text[64];
  if (f.rfind("td", 0) == 0 || (f[0] == 'd' && f.rfind("d", 0) == 0)) {
    YMDINFO date;
    // Day 0 is 1 January 1960, so 59 gives 1960-02-29.
    DATEINFO::JulianToYMD(DATEINFO::YMDToJulian(1960, 1, 1) + int32_t(whole), &date);
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(date.year), int(date.period), int(date.day));
  } else if (f.rfind("tm", 0) == 0) {
    // Division truncates toward zero, so months before 1960 are rounded down by hand: -1 gives
    // year 1959 and month -1 + 12 + 1 = 12, hence 1959M12.
    const long year = 1960 + (whole >= 0 ? whole / 12 : -((11 - whole) / 12));
    std::snprintf(text, sizeof text, "%ldM%02ld", year, whole - (year - 1960) * 12 + 1);
  } else if (f.rfind("tq", 0) == 0) {
    // The same rounding by quarters: 5 gives 1961Q2 and -1 gives 1959Q4.
    const long year = 1960 + (whole >= 0 ? whole / 4 : -((3 - whole) / 4));
    std::snprintf(text, sizeof text, "%ldQ%ld", year, whole - (year - 1960) * 4 + 1);
  } else {
    return "";
  }
  return text;
}

namespace {

// A DTA file starts with its XML-like tag (format 117 on) or with a format number from 102
// to 115 and a byte order of 1 or 2. Anything else is refused before the file is read whole:
// a damaged file of gigabytes would otherwise be loaded only to be refused.
bool HasDTAHeader(UNIT* unit) {
  UNITDEVICE* device = unit->Resolved()->device;
  unsigned char head[11] = {};
  const long at = device->Tell();
  const size_t got = device->Read(head, 1, sizeof head);
  // The position is put back so that ReadAllBytes still starts at the header.
  device->Seek(at, SEEK_SET);
  if (got == sizeof head && std::memcmp(head, "<stata_dta>", sizeof head) == 0) return true;
  return got >= 2 && head[0] >= 102 && head[0] <= 115 && (head[1] == 1 || head[1] == 2);
}

}  // namespace

void DataDTA::ImportToTable() {
  if (unit == nullptr) error(msg::kNoUnitNamed, "");
  if (!HasDTAHeader(unit)) error(msg::kDamagedForeignFile, "DTA", "the file has no DTA header");
  // This must precede the first Rs() call, which dereferences the library pointer unchecked.
  if (ReadstatLibrary() == nullptr) LibraryMissing("DTA", kReadstatLibraryName);
  const std::string bytes = ReadAllBytes(unit);
  table.Clear();
  MemoryFile file{&bytes};
  Reading reading{&table, tableText != FALSE, {}, {}, {}};
  readstat_parser_t* parser = Rs().readstat_parser_init();
  if (parser == nullptr) error(msg::kNoMemory, double(bytes.size()));
  Rs().readstat_set_open_handler(parser, OpenMemory);
  Rs().readstat_set_close_handler(parser, CloseMemory);
  Rs().readstat_set_seek_handler(parser, SeekMemory);
  Rs().readstat_set_read_handler(parser, ReadMemory);
  Rs().readstat_set_update_handler(parser, UpdateMemory);
  // Two contexts are in play: the input callbacks get this MemoryFile, while the data handlers get
  // the Reading passed to the parse. Each casts its void pointer blindly, so they must not be
  // swapped.
  Rs().readstat_set_io_ctx(parser, &file);
  Rs().readstat_set_metadata_handler(parser, OnMetadata);
  Rs().readstat_set_variable_handler(parser, OnVariable);
  Rs().readstat_set_value_handler(parser, OnValue);
  Rs().readstat_set_value_label_handler(parser, OnValueLabel);
  const readstat_error_t status = Rs().readstat_parse_dta(parser, "", &reading);
  // Freed before the status is looked at, so the failure path does not leak the parser.
  Rs().readstat_parser_free(parser);
  if (status != READSTAT_OK) {
    // The handlers may have filled part of the table before the failure.
    table.Clear();
    error(msg::kForeignFileUnreadable, "DTA", Rs().readstat_error_message(status));
  }
  if (table.columns <= 0) {
    table.Clear();
    return;
  }
  // A file without observations leaves 1 row, the names.
  table.rows = reading.rows;
  // Labelled codes become their labels where the table is for reading as text (a report);
  // series keep the codes, since a series holds numbers.
  if (reading.labelsAsText) {
    for (long j = 0; j < table.columns; ++j) {
      auto set = reading.valueLabels.find(reading.labelSets[size_t(j)]);
      if (set == reading.valueLabels.end()) continue;
      for (long i = 1; i < table.rows; ++i) {
        double& cell = table.cells[size_t(i * table.columns + j)];
        // Besides having no code to look up, texts and blanks are NaNs, which a map's ordering
        // cannot tell from any key, so find could return a wrong label.
        if (DataTable::IsText(cell) || DataTable::IsBlank(cell) || IsMissing(cell)) continue;
        // Codes match as exact doubles; one without a label stays a number.
        auto label = set->second.find(cell);
        if (label != set->second.end()) cell = table.Text(label->second);
      }
    }
  }
}

}  // namespace zota
