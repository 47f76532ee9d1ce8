// What the procedure-calling wizards share: the list of procedures with its filters, the
// deterministic pop-up that follows the chosen procedure, the lag-length method, and the
// check that a call will find the procedure's file.
#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "gui/framework/gui_application.h"
#include "gui/wizards/wizard_insert.h"
#include "language/interpreter/session.h"
#include "gui/wizards/procedure_wizards.h"
#include "language/tables/token_codes.h"

namespace zota {

namespace {

// A test's finder (GUI thread).
ProcedureFinder installedFinder;

// One row at a time is chosen.
constexpr SELECTSTYLE kOneRow = SELECTSTYLE(0);

// Wraps the session's search as a finder, or returns an empty function when there is no target or
// session. ProcedureVerify takes an empty finder as nobody to ask.
ProcedureFinder SessionFinder() {
  Session* session = TheWizardTarget() != nullptr ? TheWizardTarget()->SessionBehind() : nullptr;
  if (session == nullptr) return nullptr;
  return [session](std::string file, std::string folder, std::function<void(ProcedureFileAnswer)> answer) {
    session->FindProcedure(std::move(file), std::move(folder), [answer = std::move(answer)](ProcedureFileAnswer found) {
      // The queued call hands the answer to the application object's thread, so dialog code does
      // not run on whichever thread the session answers from. It also means the answer arrives
      // through the event loop, normally after ProcedureVerify has returned.
      QMetaObject::invokeMethod(QCoreApplication::instance(), [answer, found] { answer(found); },
                                Qt::QueuedConnection);
    });
  };
}

std::string Lower(std::string text) {
  // The cast matters because tolower is undefined for negative values other than EOF, which a
  // plain char above 127 can become.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Installing an empty finder brings the session's own search back into use.
void SetProcedureFinder(ProcedureFinder finder) { installedFinder = std::move(finder); }

// State shared by one request and its answer. The dialog holds the strong reference and the
// callback a weak one, so once a newer request replaces it, a late answer finds nothing to lock
// and is dropped.
struct ProcedureWizardDialog::Pending {
  bool inside = true;  // the answer came before the request returned
  bool answered = false;
  ProcedureFileAnswer answer;
  ProcedureWizardDialog* dialog;
};

// Can take two passes. When the answer is not immediate, the first pass returns false with no
// message; the callback then stores the answer and repeats the OK action, and the second pass
// finds the stored answer and reports it.
bool ProcedureWizardDialog::ProcedureVerify(const std::string& procedure, const std::string& folder, short item,
                                            const char* missing) {
  // Stays empty when the procedure is already defined in the workspace, so a path here means that
  // a file was found.
  foundFile.clear();
  if (const SymbolSnapshotEntry* e = Workspace().Find(procedure); e != nullptr && e->kind == kSymbolProcedure) {
    return true;
  }
  const std::string file = Lower(procedure) + ".src";
  // The folder is part of the key, so the same file name with another folder is asked for again.
  // The newline keeps the two parts distinct.
  const std::string key = file + "\n" + folder;
  // Captures by reference, so it may be used only during this call. The callback below must not
  // use it, since it can run after these locals are gone.
  auto report = [&, this](const ProcedureFileAnswer& a) {
    if (a.found) {
      foundFile = a.path;
      return true;
    }
    const std::string alert = missing != nullptr ? std::string(missing)
                                                 : "Can't find the " + procedure + " procedure (" + file + ")";
    Refuse(item, alert.c_str());
    return false;
  };
  if (knownKey_ == key) return report(known_);
  const ProcedureFinder finder = installedFinder ? installedFinder : SessionFinder();
  // Without a session to ask every procedure passes.
  if (!finder) return true;
  auto pending = std::make_shared<Pending>();
  pending->dialog = this;
  pending_ = pending;
  std::weak_ptr<Pending> weak = pending;
  finder(file, folder, [weak, key](ProcedureFileAnswer a) {
    auto p = weak.lock();
    if (p == nullptr || p->dialog == nullptr) return;
    p->answered = true;
    p->answer = a;
    // For an immediate answer, the code after the finder call stores and reports it. Going on here
    // would start the OK action again from inside itself.
    if (p->inside) return;
    p->dialog->knownKey_ = key;
    p->dialog->known_ = a;
    // The key and answer must be stored before this, or the repeated check would ask again instead
    // of finding them.
    p->dialog->ItemAction(p->dialog->OKID());
  });
  pending->inside = false;
  if (!pending->answered) return false;
  knownKey_ = key;
  known_ = pending->answer;
  return report(known_);
}

// Keeps the pointer to the rows without copying them, so the table must outlive the list.
ProcedureChoiceList::ProcedureChoiceList(const ProcedureRow* rows, int count)
    : DialogSelectList(kOneRow, new EList(0)), items(SelectList()), rows_(rows), count_(count) {
  Rebuild([](int) { return true; });
}

ProcedureChoiceList::~ProcedureChoiceList() { delete items; }

// The value held by an entry is its row in the procedure table, not its place in the filtered
// list.
LOGICAL ProcedureChoiceList::GetTextLine(ELISTINFO info, char* text) {
  const int64_t n = info.value;
  std::snprintf(text, EScrollList::kTextSize, "%s", n >= 0 && n < count_ ? rows_[n].shown : "");
  return TRUE;
}

// Returns the table row of the first selected entry, or -1 when none is selected.
int ProcedureChoiceList::Selected() const {
  for (int64_t i = 0; i < items->count; ++i) {
    if ((items->items[i].mark.flags & ELISTMARK::kSelected) != 0) return int(items->items[i].info.value);
  }
  return -1;
}

// Clears the selection first, so a procedure that the filter has left out, or -1, ends with
// nothing selected.
void ProcedureChoiceList::SelectProcedure(int procedure) {
  SelectAll(FALSE);
  for (int64_t i = 0; i < items->count; ++i) {
    if (items->items[i].info.value == procedure) SetRow(SCROLLCOORD(i), true);
  }
}

// Refills the list with the rows that pass and keeps the selection if its row is still there. With
// row 3 selected and only rows 1 and 3 passing, row 3 becomes the second entry and stays selected.
void ProcedureChoiceList::Rebuild(const std::function<bool(int)>& passes) {
  // Must be read before the entries are emptied, since the selection is stored in them.
  const int kept = Selected();
  items->SizeCheck(0, FALSE);
  items->count = 0;
  items->selectedCount = 0;
  for (int p = 0; p < count_; ++p) {
    if (passes(p)) items->AddOne(ELISTINFO(p), FALSE);
  }
  SelectProcedure(kept);
  Reinitialize();
}

// The codes end with a negative value. The entry chosen is the first whose code is at least keep,
// else the last: codes 1, 2, 4 with keep 3 select 4, and with keep 5 also select 4.
void FillDeterministics(EDialog& dialog, short item, const int* codes, const char* const* texts, int keep) {
  dialog.PopupBoxSetup(item);
  dialog.PopupBoxClear(item);
  short n = 0, chosen = -1;
  for (; codes[n] >= 0; ++n) {
    dialog.PopupBoxAddStrings(item, texts[codes[n]]);
    if (chosen < 0 && codes[n] >= keep) chosen = n;
  }
  dialog.PopupBoxSet(item, chosen >= 0 ? chosen : short(n - 1));
}

int ShownDeterministic(const EDialog& dialog, short item, const int* codes) {
  const int16_t entry = dialog.PopupBoxRead(item);
  if (codes == nullptr || entry < 0) return -1;
  // Walks to the entry instead of indexing, so a position beyond the end marker gives -1 rather
  // than a read past the codes.
  for (int16_t n = 0; codes[n] >= 0; ++n) {
    if (n == entry) return codes[n];
  }
  return -1;
}

void CointDeterministicOption(int code, std::vector<std::string>& options) {
  // Code 1 has a null entry and writes no option; codes outside 0 to 4 are ignored too.
  static const char* const kOptions[] = {"DET=NONE", nullptr, "DET=TREND", "DET=RC", "DET=RTREND"};
  if (code >= 0 && code < 5 && kOptions[code] != nullptr) options.emplace_back(kOptions[code]);
}

const char* const kLagMethods = "Fixed\nAIC (Akaike)\nBIC/SBC/Schwarz\nHannan-Quinn\nGeneral-to-Specific";

namespace {
// Position of General-to-Specific in kLagMethods and of METHOD=GTOS in the option table, so all
// three must stay in step.
constexpr int16_t kGeneralToSpecific = 4;
}

void LagMethodOptions(EDialog& dialog, short methodItem, short signifItem, int16_t& method, double& signif,
                      std::vector<std::string>& options) {
  method = dialog.PopupBoxRead(methodItem);
  static const char* const kOptions[] = {nullptr, "METHOD=AIC", "METHOD=BIC", "METHOD=HQ", "METHOD=GTOS"};
  // Fixed, entry 0, and a negative reading write no option, but the caller's method has already
  // been updated.
  if (method < 1 || method > kGeneralToSpecific) return;
  options.emplace_back(kOptions[method]);
  if (method != kGeneralToSpecific) return;
  double level = 0;
  // A wrong field leaves the caller's earlier level in place, and that level is then written. The
  // upper limit of 1 is applied in SignificanceVerify, not here.
  if (dialog.FieldValue(signifItem, &level, 0, kNoValueBound, FALSE) != kFieldWrong) signif = level;
  char text[64];
  std::snprintf(text, sizeof text, "SIGNIF=%lg", signif);
  options.emplace_back(text);
}

// The level matters only when the method pop-up is enabled and set to General-to-Specific;
// otherwise whatever the field holds is accepted.
bool SignificanceVerify(EDialog& dialog, short methodItem, short signifItem) {
  if (!dialog.itemInfo[size_t(methodItem)].enabled || dialog.PopupBoxRead(methodItem) != kGeneralToSpecific) {
    return true;
  }
  double level = 0;
  return dialog.FieldValue(signifItem, &level, 0, 1, FALSE) != kFieldWrong;
}

ProcedureTableDialog::ProcedureTableDialog(const char* layout, short count, std::shared_ptr<const WizardWorkspace> space,
                                           long helpId, const char* helpTopic, const Table& table)
    : ProcedureWizardDialog(layout, count, std::move(space), helpId, helpTopic), table_(table) {}

ProcedureTableDialog::~ProcedureTableDialog() { delete list; }

// The list is created on the first call and reused afterwards. The saved value must be a valid
// row, because it indexes the table directly.
void ProcedureTableDialog::PrepareProcedures(int saved, int savedDet, short startStepper, short endStepper,
                                             short seriesItem) {
  if (list == nullptr) {
    list = new ProcedureChoiceList(table_.rows, table_.count);
    ListBoxSetup(table_.listItem, list);
  }
  list->Initialize();
  list->SelectProcedure(saved);
  shownCodes = table_.rows[saved].codes;
  FillDeterministics(*this, table_.detItem, shownCodes, table_.deterministics, savedDet);
  rangeStartItem = startStepper;
  rangeEndItem = endStepper;
  rangeSeriesItem = seriesItem;
  SpinButtonSetup(startStepper);
  SpinButtonSetup(endStepper);
}

int ProcedureTableDialog::RefillForChosen() {
  const int p = list != nullptr ? list->Selected() : -1;
  if (p < 0) return -1;
  // Read before the codes and the pop-up are replaced, since an entry position has meaning only
  // against the codes that filled the pop-up.
  const int keep = ChosenDeterministic();
  shownCodes = table_.rows[p].codes;
  FillDeterministics(*this, table_.detItem, shownCodes, table_.deterministics, keep);
  return p;
}

void ProcedureTableDialog::CointCallStart(short lagsItem, int& det, long& lags) {
  ClearFields();
  // Each date field is taken to be the item just before its stepper. PrepareProcedures must have
  // set the two stepper items by now.
  GlueRange(ReadDate(short(rangeStartItem - 1)), ReadDate(short(rangeEndItem - 1)), 0, *Calendar(), parFields);
  det = ChosenDeterministic();
  CointDeterministicOption(det, optFields);
  double value = 0;
  // The conversion drops any fraction, so 4.7 becomes 4. Zero is a real choice and writes LAGS=0;
  // -1 tells the caller that no valid count was typed.
  lags = FieldValue(lagsItem, &value, 0, kNoValueBound, FALSE) == kFieldValid ? long(value) : -1;
  if (lags >= 0) {
    char text[64];
    std::snprintf(text, sizeof text, "LAGS=%ld", lags);
    optFields.emplace_back(text);
  }
}

void ProcedureTableDialog::EnableLagMethod(bool allowed, short label, short method, short signifLabel, short signif) {
  MakeEnabled(label, allowed);
  MakeEnabled(method, allowed);
  // The level follows the method pop-up as well as allowed, so this has to be called again
  // whenever that pop-up changes.
  const bool level = allowed && PopupBoxRead(method) == kGeneralToSpecific;
  MakeEnabled(signifLabel, level);
  MakeEnabled(signif, level);
}

}  // namespace zota
