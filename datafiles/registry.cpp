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

// One row type for each kind of factory, all with the same member names in the same order:
// Registered and Add are templates that use row.code and row.make, and Add fills a new row by
// position. The code is the bare number out of a FILEFTYPE.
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

// Each reader and writer filetypes.tbl names, made: a new format that an existing one reads
// or writes is a row of the table alone.
std::unique_ptr<EBaseRead> MakeReader(FileReader kind) {
  // A kind without a case leaves the switch and comes back as null, so a new enumerator needs a
  // case here before the table can use it.
  switch (kind) {
    case FileReader::kZota: return std::make_unique<DataZOTA>();
    case FileReader::kPortable: return std::make_unique<DataPortable>();
    // One class serves three kinds, told apart only by the separator handed to its constructor. A
    // change to DataPRN therefore reaches all three.
    case FileReader::kPRN: return std::make_unique<DataPRN>(DataPRN::kCommaOrBlank);
    case FileReader::kCSV: return std::make_unique<DataPRN>(DataPRN::kComma);
    case FileReader::kTSD: return std::make_unique<DataPRN>(DataPRN::kTab);
    case FileReader::kFree: return std::make_unique<DataFree>();
    case FileReader::kBinary: return std::make_unique<DataBinary>();
    case FileReader::kFortran: return std::make_unique<DataFortran>();
    case FileReader::kDIF: return std::make_unique<DataDIF>();
    case FileReader::kXLSX: return std::make_unique<DataXLSX>();
    case FileReader::kWKS: return std::make_unique<DataWKS>();
    case FileReader::kDBF: return std::make_unique<DataDBF>();
    case FileReader::kXLS: return std::make_unique<DataXLS>();
    case FileReader::kDTA: return std::make_unique<DataDTA>();
    case FileReader::kODBC: return std::make_unique<DataODBC>();
    case FileReader::kMatlab: return std::make_unique<DataMAT>();
    // The table's way of saying that a format cannot be read. The null it leads to is an ordinary
    // answer from GetReader and becomes an error only in RequireReader.
    case FileReader::kNone: break;
  }
  return nullptr;
}

// Makes the writer of whole data files. A kind that falls to the default gives null here, so such
// a code gets a writer only when a factory was registered for it, which GetWriter looks up first.
std::unique_ptr<EBaseCopy> MakeWriter(FileWriter kind) {
  switch (kind) {
    case FileWriter::kZota: return std::make_unique<CopyZOTA>();
    case FileWriter::kPortable: return std::make_unique<CopyPortable>();
    case FileWriter::kPRN: return std::make_unique<CopyDelimited>(CopyDelimited::kPRN);
    case FileWriter::kCSV: return std::make_unique<CopyDelimited>(CopyDelimited::kCSV);
    case FileWriter::kTSD: return std::make_unique<CopyDelimited>(CopyDelimited::kTab);
    case FileWriter::kHTML: return std::make_unique<CopyHTML>();
    case FileWriter::kTeX: return std::make_unique<CopyTeX>();
    case FileWriter::kXMLWorkbook: return std::make_unique<CopyXMLWorkbook>();
    case FileWriter::kRTF: return std::make_unique<CopyRTF>();
    case FileWriter::kFree: return std::make_unique<CopyFree>();
    case FileWriter::kBinary: return std::make_unique<CopyBinary>();
    case FileWriter::kFortran: return std::make_unique<CopyFortran>();
    case FileWriter::kDIF: return std::make_unique<CopyDIF>();
    case FileWriter::kXLSX: return std::make_unique<CopyXLSX>();
    case FileWriter::kWKS: return std::make_unique<CopyWKS>();
    case FileWriter::kDBF: return std::make_unique<CopyDBF>();
    case FileWriter::kXLS: return std::make_unique<CopyXLS>();
    default: break;  // the graph writers are graphics/graph_saving.cpp's
  }
  return nullptr;
}

// Several classes made here, such as CopyHTML, CopyDIF and CopyXLSX, are also made by MakeWriter.
// They must go on converting to both EBaseCopy and ETableCopy, and a change to one affects both
// uses.
std::unique_ptr<ETableCopy> MakeTableWriter(FileTableWriter kind) {
  switch (kind) {
    case FileTableWriter::kCSV: return std::make_unique<CopyTDF>(CopyDelimited::kCSV);
    // Takes the constructor's default style, where MakeWriter names kTab for its kind of the same
    // name. Changing that default changes this format.
    case FileTableWriter::kTSD: return std::make_unique<CopyTDF>();
    case FileTableWriter::kPRN: return std::make_unique<CopyTDF>(CopyDelimited::kPRN);
    case FileTableWriter::kFree: return std::make_unique<CopyFreeTable>();
    case FileTableWriter::kBinary: return std::make_unique<CopyBinaryTable>();
    case FileTableWriter::kPortable: return std::make_unique<CopyPortableTable>();
    case FileTableWriter::kHTML: return std::make_unique<CopyHTML>();
    case FileTableWriter::kTeX: return std::make_unique<CopyTeX>();
    case FileTableWriter::kXMLWorkbook: return std::make_unique<CopyXMLWorkbook>();
    case FileTableWriter::kRTF: return std::make_unique<CopyRTF>();
    case FileTableWriter::kDIF: return std::make_unique<CopyDIF>();
    case FileTableWriter::kXLSX: return std::make_unique<CopyXLSX>();
    case FileTableWriter::kWKS: return std::make_unique<CopyWKS>();
    case FileTableWriter::kDBF: return std::make_unique<CopyDBF>();
    case FileTableWriter::kXLS: return std::make_unique<CopyXLS>();
    case FileTableWriter::kNone: break;
  }
  return nullptr;
}

// A single lock covers all three lists. It is not recursive, so nothing that runs while it is held
// may register or look up a factory.
std::mutex registrationLock;
std::vector<ReaderRow> addedReaders;
std::vector<WriterRow> addedWriters;
std::vector<TableWriterRow> addedTableWriters;

// A factory registered later for the code; null when none was.
template <typename Row>
auto Registered(const std::vector<Row>& added, int16_t code) {
  // Held for the whole search because Add may move the rows as the list grows. The factory is
  // copied out and called by the caller after the lock is released, so a factory may itself ask
  // for another reader or writer.
  std::lock_guard<std::mutex> hold(registrationLock);
  for (const Row& row : added) {
    if (row.code == code) return row.make;
  }
  // Null has to be given the member's own type: the return type is deduced, and a bare nullptr
  // would not agree with the return inside the loop.
  return decltype(Row::make)(nullptr);
}

// Keeps at most one row for a code: registering A and then B for the same code leaves one row
// holding B. Registering a null factory brings the built-in one back, since the Get functions take
// null to mean that nothing was registered.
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

// Only the number within the FILEFTYPE is kept as the key, so a registration takes the place of
// the built-in choice for every request with that number.
void RegisterReader(FILEFTYPE code, ReaderFactory factory) { Add(addedReaders, code.code, factory); }
void RegisterWriter(FILEFTYPE code, WriterFactory factory) { Add(addedWriters, code.code, factory); }
void RegisterTableWriter(FILEFTYPE code, TableWriterFactory factory) {
  Add(addedTableWriters, code.code, factory);
}

// Makes a new reader at each call, owned by the caller, or returns null when the format has none.
std::unique_ptr<EBaseRead> GetReader(FILEFTYPE code) {
  ReaderFactory make = Registered(addedReaders, code.code);
  // The built-in table is consulted only when no factory is registered. A registered factory that
  // returns null is the final answer, with no second try at the table.
  std::unique_ptr<EBaseRead> reader =
      make != nullptr ? make() : MakeReader(FileTypeHandlers(code.code).reader);
  // Factories are not told the code, and one class can serve several formats, so the code asked
  // for is stored here. It is not yet set while the reader's constructor runs.
  if (reader) reader->fileType = code;
  return reader;
}

// The same order of choice as GetReader, but the code is not stored in the writer.
std::unique_ptr<EBaseCopy> GetWriter(FILEFTYPE code) {
  WriterFactory make = Registered(addedWriters, code.code);
  return make != nullptr ? make() : MakeWriter(FileTypeHandlers(code.code).writer);
}

// Uses its own list and its own column of the table, so a format can have a table writer without a
// data writer, or the reverse.
std::unique_ptr<ETableCopy> GetTableWriter(FILEFTYPE code) {
  TableWriterFactory make = Registered(addedTableWriters, code.code);
  return make != nullptr ? make() : MakeTableWriter(FileTypeHandlers(code.code).table);
}

// The name used in messages. The first matching row of kFormatNames wins, then the code's own
// description, and a code with neither gives "?", so an unknown format can still be reported.
const char* FormatName(FILEFTYPE code) {
  for (const FORMATNAMEROW& row : kFormatNames) {
    if (row.code == code.code) return row.key;
  }
  if (const char* description = code.Description()) return description;
  return "?";
}

// For callers that cannot go on without a reader: a missing one is reported under the format's
// name. The null is still returned if error comes back, whereas GetReader leaves the test to its
// caller.
std::unique_ptr<EBaseRead> RequireReader(FILEFTYPE code) {
  std::unique_ptr<EBaseRead> reader = GetReader(code);
  if (!reader) error(msg::kUnknownFormat, FormatName(code));
  return reader;
}

// The counterpart of RequireReader for data writers, with the same message.
std::unique_ptr<EBaseCopy> RequireWriter(FILEFTYPE code) {
  std::unique_ptr<EBaseCopy> writer = GetWriter(code);
  if (!writer) error(msg::kUnknownFormat, FormatName(code));
  return writer;
}

// Reports a format that lacks a table writer, even when GetWriter would find a data writer for it.
std::unique_ptr<ETableCopy> RequireTableWriter(FILEFTYPE code) {
  std::unique_ptr<ETableCopy> writer = GetTableWriter(code);
  if (!writer) error(msg::kUnknownFormat, FormatName(code));
  return writer;
}

}  // namespace zota
