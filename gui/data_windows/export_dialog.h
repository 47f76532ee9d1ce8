// The small question a data window asks before exporting series: one series per column or
// per row, and whether the dates go along as one more column or row of labels. The last
// accepted answer is the next one's start.
#pragma once

#include "base/datatoken.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"

namespace zota {

class ExportDialogClass : public EDialog {
 public:
  explicit ExportDialogClass(SDATAINFO* layout)
      : EDialog("ExportDialog", item::ExportDialog::kCount), layout_(layout) {}

  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;

  // The answer kept between exports (at start: by column, with dates).
  struct Saved {
    int organisation = 0;
    bool withDates = true;
  };
  static Saved& Settings();

 private:
  SDATAINFO* layout_;
  int organisation_ = 0;
};

// Runs the dialog on a writer's layout; FALSE when it was cancelled (the export stops).
LOGICAL AskExportLayout(SDATAINFO* layout);

}  // namespace zota
