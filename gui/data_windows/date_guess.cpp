#include "gui/data_windows/date_guess.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace zota {

SDATAINFO ScanDateTexts(const std::vector<std::string>& texts) {
  SDATAINFO info;
  info.dateStatistics = 1;
  for (const std::string& text : texts) {
    std::snprintf(token, sizeof token, "%s", text.c_str());
    TokenTypeStd(info);
  }
  return info;
}

std::string GuessDatePicture(const SDATAINFO& s) {
  if (s.parts[0].smallest < 0) return "";
  const int n = s.parts[1].smallest < 0 ? 1 : s.parts[2].smallest < 0 ? 2 : 3;
  auto mayBeMonth = [&](int f) { return s.parts[f].largest < 13; };
  auto mayBeDay = [&](int f) { return s.parts[f].largest < 32; };
  auto range = [&](int f) { return s.parts[f].largest - s.parts[f].smallest + 1; };
  auto changes = [&](int f) { return s.parts[f].changes; };
  // Fields that can only be a year, and of the rest those that can only be a day.
  int year = -1, day = -1;
  for (int f = 0; f < n; ++f) {
    if (mayBeMonth(f) || mayBeDay(f)) continue;
    if (year >= 0) return "";
    year = f;
  }
  for (int f = 0; f < n; ++f) {
    if (f == year || mayBeMonth(f)) continue;
    if (day >= 0) return "";
    day = f;
  }
  if (n == 1) return "y";
  const std::string sep(1, s.separator);
  if (n == 2) {
    if (year < 0) year = changes(0) < changes(1) ? 0 : 1;
    const int other = 1 - year;
    char letter = 'p';
    if (range(other) == 12) letter = 'm';
    else if (range(other) == 4 && std::tolower(static_cast<unsigned char>(s.separator)) != 'q')
      letter = 'q';
    const char first = year == 0 ? 'y' : letter, second = year == 0 ? letter : 'y';
    return std::string(1, first) + sep + second;
  }
  // Slowest first: fewer changes, then the smaller range; on a full tie field 2 before
  // field 1, and both before field 3.
  int order[3] = {0, 1, 2};
  auto tieRank = [](int f) { return f == 1 ? 0 : f == 0 ? 1 : 2; };
  std::sort(order, order + 3, [&](int a, int b) {
    if (changes(a) != changes(b)) return changes(a) < changes(b);
    if (range(a) != range(b)) return range(a) < range(b);
    return tieRank(a) < tieRank(b);
  });
  const bool yearKnown = year >= 0;
  if (!yearKnown) year = order[0];
  if (day < 0) {
    if (yearKnown && year == order[1]) {
      day = order[0];
    } else if (yearKnown && year == order[2]) {
      day = 2 - year;
      // A fastest year in the middle of the text leaves day and year on one field: no
      // picture rather than a wrong one.
      if (day == year) return "";
    } else {
      day = order[2];
    }
  }
  if (day == year) return "";
  std::string picture;
  for (int f = 0; f < 3; ++f) {
    if (f > 0) picture += sep;
    picture += f == year ? 'y' : f == day ? 'd' : 'm';
  }
  return picture;
}

}  // namespace zota
