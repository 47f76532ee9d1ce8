// Data > Scatter Graph...: one SCATTER instruction with a card per X-Y pair of the plot and
// then of the overlay.
#include <cstdio>
#include <iterator>

#include "graphics/value_lists.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/dialogs/dialog_template.h"
#include "gui/wizards/graph_wizards.h"
#include "gui/wizards/wizards.h"

namespace zota {

namespace {

namespace it = item::ScatterDialog;

// The pop-up offers the scatter styles in their own order, each under these words.
constexpr GraphStyleRow kStyleRows[] = {
    {scale::kScatterDots, "Dots", "DOTS"},
    {scale::kScatterSymbols, "Symbols", "SYMBOLS"},
    {scale::kScatterLines, "Lines", "LINES"},
    {scale::kScatterBar, "Bar", "BAR"},
    {scale::kScatterPolygonal, "Polygonal (Filled)", "POLYGONAL"},
    {scale::kScatterSpike, "Spike", "SPIKE"},
    {scale::kScatterStep, "Step", "STEP"},
};

// The words are picked by pop-up position, so their order must follow the entries in Initialize:
// Left, Right, Both, None.
const char* const kVerticalWords[] = {"LEFT", "RIGHT", "BOTH", "NONE"};
// SCATTER names the upper horizontal scale UPPER.
const char* const kHorizontalWords[] = {"BOTTOM", "UPPER", "BOTH", "NONE"};

// Made at each use: a dozen rows.
GraphStyleMenu ScatterStyles() { return MakeStyleMenu(SCATTERSTYLE(), kStyleRows, std::size(kStyleRows)); }

// This wizard's own record of the shared fields (the graph wizard keeps another).
struct ScatterWizardChoices : GraphChoices {};

}  // namespace

ScatterDialogClass::ScatterDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : GraphWizardBase("ScatterDialog", it::kCount, std::move(space), 2630, "dialogscatterwizard",
                      WizardMemory<ScatterWizardChoices>()) {}

void ScatterDialogClass::Initialize() {
  // The two arrays run in parallel, a page's name beside the first item that belongs to it, so
  // they must be reordered or extended together.
  static const char* const kPages[4] = {"Labels", "Key/Legend", "Y Axis", "X Axis"};
  static const short kFirst[4] = {it::kHeaderLabel, it::kKeyLabel, it::kVScaleLabel, it::kHScaleLabel};
  SetupCommon(ScatterStyles().shown.c_str(), kPages, kFirst);
  const struct {
    short item;
    const char* entries;
    int16_t last;
  } popups[] = {{it::kVScaleChoice, "Left\nRight\nBoth\nNone", memory_.yAxisPos},
                {it::kVTicksChoice, "Outside\nExtended Across", memory_.yStyle},
                {it::kHScaleChoice, "Bottom\nTop\nBoth\nNone", memory_.xAxisPos},
                {it::kHTicksChoice, "Outside\nExtended Across", memory_.xStyle}};
  // Each pop-up is filled before its remembered position is set, since the position refers to
  // those entries.
  for (const auto& p : popups) {
    PopupBoxSetup(p.item);
    PopupBoxAddStrings(p.item, p.entries);
    PopupBoxSet(p.item, p.last);
  }
}

LOGICAL ScatterDialogClass::Command(short item, long, long) {
  ListCommand(item);
  return TRUE;
}

// Adds one X-Y pair to the given list. Exactly two series must be selected; their workspace
// positions are read in the order the list returns them, and the user then says which is X. The
// second argument is not needed.
void ScatterDialogClass::Add(GraphItemList& list, short) {
  long chosen[2] = {-1, -1};
  const long selected = available->FindChoiceInitialize();
  if (selected == 2) {
    chosen[0] = long(available->items[available->FindNextIndex()].info.value);
    chosen[1] = long(available->items[available->FindNextIndex()].info.value);
  }
  if (selected != 2) {
    Refuse(it::kSeriesList, "Select two series first");
    return;
  }
  const int firstIsX = ChooseXY(Workspace().series[size_t(chosen[0])], Workspace().series[size_t(chosen[1])]);
  // A cancelled choice adds nothing.
  if (firstIsX < 0) return;
  // A pair is stored with X first, so the two positions are swapped when the user made the second
  // series X.
  if (firstIsX != 0) {
    list.Append(chosen[0], chosen[1]);
  } else {
    list.Append(chosen[1], chosen[0]);
  }
}

// Asks which series is X: 1 for the first, 0 for the second, -1 when cancelled. The dialog is
// built at run time because its button texts contain the series names. The data points into layout
// and the dialog writes its answer through a reference, so layout and firstIsX must both outlive
// the dialog.
int ScatterDialogClass::ChooseXY(const std::string& first, const std::string& second) {
  EDialogTemplate layout;
  XYChoiceTemplate(layout, first, second);
  const DIALOGTEMPLATEDATA data{&layout.items, "Choose X-Y"};
  LOGICAL firstIsX = TRUE;
  XYChoiceClass choice(data, layout.Frame(), firstIsX);
  if (choice.Process() == FALSE) return -1;
  return firstIsX != FALSE ? 1 : 0;
}

LOGICAL ScatterDialogClass::Verify() {
  // The scale limits and the two log fields are checked in separate calls because they are held to
  // different bounds.
  if (!NumbersVerify({it::kVMaxField, it::kVMinField, it::kHMaxField, it::kHMinField}, kNoValueBound)) return FALSE;
  if (!NumbersVerify({it::kVLogField, it::kHLogField}, 0)) return FALSE;
  return LabelsVerify() ? TRUE : FALSE;
}

void ScatterDialogClass::BuildText() {
  GlueCommon(ScatterStyles().words.data());
  const struct {
    short scale, ticks, max, min, log;
    const char* const* words;
    char axis;
    // These are references, so the loop stores the choices in the wizard's record as it reads
    // them, ready for the next opening and for the EXTEND option below.
    int16_t& position;
    int16_t& style;
  } axes[] = {{it::kVScaleChoice, it::kVTicksChoice, it::kVMaxField, it::kVMinField, it::kVLogField, kVerticalWords, 'V',
               memory_.yAxisPos, memory_.yStyle},
              {it::kHScaleChoice, it::kHTicksChoice, it::kHMaxField, it::kHMinField, it::kHLogField, kHorizontalWords, 'H',
               memory_.xAxisPos, memory_.xStyle}};
  for (const auto& a : axes) {
    a.position = PopupBoxRead(a.scale);
    // Position 0 is the usual place and needs no option; the test also keeps a pop-up with nothing
    // selected from indexing before the words. Position 1 gives VSCALE=RIGHT for the vertical axis
    // and HSCALE=UPPER for the horizontal one.
    if (a.position > 0) optFields.push_back(std::string(1, a.axis) + "SCALE=" + a.words[a.position]);
    a.style = PopupBoxRead(a.ticks);
    GlueNumber(a.max, (std::string(1, a.axis) + "MAX=%lg").c_str());
    GlueNumber(a.min, (std::string(1, a.axis) + "MIN=%lg").c_str());
    GlueNumber(a.log, (std::string(1, a.axis) + "LOG=%lg").c_str());
  }
  // The words name the direction of the lines, not the axis they start from. Ticks of the
  // horizontal scale extended across the plot run vertically, so xStyle 1 alone gives VERTICAL and
  // yStyle 1 alone gives HORIZONTAL.
  const bool vertical = memory_.yStyle == 1, horizontal = memory_.xStyle == 1;
  if (vertical && horizontal) {
    optFields.emplace_back("EXTEND=BOTH");
  } else if (horizontal) {
    optFields.emplace_back("EXTEND=VERTICAL");
  } else if (vertical) {
    optFields.emplace_back("EXTEND=HORIZONTAL");
  }
  GlueWithCards("SCATTER", true);
}

// The order of the calls fixes the item numbers: the buttons come first, then the choices as items
// 3 and 4, which XYChoiceClass uses as plain numbers. For GDP and CPI the choices read X=GDP v
// Y=CPI and X=CPI v Y=GDP.
void XYChoiceTemplate(EDialogTemplate& layout, const std::string& first, const std::string& second) {
  layout.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "OK");
  layout.AddItem(kItemButton, EDLGTEMPITEM::kButtonRow, 0, "Cancel");
  const std::string choices[2] = {"X=" + first + " v Y=" + second, "X=" + second + " v Y=" + first};
  layout.AddItem(kItemRadio, 0, 0, choices[0].c_str());
  layout.AddItem(kItemRadio, EDLGTEMPITEM::kWideGap, 0, choices[1].c_str());
  layout.FinishPlacement();
}

XYChoiceClass::XYChoiceClass(const DIALOGTEMPLATEDATA& data, QRectF frame, LOGICAL& firstIsX)
    : EDialog(data, frame, 4), firstIsX_(firstIsX) {}

void XYChoiceClass::Initialize() {
  // The answer is set together with the first radio button, so accepting the dialog untouched
  // returns what it shows.
  firstIsX_ = TRUE;
  RadioButtonSet(3, 2, 0);
  SetFocus(3);
}

LOGICAL XYChoiceClass::Command(short item, long, long) {
  if (item == 3 || item == 4) {
    // The group starts at item 3 and has two buttons, so item 4 is its position 1 and means the
    // second series is X.
    RadioButtonSet(3, 2, short(item - 3));
    firstIsX_ = item == 3 ? TRUE : FALSE;
  }
  return TRUE;
}

void ScatterWizard(std::shared_ptr<const WizardWorkspace> space) { RunWizard<ScatterDialogClass>(std::move(space)); }

}  // namespace zota
