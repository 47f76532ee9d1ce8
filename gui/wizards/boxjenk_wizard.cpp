// Time Series > ARIMA...: one BOXJENK instruction, with a card per transfer-function input
// or one card of regressors.
#include <cstdio>

#include "gui/dialogs/alerts.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/dialogs/items/dialog_list.h"
#include "gui/wizards/ts_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::BoxJenkDialog;
namespace tt = item::BJTransferDialog;

// The choices offered again for the rest of the session (GUI thread).
namespace {
// Builds one BOXJENK instruction from a dialog, followed by a card per transfer input or a single
// card of regressors. Initialize loads the controls from the session's choices, Command keeps the
// members in step with the radio buttons, and Verify parses the lag lists and regressors into
// members. BuildText reads those members, so it relies on Verify having passed, and it writes the
// choices back to session memory. Transfer inputs live in a table whose dropped records are only
// marked; the visible list holds row numbers into that table.
struct BoxJenkChoices {
  int16_t diff = 0;
  long ar = 0, ma = 0, sar = 0, sma = 0;
  int16_t constant = 1;
  int16_t est = 0;
  int16_t input = 1;
  LOGICAL apply = TRUE;
};
}  // namespace

// These arrays run in parallel: 0 is AR, 1 MA, 2 SAR and 3 SMA. The lags_ member and the part
// argument of ArmaOption use the same index, so a change of order has to be made everywhere.
constexpr short kCountItems[4] = {it::kArCount, it::kMaCount, it::kSarCount, it::kSmaCount};
constexpr short kLagItems[4] = {it::kArLags, it::kMaLags, it::kSarLags, it::kSmaLags};
// Pointers to members let the loops read and write the matching remembered count without a switch.
constexpr long BoxJenkChoices::*kLastCounts[4] = {&BoxJenkChoices::ar, &BoxJenkChoices::ma, &BoxJenkChoices::sar,
                                                  &BoxJenkChoices::sma};
constexpr const char* kFolderTitles[4] = {"Differences", "ARMA Parameters", "Other Inputs", "Zezorotion"};
// This is the position of "Other Inputs" in kFolderTitles and has to move with it, because
// AdjustOptions compares it with the open folder.
constexpr int16_t kInputsPage = 2;

constexpr SELECTSTYLE kListStyle = SELECTSTYLE(kSelectMultiple | kSelectEscapePasses);

// The whole number in a count field; 0 when empty.
long Count(EDialog& dialog, short item) {
  double value = 0;
  // Anything but a valid field gives 0, wrong text included, so callers depend on Verify having
  // refused such text first.
  return dialog.FieldValue(item, &value, 0, kNoValueBound, FALSE) == kFieldValid ? long(value) : 0;
}

}  // namespace

// The inputs with a header row naming the orders' columns.
class BoxJenkDialogClass::TransferView : public DialogSelectList {
 public:
  explicit TransferView(TransferItemList* list) : DialogSelectList(kListStyle, list), list_(list) {
    // One stop for each tab-separated field of RowText; the 16 agrees with the length at which
    // RowText cuts a series name.
    AddStop('o', 16, kJustLeft);
    for (int k = 0; k < 3; ++k) AddStop('0', 1, kJustRight);
  }
  double HeaderSpace() const override { return lineHeight; }
  void GetHeader(char* text) override { std::snprintf(text, EScrollList::kTextSize, "Series\ts\tr\tb"); }
  LOGICAL GetTextLine(ELISTINFO row, char* text) override {
    // The item's value is a row of the table, not a position in the list; the two differ once a
    // record has been dropped.
    std::snprintf(text, EScrollList::kTextSize, "%s", list_->RowText(row.value).c_str());
    return TRUE;
  }

 private:
  // Borrowed from the dialog that owns the list, so the view must not outlive it.
  TransferItemList* list_;
};

// Rebuilds the visible items from the records not dropped, counting them first so that the list is
// sized before it is filled. With three records and the second dropped, the items hold 0 and 2 and
// the count is 2. The selection is cleared as well.
void TransferItemList::ResetFromTable() {
  long live = 0;
  for (const BJTRANSFERITEM& record : table) live += record.dropped == 0 ? 1 : 0;
  SizeCheck(live, TRUE);
  count = 0;
  for (size_t row = 0; row < table.size(); ++row) {
    if (table[row].dropped == 0) AddOne(ELISTINFO(int64_t(row)), FALSE);
  }
  selectedCount = 0;
}

void TransferItemList::DropSelections() {
  FindChoiceInitialize();
  // Records are marked rather than erased, so the row numbers still held by later items stay right
  // during the loop. The list is rebuilt only after the loop has finished walking it.
  for (long i = FindNextIndex(); i >= 0; i = FindNextIndex()) table[size_t(items[i].info.value)].dropped = 1;
  ResetFromTable();
}

std::string TransferItemList::RowText(int64_t row) const {
  if (row < 0 || size_t(row) >= table.size()) return "";
  const BJTRANSFERITEM& r = table[size_t(row)];
  char text[128];
  // BuildText reuses this text for the input's card, so the order s, r, b matters beyond the
  // display. A series X with s = 2, r = 1 and b = 3 becomes the card text "X 2 1 3" once the tabs
  // are blanks.
  std::snprintf(text, sizeof text, "%.16s\t%hd\t%hd\t%hd", r.series.c_str(), short(r.s), short(r.r), short(r.b));
  return text;
}

// The record is the caller's and has to outlive the dialog. It is written only in OnAcceptance, so
// a dialog that is not accepted leaves it as it was.
BJTransferDialogClass::BJTransferDialogClass(std::shared_ptr<const WizardWorkspace> space, BJTRANSFERITEM* item)
    : TermsWizardDialog("BJTransferDialog", tt::kCount, std::move(space)), item_(item) {}

void BJTransferDialogClass::Initialize() {
  PopupBoxSetup(tt::kSeriesChoice);
  PopupBoxFill(tt::kSeriesChoice, SeriesListFnc, ListData());
  PopupBoxSet(tt::kSeriesChoice, -1);
  for (short field : {tt::kRField, tt::kSField, tt::kBField}) SetText(field, "0");
  for (short stepper : {tt::kRStepper, tt::kSStepper, tt::kBStepper}) SpinButtonSetup(stepper);
  SetFocus(tt::kSeriesChoice);
}

LOGICAL BJTransferDialogClass::Command(short item, long, long) {
  if (item == tt::kRStepper || item == tt::kSStepper || item == tt::kBStepper) StepCount(item, 0);
  return TRUE;
}

LOGICAL BJTransferDialogClass::Verify() {
  if (SelectedSeries(tt::kSeriesChoice).empty()) {
    Refuse(tt::kSeriesChoice, "Please Select a Series");
    return FALSE;
  }
  double value = 0;
  for (short field : {tt::kRField, tt::kSField, tt::kBField}) {
    if (FieldValue(field, &value, 0, kNoValueBound, TRUE) == kFieldWrong) return FALSE;
  }
  return TRUE;
}

void BJTransferDialogClass::OnAcceptance() {
  item_->r = Count(*this, tt::kRField);
  item_->s = Count(*this, tt::kSField);
  item_->b = Count(*this, tt::kBField);
  item_->series = SelectedSeries(tt::kSeriesChoice);
  item_->dropped = 0;
}

BoxJenkDialogClass::BoxJenkDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : TermsWizardDialog("BoxJenkDialog", it::kCount, space, 100, "dialogboxjenkwizard"), regressors(Workspace()) {
  // The lambda keeps its own share of the workspace for later dialogs, which is why the
  // constructor copies the pointer to the base class instead of moving it.
  getTransfer = [space](BJTRANSFERITEM& record) {
    BJTransferDialogClass dialog(space, &record);
    return dialog.Process() != FALSE;
  };
}

// The destructor body runs before the members are destroyed, so the view goes while the transfer
// list it points to still exists.
BoxJenkDialogClass::~BoxJenkDialogClass() { delete view_; }

void BoxJenkDialogClass::ClearARMABoxes() {
  for (short item : kCountItems) SetText(item, "0");
  // The lag lists have to be blanked too: ArmaOption prefers a list to the count, so a leftover
  // list would override the zeros.
  for (short item : kLagItems) SetText(item, "");
}

void BoxJenkDialogClass::Initialize() {
  BoxJenkChoices& last = WizardMemory<BoxJenkChoices>();
  diff = last.diff;
  RadioButtonSet(it::kDiffNone, 5, diff);
  for (int k = 0; k < 4; ++k) {
    SetTextFormatted(kCountItems[k], "%ld", last.*kLastCounts[k]);
    // Each stepper is taken to have the item number right after its count field; renumbering the
    // items would break this.
    SpinButtonSetup(short(kCountItems[k] + 1));
  }
  constant = last.constant;
  est = last.est;
  input = last.input;
  RadioButtonSet(it::kConstNone, 3, constant);
  RadioButtonSet(it::kMethodPlain, 2, est);
  RadioButtonSet(it::kInputTransfer, 2, input);
  ButtonSet(it::kApplyBox, last.apply);
  rangeStartItem = it::kRangeStartStepper;
  rangeEndItem = it::kRangeEndStepper;
  rangeSeriesItem = it::kSeriesChoice;
  SpinButtonSetup(it::kRangeStartStepper);
  SpinButtonSetup(it::kRangeEndStepper);
  PopupBoxSetup(it::kSeriesChoice);
  PopupBoxFill(it::kSeriesChoice, SeriesListFnc, ListData());
  PreselectSeries(it::kSeriesChoice);
  ComboBoxFill(it::kResidsField, SeriesListFnc, ListData());
  ComboBoxSet(it::kResidsField, "");
  // The view is created and attached once; a repeated Initialize reuses it.
  if (view_ == nullptr) {
    view_ = new TransferView(&transfers);
    ListBoxSetup(it::kTransferList, view_);
  }
  view_->Initialize();
  for (int k = 0; k < 4; ++k) {
    std::snprintf(pages_[size_t(k)].title, sizeof pages_[0].title, "%s", kFolderTitles[k]);
    hidden_[size_t(k)] = FALSE;
  }
  folders_.dialog = this;
  folders_.pages = pages_.data();
  folders_.hidden = hidden_.data();
  folders_.count = 4;
  FoldersSetup(it::kFolders, &folders_);
  FolderSwitch(it::kFolders, 0);
  AdjustOptions();
  SetFocus(it::kSeriesChoice);
}

void BoxJenkDialogClass::AdjustOptions() {
  // An input control shows only when its folder is open and its kind of input is chosen. Command
  // ends with this method for every item, so a click that changes either one is followed by a
  // refresh.
  const bool inputs = FolderRead(it::kFolders) == kInputsPage;
  for (short item : {it::kTransferList, it::kAddButton, it::kDropButton}) MakeVisible(item, inputs && input == 0);
  for (short item : {it::kRegressorsField, it::kRegressorsButton, it::kPresetButton}) {
    MakeVisible(item, inputs && input == 1);
  }
}

LOGICAL BoxJenkDialogClass::Command(short item, long, long) {
  if (item == it::kRangeStartStepper || item == it::kRangeEndStepper) {
    DateButtonsCommand(item, item == it::kRangeStartStepper, 1);
  } else if (item >= it::kDiffNone && item <= it::kDiffBoth) {
    // The buttons must be numbered consecutively, as the offset is the value kept. The fourth
    // button gives 3, which BuildText turns into SDIFFS=1.
    diff = int16_t(item - it::kDiffNone);
    RadioButtonSet(it::kDiffNone, 5, diff);
  } else if (item >= it::kConstNone && item <= it::kConstDemean) {
    constant = int16_t(item - it::kConstNone);
    RadioButtonSet(it::kConstNone, 3, constant);
  } else if (item == it::kInputTransfer || item == it::kInputRegressors) {
    input = int16_t(item - it::kInputTransfer);
    RadioButtonSet(it::kInputTransfer, 2, input);
  } else if (item == it::kMethodPlain || item == it::kMethodMaxl) {
    est = int16_t(item - it::kMethodPlain);
    RadioButtonSet(it::kMethodPlain, 2, est);
  } else if (item == it::kArStepper || item == it::kMaStepper || item == it::kSarStepper || item == it::kSmaStepper) {
    StepCount(item, 0);
  } else if (item == it::kClearButton) {
    ClearARMABoxes();
  } else if (item == it::kAddButton) {
    BJTRANSFERITEM record;
    // The record joins the table only if the transfer dialog was accepted; otherwise nothing
    // changes.
    if (getTransfer(record)) {
      transfers.table.push_back(record);
      transfers.ResetFromTable();
      if (view_ != nullptr) view_->Reinitialize();
    }
  } else if (item == it::kDropButton) {
    transfers.DropSelections();
    if (view_ != nullptr) view_->Reinitialize();
  } else if (item == it::kRegressorsButton) {
    EditRegressors(it::kRegressorsField, regressors);
  } else if (item == it::kPresetButton) {
    // With regressors entered, these settings are the ones BuildText writes as GLS, with neither
    // CONST nor DEMEAN.
    est = 1;
    constant = 0;
    RadioButtonSet(it::kMethodPlain, 2, est);
    RadioButtonSet(it::kConstNone, 3, constant);
    ButtonSet(it::kApplyBox, TRUE);
  }
  AdjustOptions();
  return TRUE;
}

LOGICAL BoxJenkDialogClass::Verify() {
  if (SelectedSeries(it::kSeriesChoice).empty()) {
    Refuse(it::kSeriesChoice, "Please Select a Series");
    return FALSE;
  }
  if (!DateFieldsVerify(it::kRangeStartStepper, it::kRangeEndStepper)) return FALSE;
  double value = 0;
  for (short item : kCountItems) {
    if (FieldValue(item, &value, 0, kNoValueBound, FALSE) == kFieldWrong) return FALSE;
  }
  for (int k = 0; k < 4; ++k) {
    // Fills lags_, which ArmaOption reads later in place of the text fields.
    if (!FieldLagList(*this, kLagItems[k], lags_[size_t(k)])) return FALSE;
  }
  if (!OutputSeriesVerify(it::kResidsField, 0)) return FALSE;
  if (!OutputOptionVerify(it::kDefineField, kEquationType, 0)) return FALSE;
  // Regressors are parsed only when they are the chosen input. Otherwise the list keeps its old
  // content, which BuildText ignores because it tests input as well.
  if (input == 1 && !TextToRegList(it::kRegressorsField, regressors)) return FALSE;
  return TRUE;
}

// The lags of a list as one matrix value ("||1,4||"), else the count when positive.
void BoxJenkDialogClass::ArmaOption(int part, const char* keyword) {
  const std::vector<int64_t>& lags = lags_[size_t(part)];
  if (!lags.empty()) {
    std::string value;
    for (int64_t lag : ExpandLags(lags)) value += std::to_string(lag) + ",";
    value.pop_back();
    optFields.push_back(std::string(keyword) + "=||" + value + "||");
    return;
  }
  // Reached only without a lag list, so entering a list leaves the count remembered from before
  // untouched.
  long& count = WizardMemory<BoxJenkChoices>().*kLastCounts[part];
  count = Count(*this, kCountItems[part]);
  if (count > 0) optFields.push_back(std::string(keyword) + "=" + std::to_string(count));
}

void BoxJenkDialogClass::BuildText() {
  BoxJenkChoices& last = WizardMemory<BoxJenkChoices>();
  ClearFields();
  last.diff = diff;
  static const char* const kDiffs[5] = {nullptr, "DIFFS=1", "DIFFS=2", "SDIFFS=1", "DIFFS=1,SDIFFS=1"};
  // The test keeps the null entry at index 0 from being turned into a string.
  if (diff > 0) optFields.emplace_back(kDiffs[diff]);
  last.est = est;
  last.input = input;
  // Counts the live inputs; the table's own size would include dropped records.
  const long inputs = long(transfers.count);
  const bool transferCards = input == 0 && inputs > 0;
  const bool regressorCard = input == 1 && regressors.count > 0;
  if (transferCards) {
    optFields.push_back("INPUTS=" + std::to_string(inputs));
    // The box is read only when there are inputs, so a plain model leaves the remembered setting
    // alone.
    last.apply = ButtonRead(it::kApplyBox);
    if (est == 1) optFields.emplace_back("MAXL");
    if (last.apply && diff != 0) optFields.emplace_back("APPLYDIFFS");
  } else if (regressorCard) {
    last.apply = ButtonRead(it::kApplyBox);
    // GLS stands in for both MAXL and REGRESSORS. With est at 1 and the box off, both of those are
    // written; with est at 0, REGRESSORS alone.
    if (est == 1 && last.apply) {
      optFields.emplace_back("GLS");
    } else {
      if (est == 1) optFields.emplace_back("MAXL");
      optFields.emplace_back("REGRESSORS");
    }
  } else if (est == 1) {
    optFields.emplace_back("MAXL");
  }
  last.constant = constant;
  if (constant == 1) optFields.emplace_back("CONST");
  if (constant == 2) optFields.emplace_back("DEMEAN");
  ArmaOption(0, "AR");
  ArmaOption(1, "MA");
  ArmaOption(2, "SAR");
  ArmaOption(3, "SMA");
  std::string name;
  if (FieldName(it::kDefineField, name, FALSE) == kFieldValid) optFields.push_back("DEFINE=" + name);
  InputSeriesProcess(it::kSeriesChoice, parFields, true);
  GlueRange(ReadDate(it::kRangeStart), ReadDate(it::kRangeEnd), 0, *Calendar(), parFields);
  name.clear();
  if (FieldName(it::kResidsField, name, FALSE) == kFieldValid) parFields.push_back(name);
  GlueInstruction("BOXJENK");
  parFields.clear();
  if (regressorCard) {
    GlueCard(regressors);
  } else if (transferCards) {
    for (long i = 0; i < transfers.count; ++i) {
      std::string row = transfers.RowText(transfers.items[i].info.value);
      for (char& c : row) c = c == '\t' ? ' ' : c;
      // The whole row travels as a single parameter, already spaced.
      const std::vector<std::string> card = {row};
      GlueInstruction("#", nullptr, &card, 0);
    }
  }
}

void BoxJenkWizard(std::shared_ptr<const WizardWorkspace> space) {
  RunWizard<BoxJenkDialogClass>(std::move(space));
}

}  // namespace zota
