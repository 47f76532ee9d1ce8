// The two scroll axes of a view: positions in the view's own units (rows, columns, lines or
// points), the range the first visible unit may take, page and step, the conversion to points
// and the focus item moved by keys. A window is both axes at once; the horizontal and the
// vertical one each keep their own fields (HViewScroll::anchor, VViewScroll::anchor).
#pragma once

#include <QRectF>
#include <cstdint>

#include "base/rect.h"
#include "base/types.h"
#include "gui/framework/display.h"
#include "gui/framework/event_zone.h"

namespace zota {

using SCROLLCOORD = int64_t;

// Where SetFocusItem puts a focus item that is off the page.
enum SCREENPOSITION : int32_t {
  kScreenTop = 0,      // at the top of the page
  kScreenContext = 1,  // one unit of context before it
  kScreenKeep = 2,     // at the old focus item's distance from the top (else as 1)
  kScreenStay = 3,     // not scrolled
};

// Scroll bar parts as the axes and zones take them.
enum : short {
  kPartPageUp = 1,
  kPartKnob = 2,
  kPartPageDown = 3,
  kPartLineUp = 4,
  kPartLineDown = 5,
};

// The platform side of an axis.
struct SCROLLID {
  ENSScrollView* view = nullptr;
  int32_t axis = 1;  // 0 horizontal, 1 vertical
};

class EScrollObject {
 public:
  virtual ~EScrollObject() = default;

  SCROLLCOORD minimum = 0;  // first unit
  SCROLLCOORD maximum = 0;  // largest anchor: where the last page starts
  SCROLLCOORD last = 0;     // last unit
  SCROLLCOORD anchor = 0;   // first visible unit
  SCROLLCOORD step = 1;
  SCROLLCOORD page = 0;
  SCROLLID id;

  virtual void SetInitialRange(SCROLLCOORD max, SCROLLCOORD min);
  virtual SCROLLCOORD PageSizeUp(SCROLLCOORD at) { return page; }
  virtual SCROLLCOORD PageSizeDown(SCROLLCOORD at) { return page; }
  virtual void SetAnchor(SCROLLCOORD n) { anchor = n; }
  virtual void MoveScrollTo(SCROLLCOORD n) { SetAnchor(n); }
  // A scroll bar part (kPart..., anything else: the minimum); TRUE when the anchor moved.
  virtual LOGICAL HandleControlMouse(short part, long value);

  void SetPagesize(SCROLLCOORD n);
  void FixMaximumRange();
  void SetMaximumVirtual(SCROLLCOORD v);
  void SetMinimumVirtual(SCROLLCOORD v);
  void ScrollUp() { MoveScrollTo(anchor - step); }
  void ScrollDown() { MoveScrollTo(anchor + step); }
  void ScrollPageUp() { MoveScrollTo(anchor - PageSizeUp(anchor)); }
  void ScrollPageDown() { MoveScrollTo(anchor + PageSizeDown(anchor)); }
  void ScrollTo(SCROLLCOORD n) { MoveScrollTo(n); }
  long ActualToVirtual(long n) const { return n; }

 private:
  void MaximumFromEnd(SCROLLCOORD end);
};

class EFocusObject : public EScrollObject, public virtual EFocusBoxHandler {
 public:
  SCROLLCOORD focus = 0;
  SCROLLCOORD previousFocus = 0;
  LOGICAL focusSpare = FALSE;

  void SetInitialRange(SCROLLCOORD max, SCROLLCOORD min) override;
  virtual void SetFocusItem(SCROLLCOORD item, SCREENPOSITION where);

  void FixFocus();
  void MoveUp() { SetFocusItem(focus - 1, kScreenKeep); }
  void MoveDown() { SetFocusItem(focus + 1, kScreenKeep); }
  void MovePageTo(SCROLLCOORD n) { SetFocusItem(n, kScreenContext); }
  // Arrows, pages, Home and End move the focus (platform key codes); TRUE for those keys,
  // FALSE for Enter, Return, Escape, Space and the rest.
  LOGICAL KeystrokeMovement(int key, unsigned long modifiers);
};

class EViewScroll : public EFocusObject, public virtual EDisplay, public virtual EEventZone {
 public:
  ERECT viewRect;        // the part of the view that scrolls on this axis, in points
  double scale = 1.0;    // points per unit
  double fixedSize = 0;  // points of the fixed strip (header) on this axis
  ERECT docRect;         // the whole document in points

  void MoveScrollTo(SCROLLCOORD n) override;
  virtual void SetRect(ERECT r) { viewRect = r; }
  virtual void InvalidateAll(LOGICAL) { InvalidateBox(viewRect); }
  virtual SCROLLCOORD GetDrawBase() { return anchor; }
  virtual void ScrollRect(ERECT r, double by) {}
  virtual double Position(SCROLLCOORD n) { return double(n) * scale; }
  virtual double Delta(SCROLLCOORD n) { return double(n / step) * scale; }
  virtual double IDelta(SCROLLCOORD points) { return double(points) / scale * double(step); }
  virtual double DeltaX(SCROLLCOORD a, SCROLLCOORD b) { return Delta(b - a); }
  virtual double RequiredRange(SCROLLCOORD first, SCROLLCOORD lastUnit);
  virtual void MoveScroll(SCROLLCOORD from, SCROLLCOORD to) {}

  // Sizes the document along this axis and the bar's page from the view.
  void UpdateControl();
};

class HViewScroll : public EViewScroll {
 public:
  HViewScroll() { id.axis = 0; }
  void SetView(ENSScrollView* scroll);
  void SetRect(ERECT r) override;
  void ScrollRect(ERECT r, double by) override;
  void MoveScroll(SCROLLCOORD from, SCROLLCOORD to) override;
};

class VViewScroll : public EViewScroll {
 public:
  VViewScroll() { id.axis = 1; }
  void SetView(ENSScrollView* scroll);
  void SetRect(ERECT r) override;
  void ScrollRect(ERECT r, double by) override;
  void MoveScroll(SCROLLCOORD from, SCROLLCOORD to) override;
};

// The rectangle of an ERECT.
inline QRectF BoxOf(ERECT r) { return QRectF(r.left, r.top, r.right - r.left, r.bottom - r.top); }

}  // namespace zota
