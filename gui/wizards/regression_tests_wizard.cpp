/*
 * Turns choices about the last regression's coefficients into TEST or RESTRICT instructions with
 * their supplementary cards. RegTestsWizard first refuses a regression of the wrong form, then a
 * small chooser picks between a list of coefficients to exclude and a grid of values. Each of
 * those dialogs fills its control in Initialize, checks it in Verify and writes instructions in
 * BuildText, which relies on Verify having passed. Coefficients are counted from 0 in lists and
 * grids but from 1 in the text written.
 */
#include "gui/wizards/regression_tests_wizard.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/types.h"
#include "gui/dialogs/alerts.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/dialogs/dialog_template.h"
#include "gui/views/lists/scroll_list.h"

namespace zota {

namespace {

namespace ex = item::ExclusionDialog;
namespace cs = item::ConstantDialog;

constexpr long kHelpId = 2460;
constexpr const char* kHelpTopic = "dialogregressiontestswizard";
constexpr size_t kTitleLimit = 255;

void Alert(const char* text) { RunMessageBox(MessageKind::kAlert, text, 0); }

// NA and both infinities leave a cell out.
bool Empty(double value) { return IsMissing(value) || std::isnan(value) || std::isinf(value); }

std::string Number(const char* format, double value) {
  if (IsMissing(value)) return "NA";
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Whole(long value) { return std::to_string(value); }

// The title option, the text as typed, when it holds more than blanks.
void TitleOption(const std::string& typed, std::vector<std::string>& options) {
  // Cut by bytes before the blank test, so a title whose first 255 characters are blanks gives no
  // option.
  const std::string title = typed.substr(0, kTitleLimit);
  if (title.find_first_not_of(' ') != std::string::npos) options.push_back("TITLE='" + title + "'");
}

class CoefficientSelect : public DialogSelectList {
 public:
  // The list keeps its own copy of the names: it is drawn long after the dialog was set up.
  CoefficientSelect(EList* list, std::vector<std::string> labels)
      : DialogSelectList(SELECTSTYLE(kSelectMultiple | kSelectEscapePasses), list), labels_(std::move(labels)) {}
  LOGICAL GetTextLine(ELISTINFO info, char* text) override {
    // The list item carries the label's index, not the text; an index outside the labels draws as
    // a blank line.
    const int64_t i = info.value;
    std::snprintf(text, EScrollList::kTextSize, "%s",
                  i >= 0 && size_t(i) < labels_.size() ? labels_[size_t(i)].c_str() : "");
    return TRUE;
  }

 private:
  const std::vector<std::string> labels_;
};

class RestrictionDialogClass : public EDialog {
 public:
  // The 6 and the radio items 4 to 6 follow from the order of the AddItem calls in RegTestsWizard:
  // OK, Cancel and the question take 1 to 3. An item added ahead of the radios shifts these
  // numbers.
  RestrictionDialogClass(const DIALOGTEMPLATEDATA& data, QRectF frame) : EDialog(data, frame, 6) {}
  int kind = 0;
  void Initialize() override {
    kind = 0;
    RadioButtonSet(4, 3, 0);
  }
  LOGICAL Command(short item, long, long) override {
    if (item >= 4 && item <= 6) {
      // Item 4 gives 0 (exclusion), 5 gives 1 (constant) and 6 gives 2 (general linear), the
      // values RegTestsWizard branches on.
      kind = item - 4;
      RadioButtonSet(4, 3, short(kind));
    }
    return TRUE;
  }
  LOGICAL HelpIDs(long& id, const char*& topic) override {
    id = kHelpId;
    topic = kHelpTopic;
    return TRUE;
  }
};

}  // namespace

// Text with no digit can be NA or nothing; text with a digit must be one complete number. When the
// result is false, value is left untouched.
bool RestrictionCellValue(const char* text, double& value) {
  const std::string t = text != nullptr ? text : "";
  if (t.empty()) return false;
  bool digit = false;
  for (char c : t) digit = digit || std::isdigit(static_cast<unsigned char>(c)) != 0;
  if (!digit) {
    if (t.find_first_of(".Nn") == std::string::npos) return false;
    value = missing;
    return true;
  }
  // A digit is known to be present, so a nonblank character exists and i is a valid index. For "
  // -1.5 " start is 1, the sign is stepped over, the scan stops at the trailing blank and strtod
  // reads -1.5.
  size_t i = t.find_first_not_of(' ');
  const size_t start = i;
  if (t[i] == '-' || t[i] == '+') ++i;
  bool point = false, digits = false;
  for (; i < t.size() && t[i] != ' '; ++i) {
    if (t[i] == '.' && !point) {
      point = true;
    } else if (std::isdigit(static_cast<unsigned char>(t[i])) != 0) {
      digits = true;
    } else {
      // Reached by a second point, an inner sign or a letter, so "1.2.3" and "1e5" are refused
      // before strtod could accept part or all of them.
      return false;
    }
  }
  // Only blanks may follow the number: "1 2" stops at the blank and is refused because of the 2.
  if (!digits || t.find_first_not_of(' ', i) != std::string::npos) return false;
  value = std::strtod(t.c_str() + start, nullptr);
  return true;
}

bool RegressionTestable(const RegressionSnapshot* r) {
  return r != nullptr && r->have && (r->record.KindFlags & kRegHasRange) != 0 &&
         (r->record.KindFlags & kRegRestrictable) != 0;
}

// With three coefficients the general grid is 4 by 3, the last row being the right-hand side, and
// the other grid is 3 by 1. General cells start at 0, meaning the coefficient takes no part; test
// values start at NA, meaning not tested, because 0 is a value one may want to test.
LastRegressRestrict::LastRegressRestrict(bool g, std::vector<std::string> l)
    : general(g), labels(std::move(l)) {
  const long n = long(labels.size());
  rows = general ? n + 1 : n;
  columns = general ? n : 1;
  values.assign(size_t(rows * columns), general ? 0.0 : missing);
}

void LastRegressRestrict::GetDimensions(SCROLLCOORD& r, SCROLLCOORD& c) {
  r = rows;
  c = columns;
}

CONTENTFLAG LastRegressRestrict::Content(SCROLLCOORD row, SCROLLCOORD column, char* text, CELLFORMAT& format) {
  text[0] = 0;
  if (row < 0 || column < 0 || row >= rows || column >= columns) return kContentDistinct;
  // Formatted here, on this thread: the interpreter's formatter is not ours to call.
  const double v = values[size_t(column * rows + row)];
  if (IsMissing(v)) {
    std::snprintf(text, kTextSize, "%15s", "NA");
  } else {
    std::snprintf(text, kTextSize, "%15lf", v);
  }
  format.justification = kJustRight;
  return kContentCell;
}

void LastRegressRestrict::HBorder(SCROLLCOORD column, char* text, JSTATE& justification) {
  if (general) {
    std::snprintf(text, kTextSize, "Restr %ld", long(column + 1));
  } else {
    std::snprintf(text, kTextSize, "Test Value");
  }
  justification = kJustCentre;
}

void LastRegressRestrict::VBorder(SCROLLCOORD row, char* text, JSTATE& justification) {
  const long n = long(labels.size());
  // Row n exists in the general grid alone and holds the right-hand side, hence the equals sign.
  std::snprintf(text, kTextSize, "%s", row < n ? labels[size_t(row)].c_str() : "=");
  justification = kJustLeft;
}

LOGICAL LastRegressRestrict::CheckFieldEdit(const char* text) {
  double value = 0;
  if (RestrictionCellValue(text, value)) return TRUE;
  FailedFieldEdit();
  return FALSE;
}

void LastRegressRestrict::PostEditResults(const char* text) {
  double value = 0;
  // Uses the same parser as CheckFieldEdit, so a text accepted there is stored with the same
  // meaning here; anything else leaves the cell as it was.
  if (!RestrictionCellValue(text, value)) return;
  if (editRow < 0 || editColumn < 0 || editRow >= rows || editColumn >= columns) return;
  values[size_t(editColumn * rows + editRow)] = value;
  ReDisplayCell(editRow, editColumn);
}

ExclusionDialogClass::ExclusionDialogClass(std::shared_ptr<const WizardWorkspace> space, RegressionView regression)
    : WizardDialogClass("ExclusionDialog", ex::kCount, std::move(space), kHelpId, kHelpTopic),
      regression_(std::move(regression)) {}

ExclusionDialogClass::~ExclusionDialogClass() {
  // The view was built on the list, so it goes first. Both pointers start as null, which makes the
  // deletes harmless if Initialize has not run.
  delete view;
  delete coefficients;
}

void ExclusionDialogClass::Initialize() {
  const std::vector<std::string> labels = regression_ != nullptr ? regression_->labels : std::vector<std::string>();
  coefficients = new EList(0);
  coefficients->SizeCheck(long(labels.size()) + 1, FALSE);
  // Each item holds its row number, which CoefficientSelect uses to look up the label.
  for (size_t i = 0; i < labels.size(); ++i) coefficients->AddOne(ELISTINFO(int64_t(i)), TRUE);
  view = new CoefficientSelect(coefficients, labels);
  ListBoxSetup(ex::kCoefficientList, view);
  view->Initialize();
  SetFocus(ex::kCoefficientList);
}

LOGICAL ExclusionDialogClass::Verify() {
  if (coefficients->FindChoiceInitialize() == 0) {
    Alert("No Regressors Selected");
    return FALSE;
  }
  return TRUE;
}

void ExclusionDialogClass::BuildText() {
  ClearFields();
  optFields.emplace_back("ZEROS");
  TitleOption(GetText(ex::kTitleField), optFields);
  GlueInstruction("TEST", &optFields, nullptr, 0);
  coefficients->FindChoiceInitialize();
  // In list order, whatever order the rows were picked in.
  for (long i = 0; i < coefficients->count; ++i) {
    // Instructions number coefficients from 1: selecting the first and third rows writes 1 and 3.
    if ((coefficients->items[i].mark.flags & ELISTMARK::kSelected) != 0) parFields.push_back(Whole(i + 1));
  }
  GlueInstruction("#", nullptr, &parFields, 0);
  runRequested = true;
}

ConstantRestrictionDialogClass::ConstantRestrictionDialogClass(std::shared_ptr<const WizardWorkspace> space,
                                                               RegressionView regression, bool general)
    : WizardDialogClass("ConstantDialog", cs::kCount, std::move(space), kHelpId, kHelpTopic),
      regression_(std::move(regression)),
      general_(general) {}

ConstantRestrictionDialogClass::~ConstantRestrictionDialogClass() { delete grid; }

void ConstantRestrictionDialogClass::Initialize() {
  grid = new LastRegressRestrict(general_, regression_ != nullptr ? regression_->labels : std::vector<std::string>());
  DialogTableSetup(cs::kRestrictionGrid, grid);
  grid->FinishSetup();
  SetFocus(cs::kRestrictionGrid);
}

LOGICAL ConstantRestrictionDialogClass::Verify() {
  // An open cell edit has not reached values yet. It must be settled first, or the check below and
  // BuildText would work from the old number; a refused edit keeps the dialog open.
  if (grid->EditFieldHasChanged() && !grid->SwitchFieldEdit(grid->editRow, grid->editColumn, FALSE)) return FALSE;
  if (general_) return TRUE;
  const long n = long(grid->labels.size());
  bool any = false;
  // Zero counts as a test value here; NA and the infinities do not.
  for (long i = 0; i < n; ++i) any = any || !Empty(grid->values[size_t(i)]);
  if (!any) {
    Alert("No Test Values Provided");
    return FALSE;
  }
  return TRUE;
}

void ConstantRestrictionDialogClass::BuildText() {
  ClearFields();
  const long n = long(grid->labels.size());
  const long R = grid->rows;
  std::vector<std::string> numbers, values;
  TitleOption(GetText(cs::kTitleField), optFields);
  if (!general_) {
    for (long i = 0; i < n; ++i) {
      // Both cards skip the same rows, so their entries stay paired. Values NA, 1 and 0.5 give
      // coefficients 2 3 and values 1 0.5.
      if (Empty(grid->values[size_t(i)])) continue;
      numbers.push_back(Whole(i + 1));
      values.push_back(Number("%lg", grid->values[size_t(i)]));
    }
    // Inserted at the front because a title may already be in the list; NOZEROS then comes before
    // it.
    optFields.insert(optFields.begin(), "NOZEROS");
    GlueInstruction("TEST", &optFields, nullptr, 0);
    GlueInstruction("#", nullptr, &numbers, 0);
    GlueInstruction("#", nullptr, &values, 0);
  } else {
    // Restrictions up to the first column whose coefficient cells are all zero.
    auto cell = [&](long row, long column) { return grid->values[size_t(column * R + row)]; };
    long k = 0;
    for (; k < grid->columns; ++k) {
      bool used = false;
      // The right-hand side is not looked at, so a column with nothing but a value there ends the
      // count. NA counts as filled.
      for (long i = 0; i < n; ++i) used = used || cell(i, k) != 0 || IsMissing(cell(i, k));
      if (!used) break;
    }
    parFields.push_back(Whole(k));
    GlueInstruction("RESTRICT", &optFields, &parFields, 0);
    for (long j = 0; j < k; ++j) {
      numbers.clear();
      values.clear();
      for (long i = 0; i < n; ++i) {
        // A zero coefficient is left off both cards. Column 1, 0, -1 with right-hand side 0 gives
        // coefficients 1 3 and values 1 -1 0.
        if (cell(i, j) == 0 && !IsMissing(cell(i, j))) continue;
        numbers.push_back(Whole(i + 1));
        values.push_back(Number("%lg", cell(i, j)));
      }
      // Written even when zero, so the value card has one entry more than the coefficient card.
      values.push_back(Number("%lg", cell(n, j)));
      GlueInstruction("#", nullptr, &numbers, 0);
      GlueInstruction("#", nullptr, &values, 0);
    }
  }
  runRequested = true;
}

void RegTestsWizard(std::shared_ptr<const WizardWorkspace> space, RegressionView regression) {
  // Tested before any dialog appears, which also means the dialogs opened below receive a
  // regression that is not null.
  if (!RegressionTestable(regression.get())) {
    Alert("No Regression to Use or Regression Isn't Correct Form");
    return;
  }
  EDialogTemplate layout;
  layout.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "OK");
  layout.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Cancel");
  layout.AddItem(kItemStatic, 0, 0, "What type of restriction?");
  layout.AddItem(kItemRadio, EDLGTEMPITEM::kWideGap, 0, "Exclusion Restrictions");
  layout.AddItem(kItemRadio, 0, 0, "Other Constant Restrictions");
  layout.AddItem(kItemRadio, 0, 0, "General Linear Restrictions");
  layout.FinishPlacement();
  const DIALOGTEMPLATEDATA data{&layout.items, "Regression Restrictions"};
  RestrictionDialogClass chooser(data, layout.Frame());
  if (!chooser.Process()) return;
  if (chooser.kind == 0) {
    ExclusionDialogClass dialog(std::move(space), std::move(regression));
    dialog.Process();
  } else {
    ConstantRestrictionDialogClass dialog(std::move(space), std::move(regression), chooser.kind == 2);
    dialog.Process();
  }
}

}  // namespace zota
