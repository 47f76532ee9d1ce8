// Dialog windows composed in code: items added row by row (kind, label or size, layout
// modifiers), each placed as it comes, then a button row laid out at the bottom, right-aligned,
// and the dialog's size computed. Item i of the list becomes dialog item i + 1; the buttons
// come first, OK as item 0 (the default button) and Cancel as item 1. Measures are points,
// top-down from the dialog's top-left corner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/rect.h"
#include "base/types.h"
#include "gui/dialogs/dialog.h"

namespace zota {

struct EDLGTEMPITEM {
  // Layout modifiers, a bit set.
  enum MODIFIERS : uint32_t {
    kButtonRow = 1,  // placed by FinishPlacement into the button row
    kWideGap = 2,    // a new row starts 15 points below the last, not 5
    kBeside = 4,     // 5 points right of the last item; the row's items centred vertically
    kAdjoining = 8,  // directly right of the last item
  };

  ERECT rect;    // the item's place; a multi-line item's bottom is top + its line height
  ERECT rect2;   // the same with the full height
  int16_t width = 0;
  int16_t height = 0;
  double lineHeight = 0;  // the full height for list, table and placeholder items
  int16_t kind = 0;
  uint32_t modifiers = 0;
  int16_t infoIndex = -1;  // where the item's extra block starts; -1: none
  std::string label;       // "&" removed; empty for multi-line items
};

class EDialogTemplate {
 public:
  EDialogTemplate();

  ERECT cursor;        // the last placed item; the dialog's size after FinishPlacement
  double rowTop = 15;
  std::vector<EDLGTEMPITEM> items;
  std::vector<int64_t> extraInfo;  // the items' blocks (first word: the block's length)
  int16_t count = 0;
  uint8_t flag = 0;

  // A labelled item; chars > 0 fixes its width in character units. info, when given, is a
  // block of 8-byte words whose first word is its length in words. The new item's index.
  int16_t AddItem(int16_t kind, uint32_t modifiers, int16_t chars, const char* label,
                  const int64_t* info = nullptr);
  // A multi-line item chars units wide and lines lines high.
  int16_t AddItem(int16_t kind, uint32_t modifiers, int16_t chars, int16_t lines,
                  const int64_t* info = nullptr);
  // Re-places the chain of beside items after first (after a width changed).
  void PositionCascade(int16_t first);
  // Lays out the button row and sets the cursor to the dialog's size; the item count.
  int16_t FinishPlacement();

  // The natural width of an item of the kind showing the text (measured in the system font
  // on the GUI thread).
  static double ItemWidth(const char* text, int16_t kind);
  // The height of one line of the kind.
  static double LineHeight(int16_t kind);
  // The dialog's frame once finished: origin (0, 0), size (width, height).
  QRectF Frame() const;

 private:
  void PlaceAt(EDLGTEMPITEM& item, double w, double h, bool multiLine);
  void CentreRow();
  void Append(EDLGTEMPITEM&& item, const int64_t* info);
};

}  // namespace zota
