// The main program's keys in the preferences file, and when they are read and written.
#include "instructions/dialogs/preference_keys.h"

#include <cstdlib>
#include <cstring>

#include "base/file_folders.h"
#include "base/preferences.h"
#include "language/code/interpreter_state.h"

namespace zota {

namespace {

// Ties stored preference keys to the variables that hold them, through rows of key, address,
// reader, writer and size that Fetch and Save walk. PreferencesFetchAll runs the tables before the
// lists, because SearchPathsIn seeds its list from SpecialPath, which the SEARCH row may just have
// filled. Writing back has two separate paths: EnvironmentOut for the histories and the
// environment table, ApplicationPreferencesOut for the application table, the search list and the
// file. The lists pass through fixed buffers in the shared state, so two list transfers must not
// overlap.
constexpr size_t kApplRows = 26;  // the application table's rows and its end

// The settings, the lists' reading buffers and the table bound to the calling thread's
// folders: one record, filled at start and changed on the main thread by the Preferences
// dialog.
struct PreferenceState {
  ShellSettings settings;
  char historySample[kHistoryItem] = {};
  char searchSample[kSearchPathRecord] = {};
  // Null until History makes the list on first use.
  EMemoryHandle* findStrings = nullptr;
  EMemoryHandle* replaceStrings = nullptr;
  // A writable copy of applConfig, refilled by BoundApplConfig at each call.
  APPLCONFIGINFO bound[kApplRows] = {};
};
// The tables below hold addresses inside this object, so it has to stay where it is for the whole
// run.
PreferenceState state;

// A text of at most size bytes into a std::string; a longer one is refused, never cut.
LOGICAL BoundedTextIn(const char* text, void* storage, short size) {
  // A text of exactly size bytes passes, since the string needs no room here for a terminator:
  // BATCH takes 12 characters, and 13 leave the old value.
  if (std::strlen(text) > size_t(size)) return FALSE;
  *static_cast<std::string*>(storage) = text;
  return TRUE;
}

// An integer kept only within [low, high]: a stored value outside it leaves the default.
template <int low, int high>
LOGICAL RangedIntegerIn(const char* text, void* storage, short) {
  long value = 0;
  // The range is tested while the value is still a long, before the cast to int could cut it. A
  // DISPLAYSIZE of 5 is below 6, so the default 11 stays.
  if (!PreferenceInteger(text, value) || value < low || value > high) return FALSE;
  *static_cast<int*>(storage) = int(value);
  return TRUE;
}

// Keys whose value another part reads from the store itself (the online key, the OECD
// folder): the row only names the key, so saving the table writes back what the store holds.
LOGICAL StoreHeldIn(const char*, void*, short) { return TRUE; }
// Here storage points to the key's own name, not to a variable. A key missing from the store gives
// an empty text.
int16_t StoreHeldOut(std::string& out, void* storage) {
  const std::optional<std::string> value = PreferenceGet(static_cast<const char*>(storage));
  out = value ? *value : std::string();
  return 0;
}

// Stands for "no upper limit" in RangedIntegerIn; 1073741824 still fits an int.
constexpr int kIntMax = 1 << 30;

// PATH and SEARCH have a null address here and must be reached through BoundApplConfig. In a
// BoundedTextIn row the last field is the longest text accepted. A new row also needs kApplRows
// raised, or the static_assert below stops the build.
const APPLCONFIGINFO applConfig[] = {
    {"ACCESSIBLE", &state.settings.accessible, IntegerIn, IntegerOut, 4},
    {"BATCH", &state.settings.batchExt, BoundedTextIn, TextOut, short(kBatchExtMax)},
    {"BUFFEROUT", &state.settings.bufferText, IntegerIn, IntegerOut, 4},
    {"KOVA", &state.settings.kovaPath, BoundedTextIn, TextOut, short(kPreferencePathMax)},
    {"CITIBASE", &state.settings.citiPrefix, BoundedTextIn, TextOut, short(kPreferencePathMax)},
    {"COLORIZEIN", &state.settings.colorizeIn, IntegerIn, IntegerOut, 4},
    {"COLORIZEOUT", &state.settings.colorizeOut, IntegerIn, IntegerOut, 4},
    {"COMMENTWIDTH", &state.settings.commentWidth, RangedIntegerIn<kCommentWidthMin, kCommentWidthMax>, IntegerOut, 4},
    {"DISPLAYSIZE", &state.settings.displaySize, RangedIntegerIn<kDisplaySizeMin, kDisplaySizeMax>, IntegerOut, 4},
    {"EDITFACE", &state.settings.editFace, BoundedTextIn, TextOut, short(kEditFaceMax)},
    {"EDITSIZE", &state.settings.editSize, RangedIntegerIn<1, 127>, IntegerOut, 4},
    {"FRED", const_cast<char*>("FRED"), StoreHeldIn, StoreHeldOut, 0},
    {"INDENT", &state.settings.indenting, RangedIntegerIn<kIndentMin, kIntMax>, IntegerOut, 4},
    {"LEXER", &state.settings.doLexer, IntegerIn, IntegerOut, 4},
    {"LIGHTMODE", &state.settings.lightMode, IntegerIn, IntegerOut, 4},
    {"LINENUMBERS", &state.settings.lineNumbersIn, IntegerIn, IntegerOut, 4},
    {"LINENUMBERSOUT", &state.settings.lineNumbersOut, IntegerIn, IntegerOut, 4},
    {"NEWWIND", &state.settings.startWithWindow, IntegerIn, IntegerOut, 4},
    {"NEWOUTPUT", &state.settings.startWithOutput, IntegerIn, IntegerOut, 4},
    {"ONEGRAPH", &state.settings.oneGraph, IntegerIn, IntegerOut, 4},
    {"PATH", nullptr, StringIn, StringOut, short(kPreferencePathMax + 1)},
    {"PROC", &ProcedureLibrary, BoundedTextIn, TextOut, short(kProcedureLibraryMax)},
    {"ZGFFORMAT", &state.settings.zgfFormat, IntegerIn, IntegerOut, 4},
    {"SEARCH", nullptr, StringIn, StringOut, short(kPreferencePathMax + 1)},
    {"SERIES", &state.settings.startWithList, IntegerIn, IntegerOut, 4},
    {"", nullptr, nullptr, nullptr, 0},
};

// No row here depends on the calling thread, so EnvConfig hands this table out without a bound
// copy.
const APPLCONFIGINFO envConfig[] = {
    {"DATAFORMAT", &state.settings.dataFormat, IntegerIn, IntegerOut, 4},
    {"GRAPHFORMAT", &state.settings.graphFormat, IntegerIn, IntegerOut, 4},
    {"OECDDIRECTORY", const_cast<char*>("OECDDIRECTORY"), StoreHeldIn, StoreHeldOut, 0},
    {"", nullptr, nullptr, nullptr, 0},
};

// The folders are the calling thread's, so the two rows that hold them are bound when read.
static_assert(std::size(applConfig) == kApplRows);

// The result is one shared buffer: a later call refills it with the folders of the thread that
// makes that call, so use the table before asking for it again.
const APPLCONFIGINFO* BoundApplConfig() {
  APPLCONFIGINFO* table = state.bound;
  std::memcpy(table, applConfig, sizeof applConfig);
  for (size_t i = 0; i < kApplRows; ++i) {
    APPLCONFIGINFO& row = table[i];
    if (std::strcmp(row.key, "PATH") == 0) row.storage = Folders().DefaultPath;
    if (std::strcmp(row.key, "SEARCH") == 0) row.storage = Folders().SpecialPath;
  }
  return table;
}

char* const historySample = state.historySample;
char* const searchSample = state.searchSample;

// The pointer comes by reference so that the new list is remembered in the state, and later calls
// return the same one.
EMemoryHandle* History(EMemoryHandle*& list) {
  if (list == nullptr) list = EMemoryHandle::CreateNew(kHistoryItem);
  return list;
}

// Builds a one-row table for the length of the call; sample is the buffer the items pass through.
void ListIn(const char* key, EMemoryHandle* list, char* sample, short size) {
  const APPLCONFIGINFO row{key, sample, StringIn, StringOut, size};
  EnumRead(&row, list);
}

void ListOut(const char* key, EMemoryHandle* list, char* sample, short size) {
  const APPLCONFIGINFO row{key, sample, StringIn, StringOut, size};
  EnumPut(&row, list);
}

// Makes the calling thread's list when it has none, so the callers below need no null test.
EMemoryHandle& SearchList() {
  if (Folders().SearchPaths == nullptr) Folders().SearchPaths = EMemoryHandle::CreateNew(kSearchPathRecord);
  return *Folders().SearchPaths;
}

}  // namespace

ShellSettings& TheShellSettings() { return state.settings; }
const APPLCONFIGINFO* ApplConfig() { return BoundApplConfig(); }
const APPLCONFIGINFO* EnvConfig() { return envConfig; }
EMemoryHandle* FindStrings() { return History(state.findStrings); }
EMemoryHandle* ReplaceStrings() { return History(state.replaceStrings); }

std::string UserProcedureFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored: "/data" gives "/data/zota/procedures", while "data" falls
  // through to HOME. With HOME missing or empty too, the result is an empty string.
  if (data != nullptr && data[0] == '/') return std::string(data) + "/zota/procedures";
  const char* home = std::getenv("HOME");
  return home != nullptr && home[0] != '\0' ? std::string(home) + "/.local/share/zota/procedures" : std::string();
}

void SearchPathsIn() {
  EMemoryHandle& list = SearchList();
  // Emptied first, so that reading again replaces the list instead of adding to it.
  list.Adjust(0);
  // The list starts as the one folder SpecialPath when the store holds none.
  std::memset(searchSample, 0, kSearchPathRecord);
  // Copying one byte less than the cleared buffer leaves a terminator even when the folder is too
  // long.
  std::strncpy(searchSample, Folders().SpecialPath, kSearchPathRecord - 1);
  ListIn("SEARCH", &list, searchSample, short(kSearchPathRecord));
  // Reading passes each item through SpecialPath: it ends holding the last one read.
  std::strncpy(Folders().SpecialPath, searchSample, sizeof Folders().SpecialPath - 1);
}

void SearchPathsOut() { ListOut("SEARCH", &SearchList(), searchSample, short(kSearchPathRecord)); }

void HistoriesIn() {
  historySample[0] = 0;
  // Read just into an empty list, so a second call does not repeat the items. The buffer is
  // cleared before both reads because they share it, and FIND's last item must not carry over into
  // REPLACE.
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
    // The size test leaves room for the terminator, which the + 1 copies; a folder too long leaves
    // SpecialPath empty.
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
  // SEARCH is both a table row, holding one folder, and this list. The list goes second so that
  // its entries are the last ones put under the key.
  SearchPathsOut();
  return PreferencesWrite();
}

// Leading blanks stay. "/a ;", CR LF, an empty line and "/b" give "/a" and "/b".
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
    // Steps over the LF of a CR LF pair, so that the pair counts as one line end.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return paths;
}

std::string SearchPathText(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) {
    // The separator goes before a path, not after it, so the text has no line end at its close.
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
  // The old list is gone from here on, even if some of the new paths are then refused.
  list.Adjust(0);
  bool all = true;
  char record[kSearchPathRecord];
  for (const std::string& path : paths) {
    // A path as long as the record is refused as well, since the terminator needs the last byte.
    if (path.size() >= sizeof record) {
      all = false;
      continue;
    }
    // The record is reused, so without clearing it the tail of a longer path would follow a
    // shorter one.
    std::memset(record, 0, sizeof record);
    std::memcpy(record, path.data(), path.size());
    list.AddOneStruct(record);
  }
  return all;
}

bool SetBatchExtension(std::string_view entered) {
  // The length is measured after the dot is dropped: ".lst" becomes "lst", "..lst" becomes ".lst",
  // and "." is refused as empty.
  if (!entered.empty() && entered.front() == '.') entered.remove_prefix(1);
  if (entered.empty() || entered.size() > kBatchExtMax) return false;
  state.settings.batchExt = std::string(entered);
  return true;
}

}  // namespace zota
