// Native graph files: the binary stream on disk (type 201, zgf) and the JSON form inside a
// zip archive (type 214, zgfz). Both are outside input when opened: a damaged file is an
// alert and no graph, never a crash.
#pragma once

#include <memory>

#include "base/user_interface.h"  // ShowAlert, which the graph readers and writers use
#include "datafiles/containers/json_zip.h"
#include "graphics/renderer.h"

namespace zota {

constexpr double kZGFZVersion = 11.0;

// The alerts of a refused graph file.
extern const char* const kAlertNotZGF;
extern const char* const kAlertNoFile;
extern const char* const kAlertNotZip;
extern const char* const kAlertIllFormatted;

class JSONGraphFile : public JSONZip {
 public:
  const char* FileSignature() override { return "ZOTAZGFZ"; }
};

// Opens a graph file of the type (kFileTypeGraphLegacy or kFileTypeGraph): the source, or
// null after an alert.
std::unique_ptr<GraphSource> OpenGraphFile(const char* path, int type);
// Saves a graph as a file of its own form.
bool SaveGraphFile(GraphSource& source, const char* path);
// Saves a graph as a file of the type (kFileTypeGraphLegacy or kFileTypeGraph; another type:
// its own form), copied into that form when it is in the other.
bool SaveGraphFile(GraphSource& source, const char* path, int type);
// The graph's operations in the JSON form (copied when it is in the binary one).
Json::Value GraphOperationsAsJSON(GraphSource& source);

}  // namespace zota
