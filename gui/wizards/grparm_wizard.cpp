// Data > Graph Parameters...: the fonts of the nine text roles of graphs, changed in the font
// dialog and written as GRPARM lines for the roles that changed.
#include <cstdio>
#include <string>

#include "graphics/value_lists.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/framework/fonts.h"
#include "gui/wizards/graph_wizards.h"

namespace zota {

// The row order here is both the order in the list and the order in which roles are written. A row
// is not a slot: Footer is row 2 but reads slot 8, and Horizontal Axis is row 3 but reads slot 2.
// Reach the graph parameters through the slot, while the working codes go by row.
const GraphFontRole kGraphFontRoles[9] = {
    {"Header", "HEADER", 0},
    {"Subheader", "SUBHEADER", 1},
    {"Footer", "FOOTER", 8},
    {"Horizontal Axis", "HLABEL", 2},
    {"Vertical Axis", "VLABEL", 3},
    {"Axis Values", "AXISLABELS", 4},
    {"Month/Day Labels", "MONTHLABELS", 5},
    {"Key Labels", "KEYLABELS", 6},
    {"SPGRAPH X/Y Labels", "MATRIXLABELS", 7},
};

namespace {

namespace it = item::GRPARMDialog;

// Changes of size are grouped by these bits, so roles share a line when both bits agree.
constexpr long kStyleBits = FONTMAP::kBold | FONTMAP::kItalic;

// Leaves out size and style, so two codes that differ just in those compare as the same face.
int Face(long code) { return int(code >> FONTMAP::kFaceShift) & FONTMAP::kMaxFace; }

// GRPARM sets bold and italic from its switches for every role it names, so each line
// carries the style of its roles.
void GlueStyle(long code, std::vector<std::string>& options) {
  if ((code & FONTMAP::kBold) != 0) options.emplace_back("BOLD");
  if ((code & FONTMAP::kItalic) != 0) options.emplace_back("ITALIC");
}

}  // namespace

// The base class is built before roles_ exists, so it gets a null list first and the real one
// through SetSelectList. An entry's value is its row in kGraphFontRoles.
GraphFontSelectList::GraphFontSelectList(const std::array<int64_t, gp::kSlots>& parameters)
    : DialogSelectList(kSelectActivate, nullptr), roles_(new EList(0)) {
  for (int r = 0; r < 9; ++r) {
    roles_->AddOne(ELISTINFO(int64_t(r)), TRUE);
    codes[size_t(r)] = long(parameters[size_t(kGraphFontRoles[r].slot)]);
  }
  SetSelectList(roles_);
  AddStop('m', 19, kJustLeft);
  AddStop('m', 32, kJustLeft);
}

// The constructor allocated this list for the view, which alone frees it.
GraphFontSelectList::~GraphFontSelectList() { delete roles_; }

// The font is rebuilt from the low 16 bits of the code. Text beyond the buffer is cut.
std::string GraphFontSelectList::FontText(long code) {
  const FONTMAP font{uint16_t(code)};
  char text[128];
  std::snprintf(text, sizeof text, "%s,%d%s%s", FONTMAP::FaceName(Face(code)), font.Size(), font.Bold() ? ",Bold" : "",
                font.Italic() ? ",Italic" : "");
  return text;
}

// The tab separates the role's name from its font, which lines up at a stop set in the
// constructor.
LOGICAL GraphFontSelectList::GetTextLine(ELISTINFO info, char* text) {
  const int64_t r = info.value;
  if (r < 0 || r >= 9) return FALSE;
  std::snprintf(text, EScrollList::kTextSize, "%s\t%s", kGraphFontRoles[r].name, FontText(codes[size_t(r)]).c_str());
  return TRUE;
}

int GraphFontSelectList::SelectedRow() const {
  for (long i = 0; i < roles_->count; ++i) {
    if ((roles_->items[i].mark.flags & ELISTMARK::kSelected) != 0) return int(roles_->items[i].info.value);
  }
  return -1;
}

// The context is the list that ChangeFont handed over. Just the working code changes here; the
// workspace's parameters stay as the reference that BuildText compares against.
void GraphFontSelectList::GraphFontReset(void* context, long code) {
  auto* list = static_cast<GraphFontSelectList*>(context);
  if (list->changing < 0) return;
  list->codes[size_t(list->changing)] = code;
  list->Reinitialize();
}

GRPARMDialogClass::GRPARMDialogClass(std::shared_ptr<const WizardWorkspace> space)
    : WizardDialogClass("GRPARMDialog", it::kCount, std::move(space), 1380, "dialoggrparmwizard") {}

GRPARMDialogClass::~GRPARMDialogClass() { delete fonts; }

// The list is built once, so a later call keeps the codes already changed.
void GRPARMDialogClass::Initialize() {
  if (fonts == nullptr) {
    fonts = new GraphFontSelectList(Workspace().graphParameters);
    ListBoxSetup(it::kFontList, fonts);
  }
  fonts->Initialize();
}

// The list and the button end in the same step. A command from the list goes on when its
// activation is done, and the mark is cleared first so that the next plain selection does not open
// the font dialog again.
LOGICAL GRPARMDialogClass::Command(short item, long, long) {
  if (item == it::kFontList) {
    if (fonts->activation != kActivationDone) return TRUE;
    fonts->activation = kActivationNone;
  } else if (item != it::kChangeButton) {
    return TRUE;
  }
  const int row = fonts->SelectedRow();
  if (row >= 0) ChangeFont(row);
  return TRUE;
}

// The row must be set before the dialog opens, because the callback receives just the list and the
// new code.
void GRPARMDialogClass::ChangeFont(int row) {
  fonts->changing = row;
  SelectGraphFontDialog(GraphFontSelectList::GraphFontReset, fonts, fonts->codes[size_t(row)]);
}

// Compares the working codes with the parameters the wizard started from. A role with a new face
// is left to the second pass and the other changed roles go to the first, so a changed role is
// written once; the low byte of its code follows its keyword.
void GRPARMDialogClass::BuildText() {
  const auto& gp = Workspace().graphParameters;
  auto before = [&](int r) { return long(gp[size_t(kGraphFontRoles[r].slot)]); };
  auto changed = [&](int r) { return fonts->codes[size_t(r)] != before(r); };
  auto faceChanged = [&](int r) { return Face(fonts->codes[size_t(r)]) != Face(before(r)); };
  auto glueRole = [&](int r) {
    parFields.emplace_back(kGraphFontRoles[r].keyword);
    parFields.push_back(std::to_string(fonts->codes[size_t(r)] & 0xFF));
  };
  // Sizes first, one line for the roles of each style, in the order of the roles.
  bool written[9] = {};
  // The first unwritten role opens a line and takes along later ones of its style. If Header and
  // Footer become bold and Subheader changes size but stays plain, the lines are HEADER with
  // FOOTER under BOLD, then SUBHEADER without options.
  for (int r = 0; r < 9; ++r) {
    if (written[r] || !changed(r) || faceChanged(r)) continue;
    const long style = fonts->codes[size_t(r)] & kStyleBits;
    ClearFields();
    GlueStyle(style, optFields);
    for (int s = r; s < 9; ++s) {
      if (written[s] || !changed(s) || faceChanged(s) || (fonts->codes[size_t(s)] & kStyleBits) != style) continue;
      glueRole(s);
      written[s] = true;
    }
    GlueInstruction("GRPARM");
  }
  // A new face: one line per role.
  for (int r = 0; r < 9; ++r) {
    // Size and style travel on the same line as the new face, since the first pass skipped this
    // role.
    if (!changed(r) || !faceChanged(r)) continue;
    ClearFields();
    optFields.push_back(std::string("FONT=\"") + FONTMAP::FaceName(Face(fonts->codes[size_t(r)])) + "\"");
    GlueStyle(fonts->codes[size_t(r)], optFields);
    glueRole(r);
    GlueInstruction("GRPARM");
  }
}

// Text that is already there is inserted as it stands; building again would add the same lines
// twice.
void GRPARMDialogClass::OnAcceptance() {
  // Nothing changed: nothing is written or run.
  if (text.empty() && fonts != nullptr) BuildText();
  if (!text.empty()) InsertText();
}

void GRPARMWizard(std::shared_ptr<const WizardWorkspace> space) { RunWizard<GRPARMDialogClass>(std::move(space)); }

}  // namespace zota
