// The factory tables. Built-in rows are constant; registrations from later parts of the
// program go into a small list looked at first, guarded by a lock because the interface
// thread also asks for readers (imports, the clipboard).
#include "datafiles/registry.h"

#include <mutex>
#include <vector>

#include "base/filetype_table.h"
#include "base/messages.h"
#include "datafiles/binary_format.h"
#include "datafiles/containers/zota_series.h"
#include "datafiles/presentation_writers.h"
#include "datafiles/spreadsheets/dbf.h"
#include "datafiles/spreadsheets/dif.h"
#include "datafiles/spreadsheets/wks.h"
#include "datafiles/spreadsheets/xlsx_reader.h"
#include "datafiles/spreadsheets/xlsx_writer.h"
#include "datafiles/spreadsheets/biff8_reader.h"
#include "datafiles/spreadsheets/biff8_writer.h"
#include "datafiles/database/odbc_source.h"
#include "datafiles/statistics/matlab_reader.h"
#include "datafiles/statistics/stata_reader.h"
#include "datafiles/text/delimited_reader.h"
#include "datafiles/text/delimited_writer.h"
#include "datafiles/text/fortran_format.h"
#include "datafiles/text/free_format.h"
#include "datafiles/text/portable.h"

namespace zota {

namespace {

struct ReaderRow {
  int16_t code;
  ReaderFactory make;
};
struct WriterRow {
  int16_t code;
  WriterFactory make;
};
struct TableWriterRow {
  int16_t code;
  TableWriterFactory make;
};

const ReaderRow kReaders[] = {
    {101, [] { return std::unique_ptr<EBaseRead>(new DataZOTA); }},
    {102, [] { return std::unique_ptr<EBaseRead>(new DataPortable); }},
    {kFileTypePlainText, [] { return std::unique_ptr<EBaseRead>(new DataPRN(DataPRN::kCommaOrBlank)); }},
    {121, [] { return std::unique_ptr<EBaseRead>(new DataPRN(DataPRN::kCommaOrBlank)); }},
    {122, [] { return std::unique_ptr<EBaseRead>(new DataPRN(DataPRN::kComma)); }},
    {123, [] { return std::unique_ptr<EBaseRead>(new DataPRN(DataPRN::kTab)); }},
    {kFileTypeFree, [] { return std::unique_ptr<EBaseRead>(new DataFree); }},
    {kFileTypeBinary, [] { return std::unique_ptr<EBaseRead>(new DataBinary); }},
    {kFileTypeFortran, [] { return std::unique_ptr<EBaseRead>(new DataFortran); }},
    {124, [] { return std::unique_ptr<EBaseRead>(new DataDIF); }},
    {126, [] { return std::unique_ptr<EBaseRead>(new DataXLSX); }},
    {127, [] { return std::unique_ptr<EBaseRead>(new DataWKS); }},
    {128, [] { return std::unique_ptr<EBaseRead>(new DataDBF); }},
    {125, [] { return std::unique_ptr<EBaseRead>(new DataXLS); }},
    {134, [] { return std::unique_ptr<EBaseRead>(new DataDTA); }},
    {135, [] { return std::unique_ptr<EBaseRead>(new DataODBC); }},
    {144, [] { return std::unique_ptr<EBaseRead>(new DataMAT); }},
};

const WriterRow kWriters[] = {
    {101, [] { return std::unique_ptr<EBaseCopy>(new CopyZOTA); }},
    {102, [] { return std::unique_ptr<EBaseCopy>(new CopyPortable); }},
    {121, [] { return std::unique_ptr<EBaseCopy>(new CopyDelimited(CopyDelimited::kPRN)); }},
    {122, [] { return std::unique_ptr<EBaseCopy>(new CopyDelimited(CopyDelimited::kCSV)); }},
    {123, [] { return std::unique_ptr<EBaseCopy>(new CopyDelimited(CopyDelimited::kTab)); }},
    {129, [] { return std::unique_ptr<EBaseCopy>(new CopyHTML); }},
    {130, [] { return std::unique_ptr<EBaseCopy>(new CopyTeX); }},
    {131, [] { return std::unique_ptr<EBaseCopy>(new CopyXMLWorkbook); }},
    {136, [] { return std::unique_ptr<EBaseCopy>(new CopyRTF); }},
    {kFileTypeFree, [] { return std::unique_ptr<EBaseCopy>(new CopyFree); }},
    {kFileTypeBinary, [] { return std::unique_ptr<EBaseCopy>(new CopyBinary); }},
    {kFileTypeFortran, [] { return std::unique_ptr<EBaseCopy>(new CopyFortran); }},
    {124, [] { return std::unique_ptr<EBaseCopy>(new CopyDIF); }},
    {126, [] { return std::unique_ptr<EBaseCopy>(new CopyXLSX); }},
    {127, [] { return std::unique_ptr<EBaseCopy>(new CopyWKS); }},
    {128, [] { return std::unique_ptr<EBaseCopy>(new CopyDBF); }},
    {125, [] { return std::unique_ptr<EBaseCopy>(new CopyXLS); }},
};

const TableWriterRow kTableWriters[] = {
    {122, [] { return std::unique_ptr<ETableCopy>(new CopyTDF(CopyDelimited::kCSV)); }},
    {123, [] { return std::unique_ptr<ETableCopy>(new CopyTDF); }},
    {129, [] { return std::unique_ptr<ETableCopy>(new CopyHTML); }},
    {130, [] { return std::unique_ptr<ETableCopy>(new CopyTeX); }},
    {131, [] { return std::unique_ptr<ETableCopy>(new CopyXMLWorkbook); }},
    {136, [] { return std::unique_ptr<ETableCopy>(new CopyRTF); }},
    {124, [] { return std::unique_ptr<ETableCopy>(new CopyDIF); }},
    {126, [] { return std::unique_ptr<ETableCopy>(new CopyXLSX); }},
    {127, [] { return std::unique_ptr<ETableCopy>(new CopyWKS); }},
    {128, [] { return std::unique_ptr<ETableCopy>(new CopyDBF); }},
    {125, [] { return std::unique_ptr<ETableCopy>(new CopyXLS); }},
};

std::mutex registrationLock;
std::vector<ReaderRow> addedReaders;
std::vector<WriterRow> addedWriters;
std::vector<TableWriterRow> addedTableWriters;

template <typename Row, size_t N>
auto Find(const std::vector<Row>& added, const Row (&builtIn)[N], int16_t code) {
  {
    std::lock_guard<std::mutex> hold(registrationLock);
    for (const Row& row : added) {
      if (row.code == code) return row.make;
    }
  }
  for (const Row& row : builtIn) {
    if (row.code == code) return row.make;
  }
  return decltype(builtIn[0].make)(nullptr);
}

template <typename Row, typename Factory>
void Add(std::vector<Row>& added, int16_t code, Factory factory) {
  std::lock_guard<std::mutex> hold(registrationLock);
  for (Row& row : added) {
    if (row.code == code) {
      row.make = factory;
      return;
    }
  }
  added.push_back({code, factory});
}

}  // namespace

void RegisterReader(FILEFTYPE code, ReaderFactory factory) { Add(addedReaders, code.code, factory); }
void RegisterWriter(FILEFTYPE code, WriterFactory factory) { Add(addedWriters, code.code, factory); }
void RegisterTableWriter(FILEFTYPE code, TableWriterFactory factory) {
  Add(addedTableWriters, code.code, factory);
}

std::unique_ptr<EBaseRead> GetReader(FILEFTYPE code) {
  ReaderFactory make = Find(addedReaders, kReaders, code.code);
  if (make == nullptr) return nullptr;
  std::unique_ptr<EBaseRead> reader = make();
  reader->fileType = code;
  return reader;
}

std::unique_ptr<EBaseCopy> GetWriter(FILEFTYPE code) {
  WriterFactory make = Find(addedWriters, kWriters, code.code);
  return make != nullptr ? make() : nullptr;
}

std::unique_ptr<ETableCopy> GetTableWriter(FILEFTYPE code) {
  TableWriterFactory make = Find(addedTableWriters, kTableWriters, code.code);
  return make != nullptr ? make() : nullptr;
}

const char* FormatName(FILEFTYPE code) {
  for (const FORMATNAMEROW& row : kFormatNames) {
    if (row.code == code.code) return row.key;
  }
  if (const char* description = code.Description()) return description;
  return "?";
}

std::unique_ptr<EBaseRead> RequireReader(FILEFTYPE code) {
  std::unique_ptr<EBaseRead> reader = GetReader(code);
  if (!reader) error(msg::kUnknownFormat, FormatName(code));
  return reader;
}

std::unique_ptr<EBaseCopy> RequireWriter(FILEFTYPE code) {
  std::unique_ptr<EBaseCopy> writer = GetWriter(code);
  if (!writer) error(msg::kUnknownFormat, FormatName(code));
  return writer;
}

std::unique_ptr<ETableCopy> RequireTableWriter(FILEFTYPE code) {
  std::unique_ptr<ETableCopy> writer = GetTableWriter(code);
  if (!writer) error(msg::kUnknownFormat, FormatName(code));
  return writer;
}

}  // namespace zota
