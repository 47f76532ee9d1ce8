// The reader framework: the base every reader shares (its settings, the calendars, the
// protocol that hands series to a target), the table readers that import a grid of cells
// and read series out of it, and the series readers of files that store whole series.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "base/datatoken.h"
#include "base/filetype.h"
#include "base/types.h"
#include "datafiles/compaction.h"
#include "datafiles/data_records.h"
#include "datafiles/data_table.h"
#include "datafiles/data_target.h"
#include "datafiles/date_picture.h"

namespace zota {

class UNIT;
class SPREADREPORT;

// Results of the input operations.
enum : int { kValueDelivered = 0, kEndOfRow = -1, kEndOfData = -2 };
// Results of Scan.
enum : int { kScanDone = 0, kScanNotThisFormat = 1, kScanFailed = 2 };

constexpr long kOpenBound = -999;

class EBaseRead {
 public:
  UNIT* unit = nullptr;
  EDataTarget* target = nullptr;
  FILEFTYPE fileType;

  int organisation = 0;  // 0 series in columns, 1 series in rows, 2 multiple rows
  int layout = 0;
  int compaction = kCompactNone;
  long selectValue = 1;
  LOGICAL blankMissing = FALSE;  // blank cells read as missing, else as zero
  LOGICAL verbose = FALSE;
  LOGICAL labelsWanted = TRUE;   // look for a label row or column
  int32_t labelMode = 0;         // 1 or 2 a label row or column was read, 0 none

  DATETOKEN datePicture;
  LOGICAL datePictureNeeded = FALSE;
  long dateCounters[3] = {0, 0, 0};
  SDATAINFO dateStatistics;

  long top = 0, topSecond = 0, left = 0;  // the cell box, 0-based
  long bottom = kOpenBound, right = kOpenBound;
  long skipLines = 0;
  int dateColumns = 0;  // 1 when a date column or row was found

  DATEINFO sourceDates;  // the calendar of the file
  long sourceMissing = 0;  // entries of that calendar without a row in the file
  DATEINFO targetDates;  // the program's calendar
  LOGICAL targetDatesSet = FALSE;
  LOGICAL targetDatesConfirmed = FALSE;
  LOGICAL hasCalendar = FALSE;
  LOGICAL definesWorkspace = FALSE;
  // The rows are taken one entry each, without the gaps their dates leave, and each keeps
  // its date for a series of day numbers: the file's calendar is then a map of days
  // (MappedDatesCalendar) that the program builds from that series.
  LOGICAL mappedDates = FALSE;

  LOGICAL sheetFlag = FALSE;
  std::string sheetName;
  std::vector<std::string> sheetNames;

  long observations = 0;  // entries delivered in the last series
  long dateOffset = 0;    // target entry of the file's first entry, less one
  long seriesCount = 0;
  long seriesIndex = 0;
  double numberValue = 0;

  virtual ~EBaseRead() = default;

  void SetUnit(UNIT* u) { unit = u; }
  virtual void ExtraSpecs(const char* text) {}
  // Reads everything into the target.
  virtual void Process(EDataTarget* into) = 0;
  // Runs the front of the protocol for a wizard, storing nothing: kScanDone, or
  // kScanNotThisFormat, or kScanFailed.
  virtual int Scan(EDataTarget* into);
  virtual LOGICAL Header() { return TRUE; }

  virtual LOGICAL CanReadByRows() { return TRUE; }
  virtual LOGICAL CanReadByColumns() { return TRUE; }
  virtual LOGICAL CanReadMultipleRows() { return FALSE; }
  virtual LOGICAL CanReadMultipleColumns() { return FALSE; }
  virtual LOGICAL CanSkipLabels() { return TRUE; }
  virtual LOGICAL CanSetPosition() { return FALSE; }
  virtual LOGICAL AllowSheetSelection() { return FALSE; }
  virtual LOGICAL HasSpecialOrgs() { return FALSE; }
  virtual LOGICAL SpecialOrgLong(int index, char* name) { return FALSE; }
  virtual int Layout() { return layout; }
  virtual LOGICAL OnLayoutChange(int newLayout) { return FALSE; }

  virtual LOGICAL SheetFind() { return FALSE; }
  virtual LOGICAL SheetReload(long index) { return FALSE; }
  virtual void SheetDims(long& rows, long& columns) { rows = columns = 0; }
  virtual void SheetEnumerate() {}
  virtual void ClearSheet() {}

  virtual void ScanForDates() {}
  virtual const char* OptionName() = 0;
  virtual const char* LongName() = 0;

  // Element input for INPUT, READ, ASSOCIATE and FIX: kValueDelivered, kEndOfRow or
  // kEndOfData.
  virtual void InputInit() {}
  virtual int NextReal(double* value) { return kEndOfData; }
  virtual int NextInteger(long* value);
  virtual int NextComplex(COMPLEX* value);
  virtual int NextLabel(char* label);   // 17 bytes
  virtual int NextString(std::string* text) { return kEndOfData; }
  virtual void InputNextRow() {}
  void NextRow() { InputNextRow(); }
  virtual void InputReload() {}

 protected:
  // Hands one series (values of source entries 1..count in sourceDates) to the target by
  // the protocol: check, header, range, then each entry filtered, patched and disposed,
  // then the finish step. Returns FALSE when the target refused it.
  // A series whose values lie in a loose block (block not null) is first offered to the
  // target to take over where it lies; *taken tells whether it did.
  LOGICAL DeliverSeries(const char* name, const double* values, int64_t count,
                        DATAVARIABLE* variable, void* block = nullptr, bool* taken = nullptr);
  // Hands a stream of values without names or dates (free format, binary) to the target:
  // by observation, each observation holds as many values as series are requested (or as
  // the first line held); by variable, each series as many as the target's count of
  // observations. Values that do not fill the last series are error 1839.
  void DeliverValueStream(const std::vector<double>& all, long lineLength);
  // The target's count of requested series has been reached.
  bool RequestsDone(long processed);
  VARIABLEINFO info_;
  MappedSeries mapped_;
  std::vector<YMDINFO> entryDates_;  // date of each source entry read from the file
  int64_t entryShift_ = 0;  // source entry 1 is this many entries into its calendar
};

// Readers that import a grid of cells and read series out of it.
class ETableRead : public EBaseRead {
 public:
  DataTable table;
  LOGICAL tableText = FALSE;
  long recordedRows = -32765, recordedColumns = -32765;

  // Reads the current sheet whole into the table.
  virtual void ImportToTable() = 0;
  // Reads the current sheet whole into the report's cells, row by row. Built with the
  // reports, which sit above the readers.
  void ImportToTable(SPREADREPORT* report);
  void Process(EDataTarget* into) override;
  int Scan(EDataTarget* into) override;
  void ScanForDates() override;
  // Finds the label and date lines and the box's counts from the settings; ScanForDates
  // reads the dates where it found them (an import dialog checks dates before reading).
  void LocateParts();
  void SheetDims(long& rows, long& columns) override;
  // Observations of the box as LocateParts found them (a wizard writes the range it scanned).
  long ObservationCount() const { return observationCount_; }

  void InputInit() override;
  int NextReal(double* value) override;
  int NextString(std::string* text) override;
  void InputNextRow() override;
  void InputReload() override { InputInit(); }

 protected:
  // The cell of observation i of series j within the box, after labels and dates.
  double At(long observation, long series) const;
  double NumericCell(double x) const;
  // The table line of observation i: the file's last first when its dates run backwards.
  long Line(long i) const { return reversed_ ? observationCount_ - 1 - i : i; }
  bool reversed_ = false;
  // Series in columns, one after another (stride apart), or in place in a table held by
  // columns (from its column firstColumn and its row firstRow on).
  struct SeriesColumns {
    std::vector<double, UninitialisedAllocator<double>> values;
    bool inPlace = false;
    long firstColumn = 0, firstRow = 0;
    size_t stride = 0;
  };
  void TakeColumns(int64_t count, SeriesColumns& columns) const;
  // Series j's values as numbers: texts that hold numbers read, blanks by the blank flag.
  // zeros counts the blanks read as 0; firstZero is the value index of the first (or -1).
  const double* SeriesValues(long j, int64_t count, SeriesColumns& columns,
                             std::vector<double>& values, int64_t& zeros, int64_t& firstZero) const;
  // Where value index k of the series lies in the file, for a message: its date as the file
  // writes it, else its observation number.
  std::string PlaceOfValue(int64_t k) const;
  // Warns of the line of dates when its name is one a series could have.
  void NameDatesColumn() const;
  // Hands series j on, its column offered to be taken over where it lies.
  void DeliverColumn(long j, const char* label, const double* series, int64_t count,
                     const SeriesColumns& columns, DATAVARIABLE& variable);
  std::string CellText(double cell) const;
  std::string LabelText(long row, long column) const;
  long boxRows_ = 0, boxColumns_ = 0;  // the box clipped to the table
  long observationCount_ = 0, seriesCount_ = 0;
  bool labelLine_ = false;  // the box's first line holds labels
  bool dateLine_ = false;   // the box's first cross line holds dates
  long dateFault_ = -1;     // its first observation that holds no date, or -1
  long linesBeforeTable_ = 0;  // lines of the file a text reader skipped before the table
  // A date of the date line that does not read or breaks the order: an error naming it,
  // or a warning when the target places the rows by position.
  void DateFault(const std::vector<std::string>& labels, long at, bool order);
  bool ReadsByPosition() const;
  void PlaceByPosition(std::vector<YMDINFO> dates);
  std::vector<int64_t> entries_;  // source entry of each observation (dates found)
  long inputRow_ = 0, inputColumn_ = 0;
  bool imported_ = false;
  void ImportOnce();
  // Blank fields the read took as 0, and where the first lay.
  int64_t blankZeros = 0;
  std::string blankSeries, blankPlace;
};

// Readers of files that store whole series with their names and calendars.
class ESeriesRead : public EBaseRead {
 public:
  void Process(EDataTarget* into) override;

  virtual void Initialize() = 0;
  // The next series' name into variable; FALSE when there are no more.
  virtual LOGICAL NextSeries(DATAVARIABLE* variable) = 0;
  // Reads the series' calendar into sourceDates, its comments into variable, and its
  // count into seriesCount.
  virtual LOGICAL SeriesHeader(DATAVARIABLE* variable) = 0;
  // Loads count values (buffer null: into the reader's own buffer).
  virtual void SeriesLoadData(DATAVARIABLE* variable, double* buffer, long count) = 0;
  virtual LOGICAL NextColumn() = 0;
  virtual double NumberValue() { return numberValue; }
  virtual void SeriesSkip() {}
  virtual void Finish() {}

 protected:
  // The name the target checks the series by: the series' name, or the longer name a
  // reader that takes requested names was asked for.
  virtual const char* CheckedName(const DATAVARIABLE& variable) { return variable.name; }
  // Loads the series SeriesHeader described and hands it to the target.
  virtual void ProcessOne(DATAVARIABLE* variable);
  std::vector<double> series_;
};

// The calendar of rows read as a map of days while the map is still to be built from their
// day numbers: one period an entry from 2000:1:1, as a calendar mapped by day numbers is.
DATEINFO MappedDatesCalendar();

// Everything the unit's device holds from its current position, taken in large blocks.
std::string ReadAllBytes(UNIT* unit);

// The directive lines that follow on a unit, up to one beginning with ";", joined by
// blanks (the query of a database source).
std::string DataExtras(UNIT* unit);

}  // namespace zota
