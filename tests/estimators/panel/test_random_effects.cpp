// Random-effects components, GLS, likelihood and Hausman test, and cross-individual SUR, on
// plm's Grunfeld data against the numbers of random_effects_reference.R.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "estimators/panel/cross_individual_sur.h"
#include "estimators/panel/random_effects.h"
#include "estimators/work_arrays.h"
#include "tests/estimators/estimator_fixtures.h"
#include "tests/test_paths.h"

using namespace zota;
using namespace zota::testing;

namespace {

// The file is read once, at the first call, as pairs of name and value until a pair fails to
// parse. If it cannot be opened the map stays empty, and each lookup then fails in Ref instead of
// crashing.
const std::map<std::string, double>& Reference() {
  static const std::map<std::string, double> values = [] {
    std::map<std::string, double> m;
    std::ifstream in(zota::TestSourceDir() + "/tests/estimators/panel/random_effects_reference.txt");
    std::string name;
    double v;
    while (in >> name >> v) m[name] = v;
    return m;
  }();
  return values;
}

// An unknown name fails the test without stopping it: 0 is returned so that the remaining checks
// still run.
double Ref(const std::string& name) {
  auto it = Reference().find(name);
  EXPECT_NE(it, Reference().end()) << name;
  return it == Reference().end() ? 0 : it->second;
}

// The tolerance is relative with a floor of 1e-9, so a reference of 0 can still be met. At tol
// 1e-8 a reference of 200 allows 2e-6 + 1e-9.
void ExpectRef(double got, const std::string& name, double tol) {
  const double want = Ref(name);
  EXPECT_NEAR(got, want, tol * std::fabs(want) + 1e-9) << name;
}

// Grunfeld as 10 blocks of 20 years: the constant, value, capital, then inv.
struct Grunfeld {
  std::vector<double> inv = Series(kGrunInv), value = Series(kGrunValue), capital = Series(kGrunCapital);
  std::vector<double*> cols{nullptr, value.data(), capital.data(), inv.data()};
  std::vector<int16_t> mask = std::vector<int16_t>(201, 1);
  PANELINFO panel;
  PANELRE re;

  // re points to the panel, the columns and perhaps the mask of this same object, so a copied
  // Grunfeld would still work on the original's.
  Grunfeld(int32_t vcomp, int32_t correct, int32_t effects, bool unbalanced = false) {
    PanelBlockStructInit(&panel, 20, 10, TRUE);
    re.panel = &panel;
    re.range = Range(1, 200);
    if (unbalanced) {
      // Entries 41 to 43 are the first three years of firm 3, and 136 = 6 * 20 + 16 is year 16 of
      // firm 7. That leaves 196 of 200 observations.
      for (int e : {41, 42, 43, 136}) mask[size_t(e)] = 0;
      re.range.smpl = mask.data();
    }
    re.data = cols.data();
    re.k = 3;
    re.vcomp = vcomp, re.correct = correct, re.effects = effects;
  }
};

TEST(RandomEffects, MomentEstimatorsMatchTheirReferences) {
  struct Case {
    const char* ref;
    int32_t vcomp, correct, effects;
    bool unbalanced;
    bool coefficients = true;  // false: a two-way GLS fit R has no reference for
  } cases[] = {
      {"swar", kVCompSA, kCorrectFull, kEffectsIndividual, false},
      {"walhus", kVCompWH, kCorrectNone, kEffectsIndividual, false},
      {"swarU", kVCompSA, kCorrectFull, kEffectsIndividual, true},
      {"wk", kVCompWK, kCorrectFull, kEffectsIndividual, false},
      {"fb", kVCompFB, kCorrectFull, kEffectsIndividual, false},
      {"gre", kVCompGRE, kCorrectFull, kEffectsIndividual, false},
      {"woo", kVCompWOO, kCorrectFull, kEffectsIndividual, false},
      {"swarDeg", kVCompSA, kCorrectDegrees, kEffectsIndividual, false},
      {"swar2", kVCompSA, kCorrectFull, kEffectsBoth, false},
      {"swarU2", kVCompSA, kCorrectFull, kEffectsBoth, true},
      {"walhusU2", kVCompWH, kCorrectFull, kEffectsBoth, true},
      {"wkU2", kVCompWK, kCorrectFull, kEffectsBoth, true, false},
      {"walhus2", kVCompWH, kCorrectNone, kEffectsBoth, false},
      // A negative period variance is 0: the GLS fit is then pooled least squares.
      {"swarT", kVCompSA, kCorrectFull, kEffectsTime, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    TempScope scope;
    Grunfeld g(c.vcomp, c.correct, c.effects, c.unbalanced);
    ASSERT_EQ(PanelRandomEffects(&g.re), kREDone);
    const std::string r = c.ref;
    if (c.coefficients)
      for (int j = 0; j < 3; ++j) ExpectRef(g.re.gls.coeffs[j], r + "_b" + std::to_string(j + 1), 1e-8);
    // sigmaE, sigmaU and sigmaL hold variances, not standard deviations: error, individual and
    // period. With both effects the references number them _s21, _s22 and _s23.
    ExpectRef(g.re.sigmaE, r + "_s21", 1e-8);
    // With time effects alone _s22 is the period variance, and the individual one stays 0.
    if (c.effects == kEffectsTime) {
      ExpectRef(g.re.sigmaL, r + "_s22", 1e-8);
      EXPECT_EQ(g.re.sigmaU, 0);
    } else {
      ExpectRef(g.re.sigmaU, r + "_s22", 1e-8);
    }
    if (c.effects == kEffectsBoth) ExpectRef(g.re.sigmaL, r + "_s23", 1e-8);
    EXPECT_EQ(g.re.observations, c.unbalanced ? 196 : 200);
  }
}

TEST(RandomEffects, NerloveTakesTheDispersionOfTheFixedEffects) {
  TempScope scope;
  Grunfeld g(kVCompNER, kCorrectFull, kEffectsIndividual);
  ASSERT_EQ(PanelRandomEffects(&g.re), kREDone);
  ExpectRef(g.re.sigmaU, "nerlove_s22", 1e-9);
  // The idiosyncratic variance is the within one, as for the other within-based estimators.
  ExpectRef(g.re.sigmaE, "swar_s21", 1e-9);
}

TEST(RandomEffects, HausmanFollowsTheFixedEffectsFit) {
  TempScope scope;
  Grunfeld wk(kVCompWK, kCorrectFull, kEffectsIndividual);
  ASSERT_EQ(PanelRandomEffects(&wk.re), kREDone);
  // This estimator fits fixed effects for its components, so the Hausman test comes without being
  // asked for.
  EXPECT_TRUE(wk.re.feMade);
  // The constant, dropped by the fixed-effects fit, leaves two degrees of freedom.
  EXPECT_EQ(wk.re.hausmanDf, 2);
  ExpectRef(wk.re.hausmanStatistic, "wk_hausman1", 1e-7);
  // Estimators on pooled residuals fit fixed effects only when the test is asked for.
  Grunfeld wh(kVCompWH, kCorrectNone, kEffectsIndividual);
  ASSERT_EQ(PanelRandomEffects(&wh.re), kREDone);
  EXPECT_FALSE(wh.re.feMade);
  EXPECT_EQ(wh.re.hausmanDf, 0);
  Grunfeld whTest(kVCompWH, kCorrectNone, kEffectsIndividual);
  whTest.re.hausman = TRUE;
  ASSERT_EQ(PanelRandomEffects(&whTest.re), kREDone);
  EXPECT_EQ(whTest.re.hausmanDf, 2);
  EXPECT_GT(whTest.re.hausmanStatistic, 0);
}

TEST(RandomEffects, GivenComponentsAndTheLikelihood) {
  TempScope scope;
  Grunfeld given(kVCompWK, kCorrectFull, kEffectsIndividual);
  // The given variances take the place of those kVCompWK would estimate, so no variance parameter
  // is counted and no fixed-effects fit is made.
  given.re.givenUsable = TRUE;
  given.re.givenError = 2500, given.re.givenIndividual = 7000;
  ASSERT_EQ(PanelRandomEffects(&given.re), kREDone);
  ExpectRef(given.re.logL, "given_logl1", 1e-10);
  for (int j = 0; j < 3; ++j) ExpectRef(given.re.gls.coeffs[j], "given_b" + std::to_string(j + 1), 1e-8);
  EXPECT_EQ(given.re.varianceParameters, 0);
  EXPECT_FALSE(given.re.feMade);

  Grunfeld start(kVCompWK, kCorrectFull, kEffectsIndividual);
  ASSERT_EQ(PanelRandomEffects(&start.re), kREDone);
  Grunfeld ml(kVCompML, kCorrectFull, kEffectsIndividual);
  ASSERT_EQ(PanelRandomEffects(&ml.re), kREDone);
  // The best point of the search, never worse than its start, close to R's maximum.
  EXPECT_GE(ml.re.logL, start.re.logL);
  // Near its maximum the likelihood is flat: an error in the variances moves it only to second
  // order. It can match R's to 1e-4 while the variances are still some per cent off, hence their
  // wider tolerances.
  EXPECT_NEAR(ml.re.logL, Ref("ml_logl1"), 1e-4);
  EXPECT_NEAR(ml.re.sigmaE, Ref("ml_s21"), 0.02 * Ref("ml_s21"));
  EXPECT_NEAR(ml.re.sigmaU, Ref("ml_s22"), 0.05 * Ref("ml_s22"));
  // With both effects the search has three coordinates and starts from WK's components.
  Grunfeld start2(kVCompWK, kCorrectFull, kEffectsBoth);
  ASSERT_EQ(PanelRandomEffects(&start2.re), kREDone);
  Grunfeld ml2(kVCompML, kCorrectFull, kEffectsBoth);
  ASSERT_EQ(PanelRandomEffects(&ml2.re), kREDone);
  EXPECT_GE(ml2.re.logL, start2.re.logL);
  EXPECT_GT(ml2.re.sigmaL, 0);
  // The reported likelihood is the one of the reported components.
  Grunfeld at(kVCompWK, kCorrectFull, kEffectsIndividual);
  // The search's variances, fed back as given ones, must reproduce its likelihood. That would fail
  // if it reported the variances of one trial point with the likelihood of another.
  at.re.givenUsable = TRUE;
  at.re.givenError = ml.re.sigmaE, at.re.givenIndividual = ml.re.sigmaU;
  ASSERT_EQ(PanelRandomEffects(&at.re), kREDone);
  EXPECT_NEAR(at.re.logL, ml.re.logL, 1e-9 * std::fabs(ml.re.logL));
}

TEST(RandomEffects, TwoWayFullerBatteseAndGreeneAreRefused) {
  for (int32_t v : {kVCompFB, kVCompGRE}) {
    TempScope scope;
    Grunfeld g(v, kCorrectFull, kEffectsBoth);
    EXPECT_EQ(PanelRandomEffects(&g.re), kRETwoWayRefused);
  }
}

struct SurData {
  std::vector<double> inv = Series(kGrunInv), value = Series(kGrunValue), capital = Series(kGrunCapital);
  std::vector<double*> cols{nullptr, value.data(), capital.data(), inv.data()};
  std::vector<int16_t> mask = std::vector<int16_t>(58, 1);
  // Entry 3 is year 3 of firm 1, and entry 57 = 2 * 20 + 17 is year 17 of firm 3. The years common
  // to the three firms are 3 to 17, and without the masked year 5 they give the 14 observations
  // expected below.
  RANGEINFO range = Range(3, 57);
  CROSSSUR sur;
  SurData() {
    mask[25] = 0;  // firm 2, year 5: dropped from every firm
    range.smpl = mask.data();
    sur.data = cols.data();
    sur.k = 3;
    sur.blockLength = 20;
    // The range is handed over by address, so a test can still change it after construction. A
    // copied SurData would keep pointing to the original's range.
    sur.range = &range;
  }
};

TEST(CrossIndividualSUR, GLSWithSigmaFromPooledResidualsOnACommonWindow) {
  TempScope scope;
  SurData d;
  ASSERT_EQ(CrossSUR(&d.sur), kCrossSURDone);
  EXPECT_EQ(d.sur.equations, 3);
  EXPECT_EQ(d.sur.observations, 14);
  EXPECT_EQ(d.sur.systemEnd, 17);
  for (int j = 0; j < 3; ++j) {
    ExpectRef(d.sur.coeffs[j], "sur_b" + std::to_string(j + 1), 1e-9);
    ExpectRef(std::sqrt(d.sur.inverse[PackedIndex(j, j)]), "sur_se" + std::to_string(j + 1), 1e-9);
  }
  for (int i = 0; i < 6; ++i) ExpectRef(d.sur.sigma[i], "sur_sigma" + std::to_string(i + 1), 1e-9);
  ExpectRef(d.sur.logL, "sur_logl1", 1e-10);
  // Every block is cut alike: residuals exist at positions 3-17 but 5 of each firm only.
  for (int b = 0; b < 3; ++b)
    for (int p = 1; p <= 17; ++p) {
      const int64_t e = b * 20 + p;
      // Entries 1 and 2 lie before the range and are not checked. Entries 21, 22, 41 and 42 lie
      // inside it but must be missing all the same, since firm 1 has no data in those years.
      if (e < 3) continue;
      EXPECT_EQ(IsMissing(d.sur.residuals[e]), p < 3 || p == 5) << e;
    }
}

TEST(CrossIndividualSUR, PassesAndFailures) {
  TempScope scope;
  SurData pooled;
  pooled.sur.passes = 0;
  ASSERT_EQ(CrossSUR(&pooled.sur), kCrossSURDone);
  // passesRun counts the first fit too, so passes = 0 gives 1 and a limit of 50 could reach 51.
  // Staying below that shows that the criterion ended the iterations.
  EXPECT_EQ(pooled.sur.passesRun, 1);
  SurData iterated;
  iterated.sur.passes = 50;
  iterated.sur.criterion = 0.01;
  ASSERT_EQ(CrossSUR(&iterated.sur), kCrossSURDone);
  EXPECT_TRUE(iterated.sur.converged);
  EXPECT_LT(iterated.sur.passesRun, 51);
  EXPECT_NE(pooled.sur.coeffs[1], iterated.sur.coeffs[1]);

  // Two positions for three blocks: Sigma has rank 2.
  SurData few;
  // Entry 44 = 2 * 20 + 4 ends the window at year 4, which leaves years 3 and 4. The new range
  // replaces the old one with its mask pointer, so the mask has to be attached again below.
  few.range = Range(3, 44);
  few.mask.assign(45, 1);
  few.range.smpl = few.mask.data();
  EXPECT_EQ(CrossSUR(&few.sur), kCrossSURSingularSigma);
  EXPECT_EQ(few.sur.singularAt, 3);
  // A window without positions: the range ends before its start's position.
  SurData empty;
  // Entry 10 is position 10 of the first block and entry 45 is position 5 of the third, so the
  // window would run from 10 to 5.
  empty.range = Range(10, 45);
  empty.range.smpl = nullptr;
  EXPECT_EQ(CrossSUR(&empty.sur), kCrossSUREmpty);
}

}  // namespace
