// Covariance matrices as reports: the labelled lower triangle, or covariances on and below
// the diagonal with correlations above, in panels of at most 99 columns stacked down.
#pragma once

#include "reports/regression_info.h"
#include "reports/spread_report.h"

namespace zota {

enum VCVSTYLE : int {
  kVCVLower = 0,        // the lower triangle only
  kVCVCorrelations = 1  // correlations above the diagonal
};

constexpr long kVCVPanelColumns = 99;

// Adds the matrix below the report's current row. packed: lower triangle by rows; scale
// (may be null) multiplies every element.
void ReportInsertVCV(SPREADREPORT* report, const REGLABEL* labels, const double* packed, long n,
                     const double* scale, VCVSTYLE style);

// A covariance report in temporary storage with a title.
class REGVCV {
 public:
  explicit REGVCV(const char* title);
  SPREADREPORT* report;
  // The title row and the labelled block (correlations above the diagonal with flag).
  void InsertVCV(const REGLABEL* labels, const double* packed, long n, const double* scale,
                 LOGICAL flag);
};

// A temporary report with a title row and the labelled block, shown at once.
void RegressionOutputVCV(const char* title, const REGLABEL* labels, const double* packed, long n,
                         const double* scale, LOGICAL flag);
// The coefficient covariance of a regression, scaled by SEESQ for statistic type 1.
void RegressionOutputVCVCoeffs(const REGRESSIONINFO* record);

}  // namespace zota
