// The receiver a reader fills: the program's series (DATA), a data file being edited
// (STORE), a data window, a wizard. Every operation has a default, so a target overrides
// only what it cares about. The two defaults that would ask the user go through hooks
// that the interface installs; without them (batch runs, tests) the reader's own layout
// and calendar are accepted.
#pragma once

#include "base/dateinfo.h"
#include "base/types.h"
#include "datafiles/data_records.h"

namespace zota {

class EBaseRead;
class EDataTarget;

// Installed by the interface at start-up: the import dialog and the date dialog. Each
// returns TRUE for OK.
struct DataTargetHooks {
  LOGICAL (*verifyOrg)(EDataTarget* target) = nullptr;
  LOGICAL (*verifyDates)(EDataTarget* target) = nullptr;
};
extern DataTargetHooks dataTargetHooks;

class EDataTarget {
 public:
  EBaseRead* reader = nullptr;  // the reader that fills this target

  virtual ~EDataTarget() = default;

  virtual long NumberObs() { return -1; }
  virtual long NumberRequested() { return -1; }
  virtual const char* RequestLabel(long index) { return nullptr; }
  virtual void SortRequestList() {}
  virtual DATEINFO* WorkingDates();
  virtual DATEINFO* WorkspaceDates();
  virtual LOGICAL WorkspaceDatesAreSet();
  // Nonzero leaves the value out.
  virtual int InputFilter(long entry, VARIABLEINFO* info) { return 0; }
  // Nonzero skips the entry after its value was patched.
  virtual int OutputFilter(long entry) { return 0; }
  virtual double ValuePatch(double x) { return x; }
  virtual int RangeCheck(long entry) { return 1; }
  virtual int RangeLimited() { return 0; }
  virtual long RangeStart() { return 1; }
  virtual void Dispose(long entry, VARIABLEINFO* info) {}
  virtual void HeaderCheck(VARIABLEINFO* info) {}
  virtual LOGICAL VerifyOrg();
  virtual LOGICAL VerifyDates();
  virtual int DateFormatVerifyOrg() { return 1; }
  virtual int DefinesWorkspace() { return 0; }
  virtual int TargetIsFixed() { return 0; }
  virtual LOGICAL SeriesNext(long index) { return TRUE; }
  // TRUE reads the series, FALSE skips it.
  virtual LOGICAL SeriesCheck(VARIABLEINFO* info, const char* name) { return FALSE; }
  virtual int SeriesSetRange(VARIABLEINFO* info) { return 1; }
  // In place of SeriesSetRange and the values' entries one by one: takes over values of
  // source entries 1..count where they lie, in block (made by EMemoryManager::AllocLoose),
  // and returns how many it stored; -1 leaves them to the entry-by-entry road.
  virtual int64_t SeriesTakeValues(VARIABLEINFO* info, void* block, double* values, int64_t count) {
    return -1;
  }
  virtual void SeriesFinish(VARIABLEINFO* info, DATEINFO* dates, DATAVARIABLE* variable) {}
  // 0 accepts the series, 2 stops the reading.
  virtual int SeriesTest(const char* name, long index) { return 0; }
  virtual int VerifyHeader() { return 1; }
  virtual void PostProcess() {}
  virtual void* DataReference() { return nullptr; }
  virtual const char* GUIErrorMessage() { return nullptr; }
  virtual int DatesFromFilePosition() { return 0; }
  virtual int CanHandleMappedDates() { return 0; }
  virtual int JulianSeriesCheck(const char* name) { return 0; }
  virtual void SpecialDateProcessing(const YMDINFO& date, long entry) {}
};

}  // namespace zota
