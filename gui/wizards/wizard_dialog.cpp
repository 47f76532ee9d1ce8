/*
 * Carries a wizard from its entry fields to instruction text in the input window. Range steppers,
 * date fields, series pop-ups and output names are read and checked against one workspace copy
 * shared by the helpers. On acceptance BuildText fills the inherited text and InsertText passes it
 * on, so a derived dialog mainly supplies BuildText and calls the checks beforehand.
 * ExpressionVerify differs from the other checks in being asynchronous: it answers false while the
 * session looks at the text, and a good reply presses OK again.
 */
#include "gui/wizards/wizard_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui/dialogs/alerts.h"
#include "gui/wizards/series_lists.h"
#include "gui/wizards/wizard_insert.h"
#include "gui/wizards/wizards.h"
#include "language/tables/token_codes.h"

namespace zota {

// The help topic is kept as a bare pointer, so its characters must outlive the dialog. Indenting
// and comment width are taken here, before any text is built.
WizardDialogClass::WizardDialogClass(const char* layout, short count,
                                     std::shared_ptr<const WizardWorkspace> space, long helpId,
                                     const char* helpTopic)
    : EDialog(layout, count), workspace_(std::move(space)), helpId_(helpId), helpTopic_(helpTopic) {
  WizardTextSettings(*this);
}

// BuildText must come first, because InsertText sends whatever the text member holds at that
// moment.
void WizardDialogClass::OnAcceptance() {
  BuildText();
  InsertText();
}

LOGICAL WizardDialogClass::HelpIDs(long& id, const char*& topic) {
  if (helpTopic_ == nullptr) return FALSE;
  id = helpId_;
  topic = helpTopic_;
  return TRUE;
}

// Works in three stages: the type picks bounds and perhaps an entry, missing bounds are filled
// from the defaults, then a missing entry is taken from the bounds. An end still at kEntryNotGiven
// means open above.
void WizardDialogClass::DateButtonsRange(DBRTYPE type, WizardRange& range, bool startSide,
                                         long& defaultEntry, const WizardRange* other) const {
  const WizardWorkspace& w = *workspace_;
  range = WizardRange{};
  defaultEntry = kEntryNotGiven;
  // The sample's start wins, then entry 1 if a standard end exists. With no sample and a standard
  // end of 100 the defaults are 1 to 100; with neither, both stay not given.
  const int64_t defaultStart = w.haveSMPL && w.smplStart != kEntryNotGiven ? w.smplStart
                               : w.standardEnd != kEntryNotGiven           ? 1
                                                                           : kEntryNotGiven;
  const int64_t defaultEnd = w.haveSMPL && w.smplEnd != kEntryNotGiven ? w.smplEnd : w.standardEnd;
  bool fill = true;
  switch (type) {
    case 2:
      range.start = defaultStart != kEntryNotGiven ? defaultStart : 1;
      range.end = defaultEnd != kEntryNotGiven ? defaultEnd : 1;
      // Read before the end is opened, since the end side starts from it: a sample of 5 to 40
      // gives entry 40 in a range from 5 upwards.
      defaultEntry = long(startSide ? range.start : range.end);
      range.end = kEntryNotGiven;
      break;
    case 3:
      if (w.haveSMPL) {
        defaultEntry = long(startSide ? w.smplStart : w.smplEnd);
      } else if (other != nullptr && other->end != kEntryNotGiven) {
        // Without a sample the entry follows the other range directly: one ending at 40 suggests
        // 41, though the stepper may still go back to 1.
        defaultEntry = long(other->end + 1);
      }
      range.start = 1;
      range.end = kEntryNotGiven;
      fill = false;
      break;
    case 4:
      if (w.haveSMPL) {
        range.start = w.smplStart;
        range.end = w.smplEnd;
      } else if (other != nullptr && other->end != kEntryNotGiven) {
        range = *other;
      }
      break;
    case 1:
      // With no series pop-up named, the range stays not given and takes the defaults below.
      if (rangeSeriesItem <= 0) break;
      if (const int16_t n = PopupBoxRead(rangeSeriesItem); n >= 0 && size_t(n) < w.seriesRanges.size()) {
        // By list position: the pop-up lists exactly the copy's series.
        range.start = w.seriesRanges[size_t(n)].first;
        range.end = w.seriesRanges[size_t(n)].second;
        fill = range.start != kEntryEmpty;
      } else {
        range.start = w.smplStart;
        range.end = w.smplEnd;
      }
      break;
    default: break;
  }
  // The end is replaced just when it is missing too, so a known end survives a missing start.
  if (fill && range.start == kEntryNotGiven) {
    range.start = defaultStart;
    if (range.end == kEntryNotGiven) range.end = defaultEnd;
  }
  if (defaultEntry == kEntryNotGiven) {
    defaultEntry = long(startSide || range.end == kEntryNotGiven
                            ? (range.start == kEntryNotGiven ? 1 : range.start)
                            : range.end);
  }
  if (range.start == kEntryNotGiven) range.start = 1;
}

void WizardDialogClass::DateButtonsCommand(short stepper, bool startSide, DBRTYPE type,
                                           const WizardRange* other) {
  WizardRange range;
  long first = 0;
  DateButtonsRange(type, range, startSide, first, other);
  // The field a stepper drives is the item numbered one below it, a layout rule DateFieldsVerify
  // relies on as well.
  DateSpinButton(stepper, short(stepper - 1), SpinButtonRead(stepper), Calendar(), int(range.start),
                 int(range.end), int(first));
}

// Passing 0 as endStepper checks a single date. The variable last follows the field read most
// recently, so the alert for a missing range lands on the end field when there is one.
bool WizardDialogClass::DateFieldsVerify(short startStepper, short endStepper) {
  int start = kEntryNotGiven, end = kEntryNotGiven;
  short last = short(startStepper - 1);
  if (FieldDate(last, Calendar(), 1, kNoDateBound, &start, FALSE) == kFieldWrong) return false;
  int lastEntry = start;
  if (endStepper > 0) {
    last = short(endStepper - 1);
    // A given start becomes the lowest end accepted, so an end before the start is refused; an
    // empty start sets no lower bound.
    const int min = start == kEntryNotGiven ? kNoDateBound : start;
    if (FieldDate(last, Calendar(), min, kNoDateBound, &end, FALSE) == kFieldWrong) return false;
    lastEntry = end;
  }
  // An empty last field is acceptable as long as the workspace has a standard end to fall back on.
  if (lastEntry == kEntryNotGiven && Workspace().standardEnd == kEntryNotGiven) {
    Refuse(last, "You need to include an entry range.\nNo previous instruction has set one");
    SelectItemText(last, 0, 32767);
    return false;
  }
  return true;
}

int WizardDialogClass::ReadDate(short item) {
  int entry = kEntryNotGiven;
  if (FieldDate(item, Calendar(), kNoDateBound, kNoDateBound, &entry, FALSE) != kFieldValid) {
    return kEntryNotGiven;
  }
  return entry;
}

bool WizardDialogClass::OutputOptionVerify(short item, int16_t type, OSVCODE code) {
  std::string name;
  const int16_t read = FieldName(item, name, code == 1 ? TRUE : FALSE);
  if (read == kFieldWrong) return false;
  if (name.empty()) return true;
  const SymbolSnapshotEntry* e = Workspace().Find(name);
  if (e == nullptr) return true;
  // Reusing a variable of the same type is allowed, so a wizard may write over an earlier result;
  // any other use of the name is refused.
  if (e->kind == kSymbolVariable && e->type == type) return true;
  const char* what = e->kind == kSymbolProcedure     ? "PROCEDURE"
                     : e->kind == kSymbolBuiltin     ? "FUNCTION"
                     : e->kind == kSymbolUserFunction ? "User Function"
                                                      : e->typeText.c_str();
  const std::string message = name + " is already in use as a " + what;
  Refuse(item, message.c_str());
  SelectItemText(item, 0, 32767);
  return false;
}

LOGICAL WizardDialogClass::SeriesListFnc(unsigned index, void* data, char* text) {
  const auto* w = static_cast<const WizardWorkspace*>(data);
  if (w == nullptr || index >= w->series.size()) return FALSE;
  // The caller's buffer must hold 512 bytes; longer names are cut to 511 and a terminator.
  std::snprintf(text, 512, "%s", w->series[index].c_str());
  return TRUE;
}

LOGICAL WizardDialogClass::OptionalSeriesListFnc(unsigned index, void* data, char* text) {
  // Row 0 is the blank choice, so row 1 shows series[0]. SelectedSeries makes no such shift and
  // therefore fits lists filled by SeriesListFnc.
  if (index == 0) {
    text[0] = '\0';
    return TRUE;
  }
  return SeriesListFnc(index - 1, data, text);
}

void WizardDialogClass::PreselectSeries(short popup) {
  const std::vector<std::string>& series = Workspace().series;
  const std::string& remembered = WizardMemory<SharedWizardChoices>().series;
  // A lone series is chosen whatever was remembered. Otherwise a remembered name absent from this
  // copy leaves the pop-up without a choice.
  if (series.size() == 1) {
    PopupBoxSet(popup, 0);
    return;
  }
  for (size_t i = 0; i < series.size(); ++i) {
    if (!remembered.empty() && series[i] == remembered) {
      PopupBoxSet(popup, short(i));
      return;
    }
  }
  PopupBoxSet(popup, -1);
}

std::string WizardDialogClass::SelectedSeries(short popup) const {
  const int16_t n = PopupBoxRead(popup);
  const std::vector<std::string>& series = Workspace().series;
  // By list position: the pop-up lists exactly the copy's series.
  return n >= 0 && size_t(n) < series.size() ? series[size_t(n)] : std::string();
}

void WizardDialogClass::InputSeriesProcess(short popup, std::vector<std::string>& params, bool remember) {
  const std::string name = SelectedSeries(popup);
  if (!name.empty()) params.push_back(name);
  // With nothing chosen this stores an empty name, which clears the earlier memory.
  if (remember) WizardMemory<SharedWizardChoices>().series = name;
}

void WizardDialogClass::DVListToText(short item, const DepvarList& list) {
  std::vector<std::string> names;
  list.GetFullList(Workspace(), names);
  std::string shown;
  for (const std::string& name : names) shown += name + " ";
  SetText(item, shown.c_str());
}

bool WizardDialogClass::EditSeriesList(short item, DepvarList& list) {
  // The typed text is loaded into the list first, so the dialog opens on what the field says, not
  // on what the caller's list held.
  if (!list.FillFromTextField(Workspace(), GetText(item))) {
    SelectItemText(item, 0, 0);
    return false;
  }
  DepvarDialogClass dialog(Workspace(), &list);
  if (!dialog.Process()) return false;
  DVListToText(item, list);
  return true;
}

bool WizardDialogClass::ParseRealNumberList(short item, std::vector<double>& values) {
  const std::string text = GetText(item);
  values.clear();
  size_t i = 0;
  for (;;) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',' || text[i] == ';' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\t')) {
      ++i;
    }
    if (i >= text.size()) return true;
    const size_t start = i;
    bool digits = false, point = false, bad = false;
    // Accepts a leading sign, digits and one point: "-2.5" passes, while "1e5", "1.2.3" and "3-1"
    // are malformed. Numbers read before a malformed one remain in values.
    for (; i < text.size() && std::strchr(" ,;\n\r\t", text[i]) == nullptr; ++i) {
      const char c = text[i];
      if ((c == '+' || c == '-') && i == start) continue;
      if (c == '.' && !point) {
        point = true;
      } else if (c >= '0' && c <= '9') {
        digits = true;
      } else {
        bad = true;
      }
    }
    if (bad) {
      SelectItemText(item, long(start), long(start) - 1);
      Refuse(item, "Ill-Formatted Number. Note: you can't use expressions here");
      return false;
    }
    // A sign or a point alone reads as 0.
    values.push_back(digits ? std::strtod(text.substr(start, i - start).c_str(), nullptr) : 0.0);
  }
}

bool WizardDialogClass::ExpressionVerify(short item, int16_t type) {
  const std::string text = GetText(item);
  if (!Workspace().checkExpression || text == compiled_) return true;
  // The dialog may be gone when the reply comes. The weak pointer expires with alive_, so it has
  // to be tested before anything reached through this.
  const std::weak_ptr<bool> alive = alive_;
  Workspace().checkExpression(type, text, [this, alive, item, text](bool compiled) {
    if (alive.expired()) return;
    if (!compiled) {
      SetFocus(item);
      return;
    }
    // Must be stored before OK is pressed again: the repeated check then finds the same text and
    // passes instead of asking once more.
    compiled_ = text;
    ItemAction(OKID());
  });
  return false;
}

void WizardDialogClass::InsertText() { InsertWizardText(*this, WizardInput()); }

void WizardDialogClass::Refuse(short item, const char* message) {
  RunMessageBox(MessageKind::kAlert, message, 0);
  SetFocus(item);
}

}  // namespace zota
