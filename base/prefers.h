// Settings as tables of keys over the preferences file (base/preferences.h): each record
// names a key, the setting's storage and the functions that read a stored text into it and
// write it back. Lists of values live under numbered keys, and the recent files and folders
// under "MRU1".."MRU9" and "MRUDIR1".."MRUDIR9". Values are kept whole; numbers read with a
// point whatever the locale.
#pragma once

#include <string>

#include "base/memhandle.h"
#include "base/recent_files.h"
#include "base/types.h"

namespace zota {

// One setting; a table ends with a record whose key is empty.
struct APPLCONFIGINFO {
  const char* key;
  void* storage;  // the value; for a list, also its default and the reading buffer
  // Parses a stored text into the storage (size: its bytes); FALSE, changing nothing, when
  // the text is not a value of the setting.
  LOGICAL (*reader)(const char* text, void* storage, short size);
  // Formats the storage into out; non-zero when it wants to be called again.
  int16_t (*writer)(std::string& out, void* storage);
  int16_t size;
};

// Readers and writers of the common kinds. Integers are 2, 4 or 8 bytes by the size;
// StringIn keeps a text in a char array of the size (a text that does not fit is refused,
// never cut), TextIn in a std::string of any length.
LOGICAL IntegerIn(const char* text, void* storage, short size);
LOGICAL RealIn(const char* text, void* storage, short size);
LOGICAL StringIn(const char* text, void* storage, short size);
LOGICAL TextIn(const char* text, void* storage, short size);
int16_t IntegerOut(std::string& out, void* storage);  // an int (4 bytes)
int16_t RealOut(std::string& out, void* storage);
int16_t StringOut(std::string& out, void* storage);
int16_t TextOut(std::string& out, void* storage);

// Each record's stored value, when there is one, through its reader; a missing key or a
// refused value leaves the storage (its default) as it was.
void Fetch(const APPLCONFIGINFO* table);
// Each record's value through its writer into the store (not yet the file).
void Save(const APPLCONFIGINFO* table);

// A list value into an array of the record's storage size, appended to what it holds: the
// count under "n_<key>" and the items under "<i>_<key>" (the first missing one ends it); with
// no count, the plain key is the one item. A list still empty at the end gets the default.
void EnumRead(const APPLCONFIGINFO* record, EMemoryHandle* list);
// Writes the items: item 0 under the plain key and "0_<key>", item i under "<i>_<key>", the
// count under "n_<key>". Keys of items past the count stay in the store.
void EnumPut(const APPLCONFIGINFO* record, EMemoryHandle* list);

// The recent files and folders from "MRU<n>" and "MRUDIR<n>" ("<type>,<path>"); a value of
// another form gives no entry. The lists' menus are rebuilt after.
void EnvironmentFetch(RecentLists& lists);
// Writes the entries back (folders with type 0); higher keys stay. FALSE when nothing
// changed in the store.
LOGICAL EnvironmentSave(const RecentLists& lists);

// The application's points in loading and saving its settings; the framework calls none of
// them itself.
class EPrefers {
 public:
  virtual ~EPrefers() = default;
  virtual void PreferencesInit() {}
  virtual void PreferencesOutInit() {}
  virtual void OtherPreferencesIn() {}
  virtual void OtherPreferencesOut() {}
  virtual void EnvironmentOutInit() {}
  virtual void OtherEnvironmentIn() {}
  virtual void OtherEnvironmentOut() {}
  // Saves the main table, then OtherPreferencesOut, then writes the file.
  virtual void PutDefaults();

  const APPLCONFIGINFO* applConfig = nullptr;  // the application's main table (null: none)
};

}  // namespace zota
