// DBOX's dialog in the desktop program: built from the items the program defined, OK item 1,
// Cancel item 2, the program's items from 3 in order (a spin button steps the item before
// it). Everything that reads or writes the program's variables goes through the request's
// onInterpreter, so it runs on the interpreter thread while that waits for the dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gui/dialogs/dialog.h"

namespace zota {

struct DboxRequest;
struct DboxItem;
class EDialogTemplate;
class EList;
class UserTableEditMatrix;

class UserDBoxClass : public EDialog {
 public:
  static constexpr short kFirstItem = 3;

  UserDBoxClass(const DIALOGTEMPLATEDATA& data, QRectF frame, DboxRequest& request);
  ~UserDBoxClass() override;

  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void OnAcceptance() override { ReadSettings(); }

  // The grid or list of an item (null: the item is none).
  UserTableEditMatrix* Grid(short item) const;
  DialogSelectList* List(short item) const;

 private:
  struct Group {
    short first = 0, count = 0, choice = 0;
  };
  DboxItem& ItemAt(short number) const;
  void OnProgramThread(const std::function<void()>& work);
  void SetUpGroups();
  void SetUpItem(short number);
  void Spin(short spin);
  // The dialog's settings into the answers, and from them into the variables; then every
  // item with a DIS formula enabled or disabled by it.
  void ReadSettings();
  void AdjustAppearance();

  DboxRequest& request_;
  std::vector<int> groupOf_;  // by item index: its radio group, or -1
  std::vector<Group> groups_;
  std::vector<std::unique_ptr<EList>> lists_;
  std::vector<std::unique_ptr<DialogSelectList>> listViews_;
  std::vector<std::unique_ptr<UserTableEditMatrix>> grids_;
  std::vector<DialogSelectList*> listOf_;
  std::vector<UserTableEditMatrix*> gridOf_;
};

// The dialog's items as a template (the request's items in order after OK and Cancel).
std::unique_ptr<EDialogTemplate> UserDBoxTemplate(const DboxRequest& request);

// Runs the dialog on the calling (GUI) thread: 1 accepted, 0 cancelled.
int64_t RunUserDialog(DboxRequest& request);

}  // namespace zota
