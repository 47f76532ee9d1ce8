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
    {kFileTypeZOT, [] { return std::unique_ptr<EBaseRead>(new DataZOTA); }},
    {kFileTypePOR, [] { return std::unique_ptr<EBaseRead>(new DataPortable); }},
    {kFileTypePlainText, [] { return std::unique_ptr<EBaseRead>(new DataPRN(DataPRN::kCommaOrBlank)); }},
    {kFileTypePRN, [] { return std::unique_ptr<EBaseRead>(new DataPRN(DataPRN::kCommaOrBlank)); }},
    {kFileTypeCSV, [] { return std::unique_ptr<EBaseRead>(new DataPRN(DataPRN::kComma)); }},
    {kFileTypeTSD, [] { return std::unique_ptr<EBaseRead>(new DataPRN(DataPRN::kTab)); }},
    {kFileTypeFree, [] { return std::unique_ptr<EBaseRead>(new DataFree); }},
    {kFileTypeBinary, [] { return std::unique_ptr<EBaseRead>(new DataBinary); }},
    {kFileTypeFortran, [] { return std::unique_ptr<EBaseRead>(new DataFortran); }},
    {kFileTypeDIF, [] { return std::unique_ptr<EBaseRead>(new DataDIF); }},
    {kFileTypeXLSX, [] { return std::unique_ptr<EBaseRead>(new DataXLSX); }},
    {kFileTypeWKS, [] { return std::unique_ptr<EBaseRead>(new DataWKS); }},
    {kFileTypeDBF, [] { return std::unique_ptr<EBaseRead>(new DataDBF); }},
    {kFileTypeXLS, [] { return std::unique_ptr<EBaseRead>(new DataXLS); }},
    {kFileTypeDTA, [] { return std::unique_ptr<EBaseRead>(new DataDTA); }},
    {kFileTypeODB, [] { return std::unique_ptr<EBaseRead>(new DataODBC); }},
    {kFileTypeMAT, [] { return std::unique_ptr<EBaseRead>(new DataMAT); }},
};

const WriterRow kWriters[] = {
    {kFileTypeZOT, [] { return std::unique_ptr<EBaseCopy>(new CopyZOTA); }},
    {kFileTypePOR, [] { return std::unique_ptr<EBaseCopy>(new CopyPortable); }},
    {kFileTypePRN, [] { return std::unique_ptr<EBaseCopy>(new CopyDelimited(CopyDelimited::kPRN)); }},
    {kFileTypeCSV, [] { return std::unique_ptr<EBaseCopy>(new CopyDelimited(CopyDelimited::kCSV)); }},
    {kFileTypeTSD, [] { return std::unique_ptr<EBaseCopy>(new CopyDelimited(CopyDelimited::kTab)); }},
    {kFileTypeHTM, [] { return std::unique_ptr<EBaseCopy>(new CopyHTML); }},
    {kFileTypeTEX, [] { return std::unique_ptr<EBaseCopy>(new CopyTeX); }},
    {kFileTypeXML, [] { return std::unique_ptr<EBaseCopy>(new CopyXMLWorkbook); }},
    {kFileTypeRTF, [] { return std::unique_ptr<EBaseCopy>(new CopyRTF); }},
    {kFileTypeFree, [] { return std::unique_ptr<EBaseCopy>(new CopyFree); }},
    {kFileTypeBinary, [] { return std::unique_ptr<EBaseCopy>(new CopyBinary); }},
    {kFileTypeFortran, [] { return std::unique_ptr<EBaseCopy>(new CopyFortran); }},
    {kFileTypeDIF, [] { return std::unique_ptr<EBaseCopy>(new CopyDIF); }},
    {kFileTypeXLSX, [] { return std::unique_ptr<EBaseCopy>(new CopyXLSX); }},
    {kFileTypeWKS, [] { return std::unique_ptr<EBaseCopy>(new CopyWKS); }},
    {kFileTypeDBF, [] { return std::unique_ptr<EBaseCopy>(new CopyDBF); }},
    {kFileTypeXLS, [] { return std::unique_ptr<EBaseCopy>(new CopyXLS); }},
};

const TableWriterRow kTableWriters[] = {
    {kFileTypeCSV, [] { return std::unique_ptr<ETableCopy>(new CopyTDF(CopyDelimited::kCSV)); }},
    {kFileTypeTSD, [] { return std::unique_ptr<ETableCopy>(new CopyTDF); }},
    {kFileTypePRN, [] { return std::unique_ptr<ETableCopy>(new CopyTDF(CopyDelimited::kPRN)); }},
    {kFileTypeFree, [] { return std::unique_ptr<ETableCopy>(new CopyFreeTable); }},
    {kFileTypeBinary, [] { return std::unique_ptr<ETableCopy>(new CopyBinaryTable); }},
    {kFileTypePOR, [] { return std::unique_ptr<ETableCopy>(new CopyPortableTable); }},
    {kFileTypeHTM, [] { return std::unique_ptr<ETableCopy>(new CopyHTML); }},
    {kFileTypeTEX, [] { return std::unique_ptr<ETableCopy>(new CopyTeX); }},
    {kFileTypeXML, [] { return std::unique_ptr<ETableCopy>(new CopyXMLWorkbook); }},
    {kFileTypeRTF, [] { return std::unique_ptr<ETableCopy>(new CopyRTF); }},
    {kFileTypeDIF, [] { return std::unique_ptr<ETableCopy>(new CopyDIF); }},
    {kFileTypeXLSX, [] { return std::unique_ptr<ETableCopy>(new CopyXLSX); }},
    {kFileTypeWKS, [] { return std::unique_ptr<ETableCopy>(new CopyWKS); }},
    {kFileTypeDBF, [] { return std::unique_ptr<ETableCopy>(new CopyDBF); }},
    {kFileTypeXLS, [] { return std::unique_ptr<ETableCopy>(new CopyXLS); }},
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
