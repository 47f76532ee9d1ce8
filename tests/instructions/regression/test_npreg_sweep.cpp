// Nonparametric regression on a grid and multi-target least squares, run as programs.
// Kernel fits are checked against the Nadaraya-Watson ratio written out here; the
// multi-target fits against lm per target in sweep_reference.R.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../csv_series_support.h"
#include "../program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

class NPSweepTest : public SeriesProgramTest {
 protected:
  void LoadGrunfeld() {
    std::ifstream in(zota::TestSourceDir() + "/tests/instructions/regression/data/grunfeld.csv");
    std::string line;
    std::getline(in, line);
    std::vector<std::vector<double>> cols(4);
    while (std::getline(in, line)) {
      std::stringstream row(line);
      size_t c = 0;
      for (std::string w; std::getline(row, w, ',') && c < cols.size(); ++c) cols[c].push_back(std::stod(w));
    }
    MakeSeries({"INVEST", "VALUE", "CAPITAL", "FIRM"}, cols);
  }
  std::vector<double> Refs(const std::string& prefix) {
    std::vector<double> v;
    for (int i = 1; refs_.count(prefix + std::to_string(i)) != 0; ++i)
      v.push_back(refs_.at(prefix + std::to_string(i)));
    return v;
  }
  // A matrix's stored elements (a symmetric one's packed lower triangle).
  std::vector<double> Stored(const char* name) {
    auto* m = static_cast<MATRIX*>(Global(name));
    if (m == nullptr || m->data == nullptr) return {};
    const auto* d = static_cast<const double*>(m->data);
    return std::vector<double>(d, d + m->count);
  }
  double Ref(const std::string& name) { return refs_.at(name); }
  static std::map<std::string, double> References() {
    std::map<std::string, double> refs;
    std::ifstream in(zota::TestSourceDir() + "/tests/instructions/regression/sweep_reference.txt");
    std::string name;
    for (double v; in >> name >> v;) refs[name] = v;
    return refs;
  }
  static void ExpectClose(const std::vector<double>& got, const std::vector<double>& want,
                          const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR(got[i], want[i], 1e-8 * (1 + std::fabs(want[i]))) << what << " " << i;
  }
  std::map<std::string, double> refs_ = References();
};

// The kernels as the smoother weighs observations.
double KernelWeight(const std::string& type, double u) {
  const double a = std::fabs(u);
  if (type == "GAU") return std::exp(-u * u / 2);
  if (type == "LOG") return std::exp(u) / ((1 + std::exp(u)) * (1 + std::exp(u)));
  if (a >= 1) return 0;
  if (type == "EPA") return 1 - u * u;
  if (type == "TRI") return 1 - a;
  if (type == "FLA") return 0.5;
  return a < 0.5 ? 4.0 / 3 - 8 * u * u * (1 - a) : 8.0 / 3 * (1 - a) * (1 - a) * (1 - a);
}

// Sum K((x - g)/h) w y / sum K((x - g)/h) w, NaN when no weight reaches g.
double NadarayaWatson(const std::vector<double>& x, const std::vector<double>& y,
                      const std::vector<double>& w, double g, double h, const std::string& type) {
  double num = 0, den = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    const double k = KernelWeight(type, (x[i] - g) / h) * w[i];
    num += k * y[i];
    den += k;
  }
  return den != 0 ? num / den : NAN;
}

const std::vector<double> kX = {3, 1, 4, 1.5, 5, 9, 2, 6, 5.5, 3.5, 8, 7};  // quartiles 2.75, 6.25
const std::vector<double> kY = {2, 7, 1, 8, 2, 8, 1, 8, 2, 8, 4, 5};

// The default call: 100 points from min to max, Epanechnikov, 0.79 IQR n^(-1/5); then each
// kernel with a given bandwidth, and weights that scale the observations.
TEST_F(NPSweepTest, KernelFitIsNadarayaWatson) {
  MakeSeries({"Y", "X", "W"}, {kY, kX, {1, 2, 1, 0.5, 1, 3, 1, 1, 2, 1, 1, 1}});
  Run("NPREG Y X / G F\n");
  ASSERT_EQ(ErrorCode, 0);
  const double h = 0.79 * (6.25 - 2.75) * std::pow(12.0, -0.2);
  EXPECT_NEAR(Number("%EBW"), h, 1e-12);
  auto* g = static_cast<SERIES*>(Global("G"));
  auto* f = static_cast<SERIES*>(Global("F"));
  ASSERT_TRUE(g != nullptr && f != nullptr);
  EXPECT_EQ(g->definedStart, 1);
  EXPECT_EQ(g->definedEnd, 100);
  EXPECT_EQ(f->definedEnd, 100);
  EXPECT_EQ(Data("G")[1], 1);
  EXPECT_NEAR(Data("G")[100], 9, 1e-12);
  const std::vector<double> ones(kX.size(), 1.0);
  for (int j : {1, 2, 37, 50, 100})
    EXPECT_NEAR(Data("F")[j], NadarayaWatson(kX, kY, ones, Data("G")[j], h, "EPA"), 1e-12) << j;

  const std::vector<double> w = {1, 2, 1, 0.5, 1, 3, 1, 1, 2, 1, 1, 1};
  for (const char* type : {"EPA", "TRI", "GAU", "LOG", "FLA", "PAR"}) {
    Run(("NPREG(TYP=" + std::string(type) + ",BAN=1.3,MAX=25,WEI=W) Y X / G F\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << type;
    EXPECT_EQ(Number("%EBW"), 1.3);
    for (int j = 1; j <= 25; ++j) {
      const double want = NadarayaWatson(kX, kY, w, Data("G")[j], 1.3, type);
      if (std::isnan(want)) {
        EXPECT_TRUE(IsMissing(Data("F")[j])) << type << " " << j;
      } else {
        EXPECT_NEAR(Data("F")[j], want, 1e-12) << type << " " << j;
      }
    }
  }
}

// Which bandwidth is used: the smoothed default, BAN over it, the outer quantiles when the
// quartiles coincide, and the defaults kept (with a warning) for values that are not positive.
TEST_F(NPSweepTest, Bandwidths) {
  MakeSeries({"Y", "X"}, {kY, kX});
  const double h = 0.79 * (6.25 - 2.75) * std::pow(12.0, -0.2);
  const struct {
    const char* program;
    double bandwidth;
    bool warned;
  } cases[] = {
      {"NPREG(SMO=2) Y X / G F\n", 2 * h, false},
      {"NPREG(BAN=0.5,SMO=2) Y X / G F\n", 0.5, false},
      {"NPREG(SMO=0) Y X / G F\n", h, true},
      {"NPREG(BAN=-1,SMO=3) Y X / G F\n", 3 * h, true},
  };
  for (const auto& c : cases) {
    const std::string out = Run(c.program);
    if (!c.warned) {
      EXPECT_EQ(ErrorCode, 0) << c.program;
    }
    EXPECT_EQ(out.find("## Unassigned 1505") != std::string::npos, c.warned) << out;
    EXPECT_NEAR(Number("%EBW"), c.bandwidth, 1e-12) << c.program;
  }
  std::vector<double> flat(20, 5.0);
  flat[0] = 0, flat[19] = 10;  // quartiles 5 and 5; 1% and 99% points 0.95 and 9.05
  MakeSeries({"Z", "YZ"}, {flat, flat});
  Run("NPREG YZ Z / G F\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Number("%EBW"), 0.2 * (9.05 - 0.95) * std::pow(20.0, -0.2), 1e-12);
}

// Nearest-neighbour windows of trunc(f n) sorted values, LOWESS reproducing a line, an
// input grid with gaps at its ends, and a single grid point.
TEST_F(NPSweepTest, LocalWindowsAndGrids) {
  std::vector<double> x(50), sq(50), line(50);
  for (int i = 0; i < 50; ++i) x[size_t(i)] = 50 - i, sq[size_t(i)] = (50.0 - i) * (50 - i), line[size_t(i)] = 1 + 2 * (50.0 - i);
  MakeSeries({"X", "SQ", "LINE", "GI"}, {x, sq, line, {NAN, 1, 10.2, 25, 50, NAN}});
  double* gi = Data("GI");
  gi[1] = missing;
  for (int t = 6; t <= 50; ++t) gi[t] = missing;
  auto mean = [](int from, int to) {
    double s = 0;
    for (int v = from; v <= to; ++v) s += double(v) * v;
    return s / (to - from + 1);
  };
  Run("NPREG(MET=NN,FRA=0.1,GRI=INP) SQ X / GI F\n");
  ASSERT_EQ(ErrorCode, 0);
  auto* f = static_cast<SERIES*>(Global("F"));
  EXPECT_EQ(f->definedStart, 2);
  EXPECT_EQ(f->definedEnd, 5);
  EXPECT_EQ(Data("F")[2], mean(1, 5));
  EXPECT_EQ(Data("F")[3], mean(8, 12));
  EXPECT_EQ(Data("F")[4], mean(23, 27));
  EXPECT_EQ(Data("F")[5], mean(46, 50));

  Run("NPREG(MET=NN,FRA=0.01) SQ X / G F\n");
  ASSERT_EQ(ErrorCode, 0);
  for (int j = 1; j <= 100; ++j) EXPECT_TRUE(IsMissing(Data("F")[j])) << j;

  Run("NPREG(MET=LOW,FRA=0.2,MAX=7) LINE X / G F\n");
  ASSERT_EQ(ErrorCode, 0);
  for (int j = 1; j <= 7; ++j) EXPECT_NEAR(Data("F")[j], 1 + 2 * Data("G")[j], 1e-9) << j;
  EXPECT_NE(Run("NPREG(MET=LOW,FRA=1.5,MAX=7) LINE X / G F\n").find("## Unassigned 1505"),
            std::string::npos);
  EXPECT_NEAR(Data("F")[4], 1 + 2 * Data("G")[4], 1e-9);

  Run("NPREG(MAX=1,MET=NN,FRA=0.1) SQ X / G F\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(static_cast<SERIES*>(Global("G"))->definedEnd, 1);
  EXPECT_EQ(Data("G")[1], 1);
  EXPECT_EQ(Data("F")[1], mean(1, 5));
}

// A missing grid or fit series, an input grid without values and a bad entry map are refused.
TEST_F(NPSweepTest, NPRegRefusals) {
  MakeSeries({"Y", "X", "EMPTY"}, {kY, kX, std::vector<double>(12, 0)});
  for (int t = 1; t <= 12; ++t) Data("EMPTY")[t] = missing;
  Run("DECLARE SERIES[INTEGER] MAP\nGSET MAP = 13-T\n");
  const struct {
    const char* program;
    int code;
  } cases[] = {
      {"NPREG Y X\n", 403},
      {"NPREG Y X / G\n", 403},
      {"NPREG(GRI=INP) Y X / EMPTY F\n", 514},
      {"GSET MAP 3 3 = 40\nNPREG(MET=NN,SHU=MAP) Y X / G F\n", 1502},
  };
  for (const auto& c : cases) {
    Run(c.program);
    EXPECT_EQ(ErrorCode, c.code) << c.program;
  }
}

// Without groups each target's coefficients are least squares, %SIGMA = SSR/N, and the
// covariance of the coefficients is %SIGMA (x) (X'X)^-1.
TEST_F(NPSweepTest, SweepWithoutGroupsIsLeastSquaresPerTarget) {
  LoadGrunfeld();
  Run("SWEEP(COE=B,CVO=S)\n# INVEST CAPITAL\n# CONSTANT VALUE\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectClose(Vector("%BETA"), Refs("all_b"), "beta");
  ExpectClose(Vector("B"), Refs("all_b"), "COE");
  ExpectClose(Stored("%SIGMA"), Refs("all_sigma"), "sigma");
  ExpectClose(Stored("S"), Refs("all_sigma"), "CVO");
  ExpectClose(Stored("%XX"), Refs("all_cov"), "covariance");
  EXPECT_NEAR(Number("%LOGL"), Ref("all_logl1"), 1e-8 * std::fabs(Ref("all_logl1")));
  EXPECT_EQ(Integer("%NOBS"), 220);
  EXPECT_EQ(Integer("%NREG"), 2);
  EXPECT_EQ(Integer("%NVAR"), 2);
  EXPECT_EQ(Integer("%NREGSYSTEM"), 4);
  EXPECT_EQ(Integer("%NFREE"), 7);
}

// Per group: averaging by counts (PRE the same) or simply, pooled or per-group residual
// covariance, the group coefficients and the residual or fitted series.
TEST_F(NPSweepTest, SweepByGroups) {
  LoadGrunfeld();
  const struct {
    const char* options;
    const char* beta;
    const char* sigma;
    const char* cov;
    const char* logl;
  } cases[] = {
      {"GRO=FIRM", "cou_b", "cou_sigma", "couhom_cov", "hom_logl1"},
      {"GRO=FIRM,AVE=PRE", "cou_b", "cou_sigma", "couhom_cov", "hom_logl1"},
      {"GRO=FIRM,AVE=SIM", "sim_b", "sim_sigma", "simhom_cov", nullptr},
      {"GRO=FIRM,VAR=HET", "cou_b", "cou_sigma", "couhet_cov", "het_logl1"},
  };
  for (const auto& c : cases) {
    Run(("SWEEP(" + std::string(c.options) + ") 6 60\n# INVEST CAPITAL\n# CONSTANT VALUE\n").c_str());
    ASSERT_EQ(ErrorCode, 0) << c.options;
    ExpectClose(Vector("%BETA"), Refs(c.beta), c.options);
    ExpectClose(Stored("%SIGMA"), Refs(c.sigma), c.options);
    ExpectClose(Stored("%XX"), Refs(c.cov), c.options);
    if (c.logl != nullptr) {
      EXPECT_NEAR(Number("%LOGL"), Ref(c.logl), 1e-8 * std::fabs(Ref(c.logl)));
    }
    EXPECT_EQ(Integer("%NGROUP"), 3);
    EXPECT_EQ(Integer("%NOBS"), 55);
    EXPECT_EQ(Integer("%NREGSYSTEM"), 12);
  }

  Run("DECLARE VECTOR[RECTANGULAR] BG\nDECLARE VECTOR[SERIES] V\n"
      "SWEEP(GRO=FIRM,IBE=BG,SER=V) 6 60\n# INVEST CAPITAL\n# CONSTANT VALUE\n"
      "COMPUTE B1 = BG(1)\nCOMPUTE B3 = BG(3)\nSET R2 = V(2)\n");
  ASSERT_EQ(ErrorCode, 0);
  ExpectClose(Vector("B1"), Refs("grp1_b"), "IBE 1");
  ExpectClose(Vector("B3"), Refs("grp3_b"), "IBE 3");
  EXPECT_NEAR(Data("R2")[6], Ref("res_cap61"), 1e-8 * std::fabs(Ref("res_cap61")));
  EXPECT_TRUE(IsMissing(Data("R2")[5]));
  Run("SWEEP(GRO=FIRM,SER=V,PRJ=FIT) 6 60\n# INVEST CAPITAL\n# CONSTANT VALUE\nSET F1 = V(1)\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_NEAR(Data("F1")[60], Ref("fit_inv601"), 1e-8 * std::fabs(Ref("fit_inv601")));
}

// A later collinear regressor gets 0; no regressors leave the targets as residuals with
// uncentred cross-products; the last regression gives targets; the list sources that are
// missing are refused.
TEST_F(NPSweepTest, SweepEdgesAndRefusals) {
  LoadGrunfeld();
  const struct {
    const char* program;
    int code;
  } cases[] = {
      {"SWEEP(INS)\n# INVEST\n", 1408},
      {"SWEEP(LAS)\n# CONSTANT VALUE\n", 1401},
  };
  for (const auto& c : cases) {
    Run(c.program);
    EXPECT_EQ(ErrorCode, c.code) << c.program;
  }
  // The last regression's regressors, then its dependent variable, as targets.
  Run("LINREG(NOPRINT) INVEST\n# CONSTANT VALUE\nSWEEP(LAS)\n# CONSTANT VALUE\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_EQ(Integer("%NVAR"), 3);
  ExpectClose(Vector("%BETA"), {1, 0, 0, 1, Refs("all_b")[0], Refs("all_b")[1]}, "LAS");

  // Groups of two fitted exactly: their residual cross-products are singular, and the
  // likelihood is unbounded rather than a number.
  Run("SWEEP(GRO=FIRM,VAR=HET) 59 62\n# INVEST CAPITAL\n# CONSTANT VALUE\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_TRUE(IsMissing(Number("%LOGL")));
  Run("SWEEP(SMP=INVEST<0)\n# INVEST\n# CONSTANT\n");
  EXPECT_EQ(ErrorCode, 510);

  Run("SET V2 = 2*VALUE\nSWEEP\n# INVEST CAPITAL\n# CONSTANT VALUE V2\n");
  ASSERT_EQ(ErrorCode, 0);
  const std::vector<double> b = Vector("%BETA"), ref = Refs("all_b");
  ASSERT_EQ(b.size(), 6u);
  EXPECT_NEAR(b[1], ref[1], 1e-8);
  EXPECT_EQ(b[2], 0);
  EXPECT_NEAR(b[4], ref[3], 1e-8);
  EXPECT_EQ(b[5], 0);

  Run("DECLARE VECTOR[SERIES] V\nSWEEP(SER=V) 1 4\n# INVEST\n#\nSET R1 = V(1)\n");
  ASSERT_EQ(ErrorCode, 0);
  double ss = 0;
  for (int t = 1; t <= 4; ++t) {
    EXPECT_EQ(Data("R1")[t], Data("INVEST")[t]);
    ss += Data("INVEST")[t] * Data("INVEST")[t];
  }
  EXPECT_NEAR(Stored("%SIGMA")[0], ss / 4, 1e-9 * ss);
}

}  // namespace
}  // namespace zota::test
