// Models in programs run through "zotapro RUN": GROUP, the model functions and operators,
// the lag algebra and its largest root, DISPLAY of a model, and INQUIRE's common ranges.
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

// Two equations explaining their own series: y1 = 0.5 y1{1} + 0.2 y2{1} and
// y2 = 0.1 y1{1} + 0.3 y2{2}.
constexpr char kTwoEquations[] =
    "ALLOCATE 2 10\nEQV 1 2\nY1 Y2\nDECLARE EQUATION E1 E2\nDECLARE MODEL M\n"
    "EQUATION E1 Y1\n# Y1{1} Y2{1}\nASSOCIATE E1\n# 0.5 0.2\n"
    "EQUATION E2 Y2\n# Y1{1} Y2{2}\nASSOCIATE E2\n# 0.1 0.3\n";

// A regression with a constant, a regressor and a lagged dependent, a formula, and a
// two-regressor equation, grouped with a covariance matrix.
constexpr char kMixed[] =
    "ALLOCATE 2 10\nEQV 1 2\nX Y\nDECLARE EQUATION E1 E2 E3\nDECLARE FRML F\nDECLARE MODEL M\n"
    "DECLARE SYMMETRIC S(2,2)\nCOMPUTE S(1,1)=1.0,S(2,1)=0.5,S(2,2)=2.0\n"
    "EQUATION E1 Y\n# CONSTANT X Y{1}\nASSOCIATE E1\n# 1.0 2.0 3.0\n"
    "EQUATION E2 X\n# CONSTANT X{1}\nASSOCIATE E2\n# 4.0 5.0\nFRML F = 2*X\n"
    "GROUP(CV=S) M E1 F E2>>Y\n";

TEST(ModelPrograms, LagAlgebra) {
  const std::string two = kTwoEquations;
  const Case cases[] = {
      {"lag matrix, lag sums and the companion of a two-equation, two-lag model",
       two + "GROUP M E1 E2\nDISPLAY %MODELLAGMATRIX(M,1)\nDISPLAY %MODELLAGSUMS(M)\n"
             "DISPLAY %MODELCOMPANION(M)\nDISPLAY \"R\" %MODELLARGESTROO(M)\n",
       0,
       {"0.50000 0.20000\n0.10000 0.00000\n", "0.50000 -0.20000\n-0.10000 0.70000\n",
        "0.50000 0.20000 0.00000 0.00000\n0.10000 0.00000 0.00000 0.30000\n"
        "1.00000 0.00000 0.00000 0.00000\n0.00000 1.00000 0.00000 0.00000\n",
        "R 0.63001"}},
      {"one equation y = 0.9 y{1}, also given as the equation itself",
       "ALLOCATE 1 10\nEQV 1\nY\nDECLARE EQUATION E\nDECLARE MODEL M\nEQUATION E Y\n# Y{1}\n"
       "ASSOCIATE E\n# 0.9\nGROUP M E\nDISPLAY \"R\" %MODELLARGESTROO(M) %MODELLARGESTROO(E)\n"
       "DISPLAY \"L0\" %MODELLAGMATRIX(M,0)\n",
       0, {"R 0.90000 0.90000", "L0\n1.00000"}},
      {"no lagged dependent terms: an empty companion and no root",
       "ALLOCATE 2 10\nEQV 1 2\nX Y\nDECLARE EQUATION E\nDECLARE MODEL M\nEQUATION E Y\n"
       "# CONSTANT X{1}\nASSOCIATE E\n# 1.0 2.0\nGROUP M E\n"
       "DISPLAY \"Z\" %MODELLARGESTROO(M) %ROWS(%MODELCOMPANION(M)) %COLS(%MODELALPHA(M))\n",
       0, {"Z NA 0 0"}},
      {"a missing coefficient gives a missing root, not a failed iteration",
       "ALLOCATE 1 10\nEQV 1\nY\nDECLARE EQUATION E\nEQUATION E Y\n# Y{1} Y{2}\n"
       "DISPLAY \"R\" %MODELLARGESTROO(E)\n",
       0, {"DISPLAY \"R\" %MODELLARGESTROO(E)\nR NA"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(ModelPrograms, GroupAndCoefficients) {
  const std::string mixed = kMixed;
  const Case cases[] = {
      {"entries in order with their result series, the covariance, the coefficient layout",
       mixed + "DISPLAY \"N\" %MODELSIZE(M) %MODELFIND(M,Y) %MODELLABEL(M,1) %MODELLABEL(M,3)\n"
               "DISPLAY %MODELDEPVARS(M)\nDISPLAY %MODELGETCOEFFS(M)\nDISPLAY %MODELGETVCV(M)\n",
       0,
       {"N 3 1 Y X", "2 -32765 1\n", "1.00000 0.00000 4.00000\n2.00000 0.00000 5.00000\n"
        "3.00000 0.00000 0.00000\n", "1.00000\n0.50000 2.00000\n"}},
      {"coefficients set stacked and as a matrix; the setter gives its matrix",
       mixed + "DISPLAY \"S\" %MODELSETCOEFFS(M,||9.0,8.0,7.0,6.0,5.0||)\n"
               "DISPLAY %MODELGETCOEFFS(M)\nDECLARE RECTANGULAR C(3,3)\n"
               "COMPUTE C = %MODELGETCOEFFS(M)\nCOMPUTE C(1,1) = -1.0\n"
               "COMPUTE %MODELSETCOEFFS(M,C)\nDISPLAY \"C\" %EQNCOEFFS(E1)\n",
       0,
       {"S\n9.00000 8.00000 7.00000 6.00000 5.00000",
        "9.00000 0.00000 6.00000\n8.00000 0.00000 5.00000\n7.00000 0.00000 0.00000\n",
        "C -1.00000 8.00000 7.00000"}},
      {"six values for five coefficients leave the model as it was",
       mixed + "COMPUTE %MODELSETCOEFFS(M,||1.0,2.0,3.0,4.0,5.0,6.0||)\n", 1,
       {"Dimensions should be 3x3, but are 1x6"}},
      {"a second GROUP replaces the entries and drops the covariance",
       mixed + "GROUP M E2\nDISPLAY \"G\" %MODELSIZE(M) %MODELFIND(M,Y) %MODELFIND(M,X)\n"
               "DISPLAY %MODELGETVCV(M)\n",
       1, {"G 1 0 1", "Array has not been dimensioned"}},
      {"a model item brings its entries first",
       mixed + "DECLARE MODEL M2\nGROUP M2 M E1\nDISPLAY \"M2\" %MODELSIZE(M2) %MODELLABEL(M2,4)\n",
       0, {"M2 4 Y"}},
      {"a local model in a procedure run twice; the first of two entries explaining Y",
       mixed + "PROCEDURE P\nLOCAL MODEL LM\nGROUP LM E2 E1 E2 E1\n"
               "DISPLAY \"F\" %MODELFIND(LM,Y) %MODELSIZE(LM)\n"
               "COMPUTE LM = LM ~ %EQNLAG(E1,1)\nDISPLAY \"G\" %MODELSIZE(LM)\nEND\n@P\n@P\n"
               "DECLARE VECTOR[MODEL] VM(2)\nGROUP VM(2) E1 E2\n"
               "DISPLAY \"V\" %MODELSIZE(VM(2)) %MODELSIZE(VM(1))\n",
       0, {"F 2 4\nG 5\n@P\nF 2 4\nG 5", "V 2 0"}},
      {"an empty item", "DECLARE MODEL M\nDECLARE EQUATION E\nGROUP M E *\n", 1,
       {"GROUP: missing formula/equation/model"}},
      {"no model", "GROUP\n", 1, {"GROUP: missing model"}},
      {"an equation of a position that holds none",
       mixed + "DISPLAY %MODELEQN(M,2)\n", 1, {"Equation %MODELEQN() has not been defined"}},
      {"DISPLAY lists each equation of a model",
       mixed + "DISPLAY M\n", 0,
       {"Dependent Variable Y", "3.   Y{1}                 3", "Dependent Variable X",
        "2.   X{1}                 5"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(ModelPrograms, OperatorsAndStores) {
  const std::string mixed = kMixed;
  const Case cases[] = {
      {"joins of equations and models; m ~ e leaves the variable m as it was",
       mixed + "DECLARE MODEL MJ\nCOMPUTE MJ = E1 ~ E2\n"
               "DISPLAY \"J\" %MODELSIZE(MJ) %MODELSIZE(MJ~E1) %MODELSIZE(MJ) %MODELSIZE(M+MJ)\n",
       0, {"J 2 3 2 5"}},
      {"an equation or a formula where a model is expected is a one-entry model",
       mixed + "DISPLAY \"O\" %MODELSIZE(E1) %MODELSIZE(F) %MODELLABEL(E2,1)\n", 0, {"O 1 1 X"}},
      {"stores copy: m = m keeps its entries, e = e2 copies the equation",
       mixed + "DECLARE MODEL N\nCOMPUTE N = M\nCOMPUTE N = N\nCOMPUTE E3 = E2\n"
               "COMPUTE %MODELPOKE(N,1,E3)\n"
               "DISPLAY \"N\" %MODELSIZE(N) %MODELSIZE(M) %MODELLABEL(N,1) %EQNCOEFFS(E3)\n",
       0, {"N 3 3 X 4.00000 5.00000"}},
      {"a poke past the end appends a temporary equation the model keeps",
       mixed + "COMPUTE %MODELPOKE(M,9,E1+E2)\nDISPLAY \"P\" %MODELSIZE(M)\n"
               "DISPLAY %EQNCOEFFS(%MODELEQN(M,4))\n",
       0, {"P 4", "5.00000 2.00000 3.00000 5.00000"}},
      {"regressor labels of an equation, and of no regression",
       mixed + "DISPLAY %EQNREGLABELS(E1)\nDISPLAY %EQNREGLABELS(0)\n", 1,
       {"Constant X Y{1}", "No regression to use"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(ModelPrograms, InquireRanges) {
  const std::string setup =
      "ALLOCATE 20\nSET X 3 18 = T\nSET Y 2 15 = T\nDECLARE EQUATION E\nDECLARE MODEL M\n"
      "EQUATION E Y\n# CONSTANT X{2}\n";
  const Case cases[] = {
      {"an equation, a model, a regressor card, with VAL and a paired value",
       setup + "INQUIRE(EQU=E) A B\nDISPLAY \"E\" A B\nEQUATION E X\n# X{1}\nGROUP M E\n"
               "INQUIRE(MOD=M) A B\nDISPLAY \"M\" A B\nINQUIRE(REG) A B\n# X{1} Y{0 TO 3}\n"
               "DISPLAY \"R\" A B\nINQUIRE(REG,VAL=D) A B\n# X Y{1}\n"
               "DISPLAY \"D\" D(2) D(3) D(16) D(17)\nINQUIRE(EQU=E) A>>7 B\nDISPLAY \"P\" A B\n",
       0, {"E 5 15", "M 4 18", "R 5 15", "D NA 1.00000 1.00000 NA", "P 7 18"}},
      {"an equation whose form was never set", "DECLARE EQUATION E\nINQUIRE(EQU=E) A B\n", 1,
       {"Equation E has not been defined"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(ModelPrograms, PermanentlyAssociatedVector) {
  const Case cases[] = {
      {"the equation reads the vector where it is now, and refuses it once too short",
       "ALLOCATE 2 10\nEQV 1 2\nX Y\nDECLARE EQUATION E\nDECLARE VECTOR V(3)\n"
       "COMPUTE V(1)=1.0,V(2)=2.0,V(3)=3.0\nEQUATION E Y\n# CONSTANT X Y{1}\n"
       "ASSOCIATE(PER) E V\nCOMPUTE V(2)=5.0\nDISPLAY \"A\" %EQNCOEFFS(E)\nDIMENSION V(5)\n"
       "COMPUTE V(1)=7.0,V(2)=8.0,V(3)=9.0\nDISPLAY \"B\" %EQNCOEFFS(E)\nDIMENSION V(2)\n"
       "DISPLAY %EQNCOEFFS(E)\n",
       1, {"A 1.00000 5.00000 3.00000", "B 7.00000 8.00000 9.00000",
           "Dimensions should be 3x1, but are 2x1"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(ModelPrograms, AllocatedEquationStorage) {
  const Case cases[] = {
      {"equations take their slices of %COEFF; one that outgrows its slice is told so",
       "ALLOCATE 2 10 2 3\nEQV 1 2\nX Y\nEQUATION 2 Y\n# CONSTANT X\nASSOCIATE 2\n# 1.5 2.5\n"
       "DISPLAY %COEFF\nCOMPUTE %COEFF(2,2) = 7.0\nDISPLAY \"C\" %EQNCOEFFS(2)\n"
       "EQUATION 1 Y\n# CONSTANT X X{1} X{2}\nDISPLAY \"N\" %EQNSIZE(1)\n",
       0, {"NA 1.50000\nNA 2.50000\nNA NA\n", "C 1.50000 7.00000",
           "Equation 1 was shared and now has storage of its own", "N 4"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

}  // namespace
}  // namespace zota
