// The zip-held JSON container over the zip layer, and the keyed members. Documents are
// parsed with a depth limit, so a file nested a hundred thousand deep is refused rather
// than exhausting the stack.
#include "datafiles/containers/json_zip.h"

#include <sys/stat.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

#include "platform/safe_write.h"

#include "datafiles/containers/zip_archive.h"

namespace zota {

bool JSONZip::Parse(const std::string& text, Json::Value& document, std::string* why) {
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = kDepthLimit;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  try {
    if (reader->parse(text.data(), text.data() + text.size(), &document, &errors)) return true;
  } catch (const std::exception& e) {
    errors = e.what();
  }
  if (why != nullptr) *why = errors;
  document = Json::Value();
  return false;
}

int JSONZip::ToZip(const char* path, const Json::Value& document) {
  if (path == nullptr || *path == 0) return 0;
  std::ostringstream text;
  text << document;
  ZipArchive archive;
  std::string bytes;
  if (!archive.Add(ZipComponent(), text.str()) || !archive.Finish(bytes)) return 0;
  return SafeWriteFile(path, bytes.data(), bytes.size()) ? 1 : 0;
}

int JSONZip::FromZip(const char* path, Json::Value& document) {
  if (path == nullptr) return kCannotOpen;
  // Only a regular file: a device or FIFO would be read for ever or block.
  struct stat info;
  if (stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return kCannotOpen;
  std::ifstream in(path, std::ios::binary);
  if (!in) return kCannotOpen;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return kCannotOpen;
  ZipArchive archive;
  const int opened = archive.OpenBytes(std::move(bytes));
  if (opened != ZipArchive::kRead) return opened;
  std::string text;
  if (archive.Read(ZipComponent(), text) != ZipArchive::kRead) return kBadEntry;
  return Parse(text, document) ? kRead : kBadEntry;
}

int ReadProjectArchive(std::string bytes, const char* directoryName, Json::Value& directory,
                       const std::function<void(const Json::Value& entry, const std::string& member)>& take,
                       std::string& why) {
  ZipArchive archive;
  archive.SetEntryCountLimit(0);
  why.clear();
  if (archive.OpenBytes(std::move(bytes)) != ZipArchive::kRead) {
    why = archive.Why();
    return JSONZip::kNotZip;
  }
  std::string text;
  if (archive.Read(directoryName, text, &why) != ZipArchive::kRead) return JSONZip::kBadEntry;
  if (!JSONZip::Parse(text, directory) || !directory.isObject()) {
    why = "its directory is not a JSON object";
    return JSONZip::kBadEntry;
  }
  const Json::Value* found = directory.find("content", "content" + 7);
  const Json::Value list = found != nullptr && found->isArray() ? *found : Json::Value(Json::arrayValue);
  auto nameOf = [](const Json::Value& entry) {
    const Json::Value* name = entry.isObject() ? entry.find("filename", "filename" + 8) : nullptr;
    return name != nullptr && name->isString() ? name->asString() : std::string();
  };
  // A list naming one entry twice would give both members the first entry's content.
  std::set<std::string> seen;
  for (const Json::Value& entry : list) {
    if (!seen.insert(nameOf(entry)).second) {
      why = "it lists " + nameOf(entry) + " twice";
      return JSONZip::kBadEntry;
    }
  }
  for (const Json::Value& entry : list) {
    const std::string name = nameOf(entry);
    std::string member;
    if (name.empty()) {
      why = "a member has no name";
      return JSONZip::kBadEntry;
    }
    if (archive.Read(name, member, &why) != ZipArchive::kRead) return JSONZip::kBadEntry;
    take(entry, member);
  }
  return JSONZip::kRead;
}

namespace {

struct Key {
  std::string first, second;
  bool twoLevels = false;
  bool valid = false;
};

constexpr size_t kKeyLimit = 255;

Key SplitKey(const char* key) {
  Key k;
  if (key == nullptr) return k;
  std::string text(key, strnlen(key, kKeyLimit + 1));
  if (text.size() > kKeyLimit) return k;
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text.back());
    if (c != ' ' && c != '\t' && c != 0xA0 && c != 0xFE) break;
    text.pop_back();
  }
  if (text.empty()) return k;
  const size_t dot = text.find('.');
  k.valid = true;
  if (dot == std::string::npos) {
    k.first = text;
  } else {
    k.first = text.substr(0, dot);
    k.second = text.substr(dot + 1);
    k.twoLevels = true;
  }
  return k;
}

bool IsBlankText(const char* text) {
  if (text == nullptr) return true;
  for (; *text; ++text) {
    if (*text != ' ' && *text != '\t') return false;
  }
  return true;
}

// The object that holds the key's last level: the root, or the root's member named by the
// first level (made when create is set and it is absent). Null when there is none, or when
// a value of another kind stands in the way (it is never overwritten).
Json::Value* Holder(Json::Value* root, const Key& key, bool create) {
  if (root == nullptr || !key.valid) return nullptr;
  if (root->isNull() && create) *root = Json::Value(Json::objectValue);
  if (!root->isObject()) return nullptr;
  if (!key.twoLevels) return root;
  if (!root->isMember(key.first)) {
    if (!create) return nullptr;
    (*root)[key.first] = Json::Value(Json::objectValue);
  }
  Json::Value* first = &(*root)[key.first];
  return first->isObject() ? first : nullptr;
}

const std::string& Last(const Key& key) { return key.twoLevels ? key.second : key.first; }

}  // namespace

JSONDataMember::~JSONDataMember() {
  if (ownsRoot) delete root;
}

void JSONDataMember::CreateMember() {
  if (ownsRoot) delete root;
  root = new Json::Value(Json::objectValue);
  ownsRoot = TRUE;
  current = nullptr;
}

LOGICAL JSONDataMember::KeyedContentArray(const char* key) const {
  const Key k = SplitKey(key);
  current = nullptr;
  Json::Value* holder = Holder(root, k, true);
  if (holder == nullptr) return FALSE;
  const std::string& name = Last(k);
  if (holder->isMember(name)) {
    Json::Value* found = &(*holder)[name];
    if (found->isArray()) {
      current = found;
      return TRUE;
    }
    if (!found->isNull()) return FALSE;
  }
  current = &(*holder)[name];
  *current = Json::Value(Json::arrayValue);
  return FALSE;
}

void JSONDataMember::PutKeyedContent(const char* key, const char* text) {
  const Key k = SplitKey(key);
  const std::string& name = Last(k);
  if (!IsBlankText(text)) {
    if (Json::Value* holder = Holder(root, k, true)) (*holder)[name] = text;
    return;
  }
  // A blank text clears a field: it removes a key that is there, and writes the blank
  // only where the key is absent (never making a first level for it).
  Json::Value* holder = Holder(root, k, !k.twoLevels);
  if (holder == nullptr) return;
  if (holder->isMember(name)) {
    holder->removeMember(name);
  } else {
    (*holder)[name] = text != nullptr ? text : "";
  }
}

void JSONDataMember::PutKeyedContent(const char* key, double value) {
  const Key k = SplitKey(key);
  if (Json::Value* holder = Holder(root, k, true)) (*holder)[Last(k)] = value;
}

void JSONDataMember::RemoveKeyedContent(const char* key) {
  const Key k = SplitKey(key);
  if (Json::Value* holder = Holder(root, k, false)) holder->removeMember(Last(k));
}

LOGICAL JSONDataMember::LoadKeyedMember(const char* key) const {
  const Key k = SplitKey(key);
  const Json::Value* holder = Holder(root, k, false);
  if (holder == nullptr) return FALSE;
  const std::string& name = Last(k);
  const Json::Value* found = holder->find(name.data(), name.data() + name.size());
  if (found == nullptr) return FALSE;
  loaded = *found;
  return found->isNull() ? FALSE : TRUE;
}

}  // namespace zota
