// Laying out series as a text table. CSV fields that hold a comma, a quote or a line end
// are quoted with quotes doubled (RFC 4180); PRN names are always quoted, as its reader
// splits at blanks.
#include "datafiles/text/delimited_writer.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>

#include "base/thread.h"
#include "datafiles/number_text.h"
#include "numerics/linalg/blas.h"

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

void CopyDelimited::AppendRow(std::string& out, const std::vector<CopiedSeries>& series,
                              int64_t entry, bool withDates) {
  const char separator = kind_ == kCSV ? ',' : kind_ == kTab ? '\t' : ' ';
  bool first = true;
  if (withDates) {
    AppendField(out, DateLabel(series.front().info.dates, long(entry)), true);
    first = false;
  }
  // Numbers written whole are gathered in a row of text appended at once: one append a
  // number costs more than the number's text.
  char row[1024];
  size_t used = 0;
  const bool plain = numberFormat.empty();
  for (const CopiedSeries& s : series) {
    if (used + kNumberTextSize + 2 > sizeof row || !plain) {
      out.append(row, used);
      used = 0;
    }
    if (!first) row[used++] = separator;
    first = false;
    if (plain) {
      used += NumberToText(ValueAt(s, entry), row + used);
    } else {
      out.append(row, used);
      used = 0;
      AppendNumber(out, ValueAt(s, entry));
    }
  }
  row[used++] = '\n';
  out.append(row, used);
}

// Rows are laid out in blocks, the blocks of a round on as many threads as the setting
// allows, and written in order: the file is the same whatever the count. On several
// threads, this one writes each round while the next is laid out.
void CopyDelimited::WriteRows(const std::vector<CopiedSeries>& series, int64_t first, int64_t last,
                              bool withDates) {
  constexpr int64_t kBlockRows = 8192;
  const unsigned threads = unsigned(std::max(1, blas::Threads()));
  std::vector<std::string> blocks[2] = {std::vector<std::string>(threads),
                                        std::vector<std::string>(threads)};
  // One thread: no worker, every block laid out here before the round is written.
  WorkerPool pool(threads > 1 ? threads : 0);
  size_t written = 0;  // blocks of the last round, waiting to be written
  for (int64_t start = first, round = 0;; ++round) {
    std::vector<std::pair<int64_t, int64_t>> ranges;
    while (ranges.size() < threads && start <= last) {
      const int64_t end = std::min(last, start + kBlockRows - 1);
      ranges.emplace_back(start, end);
      start = end + 1;
    }
    std::vector<std::string>& laying = blocks[round % 2];
    const std::vector<std::string>& done = blocks[(round + 1) % 2];
    // A block's failure is kept and raised on this thread once all are done.
    std::exception_ptr failure;
    std::mutex failureLock;
    auto lay = [&](unsigned k) {
      try {
        std::string& block = laying[k];
        block.clear();
        for (int64_t entry = ranges[k].first; entry <= ranges[k].second; ++entry) {
          if (!Excluded(entry)) AppendRow(block, series, entry, withDates);
        }
      } catch (...) {
        std::lock_guard<std::mutex> hold(failureLock);
        failure = std::current_exception();
      }
    };
    // The round's blocks are laid out on the pool while this thread writes the last's.
    for (unsigned k = 0; k < ranges.size(); ++k) pool.Start([&lay, k] { lay(k); });
    try {
      for (size_t k = 0; k < written; ++k) Put(done[k]);
    } catch (...) {
      pool.Wait();
      throw;
    }
    pool.Wait();
    if (failure) std::rethrow_exception(failure);
    if (ranges.empty()) break;
    written = ranges.size();
  }
}

void CopyDelimited::WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) {
  const EntrySpan span = SpanOf(series);
  const DATEINFO& dates = series.front().info.dates;
  const bool withDates = layout.withDates != 0;
  std::string line;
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
    WriteRows(series, span.first, span.last, withDates);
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
