// Writing a report through a table writer: the one pass every export of a table makes
// (column descriptors, an optional heading row, then each row's descriptors and cells), so
// a report written by a program and one exported from a window cannot drift apart.
#include <memory>
#include <string>

#include "base/messages.h"
#include "datafiles/registry.h"
#include "datafiles/table_writer.h"
#include "datafiles/writer.h"
#include "reports/report_store.h"

namespace zota {

namespace {

constexpr size_t kTextBytes = 5120;

CELLFORMAT ColumnFormat(const SPREADREPORT& report, long column) {
  CELLFORMAT format;
  const long at = report.FindBorder(column, -1);
  if (at >= 0) {
    const BORDERREC& rec = ReportAccess::Borders(report)->As<BORDERREC>()[at];
    format.width = rec.width;
    format.decimals = rec.decimals;
    format.justification = (rec.titleModifier & kModLeft)    ? kJustLeft
                           : (rec.titleModifier & kModRight) ? kJustRight
                                                             : kJustCentre;
  }
  return format;
}

}  // namespace

void ExportReport(const SPREADREPORT& report, ETableCopy& writer, LOGICAL leaveOpen) {
  const long fields = report.BoundColumns();
  const long rows = report.BoundRows();
  bool header = report.hasColumnHeaders != 0;
  for (long c = 0; c < fields && !header; ++c) header = *report.ColumnTitle(c) != '\0';
  const long total = rows + (header ? 1 : 0);
  writer.Begin(total, fields);
  writer.StartColumnDescriptors();
  for (long k = 0; k < fields; ++k) {
    CELLFORMAT format = ColumnFormat(report, k);
    writer.ColumnDescriptor(k, format);
  }
  writer.EndColumnDescriptors();
  long n = 0;
  if (header) {
    writer.StartRow(0);
    writer.StartRowColDescriptors();
    for (long k = 0; k < fields; ++k) {
      CELLFORMAT format = ColumnFormat(report, k);
      writer.RowColDescriptor(0, k, format);
    }
    writer.EndRowColDescriptors();
    for (long k = 0; k < fields; ++k) {
      writer.Header(k, report.ColumnTitle(k), 6, long(ColumnFormat(report, k).width), nullptr);
    }
    writer.EndRow(0);
    n = 1;
  }
  // Every field of a report is written, so span ends need no translation.
  std::unique_ptr<char[]> text(new char[kTextBytes]);
  double value;
  CELLFORMAT format;
  TEXPORTFIELD kind;
  for (long r = 0; r < rows && n < total; ++r, ++n) {
    writer.StartRow(n);
    writer.StartRowColDescriptors();
    for (long k = 0; k < fields; ++k) {
      report.CellContents(r, k, text.get(), kTextBytes, &value, &format, &kind);
      writer.RowColDescriptor(n, k, format);
    }
    writer.EndRowColDescriptors();
    for (long k = 0; k < fields; ++k) {
      report.CellContents(r, k, text.get(), kTextBytes, &value, &format, &kind);
      switch (kind) {
        case kExportString:
          writer.InsertString(n, k, text.get(), format.justification, format.box,
                              long(format.spanEnd));
          break;
        case kExportInteger:
          writer.InsertInteger(n, k, long(value), format.justification, format.box);
          break;
        case kExportBlank:
          writer.InsertBlank(n, k, format.box);
          break;
        default:
          writer.InsertReal(n, k, value, text.get(), format.justification, format.box);
      }
    }
    writer.EndRow(n);
  }
  writer.End();
  if (!leaveOpen) writer.Close();
}

void SPREADREPORT::Export(FILEFTYPE type, UNIT* unit) const {
  std::unique_ptr<ETableCopy> writer = RequireTableWriter(type);
  // Table writers that are also file writers take their output unit; others (a window's
  // grid) carry their own destination.
  if (auto* file = dynamic_cast<EBaseCopy*>(writer.get())) file->unit = unit;
  ExportReport(*this, *writer, FALSE);
}

}  // namespace zota
