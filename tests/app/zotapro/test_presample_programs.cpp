// %PSDINIT, %DLMINIT and %DLMGFROMA in programs run through "zotapro RUN": presample
// variances against (I - A (x) A)^-1 vec SW (R: reference_state_space.R), means, diffuse
// parts, the stationary rows, and the shape messages naming each function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_run_support.h"

namespace zota {
namespace {

using Case = testing::BatchCase;

// In the missing-element case the first NA expected is the printed label, and the second, on a
// line of its own, is the value.
TEST(PresamplePrograms, VariancesMeansAndDiffuseParts) {
  // The numbers follow from V = A V A' + F SW F'. For A = 0.5 and SW = 1, V = 1/(1-0.25) = 4/3 and
  // the mean is 1/(1-0.5) = 2; with F = 3 and SW = 2, V = 9*2/0.75 = 24; the rotation scaled by
  // 0.9 gives 1/(1-0.81) = 5.26316 on the diagonal. %DLMINIT's result holds variance, mean and
  // diffuse part in this order, and a unit root shows as 0, 0, 1.
  const Case cases[] = {
      {"AR(1) 0.5: variance 4/3, mean 2 with Z = 1, no diffuse part",
       "DECLARE RECT F\nCOMPUTE Z = ||1.0||\nDISPLAY %PSDINIT(||0.5||,||1.0||)\n"
       "COMPUTE V = %DLMINIT(||0.5||,||1.0||,F,Z)\nDISPLAY \"V\" V(1)(1,1) V(2)(1,1) V(3)(1,1)\n",
       0, {"1.33333", "V 1.33333 2.00000 0.00000"}},
      {"a random walk is diffuse and keeps mean 0",
       "DECLARE RECT F\nCOMPUTE V = %DLMINIT(||1.0||,||1.0||,F,||1.0||)\n"
       "DISPLAY \"W\" V(1)(1,1) V(2)(1,1) V(3)(1,1)\n",
       0, {"W 0.00000 0.00000 1.00000"}},
      {"a unit root and 0.5, F and Z undimensioned",
       "DECLARE RECT F\nDECLARE VECT Z\nCOMPUTE V = %DLMINIT(||1.0,0.0|0.0,0.5||,%IDENTITY(2),F,Z)\n"
       "DISPLAY \"P\" V(1)(1,1) V(1)(2,2) \"D\" V(3)(1,1) V(3)(2,2)\n",
       0, {"P 0.00000 1.33333 D 1.00000 0.00000"}},
      {"a general stationary A matches the Kronecker solution",
       "DISPLAY %PSDINIT(||0.5,0.3|-0.4,0.7||,%IDENTITY(2))\n", 0, {"1.68186\n0.18609 2.28409"}},
      {"a 0.9 rotation through its 2 x 2 block",
       "COMPUTE C = 0.9*COS(0.7), S = 0.9*SIN(0.7)\nCOMPUTE P = %PSDINIT(||C,-S|S,C||,%IDENTITY(2))\n"
       "DISPLAY \"R\" P(1,1) P(2,2)\n",
       0, {"R 5.26316 5.26316"}},
      {"one shock loading, k = 1",
       "DECLARE VECT Z\nCOMPUTE V = %DLMINIT(||0.5||,||2.0||,||3.0||,Z)\nDISPLAY \"K\" V(1)(1,1)\n",
       0, {"K 24.0000"}},
      {"stationary rows: all stationary is the identity, all unit roots none",
       "DISPLAY %DLMGFROMA(||0.5,0.3|-0.4,0.7||)\nDISPLAY \"rows\" %ROWS(%DLMGFROMA(%IDENTITY(2)))\n",
       0, {"1.00000 0.00000\n0.00000 1.00000", "rows 0"}},
      {"a root of modulus 0.9999995 is a unit root for the rank",
       "DISPLAY \"rank\" %ROWS(%DLMGFROMA(||0.9999995||))\n", 0, {"rank 0"}},
      {"a missing element gives missing results",
       "DISPLAY \"NA\" %PSDINIT(||%NA||,||1.0||)\n", 0, {"NA\nNA"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

// The F and SW cases of %DLMINIT expect the same text from different pairs: the first sets a 2x2 F
// against the 1x1 A, the second a 2x2 SW against the 1x1 F. The message gives sizes and the
// function, not the argument at fault. For Z of the wrong length just the function's name is
// looked for.
TEST(PresamplePrograms, ShapeMessagesNameTheFunction) {
  const Case cases[] = {
      {"%PSDINIT of a non-square A", "DISPLAY %PSDINIT(||1.0,2.0||,||1.0||)\n", 1,
       {"A 1x2 matrix has the wrong shape for %PSDINIT: needs NxN"}},
      {"%PSDINIT with SW of another size", "DISPLAY %PSDINIT(||0.5||,%IDENTITY(2))\n", 1,
       {"Matrices do not conform: 1x1 and 2x2 in %PSDINIT"}},
      {"%DLMINIT with F of the wrong rows", "DECLARE VECT Z\nDISPLAY %DLMINIT(||0.5||,||1.0||,%IDENTITY(2),Z)\n", 1,
       {"Matrices do not conform: 1x1 and 2x2 in %DLMINIT"}},
      {"%DLMINIT with SW not matching F", "DECLARE VECT Z\nDISPLAY %DLMINIT(||0.5||,%IDENTITY(2),||1.0||,Z)\n", 1,
       {"Matrices do not conform: 1x1 and 2x2 in %DLMINIT"}},
      {"%DLMINIT with Z of the wrong length", "DECLARE RECT F\nDISPLAY %DLMINIT(||0.5||,||1.0||,F,||1.0,2.0||)\n",
       1, {"in %DLMINIT"}},
      {"%DLMGFROMA of a non-square A", "DISPLAY %DLMGFROMA(||1.0,2.0||)\n", 1,
       {"A 1x2 matrix has the wrong shape for %DLMGFROMA: needs NxN"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

}  // namespace
}  // namespace zota
