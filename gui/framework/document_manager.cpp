// The document lists, the front-document change, closing children first, tiling, cascading,
// new frames, the document under the pointer and the Window menu's numbered items.
#include "gui/framework/document_manager.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "gui/framework/gui_application.h"
#include "gui/framework/main_thread.h"
#include "gui/framework/menus.h"
#include "gui/platform/document_window.h"
#include "gui/platform/scroll_view.h"

namespace zota {

namespace {

constexpr int kCascadeStep = 22;
constexpr int kCascadePlaces = 6;  // origins 0, 22 .. 110, then 0 again

}  // namespace

WindowList::WindowList() : EList(0) {}

// Entries keep offsets because texts_ may move when it grows. Adding "ab" and then "c" stores
// offsets 0 and 3 over the bytes ab, NUL, c, NUL. A pointer from Title() is therefore good only
// until the next Add.
void WindowList::Add(EDocument* doc, const std::string& title) {
  if (entries_.empty()) {
    entries_.reserve(100);
    texts_.reserve(1000);
  }
  entries_.push_back(Entry{texts_.size(), doc});
  texts_.insert(texts_.end(), title.begin(), title.end());
  texts_.push_back('\0');
  AddOne(ELISTINFO(doc), TRUE);
}

long EDocumentManager::DocumentCount() const {
  long n = 0;
  for (EDocument* d = first_; d != nullptr; d = d->nextDoc) ++n;
  return n;
}

EDocument* EDocumentManager::DocumentAt(long n) const {
  // The test that ends the walk still decrements n, so reaching the index leaves n at -1. With
  // three documents and n = 3 the pointer runs out first, n stays at 0 and the answer is null.
  EDocument* d = first_;
  while (d != nullptr && n-- > 0) d = d->nextDoc;
  return n < 0 ? d : nullptr;
}

EDocument* EDocumentManager::DocumentOfWindow(const QWidget* window) const {
  if (window == nullptr) return nullptr;
  // Going up to the top-level window lets a widget nested at any depth find its document.
  const QWidget* top = window->window();
  for (EDocument* d = first_; d != nullptr; d = d->nextDoc) {
    if (d->Window() != nullptr && d->Window() == top) return d;
  }
  return nullptr;
}

QRect EDocumentManager::WorkZone() {
  return OnMainThread([] {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect();
  });
}

// Appends to the creation order. The window order gets the document only when something is in
// front already; otherwise it stays unlinked until SetActiveDoc makes it the head. noMenuUpdate is
// read here, so it must be set before registration.
void EDocumentManager::AddDoc(EDocument* doc) {
  const bool firstOne = first_ == nullptr;
  // Walking the links rather than the documents makes the empty list and the append one case: the
  // last null link is the one filled in.
  EDocument** tail = &first_;
  while (*tail != nullptr) tail = &(*tail)->nextDoc;
  *tail = doc;
  doc->nextDoc = nullptr;
  doc->nextInOrder = nullptr;
  if (!firstOne && front_ != nullptr) {
    EDocument* last = front_;
    while (last->nextInOrder != nullptr) last = last->nextInOrder;
    last->nextInOrder = doc;
    doc->inWindowOrder = true;
  }
  if (firstOne && !doc->noMenuUpdate) AdjustDocMenus(TRUE);
  docsChanged = TRUE;
  if (theGui != nullptr) theGui->DocumentsChanged();
}

// Leaves the list alone when the document is not in it, so a repeated call does no harm. It clears
// nextInOrder, so a caller that needs the successor must read it first.
void EDocumentManager::UnlinkFromOrder(EDocument* doc) {
  if (front_ == doc) {
    front_ = doc->nextInOrder;
  } else {
    for (EDocument* d = front_; d != nullptr; d = d->nextInOrder) {
      if (d->nextInOrder == doc) {
        d->nextInOrder = doc->nextInOrder;
        break;
      }
    }
  }
  doc->nextInOrder = nullptr;
  doc->inWindowOrder = false;
}

// Takes the document out of both orders and, when it was in front, activates the one behind it.
// During the destructor of EDocument the deactivation calls no longer reach a subclass's
// overrides.
void EDocumentManager::RemoveDoc(EDocument* doc) {
  for (EDocument** link = &first_; *link != nullptr; link = &(*link)->nextDoc) {
    if (*link == doc) {
      *link = doc->nextDoc;
      break;
    }
  }
  doc->nextDoc = nullptr;
  // A child kept open outlives its parent: it goes on under the parent's own parent, so no
  // document is left pointing at one that is gone.
  for (EDocument* d = first_; d != nullptr; d = d->nextDoc) {
    if (d->parent == doc) d->parent = doc->parent;
  }
  if (front_ == doc) {
    // With A B C and A going, unlinking B leaves A C, unlinking A leaves C, and B is put before
    // it: B C. The successor is the head before it is activated, so a SetActiveDoc made from its
    // DoActivate finds nothing to change.
    EDocument* successor = doc->nextInOrder;
    if (successor != nullptr) {
      QueueDeactivate(doc);
      UnlinkFromOrder(successor);
      UnlinkFromOrder(doc);
      successor->nextInOrder = front_;
      successor->inWindowOrder = true;
      front_ = successor;
      QueueActivate(successor);
    } else {
      front_ = nullptr;
      AdjustDocMenus(FALSE);
    }
  }
  // Does the real unlinking for a document that was not in front; after the branch above it
  // changes nothing more.
  UnlinkFromOrder(doc);
  docsChanged = TRUE;
  if (theGui != nullptr) theGui->DocumentsChanged();
}

// Moves the document to the head: with A B C, activating C gives C A B. The early return also ends
// the circle when DoActivate calls back here for a document that is already in front.
void EDocumentManager::SetActiveDoc(EDocument* doc, LOGICAL activate) {
  if (doc == nullptr || front_ == doc) return;
  EDocument* old = front_;
  // Runs before the lists change, so the old document's OnDeactivation still finds itself in
  // front.
  if (old != nullptr) QueueDeactivate(old);
  UnlinkFromOrder(doc);
  doc->nextInOrder = front_;
  doc->inWindowOrder = true;
  front_ = doc;
  if (activate) QueueActivate(doc);
}

void EDocumentManager::SelectDocument(EDocument* doc) {
  if (doc == nullptr) return;
  SetActiveDoc(doc, TRUE);
  // Given even when the document was in front already, since the keyboard may be elsewhere.
  doc->GiveFocus();
}

// The caller waits until the activation has run on the GUI thread, so the bare pointer needs to
// stay good only for this call.
void EDocumentManager::QueueActivate(EDocument* doc) {
  OnMainThread([doc] { doc->DoActivate(); });
}

void EDocumentManager::QueueDeactivate(EDocument* doc) {
  OnMainThread([doc] {
    doc->OnDeactivation();
    doc->OnOSDeactivation();
  });
}

void EDocumentManager::SelectNextDoc() {
  if (front_ == nullptr) return;
  // Creation order lets repeated calls visit every document. Following the window order would swap
  // the first two back and forth, because each selection moves its document to the head.
  EDocument* next = front_->nextDoc != nullptr ? front_->nextDoc : first_;
  SelectDocument(next);
}

// Works from the leaves up: the recursive call for a child closes that child's own children and
// then the child. A null parentDoc stands for the top level, so every document without a parent is
// closed and nothing after that.
LOGICAL EDocumentManager::CloseDescendants(EDocument* parentDoc, LOGICAL all) {
  // A close that answered TRUE but left its document is passed by from then on, so the walk
  // always ends.
  std::vector<EDocument*> stayed;
  // Only compares addresses and never looks into doc, which may have been deleted by the close
  // just made.
  auto linked = [this](EDocument* doc) {
    for (EDocument* d = first_; d != nullptr; d = d->nextDoc) {
      if (d == doc) return true;
    }
    return false;
  };
  for (bool again = true; again;) {
    again = false;
    for (EDocument* d = first_; d != nullptr; d = d->nextDoc) {
      if (d->parent != parentDoc || (all && d->keepOpen)) continue;
      if (std::find(stayed.begin(), stayed.end(), d) != stayed.end()) continue;
      if (!CloseDescendants(d, all)) return FALSE;
      if (linked(d)) stayed.push_back(d);
      // Closing changed the list: the walk starts again at its head.
      again = true;
      break;
    }
  }
  if (parentDoc == nullptr) return TRUE;
  // Brought to the front first, so that a question about saving comes up with its own document
  // showing.
  SelectDocument(parentDoc);
  // The close may delete parentDoc, so nothing may touch it after this call.
  return parentDoc->IsCloseOK();
}

std::vector<EDocument*> EDocumentManager::InWindowOrder() const {
  std::vector<EDocument*> order;
  for (EDocument* d = front_; d != nullptr; d = d->nextInOrder) order.push_back(d);
  // Documents that were never activated are missing from the window order; adding them here makes
  // each document appear exactly once.
  for (EDocument* d = first_; d != nullptr; d = d->nextDoc) {
    if (std::find(order.begin(), order.end(), d) == order.end()) order.push_back(d);
  }
  return order;
}

// Makes the whole-number root of n groups; the last groups take one window more and the first ones
// the spare pixels. Five windows in columns over 1001 by 800 give columns 501 and 500 wide, the
// first with two windows of 400, the second with three of 267, 267 and 266. Exactly n frames come
// back, which CalcTile relies on.
std::vector<QRect> TileFrames(int n, int width, int height, LOGICAL columns) {
  std::vector<QRect> frames;
  if (n <= 0) return frames;
  const int groups = int(std::sqrt(double(n)));
  const int along = columns ? width : height;   // the groups share this side
  const int across = columns ? height : width;  // the windows of a group share this one
  const int perGroup = n / groups, extra = n % groups;
  int groupStart = 0;
  for (int g = 0; g < groups; ++g) {
    const int groupSize = along / groups + (g < along % groups ? 1 : 0);
    const int m = g < groups - extra ? perGroup : perGroup + 1;
    int start = 0;
    for (int w = 0; w < m; ++w) {
      const int length = across / m + (w < across % m ? 1 : 0);
      frames.push_back(columns ? QRect(groupStart, start, groupSize, length)
                               : QRect(start, groupStart, length, groupSize));
      start += length;
    }
    groupStart += groupSize;
  }
  return frames;
}

std::vector<QRect> CascadeFrames(int n, int width, int height) {
  std::vector<QRect> frames;
  if (n <= 0) return frames;
  // The largest shift any window gets, taken off every size so that all are equal and none passes
  // the far edge. Three windows sit at 0, 22 and 44 and lose 44; from six on the loss stays 110.
  const int offset = n < 7 ? kCascadeStep * (n - 1) : kCascadeStep * (kCascadePlaces - 1);
  for (int k = 0; k < n; ++k) {
    const int j = k % kCascadePlaces;
    frames.emplace_back(kCascadeStep * j, kCascadeStep * j, width - offset, height - offset);
  }
  return frames;
}

void EDocumentManager::Place(EDocument* doc, QRect frame) {
  doc->ResetFrame(frame);
  // The layout is settled for the new frame before the redraw is asked for.
  doc->DoResize();
  doc->ForceUpdate();
}

void EDocumentManager::CalcTile(LOGICAL columns) {
  if (first_ == nullptr || front_ == nullptr) return;
  const QRect zone = WorkZone();
  const double w = haveLastFrame ? lastFrame.width() : zone.width();
  const std::vector<EDocument*> order = InWindowOrder();
  const std::vector<QRect> frames = TileFrames(int(order.size()), int(w + 1), int(zone.height() + 1), columns);
  EDocument* wasFront = front_;
  for (size_t i = 0; i < order.size(); ++i) Place(order[i], frames[i]);
  // Puts back the document that was in front, whatever the moves did to the order, and returns the
  // keyboard to it.
  SelectDocument(wasFront);
}

void EDocumentManager::CalcCascade() {
  if (first_ == nullptr) return;
  const QRect zone = WorkZone();
  const int w = int(haveLastFrame ? lastFrame.width() : zone.width());
  std::vector<EDocument*> order = InWindowOrder();
  std::reverse(order.begin(), order.end());  // the back first: the front one ends on top
  const std::vector<QRect> frames = CascadeFrames(int(order.size()), w, zone.height());
  EDocument* wasFront = front_;
  // With three documents the front one lands at 44; with seven it is the seventh placed and starts
  // again at 0.
  for (size_t k = 0; k < order.size(); ++k) Place(order[k], frames[k]);
  if (wasFront != nullptr) SelectDocument(wasFront);
}

// Steps through the cascade places by frames handed out, not by documents still open, so closing
// one does not free its place. The count starts over when no document is left.
QRect EDocumentManager::NextDocumentRect() {
  int j = 0;
  if (first_ == nullptr) {
    placements = 0;
  } else {
    j = placements % kCascadePlaces;
  }
  const QRect zone = WorkZone();
  QSizeF preferred = zone.size();
  ERECT natural;
  if (NaturalDocSize(natural)) {
    preferred = QSizeF(natural.right - natural.left, natural.bottom - natural.top);
  } else if (haveLastFrame) {
    preferred = lastFrame.size();
  }
  const int at = kCascadeStep * j;
  // Cut to what remains of the zone past the shift: 900 wanted in a zone 800 high at 44 becomes
  // 756.
  const int width = std::min(int(preferred.width()), zone.width() - at);
  const int height = std::min(int(preferred.height()), zone.height() - at);
  ++placements;
  return QRect(at, at, width, height);
}

// where is written only when the document has a scroll view; otherwise the caller's value stays.
EDocument* EDocumentManager::DocumentUnderMouse(EPOINT& where) const {
  return OnMainThread([this, &where]() -> EDocument* {
    const QPoint global = QCursor::pos();
    QWidget* hit = QApplication::widgetAt(global);
    if (hit == nullptr) return nullptr;
    EDocument* doc = DocumentOfWindow(hit->window());
    if (doc == nullptr) return nullptr;
    if (doc->scrollView != nullptr) {
      // The scroll origin turns the place in the visible part into one in the whole view.
      const QPointF p = QPointF(doc->scrollView->viewport()->mapFromGlobal(global)) + doc->scrollView->origin();
      where = EPOINT{p.x(), p.y()};
    }
    return doc;
  });
}

WindowList* EDocumentManager::GetDocsList(LOGICAL (*accept)(FILEFTYPE)) const {
  auto* list = new WindowList;
  for (EDocument* d = first_; d != nullptr; d = d->nextDoc) {
    if (accept == nullptr || accept(FILEFTYPE(d->FileType()))) list->Add(d, d->GetDisplayTitle());
  }
  return list;
}

void EDocumentManager::RememberFrame(QRectF frame) {
  lastFrame = frame;
  haveLastFrame = TRUE;
}

void RebuildWindowMenu() {
  if (theGui == nullptr) return;
  QMenu* menu = theGui->menus.Submenu(menu::kWindow);
  if (menu == nullptr) return;
  for (QAction* action : menu->actions()) {
    // The mark tells the items made here from the menu's fixed ones, which stay. actions() returns
    // a copy, so removing while walking it is allowed.
    if (action->property("zotaWindowItem").toBool()) {
      menu->removeAction(action);
      delete action;
    }
  }
  EDocumentManager& docs = theGui->documents;
  if (docs.FirstDocument() == nullptr) return;
  QAction* gap = menu->addSeparator();
  // The separator is marked too, or one more would pile up at each rebuild.
  gap->setProperty("zotaWindowItem", true);
  long n = 0;
  for (EDocument* d = docs.FirstDocument(); d != nullptr; d = d->nextDoc, ++n) {
    const int command = cmd::kWindowFirst + int(n);
    if (command > cmd::kWindowLast) break;
    // A title's "&" is shown, not taken as a mnemonic.
    QString title = QString::fromUtf8(d->GetDisplayTitle().c_str());
    title.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* item = menu->addAction(title);
    item->setProperty("zotaWindowItem", true);
    item->setData(command);
    item->setCheckable(true);
    item->setChecked(d == docs.FrontDocument());
    // Captures the number, not the document, so the item holds no pointer to a document that may
    // close.
    QObject::connect(item, &QAction::triggered, [command] { MenuRespond(command); });
  }
}

}  // namespace zota
