// DIFFERENCE run as programs: whole and seasonal differences in closed form, centring and
// standardising against the n - 1 formulas, panels, and fractional differences against the
// folded binomial weights of reference/fractional_difference.py.
#include "instructions/transforms/transform_test_support.h"

namespace zota::test {
namespace {

using Difference = TransformProgram;

// Runs each option string on the same ten quarterly values and compares DX with a closed form.
// CLEAR(ALL) comes before the data, so no DX from an earlier case can satisfy a later one.
TEST_F(Difference, WholeAndSeasonal) {
  const std::vector<double> x = {1, 4, 9, 16, 30, 31, 50, 64, 81, 99};
  const struct {
    const char* options;
    int first;  // first entry with a value
    // Takes the one-based entry t while v is indexed from 0, so v[t - 1] is entry t. It may be
    // called only from first on, or the lags would index before the vector.
    double (*formula)(const std::vector<double>&, int);
  } cases[] = {
      {"", 2, [](const std::vector<double>& v, int t) { return v[t - 1] - v[t - 2]; }},
      {"(D=1)", 2, [](const std::vector<double>& v, int t) { return v[t - 1] - v[t - 2]; }},
      {"(SDI=1)", 5, [](const std::vector<double>& v, int t) { return v[t - 1] - v[t - 5]; }},
      {"(D=1,SDI=1)", 6,
       [](const std::vector<double>& v, int t) {
         // Expands (1 - L)(1 - L^4), the seasonal span being 4 in a quarterly calendar. At t = 6
         // this is 31 - 30 - 4 + 1 = -2.
         return v[t - 1] - v[t - 2] - v[t - 5] + v[t - 6];
       }},
      {"(D=2)", 3,
       [](const std::vector<double>& v, int t) { return v[t - 1] - 2 * v[t - 2] + v[t - 3]; }},
      {"(D=0)", 1, [](const std::vector<double>& v, int t) { return v[t - 1]; }},
  };
  for (const auto& c : cases) {
    Run("CALENDAR(Q) 2000 1\nCLEAR(ALL)\n" + SetLines("X", x) + "DIFFERENCE" + c.options + " X / DX\n");
    EXPECT_EQ(ErrorCode, 0) << c.options;
    std::vector<double> want;
    for (int t = 1; t <= 10; ++t) want.push_back(t < c.first ? kNA : c.formula(x, t));
    ExpectValues(Values("DX", 1, 10), want, 1e-12, c.options);
  }
  // A new start and the source as its own target.
  Run(SetLines("X", x) + "DIFFERENCE X 2 10 X 12\n");
  // The results for entries 2 and 3 land at 12 and 13: 4 - 1 = 3 and 9 - 4 = 5. The first needs
  // entry 1, which lies before the given range but still serves as the lag.
  ExpectValues(Values("X", 12, 13), {3, 5});
}

TEST_F(Difference, CentreAndStandardise) {
  const std::vector<double> x = {2, 4, 4, 4, 5, 5, 7, 9};  // mean 5, sample variance 32/7
  Run(SetLines("X", x) + "DIFFERENCE(CEN) X / Y\n");
  EXPECT_EQ(ErrorCode, 0);
  ExpectValues(Values("Y", 1, 3), {-3, -1, -1});
  EXPECT_EQ(Real("%MEAN"), 5);
  EXPECT_EQ(Integer("%NOBS"), 8);
  Run(SetLines("X", x) + "DIFFERENCE(STA) X / Z\n");
  EXPECT_NEAR(Real("%VARIANCE"), 32.0 / 7, 1e-12);
  // The last two values lie 2 and 4 above the mean of 5. The squared deviations sum to 32, which
  // over n - 1 = 7 gives the variance.
  ExpectValues(Values("Z", 7, 8), {2 / std::sqrt(32.0 / 7), 4 / std::sqrt(32.0 / 7)});
  Run("SET C 1 4 = 3\nDIFFERENCE(STA) C / Z\n");
  // A constant series has variance 0, leaving nothing to divide by, so standardising it is
  // refused.
  EXPECT_EQ(ErrorCode, 1407);
}

TEST_F(Difference, PanelFirstDifferences) {
  Run("CALENDAR(PANELOBS=3) 2000\nSET X 1 6 = T*T\nDIFFERENCE X / DX\n");
  EXPECT_EQ(ErrorCode, 0);
  // Entry 4 opens the second individual and is missing: the difference 16 - 9 = 7 would cross from
  // one individual into the next.
  ExpectValues(Values("DX", 1, 6), {kNA, 3, 5, kNA, 9, 11});
}

TEST_F(Difference, FractionalAgainstBinomialWeights) {
  const std::vector<double> x = {1.0, 3.0, 2.0, 5.0, 4.0, 4.5, 7.0, 6.0};
  const struct {
    // Kept as text because it is pasted into the option as written.
    const char* d;
    std::vector<double> want;
  } cases[] = {
      {"0.2", {-0.270614335593652, 1.57008197567334, 0.124793387113239, 3.14687477372357,
               1.52368962805506, 1.96240750985216, 4.28152922762746, 2.67547808951731}},
      {"0.4", {0.281150771499837, 1.92536238383603, 0.0421405157183475, 3.1692997533735,
               0.946501735441469, 1.46069974581376, 3.66799761909569, 1.53113552943382}},
      {"0.9", {0.950774764095003, 2.05705131320577, -0.783044802247353, 3.01438139125567,
               -0.679073566279901, 0.582395958356276, 2.62439387664334, -0.660318763804641}},
      {"-0.3", {0.781590771172415, 2.88549617790479, 2.50228063569294, 5.57820787847172,
                5.5541845904459, 6.40141042317182, 9.35526141772007, 9.4644702351726}},
  };
  for (const auto& c : cases) {
    Run(SetLines("X", x) + "DIFFERENCE(D=" + c.d + ") X / F\n");
    EXPECT_EQ(ErrorCode, 0) << c.d;
    // Unlike whole differences, these have a value at entry 1 as well, so the comparison covers
    // all eight entries.
    ExpectValues(Values("F", 1, 8), c.want, 1e-9, c.d);
  }
  // D=-1 accumulates.
  Run(SetLines("X", x) + "DIFFERENCE(D=-1) X / A\n");
  // Running sums of 1, 3, 2.
  ExpectValues(Values("A", 1, 3), {1, 4, 6}, 1e-9);
  Run(SetLines("X", x) + "DIFFERENCE(D=1.5) X / F\n");
  // A fractional order above 1 is refused, although the whole order 2 is accepted in the cases of
  // WholeAndSeasonal.
  EXPECT_EQ(ErrorCode, 1505);
  // One missing value inside the range makes every result missing.
  std::vector<double> gap = x;
  // Index 3 is entry 4. Entries 1 to 3 must turn missing too, so the gap affects results before it
  // and not just those after it.
  gap[3] = kNA;
  Run(SetLines("X", gap) + "DIFFERENCE(D=0.4) X 1 8 G\n");
  ExpectValues(Values("G", 1, 8), std::vector<double>(8, kNA));
}

}  // namespace
}  // namespace zota::test
