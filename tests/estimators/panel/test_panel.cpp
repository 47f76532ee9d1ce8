// Panel groupings, statistics and the random-effects filter; Grunfeld against plm's within
// and random-effects estimates (reference_data.R).
#include <gtest/gtest.h>

#include <cmath>

#include "estimators/panel/panel_filter.h"
#include "estimators/panel/panel_groupings.h"
#include "estimators/panel/panel_statistics.h"
#include "estimators/work_arrays.h"
#include "tests/estimators/estimator_fixtures.h"

using namespace zota;
using namespace zota::testing;

namespace {

TEST(PanelGroupings, DistinctValuesSearchesAndWalks) {
  TempScope scope;
  // Series are 1-based, so entry 0 is padding. Entry 3 is missing and the mask drops entry 6,
  // which leaves 3, 1, 3, 2 at entries 1, 2, 4 and 5: the 7 must not become a group.
  std::vector<double> v = {0, 3, 1, missing, 3, 2, 7};
  std::vector<int16_t> mask = {0, 1, 1, 1, 1, 1, 0};
  RANGEINFO range = Range(1, 6);
  range.smpl = mask.data();
  EMemoryHandle* table = DataGroup(v.data(), range);
  ASSERT_EQ(table->count, 3);
  const GROUPRECORD* r = GroupRecords(table);
  const double want[3][4] = {{1, 1, 2, 2}, {2, 1, 5, 5}, {3, 2, 1, 4}};  // value, count, first, last
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(r[i].value == want[i][0] && r[i].count == want[i][1] && r[i].first == want[i][2] &&
                r[i].last == want[i][3])
        << i;

  // AddValue gives the group's count after the addition, and 0 for a missing value. 3 already
  // stood twice in the table, so one more gives 3, while 0.5 and 9 are new and give 1.
  GROUPSEARCH search(table);
  EXPECT_EQ(search.AddValue(missing), 0);
  EXPECT_EQ(search.AddValue(3), 3);
  EXPECT_EQ(search.AddValue(0.5), 1);  // inserted first
  EXPECT_EQ(search.AddValue(9), 1);    // appended
  EXPECT_EQ(GroupRecords(table)[0].value, 0.5);
  // Lookup gives a 0-based position in the table as it now stands: in 0.5, 1, 2, 3, 9 the value 2
  // is at position 2.
  EXPECT_EQ(search.Lookup(2), 2);
  EXPECT_EQ(search.Lookup(2.5), -1);
  EXPECT_EQ(search.Lookup(missing), -1);

  // A grouping by a series walks each group's entries in order; a missing value is no group.
  STDRANDOMGROUPING g(Range(1, 5), v.data());
  // Entries 1 to 5 hold 3, 1, missing, 3, 2. Groups are numbered from 0 in ascending order of
  // value, so group 2 below is the value 3.
  EXPECT_EQ(g.groupCount, 3);
  EXPECT_EQ(g.mapping(3), -1);
  std::vector<long> walk;
  for (long e = g.firstEntry(2); e != kEndOfEntries; e = g.nextEntry(e)) walk.push_back(e);
  EXPECT_EQ(walk, (std::vector<long>{1, 4}));

  GROUPFILTER f{v.data(), 3};
  // TRUE means the entry lies outside the current group: entry 4 holds the current value 3, entry
  // 2 holds 1.
  EXPECT_FALSE(StdGroupFunc(4, &f));
  EXPECT_TRUE(StdGroupFunc(2, &f));
  f.current = std::nan("");
  EXPECT_TRUE(StdGroupFunc(1, &f));  // NaN differs from everything

  // Blocks of three entries as individuals.
  PANELINFO p;
  PanelBlockStructInit(&p, 3, 2, TRUE);
  // Individuals and periods are 0-based while entries start at 1: entry 5 gives (5 - 1) / 3 = 1
  // and (5 - 1) % 3 = 1.
  EXPECT_EQ(p.individualOf(5, &p), 1);
  EXPECT_EQ(p.periodOf(5, &p), 1);
  walk.clear();
  for (long e = p.firstOfIndividual(1, &p); e != kEndOfEntries; e = p.nextInIndividual(e, &p)) walk.push_back(e);
  EXPECT_EQ(walk, (std::vector<long>{4, 5, 6}));
}

// Three individuals of four periods, laid out in blocks.
struct Panel {
  TempScope scope;
  // The blocks are 1 3 2 6, then 4 4 5 7, then 2 8 3 3, with means 3, 5 and 4 and an overall mean
  // of 48 / 12 = 4.
  std::vector<double> y = {0, 1, 3, 2, 6, 4, 4, 5, 7, 2, 8, 3, 3};
  std::vector<double> means = std::vector<double>(8), counts = std::vector<double>(8), prints = std::vector<double>(8);
  std::vector<int16_t> mask = std::vector<int16_t>(13, 1);
  PANELINFO p;
  RANGEINFO range = Range(1, 12);
  // The panel and the range keep raw pointers into this object's vectors. A copied Panel would
  // still point into the original, whereas a changed element, such as a mask entry, is seen at the
  // next call.
  Panel() {
    PanelBlockStructInit(&p, 4, 3, TRUE);
    p.means = means.data(), p.counts = counts.data(), p.fingerprints = prints.data();
    range.smpl = mask.data();
  }
};

TEST(PanelStatistics, BalanceSquaresAndSpreads) {
  Panel b;
  EXPECT_NEAR(PanelComputeMeans(b.y.data(), &b.p, b.range, FALSE), 4, 1e-12);
  EXPECT_EQ(b.p.balanced, 1);
  EXPECT_EQ(b.p.individualsWithData, 3);
  EXPECT_EQ(b.p.periodsWithData, 4);
  EXPECT_DOUBLE_EQ(b.means[0], 3);
  EXPECT_DOUBLE_EQ(b.means[3 + 1], (3 + 4 + 8) / 3.0);

  PANELSTATS s;
  const double total = PanelComputeSquares(b.y.data(), kEffectsIndividual, &b.p, b.range, 3, 1, &s);
  EXPECT_EQ(s.betweenDf, 2);      // G - 1
  EXPECT_EQ(s.withinDf, 12 - 3 - 1);  // n - G - k
  EXPECT_EQ(s.totalDf, 10);
  // The squares are taken about zero, not about the overall mean: 42 within plus 200 between is
  // 242, the plain sum of the squared y.
  EXPECT_NEAR(total, s.withinSS + s.betweenSS, 1e-12);
  double direct = 0;
  for (int t = 1; t <= 12; ++t) direct += std::pow(b.y[size_t(t)] - b.means[size_t((t - 1) / 4)], 2);
  EXPECT_NEAR(s.withinSS, direct, 1e-12);
  EXPECT_NEAR(s.betweenSS, 4 * (9 + 25 + 16), 1e-12);  // counts times squared means, flag 4 off

  // Dropping one observation of one individual unbalances the panel.
  b.mask[6] = 0;
  // Entry 6 is the second period of the second individual, so the counts become 4, 3, 4. Each call
  // sets the balance flag anew.
  PanelComputeMeans(b.y.data(), &b.p, b.range, FALSE);
  EXPECT_EQ(b.p.balanced, 0);
  PanelComputeMeans(b.y.data(), &b.p, b.range, TRUE);  // the mask ignored
  EXPECT_EQ(b.p.balanced, 1);
}

TEST(PanelGroupings, TwoWayGroupingAndBlockGroups) {
  TempScope scope;
  std::vector<double> firm = {0, 7, 7, 9, 9, 7}, year = {0, 2001, 2002, 2001, 2002, 2003};
  PANELINFO p;
  p.groupSeries = firm.data(), p.crossGroupSeries = year.data();
  PanelGroupStructInit(Range(1, 5), &p);
  PanelXGroupStructInit(Range(1, 5), &p);
  EXPECT_EQ(p.N, 2);
  EXPECT_EQ(p.T, 3);
  EXPECT_EQ(p.individualOf(4, &p), 1);
  EXPECT_EQ(p.periodOf(5, &p), 2);
  std::vector<long> walk;
  for (long e = p.firstOfPeriod(0, &p); e != kEndOfEntries; e = p.nextInPeriod(e, &p)) walk.push_back(e);
  EXPECT_EQ(walk, (std::vector<long>{1, 3}));
  walk.clear();
  for (long e = p.firstOfIndividual(0, &p); e != kEndOfEntries; e = p.nextInIndividual(e, &p)) walk.push_back(e);
  EXPECT_EQ(walk, (std::vector<long>{1, 2, 5}));

  // One record per period of a block layout, keyed period + 1.
  PANELINFO b;
  PanelBlockStructInit(&b, 3, 2, TRUE);
  EMemoryHandle* periods = PanelBlockMakeGroup(Range(1, 6), &b, kEffectsTime);
  ASSERT_EQ(periods->count, 3);
  EXPECT_EQ(GroupRecords(periods)[1].value, 2);
  EXPECT_EQ(GroupRecords(periods)[1].first, 2);
  EXPECT_EQ(GroupRecords(periods)[1].last, 5);
  EXPECT_EQ(PanelBlockMakeGroup(Range(1, 6), &b, kEffectsIndividual)->count, 2);
}

TEST(PanelStatistics, EqualSpreadsGiveAZeroStatistic) {
  TempScope scope;
  std::vector<double> y = {0, 1, 3, 1, 3};  // two individuals, the same mean and spread
  std::vector<double> means(5), counts(5), prints(5);
  PANELINFO p;
  PanelBlockStructInit(&p, 2, 2, TRUE);
  p.means = means.data(), p.counts = counts.data(), p.fingerprints = prints.data();
  PanelComputeMeans(y.data(), &p, Range(1, 4), FALSE);
  double lr = -1;
  long df = -1;
  double* var = PanelSpreads(y.data(), TRUE, &p, Range(1, 4), &lr, &df);
  EXPECT_NEAR(lr, 0, 1e-12);
  EXPECT_EQ(df, 1);
  // The divisor is the count, not the count less one: 1 and 3 about their mean 2 give (1 + 1) / 2
  // = 1.
  EXPECT_EQ(var[0], 1);
}

TEST(PanelStatistics, EntriesWithoutAGroupAreLeftOut) {
  TempScope scope;
  std::vector<double> group = {0, 1, missing, 2, 1, 5}, y = {0, 2, 100, 4, 6, 8};
  std::vector<double> means(4), counts(4), prints(4);
  PANELINFO p;
  p.groupSeries = group.data();
  RANGEINFO range = Range(1, 4);  // entry 5's group 5 is not in the table of the range
  PanelGroupStructInit(Range(1, 4), &p);
  ASSERT_EQ(p.N, 2);
  p.means = means.data(), p.counts = counts.data(), p.fingerprints = prints.data();
  // The table was made from entries 1 to 4, so the wider range brings in entry 5, whose group has
  // no record. It must drop out like entry 2, whose group is missing: (2 + 4 + 6) / 3 = 4.
  range.end = 5;
  EXPECT_NEAR(PanelComputeMeans(y.data(), &p, range, FALSE), 4, 1e-12);
  EXPECT_EQ(counts[0] + counts[1], 3);
  PANELSTATS s;
  PanelComputeSquares(y.data(), kEffectsIndividual, &p, range, 3, 0, &s);
  EXPECT_NEAR(s.withinSS, 8, 1e-12);  // (2-4)^2 + (6-4)^2 within group 1

  // Cross-tabulation against the blocks of two entries: missing groups stay out of the grid.
  STDRANDOMGROUPING first(Range(1, 5), group.data());
  STDBLOCKGROUPING second(2, TRUE);
  // The number of blocks is set by hand, as the grouping is not given a range: entries 1 to 5 in
  // twos reach block (5 - 1) / 2 = 2, the third.
  second.groupCount = 3;
  Columns x{y.data()};
  PANELCROSSTABS tabs;
  PanelCrossTabs(&x.x, Range(1, 5), &first, &second, &tabs);
  ASSERT_EQ(tabs.G, 3);
  // Cells are stored column by column, at row + column * 3, with rows from the first grouping and
  // columns from the second.
  EXPECT_EQ(tabs.cellCounts[0 + 0 * 3], 1);  // group 1, block 0: entry 1
  EXPECT_EQ(tabs.cellCounts[0 + 1 * 3], 1);  // group 1, block 1: entry 4
  EXPECT_EQ(tabs.rowTotals[0] + tabs.rowTotals[1] + tabs.rowTotals[2], 4);
  EXPECT_EQ(tabs.cellSums[0][0 + 1 * 3], 6);
  EXPECT_EQ(tabs.columnSums[0][1], 4 + 6);
}

TEST(PanelFilter, DiffuseStartIsTheWithinTransformation) {
  TempScope scope;
  std::vector<double> y = {0, 2, 5, 11, 1, 4, 1}, out(7, -1.0);
  PANELINFO p;
  PanelBlockStructInit(&p, 3, 2, TRUE);
  p.singleSeries = y.data();
  ASSERT_TRUE(PanelKFSetup(1, &p, kEffectsIndividual, out.data(), kGlsForward));
  // The order is setup, reset, filter. A missing individual variance asks for the diffuse start,
  // which uses up the first observation of each individual: two individuals, two diffuse steps,
  // and an output of 0 at each.
  PanelKalmanReset(&p, 1, missing, missing);
  PanelKalmanFilter(&p, Range(1, 6));
  EXPECT_EQ(p.diffuseSteps, 2);
  for (int i = 0; i < 2; ++i) {
    const double* v = y.data() + 3 * i;
    EXPECT_EQ(out[size_t(3 * i + 1)], 0);
    // For 2, 5, 11 the outputs are 0, 3 / sqrt(2) and 7.5 / sqrt(1.5). Their squares add up to 4.5
    // + 37.5 = 42, the same as 16 + 1 + 25 about the mean 6, so the within sum of squares is kept.
    EXPECT_NEAR(out[size_t(3 * i + 2)], (v[2] - v[1]) / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(out[size_t(3 * i + 3)], (v[3] - (v[1] + v[2]) / 2) / std::sqrt(1.5), 1e-12);
  }
  // A given individual variance: the first observation has F = v + 1.
  PanelKalmanReset(&p, 1, 3, missing);
  PanelKalmanFilter(&p, Range(1, 6));
  EXPECT_NEAR(out[1], 2 / 2.0, 1e-12);
  EXPECT_EQ(p.diffuseSteps, 0);

  // The block effects have no transformation: refused.
  PANELINFO q;
  PanelBlockStructInit(&q, 3, 2, TRUE);
  EXPECT_FALSE(PanelKFSetup(1, &q, kEffectsBlock, nullptr, kGlsForward));
  EXPECT_FALSE(PanelKalmanFilter(&q, Range(1, 6)));
}

TEST(PanelFilter, BothEffectsWithoutTimeVarianceAreIndividualEffects) {
  // A time effect of variance 0 changes nothing: the two-effect filter (packed covariance)
  // must give the one-effect results, diffuse or with a given individual variance.
  TempScope scope;
  std::vector<double> y = {0, 2, 5, 11, 1, 4, 1, 3, 8};
  for (double individual : {missing, 3.0}) {
    std::vector<double> one(10, -1.0), both(10, -1.0);
    PANELINFO p1, p3;
    PanelBlockStructInit(&p1, 4, 2, TRUE);
    PanelBlockStructInit(&p3, 4, 2, TRUE);
    p1.singleSeries = p3.singleSeries = y.data();
    PanelKFSetup(1, &p1, kEffectsIndividual, one.data(), kGlsForward);
    PanelKFSetup(1, &p3, kEffectsBoth, both.data(), kGlsForward);
    PanelKalmanReset(&p1, 2, individual, missing);
    // 0 is a known variance and differs from missing, which would make the time effect diffuse and
    // sweep out the periods too.
    PanelKalmanReset(&p3, 2, individual, 0);
    PanelKalmanFilter(&p1, Range(1, 8));
    PanelKalmanFilter(&p3, Range(1, 8));
    for (int e = 1; e <= 8; ++e) EXPECT_NEAR(both[size_t(e)], one[size_t(e)], 1e-12) << e;
    EXPECT_NEAR(p3.logDet, p1.logDet, 1e-12);
    EXPECT_EQ(p3.diffuseSteps, p1.diffuseSteps);
  }
}

TEST(PanelFilter, SkippedEntriesAreLeftOut) {
  // Leaving entry 2 out by the extraction is the same as an individual without it.
  TempScope scope;
  std::vector<double> y = {0, 2, 99, 5, 11}, compact = {0, 2, 5, 11};
  std::vector<int16_t> keep = {0, 1, 0, 1, 1};
  std::vector<double> out(5, -1.0), outCompact(4, -1.0);
  Columns x{y.data()};
  x.x.smplFunc = StdSMPLFunc, x.x.smplData = keep.data();
  PANELINFO p, c;
  PanelBlockStructInit(&p, 4, 1, TRUE);
  PanelBlockStructInit(&c, 3, 1, TRUE);
  p.extraction = &x.x;
  c.singleSeries = compact.data();
  PanelKFSetup(1, &p, kEffectsIndividual, out.data(), kGlsForward);
  PanelKFSetup(1, &c, kEffectsIndividual, outCompact.data(), kGlsForward);
  PanelKalmanReset(&p, 1, missing, missing);
  PanelKalmanReset(&c, 1, missing, missing);
  PanelKalmanFilter(&p, Range(1, 4));
  PanelKalmanFilter(&c, Range(1, 3));
  // The filter writes only where it has an observation, so the initial -1 survives here. Entries 3
  // and 4 then match entries 2 and 3 of the compact series.
  EXPECT_EQ(out[2], -1.0);  // untouched
  EXPECT_NEAR(out[3], outCompact[2], 1e-12);
  EXPECT_NEAR(out[4], outCompact[3], 1e-12);
  EXPECT_NEAR(p.logDet, c.logDet, 1e-12);
}

// The filter's cross products of (regressors..., inv) on Grunfeld, solved for the slopes.
std::vector<double> GrunfeldGLS(double sigma2, double individual, bool constant,
                                int32_t effects = kEffectsIndividual) {
  std::vector<double> inv = Series(kGrunInv), value = Series(kGrunValue), capital = Series(kGrunCapital);
  std::vector<double*> cols;
  if (constant) cols.push_back(nullptr);
  // inv goes last so that the last row of the packed cross products holds the regressors' products
  // with it, and the rows before hold those among the regressors alone.
  cols.push_back(value.data()), cols.push_back(capital.data()), cols.push_back(inv.data());
  const long k = long(cols.size()), kx = k - 1;
  EXTRACTFUNC x;
  x.count = k, x.data = cols.data(), x.extractFunc = LinearExtract;
  PANELINFO p;
  PanelBlockStructInit(&p, 20, 10, TRUE);
  p.extraction = &x;
  PanelKFSetup(k, &p, effects, nullptr, kGlsForward);
  PanelKalmanReset(&p, sigma2, individual, missing);
  PanelKalmanFilter(&p, Range(1, 200));
  // The packed triangle runs by rows, so its first PackedSize(kx) elements are the regressors' own
  // block: with two regressors, elements 0 to 2, followed by 3 and 4 for the products with inv. A
  // copy is taken because symalg puts the inverse in its place.
  std::vector<double> xx(static_cast<size_t>(PackedSize(kx))), b(static_cast<size_t>(kx));
  for (long i = 0; i < PackedSize(kx); ++i) xx[size_t(i)] = p.crossProducts[i];
  symalg(xx.data(), kx, SYMALG_INVERSE, nullptr, nullptr);
  for (long i = 0; i < kx; ++i)
    for (long j = 0; j < kx; ++j) b[size_t(i)] += xx[size_t(PackedIndex(i, j))] * p.crossProducts[PackedIndex(kx, j)];
  return b;
}

TEST(PanelFilter, GrunfeldWithinAndRandomEffects) {
  TempScope scope;
  // A diffuse individual effect sweeps out whatever is constant within a firm, so no constant can
  // be fitted here. The error variance of 1 only sets the scale and cancels from the slopes.
  ExpectRelative(GrunfeldGLS(1, missing, false), {0.110123804121, 0.3100653413}, 1e-9);
  ExpectRelative(GrunfeldGLS(2784.45823078, 7089.80009931, true), {-57.834414905, 0.109781152232, 0.308112982831}, 1e-8);
  // Both effects diffuse: the two-way within transformation.
  ExpectRelative(GrunfeldGLS(1, missing, false, kEffectsBoth), {0.117715855083, 0.357916273073}, 1e-9);
}

}  // namespace
