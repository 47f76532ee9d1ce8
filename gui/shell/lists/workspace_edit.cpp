/*
 * Opens editor windows on copied series data and turns what the user saves into requests to the
 * session. In both document classes Initialize puts the copied values into a member before calling
 * Start, InitialData hands them out from there, and DoSave sends back the entries the model still
 * keeps. The file editors also share a registry of live windows, which lets a late answer be
 * matched to a window before it is acted on. OpenEditWindows runs on the interpreter thread and
 * crosses to the main thread for each dialog and window, returning to touch the data file.
 */
#include "gui/shell/lists/workspace_edit.h"

#include <QListWidget>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

#include "base/user_interface.h"
#include "gui/data_windows/rename_dialog.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/shell/zota_text_document.h"
#include "gui/dialogs/small_dialogs.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/menu_table.h"
#include "language/interpreter/session.h"

namespace zota {

namespace {

struct UntitledSeries {
  int opened = 0;
};

}  // namespace

// Returned by reference because Initialize increments it while forming the name. A number is used
// up even when the window then fails to start.
int& ZOTATSEditDocument::AnonymousNumber() { return SessionRecord<UntitledSeries>().opened; }

namespace {

void BringToFront(EDocument* doc) {
  if (theGui == nullptr) return;
  theGui->documents.docsChanged = TRUE;
  theGui->documents.SelectDocument(doc);
}

// The editor's entries firstEntry..lastEntry, in order.
std::vector<double> Kept(const SeriesEditModel& model) {
  // Both bounds are inclusive: entries 2..4 give three values, and a last entry below the first
  // gives an empty vector.
  std::vector<double> out;
  for (long e = model.firstEntry; e <= model.lastEntry; ++e) out.push_back(model.At(e));
  return out;
}

}  // namespace

// ---- workspace series ----

ZOTATSEditDocument::ZOTATSEditDocument(EDocument* list, Session* session)
    : TSEditDocument(list), session_(session) {}

// The workspace calendar matters only for a new series; an existing one replaces it with its own.
LOGICAL ZOTATSEditDocument::Initialize(const WorkspaceSeries* series, const DATEINFO& workspace) {
  DATEINFO calendar = workspace;
  if (series == nullptr) {
    isNew_ = true;
    char name[33];
    std::snprintf(name, sizeof name, AnonymousForm(), AnonymousNumber()++);
    DATEINFO::DateBaseSetRelative(1, &workspace, &calendar);
    base_ = 1;
    return Start(name, calendar, 0);
  }
  calendar = series->calendar;
  // A series without data has no first entry, so its editor counts from workspace entry 1.
  base_ = series->dataFirst == kNoEntry ? 1 : series->dataFirst;
  // Only a calendar that passes this test has its start moved to entry base_; undated, irregular
  // and mapped-without-a-map ones are taken over as they are. The move is written to the local
  // copy, leaving the series' calendar alone.
  const bool dated = calendar.dateClass != kCalendarUndated && calendar.dateClass != kCalendarIrregular &&
                     (calendar.dateClass != kCalendarMapped || calendar.HasMap());
  if (dated) DATEINFO::DateBaseSetRelative(int32_t(base_), &series->calendar, &calendar);
  for (long t = 0; t < series->Observations(); ++t) values_.push_back(series->At(base_ + t));
  return Start(series->name.c_str(), calendar, long(values_.size()));
}

void ZOTATSEditDocument::InitialData(double* out, long count) {
  // Bounded by both lengths: slots beyond the copied values stay as the caller left them, and a
  // new series writes nothing.
  for (long k = 0; k < count && size_t(k) < values_.size(); ++k) out[k] = values_[size_t(k)];
}

bool ZOTATSEditDocument::AskName(std::string& name) {
  DATALISTELEMENT entry;
  const DataDirectory none;
  RenameDialogClass dialog(&entry, -1, none);
  if (!dialog.Process()) return false;
  name = entry.name;
  return true;
}

// A cancelled name dialog leaves before anything changes, so the series stays new and modified.
// Once named, later saves no longer ask.
LOGICAL ZOTATSEditDocument::DoSave() {
  if (isNew_) {
    std::string name;
    if (!AskName(name)) return FALSE;
    model.seriesName = name;
    isNew_ = false;
    SetWindowTitle();
  }
  // Turns the editor's entry into a workspace entry: with data from entry 5 and the first two
  // values cut off, 5 + 2 stores from entry 7.
  const int64_t first = base_ + model.firstEntry;
  if (session_ != nullptr) session_->StoreSeries(model.seriesName, first, Kept(model));
  SetModifiedFlag(FALSE);
  return TRUE;
}

void ZOTATSEditDocument::AdjustStandardMenus() {
  TSEditDocument::AdjustStandardMenus();
  if (theGui != nullptr) theGui->menus.MenuItemActivate(cmd::kProperties, TRUE);
}

LOGICAL ZOTATSEditDocument::DoProperties() {
  const std::string parent = ParentName();
  ShowProperties(model.seriesName.c_str(), "Data editor", parent.c_str());
  return TRUE;
}

ZOTATSEditDocument* OpenWorkspaceEditor(EDocument* list, const WorkspaceSeries* series,
                                        Session* session, const DATEINFO* workspace) {
  auto* doc = new ZOTATSEditDocument(list, session);
  const DATEINFO calendar = workspace != nullptr ? *workspace : series != nullptr ? series->calendar : DATEINFO{};
  // Until Initialize succeeds the document belongs to this function, which deletes it on refusal.
  if (!doc->Initialize(series, calendar)) {
    delete doc;
    return nullptr;
  }
  doc->WindowSet();
  BringToFront(doc);
  return doc;
}

// ---- the data file's series ----

namespace {

// The open file editors, so that an answer arriving after its window went goes nowhere.
struct OpenEditors {
  std::set<DeditEditDocument*> editors;
};

std::set<DeditEditDocument*>& OpenFileEditors() { return SessionRecord<OpenEditors>().editors; }

}  // namespace

DeditEditDocument::DeditEditDocument(std::string fileName, bool wait, Session* session)
    : TSEditDocument(nullptr), fileName_(std::move(fileName)), wait_(wait), session_(session) {
  OpenFileEditors().insert(this);
}

// Release also covers a window deleted without OnClose; after an OnClose it returns at once.
DeditEditDocument::~DeditEditDocument() {
  if (theGui != nullptr) OpenFileEditors().erase(this);  // else the registry went with the application
  Release();
}

LOGICAL DeditEditDocument::DoSpecialFunction(int code, void* argument) {
  if (code != kSpecialQuitInstruction || session_ == nullptr) return TSEditDocument::DoSpecialFunction(code, argument);
  DeditEditDocument* self = this;
  // The callback only posts on, so the lookup and the deletion happen on the main thread. The
  // pointer is compared with the registry before use, since the window may have closed while the
  // answer was on its way.
  session_->WhenFileReleased(fileName_, [self] {
    PostToMainThread([self] {
      if (theGui != nullptr && OpenFileEditors().count(self) != 0) delete self;
    });
  });
  return TRUE;
}

LOGICAL DeditEditDocument::Initialize(const std::string& name, const DeditSeriesCopy& copy) {
  if (copy.found) {
    // Start gets the member's dates, not the argument's, because a calendar can point into the day
    // map its copy owns and the window outlives the argument.
    source_ = copy;
    return opened_ = Start(name.c_str(), source_.dates, long(source_.values.size())) != FALSE;
  }
  char text[80];
  std::snprintf(text, sizeof text, "Series %s\nis not on File. Create?", name.c_str());
  if (!TheUserInterface().YesNoBox(text, TRUE)) return FALSE;
  if (!Start(name.c_str())) return FALSE;
  // Set only after both the question and Start went through; a refused document keeps both false,
  // and Release then does nothing.
  created_ = opened_ = true;
  return TRUE;
}

void DeditEditDocument::InitialData(double* out, long count) {
  for (long k = 0; k < count && size_t(k) < source_.values.size(); ++k) out[k] = source_.values[size_t(k)];
}

LOGICAL DeditEditDocument::DoSave() {
  DATEINFO dates;
  // Model entries count from 0 and calendar positions from 1: a first kept entry of 3 starts the
  // stored calendar at position 4.
  DATEINFO::DateBaseSetRelative(int32_t(model.firstEntry + 1), &model.dates, &dates);
  DeditSeriesCopy copy;  // owns the day map the calendar points into
  copy.SetDates(dates);
  copy.values = Kept(model);
  // From the first save request on, closing the window no longer drops a series it created.
  saved_ = true;
  if (session_ != nullptr) {
    session_->StoreFileSeries(fileName_, model.seriesName, copy, [](bool stored) {
      // QUIT or another DEDIT let go of the file: the edit has nowhere to go.
      if (!stored) ShowAlert("The series was not stored: its data file is no longer being edited");
    });
  }
  SetModifiedFlag(FALSE);
  return TRUE;
}

void DeditEditDocument::Release() {
  // Only a window that opened made the program wait, and it lets it go once.
  if (released_ || !opened_) return;
  released_ = true;
  if (wait_) ZOTATextDocument::ResumeRun();
  // A series created here but never saved is taken out of the file again. The session is called
  // for that or to end a wait; an existing series opened without waiting needs neither.
  const bool drop = created_ && !saved_;
  if (session_ == nullptr || (!drop && !wait_)) return;
  session_->ReleaseFileSeries(fileName_, model.seriesName, drop, wait_);
}

void DeditEditDocument::OnClose() { Release(); }

// ---- EDIT ----

namespace {

using namespace item::EditSeriesDialog;

// Holds references to the caller's list and result, so both must outlive the dialog. The result is
// written only when Verify accepts the name.
class EditSeriesClass : public EDialog {
 public:
  EditSeriesClass(const std::vector<std::string>& names, std::string& chosen)
      : EDialog("EditSeriesDialog", kCount), names_(names), chosen_(chosen) {}

  void Initialize() override {
    auto* list = qobject_cast<QListWidget*>(Reference(kSeriesList));
    if (list != nullptr) {
      list->clear();
      for (const std::string& name : names_) list->addItem(QString::fromUtf8(name.c_str()));
      // Connected once only: a repeated Initialize would otherwise make one click run Take several
      // times.
      if (!wired_) {
        wired_ = true;
        QObject::connect(list, &QListWidget::itemClicked, list, [this](QListWidgetItem* item) {
          Guarded([&] { Take(item, false); });
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [this](QListWidgetItem* item) {
          Guarded([&] { Take(item, true); });
        });
      }
    }
    SetText(kNameField, "");
    SetFocus(kNameField);
    SelectItemText(kNameField, 0, 32767);
  }
  LOGICAL Verify() override {
    std::string name;
    if (FieldName(kNameField, name, TRUE) != kFieldValid) return FALSE;
    chosen_ = name;
    return TRUE;
  }
  // A row clicked names the series; a double click also accepts it.
  void Take(QListWidgetItem* item, bool accept) {
    if (item == nullptr) return;
    SetText(kNameField, item->text().toUtf8().constData());
    // The field is filled first because Verify reads the name from there.
    if (accept) ItemAction(OKID());
  }

 private:
  const std::vector<std::string>& names_;
  std::string& chosen_;
  bool wired_ = false;
};

}  // namespace

bool PickSeries(const std::vector<std::string>& names, std::string& chosen) {
  EditSeriesClass dialog(names, chosen);
  return dialog.Process() != FALSE;
}

int64_t OpenEditWindows(const InterpreterWindows::EditRequest& request, Session* session) {
  std::vector<std::string> names = request.names;
  if (names.empty()) {
    std::string picked;
    if (!OnMainThread([&] { return PickSeries(request.fileSeries, picked); })) return 0;
    names.push_back(picked);
  }
  int64_t opened = 0;
  for (const std::string& name : names) {
    // Read here, on the interpreter thread; the window gets the copy.
    const DeditSeriesCopy copy = DeditSeriesFetch(request.fileName, name);
    // Not found with a nonzero code is a read failure; not found with code 0 is an absent series,
    // which goes on to the create question. A failure skips this name only.
    if (!copy.found && copy.code != 0) {
      ShowAlert("Damaged data file: a record cannot be read");
      continue;
    }
    DATEINFO chosen;
    const bool shown = OnMainThread([&] {
      auto* doc = new DeditEditDocument(request.fileName, request.wait, session);
      if (!doc->Initialize(name, copy)) {
        delete doc;
        return false;
      }
      // Copied while still on the main thread, as the user may close the window once this call
      // returns.
      chosen = doc->Calendar();
      // The program waits on this window: the input window shows its run held.
      if (request.wait) ZOTATextDocument::SuspendRun();
      doc->WindowSet();
      BringToFront(doc);
      return true;
    });
    if (!shown) continue;
    // Added only after the window has opened, so a declined question leaves the file untouched.
    if (!copy.found) DeditSeriesAdd(request.fileName, name, chosen);
    ++opened;
  }
  return opened;
}

}  // namespace zota
