#include "gui/wizards/regression_wizards.h"
namespace zota {
void DDVWizard(std::shared_ptr<const WizardWorkspace>, RegressionView) {}
}
