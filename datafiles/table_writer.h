// The base of every table writer: the calls through which a table (a report, a data
// window's selection) is written row by row to a file format. A writer is handed its output
// unit when it is made; the caller owns and deletes it.
#pragma once

#include "reports/cell_format.h"

namespace zota {

class ETableCopy {
 public:
  virtual ~ETableCopy() = default;

  virtual void Begin(long rows, long columns) {}
  virtual void StartColumnDescriptors() {}
  virtual void ColumnDescriptor(long column, CELLFORMAT& format) {}
  virtual void EndColumnDescriptors() {}
  virtual void StartRow(long row) {}
  virtual void EndRow(long row) {}
  virtual void StartRowColDescriptors() {}
  virtual void RowColDescriptor(long row, long column, CELLFORMAT& format) {}
  virtual void EndRowColDescriptors() {}
  // A column heading; by default a string in row 0.
  virtual void Header(long column, const char* text, int kind, long width, const void* data) {
    InsertString(0, column, text);
  }

  virtual void InsertString(long row, long column, const char* text) = 0;
  virtual void InsertString(long row, long column, const char* text, JSTATE justification,
                            BOXSTATE box, long spanEnd) {
    InsertString(row, column, text);
  }
  // picture: the number format, or null for the writer's own.
  virtual void InsertReal(long row, long column, double value, const char* picture) = 0;
  // text: the number as it is displayed, so text writers can write what the user sees.
  virtual void InsertReal(long row, long column, double value, const char* text,
                          JSTATE justification, BOXSTATE box) {
    InsertReal(row, column, value, static_cast<const char*>(nullptr));
  }
  virtual void InsertInteger(long row, long column, long value, JSTATE justification,
                             BOXSTATE box) = 0;
  virtual void InsertBlank(long row, long column, BOXSTATE box) = 0;
  virtual void End() {}
  // Closes the output unit.
  virtual void Close() {}
};

}  // namespace zota
