// Covariance and correlation reports. Covariances get one picture chosen from their values
// (a fixed five-decimal picture would show small covariances as zero); correlations get
// five decimals in a field eight wide.
#include "reports/covariance_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/fmt.h"
#include "base/memory.h"
#include "reports/report_show.h"

namespace zota {

namespace {

// Row i of the packed triangle starts after the i(i+1)/2 elements of the rows above it. The swap
// uses symmetry to reach an element above the diagonal: (1, 3) becomes (3, 1), read at 3*4/2 + 1 =
// 7.
double Element(const double* packed, long i, long j, double scale) {
  if (j > i) std::swap(i, j);
  return packed[i * (i + 1) / 2 + j] * scale;
}

}  // namespace

void ReportInsertVCV(SPREADREPORT* report, const REGLABEL* labels, const double* packed, long n,
                     const double* scale, VCVSTYLE style) {
  if (report == nullptr || packed == nullptr || n <= 0) return;
  const double s = scale != nullptr ? *scale : 1;
  std::vector<double> covariances;
  covariances.reserve(size_t(n) * size_t(n + 1) / 2);
  for (long i = 0; i < n; ++i) {
    for (long j = 0; j <= i; ++j) {
      const double x = Element(packed, i, j, s);
      if (!IsMissing(x)) covariances.push_back(x);
    }
  }
  CFORMAT covariance, correlation;
  MinimalRep::FromData(covariances.data(), long(covariances.size()), 12, covariance);
  // One picture serves all the covariances, so a single nonzero value whose text holds no digit
  // from 1 to 9 switches them all to %12lg. With five decimals 0.000001 would print as 0.00000,
  // for example.
  for (double x : covariances) {
    char text[64];
    fmtStringN(text, sizeof text, covariance.text, x);
    if (x != 0 && std::strpbrk(text, "123456789") == nullptr) {
      std::strcpy(covariance.text, "%12lg");
      break;
    }
  }
  std::strcpy(correlation.text, "%8.5lf");
  const int32_t covIndex = report->AddFormat(covariance);
  const int32_t corIndex = report->AddFormat(correlation);
  auto label = [&](long i) { return labels != nullptr ? labels[i] : ""; };
  // Panels are stacked down: n = 150 gives columns 0 to 98, then 99 to 149. Subtracting from
  // restarts each panel at report column 1, since column 0 holds the row labels.
  for (long from = 0; from < n; from += kVCVPanelColumns) {
    const long to = std::min(n, from + kVCVPanelColumns);
    const long head = report->currentRow++;
    for (long j = from; j < to; ++j) {
      report->ReplaceCell(SPRDCELL::Text(head, 1 + j - from, label(j), kModRight));
    }
    // The lower triangle of a later panel starts at its own first column.
    const long firstRow = style == kVCVLower ? from : 0;
    for (long i = firstRow; i < n; ++i) {
      const long row = report->currentRow++;
      report->ReplaceCell(SPRDCELL::Text(row, 0, label(i)));
      for (long j = from; j < to; ++j) {
        if (j > i && style == kVCVLower) break;
        SPRDCELL cell;
        if (j <= i) {
          cell = SPRDCELL::Real(row, 1 + j - from, Element(packed, i, j, s));
          cell.formatIndex = covIndex;
        } else {
          // The covariance over the root of the two variances' product: 2 with variances 4 and 9
          // gives 2/6, shown as 0.33333. A zero variance gives 0 instead of a division by zero.
          const double product = Element(packed, i, i, s) * Element(packed, j, j, s);
          const double r = product > 0 ? Element(packed, i, j, s) / std::sqrt(product) : 0;
          cell = SPRDCELL::Real(row, 1 + j - from, r);
          cell.formatIndex = corIndex;
        }
        report->ReplaceCell(cell);
      }
    }
  }
}

REGVCV::REGVCV(const char* title)
    : report(SPREADREPORT::Create(EMemoryManager::CurrentLevel(), TRUE)) {
  report->SetTitle(title);
}

void REGVCV::InsertVCV(const REGLABEL* labels, const double* packed, long n, const double* scale,
                       LOGICAL flag) {
  // The title row is written even when the matrix is null or empty, in which case ReportInsertVCV
  // adds nothing below it.
  report->ReplaceCell(report->currentRow++, {0, kLastRowCol}, kModSpan | kModLeft, report->title);
  ReportInsertVCV(report, labels, packed, n, scale, flag ? kVCVCorrelations : kVCVLower);
}

void RegressionOutputVCV(const char* title, const REGLABEL* labels, const double* packed, long n,
                         const double* scale, LOGICAL flag) {
  // Opened before vcv, whose constructor creates the report at the memory level current at that
  // moment, and still open while the report is shown.
  TempScope scope;
  REGVCV vcv(title);
  vcv.InsertVCV(labels, packed, n, scale, flag);
  ReportShow(vcv.report, nullptr);
}

void RegressionOutputVCVCoeffs(const REGRESSIONINFO* r) {
  if (r == nullptr || !r->HaveCovariance) return;
  // The same scaling as in REGOUT::TableInsert, so the diagonal printed here is the square of the
  // standard errors in the coefficient table.
  const double scale = r->StatisticType == 1 ? r->SEESQ : 1;
  RegressionOutputVCV("Covariance\\Correlation Matrix of Coefficients", r->Labels, r->CrossProducts,
                      long(r->NReg + r->Extra), &scale, TRUE);
}

}  // namespace zota
