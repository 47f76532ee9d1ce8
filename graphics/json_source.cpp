// Graph files of the JSON form: the operation array in a document inside a zip archive.
#include "graphics/json_source.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "graphics/graph_files.h"

namespace zota {

namespace {
// Converts between an operation array and a zipped JSON document, with a type signature that is
// checked on reading. Saving wraps the array together with version, signature and date; opening
// unwraps it and replaces the array the source holds.
const Json::Value* Member(const Json::Value& object, const char* key) {
  if (!object.isObject()) return nullptr;
  return object.find(key, key + std::strlen(key));
}
}  // namespace

bool SaveGraphOperations(const Json::Value& operations, const char* path) {
  Json::Value document(Json::objectValue);
  document["graph"] = operations;
  document["version"] = kZGFZVersion;
  JSONGraphFile file;
  document["filetype"] = file.FileSignature();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Three ints of up to 11 characters, two slashes and the NUL need at most 36 bytes.
  char modified[40];
  std::snprintf(modified, sizeof modified, "%02d/%02d/%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  document["modified"] = modified;
  return file.ToZip(path, document) == 1;
}

bool JSONSource::SaveToPath(const char* path) { return SaveGraphOperations(operations_, path); }

int JSONSource::OpenFromPath(const char* path) {
  JSONGraphFile file;
  Json::Value document;
  int status = file.FromZip(path, document);
  if (status == JSONZip::kRead) {
    const Json::Value* type = Member(document, "filetype");
    // A readable document with the wrong signature counts as a bad entry, so it raises the
    // ill-formatted alert.
    if (type == nullptr || !type->isString() || type->asString() != file.FileSignature()) {
      status = JSONZip::kBadEntry;
    }
  }
  if (status != JSONZip::kRead) {
    ShowAlert(status == JSONZip::kCannotOpen ? kAlertNoFile
              : status == JSONZip::kNotZip   ? kAlertNotZip
                                             : kAlertIllFormatted);
    return 0;
  }
  // Assigned only after the checks, so a failed open keeps the previous operations.
  operations_ = document["graph"];
  if (!operations_.isArray()) operations_ = Json::Value(Json::arrayValue);
  return 1;
}

}  // namespace zota
