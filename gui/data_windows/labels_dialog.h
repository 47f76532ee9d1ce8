// The graph labels dialog: the header, subheader and axis labels of the quick graphs and
// their fonts, for the run.
#pragma once

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"
#include "graphics/graph_labels.h"

namespace zota {

class LabelsDialogClass : public EDialog {
 public:
  LabelsDialogClass() : EDialog("LabelsDialog", item::LabelsDialog::kCount) {}

  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  void OnAcceptance() override;

 private:
  // Working font codes, one a label; written to the graph parameters only on OK.
  long fonts_[GraphLabels::kCount] = {};
};

// Command 10506: runs the dialog; TRUE when it was accepted.
LOGICAL SetGraphLabels();

}  // namespace zota
