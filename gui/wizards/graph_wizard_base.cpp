// What the time-series and scatter graph wizards share: their lists, styles, labels, key and
// tab pages, which sit on the same items of both forms.
#include <cstdio>
#include <cstring>

#include "graphics/value_lists.h"
#include "gui/dialogs/alerts.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/graph_wizards.h"

namespace zota {

namespace {

namespace it = item::GraphDialog;
namespace sc = item::ScatterDialog;
// The shared code below addresses both forms through the it:: numbers. If one of these differed on
// the scatter form, a call would reach another control there, so the build stops instead.
static_assert(it::kStyleChoice == sc::kStyleChoice && it::kGraphList == sc::kGraphList &&
                  it::kSeriesList == sc::kSeriesList && it::kOverlayList == sc::kOverlayList &&
                  it::kOverlaySame == sc::kOverlaySame && it::kFolders == sc::kFolders &&
                  it::kHeaderField == sc::kHeaderField && it::kFooterField == sc::kFooterField &&
                  it::kKeyChoice == sc::kKeyChoice && it::kKeyBox == sc::kKeyBox,
              "the graph wizards' shared items");

// Used for all three lists. Multiple selection is what lets one press of a button add or drop
// several series.
constexpr SELECTSTYLE kListStyle = SELECTSTYLE(kSelectMultiple | kSelectEscapePasses);
// LabelsVerify and GlueCommon cut label text at the same length, so the quote check covers just
// the text that is written.
constexpr long kTextLimit = 255;

// In the order of the key pop-up. NONE, at position 0, is not written; position 6, "Above
// (Outside)", gives KEY=ABOVE.
const char* const kKeyWords[] = {"NONE",     "UPLEFT", "UPRIGHT", "LOLEFT", "LORIGHT",
                                 "ATTACHED", "ABOVE",  "BELOW",   "LEFT",   "RIGHT"};

struct LabelItem {
  short item;
  const char* keyword;
};
constexpr LabelItem kLabels[] = {{it::kHeaderField, "HEADER"},
                                 {it::kSubheaderField, "SUBHEADER"},
                                 {it::kVlabelField, "VLABEL"},
                                 {it::kHlabelField, "HLABEL"},
                                 {it::kFooterField, "FOOTER"}};

// The format must take exactly one long. Output beyond 63 characters is cut.
std::string Printed(const char* format, long value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// The outer loop runs over the style list, so the menu follows its order and not that of the rows;
// a style without a row is left out. Text and keywords grow together, so a pop-up position indexes
// words directly: if the list holds symbols and then line, the entries are "Symbols" and "Line",
// and position 1 gives LINE.
GraphStyleMenu MakeStyleMenu(const VALUELIST& styles, const GraphStyleRow* rows, size_t count) {
  GraphStyleMenu menu;
  for (int i = 0; i < styles.ListSize(); ++i) {
    for (size_t r = 0; r < count; ++r) {
      if (rows[r].code != styles.List()[i]) continue;
      if (!menu.words.empty()) menu.shown += "\n";
      menu.shown += rows[r].shown;
      menu.words.push_back(rows[r].keyword);
    }
  }
  return menu;
}

// The -1 marks an entry with no second series.
void GraphItemList::Append(long series) { Append(series, -1); }

void GraphItemList::Append(long x, long y) {
  entries.emplace_back(x, y);
  // The list item holds the position of its pair in entries, so the pair must be stored before the
  // item is added.
  AddOne(ELISTINFO(int64_t(entries.size() - 1)), TRUE);
}

// Rebuilds the list instead of removing items in place, because each item holds an index into
// entries that a removal would shift. With A, B and C listed and B selected, A and C are kept and
// appended again as 0 and 1. With nothing selected it returns false and changes nothing.
bool GraphItemList::DropSelected() {
  if (FindChoiceInitialize() == 0) return false;
  std::vector<std::pair<long, long>> kept;
  for (long i = 0; i < count; ++i) {
    if ((items[i].mark.flags & ELISTMARK::kSelected) == 0) kept.push_back(entries[size_t(items[i].info.value)]);
  }
  entries.clear();
  // Append only adds, so the counts must be reset first or the kept entries would follow the old
  // ones.
  count = 0;
  selectedCount = 0;
  SizeCheck(long(kept.size()), FALSE);
  for (const auto& e : kept) Append(e.first, e.second);
  return true;
}

GraphItemSelectList::GraphItemSelectList(const WizardWorkspace& space, GraphItemList* list, bool pairs)
    : DialogSelectList(kListStyle, list), space_(space), list_(list), pairs_(pairs) {}

// Writes a blank line for an index outside entries; a negative one becomes huge as size_t and is
// caught by the same test. A series number that is negative or beyond the workspace shows as an
// empty name. Pairs read "X v. Y", while single names are cut to 16 characters.
LOGICAL GraphItemSelectList::GetTextLine(ELISTINFO info, char* text) {
  const size_t n = size_t(info.value);
  auto name = [&](long s) { return s >= 0 && size_t(s) < space_.series.size() ? space_.series[size_t(s)].c_str() : ""; };
  if (n >= list_->entries.size()) {
    text[0] = 0;
  } else if (pairs_) {
    std::snprintf(text, EScrollList::kTextSize, "%s v. %s", name(list_->entries[n].first), name(list_->entries[n].second));
  } else {
    std::snprintf(text, EScrollList::kTextSize, "%.16s", name(list_->entries[n].first));
  }
  return TRUE;
}

GraphWizardBase::GraphWizardBase(const char* layout, short count, std::shared_ptr<const WizardWorkspace> space,
                                 long helpId, const char* topic, GraphChoices& memory)
    : WizardDialogClass(layout, count, std::move(space), helpId, topic), memory_(memory) {}

// These are the views that SetupCommon makes with new.
GraphWizardBase::~GraphWizardBase() {
  delete views_[0];
  delete views_[1];
  delete availableView_;
}

void GraphWizardBase::SetupCommon(const char* styles, const char* const (&pages)[4], const short (&firstItems)[4]) {
  // The scatter form is known by its layout name, so this literal must match the name that form
  // passes to the constructor.
  const bool pairs = layoutName == "ScatterDialog";
  // The lists are made and attached once. A later call skips this block and only initializes the
  // existing views again.
  if (availableView_ == nullptr) {
    available = new SeriesList(Workspace(), 0);
    availableView_ = new SeriesSelectList(Workspace(), available, kListStyle, true);
    views_[0] = new GraphItemSelectList(Workspace(), &plot, pairs);
    views_[1] = new GraphItemSelectList(Workspace(), &overlay, pairs);
    ListBoxSetup(it::kGraphList, views_[0]);
    ListBoxSetup(it::kSeriesList, availableView_);
    ListBoxSetup(it::kOverlayList, views_[1]);
  }
  views_[0]->Initialize();
  availableView_->Initialize();
  views_[1]->Initialize();
  PopupBoxSetup(it::kStyleChoice);
  PopupBoxAddStrings(it::kStyleChoice, styles);
  PopupBoxSet(it::kStyleChoice, memory_.style);
  PopupBoxSetup(it::kOverlayChoice);
  // Both style pop-ups get the same entries, which lets GlueCommon look up either position in one
  // keyword table.
  PopupBoxAddStrings(it::kOverlayChoice, styles);
  PopupBoxSet(it::kOverlayChoice, memory_.overStyle);
  PopupBoxSetup(it::kKeyChoice);
  PopupBoxAddStrings(it::kKeyChoice,
                     "None\nUpper Left (Inside)\nUpper Right (Inside)\nLower Left (Inside)\nLower Right (Inside)\n"
                     "Attached to Lines\nAbove (Outside)\nBelow (Outside)\nLeft (Outside)\nRight (Outside)");
  PopupBoxSet(it::kKeyChoice, memory_.keyPosition);
  ButtonSet(it::kKeyBox, memory_.keyBox);
  ButtonSet(it::kOverlaySame, memory_.ovsame);
  for (int p = 0; p < 4; ++p) {
    std::snprintf(pages_[p].title, sizeof pages_[p].title, "%s", pages[p]);
    pages_[p].firstItem = firstItems[p];
    // The first three pages end one item before the next page begins, and the last runs to the
    // form's item count.
    pages_[p].lastItem = p < 3 ? firstItems[p + 1] - 1 : itemCount;
  }
  folders_.dialog = this;
  folders_.pages = pages_;
  folders_.hidden = hidden_;
  folders_.count = 4;
  FoldersSetup(it::kFolders, &folders_);
  FolderSwitch(it::kFolders, 0);
}

// Returns false for an item that is not one of the four list buttons. After a button both views
// are refreshed, whichever list it changed.
bool GraphWizardBase::ListCommand(short item) {
  switch (item) {
    case it::kAddGraphButton: Add(plot, it::kGraphList); break;
    case it::kAddOverlayButton: Add(overlay, it::kOverlayList); break;
    case it::kDropGraphButton: Drop(plot, it::kGraphList); break;
    case it::kDropOverlayButton: Drop(overlay, it::kOverlayList); break;
    default: return false;
  }
  views_[0]->Reinitialize();
  views_[1]->Reinitialize();
  return true;
}

void GraphWizardBase::Drop(GraphItemList& list, short listItem) {
  if (!list.DropSelected()) {
    RunMessageBox(MessageKind::kAlert, "Select variable to drop", 0);
    SetFocus(listItem);
  }
}

// Series in the overlay alone are enough to pass, since the two counts are added.
bool GraphWizardBase::LabelsVerify() {
  // A graph of no series is an instruction that cannot run.
  if (plot.count + overlay.count == 0) {
    Refuse(it::kSeriesList, "Please Select a Series");
    return false;
  }
  for (const LabelItem& label : kLabels) {
    const std::string text = GetText(label.item).substr(0, kTextLimit);
    // Either quote can enclose the text, but not a text holding both.
    if (text.find('"') != std::string::npos && text.find('\'') != std::string::npos) {
      Refuse(label.item, "A title or label can't hold both a double quote and an apostrophe");
      SelectItemText(label.item, 0, 32767);
      return false;
    }
  }
  return true;
}

// A blank field passes; the first wrong one ends the check. With kNoValueBound as low there is no
// lower limit.
bool GraphWizardBase::NumbersVerify(std::initializer_list<short> items, double low) {
  double value = 0;
  for (short item : items) {
    if (FieldValue(item, &value, low, kNoValueBound, FALSE) == kFieldWrong) return false;
  }
  return true;
}

// Writes nothing for a blank or wrong field. The format must take one double: 1.5 with "MAX=%lg"
// gives MAX=1.5.
void GraphWizardBase::GlueNumber(short item, const char* format) {
  double value = 0;
  if (FieldValue(item, &value, kNoValueBound, kNoValueBound, FALSE) != kFieldValid) return;
  char text[96];
  std::snprintf(text, sizeof text, format, value);
  optFields.emplace_back(text);
}

// Starts the instruction afresh, so callers add their own options after it. The first parameter
// counts the series of both lists: two in the graph and one in the overlay give 3, with no
// OVCOUNT; two in the overlay give 4 and OVCOUNT=2.
void GraphWizardBase::GlueCommon(const char* const* styleWords) {
  ClearFields();
  parFields.push_back(Printed("%ld", plot.count + overlay.count));
  memory_.style = PopupBoxRead(it::kStyleChoice);
  // The style is written even at position 0, because the order of the menu comes from the style
  // list.
  GlueOption(styleWords[memory_.style], "STYLE=", optFields);
  memory_.ovsame = ButtonRead(it::kOverlaySame);
  if (overlay.count > 0) {
    memory_.overStyle = PopupBoxRead(it::kOverlayChoice);
    GlueOption(styleWords[memory_.overStyle], "OVERLAY=", optFields);
    if (overlay.count > 1) optFields.push_back(Printed("OVCOUNT=%ld", overlay.count));
    if (memory_.ovsame != 0) optFields.emplace_back("OVSAME");
  }
  for (const LabelItem& label : kLabels) {
    const std::string text = GetText(label.item).substr(0, kTextLimit);
    if (text.find_first_not_of(' ') == std::string::npos) continue;
    // Text holding a double quote is enclosed in apostrophes, and any other text in double quotes.
    // This works because LabelsVerify has refused text that holds both.
    const char quote = text.find('"') != std::string::npos ? '\'' : '"';
    optFields.push_back(std::string(label.keyword) + "=" + quote + text + quote);
  }
  memory_.keyPosition = PopupBoxRead(it::kKeyChoice);
  memory_.keyBox = ButtonRead(it::kKeyBox);
  if (memory_.keyPosition > 0) GlueOption(kKeyWords[memory_.keyPosition], "KEY=", optFields);
  if (memory_.keyBox == 0) optFields.emplace_back("NOKBOX");
}

// The instruction must be glued first, while its options and parameters are still in the fields. A
// "#" card per series follows, graph before overlay, matching the total and OVCOUNT that
// GlueCommon wrote.
void GraphWizardBase::GlueWithCards(const char* instruction, bool pairs) {
  GlueInstruction(instruction);
  for (const GraphItemList* list : {&plot, &overlay}) {
    for (long i = 0; i < list->count; ++i) {
      // The item's value leads to its pair in entries, and the pair holds indexes into the
      // workspace's series.
      const auto& e = list->entries[size_t(list->items[i].info.value)];
      // Without this each card would also carry the instruction's options and the names from the
      // cards before it.
      ClearFields();
      parFields.push_back(Workspace().series[size_t(e.first)]);
      if (pairs) parFields.push_back(Workspace().series[size_t(e.second)]);
      GlueInstruction("#");
    }
  }
}

}  // namespace zota
