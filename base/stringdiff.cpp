// Similarity of two strings for close-match suggestions, rated by the number of
// single-character insertions and deletions between them. The count comes from
// E. W. Myers, "An O(ND) difference algorithm and its variations", Algorithmica 1
// (1986) 251-266: the linear-space divide-and-conquer form (section 4b) that splits at
// the middle snake, with a cut-off that stops the split search on very different long
// strings and takes the furthest-reaching diagonal instead.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/strings.h"

namespace zota {

namespace {

struct Split {
  long x, y;
  bool lowMinimal, highMinimal;
};

class EditCounter {
 public:
  EditCounter(const char* a, long la, const char* b, long lb, std::vector<long>& work)
      : a_(a), b_(b) {
    const size_t span = size_t(la + lb + 3);
    if (work.size() < 2 * span) work.resize(2 * span);
    // Diagonal k = x - y runs from -lb to la; one sentinel slot beyond each end.
    forward_ = work.data() + lb + 1;
    backward_ = work.data() + span + lb + 1;
    long digits = 0;
    for (long n = la + lb; n; n >>= 2) ++digits;
    limit_ = std::max(256L, 1L << digits);
  }

  long Count(long xoff, long xlim, long yoff, long ylim, bool minimal);

 private:
  Split FindSplit(long xoff, long xlim, long yoff, long ylim, bool minimal);
  Split CheapSplit(long xoff, long xlim, long yoff, long ylim, long fmin, long fmax, long bmin,
                   long bmax) const;

  const char* a_;
  const char* b_;
  long* forward_;   // furthest x reached on each diagonal searching forward
  long* backward_;  // smallest x reached on each diagonal searching backward
  long limit_;
};

long EditCounter::Count(long xoff, long xlim, long yoff, long ylim, bool minimal) {
  long edits = 0;
  for (;;) {
    while (xoff < xlim && yoff < ylim && a_[xoff] == b_[yoff]) ++xoff, ++yoff;
    while (xlim > xoff && ylim > yoff && a_[xlim - 1] == b_[ylim - 1]) --xlim, --ylim;
    if (xoff == xlim) return edits + (ylim - yoff);
    if (yoff == ylim) return edits + (xlim - xoff);
    const Split s = FindSplit(xoff, xlim, yoff, ylim, minimal);
    edits += Count(xoff, s.x, yoff, s.y, s.lowMinimal);
    xoff = s.x;  // the upper half in this frame keeps the recursion shallow
    yoff = s.y;
    minimal = s.highMinimal;
  }
}

// Searches from both corners, one edit further each round, until a forward and a
// backward path overlap on a diagonal: that point lies on a shortest edit script.
Split EditCounter::FindSplit(long xoff, long xlim, long yoff, long ylim, bool minimal) {
  long* fd = forward_;
  long* bd = backward_;
  const long dmin = xoff - ylim, dmax = xlim - yoff;
  const long fmid = xoff - yoff, bmid = xlim - ylim;
  const bool odd = ((fmid - bmid) & 1) != 0;
  long fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
  fd[fmid] = xoff;
  bd[bmid] = xlim;
  for (long round = 1;; ++round) {
    if (fmin > dmin) fd[--fmin - 1] = -1; else ++fmin;
    if (fmax < dmax) fd[++fmax + 1] = -1; else --fmax;
    for (long d = fmax; d >= fmin; d -= 2) {
      long x = fd[d - 1] >= fd[d + 1] ? fd[d - 1] + 1 : fd[d + 1];
      long y = x - d;
      while (x < xlim && y < ylim && a_[x] == b_[y]) ++x, ++y;
      fd[d] = x;
      if (odd && bmin <= d && d <= bmax && bd[d] <= x) return {x, y, true, true};
    }
    if (bmin > dmin) bd[--bmin - 1] = LONG_MAX; else ++bmin;
    if (bmax < dmax) bd[++bmax + 1] = LONG_MAX; else --bmax;
    for (long d = bmax; d >= bmin; d -= 2) {
      long x = bd[d - 1] < bd[d + 1] ? bd[d - 1] : bd[d + 1] - 1;
      long y = x - d;
      while (x > xoff && y > yoff && a_[x - 1] == b_[y - 1]) --x, --y;
      bd[d] = x;
      if (!odd && fmin <= d && d <= fmax && x <= fd[d]) return {x, y, true, true};
    }
    if (!minimal && round > limit_)
      return CheapSplit(xoff, xlim, yoff, ylim, fmin, fmax, bmin, bmax);
  }
}

// The search ran too long: split where the forward or the backward search got
// furthest, whichever covered more; only that side's half is then compared exactly.
Split EditCounter::CheapSplit(long xoff, long xlim, long yoff, long ylim, long fmin, long fmax,
                              long bmin, long bmax) const {
  long fbest = -1, fx = 0;
  for (long d = fmax; d >= fmin; d -= 2) {
    long x = std::min(forward_[d], xlim), y = x - d;
    if (y > ylim) x = ylim + d, y = ylim;
    if (x + y > fbest) fbest = x + y, fx = x;
  }
  long bbest = LONG_MAX, bx = 0;
  for (long d = bmax; d >= bmin; d -= 2) {
    long x = std::max(backward_[d], xoff), y = x - d;
    if (y < yoff) x = yoff + d, y = yoff;
    if (x + y < bbest) bbest = x + y, bx = x;
  }
  if (fbest - (xoff + yoff) > (xlim + ylim) - bbest) return {fx, fbest - fx, true, false};
  return {bx, bbest - bx, false, true};
}

}  // namespace

double fstrcmp(const char* a, const char* b) {
  const long la = a ? long(std::strlen(a)) : 0, lb = b ? long(std::strlen(b)) : 0;
  if (la == 0 && lb == 0) return 1;
  if (la == 0 || lb == 0) return 0;
  // Reused between calls so that a close-match search over a whole symbol table does
  // not allocate per name; one per thread, as both the interpreter and the windows ask.
  thread_local std::vector<long> work;
  EditCounter counter(a, la, b, lb, work);
  const long edits = counter.Count(0, la, 0, lb, false);
  if (edits == 0) return 1;
  const double m = (la + lb) / 2.0, e = edits / 2.0;
  return std::pow((m - e) / m, 0.15 * m);
}

}  // namespace zota
