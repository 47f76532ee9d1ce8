/*
 * Turns a directory of series into the rows a list shows, and those rows into display fields or
 * copied text. DirectoryUpdate filters through DataDocFilter and sorts, returning indexes into the
 * directory's entries rather than copies, so the result must be rebuilt when entries move. Search
 * and the copy functions take that index list. RowFields is the common source of a row's text, and
 * its field order has to agree with ListHeader.
 */
#include "gui/data_windows/series_list.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "base/strings.h"
#include "base/types.h"

namespace zota {

namespace {

// toupper is undefined for negative values other than EOF, so each char passes through unsigned
// char first.
std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string FirstComment(const DATALISTELEMENT& e) { return e.commentCount >= 1 ? e.comments[0] : ""; }

std::string Frequency(const DATEINFO& dates) {
  char buffer[kDateTextSize + 1] = {};
  return dates.frequencyName(buffer, TRUE);
}

std::string DateText(const DATEINFO& dates, long entry) {
  char buffer[kDateTextSize + 1] = {};
  return dates.dateField(entry, buffer, TRUE);
}

// Relies on the dated calendar classes being numbered consecutively between these two constants.
bool Dated(uint16_t dateClass) { return dateClass >= kCalendarPerYear && dateClass <= kCalendarYearsPer; }

int YearOf(const DATEINFO& dates, long entry) {
  YMDINFO date;
  dates.EntryToDate(int32_t(entry), &date);
  return date.year;
}

// The entry of the last observation; panel calendars count by individual or by date.
long LastEntry(const DATALISTELEMENT& e) {
  const long last = long(e.count) - 1;
  // With blocks of 12 and 30 observations, last is 29: the individual form gives 29 % 12 + 1 = 6,
  // the position inside the block, and the intraday form 29 / 12 + 1 = 3, the block's number.
  if (e.dates.block > 0 && e.dates.panelForm == kPanelIndividuals) return last % e.dates.block + 1;
  if (e.dates.block > 0 && e.dates.panelForm == kPanelIntraday) return last / e.dates.block + 1;
  return last + 1;
}

}  // namespace

std::vector<std::string> CommentWords(const std::string& text) {
  std::vector<std::string> words;
  size_t k = 0;
  while (k < text.size()) {
    if (text[k] == ' ') {
      ++k;
      continue;
    }
    // A quote counts only at the start of a word, so don't stays one word.
    const char quote = (text[k] == '"' || text[k] == '\'') ? text[k] : '\0';
    const size_t from = quote != '\0' ? k + 1 : k;
    size_t end = text.find(quote != '\0' ? quote : ' ', from);
    // An unclosed quote or the last word runs to the end of the text. Empty quotes add no word.
    if (end == std::string::npos) end = text.size();
    if (end > from) words.push_back(text.substr(from, end - from));
    k = end + 1;
  }
  return words;
}

bool DataDocFilter(const DATAINDEXINFO& s, const std::vector<std::string>& words,
                   const DATALISTELEMENT& e) {
  if (s.nameRestriction && !CharStringMatchPattern(e.name, s.namePattern.c_str(), 0)) return false;
  if (s.commentRestriction) {
    const std::string comment = Upper(FirstComment(e));
    // With the comment restriction on but no words typed, no entry passes.
    if (comment.empty() || words.empty()) return false;
    // Each word must occur somewhere in the comment, in any order and regardless of case; part of
    // a longer word is enough.
    for (const std::string& w : words)
      if (comment.find(Upper(w)) == std::string::npos) return false;
  }
  if (s.frequencyRestriction &&
      (e.dates.dateClass != s.classWanted || e.dates.periods != s.periodsWanted))
    return false;
  // Passes series that begin in or before the limit year: with 1960, a start in 1960 stays and one
  // in 1961 drops out. Undated calendars skip both year tests.
  if (s.startRestriction && Dated(e.dates.dateClass) && YearOf(e.dates, 1) > s.startYearLimit) return false;
  // The count test comes first because LastEntry has no valid entry to give for an empty series;
  // such a series passes this restriction.
  if (s.endRestriction && Dated(e.dates.dateClass) && e.count > 0 &&
      YearOf(e.dates, LastEntry(e)) < s.endYearLimit)
    return false;
  return true;
}

std::vector<long> DirectoryUpdate(const DataDirectory& directory, const DATAINDEXINFO& s) {
  const bool filtering = s.Filtering();
  const std::vector<std::string> words = filtering ? CommentWords(s.commentText) : std::vector<std::string>();
  std::vector<long> rows;
  for (long i = 0; i < directory.Count(); ++i) {
    const DATALISTELEMENT& e = directory.entries[size_t(i)];
    if (e.Deleted() || (filtering && !DataDocFilter(s, words, e))) continue;
    rows.push_back(i);
  }
  const auto& list = directory.entries;
  // Compares bytes, so case matters. Search uses the same order for its halving and works only on
  // rows sorted this way.
  auto name = [&](long a, long b) { return std::strcmp(list[size_t(a)].name, list[size_t(b)].name) < 0; };
  switch (s.sortKey) {
    case DATAINDEXINFO::kSortName:
      std::stable_sort(rows.begin(), rows.end(), name);
      break;
    case DATAINDEXINFO::kSortFrequency:
      std::stable_sort(rows.begin(), rows.end(), [&](long a, long b) {
        const int c = Frequency(list[size_t(a)].dates).compare(Frequency(list[size_t(b)].dates));
        return c != 0 ? c < 0 : name(a, b);
      });
      break;
    case DATAINDEXINFO::kSortComments:
      // Rows with equal comments keep directory order, and rows without a comment come first.
      std::stable_sort(rows.begin(), rows.end(), [&](long a, long b) {
        return FirstComment(list[size_t(a)]) < FirstComment(list[size_t(b)]);
      });
      break;
    default:
      break;
  }
  return rows;
}

std::vector<std::string> RowFields(const DATALISTELEMENT& e) {
  std::string dates = "No Data";
  if (e.count > 0) {
    const std::string start = DateText(e.dates, 1);
    // A start date shorter than 8 characters gets a second blank before the end date.
    dates = start + (start.size() < 8 ? "  " : " ") + DateText(e.dates, long(e.count));
  }
  return {e.name, std::to_string(e.count), Frequency(e.dates), dates, FirstComment(e)};
}

std::string RowText(const DATALISTELEMENT& e) {
  std::string line;
  // The tab depends on the line already having text: empty later fields keep their column, but the
  // name must not be empty.
  for (const std::string& field : RowFields(e)) line += (line.empty() ? "" : "\t") + field;
  return line;
}

int TypeAhead::Keystroke(int key, bool sortedByName) {
  // The range check also keeps the argument of toupper valid. A blank returns 2, leaving that key
  // to the caller.
  if (!sortedByName || key == ' ' || !((key > 32 && key <= 126) || key == 8)) return 2;
  // Key 8 is backspace. It counts as taken even when nothing is typed, as does a character beyond
  // the length limit.
  if (key == 8) {
    if (!typed_.empty()) typed_.pop_back();
  } else if (typed_.size() < kMaxTyped) {
    typed_ += char(std::toupper(key));
  }
  return 0;
}

long TypeAhead::Search(const DataDirectory& directory, const std::vector<long>& rows) const {
  if (rows.empty()) return 0;
  auto below = [&](long row) {
    return std::strncmp(directory.entries[size_t(rows[size_t(row)])].name, typed_.c_str(),
                        typed_.size()) < 0;
  };
  // Also covers an empty typed text, since comparing zero characters never puts a name below it.
  if (!below(0)) return 0;
  long low = 0, high = long(rows.size()) - 1;  // below(low) holds
  if (below(high)) return high;
  // From here below(high) is false, and each step keeps both conditions until the two are
  // neighbours. For A, CPI, GDP, GNP and "G", low goes 0 to 1, high 3 to 2, and row 2 is returned.
  while (high - low > 1) {
    const long mid = (low + high) / 2;
    (below(mid) ? low : high) = mid;
  }
  return high;
}

long FindValue(const std::vector<std::vector<double>>& values, double wanted, double precision,
               long* entry) {
  const bool na = IsMissing(wanted);
  for (size_t row = 0; row < values.size(); ++row) {
    for (size_t k = 0; k < values[row].size(); ++k) {
      const double x = values[row][k];
      const bool match = na ? IsMissing(x)
                            : !IsMissing(x) && std::fabs(x - wanted) <= std::fabs(wanted) * precision;
      if (!match) continue;
      // Written only on a match; otherwise the caller's variable keeps its value.
      if (entry != nullptr) *entry = long(k);
      return long(row);
    }
  }
  return -1;
}

std::string CopyNames(const DataDirectory& directory, const std::vector<long>& rows) {
  std::string out;
  for (long i : rows) out += std::string(directory.entries[size_t(i)].name) + "\n";
  return out;
}

std::string CopyRows(const DataDirectory& directory, const std::vector<long>& rows) {
  // The header goes out even when there are no rows.
  std::string out = std::string(ListHeader()) + "\n";
  for (long i : rows) out += RowText(directory.entries[size_t(i)]) + "\n";
  return out;
}

}  // namespace zota
