// The series writers' common steps: gathering from the source, number and date text, and
// writing through the unit's device.
#include "datafiles/writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/messages.h"
#include "base/unit.h"
#include "datafiles/number_text.h"
#include "platform/files.h"

namespace zota {

// A C format for one real: "%", flags, width, precision, an optional "l", then one of
// f e g E G; text around it without another "%" conversion.
bool TakesOneReal(const char* format) {
  int conversions = 0;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    if (p[1] == '%') {
      ++p;
      continue;
    }
    ++p;
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    if (*p == 'l') ++p;
    if (*p == '\0' || std::strchr("feEgG", *p) == nullptr) return false;
    ++conversions;
  }
  return conversions == 1;
}

void EBaseCopy::SetNumberFormat(const char* format) {
  if (format == nullptr || *format == '\0') {
    numberFormat.clear();
    return;
  }
  // The format comes from the program and is handed to the C library: one that asks for
  // anything but one real would read arguments that are not there.
  if (!TakesOneReal(format)) error(msg::kExpectedFound, "number format", format);
  numberFormat = format;
}

void EBaseCopy::AppendNumber(std::string& out, double value) {
  char text[64];
  if (numberFormat.empty() || IsMissing(value)) {
    out.append(text, NumberToText(value, text));
    return;
  }
  const int n = std::snprintf(text, sizeof text, numberFormat.c_str(), value);
  if (n > 0) out.append(text, size_t(std::min<int>(n, int(sizeof text) - 1)));
}

std::string EBaseCopy::DateLabel(const DATEINFO& dates, long entry) {
  char text[kDateTextSize + 8];
  if (datePictureGiven && datePicture.state != DATETOKEN::kNotParsed && !dates.IsUndatedLike() &&
      dates.panelForm == kPanelNone) {
    YMDINFO date;
    dates.EntryToDate(int32_t(entry), &date);
    if (!dates.IsDayBased()) date.day = 1;
    datePicture.YMDToString(date, text);
    return text;
  }
  const char* shown = dates.dateField(entry, text, TRUE);
  return shown;
}

void EBaseCopy::Put(const char* text, size_t length) {
  if (binary_) {
    PutBytes(text, length, nullptr);
    return;
  }
  const std::string line(text, length);
  PutBytes(line.data(), line.size(), line.c_str());
}

// A string already ends in a NUL: its text is handed on without a copy.
void EBaseCopy::Put(const std::string& text) {
  PutBytes(text.data(), text.size(), binary_ ? nullptr : text.c_str());
}

void EBaseCopy::PutBytes(const char* text, size_t length, const char* terminated) {
  if (unit == nullptr) error(msg::kNoUnitNamed, "");
  UNIT* u = unit->Resolved();
  UNITDEVICE* device = u->device;
  bool written;
  if (binary_) {
    written = device->Write(text, 1, length) == length;
  } else {
    // Text goes through the device's text output, so a memory unit keeps its CR LF line
    // ends and the console its own stream. A NUL cannot be in a text line.
    written = std::memchr(text, '\0', length) == nullptr && device->TextOutput(5, terminated) != 0;
  }
  if (!written) error(msg::kFileNotWritten, u->resourceName, FileErrorMsg);
}

bool EBaseCopy::Excluded(int64_t entry) const {
  return std::binary_search(excluded_.begin(), excluded_.end(), entry);
}

void EBaseCopy::Close() {
  if (unit != nullptr) unit->Resolved()->device->Close();
}

// Values the sample takes in whole and the source holds one after another are taken in
// one step: read where they lie when the writer allows, else copied at once.
bool EBaseCopy::GatherSpan(ECopySource* source, CopiedSeries& one) {
  const int64_t first = one.info.outputStart, last = one.info.outputEnd;
  if (last < first || !source->SMPLIncludesAll(first, last)) return false;
  const double* span = source->DatumSpan(first, last, &one.info);
  if (span == nullptr) return false;
  if (ReadsThroughValueAt()) {
    one.view = span;
  } else {
    one.values.assign(span, span + (last - first + 1));
  }
  return true;
}

void EBaseCopy::Process(ECopySource* source) {
  if (datePictureGiven) datePicture.ParseFormatString();
  source->CopyCount();
  SDATAINFO layout;
  layout.organisation = vertical ? 1 : 0;
  layout.withDates = layoutCode == 5 ? 0 : 1;
  if (!source->OutputOrg(&layout)) return;
  headers_.clear();
  char line[256];
  for (long k = 0; k < headerLines && source->GetHeaderLine(line); ++k) headers_.emplace_back(line);
  std::vector<CopiedSeries> series;
  CopiedSeries one;
  excluded_.clear();
  while (source->NextSeries(&one.info, &one.variable)) {
    one.values.clear();
    if (GatherSpan(source, one)) {
      series.push_back(std::move(one));
      one = CopiedSeries();
      continue;
    }
    if (one.info.outputEnd >= one.info.outputStart)
      one.values.reserve(size_t(one.info.outputEnd - one.info.outputStart + 1));
    for (int64_t entry = one.info.outputStart; entry <= one.info.outputEnd; ++entry) {
      // An entry the sample leaves out is a missing value in a series file and no row in
      // a table.
      if (!source->SMPLInclude(long(entry))) {
        one.values.push_back(missing);
        if (excluded_.empty() || excluded_.back() < entry) excluded_.push_back(entry);
        continue;
      }
      one.values.push_back(source->DatumAcquire(long(entry), &one.info));
    }
    series.push_back(std::move(one));
    one = CopiedSeries();
  }
  if (series.empty()) {
    warn(msg::kNoUsableEntries);
    return;
  }
  WriteSeries(series, layout);
}

DATEINFO StoredCalendar(const CopiedSeries& series, int64_t* pad) {
  DATEINFO dates = series.info.dates;
  const int64_t start = series.info.outputStart;
  *pad = 0;
  if (start == 1 || dates.HasMap()) return dates;
  if (dates.panelForm != kPanelNone || start < 1) {
    if (start > 1) *pad = start - 1;
    return dates;
  }
  dates.ResetDateInfo(int32_t(start));
  return dates;
}

DATEINFO StoredCalendar(const CopiedSeries& series, std::vector<double>& values) {
  int64_t pad = 0;
  const DATEINFO dates = StoredCalendar(series, &pad);
  values = series.view == nullptr ? series.values
                                  : std::vector<double>(series.view, series.view + (series.info.outputEnd - series.info.outputStart + 1));
  if (pad > 0) values.insert(values.begin(), size_t(pad), missing);
  return dates;
}

EntrySpan SpanOf(const std::vector<CopiedSeries>& series) {
  EntrySpan span;
  bool any = false;
  for (const CopiedSeries& s : series) {
    if (s.info.outputEnd < s.info.outputStart) continue;
    if (!any || s.info.outputStart < span.first) span.first = s.info.outputStart;
    if (!any || s.info.outputEnd > span.last) span.last = s.info.outputEnd;
    any = true;
  }
  return span;
}


}  // namespace zota
