// The base of the wizard dialogs: a dialog that writes instruction text, with the helpers
// many wizards share (range steppers and their check, the output name's check, the series
// pop-ups) over a copy of the workspace taken when the wizard opened.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/dialogs/dialog.h"
#include "gui/wizards/wizard_text.h"
#include "gui/wizards/wizard_workspace.h"
#include "language/types/type_codes.h"

namespace zota {

// The kinds of range a stepper moves in: 0 the default, 1 the dialog's series, 2 the default
// open above, 3 a period after another range, 4 the sample or another range.
using DBRTYPE = int16_t;
// An output name: 1 must be given, 0 may be left empty.
using OSVCODE = int16_t;

struct WizardRange {
  int64_t start = kEntryNotGiven;
  int64_t end = kEntryNotGiven;
};

class DepvarList;

class WizardDialogClass : public EDialog, public WizardText {
 public:
  WizardDialogClass(const char* layout, short count, std::shared_ptr<const WizardWorkspace> space,
                    long helpId = 0, const char* helpTopic = nullptr);

  // The wizard's text from its entries; acceptance writes it into the input window.
  virtual void BuildText() {}
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;

  short rangeStartItem = 0;   // stepper of the range start; its text is the item below
  short rangeEndItem = 0;
  short rangeSeriesItem = -1;  // the pop-up whose series bounds type 1

  const WizardWorkspace& Workspace() const { return *workspace_; }
  const DATEINFO* Calendar() const { return &workspace_->calendar; }

  // The range a stepper may move in and the entry an empty field starts from.
  void DateButtonsRange(DBRTYPE type, WizardRange& range, bool startSide, long& defaultEntry,
                        const WizardRange* other) const;
  void DateButtonsCommand(short stepper, bool startSide, DBRTYPE type, const WizardRange* other = nullptr);
  // The start (and end, when endStepper > 0) fields; false after an alert.
  bool DateFieldsVerify(short startStepper, short endStepper);
  // The entry typed in a date field, kEntryNotGiven when empty or unreadable.
  int ReadDate(short item);
  // The name typed for a series the instruction makes.
  bool OutputSeriesVerify(short item, OSVCODE code) { return OutputOptionVerify(item, kSeriesType, code); }
  bool OutputOptionVerify(short item, int16_t type, OSVCODE code);

  // Pop-up and combo-box callbacks over the copy's series (data: the WizardWorkspace).
  static LOGICAL SeriesListFnc(unsigned index, void* data, char* text);
  static LOGICAL OptionalSeriesListFnc(unsigned index, void* data, char* text);
  void* ListData() const { return const_cast<WizardWorkspace*>(workspace_.get()); }

  // The series pop-up opens on its only series, else on the series a wizard last took.
  void PreselectSeries(short popup);
  // The name of the series chosen in the pop-up into params (nothing when none is); with
  // remember, later wizards preselect it.
  void InputSeriesProcess(short popup, std::vector<std::string>& params, bool remember);
  // The series chosen in the pop-up, empty when none is.
  std::string SelectedSeries(short popup) const;

  // A series list shown in a text item, each name followed by a blank.
  void DVListToText(short item, const DepvarList& list);
  // The list typed in the item, edited in the series-choice dialog; false when the text
  // names no series list or the dialog was cancelled (the item unchanged).
  bool EditSeriesList(short item, DepvarList& list);
  // The real numbers typed in the item (blanks, commas, semicolons or new lines between
  // them); false after an alert at the first malformed one.
  bool ParseRealNumberList(short item, std::vector<double>& values);

  // Writes the text gathered into the input window and runs it when asked.
  void InsertText();

  // Whether the item's text compiles as an expression of the type. The first time a text is
  // asked about the check goes to the interpreter and the answer is false; a text that
  // compiles then presses OK again, one that does not keeps the focus on the item. Without
  // a session to ask, every text passes.
  bool ExpressionVerify(short item, int16_t type);

  // Shows an alert and puts the focus on the item.
  void Refuse(short item, const char* message);

  static constexpr int16_t kSeriesType = kTypeSeriesReal;

 private:
  std::shared_ptr<const WizardWorkspace> workspace_;
  std::string compiled_;                       // the last text the interpreter compiled
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // answers after closing drop
  long helpId_;
  const char* helpTopic_;
};

// A wizard's menu entry: its dialog over the copy, run modally; a cancel writes nothing.
template <typename Dialog>
void RunWizard(std::shared_ptr<const WizardWorkspace> space) {
  Dialog dialog(std::move(space));
  dialog.runRequested = false;
  dialog.Process();
}

}  // namespace zota
