// Data > X11... and Filter..., Time Series > Exponential Smoothing..., Single-Equation
// Forecasts... and VAR Forecast...: one X11, FILTER, ESMOOTH, UFORECAST or FORECAST (IMPULSE,
// ERRORS, SIMULATE, HISTORY) instruction each.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gui/wizards/wizard_dialog.h"

namespace zota {

struct RegressionSnapshot;

class X11DialogClass : public WizardDialogClass {
 public:
  explicit X11DialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
};

class ESmoothDialogClass : public WizardDialogClass {
 public:
  explicit ESmoothDialogClass(std::shared_ptr<const WizardWorkspace> space);
  int16_t trendChoice = 0;     // none, linear, exponential, select
  int16_t seasonalChoice = 0;  // none, additive, multiplicative, select
  bool spanShown = false;      // the calendar has no seasons of its own
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;

 private:
  bool SpanWritten() const { return spanShown && seasonalChoice != 0; }
};

class UForecastDialogClass : public WizardDialogClass {
 public:
  explicit UForecastDialogClass(std::shared_ptr<const WizardWorkspace> space);
  // Whether the last regression is saved in a form UFORECAST takes; else "Last Regression"
  // is refused.
  bool lastRegressionUsable = false;
  // The range the last regression was fitted over, when it is usable.
  int64_t lastRegressionStart = kEntryNotGiven, lastRegressionEnd = kEntryNotGiven;
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
  // The range the selected model was fitted over; empty when it records none.
  WizardRange ReferenceRange() const;

 private:
  std::vector<std::string> equations_;
};

class VARForecastDialogClass : public WizardDialogClass {
 public:
  explicit VARForecastDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
  // The range the selected model was fitted over; empty when it records none.
  WizardRange ReferenceRange() const;

 private:
  std::vector<std::string> models_;
};

class FilterDialogClass : public WizardDialogClass {
 public:
  explicit FilterDialogClass(std::shared_ptr<const WizardWorkspace> space);
  std::vector<double> weights;  // as the weights field last read
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;

 private:
  bool ReadWeights();
};

// The workspace's variables of a type (equations, models), in the symbol table's order.
std::vector<std::string> WizardNamesOfType(const WizardWorkspace& space, int16_t type);
// The number in a printf form ("%lg", "%ld", ...), as the wizards write options.
std::string WizardFormat(const char* format, double value);
std::string WizardFormat(const char* format, long value);
// The window title of a WINDOW='...' option: false after an alert when it is blank or holds
// a quote, which would end the quoted text early.
bool WindowTitleVerify(WizardDialogClass& dialog, short item);
// A dynamic forecast needs an end: false after the alert when neither the last entry nor a
// step count is given.
bool ForecastEndVerify(WizardDialogClass& dialog, short firstItem, short lastItem, short stepsItem);
// A step-count stepper: one when the field is empty, else the count moved, never below one.
void StepCountCommand(WizardDialogClass& dialog, short stepper, short field);

void X11Wizard(std::shared_ptr<const WizardWorkspace> space);
void ESmoothWizard(std::shared_ptr<const WizardWorkspace> space);
// The last regression is offered when UFORECAST would take it (saved, in linear form).
void UForecastWizard(std::shared_ptr<const WizardWorkspace> space, std::shared_ptr<const RegressionSnapshot> regression);
void VARForecastWizard(std::shared_ptr<const WizardWorkspace> space);
void FilterWizard(std::shared_ptr<const WizardWorkspace> space);

}  // namespace zota
