/*
 * Asks how exported series are laid out, starting from the session's saved answer and writing an
 * accepted one both to the writer's layout and back to the session.
 */
#include "gui/data_windows/export_dialog.h"

#include "gui/framework/gui_application.h"

namespace zota {

using namespace item::ExportDialog;

ExportDialogClass::Saved& ExportDialogClass::Settings() { return SessionRecord<Saved>(); }

void ExportDialogClass::Initialize() {
  organisation_ = Settings().organisation;
  RadioButtonSet(kByColumn, 2, short(organisation_));
  ButtonSet(kWithDates, Settings().withDates ? TRUE : FALSE);
}

LOGICAL ExportDialogClass::Command(short item, long, long) {
  if (item == kByColumn || item == kByRow) {
    // The button's offset from kByColumn is the organisation itself, 0 by column and 1 by row, so
    // the two item numbers must stay adjacent.
    organisation_ = item - kByColumn;
    RadioButtonSet(kByColumn, 2, short(organisation_));
  }
  return TRUE;
}

void ExportDialogClass::OnAcceptance() {
  const bool dates = ButtonRead(kWithDates) != 0;
  if (layout_ != nullptr) {
    layout_->organisation = organisation_;
    layout_->withDates = dates ? 1 : 0;
  }
  // Reached on acceptance, so a cancelled dialog keeps the earlier answer.
  Settings() = {organisation_, dates};
}

LOGICAL ExportDialogClass::HelpIDs(long& id, const char*& topic) {
  id = 11710;
  topic = "dialogdataexport";
  return TRUE;
}

LOGICAL AskExportLayout(SDATAINFO* layout) {
  ExportDialogClass dialog(layout);
  return dialog.Process() ? TRUE : FALSE;
}

}  // namespace zota
