#include "gui/wizards/regression_wizards.h"
namespace zota {
void PRegWizard(std::shared_ptr<const WizardWorkspace>, RegressionView) {}
}
