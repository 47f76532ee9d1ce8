// Dialogs addressed by item number. An EDialog owns one modal window whose controls carry
// their item numbers (1, 2, 3 ...) as the "tag" property: either a named layout (a Qt
// Designer form registered under its name) or a window built from an EDialogTemplate. A
// concrete dialog fills its controls in Initialize, reacts to each control in Command, checks
// the entries in Verify and takes them over in OnAcceptance; its maker sets its own fields,
// calls Process (TRUE when accepted) and destroys it. OK is item 1 and Cancel item 2 unless
// the dialog says otherwise.
//
// Process runs the dialog on the GUI thread in a loop of its own, from any thread (the caller
// waits). The protocol itself (Prepare, ItemAction, CloseBoxAction) runs on the controls
// without any loop, so a test drives a dialog by its items alone.
#pragma once

#include <QRectF>
#include <cstdint>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "base/types.h"

class QDialog;
class QWidget;

namespace zota {

class ENSDialog;        // gui/platform/dialog_window.h
class EFoldersHandler;  // tab pages of a dialog (gui/dialogs/items/folders.h)
struct EFolders;
class DialogSelectList;  // gui/dialogs/items/dialog_list.h
class DialogTable;       // gui/dialogs/items/dialog_table.h
struct EDLGTEMPITEM;    // gui/dialogs/dialog_template.h

// Item kinds: what a template item makes, and the pop-up kind PopupBoxSetup records.
enum : int16_t {
  kItemButton = 4,
  kItemCheckBox = 5,
  kItemRadio = 6,
  kItemStatic = 8,
  kItemEdit = 16,
  kItemCombo = 4096,
  kItemPopup = 4352,
  kItemList = 5120,         // placeholder of a list
  kItemTable = 5376,        // placeholder of a grid
  kItemStepper = 5632,
  kItemPlaceholder = 5888,
};

// Bounds the field readers take for "none".
constexpr double kNoValueBound = -999;
constexpr int kNoDateBound = -32766;

// Field reader results.
enum : int16_t {
  kFieldValid = 0,
  kFieldEmpty = 1,  // empty and allowed; a default was stored
  kFieldWrong = -1,  // the message was shown and the field selected
};

struct DialogItemInfo {
  QRectF frame;   // the control's frame when the dialog was first run
  QRectF frame2;  // a copy for the dialog's own use
  EFoldersHandler* folders = nullptr;
  void* bound = nullptr;  // a list or table bound to the item
  LOGICAL visible = TRUE;
  LOGICAL enabled = TRUE;
  int16_t id = 0;
  int16_t spare = 0;
  int16_t kind = 0;
  QWidget* view = nullptr;
  QWidget* superview = nullptr;
  int64_t further[3] = {0, 0, 0};
};

// What the template constructor builds a window from.
struct DIALOGTEMPLATEDATA {
  const std::vector<EDLGTEMPITEM>* items = nullptr;
  std::string title;
};

// The platform half: the window, deleted on the GUI thread with the dialog.
class SpecificDialog {
 protected:
  ENSDialog* window_ = nullptr;
};

class EDialog : public SpecificDialog {
 public:
  // Over the named layout; a name with no layout gives a dialog without a window, whose
  // Process answers FALSE at once.
  EDialog(const char* layout, short count);
  // Over a window built from template items; only the frame's size counts.
  EDialog(const DIALOGTEMPLATEDATA& data, QRectF frame, short count);
  virtual ~EDialog();
  EDialog(const EDialog&) = delete;
  EDialog& operator=(const EDialog&) = delete;

  int16_t itemCount;
  std::string layoutName;  // "templateDialog" for a built window
  LOGICAL prepared = FALSE;
  std::vector<DialogItemInfo> itemInfo;  // by item number; 0 unused
  int32_t acceptCode = 0;
  int32_t cancelCode = 0;
  LOGICAL accepted = FALSE;
  int16_t focusItem = 0;
  LOGICAL spareFlag = FALSE;
  std::string textBlock;  // the dialog's own text

  // The control of an item, or null (every operation on it then does nothing).
  virtual QWidget* Reference(short item) const;
  virtual short CancelID() { return 2; }
  virtual short OKID() { return 1; }
  virtual short ItemID(short item);
  virtual short ItemNumber(short id);
  // At each run, after the items are wired and before the window shows.
  virtual void Initialize() {}
  virtual void OnFirstDraw() {}
  virtual void Setup() {}
  // An item other than OK acted; FALSE ends the run as accepted (without Verify).
  virtual LOGICAL Command(short item, long, long) { return TRUE; }
  virtual void AdjustOptions() {}
  virtual void UserAction(long, long) {}
  virtual void OnAcceptance() {}
  virtual void OnRejection() {}
  // OK was pressed; FALSE keeps the dialog open (Verify shows its own message).
  virtual LOGICAL Verify() { return TRUE; }
  virtual int Done() { return 0; }
  virtual int Cancel();
  virtual int Accept();
  virtual void ModelessExit() {}
  virtual LOGICAL HelpIDs(long& id, const char*& topic) { return FALSE; }
  virtual void SpecialRedraw() {}

  // Runs the dialog modally; TRUE when it was accepted.
  LOGICAL Process();
  void ResizeDlg(double width, double height);
  // The descendant of root carrying the tag, tab pages not shown included; null: none.
  static QWidget* SubViewWithTag(QWidget* root, int tag);

  // The run's steps, callable without a run: wiring the items (the first time) and
  // Initialize, after which the dialog takes actions; the action of an item as its control
  // gives it; the close box.
  void Prepare();
  void ItemAction(short item);
  void CloseBoxAction();
  // The help button.
  void HelpAction();
  // Whether the run was asked to stop, and with which code (the first request counts).
  bool Stopped() const { return stopped_; }
  int32_t StopCode() const { return stopCode_; }
  QDialog* Window() const;

  // Visibility, state and focus.
  void MakeVisible(short item, LOGICAL show);
  void MakeEnabled(short item, LOGICAL enable);
  void ButtonSet(short item, LOGICAL on);
  int16_t ButtonRead(short item) const;
  // Turns on item first + which and off the other count - 1 (all off for an offset outside).
  void RadioButtonSet(short first, short count, short which);
  void SetFocus(short item);
  // Selects characters first .. last (inclusive); 0 .. 32767 selects everything.
  void SelectItemText(short item, long first, long last);

  // Text: a null text is empty; len > 0 takes the first len characters. Buttons take it as
  // their title, other controls as their value.
  void SetText(short item, const char* text, long len = 0);
  void SetTextFormatted(short item, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // Writes exactly len bytes: the text's first bytes, then zeros; with terminate also a zero
  // at len (the buffer holds len + 1). A pop-up gives its selected entry.
  void GetText(short item, char* buffer, long len, LOGICAL terminate) const;
  // The whole text.
  std::string GetText(short item) const;

  // Combo boxes and pop-ups. Fill calls next with 0, 1, 2 ... until it answers FALSE, each
  // TRUE adding the text written into its 512-byte buffer; AddStrings adds the pieces of a
  // newline-separated list (a trailing newline adds an empty last entry).
  void ComboBoxFill(short item, LOGICAL (*next)(unsigned index, void* data, char* text), void* data);
  void ComboBoxAddStrings(short item, const char* list);
  void ComboBoxSet(short item, const char* text);
  void ComboBoxRead(short item, char* buffer, short len) const;
  void PopupBoxSetup(short item);
  void PopupBoxClear(short item);
  void PopupBoxFill(short item, LOGICAL (*next)(unsigned index, void* data, char* text), void* data);
  void PopupBoxAddStrings(short item, const char* list);
  void PopupBoxSet(short item, short index);
  int16_t PopupBoxRead(short item) const;
  int16_t PopupBoxCount(short item) const;

  // Steppers: after a click the value is its direction (1 up, -1 down), 0 before any.
  void SpinButtonSetup(short item);
  int16_t SpinButtonRead(short item) const;
  // Steps the number in field by delta within min .. max (kNoDateBound: none); an empty
  // field gets empty. -1 when held at min, 1 at max, else 0.
  short SpinButtonAdjust(short spin, short field, short delta, long min, long max, long empty);

  // Field readers (kFieldValid, kFieldEmpty or kFieldWrong). Bounds kNoValueBound and
  // kNoDateBound mean none.
  int16_t FieldValue(short item, double* value, double min, double max, LOGICAL required);
  // The upper-cased name, whole whatever its length.
  int16_t FieldName(short item, std::string& name, LOGICAL required);
  int16_t FieldDate(short item, const DATEINFO* calendar, int min, int max, int* entry,
                    LOGICAL required);
  // Steps a date field by delta periods; 0 after "Bad Date Field", else 1.
  int16_t DateSpinButton(short spin, short field, short delta, const DATEINFO* calendar, int min,
                         int max, int empty);

  // Tab pages (gui/dialogs/items/folders.h): binds a page set to the item's tab view (or the
  // window's first one), selects a page, reads the selected one (-1: none of the set's).
  void FoldersSetup(short item, EFolders* folders);
  // Puts the list (gui/dialogs/items/dialog_list.h) in the place of the item's placeholder.
  void ListBoxSetup(short item, DialogSelectList* list);
  // Puts the grid (gui/dialogs/items/dialog_table.h) in the place of the item's placeholder.
  void DialogTableSetup(short item, DialogTable* table);
  void FolderSwitch(short item, short page);
  short FolderRead(short item) const;

 private:
  void Allocate(short count);
  void Place();
  void Run();
  void StopRun(int32_t code);
  int16_t FieldFails(short item, const char* message);

  bool wired_ = false;
  bool stopped_ = false;
  int32_t stopCode_ = 0;
  class RunLoop;
  RunLoop* loop_ = nullptr;
};

// Builds a named layout into the dialog window; FALSE: no layout has that name.
bool BuildDialogLayout(const char* name, QDialog* window);

}  // namespace zota
