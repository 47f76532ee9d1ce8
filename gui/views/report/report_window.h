// The window of one finished report: a read-only spreadsheet over its own copy of the
// report, titled with the report's title, whose export and save-as write the table in a
// data-file format of the user's choice.
#pragma once

#include "gui/framework/toolbar.h"
#include "gui/views/report/spreadsheet_document.h"

namespace zota {

// The report toolbar: save, print, select all, copy, copy as TeX, export, change layout.
extern const TOOLBARITEM ReportTools[];

class EReport : public ESpreadSheetDocument {
 public:
  EReport();
  // A window over a copy of source; the source stays the caller's.
  explicit EReport(const SPREADREPORT* source);

  LOGICAL ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) override;
  LOGICAL ShowWaiting() override { return FALSE; }
  LOGICAL DoExport() override;
  LOGICAL DoSaveAs() override;
  LOGICAL DoCopy() override { return DoCopyToClip(); }
  LOGICAL DoToolBar(int tool) override;
  EPopupMenu* DoContextualMenu(EPOINT where) override;
  void AdjustStandardMenus() override;
  // The shown window made as wide as its table (every column whole), within the screen.
  void FitWidthToTable();
};

}  // namespace zota
