// The graph types dialog: the line style of the quick time-series graphs, the style of
// scatter plots and whether series are told apart by patterns or colours; for the run.
#pragma once

#include <cstdint>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"

namespace zota {

class TypesDialogClass : public EDialog {
 public:
  TypesDialogClass() : EDialog("TypesDialog", item::TypesDialog::kCount) {}

  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  void OnAcceptance() override;

 private:
  void Show();
  int16_t lineStyle_ = 0, scatter_ = 0, mode_ = 1;
};

// Command 10507: runs the dialog; TRUE when it was accepted.
LOGICAL SetGraphTypes();

}  // namespace zota
