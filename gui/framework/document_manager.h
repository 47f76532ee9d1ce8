// The documents of the run: the creation order (the Window menu's numbering and the order of
// every broadcast), the window order whose head is the front document, closing children
// before their parents, tiling and cascading, the frame of a new window and the document
// under the pointer. The lists live in the documents and change on the GUI thread only;
// activation asked for from another thread runs there while the caller waits.
#pragma once

#include <QRect>
#include <cstdint>
#include <string>
#include <vector>

#include "base/elist.h"
#include "base/filetype.h"
#include "base/rect.h"
#include "base/types.h"
#include "gui/framework/document.h"

class QWidget;

namespace zota {

// Documents as a list model for list views: title (with "{marker}") and document per entry.
class WindowList : public EList {
 public:
  struct Entry {
    size_t offset;  // of the title in the text
    EDocument* document;
  };
  WindowList();
  // Whether a document belongs in the list; the framework takes all.
  virtual LOGICAL FilterByType(EDocument*) { return TRUE; }

  void Add(EDocument* doc, const std::string& title);
  const std::vector<Entry>& Entries() const { return entries_; }
  const char* Title(size_t i) const { return texts_.data() + entries_[i].offset; }

 private:
  std::vector<Entry> entries_;
  std::vector<char> texts_;  // NUL-terminated titles, one after the other
};

class EDocumentManager {
 public:
  virtual ~EDocumentManager() = default;

  QRectF lastFrame;            // the frame whose live resize ended last
  LOGICAL haveLastFrame = FALSE;
  EDocument* FrontDocument() const { return front_; }
  EDocument* FirstDocument() const { return first_; }
  // Set whenever a document comes or goes; the application's menu refresh clears it.
  LOGICAL docsChanged = FALSE;
  int16_t placements = 0;      // frames handed out by NextDocumentRect

  // The size new documents should have (filled); FALSE: none of its own.
  virtual LOGICAL NaturalDocSize(ERECT& size) { return FALSE; }
  // After every broadcast; the application's adjustments of its own.
  virtual void EndSpecialMessages() {}
  // The application's menus when the first document comes or the last goes.
  virtual void AdjustDocMenus(LOGICAL anyDocument) {}

  long DocumentCount() const;
  // The document at index n of the creation order, or null.
  EDocument* DocumentAt(long n) const;
  // The document whose platform window (or a window inside it) this is, or null.
  EDocument* DocumentOfWindow(const QWidget* window) const;

  // Registration by the document's constructor and destructor.
  void AddDoc(EDocument* doc);
  void RemoveDoc(EDocument* doc);
  // Makes the document the head of the window order, deactivating the old head and
  // activating the new one; nothing when it is the head already.
  // activate FALSE: the caller is the document's own DoActivate.
  void SetActiveDoc(EDocument* doc, LOGICAL activate = TRUE);
  // The front-document change: SetActiveDoc, then the window gets the focus.
  void SelectDocument(EDocument* doc);
  // DoActivate, or OnDeactivation and the window's OnOSDeactivation, on the GUI thread.
  void QueueActivate(EDocument* doc);
  void QueueDeactivate(EDocument* doc);

  // The document after the front one in creation order comes to the front (the first after
  // the last); nothing without a front document.
  void SelectNextDoc();
  // Closes every document whose parent is parent, each one's children first, then parent
  // itself (it comes to the front first). With all, documents kept open are passed by with
  // their children. FALSE as soon as one refuses; those closed before stay closed.
  LOGICAL CloseDescendants(EDocument* parent, LOGICAL all);
  // Arranges every document in the work zone: in columns (groups side by side) or in rows.
  void CalcTile(LOGICAL columns);
  void CalcCascade();
  // The frame for a new window, in work-zone coordinates.
  QRect NextDocumentRect();
  // The frontmost document under the pointer and the pointer's place in its view, or null.
  EDocument* DocumentUnderMouse(EPOINT& where) const;
  // The documents, in creation order, whose file type accept takes (caller owns the list).
  WindowList* GetDocsList(LOGICAL (*accept)(FILEFTYPE)) const;
  // The window frame the user left after a live resize.
  void RememberFrame(QRectF frame);

  // The main screen's work zone (its available geometry).
  static QRect WorkZone();

 private:
  // Documents in window order from the front, then those never linked in it.
  std::vector<EDocument*> InWindowOrder() const;
  void UnlinkFromOrder(EDocument* doc);
  void Place(EDocument* doc, QRect frame);

  EDocument* front_ = nullptr;
  EDocument* first_ = nullptr;
};

// The window arrangement as frames in the work zone, pure arithmetic for the documents in
// window order from the front. width: the remembered frame's width or the zone's.
std::vector<QRect> TileFrames(int n, int width, int height, LOGICAL columns);
// From the back of the window order to the front.
std::vector<QRect> CascadeFrames(int n, int width, int height);
// The Window menu's numbered items 20001 + n, one per document, the front one checked.
void RebuildWindowMenu();

}  // namespace zota
