// Panel statistics on a filled layout: means and counts by individual and period with a
// balance test, within and between sums of squares, per-group variances with a likelihood
// ratio test of equal variances, and cross-tabulations of two groupings. Entries whose
// individual, period or group is unknown (-1) are left out.
#pragma once

#include "base/rangeinfo.h"
#include "estimators/panel/panel_groupings.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

struct PANELSTATS {
  double withinSS = 0, withinDf = 0;
  double betweenSS = 0, betweenDf = 0;
  double totalSS = 0, totalDf = 0;
  double sumSquaredCounts = 0, sumCounts = 0;
};

struct PANELCROSSTABS {
  long G = 0, H = 0;
  double* cellCounts = nullptr;   // G x H, cell (i, j) at i + j G
  double* columnTotals = nullptr; // H
  double* rowTotals = nullptr;    // G
  long k = 0;
  double** cellSums = nullptr;    // k blocks laid out like the counts
  double** columnSums = nullptr;
  double** rowSums = nullptr;
};

// Flags of PanelComputeSquares.
constexpr int kSquaresBetween = 1;
constexpr int kSquaresWithin = 2;
constexpr int kSquaresAboutMean = 4;
constexpr int kSquaresCountSquared = 8;

// values by entry; with allEntries the mask is ignored. Returns the overall mean.
double PanelComputeMeans(double* values, PANELINFO* info, const RANGEINFO& range, LOGICAL allEntries);
// Needs PanelComputeMeans; returns the total sum of squares with kSquaresWithin.
double PanelComputeSquares(double* values, int32_t effects, PANELINFO* info, const RANGEINFO& range,
                           int flags, long k, PANELSTATS* stats);
// Per-group variances (temporary storage); the statistic and its degrees of freedom through
// the pointers when not null.
double* PanelSpreads(double* values, LOGICAL byIndividual, PANELINFO* info, const RANGEINFO& range,
                     double* lrStatistic, long* degrees);
void PanelCrossTabs(EXTRACTFUNC* extract, const RANGEINFO& range, PANELGROUPING* first,
                    PANELGROUPING* second, PANELCROSSTABS* tabs);

}  // namespace zota
