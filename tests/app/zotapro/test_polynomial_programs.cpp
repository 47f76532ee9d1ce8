// Roots of seasonal lag polynomials from programs run through "zotapro RUN": the smallest
// root decides invertibility, so a root reported inside the unit circle is a wrong answer.
#include <gtest/gtest.h>

#include <string>

#include "batch_run_support.h"

namespace zota {
namespace {

using Case = testing::BatchCase;

// V holds 1 + PHI x^12 times 1 + A x.
constexpr char kSeasonal[] =
    "DECLARE VECTOR V(14)\n"
    "PROCEDURE SEASONAL PHI A\nTYPE REAL PHI A\n"
    "COMPUTE V=%ZEROS(14,1)\nCOMPUTE V(1)=1.0,V(2)=A,V(13)=PHI,V(14)=A*PHI\nEND\n";

TEST(PolynomialPrograms, SeasonalRootsLieOutsideTheUnitCircle) {
  const std::string setup = kSeasonal;
  // Moduli: |phi|^(-1/12) for the seasonal ring, 1/|a| for the regular factor (numpy.roots
  // agrees to every digit shown).
  const Case cases[] = {
      {"the airline model's moving average",
       setup + "@SEASONAL -0.5569351 -0.4018228\nDISPLAY \"S\" %POLYSMALLESTROOT(V)\n"
               "DISPLAY \"R\" %POLYROOTS(V)\n",
       0, {"S 1.04998", "R 2.48866 1.04998 -1.04998"}},
      {"a weak seasonal factor: its roots are large",
       setup + "@SEASONAL -0.05 0.0\nCOMPUTE W=%POLYCXROOTS(%XSUBVEC(V,1,13))\n"
               "DISPLAY \"S\" %POLYSMALLESTROOT(%XSUBVEC(V,1,13)) %CABS(W(1)) %CABS(W(12))\n",
       0, {"S 1.28357 1.28357 1.28357"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

}  // namespace
}  // namespace zota
