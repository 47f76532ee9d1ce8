// Find, replace and go-to over a text document: the settings the find and replace boxes
// share, their two histories, and the searches themselves.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zota {

class SciTextDocument;

// The settings shared by every text window's find and replace.
struct SearchSettings {
  std::string find, replace;
  bool caseSensitive = false;
  bool regExp = false;
  bool verify = true;    // ask before each replacement
  bool global = true;    // replace in the whole text, else in the selection
  int direction = 1;     // 0 whole text, 1 from the selection on, 2 before the selection
};
SearchSettings& SharedSearch();

// Texts searched for or put in, newest first, each once, at most 255 characters.
class SearchHistory {
 public:
  void AddString(const char* text);
  // Entry index, newest first; false past the last.
  bool Entry(unsigned index, std::string& out) const;

 private:
  std::vector<std::string> records_;  // oldest first
};
SearchHistory& FindHistory();
SearchHistory& ReplaceHistory();

// The editing component's search flags for the settings; find and replace use the same.
int SearchFlags(const SearchSettings& settings);

// Selects the first match in the settings' direction; false, with the alert "Not found",
// when there is none.
bool FindText(SciTextDocument& doc, const SearchSettings& settings);
// The next match after (direction 2: before) the selection, without an alert.
bool FindNextText(SciTextDocument& doc, const SearchSettings& settings);

// The answers to "Replace?": 1 replace, 2 replace all, 0 skip, -1 cancel.
using ReplaceAsk = std::function<int()>;
// Replaces the matches in the settings' range as one "Replace" step; gives how many were
// replaced, -1 with the alert "Not found" when nothing matched.
long ReplaceText(SciTextDocument& doc, SearchSettings& settings, const ReplaceAsk& ask);

// The line a go-to value reaches: mode 1 relative to the current line, within
// [-current, count - 1 - current]; otherwise a line number within [1, count]. False when the
// value is out of range.
bool GotoTarget(int mode, long value, long current, long count, long& target);
// Moves the insertion point to the start of the value's line; false when out of range.
bool GotoLine(SciTextDocument& doc, int mode, long value);

}  // namespace zota
