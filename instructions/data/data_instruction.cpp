// DATA: reads series from a data source into the program's series. The handler sets up the
// format's reader from the options; UserSeriesTarget, the reader's target, decides which
// source series are wanted, which program series receive them and over which entries, and
// what default length the workspace is left with.
#include "instructions/data/data_instruction.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "base/dateinfo.h"
#include "base/file_folders.h"
#include "base/filetype.h"
#include "base/memory.h"
#include "base/messages.h"
#include "base/thread.h"
#include "base/unit.h"
#include "base/unit_manager.h"
#include "datafiles/reader.h"
#include "datafiles/registry.h"
#include "instructions/data/calendar_instruction.h"
#include "instructions/data/program_text_input.h"
#include "base/series_name_check.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/tolist.h"
#include "language/tables/option_slots.h"
#include "language/workspace/matrix.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/workspace/series_walk.h"

namespace zota {

namespace {

constexpr size_t kRequestNameLength = 255;

// One series asked for on the instruction line.
struct Request {
  char name[kRequestNameLength + 1];  // upper case; empty once the series was read
  int16_t paired;                     // the name is the text given with the series
  SERIES* series;
};

bool EqualIgnoringCase(char a, char b) {
  return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

// Position-by-position match of a 16-character pattern: "*" takes the rest, "?" any one
// character, a pattern blank matches the end of the name.
bool PatternMatches(const char* pattern, const char* name) {
  for (int i = 0; i < kSeriesNameLength; ++i) {
    const char p = pattern[i];
    const char c = name[0] != '\0' ? *name : ' ';
    if (p == '*') return true;
    if (p == ' ' && c == ' ') return true;
    if (p != '?' && !EqualIgnoringCase(p, c)) return false;
    if (*name != '\0') ++name;
  }
  return true;
}

// The first 16 characters agree ignoring case, a blank and the end of text counting alike.
bool ShortNameMatches(const char* wanted, const char* name) {
  for (int i = 0; i < kSeriesNameLength; ++i) {
    const char a = *wanted != '\0' ? *wanted : ' ';
    const char b = *name != '\0' ? *name : ' ';
    if (!EqualIgnoringCase(a, b)) return false;
    if (a == ' ' && *wanted == '\0' && *name == '\0') return true;
    if (*wanted != '\0') ++wanted;
    if (*name != '\0') ++name;
  }
  return true;
}

bool WholeNameMatches(const char* wanted, const char* name) {
  for (; *wanted != '\0' && *name != '\0'; ++wanted, ++name) {
    if (!EqualIgnoringCase(*wanted, *name)) return false;
  }
  return *wanted == '\0' && *name == '\0';
}

// Quotes and carets around a source name, and the blanks some spreadsheets pad with, are
// not part of it.
void CleanName(const char* raw, char* out, size_t size) {
  const char* s = raw;
  if (*s == '"' || *s == '\'' || *s == '^') ++s;
  while (*s == '\t' || *s == ' ' || static_cast<unsigned char>(*s) == 0xA0 ||
         static_cast<unsigned char>(*s) == 0xFE) {
    ++s;
  }
  size_t n = std::min(std::strlen(s), size - 1);
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '"' || s[n - 1] == '\'' || s[n - 1] == '^')) --n;
  std::memcpy(out, s, n);
  out[n] = '\0';
}

// The day number of a date, 1 January of year 1 being day 1; months outside 1..12 carry
// into the year.
int64_t JulianDayOf(const YMDINFO& date) {
  int64_t year = date.year < 100 ? date.year + 1900 : date.year;
  int64_t month = date.period;
  if (month > 12) {
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
  } else if (month < 1) {
    year -= (-month) / 12 + 1;
    month = 12 - ((-month) % 12);
  }
  const int64_t day = date.day >= 1 ? date.day : 1;
  const int64_t y = year - 1;
  int64_t dayOfYear = day;
  for (int m = 1; m < month; ++m) dayOfYear += DATEINFO::MonthLength(int(year), m);
  return 365 * y + y / 4 - y / 100 + y / 400 + dayOfYear;
}

class UserSeriesTarget : public EDataTarget {
 public:
  std::optional<double> missingCode;
  RANGEINFO range;
  int64_t smallestEnd = kEntryNotGiven;
  bool endOpen = false;
  long requestCount = -1;
  Request* requests = nullptr;
  bool labels = true;
  char pattern[kSeriesNameLength + 1] = {};
  DATEINFO dates;  // the calendar of CAL, and REV's flag
  bool calendarGiven = false;
  SERIES* julian = nullptr;

  UserSeriesTarget() {
    range.start = kEntryNotGiven;
    range.end = kEntryNotGiven;
  }

  long NumberObs() override { return endOpen ? -1 : long(range.end - range.start + 1); }
  long NumberRequested() override { return requestCount; }
  // Sources without names (free format, unlabelled tables) take the series in list order.
  const char* RequestLabel(long index) override {
    if (index < 1 || index > requestCount) return nullptr;
    return requests[index - 1].name;
  }
  void SortRequestList() override {
    if (requestCount <= 1) return;
    std::stable_sort(requests, requests + requestCount, [](const Request& a, const Request& b) {
      return strcasecmp(a.name, b.name) < 0;
    });
  }
  int OutputFilter(long entry) override {
    return range.smpl != nullptr && entry >= range.start && entry <= range.end &&
           range.smpl[entry] == 0;
  }
  double ValuePatch(double x) override {
    return missingCode.has_value() && x == *missingCode ? missing : x;
  }
  int RangeCheck(long entry) override { return entry <= range.end; }
  int RangeLimited() override { return 1; }
  long RangeStart() override { return long(range.start); }
  void Dispose(long entry, VARIABLEINFO* info) override {
    if (info->data != nullptr) info->data[entry] = info->value;
    if (!IsMissing(info->value)) ++valuesStored_;
  }
  // A series the file gave no value in the range is said, with the calendar the file was
  // read in: dates the program could not place are the usual cause.
  void SeriesFinish(VARIABLEINFO* info, DATEINFO* dates, DATAVARIABLE*) override {
    if (info->data != nullptr && valuesStored_ == 0) {
      char calendar[kDateTextSize] = "undated";
      if (reader->hasCalendar) dates->frequencyName(calendar, FALSE);
      warn(msg::kDataLeftAllMissing, static_cast<SERIES*>(info->target)->name, calendar);
    }
    if (info->data != nullptr) ++seriesRead_;
    valuesStored_ = 0;
  }
  LOGICAL VerifyOrg() override {
    if (!labels && reader->CanSkipLabels()) reader->labelsWanted = FALSE;
    return TRUE;
  }
  LOGICAL VerifyDates() override {
    if (calendarGiven) {
      reader->sourceDates = dates;
      reader->hasCalendar = dates.IsUndatedLike() ? FALSE : TRUE;
    } else if (!WorkspaceDatesAreSet()) {
      reader->hasCalendar = FALSE;  // an undated workspace is filled entry for entry
    }
    if (dates.reversed != 0) reader->sourceDates.reversed = 1;
    return TRUE;
  }
  int DateFormatVerifyOrg() override {
    if (reader->datePicture.picture[0] != '\0') reader->datePicture.ParseFormatString();
    return 1;
  }
  LOGICAL SeriesCheck(VARIABLEINFO* info, const char* name) override;
  int SeriesSetRange(VARIABLEINFO* info) override;
  int64_t SeriesTakeValues(VARIABLEINFO* info, void* block, double* values, int64_t count) override;
  void PostProcess() override;
  int DatesFromFilePosition() override { return calendarGiven ? 1 : 0; }
  void SpecialDateProcessing(const YMDINFO& date, long entry) override;

 private:
  LOGICAL Accept(VARIABLEINFO* info, SERIES* series, const char* name) {
    info->skip = FALSE;
    info->target = series;
    info->data = nullptr;
    CopyField(info->name, sizeof info->name, name);
    return TRUE;
  }
  static LOGICAL Skip(VARIABLEINFO* info) {
    info->skip = TRUE;
    return FALSE;
  }
  // Fixes the range's end from the source's count of entries when it is open.
  void SettleRange();
  double* julianData_ = nullptr;
  int64_t valuesStored_ = 0;

 public:
  long seriesRead_ = 0;
};

LOGICAL UserSeriesTarget::SeriesCheck(VARIABLEINFO* info, const char* raw) {
  char name[kRequestNameLength + 1];
  CleanName(raw != nullptr ? raw : "", name, sizeof name);
  if (requestCount < 0) {
    if (!PatternMatches(pattern, name)) return Skip(info);
    if (ZOTAVNAME::Check(name, name) != 0) {
      // An empty label is shown as one: a bare blank in the warning reads as no name.
      warn(msg::kInvalidSeriesName, name[0] != '\0' ? name : "\"\"");
      return Skip(info);
    }
    // A column whose name the program already uses for something else (a function, an
    // integer) is passed over with a word, and the rest of the file is still read.
    if (char description[128] = ""; NameTakenOtherwise(name, description)) {
      const std::string why = std::string("its name is in use as ") + description;
      warn(msg::kColumnNotRead, name, why.c_str());
      return Skip(info);
    }
    SERIES* series = NameToSeriesHandle(name);
    if (series == nullptr) return Skip(info);
    return Accept(info, series, name);
  }
  for (long i = 0; i < requestCount; ++i) {
    Request& r = requests[i];
    if (r.name[0] == '\0') continue;
    const bool match = r.paired ? WholeNameMatches(r.name, name) : ShortNameMatches(r.name, name);
    if (!match) continue;
    r.name[0] = '\0';
    if (r.series == nullptr) return Skip(info);
    return Accept(info, r.series, name);
  }
  return Skip(info);
}

void UserSeriesTarget::SettleRange() {
  if (range.start == kEntryNotGiven) range.start = 1;
  if (endOpen) {
    // The reader has set its count of source entries and where the first one falls.
    const int64_t n = reader->observations;
    int64_t end;
    if (reader->hasCalendar && WorkspaceDatesAreSet()) {
      const DATEINFO& space = *WorkspaceDates();
      const bool dated = space.dateClass >= kCalendarPerYear && space.panelForm == kPanelNone &&
                         (space.dateClass != kCalendarMapped || space.HasMap());
      const int64_t last = n + (dated ? reader->dateOffset : 0);
      end = DATEINFO::EntryToEntry(int32_t(last), WorkingDates(), &space, FALSE);
    } else {
      end = range.start + n - 1;
    }
    range.end = end;
    if (smallestEnd == kEntryNotGiven || end < smallestEnd) smallestEnd = end;
  }
}

int UserSeriesTarget::SeriesSetRange(VARIABLEINFO* info) {
  SettleRange();
  SERIES* series = static_cast<SERIES*>(info->target);
  if (series != nullptr) {
    info->data = reinterpret_cast<double*>(SERIES::WriteCheck(series, range));
  } else {
    info->data = nullptr;
  }
  return 1;
}

// Values every entry of the range takes as they stand become the series' storage: no
// sample to leave entries alone, no code to patch, no day numbers to note, and no entry of
// the range without a value.
int64_t UserSeriesTarget::SeriesTakeValues(VARIABLEINFO* info, void* block, double* values,
                                           int64_t count) {
  SERIES* series = static_cast<SERIES*>(info->target);
  if (series == nullptr || range.smpl != nullptr || missingCode.has_value() || julian != nullptr)
    return -1;
  SettleRange();
  if (range.start < 1 || range.end < range.start || range.end - range.start + 1 > count) return -1;
  const int64_t stored = range.end - range.start + 1;
  if (!series->AdoptStorage(block, values, range.start, range.end)) return -1;
  info->data = reinterpret_cast<double*>(series->Data());
  valuesStored_ = std::find_if(values, values + stored, [](double x) { return !IsMissing(x); }) !=
                          values + stored
                      ? stored
                      : 0;
  return stored;
}

void UserSeriesTarget::PostProcess() {
  for (long i = 0; i < requestCount; ++i) {
    if (requests[i].name[0] != '\0') warn(msg::kSeriesNotFound, requests[i].name);
  }
  if (endOpen && smallestEnd != kEntryNotGiven) StandardEndSet(smallestEnd);
}

void UserSeriesTarget::SpecialDateProcessing(const YMDINFO& date, long entry) {
  if (julian == nullptr || entry < range.start || entry > range.end) return;
  if (julianData_ == nullptr) {
    julianData_ = reinterpret_cast<double*>(SERIES::WriteCheck(julian, range));
  }
  julianData_[entry] = double(JulianDayOf(date));
}

// The formats DATA reads, and those it names when it refuses them.
bool Readable(int code) {
  static constexpr int kAccepted[] = {101, 102, 106, 108, 121, 122, 123, 124, 125, 126,
                                      127, 128, 133, 134, 135, 141, 142, 143, 144};
  return std::find(std::begin(kAccepted), std::end(kAccepted), code) != std::end(kAccepted);
}

const char* RefusedName(int code) {
  switch (code) {
    case kFileTypeFAM: return "FAME";
    case kFileTypeCRS: return "CRSP";
    case kFileTypeHAV: return "HAVER";
    case kFileTypeJSO: return "JSON";
    case kFileTypeTEX: return "TEX";
    case kFileTypeRTF: return "RTF";
    default: return nullptr;
  }
}

constexpr uint64_t kSpecReadsThroughUnit = uint64_t(1) << 2;
constexpr uint64_t kSpecRandomAccess = uint64_t(1) << 5;
constexpr uint64_t kSpecBinary = uint64_t(1) << 34;

// The unit is open or the instruction is abandoned: the unit has said why it could not
// open, and a program must not go on without its data.
UNIT* OpenDataUnit(const char* name, uint64_t specs, FILEFTYPE code) {
  const ACCESSCODE access = (specs & kSpecBinary) != 0 ? ACCESSCODE(kAccessBinary) : ACCESSCODE(0);
  UNIT* unit = TheUnits().Manager->Lookup(name, 1);
  if (unit->aliasOf == nullptr && (unit->flags & kAccessFixed) == 0 && !IsProgramUnit(unit)) {
    // Each DATA reads its file from the start.
    if (unit->device != nullptr && unit->device->OpenStatus() > 0) unit->device->Rewind();
    unit->UnitReset();
    unit->flags = ACCESSCODE((unit->flags & ~0xF) | access);
    if (unit->device != nullptr) unit->device->SetAccess(unit->flags);
  }
  UNIT* open = TheUnits().Manager->UnitIsOpen(name, access, code);
  if (open == nullptr || open->Resolved()->device == nullptr ||
      open->Resolved()->device->OpenStatus() <= 0) {
    errorRecovery();
    AbortThread(0);
    throw int(0);  // an application whose handler returned
  }
  if ((specs & (kSpecRandomAccess | kSpecBinary)) != 0) {
    if (strcasecmp(name, "INPUT") == 0 || (open->flags & kAccessFixed) != 0)
      error(msg::kFormatNotReadable);
  }
  return open;
}

// The request records of the series list, or a count of -1 without a list.
long BuildRequests(Request** out) {
  const long count = ParamCount();
  *out = nullptr;
  if (count <= 3) {
    // Slot 3 is the first of the list; nothing there means no list at all.
    if (count < 3 || !ParamGiven(3)) return -1;
  }
  SERIES** series = nullptr;
  long* pairs = nullptr;
  const long n = ParamSeriesFromPaired(3, count - 2, &series, &pairs);
  auto* requests = static_cast<Request*>(EMemoryManager::AllocTemp(uint64_t(std::max(n, 1L)), sizeof(Request)));
  for (long i = 0; i < n; ++i) {
    Request& r = requests[i];
    r.series = series[i];
    r.paired = 0;
    const char* paired = nullptr;
    if (pairs[i] >= 0) paired = ParamResult<const char>(3 + pairs[i]);
    const char* source = paired;
    if (source == nullptr) source = series[i] != nullptr ? series[i]->name : "";
    else r.paired = 1;
    CopyField(r.name, sizeof r.name, source);
    size_t len = std::strlen(r.name);
    if (!r.paired) {
      while (len > 0 && r.name[len - 1] == ' ') r.name[--len] = '\0';
    }
    for (size_t k = 0; k < len; ++k)
      r.name[k] = char(std::toupper(static_cast<unsigned char>(r.name[k])));
  }
  *out = requests;
  return n;
}

void SetRange(UserSeriesTarget& target) {
  const bool sampleSet = HaveGlobalSMPL != 0;
  int64_t start = ParamGiven(1) ? ParamInteger(1, kEntryNotGiven) : kEntryNotGiven;
  int64_t end = ParamGiven(2) ? ParamInteger(2, kEntryNotGiven) : kEntryNotGiven;
  if (start == kEntryNotGiven) {
    if (sampleSet && Held(GlobalSMPL).start != kEntryNotGiven) start = Held(GlobalSMPL).start;
    else if (StandardEnd != kEntryNotGiven) start = 1;
  }
  if (end == kEntryNotGiven) {
    if (sampleSet && Held(GlobalSMPL).end != kEntryNotGiven) end = Held(GlobalSMPL).end;
    else end = StandardEnd;
  }
  // The default end is set once (by the first range) and stays: a later read past it, often
  // under a new calendar, leaves its last entries out of every instruction without a range.
  if (ParamGiven(2) && !sampleSet && StandardEnd != kEntryNotGiven && end != kEntryNotGiven && end > StandardEnd) {
    char last[128] = "", standard[128] = "";
    BaseDate().dateField(long(end), last, TRUE);
    BaseDate().dateField(long(StandardEnd), standard, TRUE);
    const char* a = last;
    const char* b = standard;
    while (*a == ' ') ++a;
    while (*b == ' ') ++b;
    warn(msg::kDataPastDefaultEnd, a, b, b);
  }
  if (StandardEnd == kEntryNotGiven && end != kEntryNotGiven) StandardEnd = end;
  target.range.start = start;
  target.range.end = end;
  target.endOpen = end == kEntryNotGiven;
  if (sampleSet && Held(GlobalSMPL).smplList != nullptr && !target.endOpen) {
    RANGEINFO& r = target.range;
    const int64_t savedStart = r.start;
    if (r.start == kEntryNotGiven) r.start = 1;
    r.SMPLExpand(Held(GlobalSMPL).smplList);
    r.start = savedStart;
  }
}

void SetCalendar(UserSeriesTarget& target) {
  MATRIX* vector = OptionObject<MATRIX>(kDataOptCal);
  if (vector == nullptr) return;
  long rows = 0, cols = 0;
  const auto* data = static_cast<const int64_t*>(vector->Use(&rows, &cols));
  if (data == nullptr) error(msg::kArrayNotDimensioned, vector->name);
  const bool shapeOk = (rows == 1 && cols == kCalendarVectorLength) ||
                       (rows == kCalendarVectorLength && cols <= 1);
  if (!shapeOk) error(msg::kWrongDimensions, kCalendarVectorLength, 1, int(rows), int(cols));
  if (data[0] == kCalendarVectorMark) CalendarFromVector(data, target.dates);
  target.calendarGiven = true;
}

void ConfigureReader(EBaseRead& reader) {
  // ORG: OBS and COL read series in columns, VAR and ROW in rows, MUL multiple rows.
  static constexpr int kOrganisationOfChoice[] = {1, 0, 1, 0, 1, 2};
  const int64_t choice = OptionInteger(kDataOptOrg);
  reader.organisation = choice >= 1 && choice <= 5 ? kOrganisationOfChoice[choice] : 1;
  if (reader.organisation == 1 && !reader.CanReadByRows()) reader.organisation = 0;
  const int64_t compact = OptionInteger(kDataOptCom);
  reader.compaction = compact >= kCompactAverage && compact <= kCompactLast ? int(compact)
                                                                            : kCompactAverage;
  if (const int64_t select = OptionInteger(kDataOptSel); select != 0) {
    reader.compaction = kCompactSelect;
    reader.selectValue = long(select);
  }
  reader.blankMissing = OptionInteger(kDataOptBla) == 2 ? TRUE : FALSE;
  reader.verbose = OptionInteger(kDataOptVer) != 0 ? TRUE : FALSE;
  if (const char* picture = OptionText(kDataOptDat)) {
    reader.datePicture.SetPicture(picture);
    reader.datePicture.ParseFormatString();
  }
  const int64_t top = OptionGiven(kDataOptTop) ? OptionInteger(kDataOptTop) : 0;
  const int64_t skip = OptionInteger(kDataOptSki);
  reader.top = long(top >= 1 ? top - 1 : skip >= 1 ? skip : 0);
  // Skipped lines of a text table are not part of it: a header of other lines (COPY's
  // HEA) does not set the table's count of fields.
  reader.skipLines = top < 1 && skip >= 1 ? long(skip) : 0;
  reader.topSecond = reader.top;
  const int64_t left = OptionGiven(kDataOptLef) ? OptionInteger(kDataOptLef) : 0;
  reader.left = long(left >= 1 ? left - 1 : 0);
  const int64_t bottom = OptionGiven(kDataOptBot) ? OptionInteger(kDataOptBot) : 0;
  reader.bottom = bottom >= 1 ? long(bottom - 1) : kOpenBound;
  const int64_t right = OptionGiven(kDataOptRig) ? OptionInteger(kDataOptRig) : 0;
  reader.right = right >= 1 ? long(right - 1) : kOpenBound;
  reader.targetDates = BaseDate();
  // An undated workspace takes the values in file order from the range's start.
  reader.targetDatesSet = BaseDate().dateClass >= kCalendarPerYear || BaseDate().panelForm != kPanelNone
                              ? TRUE : FALSE;
  if (const char* sheet = OptionText(kDataOptShe)) {
    reader.sheetFlag = TRUE;
    reader.sheetName = sheet;
  }
}

// A DATA that delivered nothing: in batch the program must not go on without its data.
// Names across the first row of a table read by rows are the usual cause.
const char* OrganisationHint(EBaseRead& reader) {
  if (auto* table = dynamic_cast<ETableRead*>(&reader); table != nullptr && reader.organisation == 1) {
    const DataTable& t = table->table;
    bool names = t.rows > 1 && t.columns > 1;
    for (long k = 0; names && k < t.columns; ++k) names = DataTable::IsText(t.Cell(0, k));
    if (names) return ": its first row holds names; for series in columns give ORG=COL";
  }
  return "";
}

void ReadNothing(EBaseRead& reader) {
  const char* hint = OrganisationHint(reader);
  if (Interactive() == 0) error(msg::kDataReadNoSeries, hint);
  warn(msg::kDataReadNoSeries, hint);
}

// A read by rows of a file of columns fails on the first name it takes for a number: the
// error is followed by the hint that says why.
void OrganisationDetail(void* reader) {
  const char* hint = OrganisationHint(*static_cast<EBaseRead*>(reader));
  if (hint[0] == '\0') return;
  const std::array<MsgArg, 2> args{MsgArg(hint), MsgArg(nullptr)};
  errorGenMessage(msg::kDataReadNoSeries, args.data(), 1);
}

struct OrganisationDetailScope {
  explicit OrganisationDetailScope(EBaseRead* reader) { PushDetail(OrganisationDetail, reader); }
  ~OrganisationDetailScope() { PopDetail(); }
  OrganisationDetailScope(const OrganisationDetailScope&) = delete;
  OrganisationDetailScope& operator=(const OrganisationDetailScope&) = delete;
};

}  // namespace

void DataInstruction() {
  const char* formatText = OptionText(kDataOptFor);
  const FILEFTYPE code = FILEFTYPE::FormatClassify(formatText, kFileTypeFree);
  if (!Readable(code)) {
    const char* refused = RefusedName(code);
    error(msg::kUnknownFormat, refused != nullptr ? refused : formatText != nullptr ? formatText : "");
  }
  const uint64_t specs = code.Specs64();
  UNIT* unit = nullptr;
  if ((specs & kSpecReadsThroughUnit) != 0) {
    const char* name = OptionText(kDataOptUni) != nullptr ? OptionText(kDataOptUni) : "DATA";
    unit = OpenDataUnit(name, specs, code);
  }
  // Free-format values may follow the instruction in the program itself.
  std::unique_ptr<FreeInput> programValues;
  std::unique_ptr<EBaseRead> reader;
  if (code == kFileTypeFree && unit != nullptr) {
    programValues = std::make_unique<FreeInput>(unit);
    if (programValues->program != nullptr) reader = std::move(programValues->reader);
  }
  if (reader == nullptr) reader = RequireReader(code);
  if (code == kFileTypeFortran) {
    reader->ExtraSpecs(formatText);
  } else if (code == FILEFTYPE::FormatClassify("ODBC", kFileTypeNone)) {
    std::string query;
    if (const char* sql = OptionText(kDataOptSql)) {
      query = sql;
    } else if (const char* queryUnit = OptionText(kDataOptQue)) {
      if (UNIT* q = TheUnits().Manager->UnitIsOpen(queryUnit, 0, kFileTypeFree)) query = DataExtras(q);
    } else {
      error(msg::kRequires, "DATA(FORMAT=ODBC)", "SQL=SQL string or QUERY=unit with directives");
    }
    reader->ExtraSpecs(query.c_str());
  }

  UserSeriesTarget target;
  ConfigureReader(*reader);
  target.requestCount = BuildRequests(&target.requests);
  const char* like = OptionText(kDataOptLik);
  std::memset(target.pattern, ' ', kSeriesNameLength);
  const char* pattern = like != nullptr && like[0] != '\0' ? like : "*";
  std::memcpy(target.pattern, pattern, std::min(std::strlen(pattern), size_t(kSeriesNameLength)));
  target.labels = OptionInteger(kDataOptLab) != 0;
  if (OptionGiven(kDataOptMis)) target.missingCode = OptionReal(kDataOptMis, 0.0);
  SetRange(target);
  SetCalendar(target);
  if (OptionInteger(kDataOptRev) != 0) {
    target.dates.reversed = 1;
    reader->targetDates.reversed = 1;
  }
  target.julian = OptionObject<SERIES>(kDataOptJul);

  if (programValues == nullptr || programValues->program == nullptr) {
    reader->SetUnit(unit);
    if (auto* free = dynamic_cast<DataFree*>(reader.get()); free != nullptr && !IsProgramUnit(unit))
      free->fileSource = true;
  }
  {
    const OrganisationDetailScope hint(reader.get());
    reader->Process(&target);
  }
  // The online reader names each series it could not have (warning 1830), and with no
  // list it is asked for nothing.
  if (target.seriesRead_ == 0 && code != kFileTypeFRED) ReadNothing(*reader);
}

}  // namespace zota
