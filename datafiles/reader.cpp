// The reading protocol shared by every reader, and the table readers' generic reading of
// series out of an imported grid: the cell box, the organisation, a label line, a date
// line whose dates give the file's calendar, and the move onto the program's calendar.
#include "datafiles/reader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "base/unit.h"
#include "base/unitsource.h"
#include "datafiles/number_text.h"

namespace zota {

namespace {

// More entries than this from the dates of one file is a damaged date column, not data
// (daily dates over nine thousand years need 3.3 million).
constexpr int64_t kMaxEntries = 20000000;

}  // namespace

int EBaseRead::Scan(EDataTarget* into) { return kScanDone; }

int EBaseRead::NextInteger(long* value) {
  double x = 0;
  const int status = NextReal(&x);
  if (status == kValueDelivered) *value = IsMissing(x) ? 0 : long(x);
  return status;
}

int EBaseRead::NextComplex(COMPLEX* value) {
  double re = 0, im = 0;
  int status = NextReal(&re);
  if (status != kValueDelivered) return status;
  status = NextReal(&im);
  if (status == kEndOfData) return kEndOfData;
  *value = {re, status == kValueDelivered ? im : 0.0};
  return kValueDelivered;
}

int EBaseRead::NextLabel(char* label) {
  std::string text;
  const int status = NextString(&text);
  if (status == kValueDelivered) CopyField(label, kSeriesNameLength + 1, text.c_str());
  return status;
}

bool EBaseRead::RequestsDone(long processed) {
  const long requested = target->NumberRequested();
  return requested >= 0 && processed >= requested;
}

LOGICAL EBaseRead::DeliverSeries(const char* name, const double* values, int64_t count,
                                 DATAVARIABLE* variable, void* block, bool* taken) {
  if (taken != nullptr) *taken = false;
  target->HeaderCheck(&info_);
  // A target with an open end sizes its range by the source's entries of the series.
  observations = long(count);
  dateOffset = long(entryShift_);
  // Values one entry each from the range's start, with no dates of their own, can stay
  // where they lie.
  if (block != nullptr && entryDates_.empty() && !(hasCalendar && target->WorkspaceDatesAreSet())) {
    const int64_t stored =
        target->SeriesTakeValues(&info_, block, const_cast<double*>(values), count);
    if (stored >= 0) {
      if (taken != nullptr) *taken = true;
      dateOffset = long(target->RangeStart() - 1);
      observations = long(stored);
      info_.count += stored;
      if (stored > 0) info_.value = values[stored - 1];
      target->SeriesFinish(&info_, target->WorkingDates(), variable);
      return TRUE;
    }
  }
  if (!target->SeriesSetRange(&info_)) return FALSE;
  DATEINFO* working = target->WorkingDates();
  DATEINFO* space = target->WorkspaceDates();
  // Values that need no move between calendars are handed on where they are.
  const double* source = values;
  int64_t n = count;
  int64_t first = target->RangeStart();
  if (hasCalendar && target->WorkspaceDatesAreSet()) {
    MapSeries(values, count, *working, *space, compaction, selectValue, target->RangeStart(),
              mapped_);
    source = mapped_.values.data();
    n = int64_t(mapped_.values.size());
    first = mapped_.first + entryShift_;
  }
  dateOffset = long(first - 1);
  observations = 0;
  // Dates of single entries mean something only while entries are not combined.
  const bool perEntryDates = !entryDates_.empty() && n == count && !target->DatesFromFilePosition();
  for (int64_t k = 0; k < n; ++k) {
    const long entry = long(first + k);
    // Entries before the program's first cannot be stored anywhere, and those before the
    // range's start are not the reader's to change.
    if (entry < 1 || entry < target->RangeStart()) continue;
    if (target->InputFilter(entry, &info_)) continue;
    if (!target->RangeCheck(entry)) {
      if (target->RangeLimited()) break;
      continue;
    }
    const double value = target->ValuePatch(source[k]);
    if (target->OutputFilter(entry)) continue;
    info_.value = value;
    ++info_.count;
    target->Dispose(entry, &info_);
    ++observations;
    if (perEntryDates && size_t(k) < entryDates_.size() && entryDates_[size_t(k)].dayNumber != -1)
      target->SpecialDateProcessing(entryDates_[size_t(k)], entry);
  }
  target->SeriesFinish(&info_, working, variable);
  return TRUE;
}

void EBaseRead::DeliverValueStream(const std::vector<double>& all, long lineLength) {
  const long requested = target->NumberRequested();
  long perSeries = target->NumberObs();
  long seriesWanted = requested > 0 ? requested : 0;
  const long total = long(all.size());
  long stride = 0;  // by observation: values per observation
  if (organisation == 0) {
    stride = seriesWanted > 0 ? seriesWanted : std::max(1L, lineLength);
    if (total % stride != 0) error(msg::kDataEndedEarly, total + 1);
    perSeries = total / stride;
    seriesWanted = stride;
  } else {
    if (seriesWanted == 0) seriesWanted = perSeries > 0 ? total / perSeries : 1;
    if (perSeries <= 0) perSeries = seriesWanted > 0 ? total / seriesWanted : total;
    if (perSeries * seriesWanted > total) error(msg::kDataEndedEarly, total + 1);
  }
  std::vector<double> values(static_cast<size_t>(perSeries));
  DATAVARIABLE variable;
  for (long j = 0; j < seriesWanted; ++j) {
    const char* requestedName = target->RequestLabel(j + 1);
    const char* name = requestedName != nullptr ? requestedName : "";
    if (target->SeriesTest(name, j + 1) == 2) break;
    if (!target->SeriesNext(j + 1)) continue;
    info_.Clear();
    CopyField(info_.label, sizeof info_.label, name);
    CopyField(info_.name, sizeof info_.name, name);
    if (!target->SeriesCheck(&info_, name)) continue;
    for (long i = 0; i < perSeries; ++i)
      values[size_t(i)] = organisation == 0 ? all[size_t(i * stride + j)]
                                            : all[size_t(j * perSeries + i)];
    CopyField(variable.name, sizeof variable.name, name);
    DeliverSeries(name, values.data(), perSeries, &variable);
  }
  target->PostProcess();
}

// ---- table readers ----

void ETableRead::ImportOnce() {
  if (imported_) return;
  table.Clear();
  ImportToTable();
  recordedRows = table.rows;
  recordedColumns = table.columns;
  imported_ = true;
}

void ETableRead::SheetDims(long& rows, long& columns) {
  ImportOnce();
  rows = table.rows;
  columns = table.columns;
}

// A label's text: a cell read as a value from a word (NA, INF) is that word.
std::string ETableRead::LabelText(long row, long column) const {
  if (const std::string* word = table.WordAt(row, column)) return *word;
  return CellText(table.Cell(row, column));
}

std::string ETableRead::CellText(double cell) const {
  if (DataTable::IsText(cell)) return table.TextOf(cell);
  if (DataTable::IsBlank(cell)) return "";
  char text[kNumberTextSize];
  NumberToText(cell, text);
  return text;
}

// A cell as a value: blanks by the blank flag, texts that hold a number (quoted numbers)
// as that number, any other text error 1840 naming it.
double ETableRead::NumericCell(double x) const {
  if (DataTable::IsBlank(x)) return blankMissing ? missing : 0.0;
  if (!DataTable::IsText(x)) return x;
  const std::string& text = table.TextOf(x);
  double value;
  if (TextToNumber(text.data(), text.data() + text.size(), value)) return value;
  bool blank = true;
  for (char c : text) blank = blank && (c == ' ' || c == '\t');
  if (blank) return blankMissing ? missing : 0.0;
  error(msg::kExpectedFound, "real number", text.c_str());
}

double ETableRead::At(long observation, long series) const {
  const long o = observation + (labelLine_ ? 1 : 0);
  const long s = series + (dateLine_ ? 1 : 0);
  return organisation == 0 ? table.Cell(top + o, left + s) : table.Cell(top + s, left + o);
}

namespace {

struct FoundDate {
  YMDINFO date;
  long part = 1;
};

// A number cell that can be a date: a whole year, or a number a numeric picture reads.
bool NumberDate(const DATETOKEN& picture, double value, YMDINFO* date) {
  if (IsMissing(value) || value != value) return false;
  if (picture.state == DATETOKEN::kPlainNumber || picture.state == DATETOKEN::kPointNumber) {
    char text[kNumberTextSize];
    NumberToText(value, text);
    return picture.TokenYMDValue(text, date);
  }
  if (picture.state != DATETOKEN::kNotParsed) return false;
  // The range first: a value too large for long may not be converted to test it.
  if (value < 1000 || value > 2999 || value != double(long(value))) return false;
  date->year = int16_t(value);
  date->period = 1;
  date->day = 0;
  return true;
}

// The periods a year of per-year labels has: the picture's letter, a letter in the labels,
// or the smallest usual count that holds the largest period.
int32_t PeriodsOf(const std::vector<FoundDate>& dates, const DATETOKEN& picture,
                  const std::vector<std::string>& labels, const DATEINFO* target) {
  if (const int fixed = MaxPeriodOfLetter(picture.periodLetter); fixed > 0) return fixed;
  bool padded = false;
  for (const std::string& label : labels) {
    if (label.find_first_of("Qq") != std::string::npos) return 4;
    if (label.find_first_of("Mm") != std::string::npos) return 12;
    // A period written with two digits (2001:01), as the program's own labels are.
    const size_t separator = label.find_first_not_of("0123456789");
    if (separator != std::string::npos && separator > 0) {
      const size_t digits = label.find_first_not_of("0123456789", separator + 1);
      const size_t length = (digits == std::string::npos ? label.size() : digits) - separator - 1;
      padded = padded || length >= 2;
    }
  }
  int largest = 1;
  for (const FoundDate& d : dates) largest = std::max<int>(largest, d.date.period);
  // Labels as the program writes them are read in the program's per-year calendar when
  // they are valid in it (2001:01 .. 2001:04 under a monthly one); years written as their
  // first period (1950:01, 1951:01, ...) stay years.
  if (padded && !(largest == 1 && dates.size() > 1) && target != nullptr &&
      target->dateClass == kCalendarPerYear && largest <= target->periods)
    return target->periods;
  for (int32_t p : {1, 2, 4, 12}) {
    if (largest <= p) return p;
  }
  return largest;
}

// Per-year data that other programs store as day dates (2010-01-01, 2010-04-01, ... or the
// last days of the periods): every date on the same end of its month, months aligned to one
// period length and spaced by at least it. The periods a year of that calendar has (12, 4
// or 1), after which the dates are rewritten as periods; 0 when the dates are day data.
// The spacing chooses the calendar; a single date takes the program's calendar if it fits.
int32_t PerYearOfDayDates(std::vector<FoundDate>& dates, const DATEINFO* target) {
  bool first = true, last = true;
  int64_t smallestGap = 0;
  for (size_t i = 0; i < dates.size(); ++i) {
    const YMDINFO& d = dates[i].date;
    if (d.day <= 0 || d.period < 1 || d.period > 12) return 0;
    first = first && d.day == 1;
    last = last && d.day == DATEINFO::MonthLength(d.year, d.period);
    if (i > 0) {
      const YMDINFO& p = dates[i - 1].date;
      const int64_t gap = (int64_t(d.year) - p.year) * 12 + d.period - p.period;
      if (gap <= 0) return 0;
      if (smallestGap == 0 || gap < smallestGap) smallestGap = gap;
    }
  }
  if (!first && !last) return 0;
  // A calendar of days settles the dates as days.
  if (target != nullptr && (target->dateClass == kCalendarPerWeek || target->dateClass == kCalendarDaysPer))
    return 0;
  auto aligned = [&](int months) {
    for (const FoundDate& f : dates) {
      if ((first ? f.date.period - 1 : f.date.period) % months != 0) return false;
    }
    return true;
  };
  int32_t periods = 0;
  if (smallestGap == 0) {
    if (target == nullptr || target->dateClass != kCalendarPerYear) return 0;
    if (target->periods != 1 && target->periods != 4 && target->periods != 12) return 0;
    if (aligned(12 / target->periods)) periods = target->periods;
  } else {
    for (int32_t p : {1, 4, 12}) {
      if (periods == 0 && smallestGap % (12 / p) == 0 && aligned(12 / p)) periods = p;
    }
  }
  if (periods == 0) return 0;
  const int months = 12 / periods;
  for (FoundDate& f : dates) {
    f.date.period = int16_t((f.date.period - 1) / months + 1);
    f.date.day = 0;
  }
  return periods;
}

// A label the program's calendar reads (its own labels, panel and intraday parts too),
// with a period that calendar has and a day its month has: read alone, a month 13 would
// carry into the next year.
bool CalendarLabel(const DATEINFO& calendar, const char* text, YMDINFO* date, long* part) {
  if (calendar.DateStringParse(text, date, part) <= 0) return false;
  if (calendar.dateClass != kCalendarPerYear) return true;
  if (date->period < 0 || date->period > calendar.periods) return false;
  return date->day == 0 ||
         (date->period <= 12 && date->day >= 1 && date->day <= DATEINFO::MonthLength(date->year, date->period));
}

// Where a list of dates fails to make a calendar: the first date that breaks it, and
// whether it breaks the order (a date repeated or going back).
struct DateBreak {
  size_t at = 0;
  bool order = false;
};

bool Broken(DateBreak& broken, size_t at, bool order) {
  broken = {at, order};
  return false;
}

// The calendar of a list of dates and each date's entry in it; false when the dates do not
// make one (out of order, mixed kinds), with the date that breaks it.
bool InferCalendar(std::vector<FoundDate> dates, const DATETOKEN& picture,
                   const std::vector<std::string>& labels, const DATEINFO* target,
                   DATEINFO& calendar, std::vector<int64_t>& entries, DateBreak& broken) {
  if (dates.empty()) return Broken(broken, 0, false);
  const int32_t perYear = PerYearOfDayDates(dates, target);
  const bool dayBased = dates.front().date.day > 0;
  DATEINFO c;
  if (dayBased) {
    bool weekend = false, weekly = dates.size() > 1;
    int32_t previous = 0;
    for (size_t i = 0; i < dates.size(); ++i) {
      const YMDINFO& d = dates[i].date;
      if (d.day <= 0) return Broken(broken, i, false);
      const int32_t day = DATEINFO::YMDToJulian(d.year, d.period, d.day);
      if (DATEINFO::Weekday(day) >= 5) weekend = true;
      if (i > 0 && (day - previous) % 7 != 0) weekly = false;
      previous = day;
    }
    c.dateClass = weekly ? kCalendarDaysPer : kCalendarPerWeek;
    c.periods = weekly ? 7 : weekend ? 7 : 5;
  } else {
    c.dateClass = kCalendarPerYear;
    c.periods = perYear > 0 ? perYear : PeriodsOf(dates, picture, labels, target);
  }
  const YMDINFO& start = dates.front().date;
  if (dayBased) {
    c.FromYMD(start);
  } else {
    // FromYMD reads a month; these are already periods.
    c.startYear = start.year;
    c.startPeriod = start.period;
    c.startDay = 1;
  }
  if (!c.IsValid()) return Broken(broken, 0, false);
  entries.clear();
  for (size_t i = 0; i < dates.size(); ++i) {
    const FoundDate& d = dates[i];
    if ((d.date.day > 0) != dayBased) return Broken(broken, i, false);
    YMDINFO date = d.date;
    if (!dayBased && date.period > c.periods) return Broken(broken, i, false);
    if (!dayBased) date.day = 1;
    const int64_t entry = c.DateToEntry(date);
    if (!entries.empty() && entry <= entries.back()) return Broken(broken, i, true);
    if (entry < 1 || entry > kMaxEntries) return Broken(broken, i, false);
    entries.push_back(entry);
  }
  calendar = c;
  return true;
}

// Entries of labels written by the program's own calendar (panel and intraday labels
// such as "2//2001:03" included); false when one does not read, with the label that breaks
// them.
bool EntriesInCalendar(const DATEINFO& calendar, const std::vector<std::string>& labels,
                       std::vector<int64_t>& entries, DateBreak& broken) {
  entries.clear();
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::string& label = labels[i];
    YMDINFO date;
    long part = 1;
    if (!CalendarLabel(calendar, label.c_str(), &date, &part)) return Broken(broken, i, false);
    int64_t entry = calendar.DateToEntry(date);
    if (calendar.block > 0 && calendar.panelForm == kPanelIndividuals)
      entry += int64_t(part - 1) * calendar.block;
    else if (calendar.block > 0 && calendar.panelForm == kPanelIntraday)
      entry = (entry - 1) * calendar.block + part;
    if (!entries.empty() && entry <= entries.back()) return Broken(broken, i, true);
    if (entry < 1 || entry > kMaxEntries) return Broken(broken, i, false);
    entries.push_back(entry);
  }
  return !entries.empty();
}

}  // namespace

void ETableRead::LocateParts() {
  top = std::max(0L, top);
  left = std::max(0L, left);
  const long lastRow = bottom == kOpenBound ? table.rows - 1 : std::min(bottom, table.rows - 1);
  const long lastColumn =
      right == kOpenBound ? table.columns - 1 : std::min(right, table.columns - 1);
  boxRows_ = std::max(0L, lastRow - top + 1);
  boxColumns_ = std::max(0L, lastColumn - left + 1);
  const long lines = organisation == 0 ? boxRows_ : boxColumns_;   // observation axis
  const long crosses = organisation == 0 ? boxColumns_ : boxRows_;  // series axis
  auto cell = [&](long line, long cross) {
    return organisation == 0 ? table.Cell(top + line, left + cross)
                             : table.Cell(top + cross, left + line);
  };
  // A label line: every cell of the first line text, the corner allowed blank. A missing
  // value or an infinity written as a word there is a name (a column called NA or INF).
  labelLine_ = false;
  if (labelsWanted && lines > 0 && crosses > 0) {
    labelLine_ = true;
    bool names = false;  // a text past the corner
    for (long k = 0; k < crosses && labelLine_; ++k) {
      const double x = cell(0, k);
      const bool word = organisation == 0 ? table.WordAt(top, left + k) != nullptr
                                          : table.WordAt(top + k, left) != nullptr;
      labelLine_ = DataTable::IsText(x) || word || (k == 0 && DataTable::IsBlank(x));
      names = names || (k > 0 && DataTable::IsText(x));
    }
    // A date before words alone is a first row of data whose values are all missing.
    YMDINFO date;
    const double corner = cell(0, 0);
    if (labelLine_ && !names && crosses > 1 && DataTable::IsText(corner) &&
        datePicture.TokenYMDValue(table.TextOf(corner).c_str(), &date))
      labelLine_ = false;
  }
  labelMode = labelLine_ ? 1 : 0;
  // A date line: the first cross line, every cell below the labels a date. One that is
  // mostly dates, the rest texts or blanks, is a date line with faults: read by position
  // its values would land at wrong dates, so its first fault is said.
  dateLine_ = false;
  dateFault_ = -1;
  const long first = labelLine_ ? 1 : 0;
  if (crosses > 1 && lines > first) {
    long dates = 0, others = 0;
    YMDINFO date;
    long part;
    for (long i = first; i < lines && others <= (lines - first) / 2; ++i) {
      const double x = cell(i, 0);
      bool read;
      if (DataTable::IsText(x)) {
        const char* text = table.TextOf(x).c_str();
        read = datePicture.TokenYMDValue(text, &date) ||
               (targetDatesSet && CalendarLabel(targetDates, text, &date, &part));
      } else {
        read = NumberDate(datePicture, x, &date);
        if (!read && !DataTable::IsBlank(x)) break;  // a number that is no date: data
      }
      if (read) {
        ++dates;
      } else if (others++ == 0) {
        dateFault_ = i - first;
      }
    }
    dateLine_ = dates + others == lines - first && dates > others;
    if (!dateLine_ || others == 0) dateFault_ = -1;
  }
  dateColumns = dateLine_ ? 1 : 0;
  observationCount_ = lines - first;
  seriesCount_ = crosses - (dateLine_ ? 1 : 0);
}

void ETableRead::ScanForDates() {
  entries_.clear();
  entryShift_ = 0;
  entryDates_.clear();
  sourceMissing = 0;
  hasCalendar = FALSE;
  if (!dateLine_) {
    sourceDates = targetDatesSet ? targetDates : DATEINFO();
    return;
  }
  std::vector<FoundDate> dates;
  std::vector<std::string> labels;
  std::vector<YMDINFO> readDates;  // each row's date as the picture reads it, else none
  bool allPicture = true;
  for (long i = 0; i < observationCount_; ++i) {
    const long line = Line(i) + (labelLine_ ? 1 : 0);
    const double x = organisation == 0 ? table.Cell(top + line, left) : table.Cell(top, left + line);
    labels.push_back(CellText(x));
    FoundDate found;
    const bool read = DataTable::IsText(x) ? datePicture.TokenYMDValue(labels.back().c_str(), &found.date)
                                           : NumberDate(datePicture, x, &found.date);
    if (!read) allPicture = false;
    dates.push_back(found);
    readDates.push_back(read ? found.date : YMDINFO{0, 0, 0, -1});
  }
  DATEINFO calendar;
  const DATEINFO* target = targetDatesSet ? &targetDates : nullptr;
  DateBreak inferred, inCalendar;
  if (dateFault_ >= 0) {
    DateFault(labels, dateFault_, false);
    return PlaceByPosition(std::move(readDates));
  }
  if (!(allPicture && InferCalendar(dates, datePicture, labels, target, calendar, entries_, inferred))) {
    if (!targetDatesSet || !EntriesInCalendar(targetDates, labels, entries_, inCalendar)) {
      // Dates that give no order would place values at the wrong entries.
      entries_.clear();
      const DateBreak& broken = allPicture ? inferred : inCalendar;
      DateFault(labels, long(broken.at), broken.order);
      return PlaceByPosition(std::move(readDates));
    }
    calendar = targetDates;
    // The file starts at its first date, not at the calendar's first entry. A panel or
    // intraday calendar cannot be restarted anywhere, so the entries are counted from there.
    entryShift_ = entries_.front() - 1;
    for (int64_t& entry : entries_) entry -= entryShift_;
  }
  sourceDates = calendar;
  hasCalendar = TRUE;
  sourceMissing = long(entries_.back() - int64_t(entries_.size()));
  // The dates of the entries, for targets that look at each (JULIAN).
  entryDates_.assign(size_t(entries_.back()), YMDINFO{0, 0, 0, -1});
  if (allPicture) {
    for (size_t i = 0; i < entries_.size(); ++i) entryDates_[size_t(entries_[i] - 1)] = dates[i].date;
  }
  if (!mappedDates) return;
  // Rows without gaps: each row becomes the next entry and keeps its own date (the picture
  // reads the program's own labels too), so the series of day numbers is the calendar's map.
  entryDates_.assign(entries_.size(), YMDINFO{0, 0, 0, -1});
  for (size_t i = 0; allPicture && i < entries_.size(); ++i) entryDates_[i] = dates[i].date;
  for (size_t i = 0; i < entries_.size(); ++i) entries_[i] = int64_t(i + 1);
  entryShift_ = 0;
  sourceMissing = 0;
  sourceDates = MappedDatesCalendar();
}

// A target whose calendar (CAL) places the rows by their position in the file.
bool ETableRead::ReadsByPosition() const { return target != nullptr && target->DatesFromFilePosition(); }

void ETableRead::DateFault(const std::vector<std::string>& labels, long at, bool order) {
  // The place in the file: its line, or its column for series in rows.
  auto place = [&](long i) {
    const long line = Line(i) + (labelLine_ ? 1 : 0);
    const long number = organisation == 0 ? top + line + 1 + linesBeforeTable_ : left + line + 1;
    const std::string& text = labels[size_t(i)];
    char where[48];
    std::snprintf(where, sizeof where, " on %s %ld", organisation == 0 ? "line" : "column", number);
    return (text.empty() ? std::string("a blank") : text) + where;
  };
  std::string expected = "date";
  if (order && at > 0) expected = "date later than " + place(at - 1);
  else if (!order && dateFault_ < 0) expected = "date of the kind and calendar of the others";
  const std::string found = place(at);
  if (!ReadsByPosition()) error(msg::kExpectedFound, expected.c_str(), found.c_str());
  warn(msg::kExpectedFound, expected.c_str(), found.c_str());
}

// Rows of a target that places them by position, one entry each, when their dates make no
// calendar: the dates that read are kept for a target that looks at each.
void ETableRead::PlaceByPosition(std::vector<YMDINFO> dates) {
  entries_.clear();
  entryShift_ = 0;
  sourceMissing = 0;
  hasCalendar = FALSE;
  sourceDates = targetDatesSet ? targetDates : DATEINFO();
  entryDates_ = std::move(dates);
}

DATEINFO MappedDatesCalendar() {
  DATEINFO mapped;
  mapped.dateClass = kCalendarMapped;
  mapped.periods = 1;
  mapped.startYear = 2000;
  mapped.startPeriod = 1;
  mapped.startDay = 1;
  mapped.baseDay = 1;
  return mapped;
}

void ETableRead::TakeColumns(int64_t count, SeriesColumns& columns) const {
  const long firstColumn = left + (dateLine_ ? 1 : 0);
  const long firstRow = top + (labelLine_ ? 1 : 0);
  // A table held by columns already has them in place, one entry a row.
  if (table.byColumns && entries_.empty() && !reversed_) {
    columns.inPlace = true;
    columns.firstColumn = firstColumn;
    columns.firstRow = firstRow;
    return;
  }
  // Otherwise they are taken out of the rows in one pass: a pass per column would walk the
  // whole table once for each series.
  const size_t n = size_t(count);
  columns.values.resize(size_t(seriesCount_) * n);
  columns.stride = n;
  // Entries without a row stay missing; without dates every entry has one.
  if (!entries_.empty()) std::fill(columns.values.begin(), columns.values.end(), missing);
  for (long i = 0; i < observationCount_; ++i) {
    const long line = firstRow + Line(i);
    const size_t at = size_t(entries_.empty() ? i : entries_[size_t(i)] - 1);
    if (table.byColumns) {
      for (long j = 0; j < seriesCount_; ++j) columns.values[size_t(j) * n + at] = table.Cell(line, firstColumn + j);
      continue;
    }
    const double* row = &table.cells[size_t(line * table.columns + firstColumn)];
    for (long j = 0; j < seriesCount_; ++j) columns.values[size_t(j) * n + at] = row[j];
  }
}

const double* ETableRead::SeriesValues(long j, int64_t count, SeriesColumns& columns,
                                       std::vector<double>& values, int64_t& zeros,
                                       int64_t& firstZero) const {
  zeros = 0;
  firstZero = -1;
  auto needsValue = [](double x) { return DataTable::IsText(x) || DataTable::IsBlank(x); };
  double* series;
  if (columns.inPlace) {
    // Read where it lies unless a cell needs its value worked out: the table keeps its
    // texts for whoever reads it next.
    const size_t c = size_t(columns.firstColumn + j);
    const double* column = table.columnCells[c] + columns.firstRow;
    // The scan marked where texts and blanks lie: most columns need no look.
    bool plain = false;
    if (c < table.columnMarks.size()) {
      const DataTable::Marks& marks = table.columnMarks[c];
      plain = marks.count == 0 || (marks.count == 1 && marks.firstRow < size_t(columns.firstRow));
    }
    if (plain || std::find_if(column, column + count, needsValue) == column + count) return column;
    values.assign(column, column + count);
    series = values.data();
  } else if (columns.values.empty()) {
    values.assign(size_t(count), missing);
    for (long i = 0; i < observationCount_; ++i)
      values[size_t(entries_.empty() ? i : entries_[size_t(i)] - 1)] = At(Line(i), j);
    series = values.data();
  } else {
    series = columns.values.data() + size_t(j) * columns.stride;
  }
  for (int64_t k = 0; k < count; ++k) {
    if (series[k] != series[k]) {  // blanks and texts
      const bool blank = DataTable::IsBlank(series[k]);
      series[k] = NumericCell(series[k]);
      if (blank && !blankMissing) {
        if (zeros++ == 0) firstZero = k;
      }
    }
  }
  return series;
}

// The line of dates places the values and is no series: a name over it that a series could
// have (YEAR, YR) is said, since a program may look for that series later. The usual names
// of a dates line need no word.
void ETableRead::NameDatesColumn() const {
  if (!dateLine_ || !labelLine_) return;
  std::string name = LabelText(top, left);
  for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
  static const char* const kUsual[] = {"", "DATE", "DATES", "TIME", "PERIOD", "OBS", "OBSERVATION"};
  for (const char* usual : kUsual)
    if (name == usual) return;
  warn(msg::kColumnNotRead, LabelText(top, left).c_str(), "it holds the dates the values are placed by");
}

std::string ETableRead::PlaceOfValue(int64_t k) const {
  long i = long(k);
  if (!entries_.empty()) {
    const auto at = std::find(entries_.begin(), entries_.end(), k + 1);
    i = at != entries_.end() ? long(at - entries_.begin()) : -1;
  }
  if (i >= 0 && dateLine_) {
    const std::string date = CellText(At(Line(i), -1));
    if (!date.empty()) return date;
  }
  char text[48];
  std::snprintf(text, sizeof text, "observation %ld", (i >= 0 ? i : long(k)) + 1);
  return text;
}

// A column read where it lies may be taken over by its series, and is then no longer the
// table's, whatever is raised after: the table is read afresh by whoever reads it next.
void ETableRead::DeliverColumn(long j, const char* label, const double* series, int64_t count,
                               const SeriesColumns& columns, DATAVARIABLE& variable) {
  const size_t column = size_t(columns.firstColumn + j);
  const bool inPlace = columns.inPlace && series == table.columnCells[column] + columns.firstRow;
  struct Offer {
    LooseColumns& cells;
    size_t column;
    bool& imported;
    bool taken = false;
    ~Offer() {
      if (!taken) return;
      cells.Release(column);
      imported = false;
    }
  } offer{table.columnCells, column, imported_};
  DeliverSeries(label, series, count, &variable, inPlace ? table.columnCells[column] : nullptr,
                &offer.taken);
}

void ETableRead::Process(EDataTarget* into) {
  target = into;
  into->reader = this;
  if (!Header()) error(msg::kUnknownFormat, OptionName());
  ImportOnce();
  if (!into->VerifyOrg()) return;
  if (datePicture.picture[0] != '\0') datePicture.ParseFormatString();
  reversed_ = targetDates.reversed != 0;
  LocateParts();
  ScanForDates();
  if (!targetDatesConfirmed && !into->VerifyDates()) return;
  // A target that keeps no calendar takes the rows one entry each, not at their dates'
  // distances.
  if (!hasCalendar && !entries_.empty()) {
    for (size_t i = 0; i < entries_.size(); ++i) {
      entryDates_[i] = entryDates_[size_t(entries_[i] - 1)];
      entries_[i] = int64_t(i + 1);
    }
    entryDates_.resize(entries_.size());
    entryShift_ = 0;
  }
  if (!into->VerifyHeader()) return;
  into->DateFormatVerifyOrg();
  NameDatesColumn();
  std::vector<double> values;
  DATAVARIABLE variable;
  long processed = 0;
  // Cells stay raw until their series is accepted, so a text column the target does not
  // want is no error.
  const int64_t count = entries_.empty() ? observationCount_ : entries_.back();
  blankZeros = 0;
  SeriesColumns columns;
  if (organisation == 0 && seriesCount_ > 0) TakeColumns(count, columns);
  for (long j = 0; j < seriesCount_; ++j) {
    std::string label;
    if (labelLine_) {
      const long s = j + (dateLine_ ? 1 : 0);
      label = organisation == 0 ? LabelText(top, left + s) : LabelText(top + s, left);
    } else if (const char* requested = into->RequestLabel(j + 1)) {
      label = requested;
    }
    const int test = into->SeriesTest(label.c_str(), j + 1);
    if (test == 2) break;
    if (test != 0 || !into->SeriesNext(j + 1)) continue;
    info_.Clear();
    CopyField(info_.label, sizeof info_.label, label.c_str());
    CopyField(info_.name, sizeof info_.name, label.c_str());
    if (!into->SeriesCheck(&info_, label.c_str())) continue;
    if (observationCount_ <= 0) {
      // Names and no rows: the range holds no value of the file, so none of the old ones.
      warn(msg::kDataFileHasNoRows, label.c_str());
      values.assign(size_t(std::max(0L, into->NumberObs())), missing);
      CopyField(variable.name, sizeof variable.name, label.c_str());
      DeliverSeries(label.c_str(), values.data(), int64_t(values.size()), &variable);
      if (RequestsDone(++processed)) break;
      continue;
    }
    int64_t zeros = 0, firstZero = -1;
    const double* series = SeriesValues(j, count, columns, values, zeros, firstZero);
    if (zeros > 0 && blankZeros == 0) {
      blankSeries = label;
      blankPlace = PlaceOfValue(firstZero);
    }
    blankZeros += zeros;
    CopyField(variable.name, sizeof variable.name, label.c_str());
    DeliverColumn(j, label.c_str(), series, count, columns, variable);
    if (RequestsDone(++processed)) break;
  }
  // Said once for the whole read: empty fields are how other programs write missing values.
  if (blankZeros > 0) warn(msg::kBlankFieldsReadAsZero, int(blankZeros), blankSeries.c_str(), blankPlace.c_str());
  blankZeros = 0;
  into->PostProcess();
}

int ETableRead::Scan(EDataTarget* into) {
  target = into;
  into->reader = this;
  if (!Header()) return kScanNotThisFormat;
  ImportOnce();
  if (!into->VerifyOrg()) return kScanFailed;
  if (datePicture.picture[0] != '\0') datePicture.ParseFormatString();
  LocateParts();
  ScanForDates();
  for (long j = 0; j < seriesCount_; ++j) {
    std::string label;
    if (labelLine_) {
      const long s = j + (dateLine_ ? 1 : 0);
      label = organisation == 0 ? LabelText(top, left + s) : LabelText(top + s, left);
    }
    if (into->SeriesTest(label.c_str(), j + 1) == 2) return kScanFailed;
  }
  return kScanDone;
}

void ETableRead::InputInit() {
  ImportOnce();
  inputRow_ = std::max(0L, top);
  inputColumn_ = std::max(0L, left);
}

int ETableRead::NextReal(double* value) {
  if (inputRow_ >= table.rows) return kEndOfData;
  if (inputColumn_ >= table.columns) return kEndOfRow;
  *value = NumericCell(table.Cell(inputRow_, inputColumn_++));
  return kValueDelivered;
}

int ETableRead::NextString(std::string* text) {
  if (inputRow_ >= table.rows) return kEndOfData;
  if (inputColumn_ >= table.columns) return kEndOfRow;
  *text = CellText(table.Cell(inputRow_, inputColumn_++));
  return kValueDelivered;
}

void ETableRead::InputNextRow() {
  ++inputRow_;
  inputColumn_ = std::max(0L, left);
}

// ---- series readers ----

void ESeriesRead::Process(EDataTarget* into) {
  target = into;
  into->reader = this;
  Initialize();
  DATAVARIABLE variable;
  long processed = 0;
  while (NextSeries(&variable)) {
    info_.Clear();
    CopyField(info_.label, sizeof info_.label, variable.name);
    CopyField(info_.name, sizeof info_.name, variable.name);
    if (!into->SeriesCheck(&info_, CheckedName(variable))) {
      SeriesSkip();
      continue;
    }
    if (!SeriesHeader(&variable)) {
      SeriesSkip();
      continue;
    }
    ProcessOne(&variable);
    if (RequestsDone(++processed)) break;
  }
  Finish();
  into->PostProcess();
}

void ESeriesRead::ProcessOne(DATAVARIABLE* variable) {
  SeriesLoadData(variable, nullptr, seriesCount);
  series_.resize(size_t(seriesCount));
  for (long i = 0; i < seriesCount; ++i) {
    if (!NextColumn()) error(msg::kDataEndedEarly, i + 1);
    series_[size_t(i)] = NumberValue();
  }
  DeliverSeries(variable->name, series_.data(), seriesCount, variable);
}

std::string ReadAllBytes(UNIT* unit) {
  constexpr size_t kReadBlock = size_t(1) << 20;
  if (unit == nullptr) error(msg::kNoUnitNamed, "");
  UNITDEVICE* device = unit->Resolved()->device;
  std::string bytes;
  long remaining = device->Length() - device->Tell();
  // The file's real size bounds the buffer; one memory cannot hold is refused before it is made.
  if (remaining > 0 && !EMemoryManager::CanHold(uint64_t(remaining)))
    error(msg::kNoMemory, double(remaining));
  if (remaining > 0) bytes.reserve(size_t(remaining) + 1);
  for (;;) {
    // Asking for no more than is left: a memory device gives all it is asked for or none.
    const size_t ask = remaining > 0 ? std::min(kReadBlock, size_t(remaining)) : kReadBlock;
    const size_t at = bytes.size();
    bytes.resize(at + ask);
    const size_t got = device->Read(bytes.data() + at, 1, ask);
    bytes.resize(at + got);
    if (got == 0) break;
    remaining -= long(got);
  }
  return bytes;
}

std::string DataExtras(UNIT* unit) {
  UnitSourceTemp source(unit);
  std::string joined, line;
  for (;;) {
    const int16_t c = source.CharGetNext();
    if (c == kCharNewline || c == kCharEnd || c == kCharNotYet) {
      if (!line.empty() && line[0] == ';') break;
      if (!line.empty()) {
        if (!joined.empty()) joined += ' ';
        joined += line;
      }
      line.clear();
      if (c != kCharNewline) break;
      continue;
    }
    if (c >= 0) line += char(c);
  }
  return joined;
}

}  // namespace zota
