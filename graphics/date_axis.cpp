// The horizontal axis of time-series graphs and their highlights. The layout records only
// the calendar and the graphed entries; which labels fit (months, days, years or entry
// numbers) and where the ticks go is decided at playback, on the device's text sizes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "graphics/date_axis.h"
#include "graphics/recorder.h"
#include "graphics/renderer.h"

namespace zota {

std::vector<std::string> GraphMonthLabels::l, GraphMonthLabels::s, GraphMonthLabels::c;

const std::vector<std::string>& MonthLabelForm(int form) {
  static const std::vector<std::string> kLong = {"January", "February", "March", "April",
                                                 "May", "June", "July", "August",
                                                 "September", "October", "November", "December"};
  static const std::vector<std::string> kShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const std::vector<std::string> kLetter = {"J", "F", "M", "A", "M", "J",
                                                   "J", "A", "S", "O", "N", "D"};
  // A user list stands in for its form only when it has all twelve.
  const std::vector<std::string>& user =
      form == 0 ? GraphMonthLabels::l : form == 1 ? GraphMonthLabels::s : GraphMonthLabels::c;
  if (user.size() >= 12) return user;
  return form == 0 ? kLong : form == 1 ? kShort : kLetter;
}

// ---- Recording ----

void GraphRecorder::DoTSLabeling(const DATEINFO& calendar, long first, long last,
                                 LOGICAL ticks) {
  TSAxisRecord r;
  r.font = Font(gfont::kAxisLabels);
  r.ticks = ticks ? 1 : 0;
  r.first = first;
  r.last = last;
  r.calendar = calendar;
  r.calendar.map = nullptr;
  r.calendar.mapCount = 0;
  if (calendar.dateClass == kCalendarMapped && calendar.HasMap()) {
    for (int64_t k = 1; k <= calendar.mapCount; ++k) r.mapDays.push_back(std::trunc(calendar.map[k]));
  }
  WriteTSAxis(r);
}

void GraphRecorder::DoTSHighlights(const double* grid, const double* shade, long first,
                                   long last) {
  TSHighlightsRecord r;
  const long n = last - first + 1;
  auto marked = [](double v) { return v != 0 && !IsMissing(v); };
  if (shade != nullptr && n >= 1) {
    long start = -1;
    for (long i = 0; i < n; ++i) {
      if (marked(shade[i])) {
        if (start < 0) start = i;
      } else if (start >= 0) {
        r.shading.insert(r.shading.end(), {int(start), int(i)});
        start = -1;
      }
    }
    if (start >= 0) r.shading.insert(r.shading.end(), {int(start), int(n)});
  }
  if (grid != nullptr && n >= 1) {
    for (long i = 0; i < n; ++i)
      if (marked(grid[i])) r.grid.push_back(int(i));
  }
  WriteTSHighlights(r);
}

// ---- Decoding ----

void GraphSource::PlayTSAxis(TSAxisRecord& r) {
  DATEINFO& c = r.calendar;
  // Entry 1 of the calendar becomes the graph's first entry.
  std::vector<double> rebased(1, 0.0);
  if (c.dateClass == kCalendarMapped) {
    const long skip = std::max(r.first - 1, 0L);
    if (skip < long(r.mapDays.size()))
      rebased.insert(rebased.end(), r.mapDays.begin() + skip, r.mapDays.end());
    c.map = rebased.size() > 1 ? rebased.data() : nullptr;
    c.mapCount = int64_t(rebased.size()) - 1;
    if (c.map != nullptr) {
      YMDINFO date;
      DATEINFO::JulianToYMD(int32_t(c.map[1]), &date);
      c.startYear = date.year;
      c.startPeriod = date.period;
      c.startDay = date.day;
    }
  } else if (c.dateClass >= kCalendarPerYear && c.dateClass <= kCalendarYearsPer && c.IsValid()) {
    c.ResetDateInfo(int32_t(std::clamp(r.first, -2000000000L, 2000000000L)));
  }
  player->ApplyFont(r.font, 0);
  player->DoTimeSeriesAxisLabeling(r.ticks != 0, r.first, r.last, c);
  c.map = nullptr;
  c.mapCount = 0;
}

// ---- Playback ----

double GraphPlayer::EntryBoundary(double k) const {
  const double n = std::max(tsLayout.entries, 1L);
  return k * tsLayout.usableWidth / n + tsLayout.leftBase;
}

double GraphPlayer::EntryCentre(long k) const {
  const double n = std::max(tsLayout.entries, 1L);
  return (2.0 * k + 1) * tsLayout.usableWidth / (2 * n) + tsLayout.leftBase;
}

namespace {

// A Monday: day numbers count 1 January of year 1 as day 1, a Monday.
bool IsMonday(const YMDINFO& d) {
  const int16_t year = d.year < 100 ? int16_t(d.year + 1900) : d.year;
  const int32_t day = DATEINFO::YMDToJulian(year, d.period, d.day);
  return ((day % 7) + 7) % 7 == 1;
}

// The playback of one date axis: the calendar re-based on the graph's first entry and the
// player's layout, with the measures its ticks and labels are placed by.
class DateAxis {
 public:
  DateAxis(GraphPlayer& p, const DATEINFO& c, long first, long last)
      : p_(p), c_(c), first_(first), n_(p.tsLayout.entries) {
    (void)last;
    f_ = c.panelForm == kPanelIntraday && c.block > 0 ? c.block : 1;
    tick_ = p.verticalTick;
    limit_ = n_;
  }

  void Play();

 private:
  // The calendar date of graph entry k (0-based).
  YMDINFO DateOf(long k) const {
    YMDINFO d;
    long e = k + 1;
    if (c_.panelForm == kPanelIntraday && c_.block > 0) e = Floor(k, c_.block) + 1;
    if (c_.panelForm == kPanelIndividuals && c_.block > 0) e = Mod(k, c_.block) + 1;
    c_.EntryToDate(int32_t(std::clamp(e, -2000000000L, 2000000000L)), &d);
    return d;
  }
  // The graph entry (0-based) where a date starts.
  long EntryOf(int year, int month) const {
    YMDINFO d;
    d.year = int16_t(year);
    d.day = 1;
    d.period = int16_t(month);
    if (c_.dateClass == kCalendarPerYear) {
      const long perMonth = c_.periods % 12 == 0 ? c_.periods / 12 : 1;
      d.period = int16_t((month - 1) * perMonth + 1);
      d.day = 0;
    } else if (c_.dateClass == kCalendarYearsPer) {
      d.period = 1;
      d.day = 0;
    }
    return (long(c_.DateToEntry(d)) - 1) * f_ + base_;
  }
  // A panel's individuals each have the calendar's dates: the axis is labelled once for each,
  // within its own entries.
  bool Individuals() const {
    return c_.panelForm == kPanelIndividuals && c_.block > 0 && c_.block < n_;
  }
  static long Floor(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
  static long Mod(long a, long b) { return ((a % b) + b) % b; }

  double SpanCentre(long a, long b) const {
    const double n = std::max(n_, 1L);
    return (double(a) + double(b)) * p_.tsLayout.usableWidth / (2 * n) + p_.tsLayout.leftBase;
  }
  bool Fits(long a, long b, double width) const {
    if (a >= limit_) return false;
    const double x = SpanCentre(a, b);
    return Left() <= x - width / 2 && x + width / 2 <= Right();
  }
  // The ends of the entries labelled: the axis, or one individual's block of it.
  double Left() const { return base_ > 0 ? p_.EntryBoundary(double(base_)) : p_.work.left; }
  double Right() const { return limit_ < n_ ? p_.EntryBoundary(double(limit_)) : p_.work.right; }
  void Label(const char* text, double x, double y) {
    p_.DrawString(text, justify::kCentre, justify::kBottom, 2, VPOINT{x, y});
  }
  void Measures();
  void ChooseMonthForm();
  void DayNumbers(double y);
  void MonthRow(double y);
  void YearLabels();
  void EveryYear(double y);
  void NumberLabels();
  void IndividualBoundaries(double top, double bottom);
  void Ticks();
  bool FullTick(long k, const YMDINFO& d, bool periodStart, bool yearStart) const;
  bool HalfTick(long k, const YMDINFO& d, bool periodStart, bool yearStart) const;

  GraphPlayer& p_;
  const DATEINFO& c_;
  long first_, n_;
  long base_ = 0, limit_ = 0;  // the entries labelled: [base_, limit_)
  long f_ = 1;
  double tick_ = 0;
  long v_ = 0, Y_ = 0, g_ = 0;
  bool numbered_ = false;
  double w_ = 0, H_ = 0, wBar_ = 0, hBar_ = 0, depth_ = 0;
  int monthForm_ = -1;
  bool dayNumbers_ = false;
  long dayStart_ = 0, dayStep_ = 1;
  bool years_ = false;
  long yearStep_ = 0, year0_ = 0;
  // Numbered axes: the label layout.
  bool numberLabels_ = false;
  long a_ = 0, firstLabel_ = 0, spacing_ = 1;
  long halfSpacing_ = 0;
};

void DateAxis::Measures() {
  const long p = c_.periods;
  switch (c_.dateClass) {
    case kCalendarPerYear:
      v_ = p > 0 && p % 12 == 0 ? p / 12 : 0;
      Y_ = p;
      g_ = p % 12 == 0 && p >= 13 ? p / 12 : p % 4 == 0 && p >= 5 ? p / 4 : p % 2 == 0 && p >= 3 ? p / 2 : 0;
      break;
    case kCalendarPerWeek:
      v_ = 4 * p;
      Y_ = 52 * p;
      g_ = p;
      break;
    case kCalendarDaysPer:
      v_ = p > 0 ? 27 / p + 1 : 0;
      Y_ = p > 0 ? 364 / p + 1 : 0;
      g_ = p == 1 ? 7 : 0;
      break;
    case kCalendarYearsPer:
      v_ = 0;
      Y_ = 1;
      g_ = 0;
      break;
    case kCalendarMapped:
      if (c_.HasMap() && c_.mapCount >= 31) {
        const double span = (c_.map[c_.mapCount] - c_.map[1]) / double(c_.mapCount - 1);
        // A map of days that do not increase has no month: no labels.
        const long t = span > 0 ? long(std::min(std::trunc(28 / span + 0.5), 32767.0)) : 0;
        v_ = t;
        Y_ = 12 * t;
        g_ = t >= 26 ? 7 : t >= 19 ? 5 : 0;
      }
      break;
    default: break;
  }
  // The measures are 16-bit counts.
  v_ = int16_t(v_);
  Y_ = int16_t(Y_);
  g_ = int16_t(g_);
  if (c_.dateClass >= kCalendarPerYear && c_.dateClass <= kCalendarYearsPer) {
    v_ *= f_;
    Y_ *= f_;
    g_ *= f_;
  }
  numbered_ = c_.dateClass == kCalendarUndated || c_.dateClass == kCalendarIrregular ||
              (c_.dateClass == kCalendarMapped && !c_.HasMap());
}

void DateAxis::Play() {
  GraphPlayer::TimeSeriesLayout& L = p_.tsLayout;
  Measures();
  const double U = L.usableWidth, N = double(std::max(n_, 1L));
  L.bWidth[2] = f_ * U / N;
  L.bWidth[1] = v_ != 0 ? v_ * U / N : 0;
  L.bWidth[0] = Y_ != 0 ? Y_ * U / N : 0;

  char sample[32];
  if (numbered_) {
    std::snprintf(sample, sizeof sample, "__%ld", long(c_.baseDay) + n_ - 1);
  } else {
    std::snprintf(sample, sizeof sample, "_1980");
  }
  TEXTGRID size;
  p_.StringSize(sample, size);
  w_ = size.width;
  H_ = size.height;
  p_.StringSize("_", size);
  wBar_ = size.width;
  hBar_ = size.height;
  depth_ = tick_;
  const double bottom = p_.work.bottom;

  // The rows from the bottom up: years, months, day numbers. Each individual of a panel is
  // labelled over its own entries.
  const long individuals = Individuals() ? (n_ + c_.block - 1) / c_.block : 1;
  const double startDepth = depth_;
  double endDepth = depth_;
  if (L.bWidth[1] != 0 && !numbered_) ChooseMonthForm();
  for (long i = 0; i < individuals && !numbered_; ++i) {
    if (Individuals()) {
      base_ = i * c_.block;
      limit_ = std::min(base_ + long(c_.block), n_);
    }
    depth_ = startDepth;
    dayNumbers_ = false;
    if (L.bWidth[1] != 0) {
      if (monthForm_ == 0 && (c_.dateClass == kCalendarPerWeek || c_.dateClass == kCalendarDaysPer ||
                              (c_.dateClass == kCalendarMapped && c_.HasMap()))) {
        DayNumbers(bottom + hBar_ + H_);
      }
      if (monthForm_ >= 0) MonthRow(bottom + H_);
    }
    // Day numbers leave no room for a year label in a year's span: the year stands under the
    // months instead, on the first and at each change of year.
    if (Y_ != 0 && dayNumbers_) {
      EveryYear(bottom);
      depth_ += H_;
    } else if (Y_ != 0) {
      YearLabels();
    }
    endDepth = std::max(endDepth, depth_);
  }
  depth_ = endDepth;
  base_ = 0;
  limit_ = n_;
  if (numbered_) NumberLabels();
  Ticks();
}

void DateAxis::ChooseMonthForm() {
  GraphPlayer::TimeSeriesLayout& L = p_.tsLayout;
  TEXTGRID size;
  for (int form = 0; form < 3 && monthForm_ < 0; ++form) {
    double widest = 0;
    for (const std::string& label : MonthLabelForm(form)) {
      p_.StringSize(label.c_str(), size);
      widest = std::max(widest, size.width);
    }
    const double s = widest + std::max(widest / 4, wBar_);
    if (s <= L.bWidth[1]) {
      monthForm_ = form;
      L.swidth[1] = s;
    }
  }
}

void DateAxis::DayNumbers(double y) {
  const GraphPlayer::TimeSeriesLayout& L = p_.tsLayout;
  TEXTGRID size;
  p_.StringSize("_11", size);
  const double w11 = size.width;
  long step = 1;
  dayStart_ = base_;
  if (L.bWidth[2] >= w11) {
    step = 1;
  } else if (g_ * L.bWidth[2] < w11) {
    return;
  } else if (g_ == 1) {
    step = 1;
  } else {
    step = g_;
    if (c_.dateClass == kCalendarPerWeek || (c_.dateClass == kCalendarDaysPer && c_.periods == 1)) {
      for (long k = base_; k < limit_; ++k) {
        if (IsMonday(DateOf(k))) {
          dayStart_ = k;
          break;
        }
      }
    }
  }
  if (g_ <= 0) step = 1;
  dayNumbers_ = true;
  dayStep_ = step * f_;
  for (long k = dayStart_; k < limit_; k += dayStep_) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(DateOf(k).day));
    Label(text, p_.EntryCentre(k), y);
  }
  depth_ += hBar_;
}

void DateAxis::MonthRow(double y) {
  const double s = p_.tsLayout.swidth[1];
  depth_ += hBar_;
  const YMDINFO start = DateOf(base_);
  long year = start.year, month = start.period;
  if (c_.dateClass == kCalendarPerYear && c_.periods % 12 == 0 && c_.periods > 12)
    month = (start.period - 1) / (c_.periods / 12) + 1;
  auto next = [](long& yy, long& mm) {
    if (++mm > 12) {
      mm = 1;
      ++yy;
    }
  };
  auto fits = [&](long yy, long mm) {
    long ny = yy, nm = mm;
    next(ny, nm);
    return Fits(EntryOf(int(yy), int(mm)), EntryOf(int(ny), int(nm)), s);
  };
  // The first month, or the one after, when the first is cut by the axis's start.
  if (!fits(year, month)) {
    next(year, month);
    if (!fits(year, month)) next(year, month);
  }
  const std::vector<std::string>& labels = MonthLabelForm(monthForm_);
  for (long guard = 0; guard <= n_ + 12 && fits(year, month); ++guard) {
    long ny = year, nm = month;
    next(ny, nm);
    const double x = SpanCentre(EntryOf(int(year), int(month)), EntryOf(int(ny), int(nm)));
    Label(labels[size_t(Mod(month - 1, 12))].c_str(), x, y);
    year = ny;
    month = nm;
  }
}

void DateAxis::YearLabels() {
  GraphPlayer::TimeSeriesLayout& L = p_.tsLayout;
  L.swidth[0] = w_;
  long n = long(std::trunc(double(n_) * w_ / (double(Y_) * L.usableWidth))) + 1;
  if (n == 4) n = 5;
  if (n >= 6) n = (n - 1) / 10 * 10 + 10;
  if (c_.dateClass == kCalendarYearsPer) n *= std::max<long>(c_.periods, 1);
  if (n == 1 && Y_ > 1) {
    // Every year has room for its label: each stands at the middle of the part of its year
    // the axis shows, so a year cut by either end is labelled too.
    years_ = true;
    yearStep_ = 1;
    year0_ = DateOf(base_).year;
    EveryYear(p_.work.bottom);
    depth_ += H_;
    return;
  }
  const long calendarYear = DateOf(base_).year;
  auto span = [&](long year, long* a, long* b) {
    *a = EntryOf(int(year), 1);
    *b = EntryOf(int(year + 1), 1);
  };
  auto fits = [&](long year) {
    long a, b;
    span(year, &a, &b);
    return Fits(a, b, w_);
  };
  long y0;
  if (n >= 5) {
    y0 = Floor(calendarYear + n - 1, n) * n;
  } else {
    y0 = calendarYear + n + 1;
    for (long y = calendarYear; y <= calendarYear + n; ++y) {
      if (fits(y)) {
        y0 = y;
        break;
      }
    }
  }
  years_ = true;
  yearStep_ = n;
  year0_ = y0;
  const double y = p_.work.bottom;
  for (long year = y0; year <= 32767; year += n) {
    long a, b;
    span(year, &a, &b);
    // The labels stop at the first that does not fit; an individual's first year may not
    // fit against the one before, and is passed over.
    if (!fits(year)) {
      if (Individuals() && a < limit_ && a == base_) continue;
      break;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%ld", year);
    Label(text, SpanCentre(a, b), y);
  }
  depth_ += H_;
}

void DateAxis::EveryYear(double y) {
  const long firstYear = DateOf(base_).year, lastYear = DateOf(limit_ - 1).year;
  double drawnTo = -1e300;
  for (long year = firstYear; year <= lastYear && year <= 32767; ++year) {
    const long a = std::max(EntryOf(int(year), 1), base_);
    const long b = std::min(EntryOf(int(year + 1), 1), limit_);
    if (b <= a) continue;
    // Kept inside the entries labelled, and left out where it would run into the last one.
    const double x = std::clamp(SpanCentre(a, b), Left() + w_ / 2, std::max(Left() + w_ / 2, Right() - w_ / 2));
    if (x - w_ / 2 < drawnTo) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%ld", year);
    Label(text, x, y);
    drawnTo = x + w_ / 2;
  }
}

void DateAxis::NumberLabels() {
  const GraphPlayer::TimeSeriesLayout& L = p_.tsLayout;
  const long a = c_.baseDay, b = long(c_.baseDay) + n_ - 1;
  a_ = a;
  const double low = b > a ? a : a - 1, high = a >= b ? b + 1 : b;
  const long K = w_ > 0 ? long(std::trunc(L.usableWidth / w_)) : 0;
  BUCKETINFO best;
  bool found = false;
  long bestCost = 0;
  for (long k = 1; k <= K && k <= 32767; ++k) {
    BUCKETINFO trial;
    const short score = trial.Fix(low, high, short(k), TRUE);
    if (score == BUCKETINFO::kNoLayout) continue;
    const long cost = score + K / k;
    if (!found || cost < bestCost) {
      best = trial;
      bestCost = cost;
      found = true;
    }
  }
  // Not even one label fits: the axis gets no labels and no ticks of its own.
  if (!found) return;
  const double r = best.step;
  const long A = best.stepsPer;
  spacing_ = std::max(long(std::trunc(r * A)), 1L);
  firstLabel_ = long(std::trunc(double(best.first) * r));
  numberLabels_ = true;
  const double y = p_.work.bottom;
  for (long j = 0; j <= best.buckets; ++j) {
    const long value = firstLabel_ + j * spacing_;
    if (value < a || value > b) continue;
    char text[24];
    std::snprintf(text, sizeof text, "%ld", value);
    Label(text, p_.EntryCentre(value - a), y);
  }
  depth_ += H_;
  // Half ticks subdivide the label spacing.
  const double e = L.bWidth[2];
  halfSpacing_ = 0;
  if (A >= 3 && A * e * 3 > tick_) {
    halfSpacing_ = A;
  } else {
    for (long d : {4L, 5L, 2L}) {
      if (spacing_ % d == 0 && spacing_ / d * e * 3 > tick_) {
        halfSpacing_ = spacing_ / d;
        break;
      }
    }
  }
  if (halfSpacing_ != 0 && 3 * e > tick_) halfSpacing_ = 1;
}

bool DateAxis::FullTick(long k, const YMDINFO& d, bool, bool yearStart) const {
  if (numbered_) return numberLabels_ && Mod(a_ + k - firstLabel_, spacing_) == 0;
  if (!years_) return false;
  if (Y_ == 1 || yearStep_ >= 2) return yearStart && Mod(d.year - year0_, yearStep_) == 0;
  return yearStart;
}

bool DateAxis::HalfTick(long k, const YMDINFO& d, bool periodStart, bool yearStart) const {
  const GraphPlayer::TimeSeriesLayout& L = p_.tsLayout;
  if (numbered_) return halfSpacing_ > 0 && Mod(a_ + k - firstLabel_, halfSpacing_) == 0;
  if (years_ && (Y_ == 1 || yearStep_ >= 2)) {
    if (!yearStart) return false;
    for (long s : {1L, yearStep_ / 4, yearStep_ / 5, yearStep_ / 2}) {
      if (s <= 0 || yearStep_ % s != 0) continue;
      if (s * L.bWidth[0] * 3 > tick_) return Mod(d.year, s) == 0;
    }
    return false;
  }
  if (years_) {
    if (!periodStart) return false;
    if (c_.dateClass == kCalendarPerWeek || c_.dateClass == kCalendarDaysPer) {
      if (3 * L.bWidth[1] > tick_) return true;
      if (9 * L.bWidth[1] > tick_) return (d.period - 1) % 3 == 0;
      return false;
    }
    if (3 * L.bWidth[0] > tick_) return true;
    if (g_ > 0 && g_ * L.bWidth[2] * 3 > tick_) return (d.period - 1) % g_ == 0;
    return false;
  }
  // No year labels: entries, or groups of g from the first day number.
  if (3 * L.bWidth[2] > tick_) return true;
  if (g_ > 0 && g_ * L.bWidth[2] * 3 > tick_) return Mod(k - dayStart_, g_) == 0;
  return false;
}

void DateAxis::Ticks() {
  const double oldBottom = p_.work.bottom, newBottom = oldBottom + depth_;
  p_.work.bottom = newBottom;
  p_.LineChoice(0, GENERALMODE{0}, 0);
  if (c_.panelForm == kPanelIndividuals) {
    // No ticks; a line down through the labels where one individual's entries give way to
    // the next one's.
    for (long k = c_.block; Individuals() && k < n_; k += c_.block) {
      const double x = p_.EntryBoundary(double(k));
      p_.MoveTo(VPOINT{x, newBottom});
      p_.LineTo(VPOINT{x, oldBottom});
      p_.LineDone();
    }
    return;
  }
  YMDINFO before = DateOf(-1);
  for (long k = 0; k < n_; ++k) {
    const YMDINFO d = DateOf(k);
    // A period starts where the day of the month does not increase; a year where period 1 does.
    const bool periodStart = !numbered_ && d.day <= before.day;
    const bool yearStart = periodStart && d.period == 1;
    before = d;
    double length = 0;
    if (FullTick(k, d, periodStart, yearStart)) {
      length = tick_;
    } else if (HalfTick(k, d, periodStart, yearStart)) {
      length = tick_ / 2;
    }
    if (length == 0) continue;
    const double x = p_.EntryCentre(k);
    p_.MoveTo(VPOINT{x, newBottom});
    p_.LineTo(VPOINT{x, newBottom - length});
    p_.LineDone();
  }
}

}  // namespace

void GraphPlayer::DoTimeSeriesAxisLabeling(LOGICAL ticks, long first, long last,
                                           const DATEINFO& calendar) {
  work.top = 1;
  work.bottom = 0;
  const double margin = (work.right - work.left) / 20;
  tsLayout = TimeSeriesLayout{};
  tsLayout.usableWidth = (work.right - work.left) - 2 * margin;
  tsLayout.leftBase = work.left + margin;
  tsLayout.entries = std::max(last - first + 1, 0L);
  if (!ticks || tsLayout.entries == 0) return;
  // The axis visits every entry (labels, ticks), and a range read from a damaged file can
  // claim billions of them: past 2^24 entries, far more than a page resolves, it is left out.
  constexpr long kMaxAxisEntries = 1L << 24;
  if (tsLayout.entries > kMaxAxisEntries) return;
  DateAxis axis(*this, calendar, first, last);
  axis.Play();
}

void GraphPlayer::DoGridAndShading(const std::vector<int>& shading, const std::vector<int>& grid) {
  const GENERALMODE mode = source != nullptr ? source->colourMode : GENERALMODE{1};
  const short fill = source != nullptr ? source->shadeStyle : 0;
  const short line = source != nullptr ? source->gridStyle : 0;
  for (size_t i = 0; i + 1 < shading.size(); i += 2) {
    if (fill >= 1) {
      FillChoice(fill, mode);
    } else {
      FillChoice(0, GENERALMODE{0});
    }
    const VPOINT corners[2] = {{EntryBoundary(shading[i]), work.top},
                               {EntryBoundary(shading[i + 1]), work.bottom}};
    PaintBox(corners, FALSE);
  }
  for (int index : grid) {
    if (line >= 1) {
      LineChoice(line, mode, 0);
    } else {
      LineChoice(0, GENERALMODE{0}, 0);
    }
    const double x = EntryCentre(index);
    MoveTo(VPOINT{x, work.top});
    LineTo(VPOINT{x, work.bottom});
    LineDone();
  }
}

}  // namespace zota
