#include "gui/wizards/regression_wizards.h"
namespace zota {
void RLSWizard(std::shared_ptr<const WizardWorkspace>, RegressionView) {}
}
