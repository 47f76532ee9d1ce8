// The data-file editor's start and end, its command table and its menu enabling.
#include "app/zotadata/zota_data_appl.h"

#include "app/zotadata/data_menu_codes.h"
#include "app/zotadata/data_transfer.h"
#include "app/zotadata/zota_file_document.h"
#include "gui/data_windows/labels_dialog.h"
#include "gui/data_windows/types_dialog.h"
#include "base/memory.h"
#include "base/file_lookup.h"
#include "base/filename_open.h"
#include "base/messages.h"
#include "base/preferences.h"
#include "base/prefers.h"
#include "base/unit_manager.h"
#include "framework/application.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/framework/document.h"
#include "gui/framework/program_start.h"
#include "gui/framework/gui_interface.h"
#include "gui/shell/about_box.h"
#include "platform/numeric_locale.h"
#include "platform/resources.h"

namespace zota {

namespace data_menu {
extern const MENUDEFINITION kMenuOrder[kMenuCount];
extern const MENUITEMROW kMenuItems[kMenuItemCount];
}  // namespace data_menu

const char* const ApplicationName = "ZOTAData 11.0";

namespace dc = data_menu::cmd;

namespace {

// The editor's own commands, in the order they are switched off.
constexpr int kOwnCommands[] = {
    dc::kListLayout,
    dc::kExportNative, dc::kExportWKS, dc::kExportDBase, dc::kExportPortable, dc::kExportTextTable,
    dc::kExportTSP, dc::kExportNativeToo, dc::kExportDIF, dc::kExportExcel,
    dc::kImportNative, dc::kImportWKS, dc::kImportExcelOld, dc::kImportExcel, dc::kImportLabeledText,
    dc::kImportPortable, dc::kImportDBase, dc::kImportTSP, dc::kImportDIF, dc::kImportEViews,
    dc::kImportStata,
    dc::kSeriesRename, dc::kSeriesRedate, dc::kEditSelected, dc::kNewSeries, dc::kPrintSelected,
    dc::kSeriesFlag, dc::kFormPanel, dc::kFixY2K, dc::kSeriesStatistics, dc::kTransformations,
    dc::kTimeSeriesGraph, dc::kScatterPlot, dc::kScatterX, dc::kHistogram, dc::kBoxPlot};

// A new window made by a command: kept and put in front when its opening succeeded.
template <typename Opening>
void MakeWindow(Opening opening) {
  auto* doc = new ZOTAFileDocument;
  if (!(doc->*opening)()) {
    delete doc;
    return;
  }
  doc->Select();
}

}  // namespace

void SetupPrinterUnit() {
  if (TheUnits().Manager == nullptr) TheUnits().Manager = new EUnitManager();
  UNIT* printer = TheUnits().Manager->Lookup("PRINTER", 1);
  printer->flags = kAccessWrite | kAccessCreate | kAccessStandard | kAccessFixed;
  std::strcpy(printer->resourceName, "PRINTER");
  TheUnits().PrintUnit = printer;
}

void InstallDataMenuTables() {
  InstallMenuTables({data_menu::kMenuOrder, data_menu::kMenuCount, data_menu::kMenuItems,
                     data_menu::kMenuItemCount});
}

ZOTADataAppl::ZOTADataAppl() = default;
ZOTADataAppl::~ZOTADataAppl() = default;

void ZOTADataAppl::SetUp() {
  GuiApplication::SetUp();
  TitleStartWindow(*this, "ZOTAData");
  AdjustDocMenus(FALSE);
}

long ZOTADataAppl::InitialOpen(const char* path, FILEFTYPE, LOGICAL select) {
  if (RefuseIrregularFile(path)) return FALSE;
  auto* doc = new ZOTAFileDocument;
  if (!doc->DoDirectOpen(path)) {
    delete doc;
    return FALSE;
  }
  if (select) doc->Select();
  return TRUE;
}

long ZOTADataAppl::MRUOpen(const char* path, FILEFTYPE type) {
  InitialOpen(path, type, TRUE);
  recent.MRURegister(path, type);
  return TRUE;
}

LOGICAL ZOTADataAppl::DoMenuCommand(int command) {
  // Whatever the command did (a panel closed, a window made or a file changed), the menus and
  // their keys follow it, and the front window has the keyboard again.
  struct After {
    ZOTADataAppl& app;
    ~After() {
      try {
        app.AdjustMenus();
        app.ReturnFocus();
      } catch (...) {
      }
    }
  } after{*this};
  return Dispatch(command);
}

LOGICAL ZOTADataAppl::Dispatch(int command) {
  EDocument* front = documents.FrontDocument();
  EMemoryManager::FreeTemp();
  ZOTADataDocument* current = ProgramRun().dataWindow;
  // The series commands act on the most recently activated data-file window, which need not
  // be in front (a graph window may be).
  auto onCurrent = [current](auto operation) {
    if (current != nullptr) operation(*current);
    return TRUE;
  };
  switch (command) {
    case dc::kOpen: MakeWindow(&EDocument::DoOpen); return TRUE;
    case dc::kNew: MakeWindow(&EDocument::DoNew); return TRUE;
    case dc::kExportCatalog:
    case dc::kTimeSeriesPlot:
    case dc::kFrequencyPlot:
    case dc::kBoxPlotFront:
    case dc::kCorrelationPlot:
    case dc::kBasicStatistics:
      // The front window's own (a data-file window's catalogue, quick graphs and statistics).
      return front != nullptr && front->DoMenuCommand(command) ? TRUE : FALSE;
    case dc::kListLayout: return onCurrent([](ZOTADataDocument& d) { d.DoChangeLayout(); });
    case dc::kSeriesRename: return onCurrent([](ZOTADataDocument& d) { d.RenameSelected(); });
    case dc::kSeriesRedate: return onCurrent([](ZOTADataDocument& d) { d.SeriesChangeDate(); });
    case dc::kEditSelected: return onCurrent([](ZOTADataDocument& d) { d.EditSelectedSeries(); });
    case dc::kFixY2K: return onCurrent([](ZOTADataDocument& d) { d.SeriesFixY2K(); });
    case dc::kSeriesStatistics: return onCurrent([](ZOTADataDocument& d) { d.SelectedStatistics(); });
    case dc::kNewSeries: return onCurrent([](ZOTADataDocument& d) { d.CreateNewSeries(); });
    case dc::kPrintSelected: return onCurrent([](ZOTADataDocument& d) { d.PrintSelectedSeries(); });
    case dc::kFormPanel: return onCurrent([](ZOTADataDocument& d) { d.SeriesFormPanel(); });
    case dc::kTransformations:
      return onCurrent([](ZOTADataDocument& d) { d.TimeSeriesGraphTransformations(); });
    case dc::kScatterPlot: return onCurrent([](ZOTADataDocument& d) { d.ScatterPlot(); });
    case dc::kScatterX: return onCurrent([](ZOTADataDocument& d) { d.ScatterX(); });
    // The quick graphs of the selected series, by the data window's own commands.
    case dc::kTimeSeriesGraph:
      return onCurrent([](ZOTADataDocument& d) { d.DoMenuCommand(dc::kTimeSeriesPlot); });
    case dc::kHistogram: return onCurrent([](ZOTADataDocument& d) { d.DoMenuCommand(dc::kFrequencyPlot); });
    case dc::kBoxPlot: return onCurrent([](ZOTADataDocument& d) { d.DoMenuCommand(dc::kBoxPlotFront); });
    case dc::kGraphLabels: SetGraphLabels(); return TRUE;
    case dc::kGraphTypes: SetGraphTypes(); return TRUE;
    default: break;
  }
  if (command >= dc::kImportNative && command <= dc::kImportDIF) {
    return ZOTADataImport(ImportCommandType(command));
  }
  if (command >= dc::kExportNative && command <= dc::kExportNativeToo) {
    return ZOTADataExport(ExportCommandType(command));
  }
  return GuiApplication::DoMenuCommand(command);
}

void ZOTADataAppl::AdjustSpecialMenus() {
  for (int command : kOwnCommands) menus.MenuItemActivate(command, FALSE);
  // The graph label and type dialogs are always at hand.
  menus.MenuItemActivate(dc::kGraphLabels, TRUE);
  menus.MenuItemActivate(dc::kGraphTypes, TRUE);
}

void ZOTADataAppl::AdjustDocMenus(LOGICAL any) {
  AdjustSpecialMenus();
  menus.MenuActivateAll(dc::kCut, any);
  menus.MenuItemActivate(dc::kImportNative, FALSE);
  for (int command : {dc::kNew, dc::kOpen, dc::kPageSetup, dc::kChooseDirectory, dc::kQuit}) {
    menus.MenuItemActivate(command, TRUE);
  }
  for (int command : {dc::kClose, dc::kSave, dc::kSaveAs, dc::kNextWindow, dc::kZoom,
                      dc::kTileColumns, dc::kTileRows, dc::kCascade}) {
    menus.MenuItemActivate(command, any);
  }
  for (int command : {dc::kImport, dc::kExport, dc::kListLayout, dc::kPrint}) {
    menus.MenuItemActivate(command, FALSE);
  }
}

void ZOTADataAppl::AdjustMenus() {
  if (documents.docsChanged) {
    EDocument* front = documents.FrontDocument();
    documents.docsChanged = FALSE;
    AdjustDocMenus(front != nullptr ? TRUE : FALSE);
    if (front != nullptr) front->menusDirty = TRUE;
  }
  // A window that is not a data-file window leaves the editor's own commands off.
  EDocument* front = documents.FrontDocument();
  if (front != nullptr && dynamic_cast<ZOTAFileDocument*>(front) == nullptr) AdjustSpecialMenus();
  GuiApplication::AdjustMenus();
}

void ZOTADataAppl::CopyrightNotice() {
  EDialog about("ZOTADataAbout", item::ZOTADataAbout::kCount);
  about.Prepare();
  about.SetText(item::ZOTADataAbout::kVersionText, (std::string("Version ") + kZotaVersion).c_str());
  about.Process();
  ReturnFocus();
}

namespace {

int RunInsideQt(int argc, char** argv) {
  KeepCNumericLocale();
  EApplication core;
  const std::string messages = GetDOSResource("zotaerrs.msg");
  if (!messages.empty()) errorOpenFile(messages.c_str());
  SetupPrinterUnit();
  int status = 0;
  {
    InstallDataMenuTables();
    ZOTADataAppl app;
    EnvironmentFetch(app.recent);
    app.SetUp();
    // Files named on the command line (the file manager opens files this way), each in a
    // window of its own; the framework classifies them, the type plays no part.
    bool opened = false;
    for (int i = 1; i < argc; ++i) {
      if (argv[i][0] != '-' && argv[i][0] != '\0') {
        try {
          opened |= app.InitialOpen(argv[i], FileQueryType(argv[i]), TRUE) != 0;
        } catch (int) {
          // Shown already; the next file is opened all the same.
        }
      }
    }
    if (!opened) ShowStartWindow(app);
    if (app.InitialCommands() == 0) {
      // Commands catch what they throw; only a loop left to unwind a nested use ends here,
      // and the program's own loop goes on.
      LOGICAL more = TRUE;
      while (more) {
        try {
          more = app.EventLoop();
        } catch (int) {
        }
      }
      if (app.ExitStatus() == 0) {
        EnvironmentSave(app.recent);
        PreferencesWrite();
      }
    }
    status = app.ExitStatus();
    // The windows go while the application object and Qt still exist.
    while (EDocument* doc = app.documents.FirstDocument()) delete doc;
  }
  ReleaseUnits();
  return status;
}

}  // namespace

int RunDataEditor(int argc, char** argv) {
  return RunQtProgram(argc, argv, "zotadata", kZotaVersion, RunInsideQt);
}

}  // namespace zota
