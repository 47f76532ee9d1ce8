// Import and export by command: which file type, unit and file panel each one uses.
#include "app/zotadata/data_transfer.h"

#include <memory>

#include "app/zotadata/data_menu_codes.h"
#include "base/messages.h"
#include "base/unit.h"
#include "datafiles/registry.h"
#include "gui/data_windows/data_window_transfer.h"
#include "gui/data_windows/native_data_document.h"

namespace zota {

namespace dc = data_menu::cmd;

namespace {

struct TRANSFERROW {
  int command;
  FILEFTYPE type;   // kFileTypeNone: a format no file type describes (TSP)
  const char* unitName;  // null: the format needs no unit
  const char* prompt;
  ACCESSCODE access;
  const char* formatName;  // for a type of none
};

constexpr ACCESSCODE kReadText = 0;
constexpr ACCESSCODE kReadBinary = kAccessBinary;
constexpr ACCESSCODE kWriteText = kAccessWrite | kAccessCreate;
constexpr ACCESSCODE kWriteBinary = kAccessWrite | kAccessCreate | kAccessBinary;

const TRANSFERROW kImportRows[] = {
    {dc::kImportNative, kFileTypeZOT, "ZOTA File", "ZOTA File", kReadBinary, nullptr},
    {dc::kImportExcelOld, kFileTypeXLS, "Excel 3.0-2003 Spreadsheet", "Excel(older)", kReadBinary, nullptr},
    {dc::kImportExcel, kFileTypeXLSX, "Excel 2007 Spreadsheet", "Excel Spreadsheet", kReadBinary, nullptr},
    {dc::kImportWKS, kFileTypeWKS, "WKS Spreadsheet", "WKS Spreadsheet", kReadBinary, nullptr},
    {dc::kImportLabeledText, kFileTypePRN, "Labeled ASCII", "Labeled ASCII", kReadText, nullptr},
    {dc::kImportPortable, kFileTypePOR, "Portable File", "ZOTA Portable", kReadText, nullptr},
    {dc::kImportEViews, kFileTypeWF1, "EViews workfile", "EViews workfile", kReadBinary, nullptr},
    {dc::kImportStata, kFileTypeDTA, "Stata DTA file", "Stata DTA", kReadBinary, nullptr},
    {dc::kImportDBase, kFileTypeDBF, "dBase File", "dBase", kReadBinary, nullptr},
    {dc::kImportTSP, kFileTypeNone, nullptr, nullptr, 0, "TSP"},
    {dc::kImportDIF, kFileTypeDIF, "DIF File", "DIF", kReadBinary, nullptr},
};

const TRANSFERROW kExportRows[] = {
    {dc::kExportNative, kFileTypeZOT, "ZOTA File", "ZOTA File", kWriteBinary, nullptr},
    {dc::kExportWKS, kFileTypeWKS, "WKS", "WKS File", kWriteBinary, nullptr},
    {dc::kExportExcel, kFileTypeXLS, "Excel", "Excel(old)", kWriteBinary, nullptr},
    {dc::kExportTextTable, kFileTypePRN, "ASCII Data", "Text Table", kWriteText, nullptr},
    {dc::kExportPortable, kFileTypePOR, "Portable", "ZOTA Portable", kWriteText, nullptr},
    {dc::kExportDBase, kFileTypeDBF, "dBase", "dBase", kWriteBinary, nullptr},
    {dc::kExportTSP, kFileTypeNone, nullptr, nullptr, 0, "TSP"},
    {dc::kExportDIF, kFileTypeDIF, "DIF", "DIF", kWriteText, nullptr},
    {dc::kExportNativeToo, kFileTypeZOT, "ZOTA File", "ZOTA File", kWriteBinary, nullptr},
    {0, kFileTypeXLSX, "Excel", "Excel", kWriteBinary, nullptr},  // no command uses it
};

template <size_t N>
const TRANSFERROW* ByCommand(const TRANSFERROW (&rows)[N], int command) {
  for (const TRANSFERROW& row : rows) {
    if (command != 0 && row.command == command) return &row;
  }
  return nullptr;
}

template <size_t N>
const TRANSFERROW* ByType(const TRANSFERROW (&rows)[N], FILEFTYPE type) {
  for (const TRANSFERROW& row : rows) {
    if (row.type == type && row.type != kFileTypeNone) return &row;
  }
  return nullptr;
}

// Nothing reads or writes the format: said, and nothing is read or written.
LOGICAL NoFormat(FILEFTYPE type, const TRANSFERROW* row) {
  const char* name = row != nullptr && row->formatName != nullptr ? row->formatName : FormatName(type);
  warn(msg::kUnknownFormat, name != nullptr ? name : "");
  return FALSE;
}

}  // namespace

FILEFTYPE ImportCommandType(int command) {
  const TRANSFERROW* row = ByCommand(kImportRows, command);
  return row != nullptr ? row->type : FILEFTYPE(0);
}

FILEFTYPE ExportCommandType(int command) {
  const TRANSFERROW* row = ByCommand(kExportRows, command);
  return row != nullptr ? row->type : FILEFTYPE(0);
}

LOGICAL ZOTADataImport(FILEFTYPE type) {
  ZOTADataDocument* doc = CurrentZOTA;
  if (doc == nullptr) return FALSE;
  if (type == kFileTypeNone) return NoFormat(type, ByCommand(kImportRows, dc::kImportTSP));
  const TRANSFERROW* row = ByType(kImportRows, type);
  std::unique_ptr<EBaseRead> reader = GetReader(type);
  if (reader == nullptr || row == nullptr) return NoFormat(type, row);
  UNIT unit(row->unitName);
  if (!unit.ResourceOpen(row->prompt, row->access, type)) return FALSE;
  // The series are gathered first: a reading error (thrown) leaves the window unchanged.
  DataWindowTarget target;
  reader->SetUnit(&unit);
  target.reader = reader.get();
  reader->Process(&target);
  reader.reset();
  unit.UnitClose();
  doc->AddSeriesStep(std::move(target.series), "Data import");
  doc->OnViewChange();
  return TRUE;
}

LOGICAL ZOTADataExport(FILEFTYPE type) {
  ZOTADataDocument* doc = CurrentZOTA;
  if (doc == nullptr) return FALSE;
  if (type == kFileTypeNone) return NoFormat(type, ByCommand(kExportRows, dc::kExportTSP));
  const TRANSFERROW* row = ByType(kExportRows, type);
  std::unique_ptr<EBaseCopy> writer = GetWriter(type);
  if (writer == nullptr || row == nullptr) return NoFormat(type, row);
  UNIT unit(row->unitName);
  if (!unit.ResourceOpen(row->prompt, row->access, type)) return FALSE;
  DataWindowSource source(*doc);
  writer->unit = &unit;
  writer->Process(&source);
  // The file is put in place on close; a failure there keeps the old one and says so.
  unit.UnitClose();
  return TRUE;
}

}  // namespace zota
