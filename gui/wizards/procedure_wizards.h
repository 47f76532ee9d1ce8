// Time Series > Unit Root Tests..., Cointegration Test..., Cointegration Estimation... and
// Cointegration Package...: one call of a shipped test or estimation procedure; Statistics'
// Monte Carlo/Gibbs Sampling... and Rolling Analysis...: the skeleton of a loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/dialogs/items/dialog_list.h"
#include "gui/wizards/series_lists.h"
#include "gui/wizards/wizard_dialog.h"

namespace zota {

// Looks for the file (a file name such as "dfunit.src") on the interpreter's thread: in the
// folder when one is given, else where a call of the procedure looks. The answer comes on
// the GUI thread.
using ProcedureFinder =
    std::function<void(std::string file, std::string folder, std::function<void(ProcedureFileAnswer)> answer)>;
// The finder the wizards use; a test installs its own, null restores the session's.
void SetProcedureFinder(ProcedureFinder finder);

// A wizard that calls a procedure: its Verify makes sure the call will find it.
class ProcedureWizardDialog : public WizardDialogClass {
 public:
  using WizardDialogClass::WizardDialogClass;
  // Whether the procedure (name without "@") is defined or its file can be found; the first
  // time a file is asked about the answer may be out, and OK is pressed again when it comes.
  // The alert names the procedure and focuses the item.
  bool ProcedureVerify(const std::string& procedure, const std::string& folder, short item,
                       const char* missing = nullptr);
  // The full name of the file the last check found (empty when the procedure was defined).
  std::string foundFile;

 private:
  struct Pending;
  std::shared_ptr<Pending> pending_;
  std::string knownKey_;
  ProcedureFileAnswer known_;
};

// The procedures of a wizard's list: what it shows, what it writes, the deterministic codes
// it allows (ending at -1) and the wizard's own switches.
struct ProcedureRow {
  const char* shown;
  const char* written;
  const int* codes;
  bool lagMethod;  // unit root and test: a lag-length method; estimation: a rank
  int kind, testType, breaks;
  const char* lagsLabel;
};

class ProcedureChoiceList : public DialogSelectList {
 public:
  ProcedureChoiceList(const ProcedureRow* rows, int count);
  ~ProcedureChoiceList() override;
  LOGICAL GetTextLine(ELISTINFO info, char* text) override;
  // The procedure of the first selected row, -1 for none.
  int Selected() const;
  // Shows the rows that pass, in table order, keeping the selection when it is still listed.
  void Rebuild(const std::function<bool(int)>& passes);
  void SelectProcedure(int procedure);
  EList* items;

 private:
  const ProcedureRow* rows_;
  int count_;
};

// The deterministic pop-up for a procedure's codes, keeping code keep (or the next above it,
// or the last); the code its selected entry shows.
void FillDeterministics(EDialog& dialog, short item, const int* codes, const char* const* texts, int keep);
int ShownDeterministic(const EDialog& dialog, short item, const int* codes);
// The cointegration wizards' option for a code: DET=NONE, DET=TREND, DET=RC, DET=RTREND or
// none for a constant.
void CointDeterministicOption(int code, std::vector<std::string>& options);
// The lag-length method's options; the index and the level are kept in method and signif.
void LagMethodOptions(EDialog& dialog, short methodItem, short signifItem, int16_t& method, double& signif,
                      std::vector<std::string>& options);
// A general-to-specific level must lie within 0 and 1 when the method is chosen.
bool SignificanceVerify(EDialog& dialog, short methodItem, short signifItem);

extern const char* const kLagMethods;
extern const char* const kCointDeterministics[];

// A wizard that offers a list of procedures and the deterministic terms of the one chosen.
class ProcedureTableDialog : public ProcedureWizardDialog {
 public:
  struct Table {
    const ProcedureRow* rows;
    int count;
    const char* const* deterministics;
    short listItem, detItem;
  };
  ProcedureTableDialog(const char* layout, short count, std::shared_ptr<const WizardWorkspace> space,
                       long helpId, const char* helpTopic, const Table& table);
  ~ProcedureTableDialog() override;
  // At opening: the list with the saved procedure chosen, its deterministics keeping the saved
  // code, and the range steppers.
  void PrepareProcedures(int saved, int savedDet, short startStepper, short endStepper, short seriesItem);
  // The chosen procedure, its deterministics refilled keeping the code shown; -1 for none.
  int RefillForChosen();
  // The lag-length method's items as the procedure allows, the level's with the
  // general-to-specific method.
  void EnableLagMethod(bool allowed, short label, short method, short signifLabel, short signif);
  int ChosenDeterministic() const { return ShownDeterministic(*this, table_.detItem, shownCodes); }
  // A cointegration call's start: the range, the deterministic option (the code kept in det)
  // and LAGS= when the lags field holds a number (kept in lags, -1 when empty).
  void CointCallStart(short lagsItem, int& det, long& lags);
  ProcedureChoiceList* list = nullptr;
  const int* shownCodes = nullptr;

 private:
  Table table_;
};

// The endogenous variables typed in the item, at least one; false after an alert.
bool EndogenousVerify(WizardDialogClass& dialog, DepvarList& list, short item);
// The card of their names after the call; the list is kept for the next wizard.
void EndogenousCard(WizardDialogClass& dialog, const DepvarList& list);
// The remembered list shown in the item.
void PresetEndogenous(WizardDialogClass& dialog, DepvarList& list, short item);

class UnitRootDialogClass : public ProcedureTableDialog {
 public:
  explicit UnitRootDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
};

class CointTestDialogClass : public ProcedureTableDialog {
 public:
  explicit CointTestDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
  DepvarList endogenous;
};

class CointZezoroteDialogClass : public ProcedureTableDialog {
 public:
  explicit CointZezoroteDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
  DepvarList endogenous;
};

class KOVADialogClass : public ProcedureWizardDialog {
 public:
  explicit KOVADialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
  // 0 not known yet, 1 KOVA is defined, 2 its file was found (foundFile).
  int32_t procedureState = 0;
  DepvarList endogenous;
};

class MCWizardDialogClass : public WizardDialogClass {
 public:
  explicit MCWizardDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
  int16_t method = 0;  // simple Monte Carlo, Gibbs, random walk and independence chain Metropolis
};

class RollingWizardDialogClass : public WizardDialogClass {
 public:
  explicit RollingWizardDialogClass(std::shared_ptr<const WizardWorkspace> space);
  void Initialize() override;
  void AdjustOptions() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void BuildText() override;
  int16_t kind = 0;  // fixed start with a moving end; a moving window of fixed span
};

// A raw line at the level's indentation.
void RawLine(WizardText& text, const char* line, int level);

void UnitRootWizard(std::shared_ptr<const WizardWorkspace> space);
void CointTestWizard(std::shared_ptr<const WizardWorkspace> space);
void CointZezoroteWizard(std::shared_ptr<const WizardWorkspace> space);
void KOVAWizard(std::shared_ptr<const WizardWorkspace> space);
void MonteCarloWizard(std::shared_ptr<const WizardWorkspace> space);
void RollingAnalysisWizard(std::shared_ptr<const WizardWorkspace> space);

}  // namespace zota
