// The desktop program's start and end, its windows' commands and the end of each run.
#include "gui/shell/shell_application.h"

#include "base/filename_open.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMainWindow>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "base/file_lookup.h"
#include "base/fmt.h"
#include "base/preferences.h"
#include "base/prefers.h"
#include "base/unit_manager.h"
#include "base/user_interface.h"
#include "gui/framework/display.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/message_alert.h"
#include "graphics/graph_document.h"
#include "gui/framework/printing/print_device.h"
#include "gui/data_windows/import_dialog.h"
#include "gui/shell/about_box.h"
#include "gui/shell/data_file_document.h"
#include "gui/shell/io_placement.h"
#include "gui/shell/lists/list_commands.h"
#include "gui/shell/lists/series_list_window.h"
#include "gui/shell/online/fred_browsers.h"
#include "gui/shell/online/oecd_dialog.h"
#include "gui/shell/preferences_dialog.h"
#include "gui/shell/projects/project_device.h"
#include "gui/shell/projects/project_document.h"
#include "gui/shell/examples/examples_browser.h"
#include "gui/shell/reports/zota_report.h"
#include "gui/shell/updater/proc_updater.h"
#include "gui/shell/shell_commands.h"
#include "gui/shell/window_device.h"
#include "gui/shell/wizard_target.h"
#include "gui/shell/zota_text_document.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizard_workspace.h"
#include "gui/wizards/wizards.h"
#include "instructions/dialogs/preference_keys.h"
#include "platform/numeric_locale.h"

namespace zota {

void ShellInterpreterWindows::SessionBusy(const char* sourceName) {
  // What the run before printed without opening a document of its own is printed now, from
  // the thread that wrote it.
  FinishPrinterUnit();
  if (sourceName == nullptr || sourceName[0] == '\0') menu_.Clear();
}

void ShellInterpreterWindows::SessionIdle(const RunOutcome& last) {
  FinishPrinterUnit();
  const bool failed = last.failed, stopped = last.stopped, reset = last.reinitialized;
  PostToMainThread([failed, stopped, reset] {
    if (auto* app = dynamic_cast<ShellApplication*>(theGui)) app->RunEnded(failed, stopped, reset);
  });
}

UNITDEVICE* ShellInterpreterWindows::UnitWindowOpen(const char* unitName, const char* title) {
  return WindowUnitOpen(unitName, title);
}

bool ShellInterpreterWindows::SeriesListSelection(std::vector<int64_t>& rows) { return ListsSelection(rows); }

int64_t ShellInterpreterWindows::EditWindows(const EditRequest& request) {
  auto* app = dynamic_cast<ShellApplication*>(theGui);
  return app != nullptr ? ListsEditWindows(request, app->session) : ConsoleInterpreterWindows::EditWindows(request);
}

ShellApplication::ShellApplication() {
  InstallShellRunner(&runner_);
  InstallInterpreterWindows(&notices_);
  InstallReportWindows(&reports_);
  InstallGraphWindows(&graphs_);
  InstallListsDocumentNotices(true);
  InstallShellWizardTarget(true);
  dialogs_ = InstallShellDialogWindows(&session);
  UserInterfaceRecord().SetProjectDeviceFactory(&NewProjectMemberDevice);
  ProgramRun().workspaceRequest = [this](std::function<void(std::shared_ptr<WizardWorkspace>)> ready) {
    // A new program starts from the calendar a reset leaves, and its wizard sees that one.
    session.SetCalendar(DATEINFO());
    RequestWizardWorkspace(session, std::move(ready));
  };
}

ShellApplication::~ShellApplication() {
  ProgramRun().workspaceRequest = nullptr;
  dialogs_.reset();
  InstallShellWizardTarget(false);
  InstallListsDocumentNotices(false);
  InstallGraphWindows(nullptr);
  InstallReportWindows(nullptr);
  InstallInterpreterWindows(nullptr);
  InstallShellRunner(nullptr);
}

void ShellApplication::SetUp() {
  ProgramRunState& run = ProgramRun();
  LoadProgramWindowSettings(run.settings);
  run.interactiveWindows = true;
  if (ETextDocument::AnonymousNumber() == 0) ETextDocument::AnonymousNumber() = 1;
  // Before the interpreter thread exists: the screen and the keyboard become windows.
  session.WhileNoThread([] {
    if (UNIT* screen = TheUnits().ScreenUnit) screen->SetDevice(new WINDOWDEVICE(3));
    if (UNIT* keyboard = TheUnits().KeyboardUnit) keyboard->SetDevice(new WINDOWDEVICE(0));
    if (EUnitManager* units = TheUnits().Manager) {
      units->CreateAlias("INPUT", "KEYBOARD", FALSE);
      units->CreateAlias("OUTPUT", "SCREEN", FALSE);
      units->ResolveAliases();
      if (UNIT* out = units->Lookup("OUTPUT", 3)) SetCurrentUnit(out->Resolved());
    }
  });
  ZOTATextDocument::UseEditorFont();
  SetStandardFontSize(TheShellSettings().displaySize);
  // Before the interpreter thread exists: the import dialogs answer the desktop's own data
  // targets (the interpreter's targets bring their own answers).
  InstallImportDialogs();
  GuiApplication::SetUp();
  AdjustShellDocMenus(menus, false);
}

void ShellApplication::OpenStartWindows() {
  ProgramRunState& run = ProgramRun();
  const ProgramWindowSettings& s = run.settings;
  ZOTATextDocument* made = nullptr;
  if (s.startWithOutput != 0) {
    made = new ZOTATextDocument(1);
    made->DoNew();
    StandardPlacement(made, 1);
    made->Select();
  }
  if (s.startWithWindow != 0) {
    auto* program = new ZOTATextDocument(1);
    program->DoNew();
    if (made != nullptr) StandardPlacement(program, 0);
    program->Select();
    made = program;
  }
  if (made != nullptr && run.input != made) {
    if (run.input != nullptr) run.input->TakeOffline();
    made->PutOnline();
  }
  AdjustMenus();
}

void ShellApplication::RunEnded(bool failed, bool stopped, bool reset) {
  // A project's run queues a reset and then the run: the reset can report idle before the run
  // is queued. The run still to come ends the run, not the reset before it.
  if (reset && ProgramRun().runningProject != nullptr && session.Pending() > 0) return;
  ZOTATextDocument::RunHasEnded(*this, failed || stopped);
  ZOTAProjectDocument::RunFinished();
  ApplLoopTask();
}

void ShellApplication::CopyrightNotice() { ShowAboutBox(); }

long ShellApplication::InitialOpen(const char* path, FILEFTYPE type, LOGICAL fromDesktop) {
  // The command line and the recent files: a FIFO would hold the program before any
  // window, a device would fill the memory.
  if (RefuseIrregularFile(path)) return 0;
  const long own = ZOTATextDocument::OpenInItsWindow(path, type, fromDesktop);
  if (own >= 0) return own;
  if (!ZOTATextDocument::OpensAsText(type)) {
    // Not passed over in silence: the user named the file.
    const char* name = type.Description();
    AlertMessage(msg::kNotAnOpenableType, path != nullptr ? path : "", name != nullptr ? name : "unknown");
    return 0;
  }
  return ZOTATextDocument::OpenByType(path, type, fromDesktop);
}

long ShellApplication::MRUOpen(const char* path, FILEFTYPE type) {
  EDocument* open = nullptr;
  for (EDocument* d = documents.FirstDocument(); d != nullptr && open == nullptr; d = d->nextDoc) {
    if (!d->untitled && d->fileName == path) open = d;
  }
  long opened = 1;
  if (open != nullptr) {
    open->Select();
  } else {
    opened = InitialOpen(path, type, TRUE);
  }
  if (opened != 0) recent.MRURegister(path, type);
  return opened;
}

LOGICAL ShellApplication::DoMenuCommand(int command) {
  ProgramRunState& run = ProgramRun();
  using Doc = ZOTATextDocument;
  Doc* doc = run.current;
  switch (command) {
    case cmd::kNew: {
      auto* made = new Doc(1);
      made->DoNew();
      made->Select();
      return TRUE;
    }
    case cmd::kOpen: Doc::OpenInNewWindow(); return TRUE;
    case cmd::kNewDataFile: ZOTADataFileDocument::CreateNew(); return TRUE;
    case shell_cmd::kResetInterpreter: Doc::ClearProgram(); return TRUE;
    case cmd::kLeaveInteractive:
      // The interpreter starts afresh and the interactive program ends; a run is stopped
      // first and the windows' save questions are asked, as at Quit.
      runner_.Reinitialize();
      ControlledQuit();
      return TRUE;
    case shell_cmd::kUseForInput: Doc::SwitchInput(); return TRUE;
    case shell_cmd::kUseForOutput: Doc::SwitchOutput(); return TRUE;
    case shell_cmd::kNewScratch: ZOTAScratchDocument::CreateNew(); return TRUE;
    case cmd::kNewProject: ZOTAProjectDocument::DoNewProject(); return TRUE;
    case cmd::kOpenProject: ZOTAProjectDocument::DoOpenProject(); return TRUE;
    case cmd::kNewProjectProgram:
    case cmd::kAddFileToProject:
    case cmd::kAddWindowToProject:
    case cmd::kViewProjectItem:
    case cmd::kEditProjectItem:
    case cmd::kExportProjectItem:
      if (run.project != nullptr) run.project->DoMenuCommand(command);
      return TRUE;
    case shell_cmd::kCloseUnitWindows: Broadcast(kSpecialWindowCommand2, nullptr); return TRUE;
    case shell_cmd::kShowLastRunLine:
      if (Doc* read = run.execDoc) {
        read->SetInsertionPosition(std::min(run.runLineStart, read->SelectEOF()));
        read->EditorWait(QsciScintillaBase::SCI_SCROLLCARET);
        read->Select();
      }
      return TRUE;
    case shell_cmd::kReplicate:
      // A new program window with the current one's text.
      if (doc != nullptr) {
        auto* copy = new Doc(1);
        copy->DoNew();
        const std::string text = doc->CopyRange(0, doc->SelectEOF());
        copy->EditorWait(QsciScintillaBase::SCI_SETTEXT, 0, const_cast<char*>(text.c_str()));
        copy->Select();
      }
      return TRUE;
    case shell_cmd::kWindowCommand1: Broadcast(kSpecialWindowCommand1, nullptr); return TRUE;
    // The online browsers touch no interpreter state: open whether a run is going or not.
    case shell_cmd::kOnlineBrowsers[0]: OpenFRED(); return TRUE;
    case shell_cmd::kOnlineBrowsers[1]: OpenFREDSources(); return TRUE;
    case shell_cmd::kOnlineBrowsers[2]: OECDDownload(); return TRUE;
    case shell_cmd::kExamples: FindExamples(); return TRUE;
    case shell_cmd::kProcedureUpdater:
      CheckWebProcs([this] { DoMenuCommand(cmd::kPreferences); });
      return TRUE;
    case cmd::kPreferences:
      SetPreferences([this] { ZOTATextDocument::PreferencesApplied(*this); },
                     {[this](auto deliver) { session.ReadPreferences(std::move(deliver)); },
                      [this](InterpreterPreferences chosen, bool permanent) {
                        session.ApplyPreferences(std::move(chosen), permanent);
                      }});
      return TRUE;
    case shell_cmd::kWizardTextRuns: ToggleWizardTextRuns(); return TRUE;
    default:
      if (ListsMenuCommand(command, session)) return TRUE;
      // The wizards open over a copy of the workspace the session gives.
      if (WizardCommand(command, session)) return TRUE;
      if (command >= cmd::kReportQueueFirst && command <= cmd::kReportQueueLast) {
        ReportLoad(command - cmd::kReportQueueFirst);
        return TRUE;
      }
      if (command >= cmd::kUserMenuChoiceFirst && command <= cmd::kUserMenuChoiceLast) {
        // The slots and the waiting program are the interpreter's.
        session.ChooseUserMenu(command);
        ZOTATextDocument::ResumeRun();
        return TRUE;
      }
      // The editing commands are the front window's, when it is a program window.
      if (auto* front = dynamic_cast<Doc*>(documents.FrontDocument())) {
        if (front->DoMenuCommand(command)) return TRUE;
      }
      return GuiApplication::DoMenuCommand(command);
  }
}

void ShellApplication::AdjustSpecialMenus() {
  // The program windows enable what applies to them again.
  for (int command : {shell_cmd::kShowLastRunLine, shell_cmd::kSetMarker, shell_cmd::kGotoMarker,
                      shell_cmd::kSelectToMarker, shell_cmd::kGotoLine, shell_cmd::kGotoLineRelative,
                      shell_cmd::kReplicate, shell_cmd::kUseForInput, shell_cmd::kUseForOutput,
                      shell_cmd::kResetInterpreter, shell_cmd::kWriteProgramForm, shell_cmd::kReadProgramForm}) {
    menus.MenuItemActivate(command, FALSE);
  }
  for (int command = shell_cmd::kFirstLineEdit; command <= shell_cmd::kLastLineEdit; ++command) {
    menus.MenuItemActivate(command, FALSE);
  }
  menus.MenuItemActivate(shell_cmd::kNewScratch, TRUE);
  menus.MenuItemActivate(cmd::kNewDataFile, TRUE);
  // Projects: made and opened from anywhere; the member commands are the project window's.
  menus.MenuItemActivate(cmd::kNewProject, TRUE);
  menus.MenuItemActivate(cmd::kOpenProject, TRUE);
  for (int command = cmd::kProjectCommandsFirst; command <= cmd::kExportProjectItem; ++command)
    menus.MenuItemActivate(command, FALSE);
  menus.MenuItemActivate(shell_cmd::kExamples, TRUE);
  menus.MenuItemActivate(shell_cmd::kProcedureUpdater, TRUE);
  EnableReportsItem();
  AdjustWizardMenus();
}

void ShellApplication::AdjustMenus() {
  if (documents.docsChanged) AdjustShellDocMenus(menus, documents.FirstDocument() != nullptr);
  GuiApplication::AdjustMenus();
}

void AdjustShellDocMenus(EMenu& menus, bool anyDocument) {
  const LOGICAL any = anyDocument ? TRUE : FALSE;
  for (int command : {cmd::kCut, cmd::kTileColumns, cmd::kChangeLayout, cmd::kCalendar, cmd::kStatsWizard,
                      cmd::kCorrsWizard}) {
    menus.MenuActivateAll(command, any);
  }
  // Preferences ends the Edit menu here: it stays reachable with no window open.
  for (int command : {cmd::kNew, cmd::kOpen, cmd::kNewProject, cmd::kPreferences, cmd::kFredBrowser,
                      cmd::kFredSources, cmd::kOecdDownload}) {
    menus.MenuItemActivate(command, TRUE);
  }
  // With no window these have nothing to act on. They come back with a window, whose own
  // enabling follows: not every kind of window enables them itself.
  for (int command : {cmd::kProperties, cmd::kClose, cmd::kSave, cmd::kSaveAs, cmd::kPrint, cmd::kExport,
                      cmd::kImport, cmd::kFind, cmd::kReplace, cmd::kReset, cmd::kMonteCarloWizard,
                      cmd::kRollingAnalysisWizard}) {
    menus.MenuItemActivate(command, any);
  }
  if (!anyDocument) ProgramRun().current = nullptr;
}

void ShellApplication::AdjustWizardMenus() {
  // Wizards write into the input window: there must be one, and no run in progress.
  const LOGICAL allowed = ProgramRun().input != nullptr && !ZOTATextDocument::Busy() ? TRUE : FALSE;
  for (const auto& [first, last] : shell_cmd::kWizardRanges) {
    for (int command = first; command <= last; ++command) menus.MenuItemActivate(command, allowed);
  }
  menus.MenuItemActivate(shell_cmd::kWizardTextRuns, TRUE);
  menus.MenuItemTag(shell_cmd::kWizardTextRuns, WizardTextRuns() ? TRUE : FALSE);
  for (int command : shell_cmd::kOnlineBrowsers) menus.MenuItemActivate(command, TRUE);
  for (int command : shell_cmd::kOnlineUnused) menus.MenuItemActivate(command, FALSE);
}

void SessionRunner::OfferDataFileSave() { zota::OfferDataFileSave(session_); }
namespace {

// A token for a job handed to the interpreter thread: when its last copy goes, the job run or
// dropped, the loop's quit is posted to this thread.
std::shared_ptr<void> QuitWhenReleased(QEventLoop& loop) {
  return std::shared_ptr<void>(nullptr, [&loop](void*) {
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
}

}  // namespace

void OfferDataFileSave(Session& session) {
  // Told to terminate, nobody answers: the file stays as it was last saved.
  const bool terminated = theGui != nullptr && (theGui->Terminating() || theGui->ExitStatus() == 1);
  if (session.Thread() == nullptr || terminated) return;
  // The file is the interpreter's: the question is asked from its thread, and this one goes
  // on serving the question's window until the answer has been acted on.
  QEventLoop loop;
  session.OfferDataFileSave([&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
  loop.exec();
}

int RunShell(int argc, char** argv) {
  KeepCNumericLocale();
  ShellApplication app;
  EnvironmentFetch(app.recent);
  app.SetUp();
  // The series list first, so that the files and program windows come in front of it.
  if (ProgramRun().settings.startWithList != 0) ZOTASeriesList::Create(&app.session);
  // Files named on the command line (the desktop's "Open With" among them), by their type.
  bool opened = false;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-' && argv[i][0] != '\0') {
      opened |= app.InitialOpen(argv[i], FileQueryType(argv[i]), TRUE) != 0;
    }
  }
  if (!opened) app.OpenStartWindows();
  if (app.documents.FirstDocument() == nullptr && app.StartWindow() != nullptr) {
    // Without a window manager nothing takes the focus by itself: the window asks for it.
    app.StartWindow()->show();
    app.StartWindow()->activateWindow();
  }
  QTimer::singleShot(0, &app, [&app] { app.EventLoopInit(); });
  for (;;) {
    try {
      if (!app.EventLoop()) break;
    } catch (int) {
      // A loop left to unwind a nested use: the program's own loop goes on.
    }
  }
  OfferDataFileSave(app.session);
  // A run still going (the session's end asked for no wait) may be waiting for an answer from
  // this thread: from now on it gets the batch answers, and what it already asked is served
  // until it has stopped.
  InstallUserInterface(nullptr);
  app.session.Stop();
  if (app.session.Thread() != nullptr) {
    QEventLoop loop;
    app.session.WhenIdle([done = QuitWhenReleased(loop)] {});
    loop.exec();
  }
  app.session.Shutdown();
  // The interpreter's thread has ended: its settings are read here, then the file written.
  app.session.WhileNoThread([&app] {
    EnvironmentOut();
    EnvironmentSave(app.recent);
    PreferencesWrite();
  });
  return app.ExitStatus();
}

}  // namespace zota
