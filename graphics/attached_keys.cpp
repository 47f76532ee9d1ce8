// Key labels attached to their lines: each series' label goes where its line leaves the
// most room above or below it, the other lines taken into account.
#include <algorithm>
#include <vector>

#include "base/fmt.h"
#include "base/messages.h"
#include "graphics/recorder.h"

namespace zota {

namespace {
constexpr double kLabelGap = 0.008125;
constexpr int kAbove = 32, kBelow = 22;  // JUX: centred, standing on or hanging from y

// One value per series and entry (index t - first).
using SeriesGrid = std::vector<std::vector<double>>;

// Window extremes of each series at each entry from first + L on, over the last L + 1
// entries, as vertical positions.
void WindowExtremes(const GRAPHINFO& info, long n, long N, long L, SeriesGrid& hi, SeriesGrid& lo) {
  const long W = L + 1;
  hi.assign(size_t(n), std::vector<double>(size_t(N), 0));
  lo.assign(size_t(n), std::vector<double>(size_t(N), 0));
  std::vector<double> ring(static_cast<size_t>(W));
  for (long s = 0; s < n; ++s) {
    for (long t = info.first; t <= info.last; ++t) {
      double v = 0;
      double value;
      if (info.Value(info.series, s, t, value)) v = info.vertical.Position(value);
      ring[size_t((t - info.first) % W)] = v;
      if (t - info.first < L) continue;
      const auto [mn, mx] = std::minmax_element(ring.begin(), ring.end());
      hi[size_t(s)][size_t(t - info.first)] = *mx;
      lo[size_t(s)][size_t(t - info.first)] = *mn;
    }
  }
}

// The room above each series at each entry, the other lines taken into account.
SeriesGrid RoomAbove(const SeriesGrid& hi, const SeriesGrid& lo, long n, long N, long L) {
  SeriesGrid above(size_t(n), std::vector<double>(size_t(N), 0));
  for (long s = 0; s < n; ++s)
    for (long k = L; k < N; ++k) above[size_t(s)][size_t(k)] = 1 - hi[size_t(s)][size_t(k)];
  for (long s = 0; s < n; ++s) {
    for (long o = 0; o < n; ++o) {
      if (o == s) continue;
      for (long k = L; k < N; ++k) {
        const double hs = hi[size_t(s)][size_t(k)], ls = lo[size_t(s)][size_t(k)];
        const double ho = hi[size_t(o)][size_t(k)], lob = lo[size_t(o)][size_t(k)];
        double candidate;
        if (lob > hs) {
          candidate = lob - hs;
        } else if (ls > ho) {
          candidate = 1 - hs;
        } else {
          candidate = hs - ho > 0.0625 ? std::min(hs - ho, 1 - hs) : 0;
        }
        double& a = above[size_t(s)][size_t(k)];
        a = std::min(a, candidate);
      }
    }
  }
  return above;
}

// The entry (index) where series s's label goes and whether it goes above its line; false
// when there is no room anywhere.
bool PickLabelEntry(const std::vector<double>& above, const std::vector<double>& below, long s,
                    long first, long L, long N, long* entry, bool* up) {
  double bestMin = 0, bestAbove = 0, bestBelow = 0;
  long t1 = -1, t2 = -1, t3 = -1;
  bool t1Above = false;
  for (long k = L; k < N; ++k) {
    const double A = above[size_t(k)], B = below[size_t(k)];
    if (activeDebug != 0) fmtOutput("%ld(%ld), above %lf, below %lf\n", s, k + first, A, B);
    if (std::min(A, B) > bestMin) {
      bestMin = std::min(A, B);
      t1 = k;
      t1Above = A > B;
      if (activeDebug != 0) fmtOutput("Picking This One\n");
    }
    if (A > bestAbove) {
      bestAbove = A;
      t2 = k;
    }
    if (B > bestBelow) {
      bestBelow = B;
      t3 = k;
    }
  }
  if (bestMin > 0) {
    *entry = t1;
    *up = t1Above;
  } else if (bestAbove > bestBelow) {
    *entry = t2;
    *up = true;
  } else if (bestBelow > 0) {
    *entry = t3;
    *up = false;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void GraphRecorder::TSAttachedKeys(const GRAPHINFO& info, const char* const* labels) {
  const long n = info.count;
  const long N = info.last - info.first + 1;
  // The count of entries is a 16-bit count: longer graphs get no attached keys.
  if (n <= 0 || N <= 0 || N > 32767 || labels == nullptr) return;
  const long L = N / 12;

  // The horizontal layout the families use at playback.
  double F = 0.9;
  long D = N;
  if (info.last - info.first >= 30000) {
    while (D > 60001) {
      D /= 2;
      F /= 2;
    }
  }
  auto centre = [&](long t) {
    const long k = t - info.first;
    return ((double(k) * F / D + 0.05) + (double(k + 1) * F / D + 0.05)) / 2;
  };

  SeriesGrid hi, lo;
  WindowExtremes(info, n, N, L, hi, lo);
  const SeriesGrid above = RoomAbove(hi, lo, n, N, L);

  for (long s = 0; s < n; ++s) {
    long k;
    bool up;
    // No room anywhere: no label.
    if (!PickLabelEntry(above[size_t(s)], lo[size_t(s)], s, info.first, L, N, &k, &up)) continue;
    if (labels[s] == nullptr || k < 0) continue;
    const double x = centre(k + info.first);
    if (up) {
      TextPlace(labels[s], fonts[gfont::kKeyLabels], kAbove, x, hi[size_t(s)][size_t(k)] + kLabelGap);
    } else {
      TextPlace(labels[s], fonts[gfont::kKeyLabels], kBelow, x, lo[size_t(s)][size_t(k)] - kLabelGap);
    }
  }
}

}  // namespace zota
