// One pass over the entries per statistic; group means are updated incrementally.
#include "estimators/panel/panel_statistics.h"

#include <cmath>

#include "estimators/work_arrays.h"

namespace zota {

// Fills the means, counts and balance flag that PanelComputeSquares and PanelSpreads read, so it
// must run before them on the same values. Slots 0 to N-1 belong to individuals, N to N+T-1 to
// periods and N+T to the whole sample. An empty sample leaves zero means and balanced at 1.
double PanelComputeMeans(double* values, PANELINFO* info, const RANGEINFO& range, LOGICAL allEntries) {
  const long size = info->N + info->T + 1;
  for (long i = 0; i < size; ++i) info->means[i] = info->counts[i] = info->fingerprints[i] = 0;
  info->individualsWithData = info->periodsWithData = 0;
  for (int64_t e = range.start; e <= range.end; ++e) {
    if (!allEntries && !range.InSample(e)) continue;
    const long i = info->individualOf(long(e), info);
    const long t = info->periodOf ? info->periodOf(long(e), info) : -1;
    if (i < 0 || i >= info->N) continue;  // no individual: nothing to count it under
    const double x = values[e];
    if ((info->counts[i] += 1) == 1) info->individualsWithData += 1;
    // The running mean needs no second pass: values 2, 4, 9 take it through 2, 3 and 5. The count
    // is the divisor, so it has to be raised first.
    info->means[i] += (x - info->means[i]) / info->counts[i];
    // Only the period slots depend on a known period; without one the entry still counts for its
    // individual and for the overall mean.
    if (t >= 0 && t < info->T) {
      double& c = info->counts[info->N + t];
      if ((c += 1) == 1) info->periodsWithData += 1;
      info->means[info->N + t] += (x - info->means[info->N + t]) / c;
    }
    // Equal sums mean equal sets of periods: 1/(t + pi) keeps distinct sets apart.
    info->fingerprints[i] += 1 / (double(t) + M_PI);
  }
  info->balanced = 1;
  double reference = 0;
  // Individuals without entries keep fingerprint 0 and are passed over, so they cannot upset the
  // balance. Periods {0, 1} sum to about 0.560 and {0, 2} to about 0.513, which clears the flag.
  for (long i = 0; i < info->N; ++i) {
    const double f = info->fingerprints[i];
    if (reference == 0) {
      reference = f;
    } else if (f != 0 && f != reference) {
      info->balanced = 0;
      break;
    }
  }
  const long all = info->N + info->T;
  for (long b = 0; b < info->N; ++b) {
    info->counts[all] += info->counts[b];
    // The test keeps leading empty individuals from dividing 0 by 0. Individual means 2 and 6 with
    // counts 3 and 1 give 2, then 2 + 4 * 1 / 4 = 3.
    if (info->counts[all] != 0)
      info->means[all] += (info->means[b] - info->means[all]) * info->counts[b] / info->counts[all];
  }
  info->overallMean = info->means[all];
  return info->overallMean;
}

// The between part comes from the stored means and counts alone; the within part needs a pass over
// the values. An effects code other than kEffectsIndividual groups by period.
double PanelComputeSquares(double* values, int32_t effects, PANELINFO* info, const RANGEINFO& range,
                           int flags, long k, PANELSTATS* stats) {
  const bool byIndividual = effects == kEffectsIndividual;
  const long groups = byIndividual ? info->N : info->T;
  const long offset = byIndividual ? 0 : info->N;
  *stats = PANELSTATS{};
  // Both degrees start below zero and the loop over groups raises them, so they are complete only
  // with kSquaresBetween set. Counts 3 and 2 with k = 1 give within -1 + 2 + 1 = 2 and between -1
  // + 1 + 1 = 1.
  stats->withinDf = -double(k);
  stats->betweenDf = -1;
  if ((flags & kSquaresBetween) && groups > 0) {
    for (long g = 0; g < groups; ++g) {
      const double c = info->counts[offset + g];
      if (c == 0) continue;
      double h = info->means[offset + g];
      if (flags & kSquaresAboutMean) h -= info->overallMean;
      stats->betweenSS += (flags & kSquaresCountSquared) ? c * c * h * h : c * h * h;
      stats->betweenDf += 1;
      stats->withinDf += c - 1;
      stats->sumCounts += c;
      stats->sumSquaredCounts += c * c;
    }
  }
  if (!(flags & kSquaresWithin)) return 0;
  for (int64_t e = range.start; e <= range.end; ++e) {
    if (!range.InSample(e)) continue;
    const long g = byIndividual ? info->individualOf(long(e), info)
                                : (info->periodOf ? info->periodOf(long(e), info) : -1);
    if (g < 0 || g >= groups) continue;
    const double d = values[e] - info->means[offset + g];
    stats->withinSS += d * d;
  }
  stats->totalSS = stats->withinSS + stats->betweenSS;
  stats->totalDf = stats->withinDf + stats->betweenDf;
  return stats->totalSS;
}

double* PanelSpreads(double* values, LOGICAL byIndividual, PANELINFO* info, const RANGEINFO& range,
                     double* lrStatistic, long* degrees) {
  const long groups = byIndividual ? info->N : info->T;
  const long offset = byIndividual ? 0 : info->N;
  double* var = TempDoubles(groups);
  double* about = TempDoubles(groups);
  for (int64_t e = range.start; e <= range.end; ++e) {
    if (!range.InSample(e)) continue;
    const long g = byIndividual ? info->individualOf(long(e), info)
                                : (info->periodOf ? info->periodOf(long(e), info) : -1);
    if (g < 0 || g >= groups) continue;
    const double d = values[e] - info->means[offset + g], d0 = values[e] - info->overallMean;
    var[g] += d * d;
    about[g] += d0 * d0;
  }
  double sumLog = 0, sumAbout = 0, n = 0;
  long m = 0;
  for (long g = 0; g < groups; ++g) {
    // A group with no entries or no spread has no finite log, so it is left out of the statistic
    // and stays 0 in the result. If no group remains, the statistic is 0 and the degrees are -1.
    if (var[g] == 0) continue;
    const double c = std::trunc(info->counts[offset + g]);
    var[g] /= info->counts[offset + g];
    sumLog += c * std::log(var[g]);
    sumAbout += about[g];
    n += c;
    m += 1;
  }
  // Compares one variance about the overall mean with a variance per group. Groups {-1, 1} and
  // {-2, 2} give 4 log(10 / 4) - (2 log 1 + 2 log 4), about 0.89, with 1 degree.
  if (lrStatistic) *lrStatistic = n > 0 ? n * std::log(sumAbout / n) - sumLog : 0;
  if (degrees) *degrees = m - 1;
  return var;
}

void PanelCrossTabs(EXTRACTFUNC* extract, const RANGEINFO& range, PANELGROUPING* first,
                    PANELGROUPING* second, PANELCROSSTABS* tabs) {
  const long G = first->groupCount, H = second->groupCount, k = extract ? extract->count : 0;
  const long block = (G + 1) * (H + 1);
  tabs->G = G, tabs->H = H, tabs->k = k;
  // Cells come first, then row totals, then column totals, in one block. With G = 2 and H = 3 the
  // cells take 0 to 5, the rows 6 and 7, the columns 8 to 10.
  auto layout = [&](double* base, double*& cells, double*& rows, double*& columns) {
    cells = base, rows = base + G * H, columns = base + G * H + G;
  };
  layout(TempDoubles(block), tabs->cellCounts, tabs->rowTotals, tabs->columnTotals);
  tabs->cellSums = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(k > 0 ? 3 * k : 1), sizeof(double*)));
  tabs->rowSums = tabs->cellSums + k;
  tabs->columnSums = tabs->cellSums + 2 * k;
  for (long h = 0; h < k; ++h) layout(TempDoubles(block), tabs->cellSums[h], tabs->rowSums[h], tabs->columnSums[h]);
  for (int64_t e = range.start; e <= range.end; ++e) {
    if (!range.InSample(e)) continue;
    const long i = first->mapping(long(e)), j = second->mapping(long(e));
    if (i < 0 || i >= G || j < 0 || j >= H) continue;  // outside both groupings' grids
    tabs->cellCounts[i + j * G] += 1;
    tabs->rowTotals[i] += 1;
    tabs->columnTotals[j] += 1;
    for (long h = 0; h < k; ++h) {
      const double x = extract->extractFunc(long(e), h, extract->data, extract->extractData);
      tabs->cellSums[h][i + j * G] += x;
      tabs->rowSums[h][i] += x;
      tabs->columnSums[h][j] += x;
    }
  }
}

}  // namespace zota
