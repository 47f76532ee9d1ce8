// The data-file editing instructions: DEDIT, SAVE and QUIT open, write and abandon the file;
// STORE, INCLUDE, DREPLACE, RENAME, UPDATE and DELETE change its series in memory; CATALOG
// lists them and PRTDATA writes them in another format. The family's table ends the file.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/cformat.h"
#include "base/filetype.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "datafiles/number_text.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "instructions/data/calendar_instruction.h"
#include "instructions/data/dedit.h"
#include "instructions/data/edit_instruction.h"
#include "base/series_name_check.h"
#include "instructions/instruction_registry.h"
#include "instructions/program/environment_instruction.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/source_stack.h"
#include "language/interpreter/reinitialize.h"
#include "language/tables/instruction_table.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/string_object.h"
#include "language/workspace/symbol_table.h"

namespace zota {

namespace {

// Classifies a table key with the same routine that classifies an option's text, so the two
// results can be compared directly.
FILEFTYPE Format(const char* key) { return FILEFTYPE::FormatClassify(key, kFileTypeNone); }

// A format with its name in messages, for the lists of accepted and refused formats.
struct Known {
  // The format as a program would write it. It is kept as text and classified at lookup, so the
  // tables hold no format codes.
  const char* key;
  // Also the text that goes into the unknown-format message, which is why an accepted format has
  // null here and not its own name.
  const char* refusal;  // null: accepted
};

// The name a refused format is reported under; null when it is accepted.
const char* Refusal(FILEFTYPE code, const Known* list, size_t n, const char* otherwise) {
  // The first row with the same code decides. In the STORE table "FAM" gives "FAME", which the
  // caller reports, while "POR" gives null and the caller goes on.
  for (size_t i = 0; i < n; ++i)
    if (Format(list[i].key) == code) return list[i].refusal;
  // A code that no row mentions counts as refused, under the caller's name for it. A new format
  // therefore needs a row with a null refusal before an instruction accepts it.
  return otherwise;
}

// The 1 is widened before the shift, because shifting a 32-bit value by 34 places is undefined.
bool IsBinary(FILEFTYPE code) { return (code.Specs64() & (uint64_t(1) << 34)) != 0; }

// Copies the parameter's name out of a 17-byte buffer, which leaves room for 16 characters and the
// terminator. Callers test the result for emptiness to detect a name that was left out.
std::string Label(long slot) {
  char label[17];
  ParamLabel(slot, label);
  return label;
}

// The names given as parameters from slot 1.
std::vector<std::string> ParamNames() {
  // Omitted slots are passed over, so positions in the result need not match slot numbers: with
  // slots 1 and 3 given, the name from slot 3 is at index 1.
  std::vector<std::string> names;
  for (long i = 1; i <= ParamCount(); ++i)
    if (ParamGiven(i)) names.push_back(Label(i));
  return names;
}

// Sets the inclusion marks that CATALOG tests entry by entry and that PRTDATA sets just before its
// writer runs.
void MarkFromParams(Dedit* d, const char* pattern) {
  // This vector owns the characters that the pointers below refer to, so it must stay alive and
  // unchanged until MarkInclusions returns.
  const std::vector<std::string> names = ParamNames();
  std::vector<const char*> pointers;
  for (const auto& n : names) pointers.push_back(n.c_str());
  d->MarkInclusions(pointers.data(), long(pointers.size()), pattern);
}

// The COM option: one line from a string, up to two from an array of strings. FALSE when
// the option was not given.
bool CommentsFromOption(int slot, DeditSeries* e) {
  // A FALSE return leaves the entry untouched, and the callers then turn to comments on the
  // program lines instead.
  if (!OptionGiven(slot)) return false;
  const ETYPECODE type = OptionType(slot);
  // A plain text value, or an option with no type recorded, is taken as one comment line. Other
  // types are treated as an array of strings below.
  if (type == kTypeString || type == kTypeLabel || type == 0) {
    e->SetComment(0, OptionText(slot));
    e->commentCount = 1;
    return true;
  }
  auto* array = OptionObject<MATRIX>(slot);
  if (array == nullptr) error(msg::kArrayUnusable);
  // Use supplies the address of the elements and yields null for an array that has no dimensions
  // yet, so it has to precede the access to the data.
  long rows = 0, cols = 0;
  auto* data = static_cast<const char*>(array->Use(&rows, &cols));
  if (data == nullptr) error(msg::kArrayNotDimensioned, array->name);
  const int64_t n = array->count;
  // The count is cut to the limit before it is narrowed to 16 bits, so a very large array cannot
  // wrap around. With five strings, the first kMaxComments are kept and the rest ignored.
  e->commentCount = int16_t(n > kMaxComments ? kMaxComments : n);
  // Elements are elementSize bytes apart, so the address is computed in bytes and only then viewed
  // as a STRING.
  for (int k = 0; k < e->commentCount; ++k)
    e->SetComment(k, reinterpret_cast<const STRING*>(data + k * array->elementSize)->text);
  return true;
}

// ---- DEDIT, SAVE, QUIT ----

void DeditInstruction() {
  const char* name = ParamText(1);
  DeditFile(name != nullptr ? name : "", OptionInteger(kDeditOptNew) != 0,
            OptionInteger(kDeditOptV3) != 0);
}

// RequireDedit's result is used without a test, here and in the other handlers, so they count on
// it not returning when no data file is open.
void SaveInstruction() { RequireDedit()->Save(); }

void QuitInstruction() {
  RequireDedit()->Quit();
  TheDocumentWindows().Notice(kEditedFileQuitNotice);
}

// ---- STORE ----

const Known kStoreFormats[] = {
    {"ZOT", nullptr}, {"POR", nullptr}, {"CIT", nullptr}, {"FRED", nullptr},
    {"PRN", nullptr}, {"CSV", nullptr}, {"TSD", nullptr}, {"DIF", nullptr},
    {"EXC", nullptr}, {"XLSX", nullptr}, {"WKS", nullptr}, {"DBF", nullptr},
    {"WF1", nullptr}, {"DTA", nullptr}, {"ODB", nullptr}, {"MAT", nullptr},
    {"FAM", "FAME"}, {"CRS", "CRSP"}, {"HAV", "HAVER"}, {"JSO", "JSON"},
    {"TEX", "TEX"}, {"RTF", "RTF"}, {"FRE", "FREE"}, {"BIN", "BINARY"},
};

// Works in three stages: pick the format and open its unit, record in the data file how the series
// are to be stored, then set up the reader and let it process the file. The reader receives the
// data file itself, so the settings left in d are how it learns the dates, missing code, pattern
// and requested names.
void StoreFromFile(Dedit* d) {
  FILEFTYPE code = FILEFTYPE::FormatClassify(OptionText(kStoreOptCon), kFileTypeNone);
  if (const char* refused = Refusal(code, kStoreFormats, std::size(kStoreFormats), "FORTRAN"))
    error(msg::kUnknownFormat, refused);
  // Comma- and tab-separated files are read as delimited text.
  if (code == Format("CSV") || code == Format("TSD")) code = Format("PRN");
  // Taken after the change to PRN above, so the flags and the reader belong to the format really
  // used for reading.
  const FORMATSPECS specs = code.Specs();
  std::unique_ptr<EBaseRead> reader = RequireReader(code);
  UNIT* unit = nullptr;
  // Formats without this flag do not read from a unit. For them unit stays null, SetUnit receives
  // null and the closing steps are skipped.
  if ((specs.word1 & 0x4) != 0) {
    const char* unitName = OptionText(kStoreOptUni) != nullptr ? OptionText(kStoreOptUni) : "DATA";
    const bool binary = (specs.word2 & 0x4) != 0;
    // Without a unit the instruction ends here, before anything in d has been changed.
    unit = TheUnits().Manager->UnitIsOpen(unitName, binary ? ACCESSCODE(kAccessBinary) : ACCESSCODE(0), code);
    if (unit == nullptr) return;
    // Random-access and binary formats cannot be read from the program's own input.
    if (((specs.word1 & 0x20) != 0 || binary) &&
        (strcasecmp(unit->name, "INPUT") == 0 || (unit->flags & kAccessFixed) != 0))
      error(msg::kFormatNotReadable);
  }
  // A query is compulsory for this format. SQL text given directly wins over a unit with
  // directives, and the error is raised when both are absent.
  if (code == Format("ODB")) {
    std::string query;
    if (const char* sql = OptionText(kStoreOptSql)) {
      query = sql;
    } else if (const char* que = OptionText(kStoreOptQue)) {
      query = DataExtras(TheUnits().Manager->Lookup(que, 0));
    } else {
      error(msg::kRequires, "STORE(FORMAT=ODBC)", "SQL=SQL string or QUERY=unit with directives");
    }
    reader->ExtraSpecs(query.c_str());
  }
  // Start from an empty calendar on each STORE, so that dates chosen by an earlier one do not
  // carry over.
  d->defaultDates = DATEINFO();
  // An explicit calendar vector takes precedence over the option that borrows the workspace's
  // calendar.
  if (auto* cal = OptionObject<MATRIX>(kStoreOptCal)) {
    long rows = 0, cols = 0;
    const auto* v = static_cast<const int64_t*>(cal->Use(&rows, &cols));
    if (v == nullptr) error(msg::kArrayNotDimensioned, cal->name);
    // A row or a column of exactly kCalendarVectorLength elements is accepted. The column test
    // allows a column count below 1 as well as 1.
    if (!((rows == 1 && cols == kCalendarVectorLength) || (rows == kCalendarVectorLength && cols <= 1)))
      error(msg::kWrongDimensions, kCalendarVectorLength, 1, int(rows), int(cols));
    // A vector of the right shape whose first element is not the mark is passed over without a
    // message, and the default dates stay empty.
    if (v[0] == kCalendarVectorMark) CalendarFromVector(v, d->defaultDates);
  } else if (OptionInteger(kStoreOptAdd) != 0) {
    d->defaultDates = BaseDate();
    d->defaultDates.map = nullptr;  // a day map stays with the workspace
    // With its map removed, a mapped calendar could not date anything, so it is replaced by an
    // empty one.
    if (d->defaultDates.dateClass == kCalendarMapped) d->defaultDates = DATEINFO();
  }
  // Whether a code was given is kept apart from the code itself, because 0 is also the default: a
  // missing code of 0 and no code at all would otherwise look alike.
  d->haveMissingCode = OptionGiven(kStoreOptMis);
  d->missingCode = OptionReal(kStoreOptMis, 0);
  d->refreshOnly = OptionInteger(kStoreOptRef) != 0;
  d->pattern = OptionText(kStoreOptLik) != nullptr ? OptionText(kStoreOptLik) : "*";
  // The list belongs to the data file and outlives the instruction, so names requested by an
  // earlier STORE must be cleared even when none are given now.
  d->requested.clear();
  if (auto* req = OptionObject<MATRIX>(kStoreOptReq)) {
    long rows = 0, cols = 0;
    auto* data = static_cast<const char*>(req->Use(&rows, &cols));
    if (data == nullptr) error(msg::kArrayNotDimensioned, req->name);
    for (int64_t k = 0; k < req->count; ++k)
      d->requested.emplace_back(reinterpret_cast<const STRING*>(data + k * req->elementSize)->text);
  }
  // Both options end up as a zero-based first line: top 3 gives 2, and skip 2 gives 2 as well. Top
  // wins when both are given, and with neither the reading starts at 0.
  const int64_t top = OptionInteger(kStoreOptTop), skip = OptionInteger(kStoreOptSki);
  reader->top = top >= 1 ? long(top - 1) : (skip > 0 ? long(skip) : 0);
  // Programs count from 1 and the reader from 0. A left edge that is not given means the first
  // column; a bottom or right edge that is not given becomes kOpenBound.
  reader->left = OptionGiven(kStoreOptLef) ? long(OptionInteger(kStoreOptLef) - 1) : 0;
  reader->bottom = OptionGiven(kStoreOptBot) ? long(OptionInteger(kStoreOptBot) - 1) : kOpenBound;
  reader->right = OptionGiven(kStoreOptRig) ? long(OptionInteger(kStoreOptRig) - 1) : kOpenBound;
  const int64_t org = OptionInteger(kStoreOptOrg);  // OBS, VAR, COL, ROW, MUL
  // Choices 2 and 4 (VAR and ROW) are two names for one layout, 1. Choice 5 (MUL) gives 2, and the
  // others, including no choice, give 0.
  reader->organisation = (org == 2 || org == 4) ? 1 : (org == 5 ? 2 : 0);
  if (const char* picture = OptionText(kStoreOptDat)) {
    // The picture must be in place before it is parsed, since ParseFormatString takes no argument
    // and works on the stored text.
    CopyField(reader->datePicture.picture, sizeof reader->datePicture.picture, picture);
    reader->datePicture.ParseFormatString();
  }
  if (const char* sheet = OptionText(kStoreOptShe)) {
    reader->sheetName = sheet;
    reader->sheetFlag = TRUE;
  }
  reader->SetUnit(unit);
  // A failure while reading still closes the unit before it is passed on, so the next STORE does
  // not meet a unit left open.
  try {
    reader->Process(d);
  } catch (int) {
    if (unit != nullptr) unit->UnitClose();
    throw;
  }
  if (unit != nullptr) unit->UnitClose();
}

void StoreInstruction() {
  Dedit* d = RequireDedit();
  // With a format to convert from, the data come from an outside file and the parameters are not
  // looked at here. Otherwise the listed workspace series are stored.
  if (OptionGiven(kStoreOptCon)) {
    StoreFromFile(d);
    return;
  }
  SERIES** series = nullptr;
  const long n = ParamSeriesList(kTypeSeriesReal, &series);
  for (long i = 0; i < n; ++i) {
    // Series without values of their own, including computed ones, are skipped without a message,
    // and the rest of the list is still stored.
    if (series[i] == nullptr || series[i]->Data() == nullptr || series[i]->computed) continue;
    d->StoreSeries(nullptr, series[i], kEntryNotGiven, kEntryNotGiven);
  }
}

// ---- INCLUDE, DREPLACE, RENAME ----

void IncludeReplace(bool replace) {
  // Parameters are the name on the file, the workspace series, its range from slot 3 and the
  // number of comment lines in slot 5. The two instructions differ in the check for an existing
  // name and in the slot of the comment option.
  Dedit* d = RequireDedit();
  const std::string name = Label(1);
  if (name.empty()) ArgumentMissing(replace ? "DREPLACE" : "INCLUDE", "series");
  if (!replace && d->Find(name.c_str()) != nullptr) error(msg::kAlreadyOnFile, name.c_str());
  SERIES* series = ParamSeries(2);
  // With no series in slot 2, the name on the file is also looked up in the workspace. It must be
  // a variable holding a real series that exists, since the value is cast without a further check.
  if (series == nullptr) {
    HASHENTRY entry;
    if (!HashTableOut(name.c_str(), &entry, 0) || entry.kind != kSymbolVariable ||
        entry.type != kTypeSeriesReal || entry.value == nullptr)
      error(msg::kNotSeries, name.c_str());
    series = static_cast<SERIES*>(entry.value);
  }
  const ParamEntries range = ParamRange(3);
  DeditSeries* e = d->StoreSeries(name.c_str(), series, range.start, range.end);
  if (e == nullptr) return;
  const int slot = replace ? kDreplaceOptCom : kIncludeOptCom;
  // Comments are replaced as a whole: those of an entry being replaced are dropped before the new
  // ones are set. COM has priority; otherwise the stated number of program lines is read, 0 by
  // default.
  e->commentCount = 0;
  if (!CommentsFromOption(slot, e)) e->ReadComments(ParamInteger(5, 0));
}

void IncludeInstruction() { IncludeReplace(false); }
void DreplaceInstruction() { IncludeReplace(true); }

// The name checks come before the first change, so a refused name leaves the entry as it was.
void RenameInstruction() {
  Dedit* d = RequireDedit();
  const std::string old = Label(1);
  DeditSeries* e = d->Find(old.c_str());
  if (e == nullptr) error(msg::kSeriesNotFound, old.c_str());
  const std::string given = Label(2);
  // An omitted new name keeps the old one, which lets the instruction be used to change comments
  // alone.
  const std::string name = given.empty() ? old : given;
  DeditSeries* other = d->Find(name.c_str());
  // Finding the entry itself is not a clash, so renaming a series to its present name is allowed.
  if (other != nullptr && other != e) error(msg::kAlreadyOnFile, name.c_str());
  if (ZOTAVNAME::Check(name.c_str(), nullptr) != 0) error(msg::kInvalidSeriesName, name.c_str());
  e->commentCount = 0;
  // Unlike INCLUDE, program lines are read only when slot 3 is given.
  if (!CommentsFromOption(kRenameOptCom, e) && ParamGiven(3)) e->ReadComments(ParamInteger(3, 0));
  CopyField(e->name, sizeof e->name, name.c_str());
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char* p = e->name; *p != '\0'; ++p) *p = char(std::toupper(static_cast<unsigned char>(*p)));
  e->changed = true;
  d->changed = true;
}

// ---- UPDATE ----

// Values on the program lines after the instruction: free format, "NA" missing, ending at
// the end of input, at a line that does not begin with a number (left for the program), or
// after limit values (negative: no limit).
std::vector<double> ProgramValues(int64_t limit) {
  std::vector<double> values;
  ProgramLines lines;
  std::string line;
  // The limit is tested before the next line is fetched, so once enough values are in, the
  // following line stays with the program.
  while ((limit < 0 || int64_t(values.size()) < limit) && lines.Next(line)) {
    // Blanks, tabs and commas all separate values, and a line made up of nothing else is skipped
    // and does not end the data.
    size_t at = line.find_first_not_of(" \t,");
    if (at == std::string::npos) continue;
    bool first = true;
    while (at != std::string::npos && (limit < 0 || int64_t(values.size()) < limit)) {
      // A value that reaches the end of the line has no separator after it; the search then gives
      // npos, which min turns into the line's length.
      const size_t end = std::min(line.find_first_of(" \t,", at), line.size());
      const std::string token = line.substr(at, end - at);
      double x;
      if (strcasecmp(token.c_str(), "NA") == 0) {
        x = missing;
      } else if (!TextToNumber(token.data(), token.data() + token.size(), x)) {
        // The first token alone decides whether a line is data. A line starting with a word goes
        // back to the program, while "1.5 2 x" is an error at "x", since its first values have
        // already been taken.
        if (first) {
          // Not data: the program goes on with this line.
          lines.PushBack(line);
          return values;
        }
        error(msg::kExpectedFound, "real number", token.c_str());
      }
      values.push_back(x);
      first = false;
      at = line.find_first_not_of(" \t,", end);
    }
  }
  return values;
}

// Replaces or adds entries of a series already on the file: finds the first entry from the
// parameters, reads values from the program lines, then rebuilds the series over the combined
// range. Nothing in the file's state is marked as changed until the new values are complete.
void UpdateInstruction() {
  Dedit* d = RequireDedit();
  const std::string name = Label(1);
  DeditSeries* e = d->Find(name.c_str());
  if (e == nullptr) error(msg::kSeriesNotFound, name.c_str());
  const DATEINFO dates = e->dates;
  const int64_t n = e->count;
  // Entries are numbered from 1, so n + 1 appends. This start stays in force when slot 2 is not
  // given or the series is a panel.
  int64_t start = n + 1, end = kEntryNotGiven;
  auto given = [](long from, long to) {
    for (long k = from; k <= to; ++k)
      if (!ParamGiven(k)) return false;
    return true;
  };
  // The series' own calendar decides how the slots are read: entry numbers in 2 and 3; year and
  // period in 2-3 with the end in 4-5; or year, period and day in 2-4 with the end in 5-7.
  if (ParamGiven(2) && dates.panelForm == kPanelNone) {
    // These calendars cannot turn a date into an entry, so the parameters are plain entry numbers.
    if (dates.dateClass < kCalendarPerYear || (dates.dateClass == kCalendarMapped && !dates.HasMap())) {
      start = ParamInteger(2, 1);
      if (ParamGiven(3)) end = ParamInteger(3, start);
    } else if (!dates.IsDayBased()) {
      if (!given(2, 3)) error(msg::kUpdateNeedsStartDate);
      YMDINFO ymd;
      ymd.year = int16_t(ParamInteger(2, 1));
      ymd.period = int16_t(ParamInteger(3, 1));
      start = dates.DateToEntry(ymd);
      // An end date given in part is treated as absent, and the number of values then decides
      // where the update stops. A start date given in part is an error.
      if (given(4, 5)) {
        ymd.year = int16_t(ParamInteger(4, 1));
        ymd.period = int16_t(ParamInteger(5, 1));
        end = dates.DateToEntry(ymd);
      }
    } else {
      if (!given(2, 4)) error(msg::kUpdateNeedsStartDate);
      YMDINFO ymd;
      ymd.year = int16_t(ParamInteger(2, 1));
      ymd.period = int16_t(ParamInteger(3, 1));
      ymd.day = int16_t(ParamInteger(4, 1));
      start = dates.DateToEntry(ymd);
      if (given(5, 7)) {
        ymd.year = int16_t(ParamInteger(5, 1));
        ymd.period = int16_t(ParamInteger(6, 1));
        ymd.day = int16_t(ParamInteger(7, 1));
        end = dates.DateToEntry(ymd);
      }
    }
  }
  // With start 5 and end 8, at most four values are read. An end before the start gives a limit of
  // 0, so no line is taken; without an end there is no limit.
  const std::vector<double> values =
      ProgramValues(end != kEntryNotGiven ? std::max<int64_t>(end - start + 1, 0) : -1);
  // When fewer values arrive than the range asks for, the range shrinks to fit: start 5, end 8 and
  // two values give end 6. Entries 7 and 8 then keep what they had.
  if (end == kEntryNotGiven || end - start + 1 > int64_t(values.size()))
    end = start + int64_t(values.size()) - 1;
  if (values.empty()) return;
  std::vector<double> old;
  // The old values may not be in memory yet, and they must be fetched before the entry's own
  // vector is replaced.
  d->LoadValues(*e, old);
  // Covers the old entries and the new ones together. With 10 old entries and three values from
  // entry 13, the range is 1 to 15 and entries 11 and 12 stay missing. A start of -1 makes index 0
  // stand for entry -1, and old entry 1 moves to index 2.
  const int64_t first = std::min<int64_t>(start, 1), last = std::max<int64_t>(end, n);
  std::vector<double> merged(size_t(last - first + 1), missing);
  for (int64_t t = 1; t <= n; ++t) merged[size_t(t - first)] = old[size_t(t - 1)];
  // Written after the old values, so that new ones win where the two ranges overlap.
  for (int64_t t = start; t <= end; ++t) merged[size_t(t - first)] = values[size_t(t - start)];
  DATEINFO rebased;
  // When the series grows backwards, its dates must begin at the new first entry, or the old
  // values would appear shifted in time.
  DATEINFO::DateBaseSetRelative(int32_t(first), &dates, &rebased);
  e->values.swap(merged);
  e->count = last - first + 1;
  // From here the vector held by the entry is the current data, so values, count, flag and dates
  // have to change together.
  e->inMemory = true;
  e->SetDates(first == 1 ? dates : rebased);
  e->changed = true;
  d->changed = true;
}

// ---- DELETE ----

void DeleteInstruction() {
  Dedit* d = RequireDedit();
  // Names are dealt with in order, so an unknown one stops the instruction after those before it
  // have been removed.
  for (const std::string& name : ParamNames()) {
    DeditSeries* e = d->Find(name.c_str());
    if (e == nullptr) error(msg::kSeriesNotFound, name.c_str());
    // Swapping with an empty vector releases the memory, which clear would not be sure to do.
    std::vector<double>().swap(e->values);
    e->inMemory = false;
    // A series with a directory position exists on the file, so its entry is kept and flagged as
    // deleted; the data file must also be marked as changed.
    if (e->directory != 0) {
      e->deleted = true;
      e->changed = true;
      d->changed = true;
      continue;
    }
    // Never on the file: nothing of it remains.
    for (auto it = d->entries.begin(); it != d->entries.end(); ++it) {
      // Erasing destroys the entry e points to and invalidates the iterator, so the loop must stop
      // at once and e must not be used again.
      if (it->get() != e) continue;
      d->entries.erase(it);
      break;
    }
  }
}

// ---- CATALOG ----

void CatalogInstruction() {
  Dedit* d = RequireDedit();
  const char* unitName = OptionText(kCatalogOptUni) != nullptr ? OptionText(kCatalogOptUni) : "OUTPUT";
  UNIT* unit = TheUnits().Manager->UnitIsOpen(unitName, kAccessWrite | kAccessCreate, kFileTypeFree);
  if (unit == nullptr) return;
  MarkFromParams(d, OptionText(kCatalogOptLik));
  // Naming series asks for the long form even without the option. A pattern alone still gives the
  // short list of names.
  const bool full = ParamCount() > 0 || OptionInteger(kCatalogOptFul) != 0;
  long shown = 0;
  for (const auto& e : d->entries) {
    if (!e->included) continue;
    fmtOutputUnit(unit, "%-16.16s  ", e->name);
    if (!full) {
      // Four names go on a line. With six names, the last two are ended by the newline after the
      // loop.
      if (++shown % 4 == 0) fmtOutputUnit(unit, "\n");
      continue;
    }
    char first[kDateTextSize + 2], last[kDateTextSize + 2], frequency[64];
    // Tells dateField whether the series has a calendar, for both the first and the last entry.
    const bool dated = e->dates.dateClass != kCalendarUndated;
    fmtOutputUnit(unit, "%-16.16s", e->dates.dateField(1, first, dated));
    fmtOutputUnit(unit, " - %-16.16s", e->dates.dateField(long(e->count), last, dated));
    fmtOutputUnit(unit, "  %s\n", e->dates.frequencyName(frequency, FALSE));
    for (int k = 0; k < e->commentCount; ++k) fmtOutputUnit(unit, "%s\n", e->comments[k]);
    fmtOutputUnit(unit, "\n");
  }
  fmtOutputUnit(unit, "\n");
}

// ---- PRTDATA ----

const Known kPrtdataFormats[] = {
    {"ZOT", nullptr}, {"POR", nullptr}, {"CSV", nullptr}, {"DIF", nullptr},
    {"EXC", nullptr}, {"XLSX", nullptr}, {"WKS", nullptr}, {"DBF", nullptr},
    {"HTM", nullptr}, {"TEX", nullptr}, {"RTF", nullptr}, {"FRE", nullptr},
    {"BIN", nullptr},
    {"FAM", "FAME"}, {"CRS", "CRSP"}, {"CIT", "CITIBASE/DRI"}, {"HAV", "HAVER"},
    {"FRED", "FRED"}, {"JSO", "JSON"}, {"PRN", "PRN"}, {"WF1", "WF1"},
    {"DTA", "DTA"}, {"ODB", "ODBC"},
};

void PrtdataInstruction() {
  Dedit* d = RequireDedit();
  const FILEFTYPE portable = Format("POR");
  // The portable format is the default, and the choice of unit below depends on the same code.
  const FILEFTYPE code = FILEFTYPE::FormatClassify(OptionText(kPrtdataOptFor), portable);
  // FORTRAN formats are absent from the table and would be refused under that name, so they are
  // let through before the lookup.
  if (code != kFileTypeFortran) {
    if (const char* refused = Refusal(code, kPrtdataFormats, std::size(kPrtdataFormats), "FORTRAN"))
      error(msg::kUnknownFormat, refused);
  }
  if (const char* picture = OptionText(kPrtdataOptPic)) {
    CFORMAT parsed;
    if (!parsed.FromPicture(picture)) error(msg::kInvalidPicture, picture);
  }
  std::unique_ptr<EBaseCopy> writer = RequireWriter(code);
  const char* unitName = OptionText(kPrtdataOptUni);
  // Portable output goes to the listing by default, the others to the COPY unit.
  if (unitName == nullptr) unitName = code == portable ? "OUTPUT" : "COPY";
  const ACCESSCODE access = IsBinary(code) ? ACCESSCODE(kAccessWrite | kAccessCreate | kAccessBinary)
                                           : ACCESSCODE(kAccessWrite | kAccessCreate);
  UNIT* unit = TheUnits().Manager->UnitIsOpen(unitName, access, code);
  if (unit == nullptr) return;
  // The marks must be set before Process, which is handed the whole data file and no list of
  // names.
  MarkFromParams(d, OptionText(kPrtdataOptLik));
  writer->vertical = OptionInteger(kPrtdataOptVer) != 0;
  const int64_t org = OptionInteger(kPrtdataOptOrg);  // OBS, VAR, COL, ROW
  // The same pairing as in STORE: VAR and ROW both mean one series per row, here without the fifth
  // choice.
  writer->byVariable = org == 2 || org == 4;
  writer->extraSwitch = TRUE;
  writer->unit = unit;
  writer->Process(d);
  // The listing stays open for the rest of the program.
  UNIT* output = TheUnits().Manager->Lookup("OUTPUT", 3);
  // The units are compared after Resolved, so a unit that leads to the listing under another name
  // is recognised too. Without a listing unit, the writer is closed.
  if (output == nullptr || unit->Resolved() != output->Resolved()) writer->Close();
}

// The hooks other parts of the program call: ENVIRONMENT ZOT= opens a file, the reset of
// the interpreter discards it.
void OpenFromEnvironment(const char* file) { DeditFile(file, false, false); }

}  // namespace

// Besides returning the table, this call installs the two hooks, so it must run before ENVIRONMENT
// or the interpreter's reset needs them.
InstructionFamily DeditInstructionFamily() {
  environmentHooks.openDataFile = OpenFromEnvironment;
  reinitializeHooks.discardDataFile = DeditDestroy;
  // Static storage keeps the rows valid after the function returns.
  static constexpr InstructionRow rows[] = {
      {kInstrDedit, DeditInstruction},     {kInstrSave, SaveInstruction},
      {kInstrQuit, QuitInstruction},       {kInstrStore, StoreInstruction},
      {kInstrInclude, IncludeInstruction}, {kInstrDreplace, DreplaceInstruction},
      {kInstrRename, RenameInstruction},   {kInstrUpdate, UpdateInstruction},
      {kInstrDelete, DeleteInstruction},   {kInstrCatalog, CatalogInstruction},
      {kInstrPrtdata, PrtdataInstruction}, {kInstrEdit, EditInstruction},
  };
  return rows;
}

}  // namespace zota
