// The preferences file and the program's one store of it (see preferences.h).
#include "base/preferences.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/internet.h"
#include "platform/safe_write.h"

namespace zota {

namespace {

bool HoldsLineEnd(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string PreferencesPath() {
  // A relative XDG folder is ignored, as the base-directory rules ask: it would name a
  // different file in every working folder.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config != nullptr && config[0] == '/') {
    folder = config;
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    folder = home + "/.config";
  }
  return folder + "/zota/zotapro.conf";
}

bool PreferenceFile::Read(const std::string& path) {
  lines_.clear();
  // Opened without waiting and checked before a byte is read: a FIFO in the file's place
  // would hold the program at start for a writer, and a device would never end.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return true;
    FileSetError(errno);
    return false;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    std::snprintf(FileErrorMsg, sizeof FileErrorMsg, "not a regular file");
    return false;
  }
  // A few kilobytes of KEY=value lines in practice; a huge (or sparse) file would be read
  // whole into memory before the first line is looked at.
  if (info.st_size > off_t(kMaxFileBytes)) {
    ::close(fd);
    std::snprintf(FileErrorMsg, sizeof FileErrorMsg, "larger than %zu MB", kMaxFileBytes >> 20);
    return false;
  }
  FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    FileSetError(errno);
    ::close(fd);
    return false;
  }
  std::string text;
  char block[8192];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0 && text.size() <= kMaxFileBytes) text.append(block, got);
  const bool failed = std::ferror(file) != 0;
  const int code = errno;
  std::fclose(file);
  if (failed) {
    FileSetError(code);
    return false;
  }
  // It grew past the bound while it was read.
  if (text.size() > kMaxFileBytes) {
    std::snprintf(FileErrorMsg, sizeof FileErrorMsg, "larger than %zu MB", kMaxFileBytes >> 20);
    return false;
  }
  Parse(text);
  return true;
}

bool PreferenceFile::Write(const std::string& path) const {
  const std::string folder = FolderOf(path);
  if (!folder.empty() && !FolderMake(folder, 0700)) return false;
  const std::string text = Text();
  return SafeWriteFile(path.c_str(), text.data(), text.size(), true);
}

std::string PreferenceFile::Text() const {
  std::string text;
  for (const Line& line : lines_) {
    if (!line.key.empty()) text += line.key + '=';
    text += line.value;
    text += '\n';
  }
  return text;
}

void PreferenceFile::Parse(std::string_view text) {
  lines_.clear();
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t equals = line.find('=');
    if (equals == 0 || equals == std::string_view::npos) {
      lines_.push_back({std::string(), std::string(line)});
      continue;
    }
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    if (!Set(key, value)) lines_.push_back({std::string(), std::string(line)});
  }
}

const std::string* PreferenceFile::Find(std::string_view key) const {
  if (key.empty()) return nullptr;
  for (const Line& line : lines_)
    if (line.key == key) return &line.value;
  return nullptr;
}

bool PreferenceFile::Set(std::string_view key, std::string_view value) {
  if (key.empty() || key.find('=') != std::string_view::npos || HoldsLineEnd(key) || HoldsLineEnd(value))
    return false;
  for (Line& line : lines_) {
    if (line.key == key) {
      line.value.assign(value);
      return true;
    }
  }
  lines_.push_back({std::string(key), std::string(value)});
  return true;
}

bool PreferenceFile::Remove(std::string_view key) {
  for (auto line = lines_.begin(); line != lines_.end(); ++line) {
    if (!key.empty() && line->key == key) {
      lines_.erase(line);
      return true;
    }
  }
  return false;
}

std::vector<std::string> PreferenceFile::Keys() const {
  std::vector<std::string> keys;
  for (const Line& line : lines_)
    if (!line.key.empty()) keys.push_back(line.key);
  return keys;
}

namespace {

// The whole text, blanks around it allowed, as one number of type T.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  T value{};
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || failure != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

}  // namespace

bool PreferenceInteger(std::string_view text, long& out) { return ParseNumber(text, out); }
bool PreferenceReal(std::string_view text, double& out) { return ParseNumber(text, out); }

std::string PreferenceRealText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

namespace {

// The program's store: the desktop program's main thread and the interpreter both read it.
struct SharedStore {
  std::mutex lock;
  PreferenceFile file;
  bool loaded = false;
};

SharedStore& Shared() {
  static SharedStore store;
  return store;
}

// With the store's lock held.
void LoadOnce(SharedStore& store) {
  if (store.loaded) return;
  store.loaded = true;
  const std::string path = PreferencesPath();
  // The program runs on its defaults rather than stopping; the user learns why.
  if (!path.empty() && !store.file.Read(path))
    std::fprintf(stderr, "zota: the preferences file %s cannot be read (%s); the defaults are used\n", path.c_str(),
                 FileErrorMsg);
}

}  // namespace

std::optional<std::string> PreferenceGet(std::string_view key) {
  SharedStore& store = Shared();
  std::lock_guard<std::mutex> hold(store.lock);
  LoadOnce(store);
  const std::string* value = store.file.Find(key);
  if (value == nullptr) return std::nullopt;
  return *value;
}

long NetworkDeadlineSeconds() {
  long seconds = 0;
  const std::optional<std::string> value = PreferenceGet(EInternet::kDeadlinePreference);
  if (!value.has_value() || !PreferenceInteger(*value, seconds) || seconds <= 0) return 0;
  return seconds;
}

bool PreferenceSet(std::string_view key, std::string_view value) {
  SharedStore& store = Shared();
  std::lock_guard<std::mutex> hold(store.lock);
  LoadOnce(store);
  return store.file.Set(key, value);
}

bool PreferenceRemove(std::string_view key) {
  SharedStore& store = Shared();
  std::lock_guard<std::mutex> hold(store.lock);
  LoadOnce(store);
  return store.file.Remove(key);
}

bool PreferencesWrite() {
  SharedStore& store = Shared();
  std::lock_guard<std::mutex> hold(store.lock);
  LoadOnce(store);
  const std::string path = PreferencesPath();
  if (path.empty()) {
    FileSetError(ENOENT);
    return false;
  }
  return store.file.Write(path);
}

bool PreferencesReload() {
  SharedStore& store = Shared();
  std::lock_guard<std::mutex> hold(store.lock);
  store.loaded = true;
  const std::string path = PreferencesPath();
  if (path.empty()) {
    store.file = PreferenceFile();
    return true;
  }
  return store.file.Read(path);
}

}  // namespace zota
