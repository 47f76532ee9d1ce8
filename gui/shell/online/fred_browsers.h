// The FRED browser windows: lists of the service's categories (one window per level of the
// tree), of its data sources and of a source's releases; activating a line opens the next
// level. Every request runs off the GUI thread; a window appears, or its alert shows, when
// the reply has been read.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/shell/online/fred_fetch.h"
#include "gui/views/lists/line_document.h"

namespace zota {

// One element of a list reply: its name, id and parent_id attributes.
struct FREDCategory {
  static constexpr size_t kNameKept = 199, kIdKept = 9;
  std::string name, id, parent;
};

class FREDCategoryList {
 public:
  std::vector<FREDCategory> records;
  // The records of one reply; TRUE when it held at least one.
  LOGICAL Load(const FREDReply& reply);
  static std::vector<FREDField> Fields();
};

class FREDCategoryBrowser : public EListDocument {
 public:
  // element: what the replies are scanned for ("category", "source", "release"); id: the
  // parent the list is of. Nothing is fetched yet.
  FREDCategoryBrowser(const char* element, const char* id);
  ~FREDCategoryBrowser() override;

  FREDCategoryList list;
  std::string parentId;
  std::string element;

  // The request that fills this list.
  virtual FREDQuery RequestURL() const;
  // Fetches the list, then calls done (GUI thread) with whether it holds a record; the list
  // is filled into the window's lines first.
  void Load(std::function<void(FREDCategoryBrowser*, LOGICAL)> done);
  // Titles the window and brings it to the front.
  void ShowTitled(const std::string& title);

  LOGICAL GetText(SCROLLCOORD row, char* text, LOGICAL& selected) override;
  void DoDoubleClick(SCROLLCOORD row) override;
  LOGICAL DoSpecialFunction(int code, void* argument) override;
  LOGICAL ShowWaiting() override { return pending_ ? TRUE : EListDocument::ShowWaiting(); }
  // A request started from this window has not been answered yet.
  bool Pending() const { return pending_; }

 protected:
  // Marks the window busy until the returned token's last copy goes; null while one is
  // pending (the activation is then ignored).
  std::shared_ptr<void> BeginPending();
  // Destroyed with the window: a reply arriving later finds it gone.
  std::weak_ptr<int> Alive() const { return alive_; }
  const FREDCategory* Record(SCROLLCOORD row) const;

 private:
  void Fill();
  bool pending_ = false;
  bool listChanged_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(1);
};

class FREDSourceBrowser : public FREDCategoryBrowser {
 public:
  FREDSourceBrowser() : FREDCategoryBrowser("source", "") {}
  FREDQuery RequestURL() const override { return {FREDRequest::kSources, {}, {}}; }
  void DoDoubleClick(SCROLLCOORD row) override;
};

class FREDReleaseBrowser : public FREDCategoryBrowser {
 public:
  explicit FREDReleaseBrowser(const char* sourceId) : FREDCategoryBrowser("release", sourceId) {}
  FREDQuery RequestURL() const override { return {FREDRequest::kSourceReleases, parentId, {}}; }
  void DoDoubleClick(SCROLLCOORD row) override;
};

// The menu commands: the main categories ("Can't open FRED browser" when they cannot be
// had) and the data sources ("Can't Open FRED Browser").
void OpenFRED();
void OpenFREDSources();

}  // namespace zota
