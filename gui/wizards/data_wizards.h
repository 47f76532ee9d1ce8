// Data > Transformations..., Differencing... and Calendar...: one SET, DIFF, ACCUM or
// CALENDAR instruction each.
#pragma once

#include <memory>

#include "gui/wizards/wizard_dialog.h"

namespace zota {

class TransformDialogClass : public WizardDialogClass {
 public:
  explicit TransformDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
};

class DifferDialogClass : public WizardDialogClass {
 public:
  explicit DifferDialogClass(std::shared_ptr<const WizardWorkspace> space);
  // A seasonal span must be typed: the calendar has no seasons of its own.
  bool needSpan = false;
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;

 private:
  bool SpanNeeded();
  bool ReadCount(short item, long& value);
};

// A CALENDAR instruction for the scheme.
void CalendarInstructionFromDate(WizardText& text, const DATEINFO& scheme);

void TransformWizard(std::shared_ptr<const WizardWorkspace> space);
void DiffsWizard(std::shared_ptr<const WizardWorkspace> space);
void CalendarWizard(std::shared_ptr<const WizardWorkspace> space);

}  // namespace zota
