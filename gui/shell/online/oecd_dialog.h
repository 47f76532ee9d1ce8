// The OECD download's start: a dialog for the folder that receives the files, then the
// download on a thread of its own, whose working window shows its progress and can stop it.
#pragma once

#include <string>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"

namespace zota {

class OECDDialogClass : public EDialog {
 public:
  OECDDialogClass() : EDialog("OECDDialog", item::OECDDialog::kCount) {}

  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  void OnAcceptance() override;
  LOGICAL Verify() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override {
    id = 13080;
    topic = "oecddownload";
    return TRUE;
  }
};

// Whether text names an existing folder whose path fits (longer paths are refused, never cut).
bool OECDFolderValid(const std::string& text);

// Starts the download into the folder of the preference OECDDIRECTORY; an alert, and
// nothing started, when one is running. Returns at once.
void OECDDownloadFromPreferences();

// The menu command: the dialog, then the start on OK.
void OECDDownload();

}  // namespace zota
