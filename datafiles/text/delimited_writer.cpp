// Laying out series as a text table. CSV fields that hold a comma, a quote or a line end
// are quoted with quotes doubled (RFC 4180); PRN names are always quoted, as its reader
// splits at blanks.
#include "datafiles/text/delimited_writer.h"

namespace zota {

const char* CopyDelimited::OptionName() {
  return kind_ == kCSV ? "CSV" : kind_ == kTab ? "TSD" : "PRN";
}

void CopyDelimited::AppendField(std::string& line, const std::string& text, bool first) {
  if (!first) line += kind_ == kCSV ? "," : kind_ == kTab ? "\t" : " ";
  bool quote = kind_ == kPRN;
  if (kind_ == kCSV) quote = text.find_first_of(",\"\r\n") != std::string::npos;
  if (kind_ == kTab) quote = text.find_first_of("\t\"\r\n") != std::string::npos;
  if (!quote) {
    line += text;
    return;
  }
  line += '"';
  for (char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

void CopyDelimited::WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) {
  const EntrySpan span = SpanOf(series);
  const DATEINFO& dates = series.front().info.dates;
  const bool withDates = layout.withDates != 0;
  std::string line, number, block;
  constexpr size_t kBlock = size_t(1) << 16;
  for (const std::string& header : headers_) Put(header + "\n");
  if (layout.organisation == 0) {
    bool first = true;
    if (withDates) {
      AppendField(line, dates.IsUndatedLike() && dates.panelForm == kPanelNone ? "Entry" : "Date",
                  true);
      first = false;
    }
    for (const CopiedSeries& s : series) {
      AppendField(line, s.variable.name[0] ? s.variable.name : s.info.name, first);
      first = false;
    }
    line += '\n';
    Put(line);
    for (int64_t entry = span.first; entry <= span.last; ++entry) {
      if (Excluded(entry)) continue;
      line.clear();
      first = true;
      if (withDates) {
        AppendField(line, DateLabel(dates, long(entry)), true);
        first = false;
      }
      for (const CopiedSeries& s : series) {
        number.clear();
        AppendNumber(number, ValueAt(s, entry));
        if (!first) line += kind_ == kCSV ? ',' : kind_ == kTab ? '\t' : ' ';
        line += number;
        first = false;
      }
      line += '\n';
      // Lines go out in blocks: a device call per line would cost more than the numbers.
      block += line;
      if (block.size() > kBlock) {
        Put(block);
        block.clear();
      }
    }
    Put(block);
    return;
  }
  if (withDates) {
    line.clear();
    AppendField(line, dates.IsUndatedLike() && dates.panelForm == kPanelNone ? "Entry" : "Date",
                true);
    for (int64_t entry = span.first; entry <= span.last; ++entry) {
      if (!Excluded(entry)) AppendField(line, DateLabel(dates, long(entry)), false);
    }
    line += '\n';
    Put(line);
  }
  for (const CopiedSeries& s : series) {
    line.clear();
    AppendField(line, s.variable.name[0] ? s.variable.name : s.info.name, true);
    for (int64_t entry = span.first; entry <= span.last; ++entry) {
      if (Excluded(entry)) continue;
      line += kind_ == kCSV ? ',' : kind_ == kTab ? '\t' : ' ';
      AppendNumber(line, ValueAt(s, entry));
    }
    line += '\n';
    Put(line);
  }
}

}  // namespace zota
