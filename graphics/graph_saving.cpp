// Saving graphs: the writer of every graph file type, automatic saves and the end of a graph.
#include "graphics/graph_saving.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/devices_file.h"
#include "base/file_folders.h"
#include "base/filetype.h"
#include "base/filetype_table.h"
#include "base/messages.h"
#include "graphics/devices/bitmap_files.h"
#include "graphics/devices/eps_device.h"
#include "graphics/devices/graph_libraries.h"
#include "graphics/devices/pdf_device.h"
#include "graphics/devices/svg_device.h"
#include "graphics/devices/wmf_device.h"
#include "graphics/graph_files.h"
#include "platform/files.h"
#include "platform/safe_write.h"

namespace zota {


namespace {

// Turns a graph type code into a writer and carries one save through to a result code.
// SaveGraphToFile makes the checks that need no open file first, hands native graphs to
// SaveGraphFile, and draws the other types into a SafeWrite stream that is committed only when
// drawing succeeded. ExportGraph turns the result into an error or a warning, and DoAutoSave
// builds the file name and calls it. Failure reasons come partly from the shared FileErrorMsg and
// errno, so both are cleared before the step that may set them.
enum class Writer { kNative, kEpsPortrait, kEpsLandscape, kPdf, kSvg, kWmf, kPng, kJpeg, kGif, kNone };

// The graph writer filetypes.tbl names for the type (a type not given: the native file).
Writer WriterOf(int type) {
  if (type == 0) return Writer::kNative;
  switch (FileTypeHandlers(int16_t(type)).writer) {
    case FileWriter::kGraph: return Writer::kNative;
    case FileWriter::kEpsPortrait: return Writer::kEpsPortrait;
    case FileWriter::kEpsLandscape: return Writer::kEpsLandscape;
    case FileWriter::kPdf: return Writer::kPdf;
    case FileWriter::kSvg: return Writer::kSvg;
    case FileWriter::kWmf: return Writer::kWmf;
    case FileWriter::kPng: return Writer::kPng;
    case FileWriter::kJpeg: return Writer::kJpeg;
    case FileWriter::kGif: return Writer::kGif;
    default: return Writer::kNone;
  }
}

// Fractions of a pixel are dropped, not rounded: 6.51 inches at 96 pixels an inch is 624.96 and
// gives 624. Zero, negative and NaN sizes take the fallback.
int Pixels(double inches, double fallback) {
  const double size = inches > 0 ? inches : fallback;
  return int(std::trunc(size * kBatchPixelsPerInch));
}

bool WriteStream(GraphSource& source, Writer writer, FILE* out, double widthInches,
                 double heightInches) {
  // One unusable side discards both, so the default shape is kept: 10 x 0 inches gives 768 x 576,
  // not 960 x 576. Passing 0 to Pixels selects its fallback. Only the bitmap writers use w and h.
  const bool noSize = !(widthInches > 0) || !(heightInches > 0);
  const int w = Pixels(noSize ? 0 : widthInches, kDefaultGraphWidth);
  const int h = Pixels(noSize ? 0 : heightInches, kDefaultGraphHeight);
  switch (writer) {
    case Writer::kEpsPortrait:
    case Writer::kEpsLandscape:
      return ToEPS(source, out, writer == Writer::kEpsPortrait, nullptr,
                   TheGraphSettings().autoSettings.saveHeaders, TheGraphSettings().autoSettings.savePatterns);
    case Writer::kPdf: return ToPDF(source, out);
    case Writer::kSvg: return ToSVG(source, out);
    case Writer::kWmf: return ToWMF(source, out);
    case Writer::kPng: return WriteBitmap(source, w, h, kBatchPixelsPerInch, BitmapKind::kPng, out);
    case Writer::kJpeg: return WriteBitmap(source, w, h, kBatchPixelsPerInch, BitmapKind::kJpeg, out);
    case Writer::kGif: return WriteBitmap(source, w, h, kBatchPixelsPerInch, BitmapKind::kGif, out);
    // Native graphs do not come this way: SaveGraphToFile writes them by path before it opens a
    // stream.
    default: return false;
  }
}

// A library the writer needs that cannot be opened; nullptr when all of them are there.
const char* MissingLibrary(Writer writer) {
  // Native files are written without drawing, so they save even where no drawing library is
  // installed. For the others the drawing library is tested first and is the one named when
  // several are missing.
  if (writer == Writer::kNative || writer == Writer::kNone) return nullptr;
  if (DrawingLibrary() == nullptr) return kDrawingLibraryName;
  if (writer == Writer::kJpeg && JpegLibrary() == nullptr) return kJpegLibraryName;
  if (writer == Writer::kGif && GifLibrary() == nullptr) return kGifLibraryName;
  return nullptr;
}

}  // namespace

GraphSaveResult SaveGraphToFile(GraphSource& source, const char* path, int type,
                                double widthInches, double heightInches, std::string* reason) {
  std::string ignored;
  // The rest of the function can set why without testing for null; it refers to a local string
  // when the caller wants no reason.
  std::string& why = reason != nullptr ? *reason : ignored;
  why.clear();
  const Writer writer = WriterOf(type);
  if (writer == Writer::kNone) return GraphSaveResult::kNoWriter;
  if (path == nullptr || path[0] == 0) {
    why = "no file name";
    return GraphSaveResult::kFailed;
  }
  // Tested before SafeWriteOpen so that the path stays untouched. The reason is left empty here;
  // ExportGraph finds the library's name itself.
  if (MissingLibrary(writer) != nullptr) return GraphSaveResult::kNoLibrary;
  if (writer == Writer::kPng || writer == Writer::kJpeg || writer == Writer::kGif) {
    const bool noSize = !(widthInches > 0) || !(heightInches > 0);
    const double w = (noSize ? kDefaultGraphWidth : widthInches) * kBatchPixelsPerInch;
    const double h = (noSize ? kDefaultGraphHeight : heightInches) * kBatchPixelsPerInch;
    // The range is tested on the doubles because converting a value beyond int's range in Pixels
    // would be undefined. The + 1 matches the truncation there: a side up to a fraction over the
    // largest is accepted, since it is cut to the largest. Infinite sizes fail here too.
    if (!(w >= kSmallestBitmapSide && h >= kSmallestBitmapSide && w < kLargestBitmapSide + 1 &&
          h < kLargestBitmapSide + 1)) {
      char text[160];
      std::snprintf(text, sizeof text, "the picture would be %.0f x %.0f pixels; a side takes %d to %d",
                    std::trunc(w), std::trunc(h), kSmallestBitmapSide, kLargestBitmapSide);
      why = text;
      return GraphSaveResult::kFailed;
    }
  }
  if (writer == Writer::kNative) {
    // Cleared so that a message left by an earlier file operation is not reported as the reason
    // for this save.
    FileErrorMsg[0] = 0;
    if (SaveGraphFile(source, path, type)) return GraphSaveResult::kSaved;
    why = FileErrorMsg[0] != 0 ? FileErrorMsg : "the file could not be written";
    return GraphSaveResult::kFailed;
  }
  SafeWrite file;
  if (!SafeWriteOpen(file, path)) {
    why = FileErrorMsg;
    return GraphSaveResult::kFailed;
  }
  errno = 0;
  // Output is buffered, so a writer can return true although an earlier write to the stream
  // failed; ferror catches that.
  if (!WriteStream(source, writer, file.stream, widthInches, heightInches) ||
      std::ferror(file.stream) != 0) {
    // errno is read before SafeWriteAbandon, whose own file calls could change it.
    why = errno != 0 ? std::strerror(errno) : "the picture could not be drawn";
    SafeWriteAbandon(file);
    return GraphSaveResult::kFailed;
  }
  // The save counts only once the commit succeeds; until then a complete drawing can still end as
  // kFailed.
  if (SafeWriteCommit(file)) return GraphSaveResult::kSaved;
  why = FileErrorMsg;
  return GraphSaveResult::kFailed;
}

bool ExportGraph(EGraphDoc& doc, const char* path, int type) {
  if (doc.source == nullptr) return false;
  // Without a recorder the size is 0 x 0, which SaveGraphToFile treats as no size given.
  const double w = doc.recorder != nullptr ? doc.recorder->width : 0;
  const double h = doc.recorder != nullptr ? doc.recorder->height : 0;
  std::string reason;
  switch (SaveGraphToFile(*doc.source, path, type, w, h, &reason)) {
    case GraphSaveResult::kSaved: return true;
    case GraphSaveResult::kFailed:
      // As any file a program writes: the run stops, naming the reason.
      error(msg::kFileNotWritten, path != nullptr ? path : "", reason.c_str());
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
      // kNoLibrary carries no name, so MissingLibrary is asked again for the library that made
      // SaveGraphToFile stop.
      const std::string what = std::string(name != nullptr ? name : "Graph file") + " without " +
                               MissingLibrary(WriterOf(type));
      warn(msg::kNotAvailable, what.c_str());
      break;
    }
  }
  return false;
}

// Each star takes the same number: "a*b*" with 12 gives "a12b12". A title without a star comes
// back unchanged, so successive saves then share one name.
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
  // The number is used up before the name is built or the file written, so a failed save number 4
  // is followed by number 5.
  const std::string name = ExpandSaveTitle(TheGraphSettings().autoSettings.saveTitle, TheGraphSettings().exportNumber++);
  char path[kPathMax];
  // A name that does not fit a path is refused, never cut.
  if (!FileBuildName(name.c_str(), Folders().DefaultPath, path, kFBNWholeName)) {
    error(msg::kFileNotWritten, name.c_str(), FileErrorMsg[0] != 0 ? FileErrorMsg : "the name is too long");
  }
  ExportGraph(doc, path, TheGraphSettings().autoSettings.saveFormat);
}

}  // namespace zota
