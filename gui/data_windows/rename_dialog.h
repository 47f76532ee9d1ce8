// The rename dialog of a series list: a series' name and its two comment lines, the name
// checked against the series-name rule and against every other series of the directory.
#pragma once

#include "gui/data_windows/data_directory.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"

namespace zota {

class RenameDialogClass : public EDialog {
 public:
  // entry is a working copy of directory entry `position` (0-based); the directory is read
  // for the duplicate test.
  RenameDialogClass(DATALISTELEMENT* entry, long position, const DataDirectory& directory)
      : EDialog("RenameDialog", item::RenameDialog::kCount), entry_(entry), position_(position), directory_(directory) {}

  void Initialize() override;
  LOGICAL Verify() override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override {
    id = 11700;
    topic = "dialogdataseriesrename";
    return TRUE;
  }

 private:
  DATALISTELEMENT* entry_;
  long position_;
  const DataDirectory& directory_;
  std::string name_;
};

}  // namespace zota
