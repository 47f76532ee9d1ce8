// NNLEARN and NNTEST run from files as "zotapro RUN" reads them: continuing, restarting
// and refitting a saved network, the clamps of THE and MU, the validation's mean squared
// error by hand, and a tampered memory vector.
#include "instructions/statistics/statistics_test_support.h"

namespace zota::test {
namespace {

using NetworkProgram = StatisticsProgram;

constexpr const char* kData =
    "SEED 271828\nALLOCATE 60\nSET X1 = SIN(T/5.0)\nSET X2 = COS(T/7.0)\n"
    "SET Y = 0.5*X1-0.3*X2*X2\nDECLARE VECT MEM\n";

std::string Learn(const char* options) {
  return std::string("NNLEARN(NOPRINT,SAV=MEM,") + options + ") 1 50\n# X1 X2\n# Y\n";
}

TEST_F(NetworkProgram, SavedNetworkContinuesOrRestarts) {
  std::string out = Run((std::string(kData) + Learn("ITERS=300,HID=3")).c_str());
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_EQ(Integer("%NOBS"), 50);
  const double trained = Number("%SIGMASQ");
  // 12 + 3 (2 + 1) + (3 + 1) + 2 (2 + 1): header, weights and the scaling pairs.
  EXPECT_EQ(Vector("MEM").size(), 31u);
  EXPECT_EQ(Vector("MEM")[0], 1001);
  // One more epoch from the saved network stays near where it was; a restart, or another
  // hidden layer, starts again from fresh weights.
  Run(Learn("ITERS=1,HID=3").c_str());
  const double continued = Number("%SIGMASQ");
  EXPECT_LT(continued, 1.5 * trained);
  Run(Learn("ITERS=1,HID=3,RES").c_str());
  EXPECT_GT(Number("%SIGMASQ"), 3 * continued);
  Run(Learn("ITERS=1,HID=4").c_str());
  EXPECT_GT(Number("%SIGMASQ"), 3 * continued);
  EXPECT_EQ(Vector("MEM").size(), 12u + 4 * 3 + 5 + 6);
}

TEST_F(NetworkProgram, ClampsSummaryAndSample) {
  // THE outside [0, 1] is 0.7 and MU outside it 0: the same draws give the same fit.
  Run((std::string(kData) + Learn("ITERS=50,RES,THE=0.7,MU=0")).c_str());
  const double plain = Number("%SIGMASQ");
  Run((std::string(kData) + Learn("ITERS=50,RES,THE=1.5,MU=-0.2")).c_str());
  EXPECT_EQ(Number("%SIGMASQ"), plain);
  // The summary; an entry with a missing value is left out.
  const std::string out = Run(
      "SET X1 7 7 = %NA\nNNLEARN(SAV=MEM,ITERS=20,TITLE=\"Sines\") 1 50\n# X1 X2 CONSTANT\n# Y\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_EQ(Integer("%NOBS"), 49);
  EXPECT_NE(out.find("Sines\nConvergence not achieved in 20 epochs\nMean Squared Error = "), std::string::npos) << out;
  EXPECT_NE(out.find("RSquared = "), std::string::npos) << out;
}

TEST_F(NetworkProgram, TestRunsValidatesAndRefusesTampering) {
  std::string out = Run((std::string(kData) + Learn("ITERS=100") +
                         "NNTEST 1 60 MEM\n# X1 X2\n# YHAT\nNNTEST(VAL) 1 50 MEM\n# X1 X2\n# Y\n").c_str());
  ASSERT_EQ(ErrorCode, 0) << out;
  // The validation's error is on the scale the outputs were trained on.
  const std::vector<double> mem = Vector("MEM");
  const double lo = mem[mem.size() - 2], hi = mem[mem.size() - 1];
  double sum = 0;
  for (long t = 1; t <= 50; ++t) {
    const double d = (Value("YHAT", t) - Value("Y", t)) / (hi - lo);
    sum += d * d;
  }
  EXPECT_NEAR(Number("%FUNCVAL"), sum / 50, 1e-12);
  EXPECT_NEAR(Number("%FUNCVAL"), Number("%SIGMASQ"), 1e-12);
  EXPECT_FALSE(IsMissing(Value("YHAT", 60)));
  // A vector that is not this network's: 1217, and the missing vector 403.
  const std::pair<const char*, int64_t> cases[] = {
      {"COMPUTE MEM(1)=999.0\nNNTEST 1 60 MEM\n# X1 X2\n# YHAT\n", msg::kNetworkMismatch},
      {"COMPUTE MEM(2)=3.0\nNNTEST 1 60 MEM\n# X1 X2\n# YHAT\n", msg::kNetworkMismatch},
      {"NNTEST 1 60 MEM\n# X1\n# YHAT\n", msg::kNetworkMismatch},
      {"NNTEST 1 60\n# X1 X2\n# YHAT\n", msg::kMissingItem},
  };
  for (const auto& [program, code] : cases) {
    Run((std::string(kData) + Learn("ITERS=5")).c_str());
    EXPECT_EQ(ErrorOf(program), code) << program;
  }
}

}  // namespace
}  // namespace zota::test
