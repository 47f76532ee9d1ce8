// Editing a grid in place: one line editor over the focus cell (or in a fixed field above the
// table, with an optional Done button), filled with the cell's text; the entry is checked and
// posted through hooks when the focus leaves the cell or Enter is pressed, and Escape puts the
// stored text back. Entries of any length reach the hooks whole.
#pragma once

#include <QLineEdit>
#include <string>

#include "gui/views/grids/table.h"

namespace zota {

class ETableEdit;

// The line editor: keys that move between cells go to the grid.
class TextBox : public QLineEdit {
 public:
  TextBox(QWidget* parent, ETableEdit* editor);
  bool modified = false;
  ETableEdit* itsEditor;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // Ctrl with a key stays the menus' (Select All, Copy, Paste, Undo act on the grid's
  // document), whether or not the field has the keyboard.
  bool event(QEvent* event) override;

 private:
  void PassThroughKey(int key, unsigned long modifiers);
};

class ETableEdit : public virtual ETable {
 public:
  ETableEdit() = default;
  ~ETableEdit() override;

  double fieldWidth = 0;
  double fieldHeight = 0;  // of the fixed edit field; 0: one and a half lines
  double buttonSpacing = 0;
  int16_t typed = 0;
  int16_t failed = 0;
  int16_t active = 0;
  int16_t activated = 0;
  LOGICAL inPlace = TRUE;
  LOGICAL withDoneButton = FALSE;
  LOGICAL disabled = FALSE;
  LOGICAL navigation = FALSE;  // Left, Right, Home, End and Space move between cells
  SCROLLCOORD editRow = 0;
  SCROLLCOORD editColumn = 0;

  // Hooks: TRUE accepts an entry (the default refuses every changed one); the accepted entry.
  virtual LOGICAL CheckFieldEdit(const char* text) { return FALSE; }
  virtual void PostEditResults(const char* text) {}
  virtual void PlaceChildren() {}
  virtual void BringDownEditField() {}
  virtual void EditFieldBox(QRectF& box) const;
  virtual void DoneButtonBox(QRectF& box) const;
  virtual void DoDoneButton() {}
  virtual LOGICAL OnSpecialEnterKey();
  virtual LOGICAL RejectKey(int key) { return FALSE; }
  virtual long TextLimit() const { return -1; }
  virtual LOGICAL SwitchFieldEdit(SCROLLCOORD row, SCROLLCOORD column, LOGICAL discard);

  void FinalPrep() override;
  void SpecialSetup() override;
  LOGICAL OnFocusChange(SCROLLCOORD row, SCROLLCOORD column, LOGICAL extend) override;
  LOGICAL DoKeyActivity(short kind, int key, unsigned long modifiers) override;
  void CreateChildren() override;
  void ActivateChildren() override;
  void UpdateDone(ERECT r) override;
  void AdjustFocusBox(ERECT& box) override;
  LOGICAL SpecialMouseCheck(short kind, unsigned long modifiers, EPOINT p) override;
  LOGICAL DrawCheck(QRectF box) override;
  void FinishSetup() override;
  LOGICAL OnSpecialEscapeKey() override;

  void StartFieldEdit(const char* text);
  void MoveFieldEdit();
  // TRUE when the editor was closed; FALSE when its entry was refused (it stays open).
  LOGICAL FinishFieldEdit();
  void FailedFieldEdit();
  LOGICAL EditFieldHasChanged() const;
  LOGICAL HandleEditKeystroke(int key, unsigned long modifiers);
  LOGICAL MouseInEdit(short kind, unsigned long modifiers, EPOINT p);
  void MakeEditBoxKey(LOGICAL toBox);
  TextBox* Box() const;
  // The editor's text as the user sees it (UTF-8).
  std::string EntryText() const;
};

}  // namespace zota
