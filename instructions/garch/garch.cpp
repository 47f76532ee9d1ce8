// GARCH: conditional variance models by maximum likelihood (Bollerslev 1986, with the
// multivariate forms of Engle and Kroner 1995 and Engle 2002). The handler reads its
// options once into its settings, builds the model state (estimators/garch), estimates,
// and reports and stores the results; each step is a file of its own.
#include "instructions/garch/garch_instructions.h"
#include "instructions/garch/garch_run.h"

namespace zota {

void GarchInstruction() {
  GarchRun run;
  run.settings = ReadGarchSettings();
  run.ReadModel();
  run.ReadData();
  run.SetSample();
  run.LayOut();
  run.StartValues();
  run.Estimate();
  run.Covariance();
  run.ReportAndStore();
}

}  // namespace zota
