/*
 * Handles what regression wizards share: filling the model's items, checking them and writing the
 * instruction with its regressor card. The item numbers come from model_, which must be set before
 * these methods run. StartModel loads an earlier regression into regressorList and its text item,
 * VerifyModel reads that text back into the list, and WriteModel then writes from the list, so it
 * relies on a successful check just before.
 */
#include <cstdio>

#include "gui/wizards/regression_wizards.h"

namespace zota {

namespace {

std::string Number(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// The base takes copies of space, leaving the pointer valid for *space afterwards. regressorList
// keeps a reference to the workspace, which the base's shared pointer holds alive.
RegressionBaseDialog::RegressionBaseDialog(const char* layout, short count,
                                           std::shared_ptr<const WizardWorkspace> space, RegressionView regression,
                                           long helpId, const char* helpTopic)
    : RegressionWizardDialogClass(layout, count, space, helpId, helpTopic),
      regressorList(*space),
      regression_(std::move(regression)) {}

void RegressionBaseDialog::StartModel() {
  const short popup = model_.dependent;
  PopupBoxSetup(popup);
  PopupBoxFill(popup, SeriesListFnc, ListData());
  PreselectSeries(popup);
  if (HasRegressorTable(regression_.get())) {
    const RegressionSnapshot& r = *regression_;
    std::vector<RegressItem> pairs;
    for (size_t i = 0; i < r.positions.size() && i < r.lags.size(); ++i) {
      // The constant has no list position; a series the list does not show is left out.
      const bool constant = r.positions[i] < 0 && i < r.regressors.size() && r.regressors[i] == "Constant";
      if (r.positions[i] >= 0 || constant) pairs.push_back({constant ? kConstantItem : r.positions[i], r.lags[i], 0});
    }
    regressorList.FillTable(pairs);
    // By list position, so a series dropped before it does not move the choice.
    PopupBoxSet(popup, short(r.dependentPosition));
  }
  RegListToText(model_.regressors, regressorList);
}

// The panel entry is number 4 and exists only for panel data. A remembered 4 without a panel fails
// 4 < 4 and falls back to the first entry.
void RegressionBaseDialog::FillLagWindows(short popup, int16_t last) {
  PopupBoxSetup(popup);
  std::string windows = "Truncated (Flat)\nNewey-West(Bartlett)\nParzen\nQuadratic Spectral";
  if (Workspace().calendar.panelForm != kPanelNone) windows += "\nPanel Clustered";
  PopupBoxAddStrings(popup, windows.c_str());
  PopupBoxSet(popup, last < PopupBoxCount(popup) ? last : 0);
}

void RegressionBaseDialog::RobustOptions(bool writeRobust, short lagsItem, short windowItem, int16_t& window,
                                         double& lags) {
  if (writeRobust) optFields.emplace_back("ROBUST");
  window = PopupBoxRead(windowItem);
  if (FieldValue(lagsItem, &lags, 0, kNoValueBound, FALSE) != kFieldValid) lags = 0;
  // Panel clustering is written without LAGS. The other windows matter only with a positive lag
  // count: 4 lags and entry 1 give LAGS=4 and LWINDOW=NEWEY, while entry 0 writes LAGS alone. An
  // invalid lags field counts as 0.
  if (window == 4) {
    optFields.emplace_back("LWINDOW=PANEL");
  } else if (lags > 0) {
    optFields.push_back(Number("LAGS=%lg", lags));
    static const char* const kWindows[] = {nullptr, "LWINDOW=NEWEY", "LWINDOW=PARZEN", "LWINDOW=QUADRATIC"};
    if (window >= 1 && window <= 3) optFields.emplace_back(kWindows[window]);
  }
}

bool RegressionBaseDialog::ModelCommand(short item) {
  if (item == model_.rangeStartStepper || item == model_.rangeEndStepper) {
    DateButtonsCommand(item, item == model_.rangeStartStepper, 1);
    return true;
  }
  if (item == model_.editButton) {
    EditRegressors(model_.regressors, regressorList);
    return true;
  }
  return false;
}

// The regressors are parsed last, once the formula check has passed, and this fills the list that
// Card writes.
bool RegressionBaseDialog::VerifyModel(std::initializer_list<short> outputs) {
  if (SelectedSeries(model_.dependent).empty()) {
    Refuse(model_.dependent, "Please Select a Series");
    return false;
  }
  for (short item : outputs) {
    if (!OutputSeriesVerify(item, 0)) return false;
  }
  return DateFieldsVerify(model_.rangeStartStepper, model_.rangeEndStepper) && FormulasVerify({model_.smpl}) &&
         TextToRegList(model_.regressors, regressorList);
}

void RegressionBaseDialog::WriteModel(const char* word, bool remember, bool residsParameter) {
  InputSeriesProcess(model_.dependent, parFields, remember);
  // Field order matters: dependent variable, range, then the residuals name.
  GlueRange(ReadDate(model_.rangeStart), ReadDate(model_.rangeEnd), 0, *Calendar(), parFields);
  std::string name;
  if (residsParameter && FieldName(model_.resids, name, FALSE) == kFieldValid) parFields.push_back(name);
  GlueInstruction(word);
  Card();
}

void RegressionBaseDialog::Card() {
  // Card reuses parFields for the regressors, one field per group, so it must run after the
  // instruction's own parameters have been glued.
  parFields.clear();
  regressorList.GetFullList(parFields);
  GlueInstruction("#", nullptr, &parFields, 0);
}

}  // namespace zota
