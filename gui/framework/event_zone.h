// An event zone: the part of a window that gets mouse, key, scroll and redraw events and knows
// how far its views are built. Its views are a scroll area (ENSScrollView) whose viewport
// (StdDocZone) turns Qt's events into the zone's operations, in document coordinates: points,
// y growing downwards from the top of the whole document. The focus box and the drop-target
// highlight it draws over its content are kept by two small bases.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cstdint>

#include "base/rect.h"
#include "base/types.h"

class QMainWindow;
class QWidget;

namespace zota {

class ENSScrollView;  // gui/platform/scroll_view.h
class StdDocZone;

// Build phases of a zone's views, a bit set.
using WBUILD = int32_t;
enum : WBUILD {
  kBuildRealized = 1,  // setting it sets mapped too
  kBuildMapped = 2,
  kBuildSized = 4,
  kBuildPrepared = 8,  // FinalPrep done
  kBuildFinished = 16,
};

enum FOCUSVIS : int32_t { kFocusHidden = 0, kFocusShown = 1 };
using FOCUSSTATE = int32_t;

// Pointer actions given to DoMouseActivity.
enum : short {
  kMouseDragged = 0,
  kMouseDown = 1,
  kMouseDownAgain = 2,  // a double (or longer) click
  kMouseUp = 3,
};

// The keyboard focus box: where it was last shown and what changed since.
class EFocusBoxHandler {
 public:
  virtual ~EFocusBoxHandler() = default;

  FOCUSVIS visibility = kFocusHidden;
  FOCUSSTATE enabled = 0;
  int32_t change = 0;  // 0 nothing pending, 1 just shown, 2 moved or changed, -1 hidden
  QRectF box;          // the last box shown

  // The box to show now, and the one shown before; FALSE: none.
  virtual LOGICAL GetFocusBox(QRectF& where) { return FALSE; }
  virtual LOGICAL GetPreviousFocusBox(QRectF& where) { return FALSE; }

  void SetFocusEnabled(FOCUSSTATE state);
  void PostFocusChange() { change = 2; }
  void SetFocusVisibility(FOCUSVIS v) { visibility = v; }
  void HideFocus();
  void ShowFocus();
};

// The drop-target highlight of an internal drag.
class EDropTargetHandler {
 public:
  virtual ~EDropTargetHandler() = default;

  int32_t highlighted = 0;  // 1 while the target is to be drawn
  QRectF target;
};

class EEventZone : public virtual EFocusBoxHandler, public virtual EDropTargetHandler {
 public:
  EEventZone() = default;
  ~EEventZone() override;
  EEventZone(const EEventZone&) = delete;
  EEventZone& operator=(const EEventZone&) = delete;

  // The views; made on the GUI thread, owned by the window.
  QMainWindow* window = nullptr;
  QWidget* contentView = nullptr;      // the window's root view
  ENSScrollView* scrollView = nullptr;  // made by CreateContent
  StdDocZone* drawingView = nullptr;    // made by CreateWorkZone
  WBUILD buildPhase = 0;
  ERECT updateRect;           // being redrawn, set before each OnUpdate
  int32_t updateReason = 0;   // 2 while a platform redraw is in progress
  LOGICAL needsResize = FALSE;  // the frame changed; cleared when the layout loop ends
  int32_t resizeDepth = 0;      // nesting of the layout loop; no redraw while above 0

  // Each adds its build phase unless present; when realized, mapped and sized are all
  // there, FinalPrep runs and the zone is finished.
  virtual void WhenRealized();
  virtual void WhenMapped();
  virtual void WhenSized();
  virtual void FinalPrep();
  // The scroll view inside the content view, holding the drawing view (GUI thread).
  virtual ENSScrollView* CreateContent();
  virtual StdDocZone* CreateWorkZone();
  virtual void CreateChildren() {}
  // kind: kMouseDragged .. kMouseUp; modifiers as key modifiers; where in document points.
  virtual LOGICAL DoMouseActivity(short kind, unsigned long modifiers, EPOINT where) { return FALSE; }
  // The platform scrolled: subclasses read the visible origin into their axes.
  virtual void ReadScrollers() {}
  // A scroll bar part was pressed (1 page up, 2 knob at value, 3 page down, 4 line up,
  // 5 line down); the bar's own move follows unless the zone moves it.
  virtual void DoHScroll(short part, long value) {}
  virtual void DoVScroll(short part, long value) {}
  virtual QPointF ConstrainScroll(QPointF point) { return point; }
  virtual void GiveKeyboardFocus() {}
  // kind 10 for a key press; character a platform key code (key_codes.h).
  virtual LOGICAL DoKeyActivity(short kind, int character, unsigned long modifiers) { return FALSE; }
  virtual void Paint() {}
  virtual LOGICAL NeedsResize() const { return needsResize; }
  virtual void OnLayoutChange() {}
  // The part of the document in view, in document points; empty without a scroll view.
  virtual QRectF CurrentVisibleRect() const;
  virtual void DoResize() { needsResize = FALSE; }
  virtual QSizeF Extent() const;

  // Adds the phase unless one of its bits is set; redraws once realized and finished.
  void SetBuildPhase(WBUILD phase);
  void ForceUpdate();
  void Invalidate();
  void InvalidateBox(ERECT box);
  void StartResize();
  void EndResize();
  // Invalidates the focus box's old and new places as its state asks.
  void CheckFocusSituation(LOGICAL force);
  // The views no longer reach the zone (before they or the zone go).
  void DetachViews();

 private:
  void Redraw();
};

}  // namespace zota
