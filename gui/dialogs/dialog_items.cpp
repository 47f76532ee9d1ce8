// Item access by number: visibility, buttons, focus, texts, combo boxes, pop-ups and
// steppers, and the field readers with their fixed messages. All run on the GUI thread inside
// the dialog's run; an item without a control does nothing and reads as empty, 0 or FALSE.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/series_name_check.h"
#include "base/user_interface.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/stepper.h"

namespace zota {

namespace {

// Copies the text's bytes into exactly len bytes, zero-filled; a cut never splits a character.
void CopyCut(const QByteArray& bytes, char* buffer, long len) {
  // n is the count of bytes kept, and len must be zero or more because it becomes a size_t. When
  // the text is longer than len, the byte just past the cut tells whether a character was split:
  // "aé" is 61 C3 A9, so with len 2 the byte at 2 is a continuation byte, n drops to 1 and the
  // buffer gets 61 00.
  long n = std::min<long>(len, long(bytes.size()));
  while (n > 0 && n < long(bytes.size()) && (static_cast<unsigned char>(bytes.at(qsizetype(n))) & 0xC0) == 0x80) --n;
  std::memcpy(buffer, bytes.constData(), size_t(n));
  std::memset(buffer + n, 0, size_t(len - n));
}

// The pieces of a newline-separated list; every piece counts, a null list is one empty one.
QStringList Pieces(const char* list) {
  // Empty parts are kept by split: "a\nb\n" gives "a", "b" and an empty third piece.
  return QString::fromUtf8(list != nullptr ? list : "").split(QLatin1Char('\n'));
}

// The layout that holds the widget itself, searched from the widget's parent's layout down.
QLayout* HoldingLayout(QLayout* layout, QWidget* view) {
  if (layout == nullptr) return nullptr;
  // indexOf finds only widgets the layout holds directly, so a nested layout has to be searched by
  // the recursion below.
  if (layout->indexOf(view) >= 0) return layout;
  for (int i = 0; i < layout->count(); ++i) {
    // layout() is null for a widget or a spacer, and the null test at the top ends the recursion
    // there. Layouts set on child widgets are not entered.
    if (QLayout* found = HoldingLayout(layout->itemAt(i)->layout(), view)) return found;
  }
  return nullptr;
}

// Whether another widget of the view's row is shown: a grid's row, or a horizontal box.
bool RowHasShownNeighbour(QWidget* view) {
  QWidget* parent = view->parentWidget();
  QLayout* layout = parent != nullptr ? HoldingLayout(parent->layout(), view) : nullptr;
  if (layout == nullptr) return false;
  int row = -1, column = 0, rows = 0, columns = 0;
  auto* grid = qobject_cast<QGridLayout*>(layout);
  if (grid != nullptr) {
    grid->getItemPosition(layout->indexOf(view), &row, &column, &rows, &columns);
  } else {
    auto* box = qobject_cast<QBoxLayout*>(layout);
    // In a vertical box each widget is a row of its own, so there is no neighbour to find.
    if (box == nullptr || (box->direction() != QBoxLayout::LeftToRight && box->direction() != QBoxLayout::RightToLeft)) {
      return false;
    }
  }
  for (int i = 0; i < layout->count(); ++i) {
    QWidget* other = layout->itemAt(i)->widget();
    // Spacers and nested layouts have no widget and don't count. isHidden tells an explicit hide,
    // so the answer is also right before the window is shown, when isVisible would be false for
    // every widget.
    if (other == nullptr || other == view || other->isHidden()) continue;
    if (grid != nullptr) {
      int r = 0, c = 0, rs = 0, cs = 0;
      grid->getItemPosition(i, &r, &c, &rs, &cs);
      // Two items share a row when their row spans overlap. A view in row 2 with span 1 covers
      // 2..2; a neighbour starting at row 1 with span 2 covers 1..2 and counts, while one starting
      // at row 3 is skipped.
      if (r > row + rows - 1 || r + rs - 1 < row) continue;
    }
    return true;
  }
  return false;
}

// Decides which widgets MakeEnabled may enable or disable; a plain container carrying an item
// number is left alone, since disabling it would disable all its children too.
bool IsControl(QWidget* view) {
  return qobject_cast<QAbstractButton*>(view) != nullptr || qobject_cast<QLineEdit*>(view) != nullptr ||
         qobject_cast<QComboBox*>(view) != nullptr || qobject_cast<QLabel*>(view) != nullptr ||
         qobject_cast<QAbstractSpinBox*>(view) != nullptr || qobject_cast<QAbstractSlider*>(view) != nullptr ||
         qobject_cast<EStepper*>(view) != nullptr ||
         // Lists, grids and text views: the dialog's own list and grid items are scroll areas too.
         qobject_cast<QAbstractScrollArea*>(view) != nullptr;
}

}  // namespace

// An item hidden beside shown ones keeps its place, so its row keeps its width and the form
// its size while the item comes and goes (the buttons stay under the pointer); a row hidden
// whole gives its place up, leaving no empty band.
void KeepPlaceIfRowShown(QWidget* view) {
  QWidget* parent = view->parentWidget();
  QLayout* layout = parent != nullptr ? HoldingLayout(parent->layout(), view) : nullptr;
  // Every widget of the row is judged again: one shown or hidden changes its neighbours.
  std::vector<QWidget*> row{view};
  // This gathers the widgets of the whole layout, in a grid those of other rows too.
  // RowHasShownNeighbour then judges each by its own row.
  for (int i = 0; layout != nullptr && i < layout->count(); ++i) {
    if (QWidget* other = layout->itemAt(i)->widget(); other != nullptr && other != view) row.push_back(other);
  }
  for (QWidget* w : row) {
    QSizePolicy policy = w->sizePolicy();
    // With a label and an edit in one row, hiding the edit makes it keep its place. Hiding the
    // label as well gives false for both, so the edit's earlier setting is taken back and the row
    // closes up.
    const bool keep = w->isHidden() && RowHasShownNeighbour(w);
    // Setting a size policy makes the layout work again, so a widget whose setting already fits is
    // skipped.
    if (policy.retainSizeWhenHidden() == keep) continue;
    policy.setRetainSizeWhenHidden(keep);
    w->setSizePolicy(policy);
  }
}

void EDialog::MakeVisible(short item, LOGICAL show) {
  if (QWidget* view = Reference(item)) {
    // The visibility must change first, because KeepPlaceIfRowShown reads it through isHidden.
    view->setVisible(show != FALSE);
    KeepPlaceIfRowShown(view);
  }
  // The request is recorded even when the item has no control; the range test keeps numbers
  // outside 1 .. itemCount out of itemInfo.
  if (item >= 1 && item <= itemCount) itemInfo[size_t(item)].visible = show;
}

void EDialog::MakeEnabled(short item, LOGICAL enable) {
  QWidget* view = Reference(item);
  // For a widget that IsControl refuses, only the flag in itemInfo changes.
  if (view != nullptr && IsControl(view)) view->setEnabled(enable != FALSE);
  if (item >= 1 && item <= itemCount) itemInfo[size_t(item)].enabled = enable;
}

void EDialog::ButtonSet(short item, LOGICAL on) {
  if (auto* button = qobject_cast<QAbstractButton*>(Reference(item))) {
    // setChecked has no effect on a button that isn't checkable, so this comes first. It also
    // turns a plain push button into one that stays down.
    button->setCheckable(true);
    button->setChecked(on != FALSE);
  }
}

int16_t EDialog::ButtonRead(short item) const {
  auto* button = qobject_cast<QAbstractButton*>(Reference(item));
  return button != nullptr && button->isChecked() ? 1 : 0;
}

void EDialog::RadioButtonSet(short first, short count, short which) {
  // With first 5, count 3 and which 1, item 5 is set off, 6 on and 7 off.
  for (short k = 0; k < count; ++k) ButtonSet(short(first + k), k == which ? TRUE : FALSE);
}

void EDialog::SetFocus(short item) {
  // focusItem follows the request even when the item has no control or already has the focus.
  focusItem = item;
  QWidget* view = Reference(item);
  if (view != nullptr && !view->hasFocus()) view->setFocus(Qt::OtherFocusReason);
}

void EDialog::SelectItemText(short item, long first, long last) {
  QWidget* view = Reference(item);
  QLineEdit* edit = qobject_cast<QLineEdit*>(view);
  if (edit == nullptr) {
    // lineEdit is null for a combo box that isn't editable, so nothing is selected there.
    if (auto* combo = qobject_cast<QComboBox*>(view)) edit = combo->lineEdit();
  }
  if (edit == nullptr) return;
  const long size = edit->text().size();
  const long from = std::clamp(first, 0L, size);
  // last is inclusive, hence the + 1: in a text of 10 characters, 2 .. 4 gives from 2 and to 5,
  // three characters, and 0 .. 32767 is cut to all 10. The lower limit from makes a last before
  // first an empty selection, never a negative length.
  const long to = std::clamp(last + 1, from, size);
  edit->setSelection(int(from), int(to - from));
}

void EDialog::SetText(short item, const char* text, long len) {
  QWidget* view = Reference(item);
  if (view == nullptr) return;
  QString shown = QString::fromUtf8(text != nullptr ? text : "");
  // The cut is made after decoding, so len counts QString's UTF-16 units and not the bytes of
  // text.
  if (len > 0) shown = shown.left(qsizetype(len));
  if (auto* button = qobject_cast<QAbstractButton*>(view)) {
    button->setText(shown);
  } else if (auto* label = qobject_cast<QLabel*>(view)) {
    label->setText(shown);
  } else if (auto* edit = qobject_cast<QLineEdit*>(view)) {
    edit->setText(shown);
  } else if (auto* combo = qobject_cast<QComboBox*>(view)) {
    if (combo->isEditable()) {
      combo->setEditText(shown);
    } else {
      // Without an editable field setCurrentText can only choose an existing entry; a text that
      // matches none leaves the selection as it was. ComboBoxSet behaves the same way.
      combo->setCurrentText(shown);
    }
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(view)) {
    plain->setPlainText(shown);
  } else if (auto* rich = qobject_cast<QTextEdit*>(view)) {
    rich->setPlainText(shown);
  }
}

void EDialog::SetTextFormatted(short item, const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring call below uses up args, so the writing call needs its own copy.
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // One byte more than measured holds the terminating zero; a negative size from a failed format
  // still gives a buffer of one byte.
  std::vector<char> text(size_t(std::max(size, 0)) + 1);
  std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  SetText(item, text.data());
}

std::string EDialog::GetText(short item) const {
  QWidget* view = Reference(item);
  QString text;
  // qobject_cast of a null view gives null, so a missing item passes through every test and reads
  // as an empty string.
  if (auto* combo = qobject_cast<QComboBox*>(view)) {
    text = combo->currentText();
  } else if (auto* edit = qobject_cast<QLineEdit*>(view)) {
    text = edit->text();
  } else if (auto* button = qobject_cast<QAbstractButton*>(view)) {
    text = button->text();
  } else if (auto* label = qobject_cast<QLabel*>(view)) {
    text = label->text();
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(view)) {
    text = plain->toPlainText();
  } else if (auto* rich = qobject_cast<QTextEdit*>(view)) {
    text = rich->toPlainText();
  }
  return text.toStdString();
}

void EDialog::GetText(short item, char* buffer, long len, LOGICAL terminate) const {
  if (Reference(item) == nullptr) {
    if (len > 0 || terminate) buffer[0] = '\0';
    return;
  }
  const std::string text = GetText(item);
  // Here len doesn't include the terminating zero, unlike in ComboBoxRead: "AB" with len 4 and
  // terminate writes A, B and three zeros, five bytes in all.
  CopyCut(QByteArray::fromStdString(text), buffer, len);
  if (terminate) buffer[len] = '\0';
}

void EDialog::ComboBoxFill(short item, LOGICAL (*next)(unsigned, void*, char*), void* data) {
  auto* combo = qobject_cast<QComboBox*>(Reference(item));
  if (combo == nullptr || next == nullptr) return;
  char text[512];
  for (unsigned i = 0;; ++i) {
    // Emptied before each call, so a callback that answers TRUE without writing adds an empty
    // entry and not the previous text again.
    text[0] = '\0';
    if (!next(i, data, text)) break;
    // Forces an end inside the buffer even if the callback filled all of it, so an entry has at
    // most 511 bytes.
    text[sizeof text - 1] = '\0';
    combo->addItem(QString::fromUtf8(text));
  }
}

void EDialog::ComboBoxAddStrings(short item, const char* list) {
  if (auto* combo = qobject_cast<QComboBox*>(Reference(item))) combo->addItems(Pieces(list));
}

void EDialog::ComboBoxSet(short item, const char* text) {
  auto* combo = qobject_cast<QComboBox*>(Reference(item));
  if (combo == nullptr) return;
  const QString shown = QString::fromUtf8(text != nullptr ? text : "");
  if (combo->isEditable()) {
    combo->setEditText(shown);
  } else {
    combo->setCurrentText(shown);
  }
}

void EDialog::ComboBoxRead(short item, char* buffer, short len) const {
  // Below one byte there is no room for the terminating zero, and len - 1 would turn negative in
  // CopyCut.
  if (len <= 0) return;
  auto* combo = qobject_cast<QComboBox*>(Reference(item));
  const QByteArray text = combo != nullptr ? combo->currentText().toUtf8() : QByteArray();
  // The terminating zero counts in len.
  CopyCut(text, buffer, len - 1);
  buffer[len - 1] = '\0';
}

void EDialog::PopupBoxSetup(short item) {
  // Filling and adding strings only append, so the old entries are removed here first.
  PopupBoxClear(item);
  if (item >= 1 && item <= itemCount) itemInfo[size_t(item)].kind = kItemPopup;
}

void EDialog::PopupBoxClear(short item) {
  if (auto* combo = qobject_cast<QComboBox*>(Reference(item))) combo->clear();
}

void EDialog::PopupBoxFill(short item, LOGICAL (*next)(unsigned, void*, char*), void* data) {
  ComboBoxFill(item, next, data);
}

void EDialog::PopupBoxAddStrings(short item, const char* list) { ComboBoxAddStrings(item, list); }

void EDialog::PopupBoxSet(short item, short index) {
  if (auto* combo = qobject_cast<QComboBox*>(Reference(item))) combo->setCurrentIndex(index);
}

int16_t EDialog::PopupBoxRead(short item) const {
  auto* combo = qobject_cast<QComboBox*>(Reference(item));
  // -1 stands both for a pop-up with nothing selected and for an item that isn't a combo box.
  return combo != nullptr ? int16_t(combo->currentIndex()) : int16_t(-1);
}

int16_t EDialog::PopupBoxCount(short item) const {
  auto* combo = qobject_cast<QComboBox*>(Reference(item));
  return combo != nullptr ? int16_t(combo->count()) : int16_t(0);
}

void EDialog::SpinButtonSetup(short item) {
  if (auto* stepper = qobject_cast<EStepper*>(Reference(item))) stepper->Setup(-1, 1, 2, false);
}

int16_t EDialog::SpinButtonRead(short item) const {
  auto* stepper = qobject_cast<EStepper*>(Reference(item));
  return stepper != nullptr ? int16_t(stepper->value()) : int16_t(0);
}

short EDialog::SpinButtonAdjust(short, short field, short delta, long min, long max, long empty) {
  double x = 0;
  // No bounds are passed on, so a number outside min .. max brings no message and is pulled into
  // the range below.
  const int16_t read = FieldValue(field, &x, kNoValueBound, kNoValueBound, FALSE);
  // A malformed entry has been reported; it stays as typed.
  if (read == kFieldWrong) return 0;
  long value = empty;
  short result = 0;
  if (read != kFieldEmpty) {
    // The fraction is dropped before the step: 2.7 with delta 1 gives 3. With 9 in the field,
    // delta 2 and max 10, the value 11 is held at 10 and the result is 1; delta 1 reaches 10
    // exactly and the result is 0.
    value = long(x) + delta;
    if (min != kNoDateBound && value < min) {
      value = min;
      result = -1;
    } else if (max != kNoDateBound && value > max) {
      value = max;
      result = 1;
    }
  }
  // For an empty field this writes empty as given, with neither delta nor the bounds applied.
  SetTextFormatted(field, "%ld", value);
  return result;
}

int16_t EDialog::FieldFails(short item, const char* message) {
  ShowAlert(message);
  // The whole entry is selected so that typing replaces it. The result is constant so that a
  // reader can report and return in one statement.
  SelectItemText(item, 0, 32767);
  SetFocus(item);
  return kFieldWrong;
}

namespace {

// The number syntax of the field readers: optional blanks, an optional sign, digits with at
// most one point, optional blanks; no exponent.
bool IsPlainNumber(const std::string& text) {
  enum { kNothing, kSign, kDigits, kPoint, kTrailing } state = kNothing;
  for (const char c : text) {
    if (c == '+' || c == '-') {
      // A sign is taken only before any digit or point, so "1-2" fails.
      if (state != kNothing) return false;
      state = kSign;
    } else if (c >= '0' && c <= '9') {
      if (state == kTrailing) return false;
      // Digits after the point leave the state at kPoint, which is how a second point is noticed.
      // "12.5 " goes through kDigits, kPoint and kTrailing and passes; "1 2" fails on the digit
      // after the blank.
      if (state != kPoint) state = kDigits;
    } else if (c == '.') {
      if (state == kPoint || state == kTrailing) return false;
      state = kPoint;
    } else if (c == ' ') {
      if (state == kSign) return false;
      if (state == kDigits || state == kPoint) state = kTrailing;
    } else {
      return false;
    }
  }
  return true;
}

// Only spaces count as blank. An empty text also gives npos and so is blank.
bool IsBlankText(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

int16_t EDialog::FieldValue(short item, double* value, double min, double max, LOGICAL required) {
  const std::string text = GetText(item);
  // A field holding only blanks is as empty as one holding nothing.
  if (IsBlankText(text)) {
    if (!required) {
      *value = 0;
      return kFieldEmpty;
    }
    return FieldFails(item, "Value must be provided");
  }
  // Checked before the conversion because strtod alone would also take exponents and stop silently
  // at the first character it can't read.
  if (!IsPlainNumber(text)) return FieldFails(item, "Ill-Formatted Number");
  *value = std::strtod(text.c_str(), nullptr);
  // The bounds are inclusive. The number is already stored at this point, so value changes even
  // when a bound fails, whereas an ill-formatted entry leaves it untouched.
  if (min != kNoValueBound && *value < min) return FieldFails(item, "Value is too Small");
  if (max != kNoValueBound && *value > max) return FieldFails(item, "Value is too Large");
  return kFieldValid;
}

int16_t EDialog::FieldName(short item, std::string& name, LOGICAL required) {
  const std::string text = GetText(item);
  std::vector<char> out(text.size() + 1);
  const short check = ZOTAVNAME::Check(text.c_str(), out.data());
  switch (check) {
    case 1:
      // An empty name clears the caller's string even when a name is required; the three character
      // errors below leave it as it was.
      name.clear();
      if (required) return FieldFails(item, "Name must be provided");
      return kFieldEmpty;
    case -21: return FieldFails(item, "Blank within Name");
    case -22: return FieldFails(item, "Start Name with Letter, % or _");
    case -23: return FieldFails(item, "Only Letters, Digits, %, _ and $ Allowed in Name");
    default:
      name = out.data();
      return int16_t(check);
  }
}

int16_t EDialog::FieldDate(short item, const DATEINFO* calendar, int min, int max, int* entry,
                           LOGICAL required) {
  const std::string text = GetText(item);
  YMDINFO date;
  long part = 0;
  const int parsed = calendar->DateStringParse(text.c_str(), &date, &part);
  // The parser's -1 is accepted as an empty entry only when the field isn't required; otherwise it
  // ends as "Illegal Date" like every result but 1.
  if (parsed == -1 && !required) {
    *entry = kNoDateBound;
    return kFieldEmpty;
  }
  if (parsed != 1) return FieldFails(item, "Illegal Date");
  // A second number is a period: a date of the calendar. A single one is the entry itself.
  const int value = date.period != 0 ? calendar->DateToEntry(date) : int(date.dayNumber);
  // entry is written only after both bounds pass, so a failed reading leaves the caller's value
  // unchanged.
  if (min != kNoDateBound && value < min) return FieldFails(item, "Date Too Small");
  if (max != kNoDateBound && value > max) return FieldFails(item, "Date Too Large");
  *entry = value;
  return kFieldValid;
}

int16_t EDialog::DateSpinButton(short, short field, short delta, const DATEINFO* calendar, int min, int max,
                                int empty) {
  const std::string text = GetText(field);
  // A blank field starts from empty and is then stepped as well, unlike in SpinButtonAdjust: empty
  // 100 with delta 1 shows entry 101, passed on as a date.
  long entry = empty;
  LOGICAL asDate = TRUE;
  if (!IsBlankText(text)) {
    YMDINFO date;
    long part = 0;
    if (calendar->DateStringParse(text.c_str(), &date, &part) != 1) {
      FieldFails(field, "Bad Date Field");
      return 0;
    }
    if (date.period != 0) {
      entry = calendar->DateToEntry(date);
    } else {
      entry = date.dayNumber;
      // Remembers that a single number was typed, so that dateField is told which form to write
      // back.
      asDate = FALSE;
    }
  }
  entry += delta;
  // An entry past a bound is held there without a message, and the result stays 1, so the caller
  // can't tell a held step from a full one.
  if (min != kNoDateBound && entry < min) {
    entry = min;
  } else if (max != kNoDateBound && entry > max) {
    entry = max;
  }
  char shown[80];
  // dateField is given no buffer size, so whatever it writes must fit in the 80 bytes; the pointer
  // it returns is what gets shown.
  SetText(field, calendar->dateField(entry, shown, asDate));
  return 1;
}

}  // namespace zota
