// A native data-file window as the target a reader fills (import) and as the source a writer
// reads (export). An import collects the file's series first and adds them in one undo group
// afterwards, so that a reading error leaves the window as it was; an export hands out the
// selected series in list order.
#pragma once

#include <vector>

#include "datafiles/data_target.h"
#include "datafiles/reader.h"
#include "datafiles/writer.h"
#include "gui/data_windows/data_directory.h"

namespace zota {

class ZOTADataDocument;

class DataWindowTarget : public EDataTarget {
 public:
  // Every series the reader delivered, in the file's order.
  std::vector<DATALISTELEMENT> series;

  // The file's calendar as the reader found it: the series come in on their dates.
  DATEINFO* WorkingDates() override { return reader != nullptr ? &reader->sourceDates : &working_; }
  DATEINFO* WorkspaceDates() override { return &workspace_; }
  LOGICAL WorkspaceDatesAreSet() override { return FALSE; }
  LOGICAL SeriesCheck(VARIABLEINFO* info, const char* name) override;
  void Dispose(long entry, VARIABLEINFO* info) override;
  void SeriesFinish(VARIABLEINFO* info, DATEINFO* dates, DATAVARIABLE* variable) override;

 private:
  DATEINFO working_, workspace_;
  DATALISTELEMENT filling_;
  bool open_ = false;
};

// A table (a spreadsheet, a text table) has one date axis for all its columns: for one, the
// series are handed out on the calendar that spans all of them, each missing where it has
// no value. A file that stores each series with its own dates gets them as they are.
class DataWindowSource : public ECopySource {
 public:
  explicit DataWindowSource(ZOTADataDocument& doc, bool oneAxis = false) : doc_(doc), oneAxis_(oneAxis) {}
  // The window's own export asks how the series are laid out (the export dialog).
  bool askLayout = false;
  LOGICAL OutputOrg(SDATAINFO* layout) override;
  // Series of different frequencies have no one axis: error 1838.
  long CopyCount() override;
  LOGICAL NextSeries(COPYINFO* info, DATAVARIABLE* variable) override;
  double DatumAcquire(long entry, COPYINFO* info) override;

 private:
  ZOTADataDocument& doc_;
  bool oneAxis_;
  std::vector<long> rows_;  // the selected rows, in list order
  size_t next_ = 0;
  std::vector<double> values_;  // the series being written, entries 1..n
  DATEINFO axis_;               // the one axis, from its first entry
  int64_t axisCount_ = 0;
  std::vector<int64_t> offsets_;  // by row: where its entry 1 lies on the axis, less one
};

// The types the window's import panel offers, and its export panel's (each ended by 0).
extern const FILEFTYPE DataImportTypes[];
extern const FILEFTYPE ExportFormats[];

}  // namespace zota
