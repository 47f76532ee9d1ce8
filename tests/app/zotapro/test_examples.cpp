// The example programs of the first run, run as a user runs them from a copy of examples/:
// each ends without an error and prints the numbers of its analysis. Longley's are NIST's
// certified values; the panel's within fit, the SUR coefficients and the VAR and ARMA
// numbers of timeseries.zpf come from examples_reference.py (numpy and statsmodels on the
// same files).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch_run_support.h"
#include "tests/test_paths.h"

namespace zota::testing {
namespace {

struct ExampleCase {
  const char* program;
  std::vector<const char*> holds;
};

class ExamplesTest : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ExamplesTest, RunsAndPrintsItsNumbers) {
  const ExampleCase& c = GetParam();
  ScratchFolder folder;
  std::filesystem::copy(zota::TestSourceDir() + "/examples", folder.Path(),
                        std::filesystem::copy_options::recursive);
  const std::string text = ScratchFolder::Read(folder.File(c.program));
  const BatchOutcome run = RunBatchProgram(folder, text, c.program);
  EXPECT_EQ(run.status, 0) << run.listing << run.err;
  EXPECT_EQ(run.listing.find("## "), std::string::npos) << run.listing;
  for (const char* part : c.holds)
    EXPECT_NE(run.listing.find(part), std::string::npos) << part << "\n" << run.listing;
  if (std::string(c.program) == "macro.zpf")
    EXPECT_EQ(ScratchFolder::Read(folder.File("sur_table.xlsx")).substr(0, 2), "PK");
  if (std::string(c.program) == "timeseries.zpf") {
    for (const char* png : {"timeseries1.png", "timeseries2.png", "timeseries3.png"})
      EXPECT_EQ(ScratchFolder::Read(folder.File(png)).substr(1, 3), "PNG") << png;
  }
}

INSTANTIATE_TEST_SUITE_P(
    FirstRun, ExamplesTest,
    ::testing::Values(
        // NIST certified: b0 -3482258.63459582, b1 15.0618722713733, b3 -2.02022980381683,
        // b4 -1.03322686717359, b6 1829.15146461355; se(b0) 890420.383607373,
        // se(b1) 84.9149257747669; residual SD 304.854073561965; R^2 0.995479004577296.
        ExampleCase{"longley.zpf",
                    {"-3482258.635 890420.38361", "15.062     84.91493", "-2.020      0.48840",
                     "-1.033      0.21427", "1829.151    455.47850",
                     "Standard Error of Zezorote            304.854074",
                     "Centered R^2                            0.995479", "F(2,9)="}},
        ExampleCase{"macro.zpf",
                    {"Iterations Taken                               2", "-0.005787175",
                     "0.085362834", "0.915173063", "-0.237034086", "0.095865776",
                     "0.001217778", "0.915009495", "Consumption 0.0854 0.9152"}},
        ExampleCase{"panel.zpf", {"1. VALUE                            0.1101291190",
                                  "2. CAPITAL                          0.3100334419",
                                  "Usable Observations                          220"}},
        // statsmodels: VAR(2) logL -796.0735388, DI{1} in the DY equation 0.0305828968, the
        // orthogonalised responses (covariance over T) of DI to DY at step 2 0.9152742 and of
        // DC to DC at step 1 0.5131151; ARMA(1,1) of inflation by exact ML: mean 3.76898,
        // AR 0.9313102, MA -0.5699554, logL -448.1808888.
        ExampleCase{"timeseries.zpf",
                    {"Log Likelihood                             -796.073539",
                     "5. DI{1}                             0.030582897", "0.1447952  0.0982377  0.9152742",
                     "1      0.0000000  0.5131151", "Log Likelihood                       -448.180889",
                     "2. AR{1}                             0.93131", "3. MA{1}                            -0.56995",
                     "1. CONSTANT                          3.7689"}}),
    [](const ::testing::TestParamInfo<ExampleCase>& info) {
      std::string name = info.param.program;
      return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace zota::testing
