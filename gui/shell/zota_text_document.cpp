// Program windows: designations, colouring, the run key and the run states, the toolbar and
// the contextual menu.
#include "gui/shell/zota_text_document.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QMainWindow>
#include <QStyle>
#include <QToolBar>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/file_lookup.h"
#include "base/messages.h"
#include "base/preferences.h"
#include "base/unit_manager.h"
#include "instructions/dialogs/preference_keys.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/file_dialogs.h"
#include "gui/dialogs/alerts.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/key_codes.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/message_alert.h"
#include "gui/framework/menus.h"
#include "gui/framework/toolbar.h"
#include "gui/graph_window/graph_window.h"
#include "gui/shell/data_file_document.h"
#include "gui/shell/io_placement.h"
#include "gui/shell/program_json.h"
#include "gui/shell/projects/project_document.h"
#include "gui/shell/reports/zota_report.h"
#include "gui/shell/shell_commands.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/text_commands.h"
#include "gui/shell/window_device.h"
#include "language/interpreter/session.h"
#include "platform/files.h"
#include "platform/resources.h"

namespace zota {

namespace {

using S = QsciScintillaBase;

// Returned by reference, so that the installer can assign the slot that TheShellRunner reads.
ShellRunner*& InstalledRunner() {
  static ShellRunner* runner = nullptr;
  return runner;
}

// The third value is the number that DoToolBar switches on and SetToolFace looks for, and the
// second is the alternate face. The row with tool -1 ends the search loop, so it has to stay last.
const TOOLBARITEM kProgramTools[] = {
    {"Open", nullptr, 1, 0},
    {"Save", nullptr, 2, 0},
    {"Print", nullptr, 3, 0},
    {"Cut", nullptr, 4, 0},
    {"Copy", nullptr, 5, 0},
    {"Paste", nullptr, 6, 0},
    {"Search", nullptr, 7, 0},
    {"PasteFunction", nullptr, 16, 0},
    {"UseForInput", nullptr, 11, 0},
    {"UseForOutput", nullptr, 12, 0},
    {"SplitIOWindows", nullptr, 13, 0},
    {"SplitIOWindowsVertical", nullptr, 14, 0},
    {"SelectAll", nullptr, 8, 0},
    {"Run", "Stop", 9, 0},
    {"Ready", "Local", 10, 0},
    {"ClearProgram", nullptr, 15, 0},
    {nullptr, nullptr, -1, 0},
};

const FILEFTYPE kProgramTypes[] = {FILEFTYPE(kFileTypeProgram),     FILEFTYPE(kFileTypeProject),
                                   FILEFTYPE(kFileTypeProcedure),   FILEFTYPE(kFileTypeOldProgram),
                                   FILEFTYPE(kFileTypeOutput),      FILEFTYPE(kFileTypePlainText),
                                   FILEFTYPE(kFileTypeZOT),         FILEFTYPE(kFileTypeGraphLegacy),
                                   FILEFTYPE(kFileTypeGraph),       FILEFTYPE(kFileTypeReport),
                                   FILEFTYPE(-1)};

// A missing or non-numeric preference gives the fallback. Any other number is reduced to a flag,
// so a stored 7 counts as 1.
int FlagValue(const char* key, int fallback) {
  const auto text = PreferenceGet(key);
  long value = 0;
  if (!text || !PreferenceInteger(*text, value)) return fallback;
  return value != 0 ? 1 : 0;
}

// Shows the item's alternate face (or its own) on the window's toolbar; TRUE when it changed.
bool SetToolFace(EDocument& doc, int tool, bool alternate) {
  if (doc.toolbar == nullptr || doc.toolbar->Bar() == nullptr) return false;
  const TOOLBARITEM* item = nullptr;
  for (const TOOLBARITEM* t = kProgramTools; t->tool != -1; ++t) {
    if (t->tool == tool) item = t;
  }
  if (item == nullptr || item->alternate == nullptr) return false;
  const char* name = alternate ? item->alternate : item->name;
  const QString face = QString::fromUtf8(name);
  for (QAction* action : doc.toolbar->Bar()->actions()) {
    if (action->data().toInt() != tool) continue;
    // The text on the action is the record of which face is showing. Stopping here skips reloading
    // the icon and tells the caller that nothing needs redrawing.
    if (action->text() == face) return false;
    action->setText(face);
    action->setToolTip(EToolBarStrip::ToolTip(name));
    const std::string icon = GetDOSResource((std::string("toolbar/") + name + ".svg").c_str());
    if (!icon.empty()) action->setIcon(QIcon(QString::fromStdString(icon)));
    return true;
  }
  return false;
}

}  // namespace

// The runner is kept as a plain pointer and not owned, so it has to outlive its installation. It
// may be null, which is why the windows test TheShellRunner() before each use.
void InstallShellRunner(ShellRunner* runner) { InstalledRunner() = runner; }
ShellRunner* TheShellRunner() { return InstalledRunner(); }

// The shared holder can be copied along with a task while the device inside it cannot. The device
// is moved out here, so a holder serves for one attachment.
void ShellRunner::AttachUnitDevice(std::string unit, std::shared_ptr<std::unique_ptr<UNITDEVICE>> device) {
  if (device != nullptr) zota::AttachUnitDevice(unit, std::move(*device));
}

// Mixes 60 percent of each channel with 40 percent of the background's darkness, which keeps
// colours readable on dark backgrounds. On white a full channel becomes 153 and an empty one stays
// 0; on black they become 255 and 102. Red is the lowest byte.
uint32_t BlendColor(uint32_t colour, uint32_t background) {
  const double r = background & 0xFF, g = (background >> 8) & 0xFF, b = (background >> 16) & 0xFF;
  // The weights 2, 5 and 1 add up to 8, and 8 times 255 is 2040, so the result runs from 0 for
  // black to 1 for white.
  const double lightness = (2 * r + 5 * g + b) / 2040.0;
  uint32_t blended = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double c = (colour >> shift) & 0xFF;
    const auto channel = static_cast<uint32_t>(static_cast<long>(((c / 255) * 0.6 + (1 - lightness) * 0.4) * 255));
    blended |= (channel & 0xFF) << shift;
  }
  return blended;
}

// The second argument is the value used when the preference is not set. PreferencesApplied later
// refreshes these fields from the shell settings, except startWithList.
void LoadProgramWindowSettings(ProgramWindowSettings& s) {
  s.colorizeIn = FlagValue("COLORIZEIN", 0);
  s.colorizeOut = FlagValue("COLORIZEOUT", 0);
  s.lineNumbersIn = FlagValue("LINENUMBERS", 1);
  s.lineNumbersOut = FlagValue("LINENUMBERSOUT", 0);
  s.bufferText = FlagValue("BUFFEROUT", 1);
  s.startWithWindow = FlagValue("NEWWIND", 1);
  s.startWithOutput = FlagValue("NEWOUTPUT", 0);
  s.startWithList = FlagValue("SERIES", 0);
}


ZOTATextDocument::ZOTATextDocument(int kind) : windowKind(kind) {
  SetBufferText(ProgramRun().settings.bufferText != 0);
  // Lines start uncoloured; SetupLexer colours them when the window's setting asks.
  UseCommandLexer(false);
  // The editor's own menu would hide the window's: the request goes on to the window.
  if (SciTextEditor* editor = Editor()) OnMainThread([editor] { editor->setContextMenuPolicy(Qt::NoContextMenu); });
  // Unit windows are widened too, because WindowUnitOpen constructs them as kind 1 and only then
  // makes them kind 3.
  if (kind == 1) WidenForListing();
}

// The font is measured on the GUI thread and the window resized afterwards. With digits 8 pixels
// wide and a scroll bar of 16, the extra is 48 + 16 + 8 = 72 pixels on top of 8 for each listing
// column.
void ZOTATextDocument::WidenForListing() {
  const int wanted = OnMainThread([] {
    QFont font(QString::fromStdString(Font().face));
    // QFont does not accept a point size of zero or less.
    font.setPointSize(std::max(1, Font().points));
    const QFontMetrics metrics(font);
    // The text, the line numbers' margin, the scroll bar and the frame.
    const int extra = metrics.horizontalAdvance(QStringLiteral("000000")) +
                      QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    return metrics.horizontalAdvance(QLatin1Char('0')) * kListingColumns + extra;
  });
  SetWidthWithinScreen(wanted, false);
}

ZOTATextDocument::~ZOTATextDocument() {
  // A window closed without OnClose (a failed open) must not stay a target either.
  WINDOWDEVICE::Forget(this);
  // The run state outlives its windows, and one window can hold several roles at once, such as
  // input, output and target. Each pointer is therefore tested on its own.
  ForgetInProgramRun([this](ProgramRunState& run) {
    if (run.input == this) run.input = nullptr;
    if (run.output == this) run.output = nullptr;
    if (run.execDoc == this) run.execDoc = nullptr;
    if (run.target == this) run.target = nullptr;
    if (run.current == this) run.current = nullptr;
    if (run.reactivateAfterRun == this) run.reactivateAfterRun = nullptr;
    if (run.suspendedShown == this) run.suspendedShown = nullptr;
    if (run.queued.window == this) run.queued = {};
  });
}

LOGICAL ZOTATextDocument::HelpIDs(long& id, const char*& topic) {
  id = 11660;
  topic = "textwindows";
  return TRUE;
}

// A window that is both input and output is tagged "io"; one without a role gets an empty tag.
const char* ZOTATextDocument::RoleTag() const {
  if (IsInput()) return IsOutput() ? "io" : "i";
  return IsOutput() ? "o" : "";
}

// Has to be called after run.input or run.output has changed, since the tag is worked out from the
// roles as they stand now.
void ZOTATextDocument::Retag() {
  SetRoleMarker(RoleTag());
  ResetDisplayTitle();
}

// Gives the folder with symbolic links resolved, so /work/a/run.txt yields /work/a. The result is
// empty for an untitled window and for a file that does not exist, as canonicalFilePath returns
// nothing then.
std::string ZOTATextDocument::Folder() const {
  if (untitled || fileName.empty()) return {};
  const QString real = QFileInfo(QString::fromStdString(fileName)).canonicalFilePath();
  if (real.isEmpty()) return {};
  const int slash = real.lastIndexOf('/');
  return slash > 0 ? real.left(slash).toStdString() : std::string();
}

LOGICAL ZOTATextDocument::DoOpen() {
  FILE* file = nullptr;
  const int status = FDialogFileName(&file, nullptr, "File to Open", kProgramTypes, 0xFFFF, kAccessWrite);
  if (status < 1 || file == nullptr) return FALSE;
  // Only the name is wanted from the dialog; whichever window takes the file opens it again by its
  // path.
  std::fclose(file);
  const std::string path = LastFileName;
  // The file's own extension decides; a name without a known one goes by the row chosen.
  FILEFTYPE type = FileQueryType(path.c_str());
  if (int(type) == kFileTypeAny && FileDialogType() != kFileTypeNone) type = FILEFTYPE(FileDialogType());
  if (!OpensAsText(type)) {
    // Projects, reports, data files and graphs open in windows of their own; this one is
    // not used.
    const long opened = OpenInItsWindow(path.c_str(), type, TRUE);
    if (opened > 0 && theGui != nullptr) theGui->recent.MRURegister(path.c_str(), type);
    // A file no window opens (a workbook, a foreign data file) is said, not passed over.
    if (opened < 0) {
      const char* name = type.Description();
      AlertMessage(msg::kNotAnOpenableType, path.c_str(), name != nullptr ? name : "unknown");
    }
    // FALSE even when another window has opened the file: this window stays unused, and
    // OpenInNewWindow then discards it.
    return FALSE;
  }
  if (!DoDirectOpen(path.c_str())) return FALSE;
  // A status of 1 from the dialog makes the window read-only; a higher one leaves it editable.
  if (status == 1) SetReadOnlyFlag(TRUE);
  return TRUE;
}

// OnOpen runs only after the file has been read, so a failed open takes no designation and leaves
// no folder behind.
LOGICAL ZOTATextDocument::DoDirectOpen(const char* path) {
  if (!ETextDocument::DoDirectOpen(path)) return FALSE;
  OnOpen();
  return TRUE;
}

// Above 0 means opened, 0 means a window of that type failed, and -1 means that no window here
// takes the type. DoOpen depends on the difference: it registers the first as recent and shows its
// own message only for the last.
long ZOTATextDocument::OpenInItsWindow(const char* path, FILEFTYPE type, LOGICAL show) {
  switch (int(type)) {
    case kFileTypeProject: {
      auto* project = new ZOTAProjectDocument();
      if (!project->DoDirectOpen(path)) {
        project->DoGoAway();
        return 0;
      }
      project->Select();
      return 1;
    }
    case kFileTypeReport: return OpenReportFile(path) ? 1 : 0;
    // The command line, the desktop and the recent items all want to see the file they name.
    case kFileTypeZOT: return ZOTADataFileDocument::OpenFile(path, TRUE);
    case kFileTypeGraphLegacy:
    case kFileTypeGraph: {
      // The reader has said why a file does not read.
      EGraphWindow* graph = EGraphWindow::CreateFromFile(int(type), path);
      if (graph == nullptr) return 0;
      if (show) graph->Select();
      return 1;
    }
    default: return -1;
  }
}

// A file of no known type counts as text, so it opens in a program window and is not refused.
bool ZOTATextDocument::OpensAsText(FILEFTYPE type) {
  switch (int(type)) {
    case kFileTypeAny:
    case kFileTypePlainText:
    case kFileTypeProgram:
    case kFileTypeProcedure:
    case kFileTypeOldProgram:
    case kFileTypeOutput: return true;
    default: return false;
  }
}

// Returns 0 both for a type that is not text, without a message, and for a text that cannot be
// opened, after an alert. A null path takes the alert's way too.
long ZOTATextDocument::OpenByType(const char* path, FILEFTYPE type, LOGICAL show) {
  // Programs and texts open in a program window; the other types' windows open them.
  if (!OpensAsText(type)) return 0;
  auto* doc = new ZOTATextDocument(1);
  if (path == nullptr || !doc->DoDirectOpen(path)) {
    doc->DoGoAway();
    const std::string text = std::string("Can't Open ") + (path != nullptr ? path : "");
    RunMessageBox(MessageKind::kAlert, text.c_str(), 1);
    return 0;
  }
  if (show) doc->Select();
  return 1;
}

void ZOTATextDocument::OpenInNewWindow() {
  auto* opened = new ZOTATextDocument(1);
  if (opened->DoOpen()) {
    opened->Select();
  } else {
    opened->DoGoAway();
  }
}

void ZOTATextDocument::OnOpen() {
  ProgramRunState& run = ProgramRun();
  ETextDocument::OnOpen();
  // Scratch and unit windows take no designation by opening.
  const bool designates = run.interactiveWindows && windowKind != 2 && windowKind != 3;
  // With no roles taken, the first window becomes input and output together and is tagged "io"; a
  // second one then takes nothing. Where only an output exists, the new window becomes the input
  // and is placed beside the standard layout.
  if (run.input == nullptr && designates) {
    run.input = this;
    // inputMode is 0 for a window that is not the input, 1 in local mode and 2 when ready to run.
    // The user's choice itself stays in runMode, so it survives the loss of the input role.
    inputMode = runMode ? 2 : 1;
    if (run.output != nullptr) {
      StandardPlacement(this, 0);
    } else {
      run.output = this;
    }
  } else if (run.output == nullptr && designates) {
    run.output = this;
  }
  if (IsInput()) {
    Retag();
  } else if (windowKind != 2) {
    inputMode = 0;
  }
  if (IsOutput()) Retag();
  const std::string folder = Folder();
  // The device answers Directory from this copy on the interpreter thread, which must not ask the
  // window for its file name.
  WINDOWDEVICE::SetFolder(this, folder);
  if (!folder.empty() && theGui != nullptr) theGui->recent.MRUInsertDirectory(folder.c_str(), -1);
  // Colouring and line numbers depend on whether this window is the input, so both come after the
  // designations.
  SetupLexer();
  ApplyLineNumbers();
  PrepareToolbar();
}

// Takes the window out of the run, clears the interpreter if it was the input, and passes the
// output role on before the base class closes it.
void ZOTATextDocument::OnClose() {
  ProgramRunState& run = ProgramRun();
  WINDOWDEVICE::Forget(this);
  // Taken out of the run before anything below waits on the user: the run's end may come
  // meanwhile, and finds the window's output already closed.
  if (run.target == this) ShowOutput(true);
  if (run.queued.window == this) run.queued = {};
  if (run.execDoc == this) run.execDoc = nullptr;
  if (run.target == this) run.target = nullptr;
  if (run.current == this) run.current = nullptr;
  if (run.reactivateAfterRun == this) run.reactivateAfterRun = nullptr;
  // Remembered now because run.input is cleared before the output role is settled below.
  const bool wasInput = run.input == this;
  if (wasInput) {
    run.input = nullptr;
    // The run from this window ends; what the user built is thrown away, after it.
    if (ShellRunner* runner = TheShellRunner()) {
      // The order matters: the running program is stopped first, then the edited data is offered
      // for saving, and only then does the reset discard it.
      if (runner->Busy()) runner->Stop();
      // The reset drops the data file DEDIT is editing: its changes are offered first.
      runner->OfferDataFileSave();
      runner->Reinitialize();
    }
  }
  if (run.output == this) {
    // The output falls back to the input window, which then shows "io". If this window held both
    // roles, there is nothing to fall back to and output stays null until another window takes it.
    run.output = wasInput ? nullptr : run.input;
    if (run.output != nullptr) run.output->Retag();
  }
  ETextDocument::OnClose();
}

void ZOTATextDocument::OnActivation() {
  ProgramRun().current = this;
  ETextDocument::OnActivation();
}

void ZOTATextDocument::OnDeactivation() {
  ProgramRunState& run = ProgramRun();
  // Another window's activation may already have replaced the pointer, and that newer value must
  // stay.
  if (run.current == this) run.current = nullptr;
  ETextDocument::OnDeactivation();
}

LOGICAL ZOTATextDocument::IsCloseOK() {
  // Scratch and unit windows close without the save question.
  if (windowKind == 2 || windowKind == 3) return IsCloseOKTest(FALSE);
  return ETextDocument::IsCloseOK();
}

// The input role decides: a window that is both input and output follows the input setting, here
// and for the line numbers.
bool ZOTATextDocument::NeedsColorize() const {
  ProgramRunState& run = ProgramRun();
  return (IsInput() ? run.settings.colorizeIn : run.settings.colorizeOut) != 0;
}

bool ZOTATextDocument::NeedsLineNumbers() const {
  ProgramRunState& run = ProgramRun();
  return (IsInput() ? run.settings.lineNumbersIn : run.settings.lineNumbersOut) != 0;
}

// Does nothing while the wanted state equals the current one, so it can be called after any change
// of role or setting. Otherwise the styles are set first and the lexer switched last.
void ZOTATextDocument::SetupLexer() {
  const bool wanted = NeedsColorize();
  if (wanted == lexerActive_) return;
  lexerActive_ = wanted;
  const uint32_t background = theGui != nullptr ? theGui->StdBackgroundColor() : 0xFFFFFF;
  EditorWait(S::SCI_STYLESETFORE, kStyleComment, long(BlendColor(LexCommentColor, background)));
  // The colour is packed with red in the lowest byte: 60 red, 20 green and 220 blue.
  EditorWait(S::SCI_STYLESETFORE, kStyleCard, long(BlendColor(60 | (20 << 8) | (220 << 16), background)));
  EditorWait(S::SCI_STYLESETFORE, kStyleString, long(BlendColor(LexLiteralColor, background)));
  EditorWait(S::SCI_STYLESETFORE, kStyleOpenString, long(BlendColor(LexLiteralColor, background)));
  EditorWait(S::SCI_STYLESETEOLFILLED, kStyleOpenString, 1);
  EditorWait(S::SCI_STYLESETFORE, kStyleOutput, long(LexOutputColor));
  // The background is set for each style separately, because Scintilla keeps a back colour per
  // style.
  for (int style : {kStyleComment, kStyleCard, kStyleString, kStyleOpenString, kStyleOutput}) {
    EditorWait(S::SCI_STYLESETBACK, style, long(background));
  }
  UseCommandLexer(wanted);
}

void ZOTATextDocument::ApplyLineNumbers() {
  EditorWait(S::SCI_SETMARGINTYPEN, 0, S::SC_MARGIN_NUMBER);
  // The width is measured in the margin's own style with room for six digits and a leading
  // character. A width of 0 hides the margin.
  const long width = NeedsLineNumbers() ? EditorWait(S::SCI_TEXTWIDTH, S::STYLE_LINENUMBER, const_cast<char*>("_999999")) : 0;
  EditorWait(S::SCI_SETMARGINWIDTHN, 0, width);
}

// Takes the input role without telling the window that had it, so SwitchInput first takes that one
// offline. The output role is taken only when it is free.
void ZOTATextDocument::PutOnline() {
  ProgramRunState& run = ProgramRun();
  run.input = this;
  inputMode = runMode ? 2 : 1;
  if (run.output == nullptr) run.output = this;
  PrepareToolbar();
  // Set after PrepareToolbar, which leaves the value at 1.
  toolbarDirty = 2;
  Retag();
  SetupLexer();
}

// Only the input role goes. The window remains the output if it was, and runMode is kept for the
// next time it goes online.
void ZOTATextDocument::TakeOffline() {
  ProgramRunState& run = ProgramRun();
  if (run.input == this) run.input = nullptr;
  inputMode = 0;
  PrepareToolbar();
  toolbarDirty = 2;
  Retag();
  SetupLexer();
}

void ZOTATextDocument::SwitchInput() {
  ProgramRunState& run = ProgramRun();
  ZOTATextDocument* doc = run.current;
  if (doc == nullptr || !run.interactiveWindows || doc == run.input) return;
  // The old input steps down while run.input still points at it; after PutOnline the pointer names
  // the new window.
  if (run.input != nullptr) run.input->TakeOffline();
  doc->PutOnline();
  doc->menusDirty = TRUE;
}

void ZOTATextDocument::SwitchOutput() {
  ProgramRunState& run = ProgramRun();
  ZOTATextDocument* doc = run.current;
  if (doc == nullptr || !run.interactiveWindows || doc == run.output) return;
  ZOTATextDocument* old = run.output;
  // The role is moved before either window is retagged, since both tags are read from the run
  // state.
  run.output = doc;
  if (old != nullptr) old->Retag();
  doc->Retag();
  // The other window's setting now colours each of them.
  if (old != nullptr) old->SetupLexer();
  doc->SetupLexer();
}

LOGICAL ZOTATextDocument::DoSpecialFunction(int code, void* argument) {
  ProgramRunState& run = ProgramRun();
  switch (code) {
    // SuspendRun broadcasts this with a null argument and RunHasEnded with the application, so
    // ShowOutput gets false for a pause and true at the end.
    case kSpecialInputWait: ShowOutput(argument != nullptr); break;
    case kSpecialPreferences:
      SetBufferText(run.settings.bufferText != 0);
      SetupLexer();
      ApplyLineNumbers();
      break;
    case kSpecialEditorReady:
      // The window named in the argument asks to be in front once the run is over; RunHasEnded
      // selects it and clears the pointer.
      if (argument == static_cast<EDocument*>(this)) run.reactivateAfterRun = this;
      break;
    case kSpecialWindowCommand2:
      if (windowKind == 3) {
        // The window may be gone once it has closed, so this returns without going on to the base
        // class.
        DoClose();
        return TRUE;
      }
      break;
    default: break;
  }
  return ETextDocument::DoSpecialFunction(code, argument);
}

// True from the moment StartRun marks the run until RunHasEnded clears the mark, and also whenever
// the runner itself reports work.
bool ZOTATextDocument::Busy() {
  ShellRunner* runner = TheShellRunner();
  return ProgramRun().runPending || (runner != nullptr && runner->Busy());
}

LOGICAL ZOTATextDocument::DoKeyActivity(short kind, int key, unsigned long modifiers) {
  ProgramRunState& run = ProgramRun();
  const bool control = (modifiers & kModCommand) != 0 && (modifiers & kModOption) == 0;
  const bool runs = IsInput() || windowKind == 2;
  // Control with a letter can arrive as the control code, which is the letter's place in the
  // alphabet: 12 for L here and 7 for G below. The key is consumed even in a window that runs
  // nothing.
  if (control && (modifiers & kModShift) == 0 && (key == 12 || key == 'l' || key == 'L')) {
    if (runs) ToggleMode();
    return TRUE;
  }
  if (control && (modifiers & kModShift) == 0 && (key == 7 || key == 'g' || key == 'G')) {
    return DoMenuCommand(shell_cmd::kGotoLine);
  }
  if (key == kKeyEscape && Busy()) {
    if (ShellRunner* runner = TheShellRunner()) runner->Stop();
    return TRUE;
  }
  // In ready mode this key runs lines. If ProcessHotKey returns 0 the key goes on to the editor
  // and types a new line, as it does in local mode without a selection.
  if ((key == kKeyReturn || key == kKeyEnter) && run.interactiveWindows && run.suspendedLevel <= 0 && runs) {
    if (runMode) {
      if (ProcessHotKey() != 0) return TRUE;
    } else if (HaveSelection()) {
      const int answer = RunMessageBox(MessageKind::kYesNo,
                                       "Note: window is in local mode. This will delete text.\nIs that what you want?", 0);
      // Any answer but yes swallows the key, so the selected text stays.
      if (answer != 1) return TRUE;
    }
  }
  return ETextDocument::DoKeyActivity(kind, key, modifiers);
}

// Returns 0 when the window cannot run lines at the moment, which lets the key act as an ordinary
// one. Returns 1 when the key has been dealt with, whether it started a run, queued one or only
// beeped.
int ZOTATextDocument::ProcessHotKey() {
  ProgramRunState& run = ProgramRun();
  if (!run.interactiveWindows || run.suspendedLevel > 0 || (!IsInput() && windowKind != 2)) return 0;
  ShellRunner* runner = TheShellRunner();
  if (runner == nullptr) return 0;
  if (Busy()) {
    // Typed ahead while one line runs: these lines run after it. Lines still being handed
    // over, a project's run or a run already waiting refuse it.
    if (!run.runPending || !run.runIsOneLine || run.queued.window != nullptr || run.runningProject != nullptr) {
      QApplication::beep();
      return 1;
    }
    ProgramRunState::QueuedRun& queued = run.queued;
    long lineStart = 0, after = 0;
    queued.text = TakeRunLines(lineStart, after, queued.oneLine);
    // The run under way can still insert output above these lines, so plain numbers would go
    // stale. The held positions are read back and released by StartQueuedRun.
    queued.lineStart = HoldPosition(lineStart);
    queued.after = HoldPosition(after);
    // A window in the queue is what marks it as occupied; this is the field tested above and in
    // StartQueuedRun.
    queued.window = this;
    return 1;
  }
  long lineStart = 0, after = 0;
  bool oneLine = true;
  std::string text = TakeRunLines(lineStart, after, oneLine);
  StartRun(std::move(text), lineStart, after, oneLine);
  return 1;
}

// Collects the lines to run, each ended by a newline, and moves the caret past them. If lines
// start at 0, 4 and 8, a selection from 2 to 4 runs the first line only, while one from 2 to 5
// runs the first two. Without a selection the caret's line runs. The position for output is read
// last, because it is the caret's place after the move.
std::string ZOTATextDocument::TakeRunLines(long& lineStart, long& after, bool& oneLine) {
  const long rangeStart = SelectStart(), rangeEnd = SelectEnd();
  const bool range = rangeEnd > rangeStart;
  // The lines run whole: a selection that starts inside a line runs that line, and a line
  // that begins exactly at the selection's end does not run.
  // A long line runs whole, as a program file's would: cutting it would run another line.
  std::string text;
  std::vector<char> line;
  auto take = [&](long pos) {
    // One more than the line's length, for the zero that ends it.
    line.resize(LineLengthOf(pos) + 1);
    const long following = ReturnLine(pos, line.data(), 0, false);
    text += line.data();
    text += '\n';
    return following;
  };
  long next = LineStartOf(rangeStart);
  lineStart = next;
  if (!range) {
    take(next);
    MoveToNextLine(rangeStart, false);
  } else {
    const long end = SelectEOF();
    while (next < rangeEnd && next <= end) next = take(next);
    // The caret goes under the selection when the run writes somewhere.
    if (windowKind == 2 || ProgramRun().output != nullptr) MoveToNextLine(rangeEnd, true);
  }
  // Where the output goes when the window writes into itself.
  after = GetInsertionPosition();
  oneLine = !range;
  return text;
}

// Records where the run comes from and where its output goes, prepares that place, and only then
// hands the text to the runner. Without a runner it changes nothing.
void ZOTATextDocument::StartRun(std::string text, long lineStart, long after, bool oneLine) {
  ProgramRunState& run = ProgramRun();
  ShellRunner* runner = TheShellRunner();
  if (runner == nullptr) return;
  run.execDoc = this;
  run.runLineStart = lineStart;
  run.runIsOneLine = oneLine;
  run.lastRunFailed = false;
  // A scratch window shows its own output; any other window uses the output window, which may be
  // null or this same window.
  run.target = windowKind == 2 ? this : run.output;
  WINDOWDEVICE::SetRunTarget(run.target);
  if (run.target == this) {
    // Under the run's lines, on a line of its own even where the user has since joined
    // the next line to them.
    SetupInsertUndo("Output", LineStartFrom(after));
  } else if (run.target != nullptr) {
    // Output in another window is appended at its end, whatever place the user had the caret at.
    run.target->MoveToEOF();
    run.target->SetupInsertUndo("Output");
  }
  SetWaitReady(kRunning);
  if (theGui != nullptr) theGui->waitingMode = 1;
  OnStartExecution();
  // Set before the text is handed over, because RunHasEnded clears it: set afterwards, it could
  // stay on for a run that had already ended.
  run.runPending = true;
  SetCursor();
  // An untitled window has no path, so its title names the source.
  runner->Run(std::move(text), untitled ? GetTitle() : fileName);
  PrepareToolbar();
}

// Called at the end of each run. The held positions are released whether or not the queued lines
// are then run.
void ZOTATextDocument::StartQueuedRun(bool start) {
  ProgramRunState& run = ProgramRun();
  ProgramRunState::QueuedRun queued = std::move(run.queued);
  // Moving leaves the plain window pointer in place, so the queue has to be emptied explicitly or
  // it would still look occupied.
  run.queued = {};
  ZOTATextDocument* window = queued.window;
  if (window == nullptr) return;
  // Both positions are read before either is released.
  const long lineStart = window->HeldPosition(queued.lineStart), after = window->HeldPosition(queued.after);
  window->ReleasePosition(queued.lineStart);
  window->ReleasePosition(queued.after);
  // A failed or stopped run drops what was typed ahead to run after it; the text stays.
  if (!start || !run.interactiveWindows || run.suspendedLevel > 0 || Busy()) return;
  window->StartRun(std::move(queued.text), lineStart, after, queued.oneLine);
}

// runMode flips in whichever window is asked, but inputMode follows only where lines can run, so a
// window without the input role keeps 0.
void ZOTATextDocument::ToggleMode() {
  runMode = !runMode;
  if (IsInput() || windowKind == 2) inputMode = runMode ? 2 : 1;
  PrepareToolbar();
  toolbarDirty = 2;
  menusDirty = TRUE;
}

// Puts the window into running, suspended or ready state and marks the toolbar for redrawing only
// if a face or a button really changed.
void ZOTATextDocument::SetWaitReady(READYWAIT state) {
  bool changed = SetToolFace(*this, 9, state != kReady);
  if (toolbar != nullptr) {
    // Stop stays at hand through every wait of a program: a user menu whose items are all
    // disabled cannot move it on otherwise.
    changed |= toolbar->TBSetActive(9, TRUE) != FALSE;
    changed |= toolbar->TBSetActive(15, state == kReady) != FALSE;
    changed |= toolbar->TBSetActive(10, state == kReady) != FALSE;
  }
  readyWait = state;
  if (changed) toolbarDirty = 2;
}

// Works the buttons out from Busy(), inputMode and readyWait. An idle input in local mode can use
// only the mode button; in ready mode Run and Clear are active as well. During a run only Stop
// stays active.
void ZOTATextDocument::PrepareToolbar() {
  const bool busy = Busy();
  const int s = inputMode;
  SetToolFace(*this, 10, s != 2);
  SetToolFace(*this, 9, busy);
  if (toolbar != nullptr) {
    toolbar->TBSetActive(10, s != 0 && !busy);
    // A busy or waiting window keeps its Stop.
    toolbar->TBSetActive(9, busy || readyWait == kSuspended || s == 2);
    toolbar->TBSetActive(15, s == 2 && readyWait != kSuspended && !busy);
  }
  toolbarDirty = 1;
}

// Suspensions nest: only the first one changes the input window's state, and later ones just raise
// the level. While the level is above 0, neither ProcessHotKey nor a queued run starts anything.
void ZOTATextDocument::SuspendRun() {
  ProgramRunState& run = ProgramRun();
  if (run.suspendedLevel++ == 0 && run.input != nullptr) {
    // The input role may move to another window before the run ends, so the window that shows the
    // pause is remembered for RunHasEnded to restore.
    run.suspendedShown = run.input;
    run.input->SetWaitReady(kSuspended);
    run.input->PrepareToolbar();
  }
  if (theGui != nullptr) theGui->Broadcast(kSpecialInputWait, nullptr);
}

void ZOTATextDocument::ResumeRun() {
  ProgramRunState& run = ProgramRun();
  // RunHasEnded sets the level to 0 whatever it was, so a resume that arrives later must not take
  // it below that.
  if (run.suspendedLevel > 0) --run.suspendedLevel;
}

void ZOTATextDocument::RunOrStop() {
  if (Busy()) {
    if (ShellRunner* runner = TheShellRunner()) runner->Stop();
    return;
  }
  ProcessHotKey();
}

void ZOTATextDocument::ClearProgram() {
  ProgramRunState& run = ProgramRun();
  if (!run.interactiveWindows) return;
  if (ShellRunner* runner = TheShellRunner()) runner->Reinitialize();
  // Also disables the menu item that shows the last run's line, since the program it belonged to
  // has been cleared.
  run.lastRunFailed = false;
}

// Brings the windows out of the running state in a fixed order: flags first, then the remaining
// output, the buttons, the target, the front window and finally the queued lines.
void ZOTATextDocument::RunHasEnded(GuiApplication& app, bool failed) {
  ProgramRunState& run = ProgramRun();
  run.lastRunFailed = failed;
  // Cleared before OnEndExecution, whose PrepareToolbar asks Busy() and would otherwise keep the
  // Stop face.
  run.runPending = false;
  // A run stopped while a window held it waits no more.
  run.suspendedLevel = 0;
  app.Broadcast(kSpecialInputWait, &app);
  app.waitingMode = 0;
  if (run.execDoc != nullptr) run.execDoc->OnEndExecution();
  // The run may have come from another window (a scratch window) than the one showing it held.
  if (run.suspendedShown != nullptr && run.suspendedShown != run.execDoc) run.suspendedShown->OnEndExecution();
  run.suspendedShown = nullptr;
  WINDOWDEVICE::SetRunTarget(nullptr);
  run.runIsOneLine = false;
  if (EDocument* front = run.reactivateAfterRun) {
    // Cleared before the window is selected, so that a later run does not bring it forward again.
    run.reactivateAfterRun = nullptr;
    front->Select();
  }
  // This has to stay last: the queued run sets its own target and flags, which the steps above
  // would wipe out. A failed run passes false, and the queue is dropped.
  StartQueuedRun(!failed);
}

void ZOTATextDocument::DoCloseWOSave() {
  if (windowKind != 4) return;
  // For kind 4 the parent is expected to be the project that holds the text; with any other parent
  // the cast gives null and nobody is told.
  if (auto* project = dynamic_cast<ZOTAProjectDocument*>(EDocument::parent)) project->DocClosedWOSave(FileType(), FileInfo());
}

// The text of a project's window is handed to the project and no file is written here. The
// modified mark is cleared by hand, since the base class's save is bypassed. Without a project
// parent the ordinary save applies.
LOGICAL ZOTATextDocument::DoSave() {
  auto* project = windowKind == 4 ? dynamic_cast<ZOTAProjectDocument*>(EDocument::parent) : nullptr;
  if (project == nullptr) return ETextDocument::DoSave();
  project->DocSaved(FileInfo());
  SetModifiedFlag(FALSE);
  return TRUE;
}

void ZOTATextDocument::OnEndExecution() {
  // Comes before PrepareToolbar, which reads readyWait and would keep Stop active for a window
  // still marked as suspended.
  SetWaitReady(kReady);
  PrepareToolbar();
  SetCursor();
}

LOGICAL ZOTATextDocument::ShowWaiting() { return ProgramRun().execDoc == this && Busy() ? TRUE : FALSE; }

// Marks each line that starts within the range as output, for the lexer. With lines starting at
// 100, 120 and 150 and output from 100 to 150, the first two get state 1 and the line at 150 gets
// 0.
void ZOTATextDocument::RegisterAsOutput(long from, long to) {
  if (!NeedsColorize()) return;
  long pos = from;
  // A line starting where the output ends is not output: the next line typed, or one typed
  // ahead during the run.
  while (pos < to) {
    SetLineState(pos, 1);
    const long next = LineNextStartOf(pos);
    // Without a further line the next start does not advance, and the loop would never end.
    if (next <= pos) break;
    pos = next;
  }
  Colorize(from, to);
  // Text typed after the output is not output.
  SetLineState(pos, 0);
}

// The numbers are those in kProgramTools. Tools not listed here, such as Save, Cut and Search, go
// to the base class.
LOGICAL ZOTATextDocument::DoToolBar(int tool) {
  switch (tool) {
    case 1: OpenInNewWindow(); return TRUE;
    case 9: RunOrStop(); return TRUE;
    case 10:
      if (IsInput() || windowKind == 2) ToggleMode();
      return TRUE;
    case 11: SwitchInput(); return TRUE;
    case 12: SwitchOutput(); return TRUE;
    case 13: SplitIOWindows(true); return TRUE;
    case 14: SplitIOWindows(false); return TRUE;
    case 15: ClearProgram(); return TRUE;
    case 16: RunFunctionPick(); return TRUE;
    default: return ETextDocument::DoToolBar(tool);
  }
}

LOGICAL ZOTATextDocument::ToolbarSpecs(const TOOLBARITEM*& items, const char*& name) {
  items = kProgramTools;
  name = "SimpleText";
  return TRUE;
}

void ZOTATextDocument::AdjustSpecialMenus() {
  ProgramRunState& run = ProgramRun();
  // The base class goes first, so that the settings below have the last word.
  ETextDocument::AdjustSpecialMenus();
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  menus.MenuItemActivate(shell_cmd::kMerge, TRUE);
  menus.MenuItemChange(shell_cmd::kMerge, "Merge...");
  menus.MenuItemActivate(shell_cmd::kShowLastRunLine, run.lastRunFailed ? TRUE : FALSE);
  const LOGICAL selected = HaveSelection() ? TRUE : FALSE;
  // Relies on the line editing commands having consecutive numbers.
  for (int command = shell_cmd::kFirstLineEdit; command <= shell_cmd::kLastLineEdit; ++command) {
    menus.MenuItemActivate(command, selected);
  }
  const LOGICAL marked = EditorWait(S::SCI_MARKERNEXT, 0, 2) != -1 ? TRUE : FALSE;
  menus.MenuItemActivate(shell_cmd::kSetMarker, TRUE);
  menus.MenuItemActivate(shell_cmd::kGotoMarker, marked);
  menus.MenuItemActivate(shell_cmd::kSelectToMarker, marked);
  for (int command : {shell_cmd::kGotoLine, shell_cmd::kGotoLineRelative, shell_cmd::kReplicate,
                      shell_cmd::kUseForInput, shell_cmd::kUseForOutput, shell_cmd::kWriteProgramForm,
                      shell_cmd::kReadProgramForm}) {
    menus.MenuItemActivate(command, TRUE);
  }
  menus.MenuItemActivate(shell_cmd::kResetInterpreter, run.interactiveWindows ? TRUE : FALSE);
}

// Copies the settings and the font into the shared state first, and then broadcasts, so each
// window that answers in DoSpecialFunction already reads the new values.
void ZOTATextDocument::PreferencesApplied(GuiApplication& app) {
  const ShellSettings& from = TheShellSettings();
  ProgramWindowSettings& to = ProgramRun().settings;
  to.colorizeIn = from.colorizeIn;
  to.colorizeOut = from.colorizeOut;
  to.lineNumbersIn = from.lineNumbersIn;
  to.lineNumbersOut = from.lineNumbersOut;
  to.bufferText = from.bufferText;
  to.startWithWindow = from.startWithWindow;
  to.startWithOutput = from.startWithOutput;
  UseEditorFont();
  app.Broadcast(kSpecialPreferences, nullptr);
}

// An empty face or a size of 0 leaves the current font as it is.
void ZOTATextDocument::UseEditorFont() {
  const ShellSettings& from = TheShellSettings();
  if (!from.editFace.empty()) SciTextDocument::Font().face = from.editFace;
  if (from.editSize > 0) SciTextDocument::Font().points = from.editSize;
}

// FALSE means the command is not one of these, so the caller can look elsewhere. TRUE says that it
// was dispatched, not that the text changed.
LOGICAL ZOTATextDocument::DoMenuCommand(int command) {
  const ShellSettings& s = TheShellSettings();
  switch (command) {
    case shell_cmd::kConvertCase: DoConvertCase(*this); break;
    case shell_cmd::kFormatComments: DoFormatComments(*this, s.commentWidth); break;
    case shell_cmd::kCommentLines: DoCommentLines(*this); break;
    case shell_cmd::kUncommentLines: DoUncommentLines(*this); break;
    case shell_cmd::kIndentLines: DoIndentLines(*this, s.indenting); break;
    case shell_cmd::kUnindentLines: DoUnindentLines(*this, s.indenting); break;
    case shell_cmd::kPrettify: DoPrettify(*this, s.indenting); break;
    case shell_cmd::kAddNote: DoAddNote(*this, AskNote); break;
    case shell_cmd::kRemoveNote: DoRemoveNote(*this); break;
    case shell_cmd::kWriteProgramForm: ToJSON(*this, fileName); break;
    case shell_cmd::kReadProgramForm: TestOpenZPFJ(*this); break;
    case shell_cmd::kGotoLine: DoGotoLine(0); break;
    case shell_cmd::kGotoLineRelative: DoGotoLine(1); break;
    default: return FALSE;
  }
  menusDirty = TRUE;
  return TRUE;
}

EPopupMenu* ZOTATextDocument::DoContextualMenu(EPOINT) {
  auto* menu = new EPopupMenu;
  const LOGICAL selected = HaveSelection() ? TRUE : FALSE;
  const LOGICAL marked = EditorWait(S::SCI_MARKERNEXT, 0, 2) != -1 ? TRUE : FALSE;
  const LOGICAL paste = EditorWait(S::SCI_CANPASTE) != 0 ? TRUE : FALSE;
  struct Entry {
    const char* title;
    int command;
    LOGICAL enabled;
  };
  const Entry entries[] = {
      {"Select All", shell_cmd::kSelectAll, TRUE},
      {"Select to Top", shell_cmd::kSelectToTop, TRUE},
      {nullptr, 0, TRUE},
      {"Cut", shell_cmd::kCut, selected},
      {"Copy", shell_cmd::kCopy, selected},
      {"Paste", shell_cmd::kPaste, paste},
      {"Delete", shell_cmd::kClear, selected},
      {"Find", shell_cmd::kFind, TRUE},
      {"Save to File...", shell_cmd::kSaveAs, TRUE},
      {nullptr, 0, TRUE},
      {"Set Marker", shell_cmd::kSetMarker, TRUE},
      {"Goto Marker", shell_cmd::kGotoMarker, marked},
      {"Select to Marker", shell_cmd::kSelectToMarker, marked},
      {nullptr, 0, TRUE},
      {"Insert Function", shell_cmd::kInsertFunction, TRUE},
      {"Insert Standard Variable", shell_cmd::kInsertStandardVariable, TRUE},
      {"Insert User Variable", shell_cmd::kInsertUserVariable, TRUE},
      {nullptr, 0, TRUE},
      {"Format Comments", shell_cmd::kFormatComments, TRUE},
      {"Indent Lines", shell_cmd::kIndentLines, TRUE},
      {"Unindent Lines", shell_cmd::kUnindentLines, TRUE},
      {nullptr, 0, TRUE},
      {"Add Note", shell_cmd::kAddNote, TRUE},
  };
  // Whether an entry is enabled is fixed when the menu is built, so a fresh menu is made for each
  // request.
  for (const Entry& e : entries) menu->AddItem(e.title, e.command, e.enabled);
  return menu;
}

// The new window shares the given Scintilla document and does not copy it, so edits appear
// wherever else it is shown. A null document leaves the window with its own empty one.
ZOTATextDocument* ZOTATextDocument::CreateFromData(void* editorDocument, const char* title) {
  auto* doc = new ZOTATextDocument(1);
  // Setting the pointer takes a reference on the new document and drops the one on the old, so it
  // is done only when they differ.
  if (editorDocument != nullptr && doc->EditorWait(S::SCI_GETDOCPOINTER) != reinterpret_cast<long>(editorDocument)) {
    doc->EditorWait(S::SCI_SETDOCPOINTER, 0, editorDocument);
  }
  doc->SetTitle(title != nullptr ? title : "", TRUE);
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
  doc->Editor()->update();
  return doc;
}

// Returns the text in an array made with new[], which the caller has to delete[]. The length is in
// bytes and leaves out the final zero: a text of 3 bytes gives length 3 in an array of 4.
char* ZOTATextDocument::CreateDataFromInfo(void* editorDocument, long& length) {
  // A window that is never shown; closing it releases its hold on the document only.
  auto* doc = new ZOTATextDocument(1);
  if (editorDocument != nullptr && doc->EditorWait(S::SCI_GETDOCPOINTER) != reinterpret_cast<long>(editorDocument)) {
    doc->EditorWait(S::SCI_SETDOCPOINTER, 0, editorDocument);
  }
  length = doc->EditorWait(S::SCI_GETTEXTLENGTH);
  auto* text = new char[length + 1];
  doc->EditorWait(S::SCI_GETTEXT, static_cast<unsigned long>(length + 1), static_cast<void*>(text));
  text[length] = '\0';
  // The window lets go of the document before it goes, so its end (which empties its own
  // history) leaves the owner's history and modified mark alone.
  doc->EditorWait(S::SCI_SETDOCPOINTER, 0, 0L);
  doc->DoGoAway();
  return text;
}

// Fills a temporary window's document and returns that document without the window. The caller
// receives one reference to it and has to release it through Scintilla.
void* ZOTATextDocument::InfoFromText(const char* text, long length) {
  auto* doc = new ZOTATextDocument(1);
  doc->EditorWait(S::SCI_CLEARALL);
  if (text != nullptr && length > 0) doc->EditorWait(S::SCI_ADDTEXT, static_cast<unsigned long>(length), const_cast<char*>(text));
  void* shared = reinterpret_cast<void*>(doc->EditorWait(S::SCI_GETDOCPOINTER));
  // The extra reference must be taken before the window lets go; otherwise the count would drop to
  // zero and the document would be freed.
  doc->EditorWait(S::SCI_ADDREFDOCUMENT, 0, shared);
  doc->EditorWait(S::SCI_SETDOCPOINTER, 0, 0L);
  doc->DoGoAway();
  return shared;
}

WINDOWDEVICE* WindowUnitOpen(const char* unitName, const char* title) {
  const std::string name = title != nullptr ? title : unitName != nullptr ? unitName : "";
  auto* device = new WINDOWDEVICE(3);
  // The lambda works on the locals by reference, and the device is returned only after the window
  // has been made and connected.
  OnMainThread([&] {
    auto* doc = new ZOTATextDocument(1);
    doc->untitled = TRUE;
    doc->fileName = name;
    doc->SetTitle(name.c_str(), FALSE);
    // Set before OnOpen, which would otherwise give the unit's window the input or output role.
    doc->windowKind = 3;
    doc->OnOpen();
    // SetInfo takes a void pointer and casts it back to SciTextDocument, so exactly that base
    // pointer has to go in. The scratch window needs the same cast.
    device->SetInfo(static_cast<SciTextDocument*>(doc));
    doc->Select();
  });
  return device;
}

ZOTAScratchDocument* ZOTAScratchDocument::CreateNew() {
  auto* doc = new ZOTAScratchDocument;
  doc->DoNew();
  // The unit named like the window writes into it through the device. The unit is the unit
  // manager's and outlives the window; a window already closed has been forgotten by the
  // device, whose output then goes to the run's target.
  auto window = std::make_unique<WINDOWDEVICE>(kAccessWrite);
  window->SetInfo(static_cast<SciTextDocument*>(doc));
  if (ShellRunner* runner = TheShellRunner()) {
    // The title doubles as the unit's name, so it is read after DoNew. With no runner the device
    // is destroyed when this function returns, and it removes itself from the device list.
    runner->AttachUnitDevice(doc->GetTitle(), std::make_shared<std::unique_ptr<UNITDEVICE>>(std::move(window)));
  }
  doc->Select();
  return doc;
}

// Does not call the program window's OnOpen, so a scratch window takes no role, registers no
// folder and starts ready to run with its margin hidden.
void ZOTAScratchDocument::OnOpen() {
  inputMode = 2;
  runMode = true;
  EditorWait(S::SCI_SETMARGINWIDTHN, 0, 0L);
  PrepareToolbar();
}

void ZOTAScratchDocument::OnClose() {
  ProgramRunState& run = ProgramRun();
  // Asked before the base class closes the window, as that clears run.target.
  const bool wasTarget = run.target == this;
  // Hands the run to the input window, so that RunHasEnded still has a window to bring out of the
  // running state. The base class clears this pointer only if it names the closing window.
  if (run.execDoc == this) run.execDoc = run.input;
  ZOTATextDocument::OnClose();
  if (wasTarget) {
    // What the run still writes goes to the output window from here on. This follows the base
    // class, whose Forget clears the device target.
    run.target = run.output;
    WINDOWDEVICE::SetRunTarget(run.output);
  }
}

}  // namespace zota
