// Opening and saving native graph files.
#include "graphics/graph_files.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/filetype.h"
#include "base/user_interface.h"
#include "graphics/json_recorder.h"
#include "graphics/json_source.h"
#include "graphics/zgf_recorder.h"
#include "graphics/zgf_source.h"

namespace zota {

const char* const kAlertNotZGF = "File is not ZGF format";
const char* const kAlertNoFile = "File doesn't exist";
const char* const kAlertNotZip = "File is not correct format (not zip)";
const char* const kAlertIllFormatted = "File is improperly constructed (zip but ill-formatted)";

namespace {
// Loads only the header; the operations stay in the file for the returned source to read. Anything
// that isn't a regular file gets the same alert as a path that doesn't exist.
std::unique_ptr<GraphSource> OpenZGF(const char* path) {
  struct stat info;
  // Only a regular file: a device or FIFO could be read for ever.
  FILE* file = stat(path, &info) == 0 && S_ISREG(info.st_mode) ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) {
    ShowAlert(kAlertNoFile);
    return nullptr;
  }
  uint8_t header[kZGFHeaderSize];
  // Zeroed so that a file shorter than the header is judged on known values, not on uninitialised
  // memory.
  int32_t fields[3] = {};
  if (std::fread(header, 1, sizeof header, file) == sizeof header) {
    std::memcpy(fields, header, sizeof fields);
  }
  if (fields[0] != kZGFSignature) {
    std::fclose(file);
    ShowAlert(kAlertNotZGF);
    return nullptr;
  }
  // The file now stands just past the header, which headerSeen records for the reader. The
  // refusals above close the file themselves; from here on it goes with the picture.
  auto picture = std::make_unique<ZGFPictureFile>(file, long(info.st_size));
  picture->width = fields[1];
  picture->height = fields[2];
  // The size counts as known only when both fields are non-zero, so one zero dimension leaves it
  // unknown.
  picture->sizeKnown = fields[1] != 0 && fields[2] != 0;
  picture->headerSeen = TRUE;
  return std::make_unique<ZGFSource>(std::move(picture));
}
}  // namespace

// Every type except the legacy one is opened as the JSON form. A null path gives null without an
// alert.
std::unique_ptr<GraphSource> OpenGraphFile(const char* path, int type) {
  if (path == nullptr) return nullptr;
  if (type == kFileTypeGraphLegacy) return OpenZGF(path);
  auto source = std::make_unique<JSONSource>();
  if (source->OpenFromPath(path) == 0) return nullptr;
  return source;
}

bool SaveGraphFile(GraphSource& source, const char* path) {
  return path != nullptr && source.SaveToPath(path);
}

bool SaveGraphFile(GraphSource& source, const char* path, int type) {
  if (path == nullptr) return false;
  // An unrecognised type falls back to the source's own form, so the next test always takes the
  // direct save for it.
  if (type != kFileTypeGraphLegacy && type != kFileTypeGraph) type = source.Form();
  if (type == source.Form()) return source.SaveToPath(path);
  // The other form: the graph copied into it first.
  auto* decoder = dynamic_cast<GraphDecoder*>(&source);
  // Converting means decoding each operation and recording it again, which only a GraphDecoder can
  // do; any other source can be saved in its own form only.
  if (decoder == nullptr) return false;
  if (type == kFileTypeGraph) {
    JSONGraph copy;
    decoder->CopyTo(copy);
    return SaveGraphOperations(copy.operations, path);
  }
  ZGFGraph copy;
  decoder->CopyTo(copy);
  return ZGFPictureMem(std::move(copy.bytes)).SaveToPath(path);
}

Json::Value GraphOperationsAsJSON(GraphSource& source) {
  // A JSON source already has its operations as JSON, so nothing is replayed. A source that is
  // neither JSON nor a decoder yields whatever a fresh recorder holds.
  if (auto* json = dynamic_cast<JSONSource*>(&source)) return json->Operations();
  JSONGraph copy;
  if (auto* decoder = dynamic_cast<GraphDecoder*>(&source)) decoder->CopyTo(copy);
  return copy.operations;
}

}  // namespace zota
