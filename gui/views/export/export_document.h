// What a tabular window tells the export, copy and print of its table: how many rows and
// fields, which belong to the selection, each field's heading and each cell's contents.
#pragma once

#include "base/filetype.h"
#include "base/strings.h"
#include "datafiles/cell_format.h"
#include "gui/framework/document.h"
#include "gui/framework/printing/base_printer.h"
#include "gui/views/selection/select_cells.h"

namespace zota {

class ETableCopy;
class UNIT;

// The types the export panel offers, in its order, ending with 0.
extern const FILEFTYPE EExportTypes[];
// The type the export panel starts on: the last one chosen (GUI thread).
FILEFTYPE& ExportInitType();

class EExportDocument : public virtual EDocument, public virtual EMultipleChoice {
 public:
  virtual LOGICAL ExportCheckForSelections() { return TRUE; }
  virtual LOGICAL ExportIncludeHeader() { return TRUE; }
  // The counts and the inclusion tests must agree: the drivers walk source indices upward
  // and stop after as many included rows (fields) as the counts say.
  virtual long ExportCountRows(LOGICAL selectionOnly) { return 0; }
  virtual long ExportCountFields(LOGICAL selectionOnly) { return 0; }
  virtual LOGICAL ExportIncludeRow(LOGICAL selectionOnly, long row) { return FALSE; }
  virtual LOGICAL ExportIncludeColumn(LOGICAL selectionOnly, long field) { return FALSE; }
  virtual void ExportColumnHeader(long field, char* text, CELLFORMAT& format) {}
  virtual void ExportCellContents(long row, long field, CSTRING& text, double& value,
                                  TEXPORTFIELD& kind, CELLFORMAT& format) {}
  // Lines that must stay on one page with the row; 0 none, negative: no test.
  virtual long ExportBlocking(long row) { return 0; }

  // Asks for a file and a type (1: the last used) and exports; FALSE when cancelled or when
  // the file could not be written (the old file then stays as it was).
  LOGICAL Export(const char* prompt, FILEFTYPE type);
  // Writes the table to path whole, or not at all: FALSE with the reason in an alert.
  LOGICAL ExportToFile(const char* path, FILEFTYPE type, LOGICAL selectionOnly);
  // One pass over the table through the writer of type into unit.
  LOGICAL ExportProcessor(FILEFTYPE type, UNIT* unit, LOGICAL selectionOnly, LOGICAL leaveOpen);
  // The pass itself, into any table writer.
  void ExportThrough(ETableCopy& writer, LOGICAL selectionOnly);
  // The selection on the clipboard in every format that has a type here, in one set.
  virtual LOGICAL DoCopyToClip();
  // The selection as the text of one writer.
  virtual LOGICAL DoCopyToClip(FILEFTYPE type);
  LOGICAL DoCopySpecial() override { return DoCopyToClip(FILEFTYPE(130)); }

  // Printing: the table on titled, numbered pages through ThePrinter().
  LOGICAL DoPrint() override;
  // The same on another printer (a test's, or a PDF file's).
  LOGICAL PrintOn(BasePrinter& printer);
  // The window's title with its role marker in braces; a tab splits it into the header
  // line's left and right parts. out and the message's out hold kPrintLineSize bytes.
  virtual char* GetPrintTitle(char* out);
  virtual char* GetPrintMessage(char* out) {
    out[0] = '\0';
    return out;
  }
  // A printed cell's text and format; FALSE ends the printed row there.
  virtual LOGICAL GetPrinterText(long row, long field, CSTRING& text, CELLFORMAT& format) { return FALSE; }
  virtual void SetPrinterSpecs();
  virtual const char* GetPrinterFont() { return "Helvetica"; }
  virtual short GetPrinterSize() { return 12; }
  virtual PRINTMODE SetDesiredMode() { return kPrintAutomatic; }
  // The largest size up to GetPrinterSize at which the printer's stops fit, and the mode
  // that size was found in.
  virtual PRINTMODE SetDesiredSize();

  int16_t printFontSize = 12;
  PRINTMODE printMode = kPrintAutomatic;
  BasePrinter* printTarget = nullptr;  // the printer of the job under way
};

// What the page header of a printed table needs.
struct ExportPrintRecord {
  EExportDocument* document = nullptr;
  BasePrinter* printer = nullptr;
  long fields = 0;
  int16_t selectionOnly = 0;
};

class ExportPrintController : public EPrinterJob {
 public:
  explicit ExportPrintController(EExportDocument* doc) : document(doc) {}
  short Print() override;
  EExportDocument* document;  // not owned

 private:
  ExportPrintRecord record_;
};

// The page header of a printed table: the title left and "Page n" right, a blank line,
// then the centred column heads.
short ExportPrintHeader(long page, char* buffer, void* data, PRINTDATE* date, short line);

}  // namespace zota
