// A VAR defined with SYSTEM .. END(SYSTEM) and fitted by ZEZOROTE, run through
// "zotapro RUN": least squares per equation against R's lm, the system's covariance and
// likelihood (tests/estimators/var/var_reference.R), the equations it leaves, and the
// definition errors.
#include <gtest/gtest.h>

#include <string>

#include "batch_run_support.h"

namespace zota {
namespace {

using Case = testing::BatchCase;

// Two series by closed forms, as the reference script builds them.
constexpr char kData[] =
    "ALLOCATE 60\n"
    "SET Y1 = SIN(0.37*T)+0.4*COS(2.1*T)+0.01*T\n"
    "SET Y2 = COS(0.51*T)-0.3*SIN(1.7*T)+0.2*SIN(0.05*T*T)\n";

// Each equation gets two lags of two variables and a constant, so 2*2+1 = 5 coefficients, 10 over
// the system. The two lags use up entries 1 and 2 of the 60, leaving 58. The "58 10" expected
// below rests on these counts and changes with the lags or variables.
constexpr char kVar[] =
    "SYSTEM\nVARIABLES Y1 Y2\nLAGS 1 TO 2\nDETERM CONSTANT\nEND(SYSTEM)\n";

// The coefficients run equation by equation, each in the order Y1{1}, Y1{2}, Y2{1}, Y2{2},
// constant. Element 6 of %BETASYS is therefore Y1{1} in the equation of Y2, and element 10 is that
// equation's constant. C holds the same numbers with one column per equation, so C(4,2) is Y2{2}
// in the equation of Y2.
TEST(VarSystemPrograms, LeastSquaresMatchesLmPerEquation) {
  // The copies to std::string let + join the pieces; two char arrays cannot be added.
  const std::string data = kData;
  const std::string var = kVar;
  // Reads the A and B that the COMPUTE just before it has set, so it must follow each pair
  // directly. The bound grows with B: about 1e-9 for small values and 7.6e-8 for the log
  // likelihood near -75. ALL starts as the first OK and is multiplied by each later one, so a
  // single miss turns the displayed 1 into 0.
  const std::string near = "COMPUTE OK = ABS(A-B)<1.0E-9*(1+ABS(B))\n";
  const Case cases[] = {
      {"coefficients, covariance, likelihood and counts",
       data + var + "ZEZOROTE(CVO=S,COE=C)\n" +
           "COMPUTE A=%BETASYS(1),B=0.696953960673601\n" + near + "COMPUTE ALL=OK\n" +
           "COMPUTE A=%BETASYS(6),B=-0.0799460866927484\n" + near + "COMPUTE ALL=ALL*OK\n" +
           "COMPUTE A=%BETASYS(10),B=-0.00247988731109031\n" + near + "COMPUTE ALL=ALL*OK\n" +
           "COMPUTE A=C(4,2),B=-0.441311994928058\n" + near + "COMPUTE ALL=ALL*OK\n" +
           "COMPUTE A=%SIGMA(2,1),B=-0.00323613014917114\n" + near + "COMPUTE ALL=ALL*OK\n" +
           "COMPUTE A=S(2,2),B=0.172105333294582\n" + near + "COMPUTE ALL=ALL*OK\n" +
           "COMPUTE A=%LOGL,B=-75.1071490863272\n" + near + "COMPUTE ALL=ALL*OK\n" +
           // I - A1 - A2 from the same coefficients.
           "COMPUTE A=%VARLAGSUMS(1,1),B=1-0.696953960673601-0.0757241845064082\n" + near +
           "COMPUTE ALL=ALL*OK\n" +
           "COMPUTE A=%VARLAGSUMS(2,1),B=0.0799460866927484-0.0379439498333033\n" + near +
           "COMPUTE ALL=ALL*OK\n" +
           "COMPUTE A=%VARLAGSUMS(1,2),B=0.0247540160607342-0.0578578976407582\n" + near +
           "COMPUTE ALL=ALL*OK\n" +
           "DISPLAY \"CHECK\" ALL %NOBS %ROWS(%BETASYS)\n",
       0,
       {"VAR/System - Zezorotion by Least Squares", "Dependent Variable Y1", "Dependent Variable Y2",
        "CHECK 1.00000 58 10"}},
      {"exclusion F-tests of each lag block, as R's anova of the nested fits",
       data + var + "ZEZOROTE\n", 0,
       {"F-Tests, Dependent Variable Y1", "Y1                            34.2516        0.0000000",
        "Y2                             0.0933        0.9110998", "F-Tests, Dependent Variable Y2",
        "Y1                             0.3082        0.7360994", "Y2                            50.9252"}},
      {"the equations keep the fit: equation 2 is Y2's",
       data + var + "ZEZOROTE(NOPRINT)\nDISPLAY \"E\" %EQNSIZE(2) %EQNCOEFFS(2)\n", 0, {"E 5 -0.07995 0.03794 1.09029 -0.44131 -0.00248"}},
      {"a range given, equations numbered from 5",
       data + "SYSTEM 5\nVARIABLES Y1 Y2\nLAGS 1\nDETERM CONSTANT\nEND(SYSTEM)\n"
              "ZEZOROTE(NOPRINT) 11 50\nDISPLAY \"N\" %NOBS %EQNSIZE(6)\n",
       0, {"N 40 3"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(VarSystemPrograms, NoFTestsWhenSwitchedOffOrNotPrinted) {
  const testing::BatchOutcome o = testing::RunBatchProgram(
      std::string(kData) + kVar + "ZEZOROTE(NOFTESTS)\nZEZOROTE(NOPRINT)\nDISPLAY \"DONE\"\n");
  EXPECT_EQ(o.status, 0) << o.listing;
  // The equation report has to be there, otherwise the missing F-tests could just mean that
  // nothing was printed.
  EXPECT_NE(o.listing.find("Dependent Variable Y2"), std::string::npos) << o.listing;
  EXPECT_NE(o.listing.find("DONE"), std::string::npos) << o.listing;
  // Both fits write to one listing, so this single search covers NOFTESTS and NOPRINT. The
  // option's own name has no hyphen and cannot match.
  EXPECT_EQ(o.listing.find("F-Tests"), std::string::npos) << o.listing;
}

TEST(VarSystemPrograms, SystemFillsAModel) {
  const std::string data = kData;
  // Three variables at two lags plus a constant make 7 coefficients in each of 3 equations, hence
  // "F 7 3 3 1"; the last 1 is the comparison of V with %SIGMA coming out true.
  const Case cases[] = {
      {"new equations enter the model in variable order; ZEZOROTE leaves the fit and Sigma in it",
       data + "SET Y3 = SIN(0.05*T*T)\nSYSTEM(MODEL=M)\nVARIABLES Y1 Y2 Y3\nLAGS 1 TO 2\n"
              "DETERM CONSTANT\nEND(SYSTEM)\nDISPLAY \"S\" %MODELSIZE(M) %MODELDEPVARS(M)\n"
              "DISPLAY \"L\" %EQNREGLABELS(%MODELEQN(M,3))\nZEZOROTE(NOPRINT) 3 60\n"
              "COMPUTE C=%MODELGETCOEFFS(M),V=%MODELGETVCV(M)\n"
              "DISPLAY \"F\" %ROWS(C) %COLS(C) %ROWS(V) ABS(V(2,1)-%SIGMA(2,1))<1.0E-14\n",
       0,
       {"S 3 1 2 3", "L Y1{1} Y1{2} Y2{1} Y2{2} Y3{1} Y3{2} Constant", "F 7 3 3 1"}},
      {"MODEL with equations listed: the list is ignored, with a warning",
       data + "SYSTEM(MODEL=M) 1\nVARIABLES Y1\nLAGS 1\nEND(SYSTEM)\nDISPLAY \"S\" %MODELSIZE(M)\n", 0,
       {"MODEL cannot be used together with parameter list of equations", "S 1"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(VarSystemPrograms, DefinitionErrors) {
  const std::string data = kData;
  // Status 0 marks the definitions that still run. Lag 4 alone leaves 60-4 = 56 entries and 2
  // coefficients, and two separate equations of 2 coefficients total 4 over 59 entries. The reset
  // case allocates and sets Y1 again, so the refusal comes from the forgotten system and not from
  // a missing series.
  const Case cases[] = {
      {"ZEZOROTE with no system", data + "ZEZOROTE\n", 1, {"## ", "END(SYSTEM)"}},
      {"VARIABLES with no system", data + "VARIABLES Y1 Y2\n", 1, {"No SYSTEM is being defined"}},
      {"two equations listed for three variables",
       data + "SET Y3 = T\nSYSTEM 1 2\nVARIABLES Y1 Y2 Y3\nLAGS 1\nEND(SYSTEM)\n", 1,
       {"2 equations listed; 0, 1 or 3 are needed"}},
      {"a single lag other than 1 warns and is used alone",
       data + "SYSTEM\nVARIABLES Y1\nLAGS 4\nDETERM CONSTANT\nEND(SYSTEM)\nZEZOROTE(NOPRINT)\n"
              "DISPLAY \"K\" %NREG %NOBS\n",
       0, {"Only lag 4 is used", "K 2 56"}},
      {"equations of their own with different regressors are each fitted on their own",
       data + "EQUATION 1 Y1\n# CONSTANT Y1{1}\nEQUATION 2 Y2\n# CONSTANT Y2{1}\n"
              "SYSTEM 1 2\nEND(SYSTEM)\nZEZOROTE\nDISPLAY \"N\" %NREGSYSTEM %NOBS\n",
       0, {"Dependent Variable Y1", "Dependent Variable Y2", "N 4 59"}},
      {"a workspace reset forgets the system and its equations",
       data + "SYSTEM\nVARIABLES Y1\nLAGS 1\nEND(SYSTEM)\nEND(RESET)\nALLOCATE 30\n"
              "SET Y1 = T\nZEZOROTE\n",
       1, {"The system is incomplete"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

}  // namespace
}  // namespace zota
