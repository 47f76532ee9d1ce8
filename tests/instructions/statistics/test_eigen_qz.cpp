// EIGEN and QZ run as programs: the symmetric, generalised and complex paths, the sort keys
// and scalings, the QZ factors and reordering against scipy (tests/numerics/linalg/
// qz_reference.py), and the refusals.
#include <algorithm>
#include <complex>
#include <fstream>
#include <map>

#include "instructions/statistics/statistics_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

using Complex = std::complex<double>;

std::map<std::string, Complex> LinalgReferences() {
  std::map<std::string, Complex> refs;
  std::ifstream in(zota::TestSourceDir() + "/tests/numerics/linalg/qz_reference.txt");
  std::string name;
  for (double re, im; in >> name >> re >> im;) refs[name] = Complex(re, im);
  return refs;
}

// Each expected value has a computed one within tol (a set comparison).
void ExpectSameSet(const std::vector<Complex>& got, const std::vector<Complex>& want, double tol) {
  ASSERT_EQ(got.size(), want.size());
  std::vector<bool> used(got.size(), false);
  for (const Complex& w : want) {
    size_t best = got.size();
    for (size_t i = 0; i < got.size(); ++i)
      if (!used[i] && (best == got.size() || std::abs(got[i] - w) < std::abs(got[best] - w))) best = i;
    ASSERT_LT(best, got.size());
    EXPECT_LT(std::abs(got[best] - w), tol) << w;
    used[best] = true;
  }
}

class EigenQzProgram : public StatisticsProgram {
 protected:
  std::vector<Complex> Complexes(const char* name) {
    const std::vector<double> v = Vector(name);
    std::vector<Complex> c;
    // A complex vector's element count is n; its storage holds n pairs.
    auto* m = static_cast<MATRIX*>(Global(name));
    const auto* d = static_cast<const double*>(m->data);
    for (int64_t i = 0; i < m->rows; ++i) c.emplace_back(d[2 * i], d[2 * i + 1]);
    return c;
  }
  // Max |X - Q F Z'| over the elements of the 4 x 4 pair.
  double Rebuilt(const char* x, const char* f) {
    const std::vector<double> a = Vector(x), s = Vector(f), q = Vector("Q"), z = Vector("Z");
    double worst = 0;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        double v = 0;
        for (int k = 0; k < 4; ++k)
          for (int l = 0; l < 4; ++l) v += q[k * 4 + i] * s[l * 4 + k] * z[l * 4 + j];
        worst = std::max(worst, std::fabs(v - a[j * 4 + i]));
      }
    return worst;
  }
  std::map<std::string, Complex> ref_ = LinalgReferences();
};

constexpr const char* kPair =
    "DECLARE RECT A B\n"
    "COMPUTE A=||0.5,-1,0.2,0|1,0.3,0,0.4|0,1,1.5,-0.7|2,0,1,2.5||\n"
    "COMPUTE B=||2,0,0.5,0|0,1,0,1|1,0,3,0|0,0.5,0,1||\n";

TEST_F(EigenQzProgram, SymmetricAndGeneralised) {
  std::string out = Run("DECLARE SYMMETRIC S\nCOMPUTE S=||2|1,2||\nEIGEN S L V\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NEAR(Vector("L")[0], 3, 1e-14);
  EXPECT_NEAR(Vector("L")[1], 1, 1e-14);
  const std::vector<double> v = Vector("V");
  Run("EIGEN(SCA) S L W\n");
  const std::vector<double> w = Vector("W");
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(w[i], -std::sqrt(3.0) * v[i], 1e-14);
    EXPECT_NEAR(w[2 + i], -v[2 + i], 1e-14);
  }
  Run("EIGEN(DMA=IDE) S L W2\n");
  EXPECT_EQ(Vector("W2"), w);
  // EXPLAIN: each row's shares add up to one.
  Run("DECLARE RECT X\nEIGEN(EXPLAIN=X) S L\n");
  const std::vector<double> x = Vector("X");
  EXPECT_NEAR(x[0] + x[2], 1, 1e-14);
  // GENERAL: B = I changes nothing; otherwise the eigenvalues of B^-1 A.
  Run("DECLARE SYMMETRIC I2 G H\nCOMPUTE I2=%IDENTITY(2)\nEIGEN(GENERAL=I2) S L2\n");
  EXPECT_EQ(Vector("L2"), Vector("L"));
  out = Run("COMPUTE G=||4|1,3||\nCOMPUTE H=||2|0.5,1||\nEIGEN(GENERAL=H) G L3 V3\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NEAR(Vector("L3")[0], ref_["general0"].real(), 1e-12);
  EXPECT_NEAR(Vector("L3")[1], ref_["general1"].real(), 1e-12);
  // The vectors solve G x = lambda H x.
  const std::vector<double> x3 = Vector("V3");
  const double lambda = Vector("L3")[0];
  EXPECT_NEAR(4 * x3[0] + 1 * x3[1], lambda * (2 * x3[0] + 0.5 * x3[1]), 1e-12);
  // A B of another order, and a B that is not positive definite, are refused.
  EXPECT_EQ(ErrorOf("DECLARE SYMMETRIC B3\nCOMPUTE B3=%IDENTITY(3)\nEIGEN(GENERAL=B3) S L4\n"),
            msg::kWrongDimensions);
  EXPECT_EQ(ErrorOf("DECLARE SYMMETRIC Z\nCOMPUTE Z=||1|1,1||\nEIGEN(GENERAL=Z) S L4\n"),
            msg::kSingularAtPosition);
}

TEST_F(EigenQzProgram, ComplexPath) {
  std::string out = Run(
      "DECLARE RECT R\nCOMPUTE R=||2,1|1,2||\nDECLARE VECT[COMPLEX] CV\nEIGEN(CVA=CV) R L\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_EQ(Complexes("CV")[0], Complex(3, 0));
  EXPECT_NEAR(Complexes("CV")[1].real(), 1, 1e-14);
  Run("COMPUTE R=||0,-1|1,0||\nEIGEN(SOR=IMA,CVA=CV) R L\n");
  EXPECT_NEAR(Complexes("CV")[0].imag(), 1, 1e-14);
  EXPECT_NEAR(Complexes("CV")[1].imag(), -1, 1e-14);
  EXPECT_NEAR(Vector("L")[0], 0, 1e-14);
  // A 50 x 50 matrix: the same eigenvalues as numpy's, as a set.
  out = Run("DECLARE RECT M(50,50)\nEWISE M(I,J)=SIN(0.37*I*J+0.91*I+1)\n"
            "DECLARE VECT[COMPLEX] C50\nDECLARE RECT[COMPLEX] CE\nEIGEN(CVA=C50,CVE=CE) M\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  std::vector<Complex> want;
  for (int k = 0; k < 50; ++k) want.push_back(ref_["eig50_" + std::to_string(k)]);
  const std::vector<Complex> got = Complexes("C50");
  ExpectSameSet(got, want, 1e-10);
  for (size_t k = 1; k < got.size(); ++k) EXPECT_GE(std::abs(got[k - 1]), std::abs(got[k]) - 1e-12);
  // Warnings for the options of the symmetric path; a non-square matrix is refused.
  out = Run("DECLARE SYMMETRIC I2\nCOMPUTE I2=%IDENTITY(2)\nEIGEN(GENERAL=I2) R L\n");
  EXPECT_NE(out.find("405"), std::string::npos) << out;
  EXPECT_EQ(ErrorOf("DECLARE RECT N(3,2)\nCOMPUTE N=%CONST(1.0)\nEIGEN N L\n"), msg::kWrongMatrixShape);
  EXPECT_EQ(ErrorOf("EIGEN\n"), msg::kMissingItem);
}

TEST_F(EigenQzProgram, QzFactorsAndReordering) {
  const std::string program = std::string(kPair) +
                              "DECLARE VECT[COMPLEX] CV\nQZ(Q=Q,Z=Z,LAM=S,OME=TT,CVA=CV,EVA=E) A B\n";
  std::string out = Run(program.c_str());
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_LT(Rebuilt("A", "S"), 1e-12);
  EXPECT_LT(Rebuilt("B", "TT"), 1e-12);
  std::vector<Complex> want;
  for (int k = 0; k < 4; ++k) want.push_back(ref_["qz_eig" + std::to_string(k)]);
  ExpectSameSet(Complexes("CV"), want, 1e-12);
  // BLO=BEL: the roots inside the unit circle lead, as many as scipy's ordqz finds.
  out = Run("QZ(BLO=BEL,SIZ=N,CVA=CV,Q=Q,Z=Z,LAM=S) A B\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  const int64_t inside = Integer("N");
  EXPECT_EQ(inside, int64_t(ref_["qz_inside"].real()));
  const std::vector<Complex> cv = Complexes("CV");
  for (int64_t k = 0; k < 4; ++k) EXPECT_EQ(std::abs(cv[k]) < 1, k < inside) << k;
  EXPECT_LT(Rebuilt("A", "S"), 1e-12);
  // CUT moves the circle; ABO takes the others.
  Run("QZ(BLO=BEL,CUT=0.7,SIZ=N) A B\n");
  EXPECT_EQ(Integer("N"), 1);
  Run("QZ(BLO=ABO,SIZ=N) A B\n");
  EXPECT_EQ(Integer("N"), 4 - inside);
  Run("QZ(BLO=IMA,SIZ=N) A B\n");
  EXPECT_EQ(Integer("N"), 2);
  // A alone: the eigenvalues of a triangular A are its diagonal.
  Run("DECLARE RECT U\nCOMPUTE U=||3,1,4|0,-2,5|0,0,0.5||\nQZ(EVA=E) U\n");
  std::vector<double> e = Vector("E");
  std::sort(e.begin(), e.end());
  EXPECT_NEAR(e[0], -2, 1e-13);
  EXPECT_NEAR(e[1], 0.5, 1e-13);
  EXPECT_NEAR(e[2], 3, 1e-13);
  // A singular B: an eigenvalue at infinity is missing.
  Run("DECLARE RECT SB\nCOMPUTE SB=||1,0,0|0,1,0|0,0,0||\nQZ(EVA=E) U SB\n");
  e = Vector("E");
  EXPECT_EQ(std::count_if(e.begin(), e.end(), [](double v) { return IsMissing(v); }), 1);
}

TEST_F(EigenQzProgram, QzRefusals) {
  EXPECT_EQ(ErrorOf("QZ\n"), msg::kMissingItem);
  EXPECT_EQ(ErrorOf("DECLARE RECT N(2,3)\nCOMPUTE N=%CONST(1.0)\nQZ N\n"), msg::kWrongMatrixShape);
  EXPECT_EQ(ErrorOf("DECLARE RECT A B\nCOMPUTE A=%IDENTITY(2)\nCOMPUTE B=%IDENTITY(3)\nQZ A B\n"),
            msg::kWrongMatrixShape);
  // A failed decomposition is an error and writes nothing.
  const std::string out = Run(
      "DECLARE RECT A Q\nCOMPUTE Q=%IDENTITY(2)\nCOMPUTE A=||1,%NA|0,1||\nQZ(Q=Q) A\n");
  EXPECT_EQ(ErrorCode, msg::kSolutionFailed) << out;
  EXPECT_EQ(Vector("Q"), (std::vector<double>{1, 0, 0, 1}));
}

}  // namespace
}  // namespace zota::test
