// Data > Create Series...: a trend, seasonal dummies, a dummy over a span of dates or
// standard normal draws, written as one SET or SEASONAL instruction.
#pragma once

#include <memory>

#include "gui/wizards/wizard_dialog.h"

namespace zota {

class CreateDialogClass : public WizardDialogClass {
 public:
  explicit CreateDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  // The instruction the dialog's entries make.
  void BuildText() override;
};

void CreateWizard(std::shared_ptr<const WizardWorkspace> space);

}  // namespace zota
