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

// Turns a table window's rows and fields into a file, clipboard formats or printed pages.
// ExportThrough asks the window's hooks which fields and rows take part and feeds them to a table
// writer; ExportProcessor picks that writer by type and gives file writers the unit to fill. File
// export builds the whole image in memory before touching the disk, while copying repeats the pass
// for several formats. Printing takes its own route: PrintOn lends a job to the printer, and Print
// walks the same inclusion hooks, with ExportPrintHeader supplying the page headings. PrintOn sets
// printTarget for the duration, so that font and size are worked out for the printer in use.
const FILEFTYPE EExportTypes[] = {122, 123, 129, 125, 126, 127, 131, 130, 128, 124, 136, 0};
namespace {

struct ExportPanelType {
  FILEFTYPE type = 122;
};

}  // namespace

// Handed out by reference because Export both starts its dialog from this value and stores the
// user's choice back through it; 122 stands until then.
FILEFTYPE& ExportInitType() { return SessionRecord<ExportPanelType>().type; }

namespace {

// A memory unit that keeps text as written: a file gets the writer's own line ends, where
// the clipboard's unit stores CR LF.
class FileImageUnit : public MEMORYUNIT {
 public:
  FileImageUnit() : MEMORYUNIT("EXPORT") {}
  // Appends at the end wherever the unit is positioned, then returns to the old position, so a
  // caller's place survives. Null or empty text counts as success and adds nothing.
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

// FALSE means that no writer exists for the type. A writer's error leaves as a thrown int instead,
// so callers need a catch around this call. The writer is destroyed on return, but the unit
// belongs to the caller and keeps the output.
LOGICAL EExportDocument::ExportProcessor(FILEFTYPE type, UNIT* unit, LOGICAL s, LOGICAL leaveOpen) {
  std::unique_ptr<ETableCopy> writer = GetTableWriter(type);
  if (writer == nullptr) return FALSE;
  // Only writers derived from EBaseCopy have a unit to fill; another kind is run without one.
  if (auto* file = dynamic_cast<EBaseCopy*>(writer.get())) file->unit = unit;
  ExportThrough(*writer, s);
  if (!leaveOpen) writer->Close();
  return TRUE;
}

// The writer sees a fixed order: Begin, column descriptors, the optional header row, the data
// rows, End. Within a row, all cell descriptors come before the first cell content, which is why
// the fields are walked twice.
void EExportDocument::ExportThrough(ETableCopy& out, LOGICAL s) {
  ETableCopy* writer = &out;
  const long fields = ExportCountFields(s);
  const long rows = ExportCountRows(s);
  const bool header = ExportIncludeHeader() != FALSE;
  const long total = rows + (header ? 1 : 0);
  // The included source fields, in order: output field k is source field included[k].
  std::vector<long> included;
  // The count is the loop's only bound, so ExportCountFields must agree with ExportIncludeColumn:
  // a count larger than the fields accepted would keep this searching. The row loop below depends
  // on ExportCountRows in the same way.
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
    // The header occupies output row 0 and is counted in total. With a header and 3 included rows,
    // total is 4 and the data rows are numbered 1 to 3.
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
      // Called here for the format and again below for the content, so the hook must give the same
      // answer both times and must not advance any state of its own.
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
          // Truncation is toward zero: 2.9 is written as 2 and -2.9 as -2.
          break;
        case kExportBlank: writer->InsertBlank(n, at, format.box); break;
        // A real goes out both as a number and as the hook's formatted text, leaving the writer to
        // use whichever its format needs.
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
    // The image is complete in memory before the target path is touched, so a missing writer or a
    // thrown error leaves an existing file as it was.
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
  // Type 1 is a request for the type remembered from the last export, not a format itself.
  if (type == 1) type = ExportInitType();
  FILE* file = nullptr;
  // Opened to append, so the old file is never emptied before the new content is in place.
  const int status = FDialogFileName(&file, nullptr, prompt, EExportTypes, type,
                                     kAccessWrite | kAccessCreate | kAccessAppend);
  // The dialog's open file is not written through; the path alone is used, and closing it first
  // keeps this handle out of the way when the file is replaced.
  if (file != nullptr) std::fclose(file);
  if (status < 1) return FALSE;
  const FILEFTYPE chosen = FileDialogType();
  ExportInitType() = chosen;
  LOGICAL selectionOnly = FALSE;
  const long selected = SelectionCount();
  // Asked only when the answer matters: with 10 available, 3 selected brings the question, while 0
  // or 10 selected exports everything without asking.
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
      // One unit serves all the formats, so it is emptied before each writer; otherwise a format
      // would carry the bytes of those before it.
      unit.Clear();
      ExportProcessor(FILEFTYPE(w.type), &unit, TRUE, FALSE);
      if (w.format < 0) {
        theGui->clipboard.ClipboardPutText(unit.Data(), long(unit.Size()));
      } else {
        // The explicit size keeps zero bytes in binary formats, and QByteArray takes its own copy,
        // so the unit can be reused on the next turn.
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

// The caller's buffer must hold kPrintLineSize characters; a longer title is cut to fit. A title
// "Sales" with the marker "io" gives "Sales{io}".
char* EExportDocument::GetPrintTitle(char* out) {
  std::string title = GetTitle();
  if (!GetRoleMarker().empty()) title += "{" + GetRoleMarker() + "}";
  std::snprintf(out, kPrintLineSize, "%s", title.c_str());
  return out;
}

// Uses the printFontSize that SetDesiredSize found, so it has to run after it.
void EExportDocument::SetPrinterSpecs() {
  BasePrinter* printer = printTarget != nullptr ? printTarget : ThePrinter();
  if (printer == nullptr) return;
  printer->SetFont(GetPrinterFont(), printFontSize);
  printer->footerReserve = 3.0;
}

// Without a printer the mode is still returned, but printFontSize and printMode keep their earlier
// values.
PRINTMODE EExportDocument::SetDesiredSize() {
  PRINTMODE mode = SetDesiredMode();
  BasePrinter* printer = printTarget != nullptr ? printTarget : ThePrinter();
  if (printer == nullptr) return mode;
  printFontSize = printer->FindFontSize(GetPrinterFont(), mode, GetPrinterSize());
  printMode = mode;
  return mode;
}

LOGICAL EExportDocument::PrintOn(BasePrinter& printer) {
  ExportPrintController job(this);
  EPrinterJob* previous = printer.job;
  job.printer = &printer;
  printer.job = &job;
  printTarget = &printer;
  // The job offers a selection only if the window supports one and something is selected at this
  // moment.
  job.selectionAvailable = hasSelection ? int16_t(ExportCheckForSelections() ? 1 : 0) : int16_t(0);
  job.usePageList = 1;
  LOGICAL printed = FALSE;
  if (printer.Setup(FALSE) && printer.PrinterOpenBatch()) {
    printer.PrintJob();
    printed = TRUE;
  }
  // Reached even when setup was refused or the batch did not open.
  printer.PrinterCloseBatch();
  // The job lives on this stack: the printer must not keep it.
  printer.job = previous;
  printTarget = nullptr;
  return printed;
}

LOGICAL EExportDocument::DoPrint() { return ThePrinter() != nullptr ? PrintOn(*ThePrinter()) : FALSE; }

short ExportPrintController::Print() {
  BasePrinter& p = *printer;
  const LOGICAL s = selectionOnly;
  const long fields = document->ExportCountFields(s);
  const long rows = document->ExportCountRows(s);
  char text[CSTRING::kSize];
  CELLFORMAT format;
  p.ClearStops();
  for (long f = 0, taken = 0; taken < fields; ++f) {
    if (!document->ExportIncludeColumn(s, f)) continue;
    text[0] = '\0';
    format = CELLFORMAT{};
    document->ExportColumnHeader(f, text, format);
    // One stop per included field, in output order, so the cells printed later line up with them.
    // A fill of 0 means blanks.
    p.AddStop(format.fill != 0 ? format.fill : ' ', format.width, kJustCentre);
    ++taken;
  }
  // Kept in the controller rather than in a local, since the header callback reads it through
  // headerData whenever a page starts.
  record_ = ExportPrintRecord{document, &p, fields, int16_t(s ? 1 : 0)};
  header = ExportPrintHeader;
  headerData = &record_;
  footer = ChartFooter;
  footerData = nullptr;
  document->SetDesiredSize();
  p.pageCount = 0;
  p.footerReserve = 0;
  char message[kPrintLineSize];
  p.PrinterOpenDoc(document->GetPrintMessage(message), document->printMode);
  document->SetPrinterSpecs();
  p.OpenPage();
  CSTRING cell;
  for (long r = 0, printed = 0; printed < rows; ++r) {
    if (!document->ExportIncludeRow(s, r)) continue;
    ++printed;
    const long block = document->ExportBlocking(r);
    if (block >= 0 && double(p.currentLine + block) + p.footerReserve > double(p.linesPerPage))
      p.currentLine = p.linesPerPage;  // the row's block starts the next page
    // The line opens even when no cell is printed on it.
    p.PrintLine("");
    long cells = 0;
    for (long f = 0; fields >= 1 && cells < fields; ++f) {
      cell.Set("");
      format = CELLFORMAT{};
      // Asked for left-out fields too, because a false answer ends the row early, before all the
      // included fields are reached.
      if (!document->GetPrinterText(r, f, cell, format)) break;
      if (!document->ExportIncludeColumn(s, f)) continue;
      p.PrintCell(cell.c_str(), format);
      ++cells;
    }
    p.CloseLine();
    p.newLinePending = 1;
  }
  p.PrintFooter();
  p.PageFeed();
  p.newPagePending = 1;
  p.PrinterCloseDoc();
  return 1;
}

// Answers by heading line: 0 prints the title and a blank line, 1 the column headings, and
// anything higher returns 0 to say there are no more.
short ExportPrintHeader(long page, char*, void* data, PRINTDATE*, short line) {
  auto* record = static_cast<ExportPrintRecord*>(data);
  if (record == nullptr || record->printer == nullptr || line > 1) return 0;
  BasePrinter& p = *record->printer;
  EExportDocument& doc = *record->document;
  if (line == 0) {
    char title[kPrintLineSize];
    doc.GetPrintTitle(title);
    // A tab splits the title between the two margins: "Sales\tDraft " on page 2 prints "Sales" at
    // the left and "Draft Page 2" at the right.
    char* right = std::strchr(title, '\t');
    if (right != nullptr) *right++ = '\0';
    p.PrintCell(0, '0', kJustLeft, 0, title);
    p.fmtCell(0, '0', kJustPageRight, "%sPage %d", right != nullptr ? right : "", int(page));
    p.CloseLine();
    p.newLinePending = 1;
    // A blank line under the title.
    p.PageBreakHandler();
    p.OpenLine();
    // The blank line is counted by hand, as no cell is printed on it; leaving it out would put the
    // page-fit test in Print one line off.
    ++p.currentLine;
    p.newLinePending = 0;
    p.CloseLine();
    p.newLinePending = 1;
    return 1;
  }
  char text[CSTRING::kSize];
  CELLFORMAT format;
  const LOGICAL s = record->selectionOnly;
  for (long f = 0, taken = 0; taken < record->fields; ++f) {
    if (!doc.ExportIncludeColumn(s, f)) continue;
    text[0] = '\0';
    format = CELLFORMAT{};
    doc.ExportColumnHeader(f, text, format);
    // Headings are centred over their columns whatever justification the hook gave.
    format.justification = kJustCentre;
    p.PrintCell(text, format);
    ++taken;
  }
  p.CloseLine();
  p.newLinePending = 1;
  return 1;
}

}  // namespace zota
