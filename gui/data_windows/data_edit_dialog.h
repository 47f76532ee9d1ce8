// The series editor's layout dialog: entries per row, the digits of an automatic number
// format and fixed decimals, each empty for automatic.
#pragma once

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"

namespace zota {

class DataEditDialogClass : public EDialog {
 public:
  // The settings in and out (-1: automatic); natural is the calendar's row length.
  DataEditDialogClass(long* perRow, long* digits, long* decimals, long natural)
      : EDialog("DataEditDialog", item::DataEditDialog::kCount), perRow_(perRow), digits_(digits), decimals_(decimals),
        natural_(natural) {}

  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void OnAcceptance() override;

 private:
  long* perRow_;
  long* digits_;
  long* decimals_;
  long natural_;
  long Read(short item, long minimum);
};

}  // namespace zota
