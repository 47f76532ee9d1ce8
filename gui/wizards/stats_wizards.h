// Statistics > Univariate Statistics..., Covariance Matrix..., Nonparametric Regression...
// and Density Estimation...; Time Series > Autocorrelations... and Cross Correlations...;
// Data > Moving-Window Statistics...: the statistics instructions, with the graphing lines
// some of them add.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "gui/wizards/series_lists.h"
#include "gui/wizards/wizard_dialog.h"

namespace zota {

// A number in the printf form, as an option's text.
template <typename T>
std::string WizardNumber(const char* format, T value) {
  char text[96];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// A typed number as a whole one, cut toward zero; beyond the type's range, its bound.
inline int64_t WizardWhole(double value) {
  if (!(value > -9.2e18)) return value < 0 ? std::numeric_limits<int64_t>::min() : 0;
  return value < 9.2e18 ? int64_t(value) : std::numeric_limits<int64_t>::max();
}
// The largest count a 16-bit remembered choice holds.
inline constexpr double kLargestCount = 32767;

// Whether the text holds anything other than blanks.
inline bool WizardHasText(const std::string& text) { return text.find_first_not_of(" \t\r\n") != std::string::npos; }

// The series pop-up (opened on the series the rules pick) with the range steppers bound to it.
void SeriesRangeSetup(WizardDialogClass& dialog, short popup, short startStepper, short endStepper);
// The boxes naming the series of the correlations and partials, and the method pop-up.
void CorrelationItemsSetup(WizardDialogClass& dialog, short corrs, short partials, short method, int16_t choice);
// CORRS= and PARTIALS= for the names typed in the boxes, each cut to 16 characters.
void AddCorrelationOutputs(WizardDialogClass& dialog, short corrs, short partials);

class StatsDialogClass : public WizardDialogClass {
 public:
  explicit StatsDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
  // With no operation chosen (after the one warning) nothing is written.
  void OnAcceptance() override;
};

class CorrsDialogClass : public WizardDialogClass {
 public:
  explicit CorrsDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
};

class CrossDialogClass : public WizardDialogClass {
 public:
  explicit CrossDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
};

class VCVDialogClass : public WizardDialogClass {
 public:
  explicit VCVDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;

  DepvarList list;

 private:
  std::string sampleChecked_;  // the sample text the interpreter last passed
};

class MVStatsDialogClass : public WizardDialogClass {
 public:
  explicit MVStatsDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
};

class NPRegDialogClass : public WizardDialogClass {
 public:
  explicit NPRegDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
};

class DensityDialogClass : public WizardDialogClass {
 public:
  explicit DensityDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
};

void StatsWizard(std::shared_ptr<const WizardWorkspace> space);
void CorrsWizard(std::shared_ptr<const WizardWorkspace> space);
void CrossWizard(std::shared_ptr<const WizardWorkspace> space);
void VCVWizard(std::shared_ptr<const WizardWorkspace> space);
void MVStatsWizard(std::shared_ptr<const WizardWorkspace> space);
void NPRegWizard(std::shared_ptr<const WizardWorkspace> space);
void DensityWizard(std::shared_ptr<const WizardWorkspace> space);

}  // namespace zota
