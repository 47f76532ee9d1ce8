// System GMM set-up driven by a small pass loop of its own: Klein's model I by three-stage
// least squares against systemfit, the dependent-moment weighting with and without a mask
// against the moment equations solved in R (tests/instructions/systems/sysgmm_reference.R),
// the weighting style each option combination selects, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/messages.h"
#include "estimators/systems/system_gmm_setup.h"
#include "estimators/work_arrays.h"
#include "numerics/distributions/gamma.h"
#include "numerics/linalg/symalg.h"
#include "tests/base/raised_error.h"
#include "tests/test_paths.h"

using namespace zota;

namespace {

// The file is read as pairs of a name and a number until an extraction fails. If it cannot be
// opened the map comes back empty, and the failure shows up later as the exception thrown by
// refs.at.
std::map<std::string, double> References() {
  std::map<std::string, double> refs;
  std::ifstream in(zota::TestSourceDir() + "/tests/instructions/systems/sysgmm_reference.txt");
  std::string name;
  for (double v; in >> name >> v;) refs[name] = v;
  return refs;
}

// Klein's data as 1-based columns by name (1920 at entry 1; the lags are missing there).
std::map<std::string, std::vector<double>> KleinData() {
  std::ifstream in(zota::TestSourceDir() + "/tests/instructions/systems/data/klein.csv");
  std::string line;
  std::getline(in, line);
  std::vector<std::string> names;
  std::stringstream head(line);
  // The header names are in quotes, so the first and last characters are dropped.
  for (std::string w; std::getline(head, w, ',');) names.push_back(w.substr(1, w.size() - 2));
  std::map<std::string, std::vector<double>> cols;
  // The placeholder 0 fills entry 0, so the first data row lands at entry 1 and a column can be
  // indexed directly with the entry numbers of the range.
  for (auto& n : names) cols[n] = {0};
  while (std::getline(in, line)) {
    std::stringstream row(line);
    size_t c = 0;
    for (std::string w; std::getline(row, w, ',') && c < names.size(); ++c)
      cols[names[c]].push_back(w == "NA" ? missing : std::stod(w));
  }
  return cols;
}

// A system of Klein's equations, each with a constant, over 1921-1941 (entries 2..22).
struct KleinSystem {
  // Members are built in this order and destroyed in reverse, so the scope opens before and closes
  // after everything below it. The struct also holds pointers into its own vectors and to its own
  // members (layout points at variables), so a copy would still refer to the original.
  TempScope scope;
  std::map<std::string, std::vector<double>> d = KleinData();
  RANGEINFO range;
  std::vector<std::string> variableNames;
  std::vector<double*> variableData, instrumentData, residualData;
  std::vector<long> slotCounts, slotVariable, slotCoefficient, dependent;
  std::vector<std::vector<double>> residuals;
  EXTRACTFUNC variables;
  SYSREGINFO sys;
  GMMINFO gmm;
  MCOVINFO mcov;
  SYSGMM gmmSetup;
  SYSGMMLAYOUT layout;
  long K = 0, E = 0;
  std::vector<double> b;

  // Returns the position of a name in the variable list, adding it on first use, so a series
  // shared by several equations is stored once. The constant "1" gets a null data pointer, which
  // Passes reads as the value 1.0. An unknown name throws from d.at.
  long Variable(const std::string& name) {
    for (size_t v = 0; v < variableNames.size(); ++v)
      if (variableNames[v] == name) return long(v);
    variableNames.push_back(name);
    variableData.push_back(name == "1" ? nullptr : d.at(name).data());
    return long(variableNames.size() - 1);
  }
  KleinSystem(const std::vector<std::vector<std::string>>& equations,
              const std::vector<std::string>& instruments) {
    range.start = 2, range.end = 22;
    E = long(equations.size());
    for (const auto& eq : equations) {
      dependent.push_back(Variable(eq[0]));
      // The count needs no adjustment: the dependent variable's place in the list is taken by the
      // constant. For consump with three regressors, eq.size() is 4 and the slots are the constant
      // and those three.
      slotCounts.push_back(long(eq.size()));  // the constant and the regressors
      // Every slot takes a new coefficient number, so nothing is shared between equations. Klein's
      // three equations of four slots give coefficients 0 to 11 and K = 12.
      slotCoefficient.push_back(K++), slotVariable.push_back(Variable("1"));
      for (size_t r = 1; r < eq.size(); ++r) slotCoefficient.push_back(K++), slotVariable.push_back(Variable(eq[r]));
    }
    // The count and data pointer are taken only after the loop, because each push_back in Variable
    // may move the array.
    variables.count = long(variableData.size());
    variables.data = variableData.data();
    variables.extractFunc = LinearExtract;
    for (const auto& z : instruments) instrumentData.push_back(z == "1" ? nullptr : d.at(z).data());
    // 23 entries cover indices 0 to 22, so the last entry of the range can be used as an index
    // without an offset.
    residuals.assign(size_t(E), std::vector<double>(23, 0.0));
    for (auto& r : residuals) residualData.push_back(r.data());
    sys.nEquations = E, sys.nCoefficients = K;
    sys.SetupBlocks();
    sys.residualExtract.count = E, sys.residualExtract.data = residualData.data();
    sys.residualExtract.extractFunc = LinearExtract;
    layout = {E, variables.count, &variables, slotCounts.data(), slotVariable.data(),
              slotCoefficient.data(), dependent.data(), long(slotVariable.size()), K,
              instrumentData.data(), long(instrumentData.size())};
  }
  void Setup(const SYSGMMOPTIONS& options) { gmmSetup.Setup(&sys, &gmm, &mcov, layout, options, range); }

  // The passes: Sigma^-1 inverted when factored, weights when due, solve, residuals, Sigma.
  std::vector<double> covariance;
  // Pass c weights with the residuals of pass c - 1, so the order inside the loop matters: weights
  // first, then the solution, then new residuals and Sigma. After the last pass sigmaHat is
  // therefore one step newer than sigmaWeight. A failed ASSERT leaves only this function, and the
  // calling test goes on with whatever was computed so far.
  void Passes(long last) {
    std::vector<double> rhs(static_cast<size_t>(K));
    covariance.assign(size_t(PackedSize(K)), 0.0);
    b.assign(size_t(K), 0.0);
    for (long c = 0; c <= last; ++c) {
      if (gmmSetup.factored) {
        // The inversion works in place, so it is done on a copy and sigmaHat keeps the covariance
        // itself. A result other than E means that Sigma lacks full rank.
        std::memcpy(sys.sigmaWeight, sys.sigmaHat, sizeof(double) * size_t(PackedSize(E)));
        ASSERT_EQ(symalg(sys.sigmaWeight, E, SYMALG_INVERSE, nullptr, nullptr), E);
      }
      if (gmmSetup.Recomputes(c)) gmmSetup.RecomputeWeights(range, c);
      // The covariance array first receives the matrix of the normal equations and is then
      // inverted in place. After the pass it holds the inverse, from which the tests take standard
      // errors and the bread of the sandwich.
      gmmSetup.NormalEquations(covariance.data(), rhs.data());
      ASSERT_EQ(symalg(covariance.data(), K, SYMALG_INVERSE, nullptr, nullptr), K);
      PackedTimes(covariance.data(), rhs.data(), b.data(), K);
      std::vector<double> sigma(size_t(PackedSize(E)), 0.0);
      for (long t = range.start; t <= range.end; ++t) {
        // The slot index runs on through all equations and restarts only with a new entry,
        // matching the equation-by-equation order in which the constructor filled the slot lists.
        long slot = 0;
        for (long e = 0; e < E; ++e) {
          double fit = 0;
          for (long n = 0; n < slotCounts[size_t(e)]; ++n, ++slot) {
            const double* x = variableData[size_t(slotVariable[size_t(slot)])];
            fit += b[size_t(slotCoefficient[size_t(slot)])] * (x ? x[t] : 1.0);
          }
          // This writes into the arrays that sys.residualExtract points to, so the next weight
          // computation sees the new residuals with no further step.
          residuals[size_t(e)][size_t(t)] = variableData[size_t(dependent[size_t(e)])][t] - fit;
        }
        // Only the lower triangle is accumulated. The divisor 21 is the number of entries from 2
        // to 22, with no correction for estimated coefficients; another range would need another
        // divisor.
        for (long e = 0; e < E; ++e)
          for (long f = 0; f <= e; ++f)
            sigma[size_t(PackedIndex(e, f))] += residuals[size_t(e)][size_t(t)] * residuals[size_t(f)][size_t(t)] / 21;
      }
      std::memcpy(sys.sigmaHat, sigma.data(), sizeof(double) * sigma.size());
    }
  }
};

// The first name in each row is the dependent variable. The constant is not listed, since the
// constructor puts it ahead of the regressors, and the reference coefficients must follow that
// same order.
const std::vector<std::vector<std::string>> kKleinEquations = {
    {"consump", "corpProf", "corpProfLag", "wages"},
    {"invest", "corpProf", "corpProfLag", "capitalLag"},
    {"privWage", "gnp", "gnpLag", "trend"}};
// The order matters: the smaller tests take the first five names, and the weight matrix check
// relies on blocks of eight moments per equation.
const std::vector<std::string> kKleinInstruments = {"1", "govExp", "taxes", "govWage", "trend",
                                                    "capitalLag", "corpProfLag", "gnpLag"};

void ExpectReference(const std::map<std::string, double>& refs, const std::string& name,
                     const std::vector<double>& got, double tolerance) {
  for (size_t i = 0; i < got.size(); ++i) {
    const double want = refs.at(name + std::to_string(i + 1));
    // Normal equations lose a few digits on small coefficients of this design.
    EXPECT_NEAR(got[i], want, tolerance * (std::fabs(want) + 0.1)) << name << i + 1;
  }
}

TEST(SystemGMMSetup, KleinByThreeStageLeastSquaresMatchesSystemfit) {
  const auto refs = References();
  KleinSystem k(kKleinEquations, kKleinInstruments);
  k.Setup({});
  EXPECT_EQ(k.gmmSetup.observations, 21);
  EXPECT_EQ(k.gmmSetup.nMoments, 24);
  EXPECT_TRUE(k.gmmSetup.factored);
  EXPECT_EQ(k.mcov.flags, kMCovFactored);
  EXPECT_EQ(k.gmmSetup.update, kSysGMMUpdateEvery);
  EXPECT_STREQ(SystemGMMDescription(k.gmmSetup.update, k.mcov.flags), "GMM-Factored Weight Matrix (3SLS)");
  k.Passes(1);  // two-stage least squares, then three-stage
  ExpectReference(refs, "tsls_b", k.b, 1e-7);
  std::vector<double> se(12);
  for (long i = 0; i < 12; ++i) se[size_t(i)] = std::sqrt(k.covariance[size_t(PackedIndex(i, i))]);
  ExpectReference(refs, "tsls_se", se, 1e-7);
  ExpectReference(refs, "tsls_sigma", std::vector<double>(k.sys.sigmaHat, k.sys.sigmaHat + 6), 1e-7);
  double j, df, signif, objective;
  k.gmmSetup.JStatistic(k.range, 0, &j, &df, &signif, &objective);
  EXPECT_NEAR(j, refs.at("tsls_j1"), 1e-8 * j);
  // 24 moments less 12 coefficients.
  EXPECT_EQ(df, 12);
  // The final weight matrix is the Kronecker product of the last pass's Sigma^-1 and W_z.
  const double* w = k.gmmSetup.FinalWeights();
  // Moments run by equation in blocks of eight instruments, so a / 8 is the equation and a % 8 the
  // instrument. Moment 9 is instrument 1 of equation 1, and moment 23 is instrument 7 of equation
  // 2.
  for (long a : {0L, 9L, 23L})
    for (long c : {0L, 5L, 17L})
      EXPECT_NEAR(w[PackedIndex(a, c)],
                  k.sys.sigmaWeight[PackedIndex(a / 8, c / 8)] * k.gmm.wSingle[PackedIndex(a % 8, c % 8)], 1e-15);
}

TEST(SystemGMMSetup, RobustCovarianceOfThreeStageLeastSquaresIsTheFullWeightsSandwich) {
  // The factored weight must give the same sandwich as its Kronecker product written out.
  KleinSystem k(kKleinEquations, kKleinInstruments);
  k.Setup({});
  k.Passes(1);
  const long K = 12, M = 24;
  std::vector<double> bread = k.covariance, factored(size_t(PackedSize(K))), full(factored);
  // This call must come before the loop below, which overwrites wzx with the product of the
  // written-out weights and zx. The second call then differs from the first only in how wzx was
  // formed.
  k.sys.GMMRobust(&k.gmm, k.range, bread.data(), factored.data());
  const double* w = k.gmmSetup.FinalWeights();
  for (long c = 0; c < K; ++c) PackedTimes(w, k.gmm.zx + c * M, k.gmm.wzx + c * M, M);
  k.sys.GMMRobust(&k.gmm, k.range, bread.data(), full.data());
  for (size_t i = 0; i < full.size(); ++i) EXPECT_NEAR(factored[i], full[i], 1e-6 * std::fabs(full[i]) + 1e-15) << i;
}

TEST(SystemGMMSetup, DependentMomentsAndAMaskMatchTheirMomentEquations) {
  const auto refs = References();
  const std::vector<std::vector<std::string>> two(kKleinEquations.begin(), kKleinEquations.begin() + 2);
  const std::vector<std::string> five(kKleinInstruments.begin(), kKleinInstruments.begin() + 5);
  // Recomputed once (at pass 1) the two passes are those of the default; the first pass
  // still needs a weight of its own.
  for (int update : {0, int(kSysGMMUpdateOnce)}) {
    KleinSystem k(two, five);
    SYSGMMOPTIONS o;
    o.dependent = true;
    o.update = update;
    k.Setup(o);
    k.Passes(1);
    ExpectReference(refs, "zud_b", k.b, 1e-7);
  }
  {
    KleinSystem k(two, five);
    SYSGMMOPTIONS o;
    o.dependent = true;
    k.Setup(o);
    EXPECT_FALSE(k.gmmSetup.factored);
    EXPECT_STREQ(SystemGMMDescription(k.gmmSetup.update, k.mcov.flags), "GMM-Continuously Updated Weight Matrix");
    k.Passes(1);
    ExpectReference(refs, "zud_b", k.b, 1e-7);
    double j, df, signif, objective;
    k.gmmSetup.JStatistic(k.range, 0, &j, &df, &signif, &objective);
    EXPECT_NEAR(j, refs.at("zud_j1"), 1e-6);
    // Two equations with five instruments give 10 moments, against 8 coefficients.
    EXPECT_EQ(df, 2);
    // With W the inverse moment covariance at the final residuals, the weighted chi-square
    // sum of the robust significance is an exact chi-square with df degrees of freedom.
    k.gmmSetup.RecomputeWeights(k.range, 2);
    k.gmmSetup.JStatistic(k.range, 2, &j, &df, &signif, &objective);
    EXPECT_NEAR(signif, chisqr(objective, 2), 1e-9);
    // The comparison above would also hold if both values were practically zero, so the
    // significance is checked to be positive as well.
    EXPECT_GT(signif, 0);
    k.gmmSetup.JStatistic(k.range, 1, &j, &df, &signif, &objective);
    EXPECT_TRUE(std::isfinite(j) && j > 0) << j;
  }
  // One zero in the mask: nine moments and one degree of freedom fewer.
  KleinSystem k(two, five);
  const double mask[10] = {1, 1, 1, 1, 0, 1, 1, 1, 1, 1};
  SYSGMMOPTIONS o;
  o.mask = {"MASK", mask, 5, 2};
  k.Setup(o);
  EXPECT_EQ(k.gmmSetup.nMoments, 9);
  k.Passes(1);
  ExpectReference(refs, "mask_b", k.b, 1e-7);
  double j, df, signif, objective;
  k.gmmSetup.JStatistic(k.range, 0, &j, &df, &signif, &objective);
  EXPECT_NEAR(j, refs.at("mask_j1"), 1e-6);
  EXPECT_EQ(df, 1);
}

TEST(SystemGMMSetup, OptionsChooseTheWeightingAndItsUpdates) {
  // 55 is the packed size of a symmetric 10 x 10 matrix. Zeros are enough here because the cases
  // stop after Setup and never solve with this weight.
  const double zeros10[55] = {};
  struct Case {
    const char* what;
    int flags;   // MCOVINFO flags before the set-up (4 with clusters)
    long lags;
    bool covariance, weight;
    int update;
    int wantFlags;
    int wantUpdate;
    const char* description;
  } cases[] = {
      {"plain", kMCovDependent, 0, false, false, 0, kMCovFactored, 3, "GMM-Factored Weight Matrix (3SLS)"},
      {"lags", kMCovDependent, 4, false, false, 0, kMCovNoDependence, 3, "GMM-No ZU Dependence"},
      {"clusters", kMCovClusters, 0, false, false, 0, kMCovClusters, 3, "GMM-Grouped Weight Matrix"},
      {"given W", kMCovDependent, 0, false, true, 0, kMCovFactored, 1, "GMM-Input Weight Matrix"},
      {"once", kMCovDependent, 0, false, false, kSysGMMUpdateOnce, kMCovFactored, 2, "GMM-Single Weight Matrix"},
      {"given Sigma", kMCovDependent, 0, true, false, 0, kMCovFactored, 2, "GMM-Single Weight Matrix"},
  };
  const std::vector<std::vector<std::string>> two(kKleinEquations.begin(), kKleinEquations.begin() + 2);
  const std::vector<std::string> five(kKleinInstruments.begin(), kKleinInstruments.begin() + 5);
  for (const Case& c : cases) {
    KleinSystem k(two, five);
    // These must be set before Setup, which reads the flags and lags and replaces the flags with
    // those of the weighting it selects.
    k.mcov.flags = c.flags, k.mcov.lags = c.lags;
    SYSGMMOPTIONS o;
    o.covarianceGiven = c.covariance;
    if (c.weight) o.weight = {"W", zeros10, 10, 10};
    o.update = c.update;
    k.Setup(o);
    EXPECT_EQ(k.mcov.flags, c.wantFlags) << c.what;
    EXPECT_EQ(k.gmmSetup.update, c.wantUpdate) << c.what;
    EXPECT_STREQ(SystemGMMDescription(k.gmmSetup.update, k.mcov.flags), c.description) << c.what;
  }
  // A given inverse weight of rank 9 counts nine moments for J; W never changes.
  {
    KleinSystem k(two, five);
    std::vector<double> inverse(55, 0.0);
    // Element 0 of the diagonal stays zero, which gives the rank of 9. The other elements are 2,
    // so W has 0.5 in their places, and J keeps 9 - 8 = 1 degree of freedom.
    for (long i = 1; i < 10; ++i) inverse[size_t(PackedIndex(i, i))] = 2;
    SYSGMMOPTIONS o;
    o.inverseWeight = {"ISW", inverse.data(), 10, 10};
    k.Setup(o);
    EXPECT_EQ(k.gmmSetup.jMoments, 9);
    EXPECT_EQ(k.gmmSetup.update, kSysGMMUpdateNever);
    EXPECT_DOUBLE_EQ(k.gmm.wMatrix[PackedIndex(3, 3)], 0.5);
    EXPECT_FALSE(k.gmmSetup.Recomputes(0));
    k.Passes(1);
    double j, df, signif, objective;
    k.gmmSetup.JStatistic(k.range, 0, &j, &df, &signif, &objective);
    EXPECT_EQ(df, 1);
  }
  // Mode 2 forms W at its first pass and recomputes it at pass 1 only; a centred set-up
  // carries its bit.
  KleinSystem k(two, five);
  SYSGMMOPTIONS o;
  o.update = kSysGMMUpdateOnce;
  o.centre = true;
  k.Setup(o);
  EXPECT_EQ(k.mcov.flags, kMCovDependent | kMCovCentred);
  // The answer for pass 0 depends on state as well as on the pass number: it is true while W has
  // not been formed and turns false once RecomputeWeights has run.
  EXPECT_TRUE(k.gmmSetup.Recomputes(0));
  k.gmmSetup.RecomputeWeights(k.range, 0);
  EXPECT_FALSE(k.gmmSetup.Recomputes(0));
  EXPECT_TRUE(k.gmmSetup.Recomputes(1));
  EXPECT_FALSE(k.gmmSetup.Recomputes(2));
}

TEST(SystemGMMSetup, RefusesBadMatricesAndTooManyMoments) {
  const double values[64] = {};
  const std::vector<std::vector<std::string>> two(kKleinEquations.begin(), kKleinEquations.begin() + 2);
  const std::vector<std::string> five(kKleinInstruments.begin(), kKleinInstruments.begin() + 5);
  struct Case {
    const char* what;
    SYSGMMOPTIONS options;
    int error;
  };
  // With two equations and five instruments the accepted shapes are 5 x 2 for the mask, 10 x 10
  // for a weight and 1 x 10 for ZUM. The case without an error shows that the refusals come from
  // the shapes and not from the zero values.
  std::vector<Case> cases(7);
  cases[0] = {"mask without data", {}, msg::kArrayNotDimensioned};
  cases[0].options.mask = {"MASK", nullptr, 0, 0};
  cases[1] = {"mask of a wrong shape", {}, msg::kWrongDimensions};
  cases[1].options.mask = {"MASK", values, 2, 5};
  cases[2] = {"ZUM of a wrong shape", {}, msg::kWrongDimensions};
  cases[2].options.zuMean = {"ZUM", values, 5, 1};
  cases[3] = {"SW not M x M", {}, msg::kWrongDimensions};
  cases[3].options.weight = {"SW", values, 5, 5};
  cases[4] = {"ISW without data", {}, msg::kArrayNotDimensioned};
  cases[4].options.inverseWeight = {"ISW", nullptr, 0, 0};
  cases[6] = {"a vector mask for two equations", {}, msg::kWrongDimensions};
  cases[6].options.mask = {"MASK", values, 5, 0};
  cases[5] = {"fine", {}, 0};
  cases[5].options.zuMean = {"ZUM", values, 1, 10};
  for (const Case& c : cases) {
    // Each case builds its own system, so nothing left by a refused Setup can reach the next one.
    KleinSystem k(two, five);
    EXPECT_EQ(zota::testing::RaisedError([&] { k.Setup(c.options); }), c.error) << c.what;
  }
  // 24 dependent moments for 21 observations; the factored form needs no such count.
  KleinSystem k(kKleinEquations, kKleinInstruments);
  SYSGMMOPTIONS o;
  o.dependent = true;
  EXPECT_EQ(zota::testing::RaisedError([&] { k.Setup(o); }), msg::kMomentConditionCount);
  KleinSystem f(kKleinEquations, kKleinInstruments);
  EXPECT_EQ(zota::testing::RaisedError([&] { f.Setup({}); }), 0);
}

}  // namespace
