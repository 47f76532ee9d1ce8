// The series editor's layout dialog: entries per row, the digits of an automatic number
// format and fixed decimals, each empty for automatic.
#pragma once

#include "gui/dialogs/dialog.h"

namespace zota {

class DataEditDialogClass : public EDialog {
 public:
  enum : short {
    kPerRow = 4, kPerRowSpin = 5, kDigits = 7, kDigitsSpin = 8, kDecimals = 10, kDecimalsSpin = 11
  };
  // The settings in and out (-1: automatic); natural is the calendar's row length.
  DataEditDialogClass(long* perRow, long* digits, long* decimals, long natural)
      : EDialog("DataEditDialog", 11), perRow_(perRow), digits_(digits), decimals_(decimals),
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
