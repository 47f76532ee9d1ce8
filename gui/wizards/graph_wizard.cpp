// Data > Graph...: one GRAPH instruction with a card per series of the graph and then of
// the overlay.
#include <cstdio>
#include <iterator>

#include "graphics/value_lists.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/wizards/graph_wizards.h"
#include "gui/wizards/wizards.h"
#include "language/types/type_codes.h"

namespace zota {

namespace {

namespace it = item::GraphDialog;

// Verify requires a non-blank GRID or SHADE field to compile to this type.
constexpr int16_t kFormulaType = kTypeRealFormula;
// Verify's test for blanks and the text that BuildText writes are both cut at this length.
constexpr long kComboLimit = 255;

// The pop-up offers the graph styles in their own order, each under these words.
constexpr GraphStyleRow kStyleRows[] = {
    {scale::kLine, "Line", "LINE"},
    {scale::kPolygonal, "Polygon (Filled)", "POLYGON"},
    {scale::kSimpleBar, "Bar", "BAR"},
    {scale::kStackedBar, "Stacked Bar", "STACKED"},
    {scale::kOverlappingBar, "Overlapping Bar", "OVERLAP"},
    {scale::kHighLowClose, "Vertical Connectors (High-Low)", "VERTICAL"},
    {scale::kStep, "Step", "STEP"},
    {scale::kSymbols, "Symbols", "SYMBOLS"},
    {scale::kFan, "Fan", "FAN"},
    {scale::kDots, "Dots (no lines)", "DOTS"},
    {scale::kSpike, "Spike", "SPIKE"},
};

// Indexed by the scale pop-up. LEFT, at position 0, is not written, and position 2 gives
// SCALE=BOTH.
const char* const kScaleWords[] = {"LEFT", "RIGHT", "BOTH", "NONE"};
// The values are the positions in the time axis pop-up, and memory_.tsStyle stores them as they
// are.
enum TimeAxis : int16_t { kDates = 0, kNumbers = 1, kNoAxis = 2 };

// Made at each use: a dozen rows.
GraphStyleMenu GraphStyles() { return MakeStyleMenu(LINESTYLE(), kStyleRows, std::size(kStyleRows)); }

// This wizard's own record of the shared fields (the scatter wizard keeps another).
struct GraphWizardChoices : GraphChoices {};

}  // namespace

GraphDialogClass::GraphDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : GraphWizardBase("GraphDialog", it::kCount, std::move(space), 1340, "dialoggraphwizard",
                      WizardMemory<GraphWizardChoices>()) {}

// SetupCommon comes first because it builds the lists, the style pop-ups and the tab pages. This
// form's own pop-ups follow, and AdjustOptions then reads them.
void GraphDialogClass::Initialize() {
  static const char* const kPages[4] = {"Labels", "Key/Legend", "Time Axis", "Y Axis"};
  // Only the first item of each page is given. SetupCommon ends a page just before the next one
  // starts, so the items of a page must be numbered together and in page order.
  static const short kFirst[4] = {it::kHeaderLabel, it::kKeyLabel, it::kAxisLabel, it::kScaleLabel};
  // The temporary menu lives until the end of this statement, which is long enough for the call to
  // use its text.
  SetupCommon(GraphStyles().shown.c_str(), kPages, kFirst);
  PopupBoxSetup(it::kAxisChoice);
  PopupBoxAddStrings(it::kAxisChoice, "Dates\nNumbers\nNone");
  PopupBoxSet(it::kAxisChoice, memory_.tsStyle);
  for (short combo : {it::kGridField, it::kShadeField}) {
    ComboBoxFill(combo, OptionalSeriesListFnc, ListData());
    ComboBoxSet(combo, "");
  }
  PopupBoxSetup(it::kScaleChoice);
  PopupBoxAddStrings(it::kScaleChoice, "Left\nRight\nBoth\nNone");
  PopupBoxSet(it::kScaleChoice, memory_.yAxisPos);
  PopupBoxSetup(it::kTicksChoice);
  PopupBoxAddStrings(it::kTicksChoice, "Outside\nExtended Across");
  PopupBoxSet(it::kTicksChoice, memory_.yStyle);
  AdjustOptions();
  SetFocus(it::kSeriesList);
}

// The starting number applies only to a numbered axis, and the overlay style and its box only when
// the overlay has a series. BuildText writes these options under the same conditions.
void GraphDialogClass::AdjustOptions() {
  const LOGICAL numbers = PopupBoxRead(it::kAxisChoice) == kNumbers ? TRUE : FALSE;
  MakeEnabled(it::kNumberLabel, numbers);
  MakeEnabled(it::kNumberField, numbers);
  const LOGICAL overlaid = overlay.count > 0 ? TRUE : FALSE;
  MakeEnabled(it::kOverlayChoice, overlaid);
  MakeEnabled(it::kOverlaySame, overlaid);
}

LOGICAL GraphDialogClass::Command(short item, long, long) {
  ListCommand(item);
  // Runs after ListCommand because adding or dropping a series can change overlay.count.
  AdjustOptions();
  return TRUE;
}

// Appends each selected series by its index in the workspace. Nothing checks for repeats, so a
// series added twice gets two entries and two cards.
void GraphDialogClass::Add(GraphItemList& list, short) {
  if (available->FindChoiceInitialize() == 0) {
    Refuse(it::kSeriesList, "Select a series first");
    return;
  }
  for (long i = available->FindNextIndex(); i >= 0; i = available->FindNextIndex()) {
    list.Append(long(available->items[i].info.value));
  }
}

// Blank GRID, SHADE and number fields pass. LOG alone has a lower bound, 0; the others take any
// number.
LOGICAL GraphDialogClass::Verify() {
  for (short combo : {it::kGridField, it::kShadeField}) {
    const std::string text = GetText(combo).substr(0, kComboLimit);
    if (text.find_first_not_of(' ') != std::string::npos && !ExpressionVerify(combo, kFormulaType)) return FALSE;
  }
  if (!NumbersVerify({it::kNumberField, it::kMaxField, it::kMinField}, kNoValueBound)) return FALSE;
  if (!NumbersVerify({it::kLogField}, 0)) return FALSE;
  return LabelsVerify() ? TRUE : FALSE;
}

// GlueCommon has to run first because it clears the option and parameter fields, and GlueWithCards
// last because it clears them again for each card.
void GraphDialogClass::BuildText() {
  GlueCommon(GraphStyles().words.data());
  memory_.tsStyle = PopupBoxRead(it::kAxisChoice);
  if (memory_.tsStyle == kNumbers) {
    optFields.emplace_back("NODATES");
    double first = 0;
    // Without a valid number NODATES stands alone. The value is cut to a whole number, so 12.7
    // becomes NUMBER=12.
    if (FieldValue(it::kNumberField, &first, kNoValueBound, kNoValueBound, FALSE) == kFieldValid) {
      char text[64];
      std::snprintf(text, sizeof text, "NUMBER=%ld", long(first));
      optFields.emplace_back(text);
    }
  } else if (memory_.tsStyle == kNoAxis) {
    optFields.emplace_back("NOTICKS");
  }
  const struct {
    short item;
    const char* keyword;
  } combos[] = {{it::kGridField, "GRID="}, {it::kShadeField, "SHADE="}};
  for (const auto& c : combos) {
    // The text goes in unquoted, since it is a series name or a formula and not a label.
    const std::string text = GetText(c.item).substr(0, kComboLimit);
    if (text.find_first_not_of(' ') != std::string::npos) optFields.push_back(c.keyword + text);
  }
  memory_.yAxisPos = PopupBoxRead(it::kScaleChoice);
  if (memory_.yAxisPos > 0) GlueOption(kScaleWords[memory_.yAxisPos], "SCALE=", optFields);
  memory_.yStyle = PopupBoxRead(it::kTicksChoice);
  if (memory_.yStyle == 1) optFields.emplace_back("EXTEND");
  GlueNumber(it::kMaxField, "MAX=%lg");
  GlueNumber(it::kMinField, "MIN=%lg");
  GlueNumber(it::kLogField, "LOG=%lg");
  GlueWithCards("GRAPH", false);
}

void GraphWizard(std::shared_ptr<const WizardWorkspace> space) { RunWizard<GraphDialogClass>(std::move(space)); }

}  // namespace zota
