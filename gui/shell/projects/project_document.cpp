// The project window. Members are never taken out of the table: removing one marks it, and
// undo records hold only member indexes and name offsets, so undo and redo never free or
// invent content.
#include "gui/shell/projects/project_document.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QString>
#include <Qsci/qsciscintillabase.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "base/file_lookup.h"
#include "base/filename_open.h"
#include "base/messages.h"
#include "base/user_interface.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/internet/appl_internet.h"
#include "gui/framework/menu_codes.h"
#include "gui/framework/message_alert.h"
#include "gui/framework/menus.h"
#include "gui/framework/toolbar.h"
#include "gui/dialogs/small_dialogs.h"
#include "graphics/json_source.h"
#include "gui/graph_window/graph_window.h"
#include "gui/views/text/text_document.h"
#include "gui/shell/io_placement.h"
#include "gui/shell/projects/project_device.h"
#include "gui/shell/projects/project_dialogs.h"
#include "gui/shell/reports/zota_report.h"
#include "gui/shell/shell_runner.h"
#include "gui/shell/window_device.h"
#include "instructions/dialogs/preference_keys.h"
#include "gui/shell/zota_text_document.h"
#include "gui/wizards/data_wizards.h"
#include "gui/wizards/import_wizards.h"
#include "platform/files.h"
#include "platform/resources.h"
#include "reports/report_show.h"

namespace zota {

namespace {

// The counter lives in a session record and AnonymousNumber hands out a reference to it, which
// DoNew increments: the first untitled project is noname00.zpfz, the next noname01.zpfz.
struct UntitledProjects {
  int next = 0;
};

}  // namespace

int& ZOTAProjectDocument::AnonymousNumber() { return SessionRecord<UntitledProjects>().next; }

namespace {

// Undo data for one member's state: before is what undo restores, after what redo sets. The index
// stays valid because deleting a member marks it and does not move the others. The record is
// stored as raw bytes, so it must hold plain values and no pointers.
struct StateRecord {
  int64_t index;
  int32_t before, after;
};
// The names are offsets as AppendName returns them, not text. The old offsets must go on naming
// the old text, or undo could not bring it back.
struct NamesRecord {
  int64_t index, oldName, newName, oldComment, newComment;
};

// The third value is the number DoToolBar receives. UpdateRunTool relies on the Run entry being at
// index 6, and on tool number 7 for it; "Stop" is that tool's second face. The null entry ends the
// table, which ToolbarSpecs passes without a length.
const TOOLBARITEM kProjectTools[] = {
    {"Help", nullptr, 1, 0},   {"Pencil", nullptr, 2, 0}, {"SelectAll", nullptr, 3, 0}, {"ViewDoc", nullptr, 4, 0},
    {"Import", nullptr, 5, 0}, {"Export", nullptr, 6, 0}, {"Run", "Stop", 7, 0},        {nullptr, nullptr, -1, 0},
};

constexpr FILEFTYPE kProjectTypes[] = {FILEFTYPE(6), FILEFTYPE(-1)};
// The kinds Add File offers, in the panel's order.
constexpr FILEFTYPE kMemberTypes[] = {
    FILEFTYPE(3),   FILEFTYPE(4),   FILEFTYPE(7),   FILEFTYPE(214), FILEFTYPE(8),   FILEFTYPE(2),   FILEFTYPE(101),
    FILEFTYPE(125), FILEFTYPE(126), FILEFTYPE(127), FILEFTYPE(121), FILEFTYPE(122), FILEFTYPE(123), FILEFTYPE(133),
    FILEFTYPE(134), FILEFTYPE(144), FILEFTYPE(128), FILEFTYPE(124), FILEFTYPE(-1)};

// Kinds a program window can show: those held as editor documents, and plain-text kinds
// held as bytes, which are shown from a copy of their text.
bool ShownAsText(int type) {
  return ZOTAProject::IsTextKind(type) || type == 2 || type == 121 || type == 122 || type == 123 ||
         type == 141;
}

}  // namespace

// One stop for each of the three tab-separated fields that GetHeader and GetText write; a change
// to the columns must be made in all three places.
ZOTAProjectDocument::ZOTAProjectDocument() : EListDocument(3) {
  AddStop('O', 48, kJustLeft);
  AddStop('M', 16, kJustLeft);
  AddStop('m', 80, kJustLeft);
}

ZOTAProjectDocument::~ZOTAProjectDocument() {
  // The shared run state can still point here, above all when the window closes during its own
  // run. RunFinished then finds no running project and does not touch a destroyed window.
  ForgetInProgramRun([this](ProgramRunState& run) {
    run.project = nullptr;
    if (run.runningProject == this) run.runningProject = nullptr;
  });
}

void ZOTAProjectDocument::FinalPrep() { EListDocument::FinalPrep(); }

// Rows list the members not marked removed, and each row's info holds its member's index, which
// MemberOfRow reads back. With members 0 to 3 and member 1 removed, rows 0, 1 and 2 hold 0, 2 and
// 3. The selection is dropped, so a caller that needs it must take SelectedMembers first.
void ZOTAProjectDocument::RebuildRows() {
  const long live = LiveCount();
  items.SizeCheck(live, FALSE);
  long row = 0;
  for (size_t i = 0; i < members.size(); ++i) {
    if (Removed(long(i))) continue;
    items.items[row] = ELISTITEM();
    items.items[row].info = ELISTINFO(int64_t(i));
    ++row;
  }
  items.count = live;
  items.selectedCount = 0;
  ResetAfterListChange();
  ResetAfterListChange();
}

long ZOTAProjectDocument::MemberOfRow(SCROLLCOORD row) const {
  if (row < 0 || row >= items.count) return -1;
  return long(items.items[row].info.value);
}

// Gives member indexes in row order, not row numbers, so the result still holds after RebuildRows
// has renumbered the rows.
std::vector<long> ZOTAProjectDocument::SelectedMembers() const {
  std::vector<long> chosen;
  for (SCROLLCOORD row = 0; row < items.count; ++row) {
    if (RowSelected(row)) chosen.push_back(MemberOfRow(row));
  }
  return chosen;
}

void ZOTAProjectDocument::GetHeader(char* text) { std::snprintf(text, kTextSize, "Filename\tType\tComment"); }

LOGICAL ZOTAProjectDocument::GetText(SCROLLCOORD row, char* text, LOGICAL& selected) {
  const long index = MemberOfRow(row);
  if (index < 0) return FALSE;
  const char* kind = FILEFTYPE(members[size_t(index)].fileType).Description();
  std::snprintf(text, kTextSize, "%s\t%s\t%s", FileName(index), kind != nullptr ? kind : "", Comment(index));
  selected = RowSelected(row);
  return TRUE;
}

void ZOTAProjectDocument::OnActivation() {
  EListDocument::OnActivation();
  UpdateRunTool();
  toolbarDirty = 1;
  ProgramRun().project = this;
}

// While a project runs, its own tool stays active because it then serves as Stop, and the tools of
// other projects are switched off.
bool ZOTAProjectDocument::RunToolAllowed() const {
  ProgramRunState& run = ProgramRun();
  if (run.runningProject != nullptr) return run.runningProject == this;
  // A program window's run is under way: no project may start one beside it.
  return !ZOTATextDocument::Busy();
}

// The face comes from executing, so that flag must be set before this is called. The toolbar is
// marked dirty just when the tool's activity or face changed, since this also runs after commands
// that have nothing to do with a run.
void ZOTAProjectDocument::UpdateRunTool() {
  if (toolbar == nullptr || toolbar->Bar() == nullptr) return;
  bool changed = toolbar->TBSetActive(7, RunToolAllowed() ? TRUE : FALSE) != FALSE;
  const TOOLBARITEM& item = kProjectTools[6];
  const char* face = executing ? item.alternate : item.name;
  for (QAction* action : toolbar->Bar()->actions()) {
    if (action->data().toInt() != item.tool || action->text() == QString::fromUtf8(face)) continue;
    action->setText(QString::fromUtf8(face));
    action->setToolTip(EToolBarStrip::ToolTip(face));
    const std::string icon = GetDOSResource((std::string("toolbar/") + face + ".svg").c_str());
    if (!icon.empty()) action->setIcon(QIcon(QString::fromStdString(icon)));
    changed = true;
  }
  if (changed) toolbarDirty = 2;
}

// Goes through the open documents because a run started or ended in one project changes what the
// Run tools of the others allow.
void ZOTAProjectDocument::UpdateRunTools() {
  if (theGui == nullptr) return;
  for (EDocument* d = theGui->documents.FirstDocument(); d != nullptr; d = d->nextDoc) {
    if (auto* project = dynamic_cast<ZOTAProjectDocument*>(d)) project->UpdateRunTool();
  }
}

void ZOTAProjectDocument::DoDoubleClick(SCROLLCOORD row) {
  const long index = MemberOfRow(row);
  if (index >= 0) ViewDocument(index);
}

// The common last step after the member table has changed. It drops the selection and marks the
// project unsaved, so a loader has to clear that flag afterwards, as OpenFromFile does.
void ZOTAProjectDocument::Changed() {
  SetModifiedFlag(TRUE);
  RebuildRows();
  OnViewChange();
}

// The dialog writes straight into the new document's directory, so on cancel the whole document is
// discarded. DoNew sets the noname title, which is why the title typed in the dialog is set after
// it.
ZOTAProjectDocument* ZOTAProjectDocument::DoNewProject() {
  auto* doc = new ZOTAProjectDocument();
  NewProjectDialogClass dialog(&doc->directory);
  if (!dialog.Process()) {
    doc->DoGoAway();
    return nullptr;
  }
  doc->SetModifiedFlag(TRUE);
  doc->DoNew();
  doc->SetTitle(doc->DirectoryText("title").c_str(), FALSE);
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
  doc->Select();
  return doc;
}

LOGICAL ZOTAProjectDocument::DoOpenProject() {
  FILE* file = nullptr;
  if (FDialogFileName(&file, "", "Open Project", kProjectTypes, FILEFTYPE(6), 0) <= 0 || file == nullptr) return FALSE;
  auto* doc = new ZOTAProjectDocument();
  const std::string path = LastFileName;
  if (!doc->OpenFromFile(file, path.c_str())) {
    doc->DoGoAway();
    return FALSE;
  }
  doc->Select();
  if (theGui != nullptr) theGui->recent.MRURegister(path.c_str(), FILEFTYPE(6));
  return TRUE;
}

LOGICAL ZOTAProjectDocument::OpenFromFile(FILE* file, const char* path) {
  // Members already in the table stay; a failed read takes back those from this index on. A table
  // of 3 that had 2 more read before the failure returns to 3, the contents of the two being freed
  // before resize drops their pointers.
  const size_t before = members.size();
  if (FromZipFile(file) != kRead) {
    // Members read before a damaged entry go with the rest: a half project saved over the
    // file would lose the members that could not be read.
    for (size_t i = before; i < members.size(); ++i) FreeContents(members[i].fileType, members[i].contents);
    members.resize(before);
    RebuildRows();
    return FALSE;
  }
  fileName = path != nullptr ? path : "";
  SetTitle(DirectoryText("title").c_str(), FALSE);
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
  Changed();
  // Must follow Changed, which has just set the modified flag; a project fresh from its file has
  // nothing to save.
  SetModifiedFlag(FALSE);
  return TRUE;
}

LOGICAL ZOTAProjectDocument::DoOpen() {
  FILE* file = nullptr;
  if (FDialogFileName(&file, "", "Open Project", kProjectTypes, FILEFTYPE(6), 0) <= 0 || file == nullptr) return FALSE;
  const std::string path = LastFileName;
  return OpenFromFile(file, path.c_str());
}

LOGICAL ZOTAProjectDocument::DoDirectOpen(const char* path) {
  FILE* file = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (file == nullptr) {
    AlertMessage(msg::kProjectFileUnread, path != nullptr ? path : "", std::strerror(errno));
    return FALSE;
  }
  if (!OpenFromFile(file, path)) {
    const std::string why = "it is not a readable project file" + (refusal.empty() ? std::string() : ": " + refusal);
    AlertMessage(msg::kProjectFileUnread, path, why.c_str());
    return FALSE;
  }
  return TRUE;
}

LOGICAL ZOTAProjectDocument::DoNew() {
  char name[32];
  std::snprintf(name, sizeof name, "noname%02d.zpfz", AnonymousNumber()++);
  untitled = TRUE;
  fileName = name;
  SetTitle(name, FALSE);
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
  return TRUE;
}

// An untitled project has no file yet and goes to the save panel. The modified flag and the
// provisional marks change after ToZip has succeeded, so a failed write leaves the project counted
// as unsaved.
LOGICAL ZOTAProjectDocument::DoSave() {
  if (untitled) return DoSaveAs();
  if (!ToZip(fileName.c_str())) return FALSE;
  KeepSavedMembers();
  SetModifiedFlag(FALSE);
  if (theGui != nullptr) theGui->recent.MRURegister(fileName.c_str(), FILEFTYPE(6));
  return TRUE;
}

LOGICAL ZOTAProjectDocument::DoSaveAs() {
  char path[kPathMax] = {};
  if (!FDialogSavePath(path, DirectoryText("title").c_str(), "Save Project", kProjectTypes, FILEFTYPE(6))) return FALSE;
  if (!ToZip(path)) return FALSE;
  KeepSavedMembers();
  // The window keeps its own file name: a later Save writes that file again.
  SetModifiedFlag(FALSE);
  if (theGui != nullptr) theGui->recent.MRURegister(path, FILEFTYPE(6));
  return TRUE;
}

void ZOTAProjectDocument::KeepSavedMembers() {
  // Their texts are in the project's file now: closing their windows unsaved no longer takes
  // them out, which would turn a project just saved into a changed one at the next quit.
  for (ITEM& item : members) item.provisional = FALSE;
}

LOGICAL ZOTAProjectDocument::DoExport() {
  ExportDocs();
  return TRUE;
}

void ZOTAProjectDocument::ExportDocs() {
  for (long index : SelectedMembers()) ExportMember(index);
}

// One undo group covers the whole selection. The contents stay in the table, so undo needs no more
// than the former state, which is recorded before it is overwritten.
LOGICAL ZOTAProjectDocument::DoClear() {
  const std::vector<long> chosen = SelectedMembers();
  if (chosen.empty()) return FALSE;
  PrepareUndo("Delete Items", FALSE);
  for (long index : chosen) {
    StateRecord record{index, members[size_t(index)].state, kStateRemoved};
    RegisterUndo(kUndoState, &record, sizeof record);
    members[size_t(index)].state = kStateRemoved;
  }
  FinishUndo(FALSE);
  Changed();
  return TRUE;
}

LOGICAL ZOTAProjectDocument::AddFile() {
  char path[kPathMax] = {};
  FILE* file = nullptr;
  if (FDialogFileName(&file, "", "File to Add", kMemberTypes, FILEFTYPE(-1), 0) <= 0 || file == nullptr) return FALSE;
  // The panel hands over an open file, but AddFileFromPath opens the path itself, so this handle
  // is closed here.
  std::fclose(file);
  std::strncpy(path, LastFileName, sizeof path - 1);
  PrepareUndo("Add File", FALSE);
  // The undo group must be open by now, as AddFileFromPath registers its record in it. When the
  // file is refused the empty group is withdrawn, so no undo is offered that would do nothing.
  const LOGICAL added = AddFileFromPath(path, FILEFTYPE(FileDialogType()));
  if (added) {
    FinishUndo(FALSE);
  } else {
    KillLastUndo();
  }
  return added;
}

// Adds a file as a member; the caller must have an undo group open, as AddFile and AddNewProgram
// do. Links are resolved first, so a link is listed under the name and folder of the file it leads
// to.
LOGICAL ZOTAProjectDocument::AddFileFromPath(const char* path, FILEFTYPE type) {
  char resolved[PATH_MAX];
  if (path == nullptr || realpath(path, resolved) == nullptr) {
    AlertMessage(msg::kProjectFileUnread, path != nullptr ? path : "", std::strerror(errno));
    return FALSE;
  }
  // Read whole: a device would never end, a FIFO would wait for a writer.
  if (RefuseIrregularFile(resolved)) return FALSE;
  std::ifstream in(resolved, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened has the failure bit set without end of file and stops here. An
  // empty file passes and is added.
  if (!in.good() && !in.eof()) {
    AlertMessage(msg::kProjectFileUnread, resolved, "the file could not be read");
    return FALSE;
  }
  const std::string full = resolved;
  const size_t slash = full.rfind('/');
  // realpath gives an absolute path, so a slash is found: "/work/a/data.txt" splits into
  // "data.txt" and "/work/a".
  const std::string name = full.substr(slash + 1), folder = full.substr(0, slash);
  // Tested before MemberImportData makes the contents, so a refused name leaves nothing to free.
  if (FindMemberByName(name.c_str()) >= 0) {
    AlertMessage(msg::kProjectNameTwice, name.c_str());
    return FALSE;
  }
  void* contents = nullptr;
  uint64_t count = 0;
  MemberImportData(type, bytes.data(), long(bytes.size()), contents, count);
  const long index = AddMember(type, name.c_str(), folder.c_str(), contents, FALSE, count, nullptr);
  Changed();
  // For an addition the state before is "removed": undo hides the new member and redo shows it
  // again, while its contents stay in the table.
  StateRecord record{index, kStateRemoved, kStateMember};
  RegisterUndo(kUndoState, &record, sizeof record);
  return TRUE;
}

LOGICAL ZOTAProjectDocument::AddWindow() {
  WindowSelectDialogClass dialog;
  if (!dialog.Process()) return FALSE;
  return AddWindows(dialog.Chosen());
}

namespace {

// What a window hands a project: its content in the member form of its kind, the project
// holding its own reference or copy; null when the window has no content to give. A report
// window of the data windows is kept as the report it shows.
void* WindowContent(EDocument* window, int& type) {
  // Tested before the other kinds. It changes type through the reference, so the caller must use
  // type as it stands after the call.
  if (auto* report = dynamic_cast<EReport*>(window); report != nullptr && type != kFileTypeReport) {
    auto* value = new Json::Value(Json::objectValue);
    ZOTAReport::FileObject(*report, *value);
    type = kFileTypeReport;
    return value;
  }
  if (ZOTAProject::IsTextKind(type)) {
    void* shared = window->FileInfo();
    // The project takes a reference of its own to the editor's text, so the member keeps it when
    // the window closes.
    if (shared != nullptr) window->FileInfoOwn();
    return shared;
  }
  if (ZOTAProject::IsJsonKind(type)) return window->FileInfo();  // a fresh copy each time
  return nullptr;
}

}  // namespace

LOGICAL ZOTAProjectDocument::AddWindows(const std::vector<EDocument*>& windows) {
  PrepareUndo("Add Window(s)", FALSE);
  bool changed = false;
  std::string refused;
  for (EDocument* window : windows) {
    std::string name = window->GetTitle(), folder;
    char resolved[PATH_MAX];
    // A window with a file goes by its resolved file name, as in AddFileFromPath, so the window
    // and the file itself meet under the same member name. An untitled window, or one whose file
    // no longer exists, goes by its title and has no folder.
    if (!window->untitled && !window->fileName.empty() && realpath(window->fileName.c_str(), resolved) != nullptr) {
      const std::string full = resolved;
      name = full.substr(full.rfind('/') + 1);
      folder = full.substr(0, full.rfind('/'));
    }
    int type = window->FileType();
    uint64_t count = 0;
    void* contents = nullptr;
    auto* text = dynamic_cast<ETextDocument*>(window);
    if (text != nullptr && !IsTextKind(type)) {
      // A plain text window gives its text as the bytes its kind keeps.
      const std::string all = text->CopyRange(0, text->SelectEOF());
      MemberImportData(FILEFTYPE(type), all.data(), long(all.size()), contents, count);
    }
    const long existing = FindMemberByName(name.c_str());
    // Without this test, adding a window opened from the project would ask whether to replace the
    // member with itself.
    if (existing >= 0 && text != nullptr && IsTextKind(type) && members[size_t(existing)].contents == window->FileInfo()) {
      continue;  // that window's text already is the member
    }
    if (contents == nullptr) contents = WindowContent(window, type);
    if (contents == nullptr) {
      // A window with nothing to give could neither be saved nor shown again: it is named
      // rather than listed and then left out of the file.
      refused += (refused.empty() ? "" : ", ") + name;
      continue;
    }
    if (existing >= 0) {
      char question[600];
      std::snprintf(question, sizeof question, "Replace existing %s?", name.c_str());
      if (!YesNoBox(question, FALSE)) {
        // The content was taken or made before the question was asked, so answering No has to give
        // it back.
        FreeContents(FILEFTYPE(type), contents);
        continue;
      }
      ITEM& item = members[size_t(existing)];
      // The old contents must be freed under their old type, hence before fileType is overwritten.
      FreeContents(FILEFTYPE(item.fileType), item.contents);
      item.fileType = int16_t(type);
      item.contents = contents;
      item.byteCount = count;
      item.state = kStateMember;
      item.fileName = AppendName(name.c_str());
      item.path = AppendName(folder.c_str());
      item.comment = AppendName("");
    } else {
      const long index = AddMember(FILEFTYPE(type), name.c_str(), folder.c_str(), contents, FALSE, count, nullptr);
      StateRecord record{index, kStateRemoved, kStateMember};
      RegisterUndo(kUndoState, &record, sizeof record);
    }
    changed = true;
  }
  if (!refused.empty()) AlertMessage(msg::kWindowNotKept, refused.c_str());
  if (!changed) {
    KillLastUndo();
    return FALSE;
  }
  Changed();
  FinishUndo(FALSE);
  return TRUE;
}

namespace {

// A graph window over a copy of a JSON graph member; null when it holds no graph.
EDocument* GraphWindowOf(const Json::Value& document, const char* title) {
  // The object test comes first because looking up a key in a JSON array or string is an error in
  // JsonCpp. On null ViewDocument opens nothing.
  if (!document.isObject() || !document["graph"].isArray()) return nullptr;
  auto graph = std::make_shared<EGraphDoc>();
  graph->source = std::make_unique<JSONSource>(document["graph"]);
  graph->ready = TRUE;
  return new EGraphWindow(std::move(graph), title);
}

// A report window over a report member, titled by its report as a report file's window is,
// and queued as a report shown in this session, so Window > Reports reaches it again.
EDocument* ReportWindowOf(const Json::Value& value) {
  ZOTAReport* window = ZOTAReport::CreateFromData(value);
  window->EWindow::SetTitle(window->title, TRUE);
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
  ReportPushQueue(window);
  return window;
}

}  // namespace

// Opens a window for one member by the form of its contents: JSON members become a report or graph
// window, text members share their own document with the window, and byte kinds get a text made
// for it. So editing a text member's window edits the member itself. Null is returned for a bad
// index, a member without contents or a kind that has no window.
EDocument* ZOTAProjectDocument::ViewDocument(long index) {
  if (index < 0 || size_t(index) >= members.size()) return nullptr;
  ITEM& item = members[size_t(index)];
  if (item.contents == nullptr) return nullptr;
  if (IsJsonKind(item.fileType)) {
    const auto& value = *static_cast<const Json::Value*>(item.contents);
    EDocument* window = item.fileType == 7 ? ReportWindowOf(value) : GraphWindowOf(value, FileName(index));
    if (window != nullptr) window->Select();
    return window;
  }
  if (!ShownAsText(item.fileType)) return nullptr;
  void* shown = item.contents;
  bool copy = false;
  if (!IsTextKind(item.fileType)) {
    // Bytes are shown from a text made of them; the member keeps its bytes.
    shown = ZOTATextDocument::InfoFromText(static_cast<const char*>(item.contents), long(item.byteCount));
    copy = true;
  }
  ZOTATextDocument* window = ZOTATextDocument::CreateFromData(shown, FileName(index));
  if (copy) FreeContents(FILEFTYPE(3), shown);  // the window holds its own reference now
  window->windowKind = 4;
  window->EDocument::parent = this;
  window->SetModifiedFlag(FALSE);
  window->Select();
  return window;
}

void ZOTAProjectDocument::ViewDocs() {
  for (long index : SelectedMembers()) {
    // Report and graph windows opened from the list close with the project too.
    if (EDocument* window = ViewDocument(index)) {
      window->parent = this;
      window->SetModifiedFlag(FALSE);
    }
  }
}

// Edits the first selected member and leaves the rest of a larger selection alone. The dialog
// writes to local copies, so a cancel or a name clash leaves the member untouched.
void ZOTAProjectDocument::EditDocs() {
  const std::vector<long> chosen = SelectedMembers();
  if (chosen.empty()) return;
  const long index = chosen.front();
  std::string name = FileName(index), comment = Comment(index);
  EditProjectItemDialogClass dialog(name, comment);
  if (!dialog.Process()) return;
  const long other = FindMemberByName(name.c_str());
  // A member that keeps its name finds itself, hence the index test; otherwise changing just the
  // comment would be refused.
  if (other >= 0 && other != index) {
    AlertMessage(msg::kProjectNameTwice, name.c_str());
    return;
  }
  ITEM& item = members[size_t(index)];
  NamesRecord record{index, item.fileName, AppendName(name.c_str()), item.comment, AppendName(comment.c_str())};
  PrepareUndo("Edit Item Info", FALSE);
  RegisterUndo(kUndoNames, &record, sizeof record);
  // The first application runs the same code as redo, so both give the same result.
  ApplyNames(&record, false);
  FinishUndo(FALSE);
  Changed();
}

void ZOTAProjectDocument::OpenHelp() {
  std::string address;
  const std::string text = DirectoryText("helpURL");
  // Tested apart because ProjectHelpAddress returns false for a blank text as well as for a
  // refused scheme, and the two get different messages.
  if (text.find_first_not_of(" \t") == std::string::npos) {
    ShowAlert("No Help URL Field Present");
    return;
  }
  if (!ProjectHelpAddress(text, address) || !Browse(QString::fromStdString(address), false)) {
    AlertMessage(msg::kProjectFileUnread, text.c_str(), "only http and https help addresses are opened");
  }
}

// A name with its extension replaced (a name without one gets it).
std::string SubstExt(const std::string& name, const std::string& extension) {
  // The last dot counts: with "zpf", "model.v2.txt" becomes "model.v2.zpf" and "model" becomes
  // "model.zpf".
  const size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + "." + extension;
}

// The listing beside a member's name: its extension replaced by the listing extension.
std::string ListingName(const std::string& name) { return SubstExt(name, TheShellSettings().batchExt); }

namespace {

// Whether the document is still open (a reply may come after its window closed).
bool StillOpen(const EDocument* doc) {
  // The pointer is compared with the open windows but not read through, so it may belong to a
  // window already destroyed.
  if (theGui == nullptr) return false;
  for (EDocument* d = theGui->documents.FirstDocument(); d != nullptr; d = d->nextDoc) {
    if (d == doc) return true;
  }
  return false;
}

}  // namespace

// Asks for the name, comment and data source, then adds the program at once or, when a workspace
// request is given, in its reply. TRUE in the second case means that the request was made, not
// that the program was added.
LOGICAL ZOTAProjectDocument::NewProgram(const WorkspaceRequest& request) {
  ProgramRunState& run = ProgramRun();
  if (run.runningProject != nullptr || ZOTATextDocument::Busy()) {
    // The wizards read the workspace, which a run is changing.
    QApplication::beep();
    return FALSE;
  }
  WizProjectDialogClass dialog;
  if (!dialog.Process()) return FALSE;
  if (request == nullptr) return AddNewProgram(dialog.name, dialog.comment);
  // The window as a document, taken now: converting the pointer once the window has gone
  // would read the freed object.
  const EDocument* self = this;
  // The reply may come after this function has returned, so it holds copies of the dialog's
  // values. The window and the run state are tested again because either may have changed
  // meanwhile, and StillOpen must come before AddNewProgram uses the window.
  request([this, self, name = dialog.name, comment = dialog.comment, source = dialog.dataSource](
              std::shared_ptr<WizardWorkspace> space) {
    if (StillOpen(self) && ProgramRun().runningProject == nullptr && !ZOTATextDocument::Busy()) AddNewProgram(name, comment, source, space);
  });
  return TRUE;
}

// The file behind the two file wizards becomes a member if the wizard reports success; the other
// sources go to CalendarWizard. This runs inside AddNewProgram's undo group, which AddFileFromPath
// needs.
void ZOTAProjectDocument::RunDataSource(int16_t source, std::shared_ptr<const WizardWorkspace> space) {
  switch (source) {
    case kSourceForeignFile:
      // The panel's file and the type chosen in it.
      if (DataWizard(true, space)) AddFileFromPath(LastFileName, FILEFTYPE(FileDialogType()));
      return;
    case kSourceNativeFile:
      if (ZOTADataWizard(true, space)) AddFileFromPath(LastFileName, FILEFTYPE(101));
      return;
    default: CalendarWizard(std::move(space)); return;
  }
}

// Creates the program window, makes it the input window and adds its text as a member; a separate
// output window is renamed and added as the listing. Typing "model" gives "model.zpf" and "model"
// with the batch extension. The records share one undo group, so a single undo hides both members.
LOGICAL ZOTAProjectDocument::AddNewProgram(const std::string& typed, const std::string& comment, int16_t source,
                                           std::shared_ptr<const WizardWorkspace> space) {
  auto* window = new ZOTATextDocument(1);
  if (!window->DoNew()) {
    window->DoGoAway();
    return FALSE;
  }
  PrepareUndo("Add ZOTA Program", FALSE);
  const std::string name = SubstExt(typed, "zpf");
  window->fileName = name;
  window->untitled = FALSE;
  window->SetTitle(name.c_str(), FALSE);
  window->windowKind = 4;
  window->EDocument::parent = this;
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
  window->Select();
  // Takes the reference that the new member will hold, before AddMember stores the pointer.
  window->FileInfoOwn();
  StateRecord record{AddMember(FILEFTYPE(3), name.c_str(), "", window->FileInfo(), TRUE, 0, comment.c_str()),
                     kStateRemoved, kStateMember};
  RegisterUndo(kUndoState, &record, sizeof record);
  // The former input window goes offline before the new one goes online, so that two windows do
  // not act as input at once.
  if (!window->IsInput()) {
    if (ProgramRun().input != nullptr) ProgramRun().input->TakeOffline();
    window->PutOnline();
  }
  if (ProgramRun().interactiveWindows) SplitIOWindows(SplitStacked());
  if (ZOTATextDocument* out = ProgramRun().output; out != nullptr && out != window) {
    const std::string listing = ListingName(typed);
    out->fileName = listing;
    out->untitled = FALSE;
    out->SetTitle(listing.c_str(), FALSE);
    out->FileInfoOwn();
    record = {AddMember(FILEFTYPE(8), listing.c_str(), nullptr, out->FileInfo(), FALSE, 0, nullptr), kStateRemoved,
              kStateMember};
    RegisterUndo(kUndoState, &record, sizeof record);
  }
  window->PutOnline();
  // The wizard writes into the new program, the input window now.
  if (space != nullptr && source >= 0) RunDataSource(source, std::move(space));
  Changed();
  FinishUndo(FALSE);
  return TRUE;
}

// Finds or makes the window a run writes its listing to. A text member of that name is shown
// again, in a window already open on it if there is one, and emptied. Otherwise a new window is
// made, and it becomes a member if the name is free. Null means that no window could be made.
ZOTATextDocument* ZOTAProjectDocument::ListingWindow(const std::string& name) {
  using S = QsciScintillaBase;
  const long index = FindMemberByName(name.c_str());
  if (index >= 0 && IsTextKind(members[size_t(index)].fileType) && members[size_t(index)].contents != nullptr) {
    void* shared = members[size_t(index)].contents;
    ZOTATextDocument* shown = nullptr;
    if (theGui != nullptr) {
      for (EDocument* d = theGui->documents.FirstDocument(); d != nullptr && shown == nullptr; d = d->nextDoc) {
        auto* text = dynamic_cast<ZOTATextDocument*>(d);
        // Windows on the same text share one Scintilla document, so equal document pointers
        // identify a window already showing the member.
        if (text != nullptr && reinterpret_cast<void*>(text->EditorWait(S::SCI_GETDOCPOINTER)) == shared) shown = text;
      }
    }
    if (shown == nullptr) shown = ZOTATextDocument::CreateFromData(shared, name.c_str());
    // The document is shared with the member, so this clears the member's old listing too.
    shown->EditorWait(S::SCI_CLEARALL);
    shown->windowKind = 4;
    shown->EDocument::parent = this;
    return shown;
  }
  auto* window = new ZOTATextDocument(1);
  if (!window->DoNew()) {
    window->DoGoAway();
    return nullptr;
  }
  window->windowKind = 4;
  window->EDocument::parent = this;
  window->fileName = name;
  window->untitled = FALSE;
  window->SetTitle(name.c_str(), FALSE);
  // A name already held by a member of another kind gets a window of its own, not a member.
  if (index < 0) {
    void* shared = reinterpret_cast<void*>(window->EditorWait(S::SCI_GETDOCPOINTER));
    // The member needs its own count on the document, or closing the window would free the text
    // the member still points to.
    window->EditorWait(S::SCI_ADDREFDOCUMENT, 0, shared);
    AddMember(FILEFTYPE(8), name.c_str(), "", shared, TRUE, 0, nullptr);
    Changed();
  }
  return window;
}

// Runs the first selected member of type 3 or 4; further selected programs are not run. The text
// is copied out, the listing window made the target, the interpreter reinitialized and the run
// state marked, in that order, before RunInProject starts.
LOGICAL ZOTAProjectDocument::RunProgram() {
  ProgramRunState& run = ProgramRun();
  ShellRunner* runner = TheShellRunner();
  long chosen = -1;
  for (long index : SelectedMembers()) {
    const int type = members[size_t(index)].fileType;
    if (type == 3 || type == 4) {
      chosen = index;
      break;
    }
  }
  if (chosen < 0) {
    ShowAlert("Select One or More Program Files to Do Run Operation");
    return FALSE;
  }
  if (runner == nullptr || run.runningProject != nullptr || ZOTATextDocument::Busy()) {
    QApplication::beep();
    return FALSE;
  }
  std::string form = MemberFileForm(members[size_t(chosen)]);
  // A byte 0 ends a program's text, as it ends a file read as a program.
  form.resize(std::strlen(form.c_str()));
  std::string text;
  text.reserve(form.size());
  CopyInPieces(form, [&text](std::string_view part) { text.append(part); }, YieldBetweenPieces);
  const std::string name = FileName(chosen);
  ZOTATextDocument* window = ListingWindow(ListingName(name));
  run.target = window;
  WINDOWDEVICE::SetRunTarget(window);
  if (window != nullptr) window->Select();
  runner->Reinitialize();
  // Set before UpdateRunTools below, which reads this and executing to show Stop here and to
  // switch off Run in the other projects.
  run.runningProject = this;
  executing = TRUE;
  toolbarDirty = 2;
  run.runPending = true;
  SetCursor();
  runner->RunInProject(std::move(text), name, static_cast<ZOTAProject*>(this));
  UpdateRunTools();
  // Menus and tools follow the run at once.
  if (theGui != nullptr) theGui->ApplLoopTask();
  return TRUE;
}

// Answer 1 stops the run, 3 quits the program and another answer lets the run go on. Without a
// question installed the run is stopped.
void ZOTAProjectDocument::StopRun() {
  const std::function<int16_t()>& ask = ProgramRun().stopQuestion;
  const int16_t answer = ask ? ask() : int16_t(1);
  if (answer == 1) {
    if (ShellRunner* runner = TheShellRunner()) runner->Stop();
  } else if (answer == 3 && theGui != nullptr) {
    // Ending the program takes the quit road: the run is stopped first and every window
    // closes as on Quit, so nothing unsaved is lost silently.
    theGui->ControlledQuit();
  }
}

void ZOTAProjectDocument::RunFinished() {
  ProgramRunState& run = ProgramRun();
  // The mark is cleared before the tools are updated, since RunToolAllowed would otherwise still
  // see a run. Null means that the project's window closed during the run or that the run belonged
  // to no project.
  ZOTAProjectDocument* project = run.runningProject;
  run.runningProject = nullptr;
  if (project == nullptr) return;
  project->executing = FALSE;
  project->toolbarDirty = 2;
  project->SetCursor();
  UpdateRunTools();
  // The listing window showed the run under way: it shows Run again.
  if (ZOTATextDocument* listing = run.target) listing->OnEndExecution();
}

// Marks the member removed when its window closes unsaved, provided it is still provisional. A
// member that DocSaved or a save of the project has confirmed stays, and contents that match no
// member change nothing.
void ZOTAProjectDocument::DocClosedWOSave(FILEFTYPE, void* contents) {
  for (size_t i = 0; i < members.size(); ++i) {
    ITEM& item = members[i];
    if (Removed(long(i)) || item.contents != contents || !item.provisional) continue;
    item.state = kStateRemoved;
    Changed();
    return;
  }
}

// The null test matters because a member without contents would match a null pointer. The project
// counts as changed, since its own file has not been written by this.
void ZOTAProjectDocument::DocSaved(void* contents) {
  for (size_t i = 0; i < members.size(); ++i) {
    if (contents != nullptr && members[i].contents == contents) members[i].provisional = FALSE;
  }
  SetModifiedFlag(TRUE);
}

LOGICAL ZOTAProjectDocument::DoToolBar(int tool) {
  switch (tool) {
    case 1: OpenHelp(); return TRUE;
    case 2: {
      NewProjectDialogClass dialog(&directory);
      if (dialog.Process()) SetModifiedFlag(TRUE);
      return TRUE;
    }
    case 3: DoSelectAll(); return TRUE;
    case 4: ViewDocs(); return TRUE;
    case 5: AddFile(); return TRUE;
    case 6: ExportDocs(); return TRUE;
    case 7:
      // The shared run state, not the tool's face, decides between Stop and Run.
      if (ProgramRun().runningProject == this) {
        StopRun();
      } else {
        RunProgram();
      }
      return TRUE;
    default: return FALSE;
  }
}

LOGICAL ZOTAProjectDocument::ToolbarSpecs(const TOOLBARITEM*& tools, const char*& name) {
  tools = kProjectTools;
  name = "ProjectList";
  return TRUE;
}

// TRUE means that the command belongs to this window, even if the user cancelled its dialog; FALSE
// means that it was not handled here.
LOGICAL ZOTAProjectDocument::DoMenuCommand(int command) {
  switch (command) {
    case cmd::kNewProjectProgram: NewProgram(ProgramRun().workspaceRequest); return TRUE;
    case cmd::kAddFileToProject: AddFile(); return TRUE;
    case cmd::kAddWindowToProject: AddWindow(); return TRUE;
    case cmd::kViewProjectItem: ViewDocs(); return TRUE;
    case cmd::kEditProjectItem: EditDocs(); return TRUE;
    case cmd::kExportProjectItem: ExportDocs(); return TRUE;
    default: return FALSE;
  }
}

void ZOTAProjectDocument::AdjustStandardMenus() {
  if (theGui == nullptr) return;
  EMenu& menus = theGui->menus;
  for (int command : {cmd::kProperties, cmd::kNew, cmd::kOpen, cmd::kClose, cmd::kSave, cmd::kSaveAs, cmd::kPrint,
                      cmd::kSelectAll, cmd::kExport}) {
    menus.MenuItemActivate(command, TRUE);
  }
  menus.MenuItemActivate(cmd::kClear, items.selectedCount > 0 ? TRUE : FALSE);
  for (int command : {cmd::kCut, cmd::kCopy, cmd::kCopySpecial, cmd::kPaste, cmd::kFind, cmd::kFindNext,
                      cmd::kReplace}) {
    menus.MenuItemActivate(command, FALSE);
  }
  // Relies on the codes from kQuickGraph to kViewData being consecutive; a command given a code in
  // between is switched off here as well.
  for (int command = cmd::kQuickGraph; command <= cmd::kViewData; ++command) menus.MenuItemActivate(command, FALSE);
  menus.MenuItemChange(cmd::kChangeLayout, "Change Layout");
  menus.MenuItemActivate(cmd::kChangeLayout, FALSE);
}

LOGICAL ZOTAProjectDocument::DoProperties() {
  ShowProperties(GetTitle().c_str(), "ZOTA Project", fileName.c_str());
  return TRUE;
}

EPopupMenu* ZOTAProjectDocument::DoContextualMenu(EPOINT) {
  const LOGICAL chosen = items.selectedCount > 0 ? TRUE : FALSE;
  auto* menu = new EPopupMenu;
  menu->AddItem("Select All", cmd::kSelectAll, TRUE);
  menu->AddItem("View Item", cmd::kViewProjectItem, chosen);
  menu->AddItem("Export Item", cmd::kExportProjectItem, chosen);
  menu->AddItem("Edit Item Info", cmd::kEditProjectItem, chosen);
  return menu;
}

void ZOTAProjectDocument::AdjustSpecialMenus() {
  EListDocument::AdjustSpecialMenus();
  if (theGui == nullptr) return;
  theGui->menus.MenuItemActivate(cmd::kAddFileToProject, TRUE);
  theGui->menus.MenuItemActivate(cmd::kNewProjectProgram, TRUE);
  theGui->menus.MenuItemActivate(cmd::kAddWindowToProject, TRUE);
  const LOGICAL chosen = items.selectedCount > 0 ? TRUE : FALSE;
  for (int command : {cmd::kViewProjectItem, cmd::kEditProjectItem, cmd::kExportProjectItem}) {
    theGui->menus.MenuItemActivate(command, chosen);
  }
}

LOGICAL ZOTAProjectDocument::DoSpecialFunction(int code, void* argument) {
  // Undo and redo set listChanged_ while they apply their records. The rows are rebuilt here after
  // the command unless NoticeFromUndo has already done it.
  if (code == kSpecialAfterCommand && listChanged_) {
    RebuildRows();
    listChanged_ = FALSE;
  }
  // A program window's run started or ended: the Run tool follows.
  if (code == kSpecialAfterCommand || code == kSpecialInputWait) UpdateRunTool();
  return EListDocument::DoSpecialFunction(code, argument);
}

LOGICAL ZOTAProjectDocument::DoUndo() {
  HandleUndo();
  return TRUE;
}

LOGICAL ZOTAProjectDocument::DoRedo() {
  HandleRedo();
  return TRUE;
}

LOGICAL ZOTAProjectDocument::GetUndoCode(std::string& code) {
  char name[256];
  GetUndoOperation(name);
  code = name;
  return !code.empty();
}

LOGICAL ZOTAProjectDocument::GetRedoCode(std::string& code) {
  char name[256];
  GetRedoOperation(name);
  code = name;
  return !code.empty();
}

// The bytes are copied into a local record because the undo data need not be aligned for one. An
// index outside the table is ignored.
void ZOTAProjectDocument::ApplyState(const void* data, bool undo) {
  StateRecord record;
  std::memcpy(&record, data, sizeof record);
  if (record.index < 0 || size_t(record.index) >= members.size()) return;
  members[size_t(record.index)].state = undo ? record.before : record.after;
}

// Switches offsets and neither copies nor frees text, so undo and redo can alternate as often as
// wanted.
void ZOTAProjectDocument::ApplyNames(const void* data, bool undo) {
  NamesRecord record;
  std::memcpy(&record, data, sizeof record);
  if (record.index < 0 || size_t(record.index) >= members.size()) return;
  ITEM& item = members[size_t(record.index)];
  item.fileName = undo ? record.oldName : record.newName;
  item.comment = undo ? record.oldComment : record.newComment;
}

// A record whose length does not fit its type is passed over rather than read past its end. The
// rows are not rebuilt here, since one operation may hold several records; listChanged_ leaves
// that to a later step.
short ZOTAProjectDocument::ProcessUndo(short type, void* data, uint32_t length) {
  if (type == kUndoState && length == sizeof(StateRecord)) ApplyState(data, true);
  if (type == kUndoNames && length == sizeof(NamesRecord)) ApplyNames(data, true);
  listChanged_ = TRUE;
  return 1;
}

short ZOTAProjectDocument::ProcessRedo(short type, void* data, uint32_t length) {
  if (type == kUndoState && length == sizeof(StateRecord)) ApplyState(data, false);
  if (type == kUndoNames && length == sizeof(NamesRecord)) ApplyNames(data, false);
  listChanged_ = TRUE;
  return 1;
}

// Clearing listChanged_ after the rebuild spares a second one in DoSpecialFunction. The project is
// marked changed even when the undo leads back to the state last saved.
void ZOTAProjectDocument::NoticeFromUndo() {
  menusDirty = TRUE;
  SetModifiedFlag(TRUE);
  RebuildRows();
  listChanged_ = FALSE;
  if (theGui != nullptr) theGui->Broadcast(kSpecialProjectUndo, this);
}

}  // namespace zota
