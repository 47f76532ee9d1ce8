// The FRED category, source and release windows (see fred_browsers.h).
#include "gui/shell/online/fred_browsers.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <cstdio>
#include <utility>

#include "base/user_interface.h"
#include "gui/framework/gui_application.h"
#include "gui/shell/online/fred_series_browser.h"

namespace zota {

namespace {

constexpr int kSelectStyle = 7;
constexpr int kAfterCommand = 1027;

std::string Titled(const char* format, const std::string& name) {
  std::vector<char> text(std::snprintf(nullptr, 0, format, name.c_str()) + 1);
  std::snprintf(text.data(), text.size(), format, name.c_str());
  return text.data();
}

// A token whose last copy runs the function as it goes.
std::shared_ptr<void> OnRelease(std::function<void()> release) {
  struct Guard {
    std::function<void()> release;
    ~Guard() {
      if (release) release();
    }
  };
  auto guard = std::make_shared<Guard>();
  guard->release = std::move(release);
  return guard;
}

// A request made from a menu command has no window of its own yet: the busy cursor is the
// application's while it is answered.
std::shared_ptr<void> AppBusy() {
  QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  return OnRelease([] { QGuiApplication::restoreOverrideCursor(); });
}

// Opens the series window of a category or release; empty windows are kept only when
// keepEmpty. then runs afterwards (GUI thread) either way.
void OpenSeries(const char* kind, const FREDCategory& record, bool keepEmpty, std::shared_ptr<void> busy,
                std::function<void()> then) {
  auto* series = new FREDSeriesBrowser(kind, record.id.c_str());
  const std::string title = Titled("FRED - Series from %s", record.name);
  series->DirectoryIn([title, keepEmpty, busy, then](FREDSeriesBrowser* made, LOGICAL) {
    if (made->directory.Count() > 0 || keepEmpty) made->ShowTitled(title);
    else delete made;
    if (then) then();
  });
}

}  // namespace

std::vector<FREDField> FREDCategoryList::Fields() {
  return {{"id", FREDCategory::kIdKept}, {"name", FREDCategory::kNameKept}, {"parent_id", FREDCategory::kIdKept}};
}

LOGICAL FREDCategoryList::Load(const FREDReply& reply) {
  records.clear();
  for (const std::vector<std::string>& row : reply.rows) records.push_back({row[1], row[0], row[2]});
  return records.empty() ? FALSE : TRUE;
}

FREDCategoryBrowser::FREDCategoryBrowser(const char* elementName, const char* id)
    : EListDocument(kSelectStyle),
      parentId(id != nullptr ? id : ""),
      element(elementName != nullptr ? elementName : "") {}

FREDCategoryBrowser::~FREDCategoryBrowser() = default;

FREDQuery FREDCategoryBrowser::RequestURL() const { return {FREDRequest::kChildCategories, parentId, {}}; }

std::shared_ptr<void> FREDCategoryBrowser::BeginPending() {
  if (pending_) return nullptr;
  pending_ = true;
  if (Window() != nullptr) Window()->setCursor(Qt::BusyCursor);
  std::weak_ptr<int> alive = alive_;
  return OnRelease([this, alive] {
    if (alive.expired()) return;
    pending_ = false;
    if (Window() != nullptr) Window()->unsetCursor();
  });
}

void FREDCategoryBrowser::Load(std::function<void(FREDCategoryBrowser*, LOGICAL)> done) {
  std::weak_ptr<int> alive = alive_;
  FREDFetch(RequestURL(), element.c_str(), FREDCategoryList::Fields(), [this, alive, done](FREDReply& reply) {
    if (alive.expired()) return;
    const LOGICAL loaded = list.Load(reply);
    if (loaded) Fill();
    done(this, loaded);
  });
}

void FREDCategoryBrowser::Fill() {
  items.count = 0;
  items.selectedCount = 0;
  for (size_t k = 0; k < list.records.size(); ++k) items.AddOne(ELISTINFO(int64_t(k)), TRUE);
  listChanged_ = true;
  ResetAfterListChange();
}

void FREDCategoryBrowser::ShowTitled(const std::string& title) {
  SetTitle(title.c_str(), FALSE);
  if (theGui != nullptr) theGui->documents.docsChanged = TRUE;
  Select();
  // The reply came after the last command's round: the rows are laid out (and take the
  // keyboard) now that the window is built.
  if (listChanged_) {
    listChanged_ = false;
    ResetAfterListChange();
  }
}

const FREDCategory* FREDCategoryBrowser::Record(SCROLLCOORD row) const {
  if (row < 0 || row >= items.count) return nullptr;
  const int64_t at = items.GetItemInfo(long(row)).value;
  return at >= 0 && size_t(at) < list.records.size() ? &list.records[size_t(at)] : nullptr;
}

LOGICAL FREDCategoryBrowser::GetText(SCROLLCOORD row, char* text, LOGICAL& selected) {
  const FREDCategory* record = Record(row);
  if (record == nullptr) return FALSE;
  std::snprintf(text, kTextSize, "%s", record->name.c_str());
  selected = FALSE;
  return TRUE;
}

LOGICAL FREDCategoryBrowser::DoSpecialFunction(int code, void* argument) {
  if (code != kAfterCommand) return FALSE;
  if (listChanged_) {
    listChanged_ = false;
    ResetAfterListChange();
  }
  return EListDocument::DoSpecialFunction(code, argument);
}

void FREDCategoryBrowser::DoDoubleClick(SCROLLCOORD row) {
  const FREDCategory* found = Record(row);
  if (found == nullptr) return;
  std::shared_ptr<void> busy = BeginPending();
  if (busy == nullptr) return;
  const FREDCategory record = *found;
  // The series window first, then the subcategories: the latter ends in front.
  OpenSeries("category", record, false, busy, [record, busy] {
    auto* sub = new FREDCategoryBrowser("category", record.id.c_str());
    sub->Load([record, busy](FREDCategoryBrowser* made, LOGICAL) {
      if (made->Rows() == 0) delete made;
      else made->ShowTitled(Titled("FRED - Subcategories of %s", record.name));
    });
  });
}

void FREDSourceBrowser::DoDoubleClick(SCROLLCOORD row) {
  const FREDCategory* found = Record(row);
  if (found == nullptr) return;
  std::shared_ptr<void> busy = BeginPending();
  if (busy == nullptr) return;
  const FREDCategory record = *found;
  auto* releases = new FREDReleaseBrowser(record.id.c_str());
  releases->Load([record, busy](FREDCategoryBrowser* made, LOGICAL loaded) {
    // A source without releases opens nothing.
    if (!loaded) delete made;
    else made->ShowTitled(Titled("FRED - Releases from %s", record.name));
  });
}

void FREDReleaseBrowser::DoDoubleClick(SCROLLCOORD row) {
  const FREDCategory* found = Record(row);
  if (found == nullptr) return;
  std::shared_ptr<void> busy = BeginPending();
  if (busy == nullptr) return;
  // A release without series still shows its (empty) window.
  OpenSeries("release", *found, true, busy, nullptr);
}

namespace {

// A top-level list: shown under its title when it holds a record, else the alert.
void OpenTop(FREDCategoryBrowser* browser, const char* title, const char* alert) {
  browser->Load([busy = AppBusy(), title, alert](FREDCategoryBrowser* made, LOGICAL loaded) {
    if (!loaded) {
      delete made;
      ShowAlert(alert);
      return;
    }
    made->ShowTitled(title);
  });
}

}  // namespace

// The two alerts differ in case, as they always have.
void OpenFRED() {
  OpenTop(new FREDCategoryBrowser("category", "0"), "FRED - Main Categories", "Can't open FRED browser");
}

void OpenFREDSources() { OpenTop(new FREDSourceBrowser(), "FRED - Data Sources", "Can't Open FRED Browser"); }

}  // namespace zota
