// Export, copy and print of a tabular window through its hooks: the data writers of the
// file formats drive one pass over the included rows and fields.
#include "gui/views/export/export_document.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "base/devices_memory.h"
#include "base/file_lookup.h"
#include "base/user_interface.h"
#include "datafiles/registry.h"
#include "datafiles/table_writer.h"
#include "datafiles/writer.h"
#include "gui/dialogs/alerts.h"
#include "gui/framework/clipboard.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/gui_application.h"
#include "platform/files.h"
#include "platform/safe_write.h"

namespace zota {

const FILEFTYPE EExportTypes[] = {122, 123, 129, 125, 126, 127, 131, 130, 128, 124, 136, 0};
FILEFTYPE ExportInitType = 122;

namespace {

// A memory unit that keeps text as written: a file gets the writer's own line ends, where
// the clipboard's unit stores CR LF.
class FileImageUnit : public MEMORYUNIT {
 public:
  FileImageUnit() : MEMORYUNIT("EXPORT") {}
  int TextOutput(int, const char* text) override {
    if (text == nullptr || *text == '\0') return TRUE;
    const long at = Tell();
    Seek(0, 2);
    Write(text, 1, std::strlen(text));
    Seek(at, 0);
    return TRUE;
  }
};

// A span end moves with the fields left out before it; "none" and "to the last" stay.
void TranslateSpan(CELLFORMAT& format, long outputField, long sourceField) {
  if (format.spanEnd != kNoSpan && format.spanEnd != kSpanToLast)
    format.spanEnd += outputField - sourceField;
}

// The clipboard set of one copy: the writer and the format it is put in, in this order.
struct ClipWriter {
  int type;
  CLIPFMT format;  // -1: as plain text
};
constexpr ClipWriter kClipWriters[] = {{124, 5},  {123, -1}, {122, 10}, {127, 4},
                                       {131, 11}, {136, 12}, {125, 8},  {129, 7}};

}  // namespace

LOGICAL EExportDocument::ExportProcessor(FILEFTYPE type, UNIT* unit, LOGICAL s, LOGICAL leaveOpen) {
  std::unique_ptr<ETableCopy> writer = GetTableWriter(type);
  if (writer == nullptr) return FALSE;
  if (auto* file = dynamic_cast<EBaseCopy*>(writer.get())) file->unit = unit;
  ExportThrough(*writer, s);
  if (!leaveOpen) writer->Close();
  return TRUE;
}

void EExportDocument::ExportThrough(ETableCopy& out, LOGICAL s) {
  ETableCopy* writer = &out;
  const long fields = ExportCountFields(s);
  const long rows = ExportCountRows(s);
  const bool header = ExportIncludeHeader() != FALSE;
  const long total = rows + (header ? 1 : 0);
  // The included source fields, in order: output field k is source field included[k].
  std::vector<long> included;
  for (long f = 0; long(included.size()) < fields; ++f) {
    if (ExportIncludeColumn(s, f)) included.push_back(f);
  }
  char text[CSTRING::kSize];
  CELLFORMAT format;
  writer->Begin(total, long(included.size()));
  writer->StartColumnDescriptors();
  for (size_t k = 0; k < included.size(); ++k) {
    text[0] = '\0';
    format = CELLFORMAT{};
    ExportColumnHeader(included[k], text, format);
    writer->ColumnDescriptor(long(k), format);
  }
  writer->EndColumnDescriptors();
  long n = 0;
  if (header) {
    writer->StartRow(0);
    writer->StartRowColDescriptors();
    for (size_t k = 0; k < included.size(); ++k) {
      format = CELLFORMAT{};
      ExportColumnHeader(included[k], text, format);
      TranslateSpan(format, long(k), included[k]);
      writer->RowColDescriptor(0, long(k), format);
    }
    writer->EndRowColDescriptors();
    for (size_t k = 0; k < included.size(); ++k) {
      text[0] = '\0';
      format = CELLFORMAT{};
      ExportColumnHeader(included[k], text, format);
      text[CSTRING::kSize - 1] = '\0';
      writer->Header(long(k), text, 6, long(format.width), nullptr);
    }
    writer->EndRow(0);
    n = 1;
  }
  CSTRING cell;
  for (long r = 0; n < total; ++r) {
    if (!ExportIncludeRow(s, r)) continue;
    writer->StartRow(n);
    writer->StartRowColDescriptors();
    double value = 0;
    TEXPORTFIELD kind = kExportString;
    for (size_t k = 0; k < included.size(); ++k) {
      format = CELLFORMAT{};
      ExportCellContents(r, included[k], cell, value, kind, format);
      TranslateSpan(format, long(k), included[k]);
      writer->RowColDescriptor(n, long(k), format);
    }
    writer->EndRowColDescriptors();
    for (size_t k = 0; k < included.size(); ++k) {
      cell.Set("");
      value = 0;
      kind = kExportString;
      format = CELLFORMAT{};
      ExportCellContents(r, included[k], cell, value, kind, format);
      TranslateSpan(format, long(k), included[k]);
      const long at = long(k);
      switch (kind) {
        case kExportString:
          writer->InsertString(n, at, cell.c_str(), format.justification, format.box, long(format.spanEnd));
          break;
        case kExportInteger:
          writer->InsertInteger(n, at, long(std::trunc(value)), format.justification, format.box);
          break;
        case kExportBlank: writer->InsertBlank(n, at, format.box); break;
        default: writer->InsertReal(n, at, value, cell.c_str(), format.justification, format.box); break;
      }
    }
    writer->EndRow(n);
    ++n;
  }
  writer->End();
}

LOGICAL EExportDocument::ExportToFile(const char* path, FILEFTYPE type, LOGICAL selectionOnly) {
  FileImageUnit image;
  try {
    if (!ExportProcessor(type, &image, selectionOnly, TRUE)) return FALSE;
  } catch (int) {
    return FALSE;  // the writer's error was shown; nothing was written
  }
  // Written whole beside the old file and only then put in its place.
  if (!SafeWriteFile(path, image.Data(), image.Size())) {
    ShowAlert(FileErrorMsg);
    return FALSE;
  }
  return TRUE;
}

LOGICAL EExportDocument::Export(const char* prompt, FILEFTYPE type) {
  if (type == 1) type = ExportInitType;
  FILE* file = nullptr;
  // Opened to append, so the old file is never emptied before the new content is in place.
  const int status = FDialogFileName(&file, nullptr, prompt, EExportTypes, type,
                                     kAccessWrite | kAccessCreate | kAccessAppend);
  if (file != nullptr) std::fclose(file);
  if (status < 1) return FALSE;
  const FILEFTYPE chosen = FileDialogType();
  ExportInitType = chosen;
  LOGICAL selectionOnly = FALSE;
  const long selected = SelectionCount();
  if (selected >= 1 && selected < Available()) selectionOnly = YesNoBox("Selection Only?", TRUE);
  const std::string path = LastFileName;
  return ExportToFile(path.c_str(), chosen, selectionOnly);
}

LOGICAL EExportDocument::DoCopyToClip() {
  if (theGui == nullptr || !theGui->clipboard.ClipboardOpen(1)) return FALSE;
  MEMORYUNIT unit("copy");
  try {
    for (const ClipWriter& w : kClipWriters) {
      // A format with no type here would be dropped by the clipboard: not even written.
      if (w.format >= 0 && ClipboardMimeType(w.format).isEmpty()) continue;
      unit.Clear();
      ExportProcessor(FILEFTYPE(w.type), &unit, TRUE, FALSE);
      if (w.format < 0) {
        theGui->clipboard.ClipboardPutText(unit.Data(), long(unit.Size()));
      } else {
        theGui->clipboard.ClipboardPutData(w.format, QByteArray(unit.Data(), qsizetype(unit.Size())));
      }
    }
  } catch (int) {
    return FALSE;
  }
  return TRUE;
}

LOGICAL EExportDocument::DoCopyToClip(FILEFTYPE type) {
  if (theGui == nullptr || !theGui->clipboard.ClipboardOpen(1)) return FALSE;
  MEMORYUNIT unit("copy");
  try {
    ExportProcessor(type, &unit, TRUE, FALSE);
  } catch (int) {
    return FALSE;
  }
  return theGui->clipboard.ClipboardPutText(unit.Data(), long(unit.Size()));
}

}  // namespace zota
