// Searching the program, procedure and text files of a folder for a text or a pattern, line
// by line: the settings (kept for the program run), the pattern in its own syntax, the file
// list and the match records. Qt-free, so the search is tested on its own.
#pragma once

#include <cstdint>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace zota {

struct ExampleSearchSettings {
  std::string searchText;
  std::string searchDir;  // empty: the shipped examples, else the procedure search list's first
  // Programs and the procedures they call.
  bool searchZPF = true;
  bool searchSRC = true;
  bool searchPRG = false;
  bool searchTXT = false;
  bool subDirs = false;
  bool caseSensitive = false;
  bool useRegExp = false;
};
// The settings of this program run.
ExampleSearchSettings& ExampleSettings();

struct ExampleMatch {
  std::string directory;  // absolute, links resolved
  std::string fileName;
  std::string display;    // the context of the match, tabs shown as blanks
  int64_t line = 0;       // from 1
  int64_t column = 0;     // from 1
};

// The pattern syntax of the editor's searches (\( \) groups, \< \> word edges, \1..\9, [..],
// . * + ^ $; other characters stand for themselves) in the library's syntax.
std::string TranslatePattern(const std::string& pattern);

// One search: compiled once, then run over every line.
class ExampleMatcher {
 public:
  // False, with the reason in why, when the pattern does not compile.
  bool Compile(const ExampleSearchSettings& settings, std::string& why);
  // The column (from 1) of the first match in the line, or 0.
  int64_t Find(const std::string& line) const;

 private:
  bool regex_ = false;
  bool caseSensitive_ = false;
  std::string text_;  // upper-cased when the case does not count
  std::regex pattern_;
};

// Whether a file name has one of the extensions the settings include (any case).
bool ExampleFileMatches(const char* name, const ExampleSearchSettings& settings);
// The matching files of the folder in directory order, subfolders searched where met.
std::vector<std::string> ExampleFileList(const std::string& folder, const ExampleSearchSettings& settings);
// The display text of a match at column in line: from 40 characters before it, at most 79.
std::string ExampleContext(const std::string& line, int64_t column);
// Every matching line of one file, appended to out. CR, LF, CR LF and LF CR each end one
// line; every physical line counts, however long. False when the file cannot be read.
bool SearchExampleFile(const std::string& path, const ExampleMatcher& matcher, std::vector<ExampleMatch>& out);

}  // namespace zota
