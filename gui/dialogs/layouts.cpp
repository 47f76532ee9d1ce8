// The named dialog layouts: Qt Designer forms under gui/dialogs/layouts/, compiled in and
// found by name. A dialog's issue adds its form here.
#include <QDialog>
#include <QPushButton>
#include <cstring>

#include "gui/dialogs/dialog.h"
#include "ui_AddNoteDialog.h"
#include "ui_ContentsDialog.h"
#include "ui_DataEditDialog.h"
#include "ui_DataImportDialog.h"
#include "ui_EditGotoDialog.h"
#include "ui_ExportDialog.h"
#include "ui_GetNameDialog.h"
#include "ui_ImportDialog.h"
#include "ui_ImportYesNoDialog.h"
#include "ui_PreferDialog.h"
#include "ui_PropertiesDialog.h"
#include "ui_RenameDialog.h"
#include "ui_ReplaceDialog.h"
#include "ui_ReportFormatDialog.h"
#include "ui_SearchDialog.h"
#include "ui_SearchPathDialog.h"
#include "ui_StartDateDialog.h"
#include "ui_ValueFindDialog.h"

namespace zota {

namespace {

template <typename Form>
void Build(QDialog* window) {
  Form form;
  form.setupUi(window);
}

struct LAYOUTROW {
  const char* name;
  void (*build)(QDialog*);
};

const LAYOUTROW kLayouts[] = {
    {"AddNoteDialog", Build<Ui::AddNoteDialog>},
    {"ContentsDialog", Build<Ui::ContentsDialog>},
    {"DataEditDialog", Build<Ui::DataEditDialog>},
    {"DataImportDialog", Build<Ui::DataImportDialog>},
    {"EditGotoDialog", Build<Ui::EditGotoDialog>},
    {"ExportDialog", Build<Ui::ExportDialog>},
    {"GetNameDialog", Build<Ui::GetNameDialog>},
    {"ImportDialog", Build<Ui::ImportDialog>},
    {"ImportYesNoDialog", Build<Ui::ImportYesNoDialog>},
    {"PreferDialog", Build<Ui::PreferDialog>},
    {"PropertiesDialog", Build<Ui::PropertiesDialog>},
    {"RenameDialog", Build<Ui::RenameDialog>},
    {"ReplaceDialog", Build<Ui::ReplaceDialog>},
    {"ReportFormatDialog", Build<Ui::ReportFormatDialog>},
    {"SearchDialog", Build<Ui::SearchDialog>},
    {"SearchPathDialog", Build<Ui::SearchPathDialog>},
    {"StartDateDialog", Build<Ui::StartDateDialog>},
    {"ValueFindDialog", Build<Ui::ValueFindDialog>},
};

}  // namespace

bool BuildDialogLayout(const char* name, QDialog* window) {
  if (name == nullptr) return false;
  for (const LAYOUTROW& row : kLayouts) {
    if (std::strcmp(row.name, name) == 0) {
      row.build(window);
      return true;
    }
  }
  return false;
}

}  // namespace zota
