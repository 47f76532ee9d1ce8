// COPY: writes the program's series to a unit in one of the writable data formats.
// SeriesCopy is the source the format's writer pulls from: each series over its range
// (its own stretch of values when no range is given), the sample, and header lines taken
// from the program text.
#include "instructions/data/copy_instruction.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/cformat.h"
#include "base/dateinfo.h"
#include "base/filetype.h"
#include "base/messages.h"
#include "base/textsource.h"
#include "base/unit.h"
#include "base/unit_manager.h"
#include "datafiles/registry.h"
#include "datafiles/writer.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/source_stack.h"
#include "language/frontend/tolist.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

// Feeds a format writer from the program's series. CopyInstruction settles format, unit, range and
// layout, fills a SeriesCopy and passes it to the writer's Process. The source then answers the
// writer's calls: NextSeries moves the cursor and describes one series in a COPYINFO, and
// DatumAcquire and DatumSpan read values through that record, so they depend on NextSeries having
// filled it. The sample and range are shared by all series, while header text comes from the
// program source.
class SeriesCopy : public ECopySource {
 public:
  SeriesCopy(SERIES** series, long count) : series_(series), count_(count) {}

  RANGE range;
  bool byRows = false;
  bool verbose = false;
  bool withDates = false;

  // Resets the cursor as well as counting, so a call in mid-walk starts the series over. The count
  // includes null handles, which NextSeries passes over.
  long CopyCount() override {
    cursor_ = 0;
    return count_;
  }
  LOGICAL NextSeries(COPYINFO* info, DATAVARIABLE* variable) override;
  double DatumAcquire(long entry, COPYINFO* info) override {
    // Entries are workspace numbers, while data[0] holds firstEntry: with firstEntry 5, entry 8
    // reads data[3]. The bounds test comes first because an entry outside the trimmed stretch may
    // have no storage behind it.
    const bool inside = entry >= info->trimmedFirst && entry <= info->trimmedLast &&
                        info->data != nullptr;
    info->value = inside ? info->data[entry - info->firstEntry] : missing;
    return info->value;
  }
  LOGICAL OutputOrg(SDATAINFO* layout) override {
    layout->organisation = byRows ? 1 : 0;
    layout->verbose = verbose ? 1 : 0;
    layout->withDates = withDates ? 1 : 0;
    return TRUE;
  }
  LOGICAL SMPLInclude(long entry) override {
    // The sample is indexed by entry number and consulted only within the range; entries beyond
    // either end count as included.
    if (range.smpl == nullptr || entry < range.start || entry > range.end) return TRUE;
    return range.smpl[entry] != 0;
  }
  LOGICAL SMPLIncludesAll(int64_t first, int64_t last) override {
    return range.smpl == nullptr ? TRUE : ECopySource::SMPLIncludesAll(first, last);
  }
  // Gives direct access to a run of values, or null when part of it lies outside the trimmed
  // stretch. On success info->value holds the run's last value, as it would after DatumAcquire had
  // walked the run.
  const double* DatumSpan(int64_t first, int64_t last, COPYINFO* info) override {
    if (info->data == nullptr || first < info->trimmedFirst || last > info->trimmedLast) return nullptr;
    info->value = info->data[last - info->firstEntry];
    return info->data + (first - info->firstEntry);
  }
  LOGICAL GetHeaderLine(char* text) override;

 private:
  SERIES** series_;
  long count_;
  long cursor_ = 0;
  bool lineDone_ = false;  // the rest of the COPY line has been passed over
};

LOGICAL SeriesCopy::NextSeries(COPYINFO* info, DATAVARIABLE* variable) {
  while (cursor_ < count_ && series_[cursor_] == nullptr) ++cursor_;
  if (cursor_ >= count_) return FALSE;
  SERIES* series = series_[cursor_++];
  *info = COPYINFO();
  *variable = DATAVARIABLE();
  info->dates = BaseDate();
  info->dates.map = BaseDate().map;
  // Both ends stay empty for a series without storage or whose elements are not reals; info->data
  // is then null too.
  int64_t first = kEntryEmpty, last = kEntryEmpty;
  if (series->Data() != nullptr && series->elementType == kTypeReal) {
    const double* values = reinterpret_cast<const double*>(series->Data());
    first = series->storageStart;
    last = series->storageEnd;
    while (last >= first && IsMissing(values[last])) --last;
    while (first <= last && IsMissing(values[first])) ++first;
    // With storage 1..3 all missing, the first loop takes last down to 0, below first, and the
    // series counts as empty.
    if (last < first) first = last = kEntryEmpty;
    // Data() is indexed by entry number, so the pointer is moved to the first stored entry to
    // match firstEntry.
    info->data = values + series->storageStart;
    info->firstEntry = series->storageStart;
    info->lastEntry = series->storageEnd;
  }
  info->trimmedFirst = first;
  info->trimmedLast = last;
  // A given bound wins over the series' own. An empty series is therefore still written, as
  // missing values, when both bounds are given, but not when either is left to the series.
  int64_t start = range.start != kEntryNotGiven ? range.start : first;
  const int64_t end = range.end != kEntryNotGiven ? range.end : last;
  info->hasData = end != kEntryEmpty ? TRUE : FALSE;
  // With a block of 24, start 30 goes back (30 - 1) % 24 = 5 entries to 25. The start >= 1 test
  // keeps the remainder from being negative.
  if (info->hasData && start != kEntryEmpty && BaseDate().panelForm == kPanelIntraday &&
      BaseDate().block > 0 && start >= 1) {
    // Intraday rows start with the first entry of their day.
    start -= (start - 1) % BaseDate().block;
  }
  if (!info->hasData || start == kEntryEmpty) {
    info->outputStart = 1;  // nothing to write
    info->outputEnd = 0;
  } else {
    info->outputStart = start;
    info->outputEnd = end;
  }
  CopyField(info->name, sizeof info->name, series->name);
  // Names are blank-padded in the program.
  for (int i = int(std::strlen(info->name)) - 1; i >= 0 && info->name[i] == ' '; --i)
    info->name[i] = '\0';
  CopyField(variable->name, sizeof variable->name, info->name);
  return TRUE;
}

// The line after the COPY line is header text, read as it stands and not run.
LOGICAL SeriesCopy::GetHeaderLine(char* text) {
  TextSource* source = EUnitSource::isource;
  text[0] = '\0';
  if (source == nullptr) return TRUE;
  // The source is shared with the program being read, so the three flags changed here are saved
  // and put back before returning.
  const int16_t savedUpper = source->upperCase;
  const int16_t savedContinuation = source->continuation;
  const int16_t savedHold = source->hold;
  source->upperCase = FALSE;
  source->hold = FALSE;  // the reader waits at the COPY line's end: move past it
  int16_t c;
  if (!lineDone_) {
    do {
      c = source->CharGetNext();
    } while (c != kCharNewline && c != kCharEnd && c != kCharNotYet);
    lineDone_ = true;
  }
  source->continuation = FALSE;
  size_t n = 0;
  for (;;) {
    c = source->CharGetNext();
    if (c == kCharNewline || c == kCharEnd || c == kCharNotYet || c == 0) break;
    // Characters past 255 are still read, so the whole line is consumed, but they are dropped. The
    // caller's buffer needs 256 bytes, counting the terminator.
    if (c > 0 && n < 255) text[n++] = char(c);
  }
  text[n] = '\0';
  // The control loop passes over the rest of the instruction's line: it is the header's.
  source->CharPushBack(kCharNewline);
  source->upperCase = savedUpper;
  source->continuation = savedContinuation;
  source->hold = savedHold;
  return TRUE;
}

// The formats COPY writes, and those it names when it refuses them.
bool Writable(int code) {
  static constexpr int kAccepted[] = {101, 102, 121, 122, 123, 124, 125, 126, 127,
                                      128, 129, 130, 136, 141, 142, 143};
  return std::find(std::begin(kAccepted), std::end(kAccepted), code) != std::end(kAccepted);
}

const char* RefusedName(int code) {
  switch (code) {
    case kFileTypeFAM: return "FAME";
    case kFileTypeCRS: return "CRSP";
    case kFileTypeCIT: return "CITIBASE/DRI";
    case kFileTypeHAV: return "HAVER";
    case kFileTypeFRED: return "FRED";
    case kFileTypeJSO: return "JSON";
    case kFileTypeWF1: return "WF1";
    case kFileTypeDTA: return "DTA";
    case kFileTypeODB: return "ODBC";
    default: return nullptr;
  }
}

constexpr uint64_t kSpecBinary = uint64_t(1) << 34;

}  // namespace

void CopyInstruction() {
  const char* formatText = OptionText(kCopyOptFor);
  const FILEFTYPE code = FILEFTYPE::FormatClassify(formatText, kFileTypeFree);
  // Checked before the unit is opened, so a refused format never opens the output for writing.
  if (!Writable(code)) {
    const char* refused = RefusedName(code);
    error(msg::kUnknownFormat, refused != nullptr ? refused : formatText != nullptr ? formatText : "");
  }
  const char* unitName = OptionText(kCopyOptUni) != nullptr ? OptionText(kCopyOptUni) : "COPY";
  const bool binary = (code.Specs64() & kSpecBinary) != 0;
  const ACCESSCODE access = binary ? ACCESSCODE(kAccessWrite | kAccessCreate | kAccessBinary)
                                   : ACCESSCODE(kAccessWrite | kAccessCreate);
  UNIT* unit = TheUnits().Manager->UnitIsOpen(unitName, access, code);
  // Without an open device the instruction ends here, raising no error of its own.
  if (unit == nullptr || unit->Resolved()->device == nullptr ||
      unit->Resolved()->device->OpenStatus() <= 0) {
    return;
  }
  CFORMAT picture;
  const char* pic = OptionText(kCopyOptPic);
  if (pic != nullptr && !picture.FromPicture(pic)) error(msg::kExpectedFound, "number picture", pic);

  SERIES** series = nullptr;
  // The first two parameters are the range, so the series list starts at slot 3: five parameters
  // leave three for the list.
  const long listed = ParamCount() - 2;
  long count = 0;
  if (listed > 0 && ParamGiven(3)) {
    count = ParamSeriesFrom(3, listed, &series);
  } else {
    count = SeriesExpandList(0, nullptr, &series);
  }
  SeriesCopy source(series, count);
  RANGE& range = source.range;
  range.start = ParamGiven(1) ? ParamInteger(1, kEntryNotGiven) : kEntryNotGiven;
  range.end = ParamGiven(2) ? ParamInteger(2, kEntryNotGiven) : kEntryNotGiven;
  // The global sample fills only the bounds the line left out: with an end of 50 given and a
  // sample of 10..40, the range is 10..50.
  if (HaveGlobalSMPL) {
    if (range.start == kEntryNotGiven) range.start = Held(GlobalSMPL).start;
    if (range.end == kEntryNotGiven) range.end = Held(GlobalSMPL).end;
  }
  // A sample formula needs definite bounds, so those still open become 1 and the default end
  // before it is expanded. Without a formula they stay open, and NextSeries uses each series' own
  // stretch.
  if (int64_t* formula = OptionObject<int64_t>(kCopyOptSmp)) {
    if (range.start == kEntryNotGiven) range.start = 1;
    if (range.end == kEntryNotGiven) range.end = StandardEnd;
    if (range.end == kEntryNotGiven) error(msg::kRangeHasNoEnd);
    range.SMPLSetFromFRML(formula);
  }
  // ORG: VAR and ROW write series in rows.
  const int64_t organisation = OptionInteger(kCopyOptOrg);
  source.byRows = organisation == 2 || organisation == 4;
  source.verbose = OptionInteger(kCopyOptVer) != 0;
  const char* dateForm = OptionText(kCopyOptDfo);
  const bool dated = BaseDate().dateClass >= kCalendarPerYear || BaseDate().panelForm != kPanelNone;
  // A date format asks for dates even without the DAT option, but an undated workspace writes none
  // either way.
  source.withDates = (OptionInteger(kCopyOptDat) != 0 || dateForm != nullptr) && dated;

  std::unique_ptr<EBaseCopy> writer = RequireWriter(code);
  writer->unit = unit;
  if (dateForm != nullptr) {
    writer->datePicture.SetPicture(dateForm);
    writer->datePicture.ParseFormatString();
    writer->datePictureGiven = TRUE;
  } else {
    writer->datePictureGiven = FALSE;
  }
  // Free format takes layout 4 with dates and 5 without. The Fortran format needs its text passed
  // on, and uses the ACR count only for dated rows; otherwise it gets -1.
  if (code == kFileTypeFree) {
    writer->layoutCode = source.withDates ? 4 : 5;
  } else if (code == kFileTypeFortran) {
    writer->ExtraSpecs(formatText);
    writer->layoutCode = source.byRows && source.withDates ? int(OptionInteger(kCopyOptAcr)) : -1;
  } else {
    writer->layoutCode = 0;
  }
  // The picture is the writer's number format.
  if (pic != nullptr) writer->SetNumberFormat(picture.c_str());
  writer->headerLines = OptionInteger(kCopyOptHea) != 0 ? 1 : 0;
  // Comes last because the settings above must be in place before the writer starts pulling from
  // the source, which is a local and lives until this call returns.
  writer->Process(&source);
}

}  // namespace zota
