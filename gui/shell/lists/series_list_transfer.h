// Series going out of and into the workspace's series list: the selected series as the quick
// graphs, statistics and file writers read them, and series brought in by a file reader or a
// drop, their names checked and their values put on the workspace calendar, ready for the
// interpreter thread to store.
#pragma once

#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "datafiles/writer.h"
#include "gui/data_windows/data_window_transfer.h"
#include "gui/shell/lists/workspace_lists.h"

namespace zota {

// Entries 1..n of a series from its first value to its last (element 0 the first value).
std::vector<double> ListedValues(const WorkspaceSeries& series);

// A calendar that dates entries (the workspace's stands so once CALENDAR has set it).
bool CalendarIsSet(const DATEINFO& calendar);

// The series a quick graph or statistic pulls (context: a PullContext*), in list order.
struct PullContext {
  std::vector<const WorkspaceSeries*> series;
  std::vector<double> buffer;  // the series last handed out, entries 1..n
};
LOGICAL WorkspacePuller(long index, char* name, double** data, long* entryCount, RANGEINFO& range,
                        DATEINFO& dates, long context);

// The selected series as a writer reads them: all over one stretch of the workspace
// calendar, from the earliest first value to the latest last one, so that a writer that
// lines series up by entry keeps their dates.
class WorkspaceSource : public ECopySource {
 public:
  explicit WorkspaceSource(std::vector<const WorkspaceSeries*> series);
  long CopyCount() override;
  LOGICAL NextSeries(COPYINFO* info, DATAVARIABLE* variable) override;
  double DatumAcquire(long entry, COPYINFO* info) override;

 private:
  std::vector<const WorkspaceSeries*> series_;
  int64_t first_ = kNoEntry, last_ = kNoEntry;
  size_t next_ = 0;
  DATALISTELEMENT current_;
  std::vector<double> values_;  // entries 1..n at 0..n-1
};

// One series to store from workspace entry 1 on.
struct IncomingSeries {
  std::string name;
  std::vector<double> values;
};

// What a reader fills for the workspace: names must be series names (upper-cased; others
// are refused and listed), values land on the workspace calendar when it is set.
class WorkspaceTarget : public DataWindowTarget {
 public:
  explicit WorkspaceTarget(const DATEINFO& workspace) : workspace_(workspace) {}
  std::vector<std::string> refused;

  DATEINFO* WorkspaceDates() override { return &workspace_; }
  LOGICAL WorkspaceDatesAreSet() override { return CalendarIsSet(workspace_) ? TRUE : FALSE; }
  int TargetIsFixed() override { return 1; }
  LOGICAL SeriesCheck(VARIABLEINFO* info, const char* name) override;

  // The series read, from entry 1 of the workspace.
  std::vector<IncomingSeries> Incoming() const;

 private:
  DATEINFO workspace_;
};

// A dropped series (values for entries 1..count of its own calendar) moved onto the
// workspace calendar, averaging where it is more frequent; entries before the workspace's
// first cannot be stored and are left out. Undated calendars copy entry for entry.
IncomingSeries OnWorkspaceCalendar(const DATALISTELEMENT& series, const DATEINFO& workspace);

// The canonical name, or empty when the text cannot name a series.
std::string CheckedSeriesName(const char* text);
// "%s is not a valid name" for each refused name.
void AlertRefusedNames(const std::vector<std::string>& names);

}  // namespace zota
