// The coefficient table of a regression report: one numbered row per coefficient with its
// standard error, t statistic and two-sided significance. Each numeric column gets its own
// picture, so small standard errors keep their digits beside large coefficients.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "numerics/distributions/normal.h"
#include "numerics/distributions/test_statistics.h"
#include "reports/regression_report.h"

namespace zota {

namespace {

constexpr long kFigureWidth = 12;

// Two-sided significance of a t (statistic type 1) or normal (type 2) statistic.
double TwoSided(double t, long ndf, int32_t type) {
  if (IsMissing(t)) return missing;
  if (type == 1) return ndf > 0 ? 2 * tcdf(-std::fabs(t), double(ndf)) : missing;
  return 2 * cdfn(-std::fabs(t));
}

}  // namespace

void REGTABLEOUTPUT::FromRecord(const REGRESSIONINFO& r) {
  coefficients = r.Coefficients;
  basis = r.CrossProducts;
  stdErrors = r.RowBuffer;
  scale = r.SEESQ;
  labels = r.Labels;
  dependent = r.Dependent;
  rows = long(r.NReg + r.Extra);
  ndf = long(r.NDF);
  statisticType = r.StatisticType;
  quiet = r.Quiet;
  haveCovariance = r.HaveCovariance;
}

void REGOUT::TableInsert(REGTABLEOUTPUT* t) {
  if (t->quiet) return;
  SPREADREPORT& rep = *report;
  if (t->rows <= 0) {
    rep.ReplaceCell(NextRow(), {0, kLastRowCol}, kModSpan | kModLeft, "NO ZEZOROTED COEFFICIENTS");
    return;
  }
  const bool full = t->haveCovariance && t->basis != nullptr;
  const long header = NextRow();
  rep.ReplaceCell(header, {0, 1}, kModSpan | kModLeft | kModRule, "Variable");
  const char* titles[4] = {"Coef", "Std Error", "T-Stat", "Signif"};
  for (int k = 0; k < (full ? 4 : 1); ++k) {
    rep.ReplaceCell(SPRDCELL::Text(header, 2 + k, titles[k], kModRight | kModRule));
  }
  const long first = header + 1;
  numberWidth_ = std::max(numberWidth_, long(std::to_string(t->rows).size()) + 1);
  long notPositive = 0;
  char text[64];
  for (long i = 0; i < t->rows; ++i) {
    std::strncpy(text, t->labels != nullptr ? t->labels[i] : "", sizeof text - 1);
    text[sizeof text - 1] = '\0';
    if (t->InsertLabel(i, text)) {
      rep.ReplaceCell(NextRow(), {0, kLastRowCol}, kModSpan | kModLeft, text);
    }
    // The trailing block is set apart by a rule under the row above it.
    if (t->fixedRows > 0 && i == t->rows - t->fixedRows && i > 0) {
      rep.RectSetModifiers(rep.currentRow - 1, rep.currentRow - 1, 0, full ? 5 : 2, kModRule, 0);
    }
    const long row = NextRow();
    rep.ReplaceCellF(row, {0, 0}, kModRight, "%ld.", i + 1);
    rep.ReplaceCell(SPRDCELL::Text(row, 1, t->labels != nullptr ? t->labels[i] : ""));
    const double b = t->coefficients[i];
    rep.ReplaceCell(SPRDCELL::Real(row, 2, b));
    if (!full) continue;
    const long at = t->indexMap != nullptr ? t->indexMap[i] : i;
    const double v = t->basis[at * (at + 1) / 2 + at] * (t->statisticType == 1 ? t->scale : 1);
    double se = missing, tstat = missing;
    // A variance that is not positive has no standard error: NA, never a t of infinity.
    if (!IsMissing(v) && v > 0) {
      se = std::sqrt(v);
      tstat = b / se;
    } else {
      ++notPositive;
    }
    if (t->stdErrors != nullptr) t->stdErrors[i] = se;
    rep.ReplaceCell(SPRDCELL::Real(row, 3, se));
    rep.ReplaceCell(SPRDCELL::Real(row, 4, tstat));
    rep.ReplaceCell(SPRDCELL::Real(row, 5, TwoSided(tstat, t->ndf, t->statisticType)));
  }
  const long last = rep.currentRow - 1;
  for (long c = 2; c <= (full ? 4 : 2); ++c)
    rep.FloatingFormatRectFigure(first, last, c, c, kFigureWidth);
  if (full) {
    CFORMAT picture;
    std::strcpy(picture.text, "%12.8lf");
    // A significance too small for eight decimals still must not read as zero.
    std::vector<double> values;
    for (long r = first; r <= last; ++r) {
      SPRDCELL cell;
      if (rep.GetCell(r, 5, cell) && cell.Kind() == kCellReal) values.push_back(cell.value);
    }
    for (double x : values) {
      if (!IsMissing(x) && x != 0 && x < 5e-9) {
        std::strcpy(picture.text, "%12lg");
        break;
      }
    }
    rep.FloatingFormatRectSet(first, last, 5, 5, picture);
  }
  if (notPositive > 0) {
    rep.ReplaceCellF(NextRow(), {0, kLastRowCol}, kModSpan | kModLeft,
                     "%ld coefficient(s) with a variance that is not positive: no standard error",
                     notPositive);
  }
}

}  // namespace zota
