// The document lists and the close-all walk.
#include "gui/framework/document_manager.h"

#include <algorithm>

#include "gui/framework/gui_application.h"

namespace zota {

EDocument::EDocument(EDocument* parentDoc) : parent(parentDoc) {
  if (theGui != nullptr) theGui->documents.Register(this);
}

EDocument::~EDocument() {
  if (theGui != nullptr) theGui->documents.Unregister(this);
}

LOGICAL EDocument::IsCloseOK(LOGICAL) {
  delete this;
  return TRUE;
}

LOGICAL EDocument::DoSpecialFunction(int code, void*) {
  if (code == kSpecialAfterCommand && toolbarChanged && toolbar != nullptr) {
    toolbarChanged = FALSE;
    theGui->DrawToolbar(this);
  }
  return TRUE;
}

long EDocumentManager::DocumentCount() const {
  long n = 0;
  for (EDocument* d = first_; d != nullptr; d = d->nextDoc) ++n;
  return n;
}

EDocument* EDocumentManager::DocumentAt(long n) const {
  EDocument* d = first_;
  while (d != nullptr && n-- > 0) d = d->nextDoc;
  return n < 0 ? d : nullptr;
}

void EDocumentManager::Register(EDocument* doc) {
  EDocument** tail = &first_;
  while (*tail != nullptr) tail = &(*tail)->nextDoc;
  *tail = doc;
  windowOrder_.insert(windowOrder_.begin(), doc);
  docsChanged = TRUE;
  if (theGui != nullptr) theGui->DocumentsChanged();
}

void EDocumentManager::Unregister(EDocument* doc) {
  for (EDocument** link = &first_; *link != nullptr; link = &(*link)->nextDoc) {
    if (*link == doc) {
      *link = doc->nextDoc;
      break;
    }
  }
  const bool wasFront = FrontDocument() == doc;
  windowOrder_.erase(std::remove(windowOrder_.begin(), windowOrder_.end(), doc), windowOrder_.end());
  docsChanged = TRUE;
  if (wasFront && FrontDocument() != nullptr) FrontDocument()->Activate();
  if (theGui != nullptr) theGui->DocumentsChanged();
}

void EDocumentManager::SelectDocument(EDocument* doc) {
  auto found = std::find(windowOrder_.begin(), windowOrder_.end(), doc);
  if (found == windowOrder_.end()) return;
  if (found != windowOrder_.begin()) std::rotate(windowOrder_.begin(), found, found + 1);
  doc->Activate();
}

void EDocumentManager::SelectNextDoc() {
  if (windowOrder_.size() < 2) return;
  std::rotate(windowOrder_.begin(), windowOrder_.begin() + 1, windowOrder_.end());
  FrontDocument()->Activate();
}

LOGICAL EDocumentManager::CloseDescendants(EDocument* parentDoc, LOGICAL spareKept) {
  std::vector<EDocument*> due;
  for (EDocument* d = first_; d != nullptr; d = d->nextDoc) {
    if (d->parent == parentDoc) due.push_back(d);
  }
  auto linked = [this](EDocument* doc) {
    for (EDocument* d = first_; d != nullptr; d = d->nextDoc) {
      if (d == doc) return true;
    }
    return false;
  };
  auto hasChildren = [this](EDocument* doc) {
    for (EDocument* d = first_; d != nullptr; d = d->nextDoc) {
      if (d->parent == doc) return true;
    }
    return false;
  };
  for (EDocument* doc : due) {
    // A close may have taken others with it.
    if (!linked(doc) || (spareKept && doc->keepOpen)) continue;
    if (!CloseDescendants(doc, spareKept)) return FALSE;
    if (hasChildren(doc)) continue;  // a kept child keeps its parent
    if (!doc->IsCloseOK(TRUE)) return FALSE;
  }
  return TRUE;
}

}  // namespace zota
