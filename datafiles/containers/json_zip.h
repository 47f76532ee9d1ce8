// JSON documents kept in zip archives (graph and report files), and the members of a
// project file whose content is addressed by keys of one or two levels ("a" or "a.b").
#pragma once

#include <json/json.h>

#include <functional>
#include <string>

#include "base/types.h"

namespace zota {

class JSONZip {
 public:
  // What FromZip returns; readers throw it to leave a document half read.
  enum Status : int { kRead = 1, kCannotOpen = 0, kNotZip = -1, kBadEntry = -2 };
  // The deepest nesting a document may have; deeper text is not valid here.
  static constexpr int kDepthLimit = 512;

  virtual ~JSONZip() = default;
  // The "filetype" text of the kind of file.
  virtual const char* FileSignature() { return ""; }
  // The name of the archive's entry that holds the document.
  virtual const char* ZipComponent() { return "Json"; }

  // Writes the document as the archive's one entry: 1, or 0 when the file cannot be
  // written. The archive goes to a file beside the target first and replaces the target
  // only when complete, so a failed save leaves the previous file as it was.
  int ToZip(const char* path, const Json::Value& document);
  // Reads the document: a Status.
  int FromZip(const char* path, Json::Value& document);

  // Parses JSON text with the depth limit; false (with the reason) when it is not valid.
  static bool Parse(const std::string& text, Json::Value& document, std::string* why = nullptr);
};

// A project file: a zip archive whose directory entry (directoryName) is a JSON object, its
// "content" an array of entries naming members by "filename". Each listed member is read and
// handed to take with its entry, in the list's order; directory gets the parsed object. As
// many members as the archive's own bytes hold are read. kRead, else JSONZip::kNotZip or
// kBadEntry with the reason in why (a damaged archive, a directory that is not a JSON
// object, a member without a name, listed twice or missing).
int ReadProjectArchive(std::string bytes, const char* directoryName, Json::Value& directory,
                       const std::function<void(const Json::Value& entry, const std::string& member)>& take,
                       std::string& why);

class JSONDataMember {
 public:
  LOGICAL ownsRoot = FALSE;
  Json::Value* root = nullptr;
  mutable Json::Value* current = nullptr;  // the array KeyedContentArray made current
  mutable Json::Value loaded;              // the value LoadKeyedMember fetched

  JSONDataMember() = default;
  JSONDataMember(const JSONDataMember&) = delete;
  JSONDataMember& operator=(const JSONDataMember&) = delete;
  virtual ~JSONDataMember();
  // Owns a new empty object as the root.
  virtual void CreateMember();

  // Finds or creates the array at the key and makes it current; TRUE when it existed.
  // A value of another kind at the key is kept, and nothing is current then.
  LOGICAL KeyedContentArray(const char* key) const;
  // Sets text at the key; a blank text removes an existing key instead.
  void PutKeyedContent(const char* key, const char* text);
  void PutKeyedContent(const char* key, double value);
  void RemoveKeyedContent(const char* key);
  // Copies the value at the key into loaded: TRUE when it exists and is not null.
  LOGICAL LoadKeyedMember(const char* key) const;
};

}  // namespace zota
