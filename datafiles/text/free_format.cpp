// Reading and writing free-format numbers.
#include "datafiles/text/free_format.h"

#include <cstring>

#include "base/datatoken.h"
#include "base/messages.h"
#include "datafiles/number_text.h"

namespace zota {

void DataFree::InputInit() {
  if (source_ == nullptr) {
    if (unit == nullptr) error(msg::kNoUnitNamed, "");
    own_ = std::make_unique<Source>(unit);
    source_ = own_.get();
  }
  endOfData_ = false;
  lineStarted_ = false;
}

bool DataFree::DateLabel(const char* text, YMDINFO* date) {
  long part = 1;
  return datePicture.TokenYMDValue(text, date) ||
         (targetDatesSet && targetDates.DateStringParse(text, date, &part) > 0);
}

int DataFree::NextReal(double* value) {
  if (source_ == nullptr) InputInit();
  if (endOfData_) return kEndOfData;
  for (;;) {
    if (!source_->NextTokenOnLine(FALSE)) {
      if (source_->atEndOfInput && !lineStarted_) {
        endOfData_ = true;
        return kEndOfData;
      }
      return kEndOfRow;
    }
    const size_t length = std::strlen(token);
    double x;
    if (TextToNumber(token, token + length, x)) {
      *value = x;
      lineStarted_ = true;
      return kValueDelivered;
    }
    // A file's line may start with its date; anything else that is not a number is an
    // error, never a missing value. Only a program's own lines end the data at a word.
    if (!fileSource || lineStarted_) break;
    YMDINFO date;
    if (!DateLabel(token, &date)) error(msg::kExpectedFound, "real number", token);
    if (!firstDateSeen_) firstDate_ = date;
    firstDateSeen_ = true;
    lineStarted_ = true;
  }
  if (!lineStarted_) {
    // A line that does not start with a number belongs to the program: it goes back
    // unread and the data end here.
    source_->CharPushBack(' ');
    source_->CharPushBackText(token);
    endOfData_ = true;
    return kEndOfData;
  }
  error(msg::kExpectedFound, "real number", token);
}

int DataFree::NextString(std::string* text) {
  if (source_ == nullptr) InputInit();
  if (endOfData_) return kEndOfData;
  if (!source_->NextTokenOnLine(FALSE)) return source_->atEndOfInput ? kEndOfData : kEndOfRow;
  char clean[kTokenLength + 1];
  *text = TokenReturnString(clean, 0);
  lineStarted_ = true;
  return kValueDelivered;
}

void DataFree::InputNextRow() {
  if (source_ == nullptr) InputInit();
  lineStarted_ = false;
  if (endOfData_) return;
  if (!source_->MoveToNextLine()) endOfData_ = true;
}

void DataFree::Process(EDataTarget* into) {
  target = into;
  into->reader = this;
  hasCalendar = FALSE;
  sourceDates = targetDatesSet ? targetDates : DATEINFO();
  InputInit();
  // Header lines before the data (SKI, or the lines above TOP) are passed over whole: they
  // hold words, not numbers.
  for (long k = 0; fileSource && k < top && !endOfData_; ++k)
    if (!source_->MoveToNextLine()) endOfData_ = true;
  std::vector<double> all;
  long firstLine = -1, onLine = 0;
  for (;;) {
    double x;
    const int status = NextReal(&x);
    if (status == kValueDelivered) {
      all.push_back(x);
      ++onLine;
      continue;
    }
    if (firstLine < 0 && onLine > 0) firstLine = onLine;
    onLine = 0;
    if (status == kEndOfData) break;
    InputNextRow();
  }
  // Dated lines start where their first date falls in a per-year calendar.
  if (firstDateSeen_ && targetDatesSet && targetDates.IsPerYear() && targetDates.panelForm == kPanelNone) {
    sourceDates = targetDates;
    sourceDates.startYear = firstDate_.year;
    sourceDates.startPeriod = firstDate_.period;
    sourceDates.startDay = 1;
    hasCalendar = TRUE;
  }
  DeliverValueStream(all, firstLine);
}

void CopyFree::WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) {
  std::string block;
  constexpr size_t kBlock = size_t(1) << 16;
  auto flush = [&](bool force) {
    if (force || block.size() > kBlock) {
      Put(block);
      block.clear();
    }
  };
  for (const std::string& header : headers_) block += header + "\n";
  if (byVariable || layout.organisation == 1) {
    for (const CopiedSeries& s : series) {
      for (size_t k = 0; k < s.values.size(); ++k) {
        AppendNumber(block, s.values[k]);
        block += (k % 5 == 4 || k + 1 == s.values.size()) ? '\n' : ' ';
        flush(false);
      }
    }
  } else {
    const EntrySpan span = SpanOf(series);
    const bool dates = layout.withDates != 0 && layoutCode != 5;
    for (int64_t entry = span.first; entry <= span.last; ++entry) {
      if (Excluded(entry)) continue;
      if (dates) block += DateLabel(series.front().info.dates, long(entry)) + " ";
      for (size_t j = 0; j < series.size(); ++j) {
        if (j > 0) block += ' ';
        AppendNumber(block, ValueAt(series[j], entry));
      }
      block += '\n';
      flush(false);
    }
  }
  flush(true);
}

}  // namespace zota
