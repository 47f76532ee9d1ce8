// The panel form's dialog: the new series' name, the number of series stacked, and the date
// range, balanced or full; the balanced choice is kept for the rest of the run.
#pragma once

#include <string>

#include "datafiles/panel_form.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"

namespace zota {

class PanelDialogClass : public EDialog {
 public:
  PanelDialogClass(std::string* name, long count, const PANELFRAME& frame, const DATEINFO& common)
      : EDialog("PanelDialog", item::PanelDialog::kCount), name_(name), count_(count), frame_(frame),
        common_(common) {}

  // The range accepted.
  ENTRYSPAN range;
  // The balanced box's state when the dialog was last accepted, for the whole run.
  static int16_t& LastBalance();

  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void OnAcceptance() override;

 private:
  void ShowRange();
  std::string* name_;
  long count_;
  PANELFRAME frame_;
  DATEINFO common_;
  int first_ = 1, last_ = 0;  // read by Verify
};

}  // namespace zota
