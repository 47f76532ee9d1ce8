// Placement of template items: sizes by kind, rows, beside and adjoining items, row
// centring, and the button row that finishes the dialog.
#include "gui/dialogs/dialog_template.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "gui/dialogs/stepper.h"
#include "gui/framework/display.h"
#include "gui/framework/main_thread.h"

namespace zota {

namespace {

// Each AddItem measures its item, lets PlaceAt give it a rectangle from the cursor and hands it to
// Append, which stores it and centres the row again after a beside item. The cursor holds the last
// placed item's rectangle, rowTop the top of the current row. FinishPlacement takes the first
// entries of the list for the buttons, so these must be added before the others. It runs last,
// since it turns the cursor into the dialog's size, which Frame reads.
constexpr double kMargin = 15;
constexpr double kRowGap = 5;
constexpr double kWideRowGap = 15;
constexpr double kBesideGap = 5;
constexpr double kButtonHeight = 32;
constexpr double kButtonGap = 15;
constexpr double kMinButtonRowWidth = 60;

bool Has(const EDLGTEMPITEM& item, uint32_t modifier) { return (item.modifiers & modifier) != 0; }

bool IsScrolled(int16_t kind) { return kind == kItemList || kind == kItemTable || kind == kItemPlaceholder; }

// The unit is a zero's width plus the 5 points ItemWidth adds to plain text: with a zero 8 wide,
// 10 characters make 130, not 80.
double CharacterUnit() { return EDialogTemplate::ItemWidth("0", kItemStatic); }

// The height of a row of a dialog's list, as the list measures it from its font.
double ListRowHeight() {
  return OnMainThread([] { return double(DisplayLineHeight(StandardDisplayFont(StandardFontSize()))); });
}

}  // namespace

// A bottom of 0 tells PlaceAt that nothing is placed yet, so the first item starts at (15, 15)
// whatever its gap modifiers.
EDialogTemplate::EDialogTemplate() { cursor = ERECT{kMargin, kMargin, 0, 0}; }

double EDialogTemplate::LineHeight(int16_t kind) {
  switch (kind) {
    case kItemCheckBox:
    case kItemRadio: return 18;
    case kItemStatic: return 17;
    case kItemEdit:
    case kItemStepper: return 22;
    case kItemCombo:
    case kItemPopup: return 24;
    // A list is as many of its own rows high as asked, drawn in the lists' font: no half row.
    case kItemList: return ListRowHeight();
    case kItemTable:
    case kItemPlaceholder: return 16;
    default: return 32;
  }
}

double EDialogTemplate::ItemWidth(const char* text, int16_t kind) {
  return OnMainThread([text, kind] {
    const double width = text != nullptr ? QFontMetricsF(QApplication::font()).horizontalAdvance(QString::fromUtf8(text)) : 0;
    QStyle* style = QApplication::style();
    switch (kind) {
      case kItemButton: return std::max(width + 20, 96.0);
      case kItemCheckBox:
        return width + style->pixelMetric(QStyle::PM_IndicatorWidth) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 5;
      case kItemRadio:
        return width + style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) + 5;
      case kItemStepper: return width + EStepper().sizeHint().width();
      default: return width + 5;
    }
  });
}

// After an item ending at 32, a new row starts at 37, or at 47 with the wide gap. Adjoining is
// tested before beside, so an item with both gets no gap.
void EDialogTemplate::PlaceAt(EDLGTEMPITEM& item, double w, double h, bool multiLine) {
  double top = cursor.top, left = cursor.left;
  if (!Has(item, EDLGTEMPITEM::kButtonRow) && cursor.bottom > 0) {
    if (Has(item, EDLGTEMPITEM::kAdjoining)) {
      top = cursor.top;
      left = cursor.right;
    } else if (Has(item, EDLGTEMPITEM::kBeside)) {
      top = cursor.top;
      left = cursor.right + kBesideGap;
    } else {
      top = cursor.bottom + (Has(item, EDLGTEMPITEM::kWideGap) ? kWideRowGap : kRowGap);
      left = kMargin;
      rowTop = top;
    }
  }
  item.rect2 = ERECT{top, left, top + h, left + w};
  item.rect = item.rect2;
  if (multiLine) {
    item.rect.bottom = top + item.lineHeight;
    cursor = item.rect;
  } else if (!Has(item, EDLGTEMPITEM::kButtonRow)) {
    cursor = item.rect;
  }
}

void EDialogTemplate::Append(EDLGTEMPITEM&& item, const int64_t* info) {
  item.infoIndex = -1;
  // The length word counts itself: a block of 4 words added when 3 are stored gets index 3 and
  // fills words 3 to 6. A length of 0 or less stores nothing.
  if (info != nullptr && info[0] > 0) {
    item.infoIndex = int16_t(extraInfo.size());
    extraInfo.insert(extraInfo.end(), info, info + info[0]);
  }
  items.push_back(std::move(item));
  if (Has(items.back(), EDLGTEMPITEM::kBeside)) CentreRow();
  ++count;
}

// Works the row out afresh from rowTop, so repeating it for each beside item adds up no shifts.
// With rowTop 15, a static text (17) and an edit field (22) give a tallest of 22: the text moves
// to 17.5, the field stays at 15.
void EDialogTemplate::CentreRow() {
  size_t first = items.size() - 1;
  while (first > 0 && Has(items[first], EDLGTEMPITEM::kBeside)) --first;
  double tallest = 0;
  for (size_t i = first; i < items.size(); ++i) tallest = std::max(tallest, items[i].lineHeight);
  for (size_t i = first; i < items.size(); ++i) {
    EDLGTEMPITEM& item = items[i];
    item.rect.top = rowTop + (tallest - item.lineHeight) * 0.5;
    item.rect.bottom = item.rect.top + item.lineHeight;
    item.rect2.top = item.rect.top;
    item.rect2.bottom = item.rect.top + item.height;
  }
  // Only the bottom changes: the next beside item still starts from the row's top, and the next
  // row clears the tallest item even after a lower one.
  cursor.bottom = rowTop + tallest;
}

int16_t EDialogTemplate::AddItem(int16_t kind, uint32_t modifiers, int16_t chars, const char* label,
                                 const int64_t* info) {
  EDLGTEMPITEM item;
  item.kind = kind;
  item.modifiers = modifiers;
  for (const char* c = label != nullptr ? label : ""; *c != '\0'; ++c) {
    if (*c != '&') item.label += *c;
  }
  item.lineHeight = LineHeight(kind);
  item.height = int16_t(item.lineHeight);
  item.width = int16_t(chars > 0 ? std::trunc(CharacterUnit() * chars) : std::trunc(ItemWidth(item.label.c_str(), kind)));
  PlaceAt(item, item.width, item.height, false);
  const int16_t index = count;
  Append(std::move(item), info);
  return index;
}

int16_t EDialogTemplate::AddItem(int16_t kind, uint32_t modifiers, int16_t chars, int16_t lines,
                                 const int64_t* info) {
  EDLGTEMPITEM item;
  item.kind = kind;
  item.modifiers = modifiers;
  const double line = LineHeight(kind);
  item.height = int16_t(std::trunc(lines * line + (kind == kItemTable ? 16 : 0)));
  item.width = int16_t(std::trunc(CharacterUnit() * chars + (IsScrolled(kind) ? 16 : 0)));
  // With the full height as line height, the row below a list or table starts under all of it, and
  // CentreRow counts it whole.
  item.lineHeight = IsScrolled(kind) ? item.height : line;
  PlaceAt(item, item.width, item.height, true);
  const int16_t index = count;
  Append(std::move(item), info);
  return index;
}

// Moves items sideways only, each from the right edge of the one before, so the first item's rect2
// must already hold its new width. It ends at the first item without kBeside, or at the list's
// end.
void EDialogTemplate::PositionCascade(int16_t first) {
  const size_t next = size_t(first) + 1;
  if (first < 0 || next >= items.size() || !Has(items[next], EDLGTEMPITEM::kBeside)) return;
  EDLGTEMPITEM& item = items[next];
  item.rect2.left = items[size_t(first)].rect2.right + kBesideGap;
  item.rect2.right = item.rect2.left + item.width;
  item.rect.left = item.rect2.left;
  item.rect.right = item.rect2.right;
  PositionCascade(int16_t(next));
}

int16_t EDialogTemplate::FinishPlacement() {
  size_t buttons = 0;
  double widest = kMinButtonRowWidth;
  for (const EDLGTEMPITEM& item : items) {
    if (!Has(item, EDLGTEMPITEM::kButtonRow)) continue;
    ++buttons;
    widest = std::max(widest, double(item.width));
  }
  // Two buttons 96 wide need 2 * 96 + 30 + 15 = 237, the least value the right edge can take.
  const double rowLength = double(buttons) * widest + 2 * kMargin + kButtonGap * (double(buttons) - 1);
  double buttonTop = kMargin, right = rowLength;
  if (items.size() > buttons) {
    double bottom = 0;
    for (size_t i = buttons; i < items.size(); ++i) {
      bottom = std::max(bottom, items[i].rect.bottom);
      right = std::max(right, items[i].rect.right);
    }
    buttonTop = bottom + kMargin;
  }
  // Right to left: the last button ends at the right edge, the first sits leftmost.
  double end = right;
  // Each button takes the widest one's width: with a right edge of 300, two of 96 span 204 to 300
  // and 93 to 189.
  for (size_t k = buttons; k-- > 0;) {
    EDLGTEMPITEM& button = items[k];
    button.rect = ERECT{buttonTop, end - widest, buttonTop + kButtonHeight, end};
    button.rect2 = button.rect;
    end -= widest + kButtonGap;
  }
  // From here the cursor is a size, no longer a place to add items from.
  cursor = ERECT{0, 0, buttonTop + kButtonHeight + kMargin, right + kMargin};
  return count;
}

QRectF EDialogTemplate::Frame() const {
  return QRectF(cursor.left, cursor.top, cursor.right - cursor.left, cursor.bottom - cursor.top);
}

}  // namespace zota
