// In-place editing of grid cells: the line editor's placement, the commit and its check, the
// keys shared between the editor and the grid.
#include "gui/views/grids/table_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <limits>

#include "base/user_interface.h"
#include "gui/framework/key_codes.h"
#include "gui/framework/menus.h"
#include "gui/platform/scroll_view.h"

namespace zota {

TextBox::TextBox(QWidget* parent, ETableEdit* editor) : QLineEdit(parent), itsEditor(editor) {
  setFrame(true);
  setProperty(kCellEditorProperty, true);
  // The entry is kept whole, however long.
  setMaxLength(std::numeric_limits<int>::max());
  // Qt sends textEdited for the user's changes and not for setText, so filling the box in
  // StartFieldEdit does not mark the entry as modified.
  QObject::connect(this, &QLineEdit::textEdited, this, [this] {
    modified = true;
    // Once the user edits the text, the arrows move within it.
    if (itsEditor != nullptr) itsEditor->navigation = FALSE;
  });
}

// With its modifiers: Shift with an arrow extends the grid's selection from the field too.
void TextBox::PassThroughKey(int key, unsigned long modifiers) {
  // The move runs through ChangeFocus to OnFocusChange, which commits the entry first. If the
  // entry is refused, the focus and the box stay on the cell. itsEditor must not be null here;
  // keyPressEvent has checked it.
  itsEditor->HandleKeystroke2D(10, key, modifiers);
  itsEditor->CheckFocusSituation(FALSE);
}

// Enter and Escape are used up only when the editor takes them, which needs a changed entry.
// Otherwise, like any key that breaks out of the switch, they reach QLineEdit as ordinary input.
void TextBox::keyPressEvent(QKeyEvent* event) {
  if (itsEditor == nullptr) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const int key = PlatformKeyCode(*event);
  switch (MovementOfKey(key)) {
    case kMoveEnter:
      if (itsEditor->OnSpecialEnterKey()) return;
      break;
    case kMoveEscape:
      if (itsEditor->OnSpecialEscapeKey()) return;
      break;
    case kMoveUp:
    case kMoveDown:
    case kMovePageUp:
    case kMovePageDown: PassThroughKey(key, PlatformModifiers(event->modifiers())); return;
    case kMoveLeft:
    case kMoveRight:
    case kMoveHome:
    case kMoveEnd:
    case kMoveSpace:
      // Until the user edits the text, these move between cells, as they do from the grid.
      if (itsEditor->navigation) {
        PassThroughKey(key, PlatformModifiers(event->modifiers()));
        return;
      }
      break;
    default: break;
  }
  QLineEdit::keyPressEvent(event);
}

// Qt offers a key as ShortcutOverride before it tries the shortcuts, and a widget that accepts the
// event keeps the key for itself. QLineEdit would accept its own editing keys, such as Ctrl+C, so
// the event is ignored before it gets there.
bool TextBox::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && itsEditor != nullptr &&
      (static_cast<QKeyEvent*>(event)->modifiers() & Qt::ControlModifier) != 0) {
    event->ignore();
    return false;
  }
  return QLineEdit::event(event);
}

ETableEdit::~ETableEdit() {
  if (editBox != nullptr) BringDownEditField();
  // The box is a child of drawingView and can outlive the grid. Its key handler and the Done
  // button's handler test this link, so clearing it stops them from calling into a destroyed
  // editor.
  if (TextBox* box = Box()) box->itsEditor = nullptr;
}

// The cast relies on CreateChildren, which stores a TextBox in editBox.
TextBox* ETableEdit::Box() const { return static_cast<TextBox*>(editBox.data()); }

std::string ETableEdit::EntryText() const {
  return editBox == nullptr ? std::string() : editBox->text().toStdString();
}

void ETableEdit::FinalPrep() {
  ETable::FinalPrep();
  fieldWidth = FieldWidth(20, '0');
  buttonSpacing = 2 * lineHeight;
}

void ETableEdit::SpecialSetup() {
  if (!disabled) CreateChildren();
}

// The field sits directly on top of the table. With a lineHeight of 16 and fieldHeight 0 it is 24
// high and starts at AboveTable() - 24.
void ETableEdit::EditFieldBox(QRectF& box) const {
  const double height = fieldHeight > 0 ? fieldHeight : 1.5 * lineHeight;
  box = QRectF(10, AboveTable() - height, fieldWidth, height);
}

// The button is 32 high and centred in the buttonSpacing band above the table, hence the 16. Its
// left edge leaves a gap of 15 after the field, which ends at 10 + fieldWidth.
void ETableEdit::DoneButtonBox(QRectF& box) const {
  box = QRectF(fieldWidth + 25, AboveTable() - buttonSpacing / 2 - 16, 96, 32);
}

// A second call does nothing once the box exists. The box starts hidden, and MoveFieldEdit shows
// it when it has a place.
void ETableEdit::CreateChildren() {
  if (editBox != nullptr || drawingView == nullptr) return;
  if (fieldWidth == 0) fieldWidth = FieldWidth(20, '0');
  EditFieldBox(editFrame);
  auto* box = new TextBox(drawingView, this);
  editBox = box;
  box->setGeometry(editFrame.toAlignedRect());
  box->hide();
  if (withDoneButton) {
    QRectF frame;
    DoneButtonBox(frame);
    doneButton = new QPushButton(QStringLiteral("Done"), drawingView);
    doneButton->setGeometry(frame.toAlignedRect());
    // With the box as context object, Qt drops the connection when the box is destroyed; the test
    // inside covers a grid that goes first.
    QObject::connect(doneButton, &QPushButton::clicked, box, [box] {
      if (box->itsEditor != nullptr) box->itsEditor->DoDoneButton();
    });
    doneButton->show();
  }
}

void ETableEdit::FinishSetup() {
  if (disabled) return;
  const WBUILD built = kBuildRealized | kBuildMapped | kBuildSized;
  // All three build bits must be set, so a call made before the last of them leaves the editor
  // unopened.
  if ((buildPhase & built) != built) return;
  SCROLLCOORD rows = 0, columns = 0;
  GetDimensions(rows, columns);
  if (rows > 0 && columns > 0) SwitchFieldEdit(0, 0, TRUE);
}

void ETableEdit::ActivateChildren() {
  if (activated) return;
  // Set even when the grid is empty, so a later call does not try again. StartFieldEdit sets it
  // too, which keeps this method from reopening an editor already in use.
  activated = 1;
  SCROLLCOORD rows = 0, columns = 0;
  GetDimensions(rows, columns);
  if (rows > 0 && columns > 0) SwitchFieldEdit(0, 0, TRUE);
}

// FALSE means that the old entry was refused and nothing moved. Header and distinct cells give
// TRUE, but the editor does not open on them and editRow and editColumn keep their values.
LOGICAL ETableEdit::SwitchFieldEdit(SCROLLCOORD row, SCROLLCOORD column, LOGICAL discard) {
  if (disabled) return TRUE;
  // The commit comes before Content is read, so reopening the same cell after Enter shows the
  // value as stored by PostEditResults.
  if (!discard && !FinishFieldEdit()) return FALSE;
  char text[kTextSize] = {};
  CELLFORMAT format;
  format.fill = ' ';
  format.spanEnd = kNoSpan;
  const CONTENTFLAG flag = Content(row, column, text, format);
  text[kTextSize - 1] = '\0';
  if (flag != kContentHeader && flag != kContentDistinct) {
    editRow = row;
    editColumn = column;
    StartFieldEdit(text);
  }
  return TRUE;
}

void ETableEdit::StartFieldEdit(const char* text) {
  MoveFieldEdit();
  if (TextBox* box = Box()) {
    box->setText(QString::fromUtf8(text));
    box->selectAll();
    box->setFocus();
    box->modified = false;
  }
  navigation = TRUE;
  typed = 0;
  // MoveFieldEdit clears this for a cell that is not fully in view. ChangeFocus opens the editor
  // before it scrolls, so the flag is set again here and a later UpdateDone places the box.
  active = 1;
  activated = 1;
}

void ETableEdit::MoveFieldEdit() {
  const QRectF vis = VisibleRect();
  TextBox* box = Box();
  if (!inPlace) {
    EditFieldBox(editFrame);
    if (box != nullptr) {
      box->setGeometry(editFrame.toAlignedRect());
      box->show();
    }
    // editFrame is kept in document coordinates, the widget's geometry in those of the view.
    // Scrolled down by 200, a field at y 10 has its editFrame at y 210. EditFieldBox recomputes
    // the frame on each call, so the shifts do not add up.
    editFrame.translate(vis.topLeft());
    return;
  }
  if (box == nullptr) ShowAlert("This should never happen");
  const ERECT cell = DocumentCell(editRow, editColumn);
  const QRectF old = editFrame;
  if (!IsFullyVisible(cell)) {
    // The text and the modified mark are left alone, so the edit resumes when the cell is back in
    // view and active is set again.
    active = 0;
    if (box != nullptr) box->hide();
    if (!old.isEmpty()) InvalidateBox({old.top(), old.left(), old.bottom(), old.right()});
    return;
  }
  editFrame = BoxOf(cell);
  if (box != nullptr) {
    box->setGeometry(editFrame.translated(-vis.topLeft()).toAlignedRect());
    box->show();
  }
  // DrawCheck singles out the cell under the editor, so the place the box has left must be painted
  // again.
  if (old.topLeft() != editFrame.topLeft() && !old.isEmpty()) {
    InvalidateBox({old.top(), old.left(), old.bottom(), old.right()});
  }
  active = 1;
}

// An unchanged entry skips both hooks, so walking through cells posts nothing. A refusal returns
// before any state is touched, leaving the text, the modified mark and active as they were.
LOGICAL ETableEdit::FinishFieldEdit() {
  const bool changed = EditFieldHasChanged() != FALSE;
  if (changed) {
    const std::string text = EntryText();
    if (!CheckFieldEdit(text.c_str())) return FALSE;
    PostEditResults(text.c_str());
  }
  if (inPlace) ReDisplayCell(editRow, editColumn);
  MakeEditBoxKey(FALSE);
  failed = 0;
  active = 0;
  if (TextBox* box = Box()) box->modified = false;
  return TRUE;
}

void ETableEdit::FailedFieldEdit() {
  ShowAlert("Bad number");
  if (editBox != nullptr) {
    editBox->selectAll();
    editBox->setFocus();
  }
  failed = 1;
}

// This goes by the user's typing and not by comparing texts: a character typed and deleted again
// still counts as a change.
LOGICAL ETableEdit::EditFieldHasChanged() const {
  return active != 0 && Box() != nullptr && Box()->modified ? TRUE : FALSE;
}

void ETableEdit::MakeEditBoxKey(LOGICAL toBox) {
  if (editBox == nullptr) return;
  if (toBox) {
    editBox->setFocus();
  } else if (drawingView != nullptr) {
    drawingView->setFocus();
  }
}

// The result is a veto: on FALSE, ChangeFocus returns before it moves the focus. extend is handed
// on as discard, so a move made with FALSE commits the entry.
LOGICAL ETableEdit::OnFocusChange(SCROLLCOORD row, SCROLLCOORD column, LOGICAL extend) {
  const bool differs = row != RowAxis().focus || column != ColAxis().focus;
  if (!disabled && (differs || extend)) return SwitchFieldEdit(row, column, extend);
  return differs ? TRUE : FALSE;
}

// A committed entry reopens on the same cell. With nothing changed the key is left to the caller,
// and HandleEditKeystroke then lets the grid make its own Enter move.
LOGICAL ETableEdit::OnSpecialEnterKey() {
  if (!EditFieldHasChanged()) return FALSE;
  return SwitchFieldEdit(editRow, editColumn, FALSE);
}

// Discarding skips the check, and Content refills the box. The entry then counts as unchanged, so
// a second Escape is passed on.
LOGICAL ETableEdit::OnSpecialEscapeKey() {
  if (!EditFieldHasChanged()) return FALSE;
  return SwitchFieldEdit(editRow, editColumn, TRUE);
}

LOGICAL ETableEdit::DoKeyActivity(short kind, int key, unsigned long modifiers) {
  if (active) return HandleEditKeystroke(key, modifiers);
  return HandleKeystroke2D(kind, key, modifiers);
}

LOGICAL ETableEdit::HandleEditKeystroke(int key, unsigned long modifiers) {
  switch (MovementOfKey(key)) {
    case kMoveEnter:
      if (OnSpecialEnterKey()) return TRUE;
      return HandleKeystroke2D(0, key, modifiers);
    case kMoveEscape:
      if (OnSpecialEscapeKey()) return TRUE;
      return HandleKeystroke2D(0, key, modifiers);
    case kMoveUp:
    case kMoveDown:
    case kMovePageUp:
    case kMovePageDown: return HandleKeystroke2D(0, key, modifiers);
    case kMoveLeft:
    case kMoveRight:
    case kMoveHome:
    case kMoveEnd:
    case kMoveSpace:
      if (navigation) return HandleKeystroke2D(0, key, modifiers);
      break;
    default: break;
  }
  const bool commandOrOption = (modifiers & (kModCommand | kModOption)) != 0;
  const bool backspace = key == 8 || key == 127;
  if (commandOrOption ? !backspace : (key < 32 || key > 126)) return FALSE;
  if (editBox == nullptr) return FALSE;
  // The grid has the keyboard (a click gave it): the field lost its selection with the focus,
  // and its first key replaces the cell's text as it does in the field.
  if (typed == 0 && Box() != nullptr && !Box()->modified) editBox->selectAll();
  const int qtKey = backspace ? int(Qt::Key_Backspace) : key;
  const QString text = backspace ? QString() : QString(QChar(key));
  QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
  // sendEvent delivers at once through TextBox::keyPressEvent, so the modified mark and navigation
  // change just as if the key had been typed in the field.
  QApplication::sendEvent(editBox, &press);
  editBox->setFocus();
  typed = 1;
  return TRUE;
}

// TRUE makes DoMouseActivity stop before it touches focus or selection. The right and bottom edges
// lie outside: a frame at x 10 with width 80 takes 10 up to, but not including, 90.
LOGICAL ETableEdit::MouseInEdit(short kind, unsigned long, EPOINT p) {
  if (editBox == nullptr) return FALSE;
  const QRectF f = editFrame;
  if (!(f.x() <= p.x && p.x < f.x() + f.width() && f.y() <= p.y && p.y < f.y() + f.height())) return FALSE;
  if (kind == kMouseDown) editBox->setFocus();
  return TRUE;
}

LOGICAL ETableEdit::SpecialMouseCheck(short kind, unsigned long modifiers, EPOINT p) {
  return MouseInEdit(kind, modifiers, p);
}

void ETableEdit::UpdateDone(ERECT) {
  updatePending = 0;
  // A grid without editing, or whose editor never opened, has nothing to place.
  if (!disabled && activated) MoveFieldEdit();
}

// The in-place box covers the whole cell, so the focus frame goes one unit outside it: 10 to 30
// becomes 9 to 31.
void ETableEdit::AdjustFocusBox(ERECT& box) {
  if (!inPlace || disabled) return;
  box.top -= 1;
  box.left -= 1;
  box.bottom += 1;
  box.right += 1;
}

// The match is on the top left corner alone and depends on MoveFieldEdit keeping editFrame in
// document coordinates.
LOGICAL ETableEdit::DrawCheck(QRectF box) {
  return inPlace && active && editBox != nullptr && box.topLeft() == editFrame.topLeft() ? FALSE : TRUE;
}

}  // namespace zota
