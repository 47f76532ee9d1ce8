// The list-contents dialog of a series list: which series are listed (name pattern, comment
// words, frequency, start and end years) and in which order.
#pragma once

#include "gui/data_windows/series_list.h"
#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"

namespace zota {

class DataDocDialogClass : public EDialog {
 public:
  // Edits settings when accepted.
  explicit DataDocDialogClass(DATAINDEXINFO* settings)
      : EDialog("ContentsDialog", item::ContentsDialog::kCount), settings_(settings), working_(*settings) {}

  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override {
    id = 11720;
    topic = "dialogdatachangelayout";
    return TRUE;
  }

 private:
  DATAINDEXINFO* settings_;
  DATAINDEXINFO working_;
  double startYear_ = 0, endYear_ = 0;
};

}  // namespace zota
