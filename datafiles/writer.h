// The writer framework: the source a writer pulls series from (the program's series for
// COPY, a data file for PRTDATA, a data window for export), and the series writers' base,
// which gathers what the source hands out and lays it out in its format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/datatoken.h"
#include "base/filetype.h"
#include "base/types.h"
#include "datafiles/data_records.h"
#include "datafiles/date_picture.h"

namespace zota {

class UNIT;

class ECopySource {
 public:
  virtual ~ECopySource() = default;
  // The number of series; resets the cursor.
  virtual long CopyCount() = 0;
  // The next series; FALSE when there is none.
  virtual LOGICAL NextSeries(COPYINFO* info, DATAVARIABLE* variable) = 0;
  // The value of an entry, also left in info->value.
  virtual double DatumAcquire(long entry, COPYINFO* info) = 0;
  // Fills the layout; FALSE stops the writer.
  virtual LOGICAL OutputOrg(SDATAINFO* layout) { return TRUE; }
  virtual LOGICAL SMPLInclude(long entry) { return TRUE; }
  // Whether the sample takes in every entry of first..last.
  virtual LOGICAL SMPLIncludesAll(int64_t first, int64_t last) {
    for (int64_t entry = first; entry <= last; ++entry) {
      if (!SMPLInclude(long(entry))) return FALSE;
    }
    return TRUE;
  }
  // The values DatumAcquire would give for first..last where they lie one after another
  // (info->value left at the last), or null when they do not.
  virtual const double* DatumSpan(int64_t first, int64_t last, COPYINFO* info) { return nullptr; }
  // The next header line into text (256 bytes); FALSE when there is none.
  virtual LOGICAL GetHeaderLine(char* text) { return FALSE; }
};

// One series as a writer holds it while laying out.
struct CopiedSeries {
  COPYINFO info;
  DATAVARIABLE variable;
  std::vector<double> values;  // entries info.outputStart .. info.outputEnd
  // The same entries where the source holds them, for a writer that reads through ValueAt
  // alone: values is then empty.
  const double* view = nullptr;
};

class EBaseCopy {
 public:
  UNIT* unit = nullptr;
  DATETOKEN datePicture;
  LOGICAL datePictureGiven = FALSE;
  int layoutCode = 0;     // free format: 4 with dates, 5 without
  long headerLines = 0;
  LOGICAL vertical = FALSE;    // series in rows
  LOGICAL byVariable = FALSE;
  int16_t organisationCode = 0;
  LOGICAL extraSwitch = FALSE;  // the further switch PRTDATA turns on
  // A C format for numbers (a PIC picture); empty writes every number losslessly.
  std::string numberFormat;
  int width = 15;

  virtual ~EBaseCopy() = default;
  // A FORTRAN format, for the formats that take one.
  virtual void ExtraSpecs(const char* text) {}
  // Writes everything the source hands out; warning 510 when there is nothing.
  virtual void Process(ECopySource* source);
  virtual void Close();
  virtual const char* OptionName() = 0;
  // A writer that reads values through ValueAt alone may be handed them where the source
  // holds them, not gathered.
  virtual bool ReadsThroughValueAt() const { return false; }

  // Sets a number format, which must take exactly one real (error 1840 otherwise).
  void SetNumberFormat(const char* format);

 protected:
  // Lays out the gathered series; layout holds the source's organisation and dates.
  virtual void WriteSeries(std::vector<CopiedSeries>& series, const SDATAINFO& layout) = 0;
  // Writes text through the unit's device.
  void Put(const char* text, size_t length);
  void Put(const std::string& text);
  // terminated: the same text ending in a NUL, for text output.
  void PutBytes(const char* text, size_t length, const char* terminated);
  // A value as the format's number text.
  void AppendNumber(std::string& out, double value);
  // The date label of an entry of a calendar.
  std::string DateLabel(const DATEINFO& dates, long entry);
  // Whether the sample left the entry out (rows of tables are skipped for it).
  bool Excluded(int64_t entry) const;
  bool GatherSpan(ECopySource* source, CopiedSeries& one);
  std::vector<std::string> headers_;
  std::vector<int64_t> excluded_;  // entries the sample left out, in order
  bool binary_ = false;  // bytes go out as they are, not as text
};

// Whether a C format takes exactly one real and nothing else (a PIC picture is handed to
// the C library, so any other conversion would read arguments that are not there).
bool TakesOneReal(const char* format);

// The calendar a series file stores with values that start at the output start, and the
// values to store. Panel and intraday calendars cannot start at any entry: their values
// are stored from entry 1, missing before the output start.
DATEINFO StoredCalendar(const CopiedSeries& series, std::vector<double>& values);
// The same calendar, for a writer that stores the values where they lie: *pad is the count
// of missing values stored before them.
DATEINFO StoredCalendar(const CopiedSeries& series, int64_t* pad);

// The entries a set of series spans together, and whether they share one calendar.
struct EntrySpan {
  int64_t first = 1;
  int64_t last = 0;
};
EntrySpan SpanOf(const std::vector<CopiedSeries>& series);
inline double ValueAt(const CopiedSeries& series, int64_t entry) {
  if (entry < series.info.outputStart || entry > series.info.outputEnd) return missing;
  const size_t at = size_t(entry - series.info.outputStart);
  return series.view != nullptr ? series.view[at] : series.values[at];
}

}  // namespace zota
