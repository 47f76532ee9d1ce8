// FIND run through "zotapro RUN": its block is compiled code, so the programs run as a user
// runs them. Roots against scipy's brentq, a maximum with its own sign, the methods, the grid
// search's order, constraints, a block that redefines the set, and the refusals. Each check
// the listing holds is a flag the program computes, printed after a tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_run_support.h"

namespace zota {
namespace {

using Case = testing::BatchCase;

// DISPLAY of a tag and a 0/1 flag for a condition.
std::string Check(const char* tag, const char* condition) {
  // The condition is pasted in as the first argument of %IF, so it must not hold a comma outside
  // parentheses. The text belongs after the END of a FIND, or it would become part of the block.
  // OK is overwritten by the next check, which does no harm because it is displayed at once; a
  // program with two checks needs two different tags.
  return std::string("COMPUTE OK=%IF(") + condition + ",1,0)\nDISPLAY \"" + tag + "\" OK\n";
}

// Failing to find a root or to converge is a result here, not an error: those programs still end
// with status 0 and report it through %CONVERGED and a message.
TEST(FindPrograms, RootsMaximaAndMinima) {
  // Setting the gradient of the BFGS maximum to zero gives A=4B+4 and B=-2/7, so A=20/7 and the
  // value is -(1+50+40)/49=-13/7, printed as -1.857143; a search that minimised the negative and
  // forgot to turn it back would show +1.857143. In the brace case X is only good to 1e-3 but Y
  // must equal 2X to 1e-12, so the block has to be left evaluated at the X that is reported.
  // Genetic annealing gets a tolerance of 0.1 against 1e-4 for conjugate gradients, as it is a
  // random search of 60 iterations.
  const Case cases[] = {
      {"a root to scipy's brentq, without the not-found row",
       "NONLIN X\nCOMPUTE X=1.0\nFIND(CVCRIT=1e-12,ITERS=500) ROOT X^3-2*X-5\nEND\n" +
           Check("ROOT", "ABS(X-2.0945514815423)<1e-7.AND.%CONVERGED==1"),
       0, {"General Optimization - Zezorotion by Simplex", "ROOT 1"}},
      {"no root: said, and not converged",
       "NONLIN X\nCOMPUTE X=1.0\nFIND ROOT X^2+1\nEND\n" + Check("NOROOT", "%CONVERGED==0"), 0,
       {"****Root Not Found****", "NOROOT 1"}},
      {"a maximum by BFGS keeps its sign, with standard errors on request",
       "NONLIN A B\nCOMPUTE A=0.0, B=0.0\nFIND(METHOD=BFGS,STDERRS,CVCRIT=1e-9) MAX -(A-3)^2-2*(B+1)^2+A*B\nEND\n" +
           Check("MAX", "ABS(A-20.0/7)<1e-6.AND.ABS(B+2.0/7)<1e-6.AND.ABS(%FUNCVAL+13.0/7)<1e-10"),
       0, {"Zezorotion by BFGS", "Std Error", "MAX 1", "Function Value        -1.857143"}},
      {"Rosenbrock from (-1.2, 1) by the simplex",
       "NONLIN X Y\nCOMPUTE X=-1.2, Y=1.0\nFIND(CVCRIT=1e-10,ITERS=5000,NOPRINT) MIN 100*(Y-X^2)^2+(1-X)^2\nEND\n" +
           Check("ROSEN", "ABS(X-1)<1e-8.AND.ABS(Y-1)<1e-8"),
       0, {"ROSEN 1"}},
      {"the keyword by its first three letters, any case; a brace opens the block",
       "NONLIN X\nCOMPUTE X=1.0\nfind(noprint) maximum -(x-2)^2 {\n  compute y = x*2\n}\nend\n" +
           Check("KEY", "ABS(X-2)<1e-3.AND.ABS(Y-2*X)<1e-12"),
       0, {"KEY 1"}},
      {"a constraint the start breaks: BFGS ends at the minimum inside",
       "NONLIN X X<=2.0\nCOMPUTE X=3.0\nFIND(METHOD=BFGS) MIN (X-1)^2\nEND\n" + Check("BOUND", "ABS(X-1)<1e-6"),
       0, {"BFGS with inequalities", "BOUND 1"}},
      {"NONLIN in the block redefines the set, not the running search",
       "NONLIN A B\nCOMPUTE A=0.0, B=0.0\nFIND(NOPRINT,CVCRIT=1e-9) MIN (A-1)^2+(B-2)^2\n  NONLIN B\nEND\n" +
           Check("COPY", "ABS(A-1)<1e-4.AND.ABS(B-2)<1e-4"),
       0, {"COPY 1"}},
      {"conjugate gradients and genetic annealing reach a bowl's bottom",
       "NONLIN X Y\nSEED 5\nCOMPUTE X=0.0, Y=0.0\nFIND(METHOD=CG,NOPRINT,CVCRIT=1e-9) MIN (X-1)^2+(Y+2)^2\nEND\n" +
           Check("CG", "ABS(X-1)<1e-4.AND.ABS(Y+2)<1e-4") +
           "COMPUTE X=0.0, Y=0.0\nFIND(METHOD=GA,ITERS=60,NOPRINT) MIN (X-1)^2+(Y+2)^2\nEND\n" +
           Check("GA", "ABS(X-1)<0.1.AND.ABS(Y+2)<0.1"),
       0, {"CG 1", "GA 1"}},
      {"evaluation only runs the block at the start and reports",
       "NONLIN X\nCOMPUTE X=3.0, K=0\nFIND(METHOD=EVA) MIN (X-1)^2\n  COMPUTE K=K+1\nEND\n" +
           Check("EVA", "%FUNCVAL==4.AND.X==3"),
       0, {"Evaluate Only", "EVA 1"}},
      {"a search that stops at its limit says so without the report",
       "NONLIN X Y\nCOMPUTE X=-1.2, Y=1.0\nFIND(METHOD=BFGS,ITERS=1,NOPRINT) MIN 100*(Y-X^2)^2+(1-X)^2\nEND\n"
       "DISPLAY %CONVERGED\n",
       0, {"NO CONVERGENCE IN 1 ITERATIONS", "\n0\n"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

// G holds one vector of values for each parameter in NONLIN order, three for A and four for B,
// which makes 3*4=12 points. ORDER has 13 places: one for each point and one for the last
// evaluation at the best. K starts at 0 because the block raises it before using it as an index.
constexpr char kGrid[] =
    "NONLIN A B\nCOMPUTE A=0.0, B=0.0, K=0\nDECLARE VECTOR[VECTOR] G(2)\nDIMENSION G(1)(3) G(2)(4)\n"
    "COMPUTE G(1)=||1.0,2.0,3.0||, G(2)=||1.0,2.0,3.0,4.0||\nDECLARE VECTOR ORDER(13)\n";

TEST(FindPrograms, GridSearchAndDrivers) {
  // A std::string copy, because a char array and a string literal cannot be joined with +.
  const std::string grid = kGrid;
  // The block records 10*A+B, so 21 in fifth place means A=2, B=1: B runs through its values
  // before A moves on. The minimum is at (2,3), hence the closing 23. In the next case A starts at
  // 7, a value the grid does not hold, so A==7 shows that the start was put back. The seed case
  // compares with == and not a tolerance, and sets SEED again before annealing so that its draws
  // do not depend on how many the genetic search used. G0 and A0 keep the first pass for
  // comparison with the second.
  const Case cases[] = {
      {"12 points in odometer order, then the block at the best",
       grid + "FIND(METHOD=GRID,GRID=G) MIN (A-2)^2+(B-3)^2\n  COMPUTE K=K+1\n  COMPUTE ORDER(K)=10*A+B\nEND\n"
              "DISPLAY K ORDER\n",
       0,
       {"Grid search", "13 11.00000 12.00000 13.00000 14.00000 21.00000 22.00000 23.00000 24.00000 "
                       "31.00000 32.00000 33.00000 34.00000 23.00000"}},
      {"no valid grid point keeps the start, with no value and no convergence",
       grid + "COMPUTE A=7.0\nFIND(METHOD=GRID,GRID=G,NOPRINT) MIN %NA\nEND\n" +
           Check("EMPTY", "A==7.AND.%VALID(%FUNCVAL)==0.AND.%CONVERGED==0"),
       0, {"EMPTY 1"}},
      {"genetic and annealing searches repeat bit for bit after SEED",
       "NONLIN X Y\nDO I=1,2\n  SEED 11\n  COMPUTE X=-1.2, Y=1.0\n"
       "  FIND(METHOD=GENETIC,ITERS=30,NOPRINT) MIN 100*(Y-X^2)^2+(1-X)^2\n  END\n"
       "  COMPUTE G1=X\n  SEED 11\n  COMPUTE X=-1.2, Y=1.0\n"
       "  FIND(METHOD=ANNEALING,ITERS=30,NOPRINT) MIN 100*(Y-X^2)^2+(1-X)^2\n  END\n"
       "  COMPUTE A1=X\n  IF I==1 ; COMPUTE G0=G1, A0=A1\nEND DO I\n" +
           Check("SEED", "G0==G1.AND.A0==A1"),
       0, {"SEED 1"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(FindPrograms, Refusals) {
  // The grid text declares NONLIN A B; the case that adds NONLIN A afterwards replaces that set,
  // leaving one parameter against the two vectors of G.
  const std::string grid = kGrid;
  // The size messages name the needed shape first, then the one given: one parameter wants a 1x1
  // grid and a 1x1 inverse Hessian. H(1) has the right length, so that case gets past the length
  // check and is refused for its element, which was never given a size.
  const Case cases[] = {
      {"no keyword", "NONLIN X\nFIND\nEND\n", 1, {"Incomplete instruction. Syntax: FIND MIN/MAX/ROOT expression"}},
      {"a keyword that is none of the three", "NONLIN X\nFIND BEST X^2\nEND\n", 1,
       {"Incomplete instruction. Syntax: FIND MIN/MAX/ROOT expression"}},
      {"a grid search without GRID", "NONLIN X\nFIND(METHOD=GRID) MIN X^2\nEND\n", 1,
       {"The array cannot be used"}},
      {"a grid of the wrong length", grid + "NONLIN A\nFIND(METHOD=GRID,GRID=G) MIN A^2\nEND\n", 1,
       {"Dimensions should be 1x1, but are 2x1"}},
      {"an element of the grid without values",
       "NONLIN A\nDECLARE VECTOR[VECTOR] H(1)\nFIND(METHOD=GRID,GRID=H) MIN A^2\nEND\n", 1,
       {"has not been dimensioned"}},
      {"a first inverse Hessian of the wrong size",
       "NONLIN X\nCOMPUTE X=1.0\nDECLARE SYMMETRIC H\nCOMPUTE H=%IDENTITY(2)\nFIND(METHOD=BFGS,HESSIAN=H) MIN X^2\nEND\n",
       1, {"Dimensions should be 1x1, but are 2x2"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

}  // namespace
}  // namespace zota
