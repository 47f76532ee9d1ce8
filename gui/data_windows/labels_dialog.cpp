/*
 * Lets the user edit the graph labels and a font for each, holding the changes in the dialog until
 * it is accepted. One index ties everything together: row i of the item table, label i, fonts_[i]
 * and graph parameter i. Initialize fills the fields and fonts_ from the shared settings, Command
 * changes only fonts_, and OnAcceptance writes both back.
 */
#include "gui/data_windows/labels_dialog.h"

#include "graphics/graph_parameters.h"
#include "gui/framework/fonts.h"

namespace zota {

using namespace item::LabelsDialog;

namespace {

// Each label's text item and font button; its font is graph parameter slot = its index.
struct LabelRow {
  short text, font;
};
constexpr LabelRow kRows[GraphLabels::kCount] = {{kHeaderField, kHeaderFont},
                                                 {kSubheaderField, kSubheaderFont},
                                                 {kHorizontalField, kHorizontalFont},
                                                 {kVerticalField, kVerticalFont}};

// Callback for the font chooser: target must point to a long, here an entry of fonts_.
void ReplaceGraphFont(void* target, long code) { *static_cast<long*>(target) = code; }

}  // namespace

void LabelsDialogClass::Initialize() {
  for (int i = 0; i < GraphLabels::kCount; ++i) {
    SetText(kRows[i].text, TheGraphLabels().text[size_t(i)].data());
    fonts_[i] = long(TheGraphSettings().parameters[size_t(i)]);
  }
  SetFocus(kHeaderField);
}

LOGICAL LabelsDialogClass::Command(short item, long, long) {
  for (int i = 0; i < GraphLabels::kCount; ++i) {
    if (item == kRows[i].font) SelectGraphFontDialog(ReplaceGraphFont, &fonts_[i], fonts_[i]);
  }
  return TRUE;
}

void LabelsDialogClass::OnAcceptance() {
  for (int i = 0; i < GraphLabels::kCount; ++i) {
    SetGraphLabel(i, GetText(kRows[i].text).c_str());
    TheGraphSettings().parameters[size_t(i)] = fonts_[i];
  }
}

LOGICAL SetGraphLabels() {
  LabelsDialogClass dialog;
  return dialog.Process();
}

}  // namespace zota
