/*
 * Finds a text or pattern in the files of a folder, reading them as bytes and testing line by
 * line. ExampleMatcher::Compile must run first, since Find works from the state it leaves;
 * ExampleFileList then gathers the paths, and SearchExampleFile reads one path at a time and
 * appends a record for a line in which Find reports a column. Columns count bytes from 1, which
 * leaves 0 free to mean no match.
 */
#include "gui/shell/examples/example_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/framework/gui_application.h"

namespace zota {

namespace {

constexpr size_t kBlockSize = 4096;
constexpr int64_t kContextBefore = 40;
constexpr size_t kContextLength = 79;

// Maps byte for byte, so a column found in the upper-cased copy holds for the original line too.
// The cast matters: toupper is undefined for the negative values a plain char can have.
std::string Upper(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void CollectFiles(const std::string& folder, const ExampleSearchSettings& settings, std::vector<std::string>& out) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    const std::string path = folder + "/" + name;
    // stat follows links, so a link to a folder counts as a folder. Folders never reach the
    // extension test: without subDirs one named data.txt is passed over.
    if (IsDirectory(path)) {
      if (settings.subDirs) CollectFiles(path, settings, out);
    } else if (ExampleFileMatches(name, settings)) {
      out.push_back(path);
    }
  }
  closedir(dir);
}

}  // namespace

ExampleSearchSettings& ExampleSettings() { return SessionRecord<ExampleSearchSettings>(); }

// Grouping is escaped in the editor's syntax and bare in ECMAScript, so the two swap: \(a|b\)?
// becomes (a\|b)\?, where | and ? are literal. \<cat\> becomes \bcat\b.
std::string TranslatePattern(const std::string& pattern) {
  std::string out;
  bool inClass = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (inClass) {
      // A backslash is an ordinary character inside a class here, but an escape in ECMAScript, so
      // [\d] becomes [\\d]: a backslash or a d.
      if (c == '\\') out += "\\\\";
      else out += c;
      if (c == ']') inClass = false;
      continue;
    }
    // Both characters are consumed together, so \[ does not open a class. A lone backslash at the
    // end falls to the default case and Compile then reports the pattern as bad.
    if (c == '\\' && i + 1 < pattern.size()) {
      const char next = pattern[++i];
      if (next == '(' || next == ')') out += next;
      else if (next == '<' || next == '>') out += "\\b";
      else if (std::isalnum(static_cast<unsigned char>(next))) out += std::string("\\") + next;
      else out += std::string("\\") + next;
      continue;
    }
    switch (c) {
      case '(': case ')': case '|': case '{': case '}': case '?':
        out += '\\';
        out += c;
        break;
      case '[':
        inClass = true;
        out += c;
        // A ']' right after '[' or '[^' belongs to the class.
        if (i + 1 < pattern.size() && pattern[i + 1] == '^') out += pattern[++i];
        // Unescaped, this ']' would close the class at once: []a] becomes [\]a].
        if (i + 1 < pattern.size() && pattern[i + 1] == ']') {
          out += "\\]";
          ++i;
        }
        break;
      default: out += c;
    }
  }
  return out;
}

bool ExampleMatcher::Compile(const ExampleSearchSettings& settings, std::string& why) {
  regex_ = settings.useRegExp;
  caseSensitive_ = settings.caseSensitive;
  text_ = caseSensitive_ ? settings.searchText : Upper(settings.searchText);
  if (!regex_) return true;
  try {
    auto flags = std::regex::ECMAScript;
    if (!caseSensitive_) flags |= std::regex::icase;
    pattern_ = std::regex(TranslatePattern(settings.searchText), flags);
  } catch (const std::regex_error& e) {
    why = e.what();
    return false;
  }
  return true;
}

int64_t ExampleMatcher::Find(const std::string& line) const {
  if (regex_) {
    std::smatch match;
    if (!std::regex_search(line, match, pattern_)) return 0;
    return int64_t(match.position(0)) + 1;
  }
  if (line.empty()) return 0;
  const size_t at = caseSensitive_ ? line.find(text_) : Upper(line).find(text_);
  return at == std::string::npos ? 0 : int64_t(at) + 1;
}

bool ExampleFileMatches(const char* name, const ExampleSearchSettings& settings) {
  const char* dot = std::strrchr(name, '.');
  const std::string extension = Upper(dot != nullptr ? dot + 1 : "");
  return (settings.searchZPF && extension == "ZPF") || (settings.searchPRG && extension == "PRG") ||
         (settings.searchSRC && extension == "SRC") || (settings.searchTXT && extension == "TXT");
}

std::vector<std::string> ExampleFileList(const std::string& folder, const ExampleSearchSettings& settings) {
  std::vector<std::string> out;
  CollectFiles(folder, settings, out);
  return out;
}

std::string ExampleContext(const std::string& line, int64_t column) {
  // Column 60 starts the text at offset 19, which puts the match 40 characters in; up to column 41
  // the text starts at the line's beginning.
  const size_t start = column - 1 > kContextBefore ? size_t(column - 1 - kContextBefore) : 0;
  std::string text = line.substr(std::min(start, line.size()), kContextLength);
  for (char& c : text)
    if (c == '\t') c = ' ';
  return text;
}

bool SearchExampleFile(const std::string& path, const ExampleMatcher& matcher, std::vector<ExampleMatch>& out) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  char resolved[PATH_MAX];
  const std::string full = realpath(path.c_str(), resolved) != nullptr ? resolved : path;
  const size_t slash = full.rfind('/');
  const std::string directory = slash == std::string::npos ? std::string() : full.substr(0, slash);
  const std::string name = slash == std::string::npos ? full : full.substr(slash + 1);

  std::string line;
  int64_t number = 0;
  char partner = 0;  // the other half of a two-character line end just begun
  const auto test = [&] {
    ++number;
    // Only the first match in a line is recorded, but the number advances for every line.
    if (const int64_t column = matcher.Find(line)) {
      out.push_back({directory, name, ExampleContext(line, column), number, column});
    }
    line.clear();
  };
  char block[kBlockSize];
  size_t got = 0;
  bool pending = false;  // characters (or nothing) since the last line end
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
    for (size_t i = 0; i < got; ++i) {
      const char c = block[i];
      // partner outlives the block loop, so a CR LF split across two blocks still ends one line.
      // LF LF is no pair and ends two.
      if (partner != 0) {
        const bool pair = c == partner;
        partner = 0;
        if (pair) continue;
      }
      if (c == '\r' || c == '\n') {
        test();
        pending = false;
        partner = c == '\r' ? '\n' : '\r';
        continue;
      }
      line += c;
      pending = true;
    }
  }
  // A last line without a line end is still tested; a file that ends in one gets no extra empty
  // line.
  if (pending) test();
  std::fclose(file);
  return true;
}

}  // namespace zota
