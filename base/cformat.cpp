// Numeric display formats: the conversion grammar, digit pictures, the shortest common
// fixed format of a set of values, the best format of a given width, and bucket layouts.
#include "base/cformat.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/messages.h"

namespace zota {

namespace {

// Widths and precisions beyond this are saturated: the formatter cuts widths at 256
// anyway, and an unbounded digit run must not overflow the int.
constexpr int kLargestCount = 99999999;

// Reads "*" (-1), a run of digits (its value) or nothing (-2).
const char* ReadCount(const char* p, int& value) {
  if (*p == '*') {
    value = -1;
    return p + 1;
  }
  if (*p < '0' || *p > '9') {
    value = -2;
    return p;
  }
  value = 0;
  for (; *p >= '0' && *p <= '9'; ++p)
    if (value <= kLargestCount / 10) value = value * 10 + (*p - '0');
  if (value > kLargestCount) value = kLargestCount;
  return p;
}

// Counts written into a format are kept to 7 digits so that "%W.Dlf" always fits.
int Fit(int64_t n) { return int(std::clamp<int64_t>(n, -999999, 9999999)); }

bool OneOf(char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

const char* AfterPercent(const char* text) { return *text == '%' ? text + 1 : text; }

}  // namespace

const char* CFORMAT::Parse(const char* p, char& flag, LOGICAL& zero, int& width,
                           int& precision, char& modifier, char& conversion) {
  flag = OneOf(*p, "+-^") ? *p++ : 0;
  zero = FALSE;
  if (*p == '0') {
    zero = TRUE;
    ++p;
  }
  p = ReadCount(p, width);
  precision = -2;
  if (*p == '.') p = ReadCount(p + 1, precision);
  modifier = OneOf(*p, "FNhlLZ") ? *p++ : 0;
  conversion = 0;
  if (OneOf(*p, "tTrRdiouxXfegEGcsnp")) {
    conversion = *p++;
    if (conversion == 'r' || conversion == 'R') {
      // The fill character rides in the modifier; at the end of the text there is none.
      modifier = *p;
      if (*p) ++p;
    }
  }
  return p;
}

LOGICAL CFORMAT::FromPicture(const char* picture, int* width, int* places) {
  long before = 0, after = 0;
  bool point = false, star = false, valid = true;
  // Each side of the point is either one "*" or a run of "#": "**" and "##*" are refused.
  bool partStar = false;
  for (const char* p = picture ? picture : ""; *p; ++p) {
    switch (*p) {
      case '#':
        if (partStar) valid = false;
        ++(point ? after : before);
        break;
      case '.':
        if (point) valid = false;
        point = true;
        partStar = false;
        break;
      case '*':
        if (partStar || (point ? after : before) > 0) valid = false;
        star = partStar = true;
        break;
      default:
        valid = false;
    }
  }
  if (star && !point)
    std::snprintf(text, kSize, "%%lf");
  else if (!point)
    std::snprintf(text, kSize, "%%%d.0lf", Fit(before));
  else if (star)
    std::snprintf(text, kSize, "%%.%dlf", Fit(after));
  else
    std::snprintf(text, kSize, "%%%d.%dlf", Fit(before + after + 1), Fit(after));
  if (places) *places = int(point ? after : 0);
  if (width) {
    if (star)
      *width = point ? -1 : 0;
    else
      *width = int(point ? before + after + 1 : before);
  }
  return valid ? TRUE : FALSE;
}

void CFORMAT::MergePrecision(CFORMAT& other) {
  char flag, modifier, conversion, otherFlag, otherModifier, otherConversion;
  LOGICAL zero, otherZero;
  int width, places, otherWidth, otherPlaces;
  Parse(AfterPercent(text), flag, zero, width, places, modifier, conversion);
  Parse(AfterPercent(other.text), otherFlag, otherZero, otherWidth, otherPlaces, otherModifier,
        otherConversion);
  // A format without a precision has none to give; writing it would make "%W.-2lf".
  if (otherPlaces < 0) return;
  int merged;
  if (otherWidth >= 0) {
    merged = otherWidth;
  } else if (width >= 0) {
    const int room = places > 0 ? width - places + 1 : width;
    merged = room + otherPlaces + 1;
  } else {
    return;
  }
  char tail[3] = {modifier, conversion, 0};
  if (!modifier) {
    tail[0] = conversion;
    tail[1] = 0;
  }
  std::snprintf(text, kSize, "%%%d.%d%s", merged, otherPlaces, tail);
}

void MinimalRep::InitWidth(long width) {
  *this = MinimalRep();
  maxWidth = width;
  count = 1;
}

void MinimalRep::InitDigits(long places) {
  *this = MinimalRep();
  decimals = places;
  scale = std::pow(10.0, double(places));
  signSeen = 1;
  count = 1;
}

LOGICAL MinimalRep::Adjust(double x) {
  if (IsMissing(x) || x == 0) return FALSE;
  bool changed = false;
  if (x < 0 && !signSeen) {
    signSeen = 1;
    changed = true;
  }
  const double ax = std::fabs(x);
  for (; ax > power; power *= 10) {
    ++digits;
    changed = true;
  }
  if (maxWidth == kNoLimit) return changed ? TRUE : FALSE;
  const int64_t limit = std::min<int64_t>(maxWidth - digits - 1, 12);
  while (decimals < limit) {
    const double scaled = x * scale;
    if (!(std::fabs(scaled - std::floor(scaled + 0.5)) > std::fabs(scaled * 10000) * precision))
      break;
    scale *= 10;
    ++decimals;
    changed = true;
  }
  return changed ? TRUE : FALSE;
}

long MinimalRep::ToCFormat(CFORMAT& out) const {
  const int64_t used = std::max<int64_t>(digits, 1) + (signSeen ? 1 : 0);
  if (used >= maxWidth) {
    std::snprintf(out.text, CFORMAT::kSize, "%%%dlg", Fit(maxWidth));
    return long(maxWidth);
  }
  int64_t places = decimals;
  if (used + places >= maxWidth) places = maxWidth - used - 1;
  std::snprintf(out.text, CFORMAT::kSize, "%%%d.%dlf", Fit(used + places + 1), Fit(places));
  return long(used + places + 1);
}

void MinimalRep::FromData(const double* values, long n, long maximumWidth, CFORMAT& out) {
  MinimalRep rep(maximumWidth);
  for (long i = 0; values && i < n; ++i) rep.Adjust(values[i]);
  rep.ToCFormat(out);
}

void MinimalRep::FromList(long maximumWidth, CFORMAT& out, long n, ...) {
  double values[10];
  if (n > 10) OurBad("category", 754);
  va_list arguments;
  va_start(arguments, n);
  for (long i = 0; i < n; ++i) values[i] = va_arg(arguments, double);
  va_end(arguments);
  FromData(values, std::max(n, 0L), maximumWidth, out);
}

namespace {

int Exponent(double x) { return int(std::floor(std::log10(std::fabs(x)))); }

void WriteGeneral(CFORMAT& out, int width, int neg) {
  const int w = std::max(width, neg + 7);
  std::snprintf(out.text, CFORMAT::kSize, "%%%u.%ulg", unsigned(w), unsigned(w - neg - 7));
}

}  // namespace

void BestRep(const double* values, const double* scales, LOGICAL leading, long n, short width,
             CFORMAT& out) {
  int neg = 0, hi = -32767, lo = 32767;
  for (long i = 0; values && i < n; ++i) {
    const double x = values[i];
    if (IsMissing(x)) continue;
    if (x < 0) neg = 1;
    const double s = scales && !IsMissing(scales[i]) ? scales[i] : 0;
    if (x != 0) hi = std::max(hi, Exponent(x));
    if (s != 0) hi = std::max(hi, Exponent(s));
    if (x == 0) continue;
    if (s != 0)
      lo = std::min(lo, Exponent(s) - 1);
    else if (!scales || std::fabs(x) > precision)
      lo = std::min(lo, Exponent(x) - 1);
  }
  const int finest = leading ? hi - 1 : lo;
  const unsigned w = unsigned(width);
  if (hi == -32767) {
    std::snprintf(out.text, CFORMAT::kSize, "%%%ulf", w);
  } else if (hi >= 0) {
    const int r = neg + hi + 2;  // sign, integer digits, point
    if (r > width)
      WriteGeneral(out, width, neg);
    else if (r - finest > width)
      std::snprintf(out.text, CFORMAT::kSize, "%%%ulf", w);
    else
      std::snprintf(out.text, CFORMAT::kSize, "%%%u.%ulf", w, unsigned(width - r));
  } else if (neg - finest + 5 <= width) {
    std::snprintf(out.text, CFORMAT::kSize, "%%%u.%ulf", w, unsigned(width - neg - 2));
  } else {
    WriteGeneral(out, width, neg);
  }
}

void BestRepList(short width, CFORMAT& out, int n, ...) {
  double values[10];
  if (n > 10) OurBad("category", 640);
  va_list arguments;
  va_start(arguments, n);
  for (int i = 0; i < n; ++i) values[i] = va_arg(arguments, double);
  va_end(arguments);
  BestRep(values, nullptr, TRUE, std::max(n, 0), width, out);
}

short BUCKETINFO::Fix(double low, double high, short n, LOGICAL whole) {
  // Score penalties by steps per bucket: 1, 2, 5 and 10 read best as labels.
  static const short kPenalty[10] = {0, 3, 8, 8, 0, 10, 12, 8, 12, 0};
  // An empty or reversed range, or one with a missing end, has no layout; without this
  // the logarithm below is not finite and the edge counts overflow.
  if (n <= 0 || !std::isfinite(low) || !std::isfinite(high) || !(high > low)) return kNoLayout;
  const double e = std::log10((high - low) / n), f = std::floor(e);
  double base;
  if (e - f < 0.301)
    base = 2 * std::pow(10.0, f - 1);
  else if (e - f < 0.602)
    base = 5 * std::pow(10.0, f - 1);
  else
    base = std::pow(10.0, f);
  if (whole && base < 1) base = 1;
  const double lowSteps = std::floor(low / base), highSteps = std::ceil(high / base);
  constexpr double kLargestSteps = 4.6e18;  // the edge counts are 64-bit
  if (!(std::fabs(lowSteps) < kLargestSteps && std::fabs(highSteps) < kLargestSteps))
    return kNoLayout;
  const int64_t u = int64_t(lowSteps), span = int64_t(highSteps) - u;
  const int64_t v = (span - 1) / n + 1;
  if (v > 10) return kNoLayout;
  short best = kNoLayout;
  for (int64_t a = std::max<int64_t>(v, 1); a <= 10; ++a) {
    const int64_t w = n * a, rem = ((u % a) + a) % a;
    if (rem > w - span) continue;
    const short score = short((w - span) * 30 / w + kPenalty[a - 1]);
    if (score < best) {
      best = score;
      step = base;
      first = u - rem;
      stepsPer = int16_t(a);
      buckets = n;
    }
  }
  return best;
}

void BUCKETINFO::Format(CFORMAT& out) const {
  const double width = stepsPer * step;
  double lower = double(first) * step;
  double upper = lower + width, top = lower + buckets * width;
  // Edges that are zero up to rounding must print as 0, not as 1e-17.
  const double tiny = std::fabs(100 * width) * precision;
  if (std::fabs(upper) <= tiny) upper = 0;
  if (std::fabs(top) <= tiny) top = 0;
  if (logBase > 1) {
    lower = std::pow(logBase, lower);
    upper = std::pow(logBase, upper);
    top = std::pow(logBase, top);
  }
  MinimalRep rep(10);
  rep.Adjust(lower);
  rep.Adjust(upper);
  rep.Adjust(top);
  rep.ToCFormat(out);
}

}  // namespace zota
