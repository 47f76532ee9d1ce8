// The preferences file: one store of KEY=value lines that the batch program, the desktop
// program and the data-file editor all read, so it knows nothing of any user interface.
// It may hold a secret (the online service's key), so it is written owner-only (0600)
// through the safe-write routine. Values are kept whole, of any length; numbers in it are
// read and written with "." whatever the locale.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zota {

// $XDG_CONFIG_HOME/zota/zotapro.conf, or ~/.config/zota/zotapro.conf when XDG_CONFIG_HOME is
// unset, empty or relative. Empty when no home folder is known either.
std::string PreferencesPath();

// The contents of one preferences file. Lines other than KEY=value (comments, blank lines)
// are kept as they stand and written back in place, so nothing a user wrote is lost.
class PreferenceFile {
 public:
  // Replaces the contents by the file's. A file that does not exist gives an empty store
  // (true); false, with the reason in FileErrorMsg, when it exists and cannot be read.
  // A file past kMaxFileBytes is refused unread.
  bool Read(const std::string& path);
  static constexpr size_t kMaxFileBytes = size_t(1) << 20;
  // Writes the contents back, making the missing folders (0700) first; false, with the
  // reason in FileErrorMsg, when it cannot be written (the old file is then untouched).
  bool Write(const std::string& path) const;

  // The text of the file: one line per entry, each ending with a line feed.
  std::string Text() const;
  // Replaces the contents by text's lines. A line is split at its first "="; a key repeated
  // later keeps its first place and its last value; a carriage return before the line feed
  // is dropped.
  void Parse(std::string_view text);

  // The value of key, or null when it has none (valid until the next change).
  const std::string* Find(std::string_view key) const;
  // Sets key to value, adding it at the end when new. False, changing nothing, when the key
  // is empty or holds "=" or a line end, or the value holds a line end.
  bool Set(std::string_view key, std::string_view value);
  // Removes key; false when it had no value.
  bool Remove(std::string_view key);
  // The keys, in file order.
  std::vector<std::string> Keys() const;

 private:
  struct Line {
    std::string key;    // empty: a line kept as it stands, in value
    std::string value;
  };
  std::vector<Line> lines_;
};

// Numbers in values, independent of the locale. The text is the number alone (blanks
// around it allowed); false, leaving out unchanged, otherwise.
bool PreferenceInteger(std::string_view text, long& out);
bool PreferenceReal(std::string_view text, double& out);
// The shortest text that reads back as the same value.
std::string PreferenceRealText(double value);

// The program's store, shared by every thread: read from PreferencesPath() on first use.
std::optional<std::string> PreferenceGet(std::string_view key);
// The seconds a network request may take in whole, from the preference NETDEADLINE; 0
// (the internet object's own default) when it is absent or not a positive number.
long NetworkDeadlineSeconds();
// Changes the store in memory; PreferencesWrite puts it in the file. False as for
// PreferenceFile::Set.
bool PreferenceSet(std::string_view key, std::string_view value);
bool PreferenceRemove(std::string_view key);
// Writes the store to PreferencesPath(); false, with the reason in FileErrorMsg, when there
// is no path or it cannot be written.
bool PreferencesWrite();
// Reads the file again, dropping changes not written (another program wrote it, or a test
// moved XDG_CONFIG_HOME); false as for PreferenceFile::Read.
bool PreferencesReload();

}  // namespace zota
