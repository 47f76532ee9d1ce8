// The PRINT handler: each series is measured once for the span of its values and a common
// number format, then the listing is written block by block or built as a report.
#include "instructions/data/print_instruction.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/cformat.h"
#include "base/dateinfo.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "instructions/program/environment_instruction.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/frontend/tolist.h"
#include "language/workspace/range.h"
#include "language/workspace/series.h"
#include "language/types/type_table.h"
#include "reports/report_show.h"
#include "reports/spread_report.h"

namespace zota {

namespace {

// The most series listed side by side in one block, however wide the output line is.
constexpr long kBlockLimit = 7;
constexpr long kDefaultWidth = 15;
// No column is wider than the widest output line (ENVIRONMENT keeps that within 80 to 135):
// a huge width would only pad every row of the listing with blanks.
constexpr long kWidestColumn = 135;
constexpr char kHeaderTypical = 48;
constexpr char kColumnTypical = 79;
constexpr SPRDMODIFIER kHeaderModifier = 8;

// The data pointer is borrowed from the series' storage and is indexed by entry number, so that
// storage must stay in place until the listing is written.
struct PrintColumn {
  SERIES* series = nullptr;
  const double* data = nullptr;
  int64_t first = kEntryEmpty;
  int64_t last = kEntryEmpty;
  bool hasData = false;
  CFORMAT format;
  char name[kSeriesNameBytes] = {};
  long leftPad = 0;
  long rightPad = 0;

  // The value at the entry, or null when the listing shows NA.
  const double* ValueAt(int64_t entry) const {
    // The span is tested before the address is formed, since entries outside it may lie beyond the
    // storage.
    if (!hasData || entry < first || entry > last) return nullptr;
    const double* value = data + entry;
    return IsMissing(*value) ? nullptr : value;
  }
};

// The span of non-missing values of the series' storage.
void Trim(PrintColumn& column) {
  SERIES* s = column.series;
  // The name is copied before the data are looked at, so a series without values still has its
  // heading. The last byte is left zero and ends a name that fills the field.
  std::memcpy(column.name, s->name, sizeof column.name - 1);
  if (s->Data() == nullptr || s->elementType != kTypeReal) return;
  const auto* values = reinterpret_cast<const double*>(s->Data());
  int64_t first = s->storageStart, last = s->storageEnd;
  while (first <= last && IsMissing(values[first])) ++first;
  while (last >= first && IsMissing(values[last])) --last;
  // A series with nothing but missing values keeps hasData false, and ValueAt then answers null
  // for every entry.
  if (first > last) return;
  column.data = values;
  column.first = first;
  column.last = last;
  column.hasData = true;
}

// An odd blank goes to the right: ENTRY in a width of 10 gets 2 blanks before it and 3 after. Text
// longer than the width is not cut and pushes the rest of the line along.
void Centre(std::string& line, const char* text, long width) {
  const long length = long(std::strlen(text));
  const long left = std::max(0L, (width - length) / 2);
  line.append(size_t(left), ' ');
  line += text;
  line.append(size_t(std::max(0L, width - length - left)), ' ');
}

// Run settles the range, the labels and the column formats in that order, and then writes either
// text blocks or a report from the same columns.
class Lister {
 public:
  void Run();

 private:
  void SetLabelCalendar();
  long LabelWidth() const;
  void Measure(long baseWidth);
  void EntryLabel(int64_t entry, char* out) const;
  void PrintBlock(size_t from, size_t to);
  void FillReport(SPREADREPORT& report);

  // A copy, so the changes SetLabelCalendar makes for renumbered entries do not reach the
  // workspace calendar.
  DATEINFO calendar_;
  bool dated_ = false;
  RANGE range_;
  long labelWidth_ = 7;
  long columnWidth_ = kDefaultWidth;
  std::vector<PrintColumn> columns_;
};

void Lister::SetLabelCalendar() {
  calendar_ = BaseDate();
  // Date labels need both the option and a calendar with dates or a panel; otherwise rows show
  // plain entry numbers.
  dated_ = OptionInteger(kPrintOptDat) != 0 &&
           (calendar_.dateClass >= kCalendarPerYear || calendar_.panelForm != kPanelNone);
  // Renumbering replaces the calendar with an undated one based at the given number. dated_ is
  // then set so that EntryLabel goes through this calendar and does not print the raw entry.
  if (OptionGiven(kPrintOptNum)) {
    calendar_.dateClass = kCalendarUndated;
    calendar_.baseDay = int32_t(OptionInteger(kPrintOptNum));
    calendar_.periods = 1;
    calendar_.panelForm = kPanelNone;
    calendar_.map = nullptr;
    calendar_.mapCount = 0;
    dated_ = true;
  }
}

// Must run after SetLabelCalendar, since it reads both calendar_ and dated_.
long Lister::LabelWidth() const {
  long width = 7;
  if (dated_ && calendar_.dateClass >= kCalendarPerYear) {
    if (calendar_.dateClass == kCalendarMapped) {
      width = calendar_.HasMap() ? 10 : 7;
    } else {
      // The width is measured on a sample, the label of entry 999, plus one blank.
      char buffer[kDateTextSize];
      width = long(std::strlen(calendar_.dateField(999, buffer, TRUE))) + 1;
    }
  }
  return std::max(width, 6L);
}

// Goes over the columns once, finding the span, the number format and the padding of each. The
// width is carried from one column to the next, so the order of the columns matters.
void Lister::Measure(long baseWidth) {
  CFORMAT picture;
  const char* pictureText = OptionText(kPrintOptPic);
  // A picture that cannot be parsed is ignored and the measured formats stand.
  const bool usePicture = pictureText != nullptr && picture.FromPicture(pictureText) != 0;
  long width = baseWidth;
  for (PrintColumn& column : columns_) {
    Trim(column);
    // Such a column neither widens the range nor gets a format; its rows are filled with NA.
    if (!column.hasData) continue;
    // Without a range the listing spans every series' values.
    if (range_.startDefaulted) range_.start = range_.start == kEntryNotGiven
                                                  ? column.first
                                                  : std::min(range_.start, column.first);
    // Only an end that neither the instruction nor the workspace sample fixed is widened. Series
    // with values at 5 to 40 and 1 to 30 give a listing of 1 to 40.
    if (range_.endDefaulted) range_.end = range_.end == kEntryNotGiven
                                              ? column.last
                                              : std::max(range_.end, column.last);
    // Only the series' own span is measured, both ends included, hence the 1 added to the count.
    MinimalRep::FromData(column.data + column.first, long(column.last - column.first + 1), width,
                         column.format);
    // Has to follow FromData, which fills in the format that the picture's precision is merged
    // into.
    if (usePicture) column.format.MergePrecision(picture);
    long fieldWidth = -1;
    if (column.format.text[0] == '%' && column.format.text[1] >= '0' &&
        column.format.text[1] <= '9') {
      // Reads the field width out of the format text: %15.6f gives 15, as the conversion stops at
      // the point.
      fieldWidth = std::atol(column.format.text + 1);
    }
    if (fieldWidth > baseWidth) width = fieldWidth + 1;
    // Splits the spare width with the odd blank on the left: a 10-character field in a width of 15
    // gets 3 before it and 2 after.
    column.leftPad = std::max(0L, (width + 1 - fieldWidth) / 2);
    column.rightPad = std::max(0L, (width - fieldWidth) / 2);
  }
  columnWidth_ = width;
}

// The caller's buffer must hold kDateTextSize characters. The label comes out without leading
// blanks, and PrintBlock aligns it.
void Lister::EntryLabel(int64_t entry, char* out) const {
  char date[kDateTextSize + 2];
  if (!dated_) {
    std::snprintf(out, kDateTextSize, "%ld", long(entry));
    return;
  }
  // Both divisions below use the block length, so a value that is not positive is replaced by 1.
  const int32_t block = calendar_.block > 0 ? calendar_.block : 1;
  const int digits = std::clamp(int(calendar_.digits), 0, 9);
  const char* text = calendar_.basicDateField(long(entry), date, TRUE);
  char label[80];
  // The date is followed by the place within the block. With blocks of 24, entry 27 has place 26 %
  // 24 + 1 = 3, written as 03 with two digits.
  if (calendar_.panelForm == kPanelIntraday) {
    std::snprintf(label, sizeof label, "%s//%0*ld", text, digits,
                  long((entry - 1) % block + 1));
  } else if (calendar_.panelForm == kPanelIndividuals) {
    const bool undated = calendar_.dateClass < kCalendarPerYear ||
                         (calendar_.dateClass == kCalendarMapped && !calendar_.HasMap());
    char period[24];
    if (undated) {
      // With no dates to show, the period within the individual is written as a number in place of
      // the date text.
      std::snprintf(period, sizeof period, "%0*ld", digits,
                    long((entry - 1) % block + 1));
      text = period;
    }
    // The individual comes first: with blocks of 10, entry 27 is individual 3, period 7. With two
    // digits and no dates the label is 3//07.
    std::snprintf(label, sizeof label, "%6ld//%s", long((entry - 1) / block + 1), text);
  } else {
    std::snprintf(label, sizeof label, "%s", text);
  }
  // Cuts the label to 29 characters, which bounds the copy at the end.
  label[29] = '\0';
  const char* start = label;
  while (*start == ' ') ++start;
  std::memcpy(out, start, std::strlen(start) + 1);
}

void Lister::PrintBlock(size_t from, size_t to) {
  std::string line;
  Centre(line, "ENTRY", labelWidth_);
  // Two blanks beyond the label width match the two that stand between label and first value in
  // the rows below, so headings and values line up.
  line.resize(size_t(labelWidth_ + 2), ' ');
  for (size_t k = from; k < to; ++k) {
    Centre(line, columns_[k].name, columnWidth_);
    line += ' ';
  }
  fmtOutput("\n%s\n", line.c_str());
  char label[kDateTextSize];
  char value[64];
  // An empty range arrives as 1 to 0, so only the heading is written.
  for (int64_t e = range_.start; e <= range_.end; ++e) {
    if (range_.smpl != nullptr && range_.smpl[e] == 0) continue;
    EntryLabel(e, label);
    line.assign(size_t(std::max(0L, labelWidth_ - long(std::strlen(label)))), ' ');
    line += label;
    line += ' ';
    for (size_t k = from; k < to; ++k) {
      const PrintColumn& column = columns_[k];
      line += ' ';
      const double* x = column.ValueAt(e);
      if (x == nullptr) {
        Centre(line, "NA", columnWidth_);
        continue;
      }
      line.append(size_t(column.leftPad), ' ');
      std::snprintf(value, sizeof value, column.format.text, *x);
      line += value;
      line.append(size_t(column.rightPad), ' ');
    }
    fmtOutput("%s\n", line.c_str());
  }
}

// Column 0 holds the entry labels, so series j of the report is element j - 1 of columns_.
void Lister::FillReport(SPREADREPORT& report) {
  report.SetBorder(0, labelWidth_, kHeaderTypical, "Entry", kHeaderModifier);
  const long n = long(columns_.size());
  for (long j = 1; j <= n; ++j) {
    report.SetBorder(j, columnWidth_, kColumnTypical, columns_[size_t(j - 1)].name,
                     kHeaderModifier);
  }
  char label[kDateTextSize];
  // Counts the rows written, not the entries, so entries left out by the mask leave no gaps.
  long row = 0;
  for (int64_t e = range_.start; e <= range_.end; ++e) {
    if (range_.smpl != nullptr && range_.smpl[e] == 0) continue;
    EntryLabel(e, label);
    report.ReplaceCell(SPRDCELL::Text(row, 0, label));
    for (long j = 1; j <= n; ++j) {
      const double* x = columns_[size_t(j - 1)].ValueAt(e);
      report.ReplaceCell(SPRDCELL::Real(row, j, x != nullptr ? *x : missing));
    }
    ++row;
  }
  // The number of rows is known only now. At least one is kept, so an empty listing still has a
  // valid table.
  report.UpdateTableBounds(std::max(row, 1L), n + 1);
  for (long j = 1; j <= n; ++j) {
    // With no rows, row - 1 would be negative, and a column without data has no measured format.
    if (columns_[size_t(j - 1)].hasData && row > 0) {
      report.FloatingFormatRectSet(0, row - 1, j, j, columns_[size_t(j - 1)].format);
    }
  }
}

void Lister::Run() {
  const ParamEntries entries = ParamRange(1);
  range_ = RANGE(entries.start, entries.end);
  // Each end is settled on its own: the instruction's value first, then the workspace sample. An
  // end still open after that is flagged below, and Measure takes it from the series.
  if (range_.start == kEntryNotGiven && HaveGlobalSMPL) range_.start = Held(GlobalSMPL).start;
  if (range_.end == kEntryNotGiven && HaveGlobalSMPL) range_.end = Held(GlobalSMPL).end;
  range_.startDefaulted = range_.start == kEntryNotGiven ? 1 : 0;
  range_.endDefaulted = range_.end == kEntryNotGiven ? 1 : 0;
  SetLabelCalendar();
  labelWidth_ = LabelWidth();
  const int64_t wid = OptionInteger(kPrintOptWid);
  // Checked before any output, so a refused width prints nothing.
  if (wid > kWidestColumn) ArgumentOutOfRange("WIDTH", double(wid), (std::to_string(kWidestColumn) + " or less").c_str());
  const long baseWidth = wid >= 1 ? long(wid) : kDefaultWidth;
  SERIES** list = nullptr;
  // The first two parameters are the range, so the series begin at the third. With none named, the
  // list comes from SeriesExpandList.
  const long count = ParamCount() > 2
                         ? ParamSeriesFrom(3, ParamCount() - 2, &list)
                         : SeriesExpandList(0, nullptr, &list);
  columns_.assign(size_t(count), PrintColumn());
  for (long k = 0; k < count; ++k) columns_[size_t(k)].series = list[k];
  const char* window = OptionText(kPrintOptWin);
  const char* title = OptionText(kPrintOptTit);
  if (window == nullptr && title != nullptr) fmtOutput("\n%s\n", title);
  Measure(baseWidth);
  // A range no series reached stays empty rather than starting at the not-given mark.
  if (range_.start == kEntryNotGiven || range_.end == kEntryNotGiven) range_.MakeEmpty();
  if (!range_.IsEmpty() && range_.start <= range_.end) {
    // The mask is laid over the range, so it has to wait until Measure has fixed both ends.
    range_.SMPLSetFromFRML(OptionObject<int64_t>(kPrintOptSmp));
  } else {
    range_.start = 1;
    range_.end = 0;
  }
  if (window != nullptr) {
    SPREADREPORT* report = SPREADREPORT::Create(kTemporary, FALSE);
    report->SetTitle(title != nullptr ? title : "Series Print");
    report->UpdateTableBounds(1, count + 1);
    FillReport(*report);
    ReportShow(report, window);
    return;
  }
  // With a line of 80 and labels of 7 this gives 73 / 17 = 4 series to a block. The bounds below
  // keep the result between 1 and kBlockLimit.
  const long fit = (long(ZOTAEnvironment) - labelWidth_) / 17;
  const size_t block = size_t(std::max(1L, std::min(kBlockLimit, fit)));
  // The last block takes what is left: nine series in blocks of four are written as 4, 4 and 1.
  for (size_t from = 0; from < columns_.size(); from += block) {
    PrintBlock(from, std::min(columns_.size(), from + block));
  }
  // The loop above does nothing without series, so the heading and any entry labels are written
  // here.
  if (columns_.empty()) PrintBlock(0, 0);
  fmtOutput("\n\n");
}

}  // namespace

void PrintInstruction() {
  Lister lister;
  lister.Run();
}

}  // namespace zota
