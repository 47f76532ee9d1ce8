// VCV and RATIO: the cross-moment (or covariance) matrix of a list of series, typically a
// system's residuals, and the likelihood-ratio comparison of two such lists.
#include "instructions/systems/system_instructions.h"

#include <cmath>

#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/systems/series_cross_moments.h"
#include "estimators/work_arrays.h"
#include "instructions/systems/series_list_sample.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "numerics/distributions/gamma.h"
#include "numerics/linalg/symalg.h"
#include "reports/covariance_report.h"
#include "reports/regression_results.h"
#include "reports/regressor_labels.h"
#include "reports/report_show.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

// Writes the length of the list through n, and an empty list is reported as a missing argument
// under the instruction's name. RATIO calls this twice, so the order of its two calls decides
// which list is first and which is second.
SERIES** SeriesCard(const char* instruction, long* n) {
  auto** list = reinterpret_cast<SERIES**>(SuppCardList(kTypeSeriesReal, 0, n, FALSE));
  if (*n < 1) ArgumentMissing(instruction, "series");
  return list;
}

// The log determinant of the packed n x n matrix (destroyed); singular receives the first
// zero pivot, 0 at full rank.
double LogDeterminant(double* packed, long n, long* singular) {
  // Starts as missing, so a factorization that sets no value cannot pass for a determinant of
  // zero.
  double logdet = missing;
  long singularity = 0;
  // A rank below n with no reported position still yields 1, because callers take 0 to mean full
  // rank.
  const long rank = symalg(packed, n, SYMALG_FACTOR, &logdet, nullptr, &singularity);
  *singular = rank < n ? (singularity > 0 ? singularity : 1) : 0;
  return logdet;
}

// Upper tail of the chi-squared distribution with degrees at c.
double ChiSquaredTail(double c, long degrees) {
  // A chi-squared tail is an incomplete gamma tail with both arguments halved: 4 degrees at c = 2
  // give a = 2 and x = 1, so the series branch runs; at c = 6, x = 3 and the continued fraction
  // takes over. Each expansion converges quickly on its own side of a + 1.
  const double a = double(degrees) / 2, x = c / 2;
  return 1 + a > x ? 1 - gammser(a, x) : gammcf(a, x);
}

}  // namespace

void VcvInstruction() {
  long n = 0;
  SERIES** series = SeriesCard("VCV", &n);
  const ParamEntries entries = ParamRange(1);
  RANGE range(entries.start, entries.end);
  SeriesListSample(&range, series, n, {kVcvOptSmp, kVcvOptSpr, kVcvOptWei, kVcvOptShu});
  double** data = SeriesListData(series, n);

  const bool centre = OptionInteger(kVcvOptCen) == 1;
  // Packed symmetric storage holds one triangle: 3 series need 6 values.
  double* packed = TempDoubles(n * (n + 1) / 2);
  // The means exist only when centring is asked for; the %MEANV step tests the same flag before
  // reading them.
  double* means = centre ? TempDoubles(n) : nullptr;
  const long observations = VCVCompute(packed, data, n, range, means);

  if (auto* mat = OptionObject<MATRIX>(kVcvOptMat); mat != nullptr) {
    auto* out = static_cast<double*>(mat->Write(n, n));
    for (long k = 0; k < n * (n + 1) / 2; ++k) out[k] = packed[k];
  }

  const char* window = OptionText(kVcvOptWin);
  // A window title brings up the report even when printing is off, and then replaces the text
  // output.
  if (OptionInteger(kVcvOptPri) == 1 || window != nullptr) {
    TempScope scope;
    auto* table = static_cast<VARLAG*>(EMemoryManager::AllocTemp(uint64_t(n), sizeof(VARLAG)));
    for (long i = 0; i < n; ++i) table[i] = {series[i], 0};
    REGLABEL* labels = RegressorLabels(table, n, nullptr);
    if (window != nullptr) {
      REGVCV vcv(window);
      ReportInsertVCV(vcv.report, labels, packed, n, nullptr, kVCVCorrelations);
      ReportShow(vcv.report, window);
    } else {
      RegressionOutputVCV("Covariance\\Correlation Matrix", labels, packed, n, nullptr, TRUE);
    }
  }

  SetResultNumber("%NOBS", double(observations));
  RegressionSystemDeterm(packed, n);
  if (centre) SetResultMatrixCopy("%MEANV", n, 1, means, n);
  SetResultNumber("%NVAR", double(n));
}

void RatioInstruction() {
  long p = 0, q = 0;
  SERIES** first = SeriesCard("RATIO", &p);
  SERIES** second = SeriesCard("RATIO", &q);
  // The joint list below is sized and filled from p alone, so it depends on equal counts.
  if (p != q) error(msg::kCardSeriesMismatch, p, q);
  // Joining the lists gives both matrices one common sample. With p = 2 the second list begins at
  // index 2, which is why its moments are computed from data + p.
  auto** both = static_cast<SERIES**>(EMemoryManager::AllocTemp(uint64_t(2 * p), sizeof(SERIES*)));
  for (long i = 0; i < p; ++i) {
    both[i] = first[i];
    both[p + i] = second[i];
  }
  const ParamEntries entries = ParamRange(1);
  RANGE range(entries.start, entries.end);
  SeriesListSample(&range, both, 2 * p, {kRatioOptSmp, kRatioOptSpr, kRatioOptWei, kRatioOptShu});
  double** data = SeriesListData(both, 2 * p);

  const bool print = OptionInteger(kRatioOptPri) == 1;
  const long degrees = long(OptionInteger(kRatioOptDeg));
  const long correction = long(OptionInteger(kRatioOptMco));
  double* packed = TempDoubles(p * (p + 1) / 2);
  const long observations = VCVCompute(packed, data, p, range, nullptr);
  if (print && OptionText(kRatioOptTit) != nullptr) fmtOutput("\n%s\n", OptionText(kRatioOptTit));
  long s1 = 0, s2 = 0;
  const double d1 = LogDeterminant(packed, p, &s1);
  // Refills packed, which the first factorization destroyed; the first log determinant must
  // therefore be taken before this call.
  VCVCompute(packed, data + p, p, range, nullptr);
  const double d2 = LogDeterminant(packed, p, &s2);

  if (s1 != 0) warn(msg::kSingularAtPosition, "VCV-1", s1, "series");
  if (s2 != 0) warn(msg::kSingularAtPosition, "VCV-2", s2, "series");
  if (degrees == 0) warn(msg::kRequires, "RATIO", "DEGREES");
  if (degrees < 0) warn(msg::kInvalidValue, "DEGREES", double(degrees), ">0");
  if (correction >= observations)
    warn(msg::kValueOutOfRange, "MCORR", double(correction), 1.0, double(observations - 1));

  double statistic = missing, significance = missing;
  // Zero degrees still pass: the statistic is computed but its significance stays missing. The
  // warnings above do not stop the instruction; this test keeps the statistic missing for a
  // singular matrix, negative degrees or a correction that uses up the observations.
  if (s1 == 0 && s2 == 0 && degrees >= 0 && observations - correction > 0) {
    // With 100 observations, a correction of 10 and log determinants -3.0 and -3.2, this is 90 *
    // 0.2 = 18. The absolute value makes the order of the lists irrelevant.
    statistic = double(observations - correction) * std::fabs(d1 - d2);
    if (!IsMissing(statistic) && std::isfinite(statistic) && degrees > 0 && statistic >= 0)
      significance = ChiSquaredTail(statistic, degrees);
    if (print) {
      fmtOutput("Log Determinants are %lf %lf\n", d1, d2);
      fmtOutput(ChiSqrFormat, degrees, statistic, significance);
      fmtOutput("\n");
    }
  }
  // Reached even when no test was possible, passing on the missing values.
  SetStdTestVariables(statistic, significance);
  SetResultNumber("%NOBS", double(observations));
  SetResultNumber("%NDFTEST", double(degrees));
  SetResultNumber("%NVAR", double(p));
}

}  // namespace zota
