// The regression report's heading and statistics block: each step adds its rows below the
// current row and sets the reserved variables of what it computed. A statistic that
// cannot be computed shows (and is stored as) NA rather than a number that means nothing.
#include "reports/regression_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/dateinfo.h"
#include "base/fmt.h"
#include "base/memory.h"
#include "base/messages.h"
#include "numerics/distributions/gamma.h"
#include "numerics/distributions/test_statistics.h"
#include "numerics/timeseries/autocorr.h"
#include "reports/report_show.h"
#include "reports/result_variables.h"

namespace zota {

// Turns a filled REGRESSIONINFO into report rows and result variables. Header comes first: it
// settles whether the record is Quiet, and the later statistics steps still compute and publish
// their numbers when it is, leaving out only the rows. StandardStats runs the steps its bits ask
// for in a fixed order, because they talk to each other through the record: the sums feed the
// degrees of freedom, those feed the fit, and the fit leaves SEESQ and LogL for the J and
// likelihood steps. Show sets the label width and displays the report if printing is on.
ResultVariableHooks resultVariables;

namespace {

int16_t ShownWithoutInterpreter() { return 1; }
using ShownSwitch = int16_t (*)();
// Constant initialisation puts the default in place before any dynamic initialiser runs, so an
// accessor installed by one of those is not overwritten later, and an early call never goes
// through a null pointer.
constinit ShownSwitch outputRegression = ShownWithoutInterpreter;

constexpr double kLogTwoPi = 1.8378770664093454836;
// Indexed by InsertStat's code: 0 is the general form, 1 has eight decimals (significance levels),
// 2 has six, and 3 is the wide form with six decimals used for likelihoods and function values.
const char* const kPictures[4] = {"%14.6lg", "%12.8lf", "%12.6lf", "%16.6lf"};

// A zero divisor or an NA on either side gives NA, so callers can chain results without testing
// each one first.
double Ratio(double a, double b) {
  return b != 0 && !IsMissing(a) && !IsMissing(b) ? a / b : missing;
}

double ChiSqrSignificance(double x, double df) {
  // Written as !(df > 0) so that a NaN df is refused along with zero and negative ones.
  if (IsMissing(x) || !(df > 0) || x < 0) return missing;
  return chisqr(x, df);
}

// weight/spread of an entry: what its squared residual counts for in a weighted regression.
// Every sum of the statistics block carries this one weight, the linear sums as well as the
// squares, so that the mean is the weighted mean and the total sum of squares is the
// weighted sum of squared deviations from it.
double EntryWeight(const RANGEINFO& range, int64_t t) {
  // With neither array the weight is 1 and the sums are the plain ones. A weight of 2 with a
  // spread of 4 counts as 0.5.
  double w = range.weights != nullptr ? range.weights[t] : 1;
  if (range.spread != nullptr) w /= range.spread[t];
  return w;
}

void SetDegrees(REGRESSIONINFO* r) {
  // For example, 50 observations, 4 regressors and no corrections leave 46. With no degrees left
  // the variance is NA, not a division by zero or a negative number.
  r->NDF = r->NObs - r->NReg - r->DFCorrection - r->SecondCorrection;
  r->SEESQ = r->NDF > 0 ? r->RSS / double(r->NDF) : missing;
}

}  // namespace

REGOUT::REGOUT() : report(SPREADREPORT::Create(EMemoryManager::CurrentLevel(), TRUE)) {}

// With both model and method the heading row and the default title are worded differently; with
// just one of them both are that text, and with neither both are empty. A caller's title replaces
// the default title but not the heading row. Texts longer than 511 bytes are cut.
void REGOUT::Header(REGRESSIONINFO* record, LOGICAL printIt, const char* title, const char* model,
                    const char* method) {
  char heading[512];
  if (model != nullptr && method != nullptr) {
    std::snprintf(heading, sizeof heading, "%s - Zezorotion by %s", model, method);
  } else {
    std::snprintf(heading, sizeof heading, "%s",
                  model != nullptr    ? model
                  : method != nullptr ? method
                                      : "");
  }
  char defaultTitle[512];
  if (model != nullptr && method != nullptr) {
    std::snprintf(defaultTitle, sizeof defaultTitle, "%s - %s", model, method);
  } else {
    std::snprintf(defaultTitle, sizeof defaultTitle, "%s", heading);
  }
  report->SetTitle(title != nullptr ? title : defaultTitle);
  report->ReplaceCell(NextRow(), {0, kLastRowCol}, kModSpan | kModLeft, heading);
  print = printIt ? 1 : 0;
  // Quiet needs both switches on to be cleared: the instruction's own print choice and the
  // program-wide one. It is fixed here, so the steps that test Quiet must run after Header.
  if (record != nullptr) record->Quiet = (print && RegressionReportsShown()) ? 0 : 1;
}

int16_t RegressionReportsShown() { return outputRegression(); }

void InstallOutputRegression(int16_t (*current)()) {
  // Null puts the default back, so outputRegression can be called without a test.
  outputRegression = current != nullptr ? current : ShownWithoutInterpreter;
}

// One row for each line of text. An empty line in the middle keeps its row, but a final newline
// adds none: "a\n\nb\n" gives the three rows a, empty, b.
void REGOUT::InsertMultiLine(const char* text) {
  if (text == nullptr) return;
  while (*text != '\0') {
    const char* end = std::strchr(text, '\n');
    const size_t length = end != nullptr ? size_t(end - text) : std::strlen(text);
    report->ReplaceCell(NextRow(), {0, kLastRowCol}, kModSpan | kModLeft,
                        std::string(text, length).c_str());
    text += length;
    if (*text == '\n') ++text;
  }
}

void REGOUT::InsertStat(const char* label, double value, int code) {
  const long row = NextRow();
  report->ReplaceCell(row, {0, 1}, kModSpan | kModLeft, label);
  // Finish sizes the label column from this, so a row whose label should fit has to pass through
  // InsertStat.
  longestLabel_ = std::max(longestLabel_, long(std::strlen(label)));
  SPRDCELL cell = SPRDCELL::Real(row, 2, value, kModRight);
  CFORMAT picture;
  std::strcpy(picture.text, kPictures[code >= 0 && code <= 3 ? code : 0]);
  // A tiny significance must not read as zero.
  char shown[64];
  fmtStringN(shown, sizeof shown, picture.text, value);
  // The test is made on the formatted text: if it holds no digit from 1 to 9 the value was rounded
  // away. With code 1, 0.000000001 prints as 0.00000000, so the picture becomes %12lg and the cell
  // shows 1e-09. A true zero and NA keep their picture.
  if (!IsMissing(value) && value != 0 && std::strpbrk(shown, "123456789") == nullptr) {
    std::snprintf(picture.text, CFORMAT::kSize, "%%%dlg", code == 3 ? 16 : code == 0 ? 14 : 12);
  }
  cell.formatIndex = report->AddFormat(picture);
  report->ReplaceCell(cell);
}

void REGOUT::InsertStat(const char* label, int64_t value) {
  const long row = NextRow();
  report->ReplaceCell(row, {0, 1}, kModSpan | kModLeft, label);
  longestLabel_ = std::max(longestLabel_, long(std::strlen(label)));
  report->ReplaceCell(SPRDCELL::Integer(row, 2, value, kModRight));
}

void REGOUT::InsertDates(const RANGEINFO& range) {
  char frequency[64], first[64], last[64];
  const char* f = BaseDate().frequencyName(frequency, FALSE);
  const char* a = BaseDate().dateField(long(range.start), first, TRUE);
  const char* b = BaseDate().dateField(long(range.end), last, TRUE);
  report->ReplaceCellF(NextRow(), {0, kLastRowCol}, kModSpan | kModLeft, "%s Data From %s To %s", f,
                       a, b);
}

void REGOUT::ShowDepvar(REGRESSIONINFO* record, LOGICAL flag) {
  if (record == nullptr || record->Dependent == nullptr) return;
  report->ReplaceCellF(NextRow(), {0, kLastRowCol}, kModSpan | kModLeft, "Dependent Variable %s",
                       SeriesNameOf(record->Dependent));
}

void REGOUT::ComputeSums(REGRESSIONINFO* r, const double* residuals, const double* dependent,
                         const RANGEINFO& range) {
  // Without both series the record keeps the sums and counts the estimator put there.
  if (residuals == nullptr || dependent == nullptr) return;
  int64_t n = 0;
  double rss = 0, sumY = 0, sumYY = 0, sumE = 0, weights = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    // Entries with an NA residual are left out of the count as well as the sums, so NObs,
    // SumWeights and RSS describe the same entries.
    if (!range.InSample(t) || IsMissing(residuals[t])) continue;
    const double w = EntryWeight(range, t);
    const double e = residuals[t];
    const double y = dependent[t];
    ++n;
    rss += w * e * e;
    sumY += w * y;
    sumYY += w * y * y;
    sumE += w * e;
    weights += w;
  }
  // Not one entry has a fitted value: every statistic below would describe nothing.
  if (n == 0) error(msg::kNoUsableEntries);
  r->NObs = n;
  r->RSS = rss;
  r->SumDependent = sumY;
  r->SumSqDependent = sumYY;
  r->SumResiduals = sumE;
  // The mean divides by it: keep it in step with the count just made.
  r->SumWeights = weights;
  SetDegrees(r);
}

// A recount takes the entries in the sample without looking at residuals, and replaces the NObs
// and SumWeights that ComputeSums or the estimator left. Without it the record's own count stands,
// and just the degrees of freedom and the skipped count are derived from it.
void REGOUT::ObsStatistics(REGRESSIONINFO* r, const RANGEINFO& range, LOGICAL recount) {
  if (recount) {
    int64_t n = 0;
    double weights = 0;
    for (int64_t t = range.start; t <= range.end; ++t) {
      if (!range.InSample(t)) continue;
      ++n;
      weights += EntryWeight(range, t);
    }
    r->NObs = n;
    r->SumWeights = weights;
  }
  r->NDF = r->NObs - r->NReg - r->DFCorrection - r->SecondCorrection;
  // A range of 100 entries with 94 used gives 6; ObservationRows shows the row only when the count
  // is above zero.
  r->NMiss = range.Count() - r->NObs;
  ObservationRows(r, range);
}

void REGOUT::ObservationRows(const REGRESSIONINFO* r, const RANGEINFO& range) {
  if (r->Quiet) return;
  InsertDates(range);
  InsertStat("Usable Observations", r->NObs);
  InsertStat("Degrees of Freedom", r->NDF);
  if (r->NMiss > 0) InsertStat("Skipped/Missing", r->NMiss);
}

// Works from the sums in the record alone, without the series. Take NObs and SumWeights 5,
// SumDependent 10, SumSqDependent 30, RSS 2 and two regressors, one the constant: the mean is 2,
// tss 30 - 20 = 10, the variance 2.5, R^2 0.8, R-bar^2 1 - 0.2 * 4 / 3 = 0.733, and F(1,3) is 8 /
// (2/3) = 12.
void REGOUT::FitStatistics(REGRESSIONINFO* r) {
  const double n = double(r->NObs);
  const double mean = Ratio(r->SumDependent, r->SumWeights);
  const double tss = r->SumWeights > 0
                         ? r->SumSqDependent - r->SumDependent * r->SumDependent / r->SumWeights
                         : missing;
  const double variance = r->NObs > 1 ? Ratio(tss, n - 1) : missing;
  // Computed again because ObsStatistics can change NDF without touching SEESQ. JStatistic may
  // divide by this value afterwards.
  r->SEESQ = r->NDF > 0 ? r->RSS / double(r->NDF) : missing;
  // A VarianceTreatment of 1 means the SIGMASQ already in the record is to stay.
  if (r->VarianceTreatment != 1) r->SIGMASQ = r->NObs > 0 ? r->RSS / n : missing;
  double rsq = missing, rbar = missing, ursq = missing, fstat = missing, fsignif = missing;
  // A column dropped as collinear is not a restriction the F tests: the numerator counts
  // the coefficients estimated, less the constant when the fit has one.
  const int64_t fDegrees = (r->Rank > 0 && r->Rank < r->NReg ? r->Rank : r->NReg) - (r->FHasConstant ? 1 : 0);
  if (r->LeastSquares) {
    rsq = tss > 0 ? 1 - r->RSS / tss : missing;
    rbar = !IsMissing(rsq) && r->NDF > 0 ? 1 - (1 - rsq) * (n - 1) / double(r->NDF) : missing;
    ursq = r->SumSqDependent > 0 ? 1 - r->RSS / r->SumSqDependent : missing;
    // From the sums of squares themselves: on a near-perfect fit 1 - R^2 rounds to 0
    // while RSS is still a usable number.
    const bool haveTotal = r->FUncentred ? r->SumSqDependent > 0 : !IsMissing(rsq);
    // FUncentred swaps the total as well as the test for having one: the F then measures the fit
    // against the raw sum of squares, not against deviations from the mean.
    if (fDegrees > 0 && r->NDF > 0 && haveTotal && r->RSS > 0) {
      const double total = r->FUncentred ? r->SumSqDependent : tss;
      fstat = ((total - r->RSS) / double(fDegrees)) / (r->RSS / double(r->NDF));
      if (!std::isfinite(fstat)) fstat = missing;
      fsignif = ftest(fstat, double(fDegrees), double(r->NDF));
    }
    // A LogL already in the record wins, including one left from an earlier fit. Otherwise this is
    // the normal likelihood at the variance RSS/n: with n = 10, RSS = 10 and no Jacobian it is -5
    // * 2.837877, about -14.189. An RSS of 0 is kept out because its logarithm is not finite.
    if (IsMissing(r->LogL) && r->NObs > 0 && r->RSS > 0) {
      r->LogL = -0.5 * n * (1 + kLogTwoPi + std::log(r->RSS / n)) + r->LogJacobian;
    }
  }
  SetResultNumber("%RSQUARED", rsq);
  SetResultNumber("%RBARSQ", rbar);
  SetResultNumber("%TRSQ", IsMissing(rsq) ? missing : n * rsq);
  SetResultNumber("%TRSQUARED", IsMissing(ursq) ? missing : n * ursq);
  SetResultNumber("%MEAN", mean);
  SetResultNumber("%VARIANCE", variance);
  SetResultNumber("%FSTAT", fstat);
  SetResultNumber("%FSIGNIF", fsignif);
  // The variables are set above this return, so a program that suppresses the report can still
  // read them.
  if (r->Quiet) return;
  if (r->LeastSquares) {
    InsertStat("Centered R^2", rsq, 0);
    InsertStat("R-Bar^2", rbar, 0);
    InsertStat("Uncentered R^2", ursq, 0);
    // This row is n times the uncentered R^2, the value of %TRSQUARED; %TRSQ holds the centered
    // one.
    InsertStat("TR^2", IsMissing(ursq) ? missing : n * ursq, 0);
  }
  InsertStat("Mean of Dependent Variable", mean, 0);
  InsertStat("Std Error of Dependent Variable",
             IsMissing(variance) || variance < 0 ? missing : std::sqrt(variance), 0);
  InsertStat("Standard Error of Zezorote",
             IsMissing(r->SEESQ) || r->SEESQ < 0 ? missing : std::sqrt(r->SEESQ), 0);
  InsertStat("Sum of Squared Residuals", r->RSS, 0);
  // Less strict than the test that computes the F: when only the total or RSS is unusable, the
  // rows still appear and show NA.
  if (r->LeastSquares && fDegrees > 0 && r->NDF > 0) {
    char label[64];
    std::snprintf(label, sizeof label, "Regression F(%ld,%ld)", long(fDegrees), long(r->NDF));
    InsertStat(label, fstat, 0);
    InsertStat("Significance Level of F", fsignif, 1);
  }
}

void REGOUT::LogLStatistic(REGRESSIONINFO* r) {
  // Always set, so a program never reads a likelihood left by an earlier instruction.
  SetResultNumber("%LOGL", r->LogL);
  if (!r->Quiet && !IsMissing(r->LogL)) InsertStat("Log Likelihood", r->LogL, 3);
}

// Residuals enter unweighted. A gap breaks the chain, so no difference is taken across it: for 1,
// 2, NA, 4, 5 the numerator is 1 + 1 = 2 and the denominator 1 + 4 + 16 + 25 = 46. The residuals
// must not be null; StandardStats checks that before calling.
void REGOUT::DWStatistic(REGRESSIONINFO* r, const double* residuals, const RANGEINFO& range) {
  double num = 0, den = 0;
  bool havePrevious = false;
  double previous = 0;
  for (int64_t t = range.start; t <= range.end; ++t) {
    if (!range.InSample(t) || IsMissing(residuals[t])) {
      havePrevious = false;
      continue;
    }
    const double e = residuals[t];
    if (havePrevious) num += (e - previous) * (e - previous);
    den += e * e;
    previous = e;
    havePrevious = true;
  }
  const double dw = den > 0 ? num / den : missing;
  SetResultNumber("%DURBIN", dw);
  // Derived from the approximation DW = 2(1 - rho), not computed as an autocorrelation of its own.
  SetResultNumber("%RHO", IsMissing(dw) ? missing : 1 - dw / 2);
  if (!r->Quiet) InsertStat("Durbin-Watson Statistic", dw, 0);
}

void REGOUT::QStatistic(REGRESSIONINFO* r, const double* residuals, const RANGEINFO& range,
                        long removed) {
  const long n = long(range.Count());
  // Leaves before any variable is set, so %QSTAT and the others keep their previous values.
  if (n < 4 || BaseDate().panelForm == kPanelIndividuals) return;
  // The smaller of 3 * sqrt(n) and n/4, held between 1 and 36: 100 entries give min(30, 25) = 25
  // lags, 400 give min(60, 100) cut to 36, and 4 give 1.
  const long lags = std::min(36L, std::max(1L, std::min(long(3 * std::sqrt(double(n))), n / 4)));
  std::vector<double> acf(size_t(lags) + 1);
  RANGEINFO work = range;
  long used = 0;
  YuleCorrelations(const_cast<double*>(residuals), work, lags, TRUE, acf.data(), nullptr, nullptr,
                   FALSE, &used);
  double signif = missing;
  // The qualification is needed: inside this member the plain name would find REGOUT::QStatistic,
  // which hides the namespace function. The sum starts at lag 1 because slot 0 of acf is lag 0.
  const double q = zota::QStatistic(acf.data(), 1, lags, used, removed, &signif);
  SetResultNumber("%QSTAT", q);
  SetResultNumber("%QSIGNIF", signif);
  SetResultNumber("%NARMA", double(removed));
  SetResultNumber("%NDFQ", double(lags - removed));
  if (r->Quiet) return;
  char label[64];
  std::snprintf(label, sizeof label, "Q(%ld-%ld)", lags, removed);
  InsertStat(label, q, 0);
  InsertStat("Significance Level of Q", signif, 1);
}

// JForm says how far along the statistic is: 0 means there is none and clears all three values, 2
// publishes statistic and significance as the estimator left them, -2 first scales by the residual
// variance, and other values need only the significance.
void REGOUT::JStatistic(REGRESSIONINFO* r) {
  switch (r->JForm) {
    case 0:
      r->JStat = r->JDegrees = r->JSignif = 0;
      break;
    case 2:
      break;
    case -2:
      // Needs a current SEESQ, so the fit or the sums must come first: a JStat of 6 with SEESQ 2
      // becomes 3. The record is changed in place, so a second call would divide again.
      r->JStat = Ratio(r->JStat, r->SEESQ);
      r->JSignif = ChiSqrSignificance(r->JStat, r->JDegrees);
      break;
    default:
      r->JSignif = ChiSqrSignificance(r->JStat, r->JDegrees);
  }
  SetResultNumber("%JSTAT", r->JStat);
  SetResultNumber("%JSIGNIF", r->JSignif);
  SetResultNumber("%NDFJ", r->JDegrees);
  if (r->Quiet || r->JDegrees == 0) return;
  char label[64];
  std::snprintf(label, sizeof label, "J-Specification(%ld)", long(r->JDegrees));
  InsertStat(label, r->JStat, 0);
  InsertStat("Significance Level of J", r->JSignif, 1);
}

void REGOUT::HausmanStatistic(REGRESSIONINFO* r, double statistic, long df) {
  // With no degrees of freedom there is no test, and %CDSTAT and %SIGNIF keep what they held.
  if (df <= 0) return;
  // A Hausman statistic can come out negative in a finite sample; it is still shown, with NA as
  // its significance.
  const double signif = ChiSqrSignificance(statistic, double(df));
  SetResultNumber("%CDSTAT", statistic);
  SetResultNumber("%SIGNIF", signif);
  if (r->Quiet) return;
  char label[64];
  std::snprintf(label, sizeof label, "Hausman Test(%ld)", df);
  InsertStat(label, statistic, 0);
  InsertStat("Significance Level", signif, 1);
}

// The order of these steps is both the order of the rows and a dependency: the sums must precede
// the fit, and the fit must precede the likelihood, which it may fill in, and the J statistic,
// which may use its SEESQ.
void REGOUT::StandardStats(REGRESSIONINFO* r, const double* residuals, const double* dependent,
                           long bits) {
  if (bits & kStatsDepvar) ShowDepvar(r, (bits & kStatsRecount) ? TRUE : FALSE);
  if (bits & kStatsSums) ComputeSums(r, residuals, dependent, r->Range);
  if (bits & kStatsObservations) {
    ObsStatistics(r, r->Range, (bits & (kStatsRecount | kStatsRecountToo)) ? TRUE : FALSE);
  }
  if (bits & kStatsFunctionValue) {
    SetResultNumber("%FUNCVAL", r->FuncVal);
    if (!r->Quiet) InsertStat("Function Value", r->FuncVal, 3);
  }
  if (bits & kStatsFit) FitStatistics(r);
  if (bits & kStatsLogL) LogLStatistic(r);
  if (bits & kStatsJ) JStatistic(r);
  if ((bits & kStatsDurbinWatson) && residuals != nullptr) DWStatistic(r, residuals, r->Range);
}

void REGOUT::ShowCovCalc(REGRESSIONINFO* r) {
  if (!print || !r->CovarianceNote) return;
  const MCOVINFO& c = r->Covariance[1];
  const char* window = nullptr;
  switch (c.window) {
    case kWindowNeweyWest:
      window = "Newey-West";
      break;
    case kWindowBartlett:
      window = "Bartlett";
      break;
    case kWindowDamped:
      window = "Damped";
      break;
    case kWindowParzen:
      window = "Parzen";
      break;
    case kWindowFlat:
      window = "Flat";
      break;
    case kWindowPanel:
      window = "Panel";
      break;
    case kWindowUser:
      window = "User";
      break;
    default:
      window = "Unknown";
      break;
  }
  const SPRDCOLRANGE all{0, kLastRowCol};
  const SPRDMODIFIER mod = kModSpan | kModLeft;
  // The cluster, HC and quadratic spectral cases are tested before the lag count because their
  // wording does not use the window name, which is Unknown for those the switch does not list. A
  // named window with no lags falls through to the heteroscedasticity wording.
  if (c.window == kWindowCluster) {
    report->ReplaceCell(NextRow(), all, mod, "With Clustered Standard Error Calculations");
  } else if (c.window == kWindowHC1) {
    report->ReplaceCell(NextRow(), all, mod, "With HC(1) Standard Error Calculations");
  } else if (c.window == kWindowHC2) {
    report->ReplaceCell(NextRow(), all, mod, "With HC(2) Standard Error Calculations");
  } else if (c.window == kWindowQuadraticSpectral) {
    report->ReplaceCellF(NextRow(), all, mod,
                         "With Quadratic Spectral Standard Errors, Bandwidth %8.3lf", c.width);
  } else if (c.lags > 0) {
    report->ReplaceCellF(NextRow(), all, mod, "HAC Standard Errors with %s Window and %ld Lags",
                         window, long(c.lags));
  } else if (r->LeastSquares) {
    report->ReplaceCell(NextRow(), all, mod,
                        "With Heteroscedasticity-Consistent (Eicker-White) Standard Errors");
  } else {
    report->ReplaceCell(NextRow(), all, mod,
                        "With Heteroscedasticity/Misspecification Adjusted Standard Errors");
  }
}

void REGOUT::Finish() {
  // Labels span columns 0 and 1, so column 1 needs only the part of the longest one that column 0
  // does not take. With no statistic rows the width is left alone.
  if (longestLabel_ > 0) report->ColumnsSetWidth(1, 1, longestLabel_ - numberWidth_ - 1);
}

void REGOUT::Show() {
  // Finish has to follow the last InsertStat, since labels added later would not be counted in the
  // width.
  Finish();
  if (print && RegressionReportsShown()) ReportShow(report, nullptr);
}

}  // namespace zota
