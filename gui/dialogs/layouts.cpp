// The named dialog layouts: Qt Designer forms under gui/dialogs/layouts/, compiled in and
// found by name. A dialog's issue adds its form here.
#include <QDialog>
#include <QPushButton>
#include <cstring>

#include "gui/dialogs/dialog.h"
#include "ui_AddNoteDialog.h"
#include "ui_ContentsDialog.h"
#include "ui_CreateDialog.h"
#include "ui_DataEditDialog.h"
#include "ui_DataImportDialog.h"
#include "ui_DepvarDialog.h"
#include "ui_DifferDialog.h"
#include "ui_EditGotoDialog.h"
#include "ui_EditSeriesDialog.h"
#include "ui_OECDDialog.h"
#include "ui_PanelDialog.h"
#include "ui_FunctionPickDialog.h"
#include "ui_IdentifierPickDialog.h"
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
#include "ui_TypesDialog.h"
#include "ui_TransformDialog.h"
#include "ui_ValueFindDialog.h"
#include "ui_ZOTADataAbout.h"
#include "ui_NewProjectDialog.h"
#include "ui_WindowSelectDialog.h"
#include "ui_WizProjectDialog.h"
#include "ui_EditProjectItemDialog.h"
#include "ui_FileExamplesDialog.h"
#include "ui_ProcUpdateDialog.h"
#include "ui_BoxJenkDialog.h"
#include "ui_BJTransferDialog.h"
#include "ui_VARDialog.h"
#include "ui_GARCHUVDialog.h"
#include "ui_GARCHMVDialog.h"
#include "ui_EquationDialog.h"
#include "ui_LabelsDialog.h"
#include "ui_StatsDialog.h"
#include "ui_CorrsDialog.h"
#include "ui_CrossDialog.h"
#include "ui_VCVDialog.h"
#include "ui_MVStatsDialog.h"
#include "ui_NPRegDialog.h"
#include "ui_DensityDialog.h"
#include "ui_ESmoothDialog.h"
#include "ui_FilterDialog.h"
#include "ui_UForecastDialog.h"
#include "ui_VARForecastDialog.h"
#include "ui_X11Dialog.h"
#include "ui_GraphDialog.h"
#include "ui_GRPARMDialog.h"
#include "ui_ScatterDialog.h"
#include "ui_ZOTAFileDialog.h"
#include "ui_RegressionDialog.h"
#include "ui_DDVDialog.h"
#include "ui_PRegDialog.h"
#include "ui_RLSDialog.h"
#include "ui_RegressorsDialog.h"
#include "ui_PickLagsDialog.h"
#include "ui_ExclusionDialog.h"
#include "ui_ConstantDialog.h"
#include "ui_CointTestDialog.h"
#include "ui_CointZezoroteDialog.h"
#include "ui_KOVADialog.h"
#include "ui_MCWizardDialog.h"
#include "ui_RollingWizardDialog.h"
#include "ui_UnitRootDialog.h"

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
    {"CreateDialog", Build<Ui::CreateDialog>},
    {"DataEditDialog", Build<Ui::DataEditDialog>},
    {"DataImportDialog", Build<Ui::DataImportDialog>},
    {"DepvarDialog", Build<Ui::DepvarDialog>},
    {"DifferDialog", Build<Ui::DifferDialog>},
    {"EditGotoDialog", Build<Ui::EditGotoDialog>},
    {"EditSeriesDialog", Build<Ui::EditSeriesDialog>},
    {"OECDDialog", Build<Ui::OECDDialog>},
    {"PanelDialog", Build<Ui::PanelDialog>},
    {"FunctionPickDialog", Build<Ui::FunctionPickDialog>},
    {"IdentifierPickDialog", Build<Ui::IdentifierPickDialog>},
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
    {"TypesDialog", Build<Ui::TypesDialog>},
    {"LabelsDialog", Build<Ui::LabelsDialog>},
    {"TransformDialog", Build<Ui::TransformDialog>},
    {"ValueFindDialog", Build<Ui::ValueFindDialog>},
    {"ZOTADataAbout", Build<Ui::ZOTADataAbout>},
    {"NewProjectDialog", Build<Ui::NewProjectDialog>},
    {"WindowSelectDialog", Build<Ui::WindowSelectDialog>},
    {"WizProjectDialog", Build<Ui::WizProjectDialog>},
    {"EditProjectItemDialog", Build<Ui::EditProjectItemDialog>},
    {"FileExamplesDialog", Build<Ui::FileExamplesDialog>},
    {"ProcUpdateDialog", Build<Ui::ProcUpdateDialog>},
    {"BoxJenkDialog", Build<Ui::BoxJenkDialog>},
    {"BJTransferDialog", Build<Ui::BJTransferDialog>},
    {"VARDialog", Build<Ui::VARDialog>},
    {"GARCHUVDialog", Build<Ui::GARCHUVDialog>},
    {"GARCHMVDialog", Build<Ui::GARCHMVDialog>},
    {"EquationDialog", Build<Ui::EquationDialog>},
    {"StatsDialog", Build<Ui::StatsDialog>},
    {"CorrsDialog", Build<Ui::CorrsDialog>},
    {"CrossDialog", Build<Ui::CrossDialog>},
    {"VCVDialog", Build<Ui::VCVDialog>},
    {"MVStatsDialog", Build<Ui::MVStatsDialog>},
    {"NPRegDialog", Build<Ui::NPRegDialog>},
    {"DensityDialog", Build<Ui::DensityDialog>},
    {"ESmoothDialog", Build<Ui::ESmoothDialog>},
    {"FilterDialog", Build<Ui::FilterDialog>},
    {"UForecastDialog", Build<Ui::UForecastDialog>},
    {"VARForecastDialog", Build<Ui::VARForecastDialog>},
    {"X11Dialog", Build<Ui::X11Dialog>},
    {"GraphDialog", Build<Ui::GraphDialog>},
    {"GRPARMDialog", Build<Ui::GRPARMDialog>},
    {"ScatterDialog", Build<Ui::ScatterDialog>},
    {"ZOTAFileDialog", Build<Ui::ZOTAFileDialog>},
    {"RegressionDialog", Build<Ui::RegressionDialog>},
    {"DDVDialog", Build<Ui::DDVDialog>},
    {"PRegDialog", Build<Ui::PRegDialog>},
    {"RLSDialog", Build<Ui::RLSDialog>},
    {"RegressorsDialog", Build<Ui::RegressorsDialog>},
    {"PickLagsDialog", Build<Ui::PickLagsDialog>},
    {"ExclusionDialog", Build<Ui::ExclusionDialog>},
    {"ConstantDialog", Build<Ui::ConstantDialog>},
    {"CointTestDialog", Build<Ui::CointTestDialog>},
    {"CointZezoroteDialog", Build<Ui::CointZezoroteDialog>},
    {"KOVADialog", Build<Ui::KOVADialog>},
    {"MCWizardDialog", Build<Ui::MCWizardDialog>},
    {"RollingWizardDialog", Build<Ui::RollingWizardDialog>},
    {"UnitRootDialog", Build<Ui::UnitRootDialog>},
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
