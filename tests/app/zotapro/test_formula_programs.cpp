// Formulas and equations in programs run through "zotapro RUN": definitions inside blocks
// and procedures, F(t) in expressions, and the listings DISPLAY prints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch_run_support.h"

namespace zota {
namespace {

using Outcome = testing::BatchOutcome;

Outcome Run(const std::string& program) { return testing::RunBatchProgram(program); }

using Case = testing::BatchCase;

// X holds its own entry number, so an expected value can be worked out from the entry alone: X(5)
// is 5. Y gets no values and serves only as a dependent variable or a regressor name. The text
// ends in a newline so that a case's first statement starts on its own line.
constexpr char kSeries[] =
    "ALLOCATE 2 10\nEQV 1 2\nX Y\nDO I = 1, 10\nCOMPUTE X(I) = I*1.0\nEND DO\n";

TEST(FormulaPrograms, DefinitionsInBlocksAndProcedures) {
  // A std::string rather than the array, because + cannot join a char array to a literal.
  const std::string series = kSeries;
  // In the loop, F(3) is 1*3 + 1 = 4 on the first pass and 2*3 + 2 = 8 on the second. G(5) is X(4)
  // - 1 = 3, while G(1) needs an entry before the first and so gives NA. The sum adds 2*T - (T-2)
  // = T + 2 for T from 3 to 10, which is 52 + 16 = 68.  The table of LE has series numbers over
  // lags, and the card's X{2 TO 1} comes out as lags 1 and 2. The echoed @P between the two
  // results ties the second one to the second call.
  const Case cases[] = {
      {"a definition compiled in a loop takes each pass's & value",
       (series + "DECLARE FRML F\nDO K = 1, 2\nFRML F = K*X + &K\nDISPLAY \"K\" K F(3)\nEND DO\n"),
       0, {"K 1 4.00000", "K 2 8.00000"}},
      {"a formula defined in a procedure is used after it",
       (series + "DECLARE FRML G\nPROCEDURE DEF\nFRML G Y = X{1} - 1\nEND\n@DEF\n"
                 "DISPLAY \"G\" G(5) G(1)\n"),
       0, {"G 3.00000 NA"}},
      {"local formulas and equations, with regressor cards, in a procedure run twice",
       series + "PROCEDURE P\nLOCAL FRML LF\nLOCAL EQUATION LE\nFRML LF = 2*X\n"
                "EQUATION LE Y\n# CONSTANT X{2 TO 1} Y{1}\nSMPL(REG)\n# X{1 TO 0} Y\n"
                "DISPLAY \"in\" LF(3) %EQNSIZE(LE)\nDISPLAY %EQNTABLE(LE)\nEND\n@P\n@P\n",
       0, {"in 6.00000 4\n0 1 1 2\n0 1 2 1\n@P\nin 6.00000 4"}},
      {"a formula evaluated over a loop",
       (series + "DECLARE FRML H\nFRML H = 2*X - X{2}\nCOMPUTE S = 0.0\n"
                 "DO T = 3, 10\nCOMPUTE S = S + H(T)\nEND DO\nDISPLAY \"S\" S\n"),
       0, {"S 68.00000"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(FormulaPrograms, EquationsByHand) {
  // X and Y start without values here, so a case that evaluates something must first set the
  // entries it reads. V has three elements to match the three regressors of a constant and two
  // other terms.
  const std::string series = "ALLOCATE 2 10\nEQV 1 2\nX Y\nDECLARE EQUATION E\n"
                             "DECLARE VECTOR V(3)\nCOMPUTE V(1)=1.0,V(2)=2.0,V(3)=3.0\n";
  // Coefficients pair with regressors in the order of the listing, so V(2) goes to X{1}; the AR
  // and MA form puts the constant first, then the lags of Y, then the moving average term. F(4)
  // reads entry 3 of both series: 1 + 2*10 + 3*1 = 24. The 1x1 in the size message comes from the
  // second EQUATION, whose card names one regressor while V still has three elements.
  const Case cases[] = {
      {"a card with a lag range, then coefficients from a vector",
       series + "EQUATION E Y\n# CONSTANT X{2 TO 1}\nASSOCIATE E V\nDISPLAY E\n", 0,
       {"Dependent Variable Y", "1.   Constant             1", "2.   X{1}                 2",
        "3.   X{2}                 3"}},
      {"AR and MA terms with the constant, coefficients from a card",
       series + "EQUATION(AR=2,MA=1) E Y\nASSOCIATE E\n# 5 6 7 8\nDISPLAY E\n", 0,
       {"1.   Constant             5", "2.   Y{1}                 6", "3.   Y{2}                 7",
        "4.   Mvg Avge{1}          8"}},
      {"a linked formula follows the coefficients",
       series + "COMPUTE X(3)=10.0,Y(3)=1.0\nDECLARE FRML F\n"
                "EQUATION(FRM=F,COE=V) E Y\n# CONSTANT X{1} Y{1}\nDISPLAY \"F4\" F(4)\n",
       0, {"F4 24.00000"}},
      {"a wrong-sized COE leaves the equation as it was",
       series + "EQUATION(COE=V) E Y\n# CONSTANT X{1} Y{1}\nEQUATION(COE=V) E X\n# X\n", 1,
       {"Dimensions should be 1x1, but are 3x1"}},
      {"a negative AR count", series + "EQUATION(AR=-1) E Y\n", 1, {"## "}},
      {"ASSOCIATE before the form is set", series + "ASSOCIATE E V\n", 1,
       {"Equation E has not been defined"}},
      {"coefficients from a data file need its reader",
       series + "EQUATION(COE=V) E Y\n# CONSTANT X{1} Y{1}\nASSOCIATE(FREE) E\n", 1,
       {"Unknown or unsupported format"}},
      {"a lag field after a lag field", series + "EQUATION E Y\n# X{1}{2}\n", 1, {"## "}},
      {"a range without its end", series + "EQUATION E Y\n# X TO\n", 1, {"## "}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(FormulaPrograms, EquationFunctions) {
  // E is Y = 1 + 2*X{1} + 3*Y{1} + 0.5*Y{3}. Only X(3), Y(3) and Y(4) have values, which decides
  // where a projection exists.
  const std::string setup =
      "ALLOCATE 2 10\nEQV 1 2\nX Y\nCOMPUTE X(3)=10.0,Y(3)=1.0,Y(4)=5.0\n"
      "DECLARE EQUATION E\nDECLARE VECTOR V(4)\nCOMPUTE V(1)=1.0,V(2)=2.0,V(3)=3.0,V(4)=0.5\n"
      "EQUATION(COE=V) E Y\n# CONSTANT X{1} Y{1} Y{3}\n";
  // At entry 4 the term Y{3} reads Y(1), which is unset, so projection and residual are NA; the
  // regressor vector shows 0 instead of NA for such terms. The polynomial of the dependent is 1
  // minus its lag coefficients, with 0 for the absent lag 2, while that of X keeps its sign. An
  // identity flag set to 7 reads back as 1. In E+B the shared X{1} gives 2 + 3 = 5 and B's Y{2}
  // goes after E's own terms, hence the trailing 4, or -4 in E-B. %EQNLAG adds one to each lag of
  // B, turning 1 and 2 into 2 and 3.
  const Case cases[] = {
      {"values at an entry, and where a regressor has none",
       setup + "DISPLAY \"P\" %EQNSIZE(E) %EQNPRJ(E,4) %EQNRESID(E,4) %EQNPRJ(E,2)\n"
               "DISPLAY \"X\" %EQNXVECTOR(E,2)\n",
       0, {"P 4 NA NA NA", "X 1.00000 0.00000 0.00000 0.00000"}},
      {"lag polynomials of the dependent, another series and the moving average",
       setup + "DISPLAY \"D\" %EQNLAGPOLY(E,2)\nDISPLAY \"S\" %EQNLAGPOLY(E,1)\n"
               "DISPLAY \"M\" %EQNLAGPOLY(E,-32762)\n",
       0, {"D 1.00000 -3.00000 0.00000 -0.50000", "S 0.00000 2.00000", "M 1.00000"}},
      {"setters return their equation",
       setup + "DISPLAY \"V\" %EQNVARIANCE(%EQNSETVARIANCE(E,3.5)) %EQNGETIDENTITY(%EQNSETIDENTITY(E,7))\n"
               "DISPLAY \"C\" %EQNCOEFFS(%EQNSETCOEFFS(E,||4.0,3.0,2.0,1.0||))\n",
       0, {"V 3.50000 1", "C 4.00000 3.00000 2.00000 1.00000"}},
      {"coefficients of the wrong length", setup + "DISPLAY %EQNSETCOEFFS(E,||1.0,2.0||)\n", 1,
       {"Dimensions should be 4x1, but are 2x1"}},
      {"a lead in a lag polynomial", setup + "EQUATION E Y\n# X{-1}\nDISPLAY %EQNLAGPOLY(E,1)\n",
       1, {"## "}},
      {"equation 0 is the last regression", "DISPLAY %EQNSIZE(0)\n", 1, {"No regression to use"}},
      {"equations by number", "DISPLAY \"N\" %EQNHANDLE(3)\n", 0, {"N 3"}},
      {"sums merge shared terms; multiples from either side agree",
       setup + "DECLARE EQUATION B\nEQUATION B Y\n# X{1} Y{2}\nASSOCIATE B\n# 3.0 4.0\n"
               "DISPLAY \"S\" %EQNCOEFFS(E+B)\nDISPLAY \"D\" %EQNCOEFFS(E-B)\n"
               "DISPLAY \"M\" %EQNCOEFFS(2.0*B) %EQNCOEFFS(B*2.0)\n"
               "DISPLAY \"L\" %EQNTABLE(%EQNLAG(B,1))\n",
       0, {"S 1.00000 5.00000 3.00000 0.50000 4.00000", "D 1.00000 -1.00000 3.00000 0.50000 -4.00000",
           "M 6.00000 8.00000 6.00000 8.00000", "1 2\n2 3\n"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(FormulaPrograms, LinearFormulasListAsEquations) {
  // The formulas are declared before use, and X and Y stay unset: listing a formula needs its
  // terms, not values of the series.
  const std::string setup = "ALLOCATE 2 10\nEQV 1 2\nX Y\nDECLARE FRML F G H\n";
  // The constant is listed last wherever it stood in the expression, and 2*X with the later X
  // makes 3. For X*X the expected text is an empty line between two echoed statements. F(5) is 1 +
  // 2*X(4) + 3*X(3) = 1 + 40 + 30 = 71. With NAMES the coefficients live in B1 and B2 and are read
  // when F is evaluated: B2 changes from 4 to 10 after the definition, so F(2) is 1 + 10*1 = 11.
  const Case cases[] = {
      {"a constant minus a lagged term",
       setup + "FRML F = 5 - 2*X{1}\nDISPLAY F\n", 0,
       {"No dependent variable", "X{1}                -2", "Constant             5"}},
      {"a difference of two series, with a dependent",
       setup + "FRML G Y = X{1} - Y\nDISPLAY G\n", 0,
       {"Dependent Variable Y", "X{1}                 1", "Y                   -1"}},
      {"terms on one series merge",
       setup + "FRML H = 2*X + 3*Y{2} + 1.5 + X\nDISPLAY H\n", 0,
       {"X                  3.0", "Y{2}               3.0", "Constant           1.5"}},
      {"a formula that is not linear lists nothing",
       setup + "FRML H = X*X\nDISPLAY H\nDISPLAY \"after\"\n", 0, {"DISPLAY H\n\nDISPLAY"}},
      {"a formula from a regressor card takes COE values",
       setup + "DECLARE VECTOR V(3)\nCOMPUTE V(1)=1.0,V(2)=2.0,V(3)=3.0\n"
               "COMPUTE X(3)=10.0,X(4)=20.0\nFRML(REG,COE=V) F\n# CONSTANT X{1 2}\n"
               "DISPLAY \"F5\" F(5)\n",
       0, {"F5 71.00000"}},
      {"a formula from an equation keeps its dependent and variance",
       setup + "DECLARE EQUATION E\nEQUATION(VAR=2.0) E Y\n# CONSTANT X\nASSOCIATE E\n# 1.0 4.0\n"
               "FRML(EQU=E,NAMES=\"B\") F\nDISPLAY F\nCOMPUTE B2 = 10.0\nCOMPUTE X(2)=1.0\n"
               "DISPLAY \"F2\" F(2)\n",
       0, {"Dependent Variable Y", "X                    4", "F2 11.00000"}},
      {"a COE of the wrong length",
       setup + "DECLARE VECTOR V(2)\nCOMPUTE V(1)=1.0,V(2)=2.0\nFRML(REG,COE=V) F\n# CONSTANT X{1 2}\n",
       1, {"Dimensions should be 3x1, but are 2x1"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(FormulaPrograms, OtherElementTypes) {
  // One program covers all the types, and its last statement must fail: FRML(LAS) refuses the
  // integer formula FI, which is why the status is 1 although the earlier results are expected in
  // full. The complex value at entry 3 is (4 + 2i)*3 = 12 + 6i, and the others depend on T alone,
  // so they need no data.
  const Case cases[] = {
      {"complex, integer, vector, string and label formulas give their values at an entry",
       "ALLOCATE 2 10\nEQV 1 2\nX Y\nCOMPUTE X(3)=4.0\nDECLARE FRML[COMPLEX] C\n"
       "FRML C = %CMPLX(X,2.0)*T\nDISPLAY C(3)\nDECLARE FRML[INTEGER] FI\nFRML FI = 2*T\n"
       "DISPLAY \"I\" FI(4) FI(5)\nDECLARE FRML[VECTOR] FV\nFRML FV = ||T,2*T||\n"
       "DISPLAY \"V\" FV(2)\nDECLARE FRML[STRING] FS\nFRML FS = \"a\"+%STRING(T)\n"
       "DISPLAY \"S\" FS(7)\nDECLARE FRML[LABEL] FL\nFRML FL = \"LBL\"\nDISPLAY \"L\" FL(1)\n"
       "FRML(LAS) FI\n",
       1, {"(   12.00000,    6.00000)", "I 8 10", "V 2.00000 4.00000", "S a7", "L LBL",
           "expected FRML[REAL], found Other FRML"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

}  // namespace
}  // namespace zota
