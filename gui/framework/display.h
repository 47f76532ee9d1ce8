// The drawing surface of a view: the widget drawn into, the painter of the redraw in progress
// and the standard display font, with the few primitives the framework's views share: a text
// box in a cell, erasing and scrolling a box, widths and metrics in the standard font, and the
// focus-box and drop-target strokes. EEventHandler binds a zone to its drawing.
#pragma once

#include <QFont>
#include <QRectF>
#include <cstdint>
#include <optional>

#include "base/types.h"
#include "datafiles/cell_format.h"
#include "gui/framework/event_zone.h"

class QPainter;
class QWidget;

namespace zota {

// The colour role of a drawn box.
enum DISPLAYSTATE : int32_t {
  kDisplayNormal = 0,
  kDisplayHeader = 1,
  kDisplayHighlighted = 2,
  kDisplayDistinct = 3,
};

// Metrics of the standard display font: maximum advance, line height (+1) and ascent.
struct FONTSIZEINFO {
  int16_t width = 0;
  int16_t lineHeight = 0;
  int16_t ascent = 0;
};

// The platform half: what is drawn into and with.
class SpecificDisplay {
 public:
  QWidget* view = nullptr;        // the scroll view once realized; the viewport in a redraw
  QPainter* context = nullptr;    // the redraw's painter; null outside a redraw
  mutable std::optional<QFont> font;  // the standard font while in use
};

// Size in points of the standard display font; the preferences change it (GUI thread).
constexpr int kStandardFontSize = 11;
int StandardFontSize();
void SetStandardFontSize(int points);

class EDisplay : public SpecificDisplay, public virtual EFocusBoxHandler, public virtual EDropTargetHandler {
 public:
  EDisplay() = default;
  ~EDisplay() override = default;

  mutable int16_t fontUseCount = 0;
  int16_t clipActive = 0;

  // Moves the part of the box that stays visible by (dx, dy); a move as large as the box
  // redraws it whole. The caller redraws what is newly exposed.
  virtual void ScrollBox(QRectF box, double dx, double dy, void*& token) { ScrollBox(box, dx, dy); }
  virtual void ScrollBox(QRectF box, double dx, double dy);
  // Colours 0x00BBGGRR, the application's roles unless a view has its own.
  virtual uint32_t StdBackgroundColor() const;
  virtual uint32_t StdTextColor() const;
  virtual uint32_t HighlightBackgroundColor() const;
  virtual uint32_t HighlightTextColor() const;
  virtual uint32_t HeaderBackgroundColor() const;
  virtual uint32_t HeaderTextColor() const;
  virtual uint32_t DistinctBackgroundColor() const;
  virtual uint32_t DistinctTextColor() const;
  virtual uint32_t HotSpotColor() const;

  void SetDisplayReference(QWidget* to) { view = to; }
  // The painter of a redraw; its brush becomes the standard background.
  void SetDisplayContext(QPainter* painter);
  // Fills fillBox in the state's background and, unless text is null, draws text in its
  // colour at textBox justified by the format (decimal: the point d digit widths before the
  // right edge), shifted right by offset. The text is not clipped to the box.
  void DrawTextBox(long offset, QRectF textBox, QRectF fillBox, DISPLAYSTATE state,
                   const CELLFORMAT& format, const char* text);
  void EraseBox(QRectF box);
  void FontSizeInfo(FONTSIZEINFO* info) const;
  double StringWidth(const char* text) const;
  // The width of n copies of c; n below 1 is the empty text.
  double FieldWidth(long n, char c) const;
  // Keeps the font built until UnfixFont, so measurements do not make it again each time.
  void FixFont() const;
  void UnfixFont(long) const;
  void FocusBox(QRectF box, LOGICAL);
  void OutlineBox(QRectF box, LOGICAL);
  // The drop-target highlight and the focus box over the content, at the end of OnUpdate.
  void ShowSpecialHighlights();
  void BeginClipRect(QRectF) { clipActive = 1; }
  void EndClipRect() { clipActive = 0; }
  void BeginChanges() const {}

 private:
  void UseFont() const;
  void DoneWithFont() const;
  void Stroke(QRectF box, double red, double green, double blue);
};

// A zone that draws: the redraw entry, and the drawing view bound to it.
class EEventHandler : public virtual EEventZone, public virtual EDisplay {
 public:
  // Called with updateRect set and the painter in context.
  virtual void OnUpdate() {}
  StdDocZone* CreateWorkZone() override;
};

// The standard display font at a size in points.
QFont StandardDisplayFont(int size);
// The height of a line of text in lists and grids drawn in the font.
int DisplayLineHeight(const QFont& font);

}  // namespace zota
