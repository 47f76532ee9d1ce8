// The main program's keys in the preferences file, and when they are read and written.
#include "instructions/dialogs/preference_keys.h"

#include <cstdlib>
#include <cstring>

#include "base/file_folders.h"
#include "base/preferences.h"
#include "language/code/interpreter_state.h"

namespace zota {

namespace {

ShellSettings settings;

// A text of at most size bytes into a std::string; a longer one is refused, never cut.
LOGICAL BoundedTextIn(const char* text, void* storage, short size) {
  if (std::strlen(text) > size_t(size)) return FALSE;
  *static_cast<std::string*>(storage) = text;
  return TRUE;
}

// An integer kept only within [low, high]: a stored value outside it leaves the default.
template <int low, int high>
LOGICAL RangedIntegerIn(const char* text, void* storage, short) {
  long value = 0;
  if (!PreferenceInteger(text, value) || value < low || value > high) return FALSE;
  *static_cast<int*>(storage) = int(value);
  return TRUE;
}

// Keys whose value another part reads from the store itself (the online key, the OECD
// folder): the row only names the key, so saving the table writes back what the store holds.
LOGICAL StoreHeldIn(const char*, void*, short) { return TRUE; }
int16_t StoreHeldOut(std::string& out, void* storage) {
  const std::optional<std::string> value = PreferenceGet(static_cast<const char*>(storage));
  out = value ? *value : std::string();
  return 0;
}

constexpr int kIntMax = 1 << 30;

const APPLCONFIGINFO applConfig[] = {
    {"ACCESSIBLE", &settings.accessible, IntegerIn, IntegerOut, 4},
    {"BATCH", &settings.batchExt, BoundedTextIn, TextOut, short(kBatchExtMax)},
    {"BUFFEROUT", &settings.bufferText, IntegerIn, IntegerOut, 4},
    {"KOVA", &settings.kovaPath, BoundedTextIn, TextOut, short(kPreferencePathMax)},
    {"CITIBASE", &settings.citiPrefix, BoundedTextIn, TextOut, short(kPreferencePathMax)},
    {"COLORIZEIN", &settings.colorizeIn, IntegerIn, IntegerOut, 4},
    {"COLORIZEOUT", &settings.colorizeOut, IntegerIn, IntegerOut, 4},
    {"COMMENTWIDTH", &settings.commentWidth, RangedIntegerIn<kCommentWidthMin, kCommentWidthMax>, IntegerOut, 4},
    {"DISPLAYSIZE", &settings.displaySize, RangedIntegerIn<kDisplaySizeMin, kDisplaySizeMax>, IntegerOut, 4},
    {"EDITFACE", &settings.editFace, BoundedTextIn, TextOut, short(kEditFaceMax)},
    {"EDITSIZE", &settings.editSize, RangedIntegerIn<1, 127>, IntegerOut, 4},
    {"FRED", const_cast<char*>("FRED"), StoreHeldIn, StoreHeldOut, 0},
    {"INDENT", &settings.indenting, RangedIntegerIn<kIndentMin, kIntMax>, IntegerOut, 4},
    {"LEXER", &settings.doLexer, IntegerIn, IntegerOut, 4},
    {"LIGHTMODE", &settings.lightMode, IntegerIn, IntegerOut, 4},
    {"LINENUMBERS", &settings.lineNumbersIn, IntegerIn, IntegerOut, 4},
    {"LINENUMBERSOUT", &settings.lineNumbersOut, IntegerIn, IntegerOut, 4},
    {"NEWWIND", &settings.startWithWindow, IntegerIn, IntegerOut, 4},
    {"NEWOUTPUT", &settings.startWithOutput, IntegerIn, IntegerOut, 4},
    {"ONEGRAPH", &settings.oneGraph, IntegerIn, IntegerOut, 4},
    {"PATH", nullptr, StringIn, StringOut, short(kPreferencePathMax + 1)},
    {"PROC", &ProcedureLibrary, BoundedTextIn, TextOut, short(kProcedureLibraryMax)},
    {"ZGFFORMAT", &settings.zgfFormat, IntegerIn, IntegerOut, 4},
    {"SEARCH", nullptr, StringIn, StringOut, short(kPreferencePathMax + 1)},
    {"SERIES", &settings.startWithList, IntegerIn, IntegerOut, 4},
    {"", nullptr, nullptr, nullptr, 0},
};

const APPLCONFIGINFO envConfig[] = {
    {"DATAFORMAT", &settings.dataFormat, IntegerIn, IntegerOut, 4},
    {"GRAPHFORMAT", &settings.graphFormat, IntegerIn, IntegerOut, 4},
    {"OECDDIRECTORY", const_cast<char*>("OECDDIRECTORY"), StoreHeldIn, StoreHeldOut, 0},
    {"", nullptr, nullptr, nullptr, 0},
};

// The folders are the calling thread's, so the two rows that hold them are bound when read.
const APPLCONFIGINFO* BoundApplConfig() {
  static APPLCONFIGINFO table[std::size(applConfig)];
  std::memcpy(table, applConfig, sizeof applConfig);
  for (APPLCONFIGINFO& row : table) {
    if (std::strcmp(row.key, "PATH") == 0) row.storage = Folders().DefaultPath;
    if (std::strcmp(row.key, "SEARCH") == 0) row.storage = Folders().SpecialPath;
  }
  return table;
}

char historySample[kHistoryItem];
char searchSample[kSearchPathRecord];

EMemoryHandle* History(EMemoryHandle*& list) {
  if (list == nullptr) list = EMemoryHandle::CreateNew(kHistoryItem);
  return list;
}
EMemoryHandle* findStrings = nullptr;
EMemoryHandle* replaceStrings = nullptr;

void ListIn(const char* key, EMemoryHandle* list, char* sample, short size) {
  const APPLCONFIGINFO row{key, sample, StringIn, StringOut, size};
  EnumRead(&row, list);
}

void ListOut(const char* key, EMemoryHandle* list, char* sample, short size) {
  const APPLCONFIGINFO row{key, sample, StringIn, StringOut, size};
  EnumPut(&row, list);
}

EMemoryHandle& SearchList() {
  if (Folders().SearchPaths == nullptr) Folders().SearchPaths = EMemoryHandle::CreateNew(kSearchPathRecord);
  return *Folders().SearchPaths;
}

}  // namespace

ShellSettings& TheShellSettings() { return settings; }
const APPLCONFIGINFO* ApplConfig() { return BoundApplConfig(); }
const APPLCONFIGINFO* EnvConfig() { return envConfig; }
EMemoryHandle* FindStrings() { return History(findStrings); }
EMemoryHandle* ReplaceStrings() { return History(replaceStrings); }

std::string UserProcedureFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return std::string(data) + "/zota/procedures";
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] != '\0' ? std::string(home) + "/.local/share/zota/procedures" : std::string();
}

void SearchPathsIn() {
  EMemoryHandle& list = SearchList();
  list.Adjust(0);
  // The list starts as the one folder SpecialPath when the store holds none.
  std::memset(searchSample, 0, sizeof searchSample);
  std::strncpy(searchSample, Folders().SpecialPath, sizeof searchSample - 1);
  ListIn("SEARCH", &list, searchSample, short(kSearchPathRecord));
  // Reading passes each item through SpecialPath: it ends holding the last one read.
  std::strncpy(Folders().SpecialPath, searchSample, sizeof Folders().SpecialPath - 1);
}

void SearchPathsOut() { ListOut("SEARCH", &SearchList(), searchSample, short(kSearchPathRecord)); }

void HistoriesIn() {
  historySample[0] = 0;
  if (FindStrings()->count == 0) ListIn("FIND", FindStrings(), historySample, short(kHistoryItem));
  historySample[0] = 0;
  if (ReplaceStrings()->count == 0) ListIn("REPLACE", ReplaceStrings(), historySample, short(kHistoryItem));
}

void HistoriesOut() {
  ListOut("FIND", FindStrings(), historySample, short(kHistoryItem));
  ListOut("REPLACE", ReplaceStrings(), historySample, short(kHistoryItem));
}

void PreferencesFetchAll() {
  if (Folders().SpecialPath[0] == '\0') {
    const std::string user = UserProcedureFolder();
    if (user.size() < sizeof Folders().SpecialPath) std::memcpy(Folders().SpecialPath, user.c_str(), user.size() + 1);
  }
  SearchList();
  Fetch(ApplConfig());
  Fetch(EnvConfig());
  HistoriesIn();
  SearchPathsIn();
}

void EnvironmentOut() {
  HistoriesOut();
  Save(EnvConfig());
}

bool ApplicationPreferencesOut() {
  Save(ApplConfig());
  SearchPathsOut();
  return PreferencesWrite();
}

std::vector<std::string> ParseSearchPathText(std::string_view text) {
  std::vector<std::string> paths;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    while (!line.empty() && std::strchr(" \t;", line.back()) != nullptr) line.remove_suffix(1);
    if (!line.empty()) paths.emplace_back(line);
    if (end == text.size()) break;
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return paths;
}

std::string SearchPathText(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) {
    if (!text.empty()) text += '\n';
    text += path;
  }
  return text;
}

std::vector<std::string> SearchPathList() {
  std::vector<std::string> paths;
  const EMemoryHandle& list = SearchList();
  for (long i = 0; i < long(list.count); ++i)
    paths.emplace_back(static_cast<const char*>(list.Address(i)), strnlen(static_cast<const char*>(list.Address(i)), kSearchPathRecord));
  return paths;
}

bool SetSearchPathList(const std::vector<std::string>& paths) {
  EMemoryHandle& list = SearchList();
  list.Adjust(0);
  bool all = true;
  char record[kSearchPathRecord];
  for (const std::string& path : paths) {
    if (path.size() >= sizeof record) {
      all = false;
      continue;
    }
    std::memset(record, 0, sizeof record);
    std::memcpy(record, path.data(), path.size());
    list.AddOneStruct(record);
  }
  return all;
}

bool SetBatchExtension(std::string_view entered) {
  if (!entered.empty() && entered.front() == '.') entered.remove_prefix(1);
  if (entered.empty() || entered.size() > kBatchExtMax) return false;
  settings.batchExt = std::string(entered);
  return true;
}

}  // namespace zota
