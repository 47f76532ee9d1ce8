// Settings tables, list values and the recent items over the preferences store.
#include "base/prefers.h"

#include <cstring>
#include <optional>

#include "base/preferences.h"

namespace zota {

namespace {

// Moves settings between variables and the shared preferences store, one text per key. Fetch and
// Save walk a table whose records supply the storage, reader and writer; EnumRead and EnumPut do
// the same for lists under numbered keys. The Environment functions map the recent lists to keys
// counted from 1. Only PutDefaults writes the file; the other savers change the store in memory.
constexpr const char* kFileKey = "MRU";
constexpr const char* kFolderKey = "MRUDIR";

std::string Numbered(long n, const char* key) { return std::to_string(n) + "_" + key; }

// "<type>,<path>" with a type that is a number and a path that is not empty.
bool ParseRecent(const std::string& value, FILEFTYPE& type, std::string& path) {
  // Splits at the first comma, so a path may hold commas itself: "3,/data/a,b" gives type 3 and
  // path "/data/a,b".
  const size_t comma = value.find(',');
  if (comma == std::string::npos) return false;
  long code;
  if (!PreferenceInteger(std::string_view(value).substr(0, comma), code) || code < -32768 || code > 32767) {
    return false;
  }
  path = value.substr(comma + 1);
  const size_t end = path.find_first_of("\r\n");
  if (end != std::string::npos) path.resize(end);
  if (path.empty()) return false;
  type = FILEFTYPE(int(code));
  return true;
}

// Compares first, so that storing an equal value does not count as a change; neither does a value
// the store refuses.
void Store(const std::string& key, const std::string& value, bool& changed) {
  const std::optional<std::string> old = PreferenceGet(key);
  if (old && *old == value) return;
  if (PreferenceSet(key, value)) changed = true;
}

}  // namespace

LOGICAL IntegerIn(const char* text, void* storage, short size) {
  long value;
  if (text == nullptr || !PreferenceInteger(text, value)) return FALSE;
  switch (size) {
    case 2:
      if (value < -32768 || value > 32767) return FALSE;
      *static_cast<int16_t*>(storage) = int16_t(value);
      return TRUE;
    case 8: *static_cast<int64_t*>(storage) = value; return TRUE;
    // Sizes other than 2 and 8 are treated as four bytes, so the storage must have room for them.
    // The range is checked before the cast: 70000 is taken here but refused for size 2.
    default:
      if (value < INT32_MIN || value > INT32_MAX) return FALSE;
      *static_cast<int32_t*>(storage) = int32_t(value);
      return TRUE;
  }
}

LOGICAL RealIn(const char* text, void* storage, short) {
  double value;
  if (text == nullptr || !PreferenceReal(text, value)) return FALSE;
  *static_cast<double*>(storage) = value;
  return TRUE;
}

LOGICAL StringIn(const char* text, void* storage, short size) {
  if (text == nullptr || text[0] == '\0') return FALSE;
  // The closing zero needs a byte too: a size of 8 takes at most 7 characters.
  const size_t length = std::strlen(text);
  // A cut value would be another value (a path naming another file): keep the old one.
  if (size <= 0 || length >= size_t(size)) return FALSE;
  std::memcpy(storage, text, length + 1);
  return TRUE;
}

LOGICAL TextIn(const char* text, void* storage, short) {
  if (text == nullptr || text[0] == '\0') return FALSE;
  *static_cast<std::string*>(storage) = text;
  return TRUE;
}

int16_t IntegerOut(std::string& out, void* storage) {
  // A writer is not told the size and this one reads four bytes, so it suits only int storage.
  out = std::to_string(*static_cast<int32_t*>(storage));
  return 0;
}

int16_t RealOut(std::string& out, void* storage) {
  out = PreferenceRealText(*static_cast<double*>(storage));
  return 0;
}

int16_t StringOut(std::string& out, void* storage) {
  out = static_cast<const char*>(storage);
  return 0;
}

int16_t TextOut(std::string& out, void* storage) {
  out = *static_cast<std::string*>(storage);
  return 0;
}

void Fetch(const APPLCONFIGINFO* table) {
  for (const APPLCONFIGINFO* r = table; r != nullptr && r->key != nullptr && r->key[0] != '\0'; ++r) {
    if (const std::optional<std::string> value = PreferenceGet(r->key)) {
      r->reader(value->c_str(), r->storage, r->size);
    }
  }
}

void Save(const APPLCONFIGINFO* table) {
  for (const APPLCONFIGINFO* r = table; r != nullptr && r->key != nullptr && r->key[0] != '\0'; ++r) {
    int16_t again;
    do {
      std::string value;
      // A writer that asks to be called again gets an empty string each time; the store replaces
      // the value under the key, so the last text stays.
      again = r->writer(value, r->storage);
      PreferenceSet(r->key, value);
    } while (again != 0);
  }
}

void EnumRead(const APPLCONFIGINFO* record, EMemoryHandle* list) {
  const std::string key = record->key;
  long count = 1;
  std::string first = key;
  if (const std::optional<std::string> n = PreferenceGet("n_" + key)) {
    // An unreadable count is taken as 0, which gives the default and not the plain key's value.
    if (!PreferenceInteger(*n, count)) count = 0;
    if (count <= 0) {
      if (list->count == 0) list->AddOneStruct(record->storage);
      return;
    }
    first = Numbered(0, key.c_str());
  }
  for (long i = 0; i < count; ++i) {
    const std::optional<std::string> value = PreferenceGet(i == 0 ? first : Numbered(i, key.c_str()));
    // With a count of 3 but no "2_<key>", the list gets the two items before it.
    if (!value) break;
    if (record->reader(value->c_str(), record->storage, record->size)) list->AddOneStruct(record->storage);
  }
  // Still empty here means no reader accepted a text, and a refusing reader leaves the storage
  // alone, so it still holds the default.
  if (list->count == 0) list->AddOneStruct(record->storage);
}

void EnumPut(const APPLCONFIGINFO* record, EMemoryHandle* list) {
  const std::string key = record->key;
  for (long i = 0; i < long(list->count); ++i) {
    std::string value;
    record->writer(value, list->Address(i));
    // Keeps the plain key equal to item 0, the value EnumRead takes when there is no count.
    if (i == 0) PreferenceSet(key, value);
    PreferenceSet(Numbered(i, key.c_str()), value);
  }
  // The count hides leftovers: after a list shrinks from 3 items to 2, "2_<key>" remains but
  // EnumRead stops before it.
  PreferenceSet("n_" + key, std::to_string(list->count));
}

void EnvironmentFetch(RecentLists& lists) {
  // Positions advance only on valid entries, so gaps close: with only MRU1 and MRU3 usable, they
  // land at 0 and 1.
  short files = 0, folders = 0;
  for (int n = 1; n <= kRecentItems; ++n) {
    FILEFTYPE type;
    std::string path;
    const std::optional<std::string> file = PreferenceGet(kFileKey + std::to_string(n));
    if (file && ParseRecent(*file, type, path)) lists.MRUInsertFile(path.c_str(), type, files++);
    const std::optional<std::string> folder = PreferenceGet(kFolderKey + std::to_string(n));
    if (folder && ParseRecent(*folder, type, path)) lists.MRUInsertDirectory(path.c_str(), folders++);
  }
  // Inserting at a given position announces nothing, so each list is announced once, when
  // complete.
  lists.FilesChanged();
  lists.DirectoriesChanged();
}

LOGICAL EnvironmentSave(const RecentLists& lists) {
  bool changed = false;
  int n = 0;
  for (const RECENTFILE& entry : lists.Files()) {
    if (++n > kRecentItems) break;
    Store(kFileKey + std::to_string(n), std::to_string(int(entry.type)) + "," + entry.path, changed);
  }
  n = 0;
  for (const std::string& folder : lists.Directories()) {
    if (++n > kRecentItems) break;
    Store(kFolderKey + std::to_string(n), "0," + folder, changed);
  }
  return changed ? TRUE : FALSE;
}

void EPrefers::PutDefaults() {
  Save(applConfig);
  // Runs before the write so that what it puts in the store reaches the file too.
  OtherPreferencesOut();
  PreferencesWrite();
}

}  // namespace zota
