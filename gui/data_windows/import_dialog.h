// The questions a reader asks its data target before it reads: the import dialog, where the
// user sees the file's cells, picks the layout, the block of cells, the sheet, the file's and
// the target's calendars and a compaction rule, all written back into the reader when it is
// accepted; and the question about gaps in dated data. Installed as the data targets'
// defaults, so every window or wizard that reads a file through a reader asks them.
#pragma once

#include <string>

#include "base/dateinfo.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"

class QTableView;

namespace zota {

class EBaseRead;
class EDataTarget;
class ETableRead;
class ImportPreviewModel;

// The import dialog's settings.
struct ImportDialogSettings {
  int layout = 0;  // 0 to 3: the layout buttons' index
  long firstRow = 0, firstColumn = 0;  // 0-based: lines skipped
  long lastRow = 0, lastColumn = 0;    // 1-based: the block ends before them
  DATEINFO source;                     // the calendar of the data in the file
  DATEINFO target;                     // the calendar the data are to take
  LOGICAL targetKnown = FALSE, targetConfirmed = FALSE, compactionPossible = FALSE;
  int sheet = 0;
  std::string picture;  // the guessed date picture
};

// "Mapped Dates", "%s Data" or "%s Data From %s" ("%s(Reversed) from %s" backwards).
std::string DateSchemeText(const DATEINFO& dates);

class ImportDialogClass : public EDialog {
 public:
  explicit ImportDialogClass(EDataTarget* target);
  ~ImportDialogClass() override;

  ImportDialogSettings info;

  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;

  // Reads fields 8, 11, 14 and 17 back; FALSE (the field's message shown) when one is out
  // of its range.
  LOGICAL ReadSettings(bool redraw);
  // The settings into the reader; accepted: the reader's sheet is also cleared and read
  // again for the read that follows.
  void WriteSettings(bool accepted = false);
  // The reader's table again after a layout or sheet change.
  void Reload(bool layoutChange);
  // Item 27: the dates scanned with the settings as they stand.
  void DateCheck();
  bool PreviewShown() const { return previewShown_; }
  QTableView* Preview() const { return preview_; }
  // The compaction method last chosen (index into the list), shared with the data wizards.
  static int& LastCompact();
  // The dialog being shown, null when none (a wizard's page or a test looks at it).
  static ImportDialogClass* Active();

 private:
  EDataTarget* target_;
  EBaseRead* reader_;
  ETableRead* table_;  // the reader's table; null for a reader without one
  QTableView* preview_ = nullptr;
  ImportPreviewModel* model_ = nullptr;
  bool previewShown_ = false;
  long rows_ = 0, columns_ = 0;  // the reader's counts
  void Counts();
  void LayoutButtons();
  void ShowCalendars();
  void GuessPicture();
  void CompactionCheck();
  LOGICAL ScanDates();
  // The reader's date picture: none when the reader finds the date column by itself, else
  // the guessed one (the reader then reports that the dates needed it).
  void UsePicture();
  // At opening: the dates scanned without a message; taken when they need no question.
  void QuietDateScan();
  void ResetSourceScheme();
  void ShowPreview(bool show);
  void MakePreview();
  void CopyHeader();
  void Step(short field, short spin, long low, long high, long empty);
};

// The gaps question: 0 keep the gaps (dated), 1 undated, 2 mapped dates (with the name of a
// series of day numbers when the target can take one); -1 on Cancel.
class ImportYesNo : public EDialog {
 public:
  ImportYesNo(EDataTarget* target, const char* scheme, long missingCount)
      : EDialog("ImportYesNoDialog", item::ImportYesNoDialog::kCount), target_(target),
        scheme_(scheme), missing_(missingCount) {}
  int choice = 0;
  std::string julianName;
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;

 private:
  EDataTarget* target_;
  std::string scheme_;
  long missing_;
  bool mapped_ = false;
  void Show();
};

// The defaults of every data target: the import dialog and the "Data File" date dialog.
LOGICAL ImportVerifyOrg(EDataTarget* target);
LOGICAL ImportVerifyDates(EDataTarget* target);
// Makes them the targets' defaults (the desktop's start-up).
void InstallImportDialogs();

}  // namespace zota
