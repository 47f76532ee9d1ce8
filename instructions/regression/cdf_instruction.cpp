// CDF: the significance level of a statistic the user supplies, for the F, t, chi-squared
// or standard normal distribution, printed as the tests on a regression print theirs.
#include <cctype>
#include <cmath>

#include "base/fmt.h"
#include "base/messages.h"
#include "estimators/least_squares/restrictions.h"
#include "instructions/regression/regression_test_instructions.h"
#include "instructions/regression/restriction_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "numerics/distributions/normal.h"
#include "numerics/distributions/test_statistics.h"
#include "reports/regression_results.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

enum class Distribution { kF, kT, kChiSquared, kNormal };

// The first three letters choose: FTESTS and NORM are as good as FTEST and NORMAL.
bool Choose(const char* word, Distribution* out) {
  // The zeros matter for short words: "T" leaves the other letters zero and matches no prefix,
  // since each prefix has three letters.
  char head[4] = {};
  // The cast keeps the argument in the range toupper accepts where plain char is signed and the
  // letter is outside ASCII.
  for (int i = 0; i < 3 && word[i] != 0; ++i) head[i] = char(std::toupper((unsigned char)word[i]));
  const struct {
    const char* prefix;
    Distribution distribution;
  } names[] = {{"FTE", Distribution::kF},
               {"TTE", Distribution::kT},
               {"CHI", Distribution::kChiSquared},
               {"NOR", Distribution::kNormal}};
  for (const auto& n : names) {
    if (head[0] == n.prefix[0] && head[1] == n.prefix[1] && head[2] == n.prefix[2]) {
      *out = n.distribution;
      // The output is written on a match alone, so a caller must not read it after a false return.
      return true;
    }
  }
  return false;
}

}  // namespace

// All argument checks come before the title is printed, so a refused call leaves no stray heading.
// The level is then computed whether or not printing is on.
void CdfInstruction() {
  if (!ParamGiven(1) || !ParamGiven(2)) ArgumentMissing("CDF", "distribution and statistic");
  char word[17];
  ParamLabel(1, word);
  Distribution distribution;
  if (!Choose(word, &distribution)) ArgumentNotOneOf(word, "FTEST,TTEST,CHISQR,NORMAL");
  double x = ParamReal(2, 0.0);
  // A missing or infinite statistic is tested as zero, and zero is also what gets printed and
  // stored.
  if (IsMissing(x) || !std::isfinite(x)) x = 0;
  const bool print = OptionInteger(kCdfOptPri) != 0;
  const char* title = OptionText(kCdfOptTit);
  // F needs two degrees of freedom, t and chi-squared need one, and the normal needs none.
  switch (distribution) {
    case Distribution::kF:
      if (!ParamGiven(3) || !ParamGiven(4)) ArgumentMissing("CDF FTEST", "degree1 and degree2");
      break;
    case Distribution::kT:
      if (!ParamGiven(3)) ArgumentMissing("CDF TTEST", "degree1");
      break;
    case Distribution::kChiSquared:
      if (!ParamGiven(3)) ArgumentMissing("CDF CHISQR", "degree1");
      break;
    case Distribution::kNormal:
      break;
  }
  // Printed only if the user gave a title, so there is no default heading.
  if (print && title != nullptr && OptionGiven(kCdfOptTit)) fmtOutput("\n%s\n", title);
  // Degrees that the distribution does not use may be absent and then read as 0. Their values
  // matter only in the branches that use them.
  const long d1 = long(ParamInteger(3, 0));
  const long d2 = long(ParamInteger(4, 0));
  double level = missing;
  char text[40];
  switch (distribution) {
    case Distribution::kF:
      level = ftest(x, double(d1), double(d2));
      if (print) {
        fmtOutput("F(%ld,%ld)=%s with Significance Level %9.8lf\n", d1, d2, GNumber(text, x, 13, 5),
                  level);
      }
      break;
    case Distribution::kT:
      level = TwoTailedTLevel(x, double(d1));
      if (print) {
        fmtOutput("t(%ld)=%s with Significance Level %9.8lf\n", d1, GNumber(text, x, 11, 6), level);
      }
      break;
    case Distribution::kChiSquared:
      level = ChiSquaredLevel(x, double(d1));
      if (print) {
        fmtOutput("Chi-Squared(%ld)=%s with Significance Level %9.8lf\n", d1,
                  GNumber(text, x, 14, 6), level);
      }
      break;
    case Distribution::kNormal: {
      double tail = 0;
      cdfn(x, &tail);
      // The tail covers one side, so it is doubled to match the two-sided level of the t test: a
      // tail of 0.025 gives a level of 0.05.
      level = 2 * tail;
      if (print) {
        fmtOutput("Normal Statistic = %s with Significance Level %9.8lf\n", GNumber(text, x, 11, 6),
                  level);
      }
      break;
    }
  }
  // Holds the first degrees of freedom only, even for F. A normal test has none and leaves the
  // variable as it was.
  if (distribution != Distribution::kNormal) SetResultNumber("%NDFTEST", double(d1));
  // The statistic and its level are stored even when PRINT is off, so later instructions can use
  // them.
  SetStdTestVariables(x, level);
}

}  // namespace zota
