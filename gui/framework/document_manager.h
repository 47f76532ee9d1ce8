// The documents of the run: the creation order every broadcast follows, the window order
// whose head is the front document, and closing children before their parents.
#pragma once

#include <vector>

#include "base/types.h"
#include "gui/framework/document.h"

namespace zota {

class EDocumentManager {
 public:
  virtual ~EDocumentManager() = default;

  EDocument* FrontDocument() const { return windowOrder_.empty() ? nullptr : windowOrder_.front(); }
  EDocument* FirstDocument() const { return first_; }
  long DocumentCount() const;
  // The document at index n of the creation order, or null.
  EDocument* DocumentAt(long n) const;
  // Set whenever a document comes or goes; AdjustMenus clears it.
  LOGICAL docsChanged = FALSE;

  void Register(EDocument* doc);
  void Unregister(EDocument* doc);
  // Puts the document at the head of the window order and activates it.
  virtual void SelectDocument(EDocument* doc);

  // Closes every document whose parent is parent (every top-level one for null), each one's
  // children first. With spareKept, documents marked keep-open stay, with their children.
  // FALSE as soon as one refuses; those not reached stay open.
  virtual LOGICAL CloseDescendants(EDocument* parent, LOGICAL spareKept);
  // Window arrangement, filled in by the window manager of the run.
  virtual void CalcTile(LOGICAL columns) {}
  virtual void CalcCascade() {}
  // The next document in window order comes to the front (the first after the last).
  virtual void SelectNextDoc();
  // The document under the pointer and the pointer's place in its view, or null.
  virtual EDocument* DocumentUnderMouse(EPOINT& point) { return nullptr; }
  // After every broadcast; the application's adjustments of its own.
  virtual void EndSpecialMessages() {}
  // The application's menus when the first document comes or the last goes.
  virtual void AdjustDocMenus(LOGICAL anyDocument) {}

 private:
  EDocument* first_ = nullptr;
  std::vector<EDocument*> windowOrder_;  // the front document first
};

}  // namespace zota
