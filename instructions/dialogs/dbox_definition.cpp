// Reading DBOX's options into the items of the dialog being defined.
#include "instructions/dialogs/dbox_definition.h"

#include <algorithm>
#include <cstring>

#include "base/fmt.h"
#include "base/messages.h"
#include "language/code/rpn_code.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/string_object.h"

namespace zota {

namespace {

constexpr int64_t kTextBoxWidth = 30;
// Caps a computed height only: a list of 50 choices opens 20 rows high, while HEI=50 is taken as
// given.
constexpr int64_t kMostRows = 20;
constexpr int64_t kLabelWidth = 5;

// The dialog defined on the interpreter's thread, from its first DBOX to its run.
thread_local std::unique_ptr<DboxDefinition> definition;

// The text of a text option as written; empty when not given.
std::string Written(int slot) {
  // OptionText can give null even for an option that was given, so both cases end as an empty
  // string.
  const char* text = OptionGiven(slot) ? OptionText(slot) : nullptr;
  return text != nullptr ? text : "";
}

// A copy of a formula option prepared for evaluation long after the instruction: empty when
// not given or when it is a procedure argument the caller did not supply.
std::vector<int64_t> FormulaCopy(int slot) {
  if (!OptionGiven(slot)) return {};
  // The word at kRpnLength counts from the start of the code, so copying that many words takes the
  // formula whole. The copy is what gets prepared; the instruction's own code stays unchanged.
  const auto* code = OptionObject<int64_t>(slot);
  if (code == nullptr || code[kRpnLength] <= 0) return {};
  std::vector<int64_t> copy(code, code + code[kRpnLength]);
  if (!FormulaPrepare(copy.data())) return {};
  return copy;
}

// Check boxes, radio buttons and pop-ups write an INTEGER.
void RequireInteger(ETYPECODE type) {
  // Type 0 passes, so an item with no typed variable is accepted.
  if (type != 0 && type != kTypeInteger) error(msg::kNeedsIntegerVariable);
}

std::vector<SelectEntry> Choices() {
  return SelectEntries(OptionObject<void>(kDboxOptStr), OptionObject<void>(kDboxOptLis),
                       OptionInteger(kDboxOptSer) != 0, OptionInteger(kDboxOptReg) != 0, 0);
}

// Counts bytes, and gives 0 for an empty list, which leaves such an item only the 4 characters its
// caller adds.
size_t LongestChoice(const std::vector<SelectEntry>& choices) {
  size_t longest = 0;
  for (const SelectEntry& c : choices) longest = std::max(longest, c.text.size());
  return longest;
}

// A missing label array gives no labels, but one that was never dimensioned is an error. Elements
// are stepped by elementSize in bytes, since the array's strings have a length known only at run
// time.
std::vector<std::string> Labels(int slot) {
  std::vector<std::string> labels;
  const auto* m = OptionObject<MATRIX>(slot);
  if (m == nullptr) return labels;
  const MATRIX* v = MATRIX::Check(const_cast<MATRIX*>(m));
  if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
  for (int64_t i = 0; i < v->Size(); ++i) {
    labels.emplace_back(reinterpret_cast<const STRING*>(static_cast<const char*>(v->data) + i * v->elementSize)->text);
  }
  return labels;
}

// The type is tested before the variable is cast to MATRIX, because the cast is only meaningful
// for an array. The values are copied into the item, so edits in the dialog do not touch the
// program's array.
void FillGrid(DboxItem& item, int64_t width, int64_t height) {
  const ETYPECODE kind = ttypes->Kind(item.type);
  const bool array = kind == kKindVector || kind == kKindRectangular || kind == kKindSymmetric ||
                     kind == kKindMatrix;
  if (!array || ttypes->Row(item.type).element != kTypeReal) error(msg::kNeedsRealArray);
  MATRIX* m = MATRIX::Check(static_cast<MATRIX*>(item.variable));
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, m->name);
  item.kind = DboxKind::kGrid;
  item.matrix = m;
  item.rows = m->rows;
  // A vector recorded with no columns still counts as one column, which the width below relies on.
  item.columns = std::max<int64_t>(m->columns, 1);
  const auto* values = static_cast<const double*>(m->data);
  item.values.assign(values, values + m->Size());
  item.columnLabels = Labels(kDboxOptHla);
  item.rowLabels = Labels(kDboxOptVla);
  item.format = PictureFormat(OptionGiven(kDboxOptPic) ? OptionText(kDboxOptPic) : nullptr);
  item.selectMode = OptionGiven(kDboxOptMse) ? int(OptionInteger(kDboxOptMse)) : 0;
  // In mode 0 the grid is for editing, so a SEL vector is ignored even when given.
  item.selectionTarget = item.selectMode != 0 ? OptionObject<void>(kDboxOptSel) : nullptr;
  item.initialise = OptionInteger(kDboxOptIni) != 0;
  // With INI the selection starts from the SEL vector's values.
  if (item.selectionTarget != nullptr && item.initialise) {
    const MATRIX* start = MATRIX::Check(static_cast<MATRIX*>(item.selectionTarget));
    // Unlike the grid's own array, an undimensioned SEL vector is no error here: the selection
    // starts empty.
    if (start->data != nullptr) {
      const auto* picked = static_cast<const int64_t*>(start->data);
      item.answerList.assign(picked, picked + start->Size());
    }
  }
  // Without WID, 3 columns give 15 * 3 + 5 = 50 characters, 4 give 65, and 5 or more a fixed 60.
  // Without HEI, 6 rows give a height of 8, and 30 rows are held to 20.
  item.width = width > 0 ? width : (item.columns > 4 ? 60 : 15 * item.columns + kLabelWidth);
  item.height = height > 0 ? height : std::min(item.rows + 2, kMostRows);
}

}  // namespace

// The pointer stays owned by this thread's definition and dies with the next StartDbox or EndDbox.
DboxDefinition* CurrentDbox() { return definition.get(); }

DboxDefinition& StartDbox(const char* title) {
  definition = std::make_unique<DboxDefinition>();
  // A null title keeps the default set in DboxDefinition.
  if (title != nullptr) definition->title = title;
  return *definition;
}

void EndDbox() { definition.reset(); }

// The item is built in a local and appended as the last step, so an error on the way leaves the
// definition untouched. Settings shared by the kinds are read first; a branch may then clear or
// replace them.
void AddDboxItem(DboxDefinition& into) {
  DboxItem item;
  const int64_t place = OptionGiven(kDboxOptSpe) ? OptionInteger(kDboxOptSpe) : 0;
  // SPE=1 with FOC gives 4 | 0x10 = 0x14; an SPE other than 1 or 2 adds no placement bit.
  item.modifiers = (place == 1 ? kDboxSameLine : place == 2 ? kDboxGapAbove : 0) |
                   (OptionInteger(kDboxOptFoc) != 0 ? kDboxFocus : 0);
  const int64_t width = OptionInteger(kDboxOptWid), height = OptionInteger(kDboxOptHei);
  // Only the address is kept, so the variable must outlive the definition.
  item.variable = ParamGiven(1) ? CurrentParms[1].object : nullptr;
  item.type = ParamType(1);
  item.initial = OptionInteger(kDboxOptDef);
  item.disable = FormulaCopy(kDboxOptDis);
  // The first item option written decides; the others are ignored.
  if (OptionGiven(kDboxOptSte)) {
    item.kind = DboxKind::kStaticText;
    item.label = Written(kDboxOptSte);
    item.width = width > 0 ? width : int64_t(item.label.size());
    // Static text takes no answer, so the parameter and the DIS formula read above are dropped.
    item.variable = nullptr;
    item.disable.clear();
  } else if (OptionGiven(kDboxOptChe) || OptionGiven(kDboxOptRad)) {
    RequireInteger(item.type);
    // CHE wins when RAD is given too.
    const bool check = OptionGiven(kDboxOptChe);
    item.kind = check ? DboxKind::kCheckBox : DboxKind::kRadio;
    item.label = Written(check ? kDboxOptChe : kDboxOptRad);
    item.width = width > 0 ? width : int64_t(item.label.size());
  } else if (OptionInteger(kDboxOptEdi) != 0) {
    item.kind = DboxKind::kTextBox;
    item.width = width > 0 ? width : kTextBoxWidth;
    item.initialise = OptionInteger(kDboxOptIni) != 0;
    item.date = OptionInteger(kDboxOptDat) != 0;
    item.optional = OptionInteger(kDboxOptOpt) != 0;
    item.verify = FormulaCopy(kDboxOptVer);
    // A message without a check to give it is dropped.
    if (!item.verify.empty()) item.verifyMessage = Written(kDboxOptErr);
  } else if (OptionInteger(kDboxOptPop) != 0 || OptionInteger(kDboxOptCom) != 0) {
    const bool popup = OptionInteger(kDboxOptPop) != 0;
    // Only a pop-up must write an INTEGER; a combo box accepts a variable of another type.
    if (popup) RequireInteger(item.type);
    item.kind = popup ? DboxKind::kPopup : DboxKind::kCombo;
    item.choices = Choices();
    item.width = width > 0 ? width : int64_t(LongestChoice(item.choices)) + 4;
    // HEI is not used here: 7 choices give 8 rows, 25 give 20.
    item.height = std::min(int64_t(item.choices.size()) + 1, kMostRows);
    if (!popup) {
      item.optional = OptionInteger(kDboxOptOpt) != 0;
      item.verify = FormulaCopy(kDboxOptVer);
      if (!item.verify.empty()) item.verifyMessage = Written(kDboxOptErr);
    }
  } else if (OptionInteger(kDboxOptScr) != 0) {
    item.kind = DboxKind::kList;
    item.choices = Choices();
    // Several rows can be chosen only when the variable is an integer vector, which has room for
    // them. Type 0 is ruled out before the type table is asked.
    item.several = item.type != 0 && ttypes->Kind(item.type) == kKindVector &&
                   ttypes->Row(item.type).element == kTypeInteger;
    item.width = width > 0 ? width : int64_t(LongestChoice(item.choices)) + 4;
    item.height = height > 0 ? height : std::min(int64_t(item.choices.size()), kMostRows);
  } else if (OptionInteger(kDboxOptMat) != 0) {
    FillGrid(item, width, height);
  } else if (OptionInteger(kDboxOptDyn) != 0) {
    item.kind = DboxKind::kList;
    item.choices = Choices();
    // DYN allows several choices whatever the variable's type.
    item.several = true;
    item.width = width > 0 ? width : int64_t(LongestChoice(item.choices)) + 4;
    item.height = height > 0 ? height : std::min(int64_t(item.choices.size()), kMostRows);
  } else if (OptionInteger(kDboxOptSpi) != 0) {
    // A spin button attaches to the item just before it, so the last one must be a text box. The
    // empty test comes first because back() needs an element.
    if (into.items.empty() || into.items.back().kind != DboxKind::kTextBox) {
      fmtOutput("SPINBUTTON must follow TEXTBOX item\n");
    }
    item.kind = DboxKind::kSpin;
    // Replaces the SPE and FOC bits set above, as the button's place follows its text box.
    item.modifiers = kDboxAttached;
    item.width = 2;
    item.variable = nullptr;
    // The flags tell a bound of 0 from no bound, since both leave 0 in the value.
    item.hasLow = OptionGiven(kDboxOptLow);
    item.hasHigh = OptionGiven(kDboxOptUpp);
    item.low = item.hasLow ? OptionInteger(kDboxOptLow) : 0;
    item.high = item.hasHigh ? OptionInteger(kDboxOptUpp) : 0;
  } else {
    // With no item option nothing is appended, and the definition stays as it was.
    return;
  }
  into.items.push_back(std::move(item));
}

}  // namespace zota
