// Saving graphs: the writer of every graph file type, automatic saves and the end of a graph.
#include "graphics/graph_saving.h"

#include <cmath>
#include <mutex>

#include "base/devices_file.h"
#include "base/file_folders.h"
#include "base/filetype.h"
#include "base/messages.h"
#include "graphics/devices/bitmap_files.h"
#include "graphics/devices/eps_device.h"
#include "graphics/devices/graph_libraries.h"
#include "graphics/devices/pdf_device.h"
#include "graphics/devices/svg_device.h"
#include "graphics/graph_files.h"
#include "platform/files.h"
#include "platform/safe_write.h"

namespace zota {

GraphAutoSettings graphAutoSettings;
int graphExportNumber = 1;

namespace {

std::mutex lastGraphLock;
std::unique_ptr<EGraphDoc> lastGraph;

enum class Writer { kNative, kEpsPortrait, kEpsLandscape, kPdf, kSvg, kPng, kJpeg, kGif, kNone };

Writer WriterOf(int type) {
  switch (type) {
    case 0:
    case kFileTypeGraphLegacy:
    case kFileTypeGraph: return Writer::kNative;
    case kFileTypePostScriptPortrait: return Writer::kEpsPortrait;
    case kFileTypePostScriptLandscape: return Writer::kEpsLandscape;
    case kFileTypePdfPortrait:
    case kFileTypePdfLandscape: return Writer::kPdf;
    // No metafile writer exists here: the same page as an SVG picture.
    case kFileTypeWindowsMetafile: return Writer::kSvg;
    case kFileTypePng: return Writer::kPng;
    case kFileTypeJpeg: return Writer::kJpeg;
    case kFileTypeGif: return Writer::kGif;
    default: return Writer::kNone;
  }
}

int Pixels(double inches, double fallback) {
  const double size = inches > 0 ? inches : fallback;
  return int(std::trunc(size * kBatchPixelsPerInch));
}

bool WriteStream(GraphSource& source, Writer writer, FILE* out, double widthInches,
                 double heightInches) {
  const bool noSize = !(widthInches > 0) || !(heightInches > 0);
  const int w = Pixels(noSize ? 0 : widthInches, kDefaultGraphWidth);
  const int h = Pixels(noSize ? 0 : heightInches, kDefaultGraphHeight);
  switch (writer) {
    case Writer::kEpsPortrait:
    case Writer::kEpsLandscape:
      return ToEPS(source, out, writer == Writer::kEpsPortrait, nullptr,
                   graphAutoSettings.saveHeaders, graphAutoSettings.savePatterns);
    case Writer::kPdf: return ToPDF(source, out);
    case Writer::kSvg: return ToSVG(source, out);
    case Writer::kPng: return WriteBitmap(source, w, h, kBatchPixelsPerInch, BitmapKind::kPng, out);
    case Writer::kJpeg: return WriteBitmap(source, w, h, kBatchPixelsPerInch, BitmapKind::kJpeg, out);
    case Writer::kGif: return WriteBitmap(source, w, h, kBatchPixelsPerInch, BitmapKind::kGif, out);
    default: return false;
  }
}

// A library the writer needs that cannot be opened; nullptr when all of them are there.
const char* MissingLibrary(Writer writer) {
  if (writer == Writer::kNative || writer == Writer::kNone) return nullptr;
  if (DrawingLibrary() == nullptr) return kDrawingLibraryName;
  if (writer == Writer::kJpeg && JpegLibrary() == nullptr) return kJpegLibraryName;
  if (writer == Writer::kGif && GifLibrary() == nullptr) return kGifLibraryName;
  return nullptr;
}

}  // namespace

GraphSaveResult SaveGraphToFile(GraphSource& source, const char* path, int type,
                                double widthInches, double heightInches) {
  const Writer writer = WriterOf(type);
  if (writer == Writer::kNone) return GraphSaveResult::kNoWriter;
  if (path == nullptr || path[0] == 0) return GraphSaveResult::kFailed;
  if (MissingLibrary(writer) != nullptr) return GraphSaveResult::kNoLibrary;
  if (writer == Writer::kNative) {
    return SaveGraphFile(source, path, type) ? GraphSaveResult::kSaved : GraphSaveResult::kFailed;
  }
  SafeWrite file;
  if (!SafeWriteOpen(file, path)) return GraphSaveResult::kFailed;
  if (!WriteStream(source, writer, file.stream, widthInches, heightInches) ||
      std::ferror(file.stream) != 0) {
    SafeWriteAbandon(file);
    return GraphSaveResult::kFailed;
  }
  return SafeWriteCommit(file) ? GraphSaveResult::kSaved : GraphSaveResult::kFailed;
}

bool ExportGraph(EGraphDoc& doc, const char* path, int type) {
  if (doc.source == nullptr) return false;
  const double w = doc.recorder != nullptr ? doc.recorder->width : 0;
  const double h = doc.recorder != nullptr ? doc.recorder->height : 0;
  switch (SaveGraphToFile(*doc.source, path, type, w, h)) {
    case GraphSaveResult::kSaved: return true;
    case GraphSaveResult::kFailed:
      // The run goes on, and a batch run ends with a failure status.
      ++UnitWriteFailures;
      warn(msg::kCannotOpenFile, path != nullptr ? path : "");
      break;
    case GraphSaveResult::kNoWriter: {
      const char* name = FILEFTYPE(type).Description();
      warn(msg::kUnknownFormat, name != nullptr ? name : "");
      break;
    }
    case GraphSaveResult::kNoLibrary: {
      // Counted as a failed write: the batch run ends with a failure status.
      ++UnitWriteFailures;
      const char* name = FILEFTYPE(type).Description();
      const std::string what = std::string(name != nullptr ? name : "Graph file") + " without " +
                               MissingLibrary(WriterOf(type));
      warn(msg::kNotAvailable, what.c_str());
      break;
    }
  }
  return false;
}

std::string ExpandSaveTitle(const std::string& title, int number) {
  std::string out;
  const std::string n = std::to_string(number);
  for (char c : title) {
    if (c == '*') {
      out += n;
    } else {
      out += c;
    }
  }
  return out;
}

void DoAutoSave(EGraphDoc& doc) {
  const std::string name = ExpandSaveTitle(graphAutoSettings.saveTitle, graphExportNumber++);
  char path[kPathMax];
  // A name that does not fit a path is refused, never cut.
  if (!FileBuildName(name.c_str(), DefaultPath, path, kFBNWholeName)) {
    ++UnitWriteFailures;
    warn(msg::kCannotOpenFile, name.c_str());
    return;
  }
  ExportGraph(doc, path, graphAutoSettings.saveFormat);
}

EGraphDoc* FinishGraph() {
  std::unique_ptr<EGraphDoc> doc = EGraphDoc::Finish();
  if (doc == nullptr) return nullptr;
  EGraphDoc* finished = doc.get();
  {
    std::lock_guard<std::mutex> hold(lastGraphLock);
    lastGraph = std::move(doc);
  }
  if (graphAutoSettings.saveFormat != 0) DoAutoSave(*finished);
  return finished;
}

EGraphDoc* LastGraph() {
  std::lock_guard<std::mutex> hold(lastGraphLock);
  return lastGraph.get();
}

void ClearLastGraph() {
  std::lock_guard<std::mutex> hold(lastGraphLock);
  lastGraph.reset();
}

}  // namespace zota
