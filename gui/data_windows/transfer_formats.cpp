// Import and export by file type (see transfer_formats.h).
#include "gui/data_windows/transfer_formats.h"

#include <memory>
#include <string>

#include "base/file_lookup.h"
#include "base/messages.h"
#include "base/unit.h"
#include "datafiles/data_target.h"
#include "datafiles/registry.h"
#include "datafiles/writer.h"
#include "gui/framework/file_dialogs.h"
#include "platform/files.h"

namespace zota {

namespace {

// Reading text is the absence of every flag, so the zero access of a row without a unit does not
// mark it as unusable. Its null unitName does.
constexpr ACCESSCODE kReadText = 0;
constexpr ACCESSCODE kReadBinary = kAccessBinary;
constexpr ACCESSCODE kWriteText = kAccessWrite | kAccessCreate;
constexpr ACCESSCODE kWriteBinary = kAccessWrite | kAccessCreate | kAccessBinary;

// The row of type none has no unit and no prompt. It is here so that the lookup finds it and the
// refusal can name the format "TSP" instead of asking FormatName.
const TRANSFERFORMAT kImportFormats[] = {
    {kFileTypeZOT, "ZOTA File", "ZOTA File", kReadBinary, nullptr},
    {kFileTypeXLS, "Excel 3.0-2003 Spreadsheet", "Excel(older)", kReadBinary, nullptr},
    {kFileTypeXLSX, "Excel 2007 Spreadsheet", "Excel Spreadsheet", kReadBinary, nullptr},
    {kFileTypeWKS, "WKS Spreadsheet", "WKS Spreadsheet", kReadBinary, nullptr},
    {kFileTypePRN, "Labeled ASCII", "Labeled ASCII", kReadText, nullptr},
    {kFileTypePOR, "Portable File", "ZOTA Portable", kReadText, nullptr},
    {kFileTypeWF1, "EViews workfile", "EViews workfile", kReadBinary, nullptr},
    {kFileTypeDTA, "Stata DTA file", "Stata DTA", kReadBinary, nullptr},
    {kFileTypeDBF, "dBase File", "dBase", kReadBinary, nullptr},
    {kFileTypeNone, nullptr, nullptr, 0, "TSP"},
    {kFileTypeDIF, "DIF File", "DIF", kReadBinary, nullptr},
};

// The order of these rows is the order ExportTypes offers them in, so moving a row moves its menu
// entry.
const TRANSFERFORMAT kExportFormats[] = {
    {kFileTypeZOT, "ZOTA File", "ZOTA File", kWriteBinary, nullptr},
    {kFileTypeWKS, "WKS", "WKS File", kWriteBinary, nullptr},
    {kFileTypeXLS, "Excel", "Excel(old)", kWriteBinary, nullptr},
    {kFileTypePRN, "ASCII Data", "Text Table", kWriteText, nullptr},
    {kFileTypePOR, "Portable", "ZOTA Portable", kWriteText, nullptr},
    {kFileTypeDBF, "dBase", "dBase", kWriteBinary, nullptr},
    {kFileTypeNone, nullptr, nullptr, 0, "TSP"},
    {kFileTypeDIF, "DIF", "DIF", kWriteText, nullptr},
    {kFileTypeXLSX, "Excel", "Excel", kWriteBinary, nullptr},
};

// Taking the array by reference lets the compiler supply N, so a table can gain rows with no count
// to update. The first match wins; a type listed twice would never reach its second row.
template <size_t N>
const TRANSFERFORMAT* ByType(const TRANSFERFORMAT (&rows)[N], FILEFTYPE type) {
  for (const TRANSFERFORMAT& row : rows) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

// Nothing reads or writes the format: said, and nothing is read or written.
LOGICAL NoFormat(FILEFTYPE type, const TRANSFERFORMAT* row) {
  // A row's own name comes first. Only the rows of type none carry one, so other types fall
  // through to FormatName, and a null from there becomes an empty string before it reaches the
  // message.
  const char* name = row != nullptr && row->formatName != nullptr ? row->formatName : FormatName(type);
  warn(msg::kUnknownFormat, name != nullptr ? name : "");
  return FALSE;
}

}  // namespace

const TRANSFERFORMAT* ImportFormat(FILEFTYPE type) { return ByType(kImportFormats, type); }
const TRANSFERFORMAT* ExportFormat(FILEFTYPE type) { return ByType(kExportFormats, type); }

const std::vector<FILEFTYPE>& ExportTypes() {
  // Built once, on the first call, and kept for the run, so the pointer that data() gives a panel
  // stays valid.
  static const std::vector<FILEFTYPE> types = [] {
    std::vector<FILEFTYPE> list;
    for (const TRANSFERFORMAT& row : kExportFormats) {
      // The TSP row is left out here, as no unit could write it.
      if (row.unitName != nullptr) list.push_back(row.type);
    }
    list.push_back(FILEFTYPE(0));
    return list;
  }();
  return types;
}

LOGICAL ImportByFormat(FILEFTYPE type, EDataTarget& target) {
  const TRANSFERFORMAT* row = ImportFormat(type);
  // The reader is made before anything is opened, so an unsupported type is refused without the
  // user being asked for a file.
  std::unique_ptr<EBaseRead> reader = type == kFileTypeNone ? nullptr : GetReader(type);
  if (reader == nullptr || row == nullptr || row->unitName == nullptr) return NoFormat(type, row);
  UNIT unit(row->unitName);
  if (!unit.ResourceOpen(row->prompt, row->access, type)) return FALSE;
  reader->SetUnit(&unit);
  // target only borrows the reader for the length of Process. The pointer is cleared before the
  // reader is destroyed, so target is not left pointing at a dead object.
  target.reader = reader.get();
  reader->Process(&target);
  target.reader = nullptr;
  // The reader was given the address of unit, so it goes first, while the unit is still open.
  reader.reset();
  unit.UnitClose();
  return TRUE;
}

LOGICAL ExportByFormat(FILEFTYPE type, ECopySource& source, const char* path) {
  const TRANSFERFORMAT* row = ExportFormat(type);
  std::unique_ptr<EBaseCopy> writer = type == kFileTypeNone ? nullptr : GetWriter(type);
  if (writer == nullptr || row == nullptr || row->unitName == nullptr) return NoFormat(type, row);
  // The file is only named by the panel (opening it there would empty a file being
  // replaced); it is written through the safe write, so a failed export leaves it as it was.
  char chosen[kPathMax];
  if (path == nullptr) {
    const std::string title = std::string("File for ") + row->prompt;
    if (!FDialogSavePath(chosen, nullptr, title.c_str(), type.FileTypes(), 0xFFFF)) return FALSE;
    // chosen belongs to the whole function, not to this block, so path stays valid through the
    // open below.
    path = chosen;
  }
  UNIT unit(row->unitName);
  if (!unit.ResourceOpen(row->prompt, path, row->access, type)) return FALSE;
  writer->unit = &unit;
  try {
    writer->Process(&source);
  } catch (int) {
    // A write that stopped half way is dropped: the file that was there stays as it was.
    if (unit.device != nullptr) unit.device->Abandon();
    throw;
  }
  // The file is put in place on close; a failure there keeps the old one and says so.
  unit.UnitClose();
  return TRUE;
}

LOGICAL ExportChoosingFormat(ECopySource& source, const char* name, FILEFTYPE initial) {
  char path[kPathMax];
  // FileDialogType is used both ways: it holds the initial type's code when the panel opens and is
  // read back afterwards for the type the user settled on.
  FileDialogType() = initial.code;
  if (!FDialogSavePath(path, name, "Export", ExportTypes().data(), initial)) return FALSE;
  const FILEFTYPE chosen = FILEFTYPE(FileDialogType());
  // A code with no export row falls back to initial. The path is already known, so ExportByFormat
  // shows no second panel.
  return ExportByFormat(ExportFormat(chosen) != nullptr ? chosen : initial, source, path);
}

}  // namespace zota
