// Import and export by command: which file type each one names; the formats' units, panels
// and the reading and writing are the data windows' own.
#include "app/zotadata/data_transfer.h"

#include "app/zotadata/data_menu_codes.h"
#include "gui/data_windows/data_window_transfer.h"
#include "gui/data_windows/native_data_document.h"
#include "gui/data_windows/transfer_formats.h"

namespace zota {

namespace dc = data_menu::cmd;

namespace {

struct COMMANDTYPE {
  int command;
  FILEFTYPE type;  // kFileTypeNone: a format no file type describes (TSP)
};

const COMMANDTYPE kImportCommands[] = {
    {dc::kImportNative, kFileTypeZOT},   {dc::kImportExcelOld, kFileTypeXLS},
    {dc::kImportExcel, kFileTypeXLSX},   {dc::kImportWKS, kFileTypeWKS},
    {dc::kImportLabeledText, kFileTypePRN}, {dc::kImportPortable, kFileTypePOR},
    {dc::kImportEViews, kFileTypeWF1},   {dc::kImportStata, kFileTypeDTA},
    {dc::kImportDBase, kFileTypeDBF},    {dc::kImportTSP, kFileTypeNone},
    {dc::kImportDIF, kFileTypeDIF},
};

const COMMANDTYPE kExportCommands[] = {
    {dc::kExportNative, kFileTypeZOT},  {dc::kExportWKS, kFileTypeWKS},
    {dc::kExportExcel, kFileTypeXLS},   {dc::kExportTextTable, kFileTypePRN},
    {dc::kExportPortable, kFileTypePOR}, {dc::kExportDBase, kFileTypeDBF},
    {dc::kExportTSP, kFileTypeNone},    {dc::kExportDIF, kFileTypeDIF},
    {dc::kExportNativeToo, kFileTypeZOT},
};

template <size_t N>
FILEFTYPE ByCommand(const COMMANDTYPE (&rows)[N], int command) {
  for (const COMMANDTYPE& row : rows) {
    if (command != 0 && row.command == command) return row.type;
  }
  return FILEFTYPE(0);
}

}  // namespace

FILEFTYPE ImportCommandType(int command) { return ByCommand(kImportCommands, command); }
FILEFTYPE ExportCommandType(int command) { return ByCommand(kExportCommands, command); }

LOGICAL ZOTADataImport(FILEFTYPE type) {
  ZOTADataDocument* doc = ProgramRun().dataWindow;
  if (doc == nullptr) return FALSE;
  // The series are gathered first: a reading error (thrown) leaves the window unchanged.
  DataWindowTarget target;
  if (!ImportByFormat(type, target)) return FALSE;
  doc->AddSeriesStep(std::move(target.series), "Data import");
  doc->OnViewChange();
  return TRUE;
}

LOGICAL ZOTADataExport(FILEFTYPE type) {
  ZOTADataDocument* doc = ProgramRun().dataWindow;
  if (doc == nullptr) return FALSE;
  // The native and portable files keep each series' own dates; the others are tables.
  const bool ownDates = type == kFileTypeZOT || type == kFileTypePOR;
  DataWindowSource source(*doc, !ownDates);
  return ExportByFormat(type, source);
}

}  // namespace zota
