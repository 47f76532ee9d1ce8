// The OECD download dialog and start (see oecd_dialog.h).
#include "gui/shell/online/oecd_dialog.h"

#include <sys/stat.h>

#include <cstring>

#include "base/preferences.h"
#include "base/user_interface.h"
#include "gui/framework/file_dialogs.h"
#include "online/oecd_download.h"
#include "online/online_settings.h"
#include "platform/files.h"

namespace zota {

namespace {

constexpr short kFolder = item::OECDDialog::kFolderField;
constexpr short kBrowse = item::OECDDialog::kBrowseButton;

}  // namespace

bool OECDFolderValid(const std::string& text) {
  // A path of exactly kPathMax characters is refused, since its closing zero would not fit a
  // buffer of that size. stat follows symbolic links, so a link to a folder passes.
  if (text.empty() || text.size() >= kPathMax) return false;
  struct stat status {};
  return ::stat(text.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void OECDDialogClass::Initialize() {
  SetText(kFolder, OnlineSetting(kOECDDirectoryKey).c_str());
  SetFocus(kFolder);
}

LOGICAL OECDDialogClass::Command(short item, long, long) {
  if (item == kBrowse) {
    char folder[kPathMax] = "";
    const std::string start = GetText(kFolder);
    // The copy takes the closing zero too; a longer text is not cut, the chooser just starts from
    // the empty buffer.
    if (start.size() < kPathMax) std::memcpy(folder, start.c_str(), start.size() + 1);
    if (FDialogDirectory(folder)) SetText(kFolder, folder);
  }
  return TRUE;
}

LOGICAL OECDDialogClass::Verify() {
  if (OECDFolderValid(GetText(kFolder))) return TRUE;
  // The whole text is selected, so typing replaces the refused path.
  SelectItemText(kFolder, 0, 32767);
  SetFocus(kFolder);
  ShowAlert("Please provide a valid directory/folder");
  return FALSE;
}

void OECDDialogClass::OnAcceptance() {
  // Kept in memory; the store is written back with the other preferences.
  PreferenceSet(kOECDDirectoryKey, GetText(kFolder));
}

void OECDDownloadFromPreferences() {
  // The settings are read from the preferences, not the dialog, so OnAcceptance must have stored
  // the folder first. A false return is what raises the alert.
  if (!OECDDownloadStart(OECDSettingsFromPreferences())) ShowAlert("An OECD download is already running");
}

void OECDDownload() {
  OECDDialogClass dialog;
  if (dialog.Process()) OECDDownloadFromPreferences();
}

}  // namespace zota
