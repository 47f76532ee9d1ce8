// BOOT: entries drawn one by one (with or without replacement), in overlapping,
// non-overlapping, stationary or circular blocks, or by whole panel individuals. The order
// in which uniforms are taken from the shared stream is fixed, so a SEED repeats a run;
// every refusal comes before the first draw.
#include "instructions/transforms/boot_instruction.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/dateinfo.h"
#include "base/memory.h"
#include "base/messages.h"
#include "estimators/panel/panel_groupings.h"
#include "instructions/transforms/transform_support.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/series.h"
#include "numerics/random/stream.h"

namespace zota {

namespace {

// BlockDraws compares these values with the method option; any value other than 2, 3 or 4 is
// handled as overlapping.
enum BlockScheme { kOverlapping = 1, kNonOverlapping = 2, kStationary = 3, kCircular = 4 };

// At least one element is requested, even for a count of zero.
long* Draws(int64_t count) {
  auto* out = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(count > 0 ? count : 1),
                                                           sizeof(long)));
  if (out == nullptr) error(msg::kNoMemory, double(count) * double(sizeof(long)));
  return out;
}

// count uniform draws from lo..hi, refused (1502) before drawing when they cannot be made.
long* DrawEntries(int64_t count, int64_t lo, int64_t hi, bool replace) {
  if (hi < lo) ArgumentOutOfRange("draw range", double(hi - lo + 1), ">0");
  // Without replacement the range must hold enough distinct entries: 120 draws from 1..100 are
  // refused.
  if (!replace && count > hi - lo + 1) {
    char limit[48];
    std::snprintf(limit, sizeof limit, "at most %lld without replacement",
                  static_cast<long long>(hi - lo + 1));
    ArgumentOutOfRange("entries drawn", double(count), limit);
  }
  long* out = Draws(count);
  randomIntegers(out, long(count), long(lo), long(hi), replace ? TRUE : FALSE);
  return out;
}

// Takes a single number at the moment it is needed, for schemes whose next draw depends on how far
// the current block has run.
long DrawOne(int64_t lo, int64_t hi) {
  long value = long(lo);
  randomIntegers(&value, 1, long(lo), long(hi), TRUE);
  return value;
}

// Draws one individual for each individual that start..end touches and keeps the position in time.
// With 10 periods, entry 13 is individual 1 at time 2, both from zero; if individual 2 is drawn,
// the index is 10 * 2 + 2 + 1 = 23. The draw range parameters play no part here.
void PanelDraws(int64_t* index, int64_t start, int64_t end, bool replace) {
  int64_t periods;
  // A panel calendar fixes the block length and the BLOCK option is then not consulted.
  if (BaseDate().panelForm == kPanelIndividuals && BaseDate().block >= 1) {
    periods = BaseDate().block;
  } else {
    if (!OptionGiven(kBootOptBlo)) error(msg::kRequires, "BOOT", "BLOCK or panel CALENDAR");
    periods = int64_t(OptionReal(kBootOptBlo, 0));
    if (periods < 1) ArgumentOutOfRange("BLOCK", double(periods), ">0");
  }
  PANELINFO info;
  info.blockLength = long(periods);
  const long first = StdPanelIndiv(long(start), &info), last = StdPanelIndiv(long(end), &info);
  // As many individuals are drawn as the range holds, so without replacement the result is a
  // reordering of them.
  const long* drawn = DrawEntries(last - first + 1, first, last, replace);
  for (int64_t t = start; t <= end; ++t) {
    const long d = drawn[StdPanelIndiv(long(t), &info) - first];
    index[t] = periods * d + StdPanelTime(long(t), &info) + 1;
  }
}

// Fills the index from blocks of consecutive entries within lo..hi. Blocks are drawn with
// replacement in every scheme, as the replacement option is not passed in.
void BlockDraws(int64_t* index, int64_t start, int64_t end, int64_t lo, int64_t hi) {
  const double b = OptionReal(kBootOptBlo, 0);
  if (!(b > 0)) ArgumentOutOfRange("BLOCK", std::trunc(b), ">0");
  const int64_t scheme = OptionInteger(kBootOptMet);
  const int64_t length = int64_t(b);
  // The stationary scheme uses b itself, which may be fractional. The others use the truncated
  // length, so 2.7 acts as 2 and 0.5 is refused.
  if (scheme != kStationary && length < 1) ArgumentOutOfRange("BLOCK", double(length), ">0");
  if (hi < lo) ArgumentOutOfRange("draw range", double(hi - lo + 1), ">0");
  const int64_t n = end - start + 1;
  switch (scheme) {
    case kNonOverlapping: {
      // Only whole blocks counted from lo can be drawn: with 1..10 and length 3 there are three,
      // and entry 10 is never chosen. For n = 7, (7 - 1) / 3 + 1 = 3 blocks are drawn and the last
      // is cut short.
      const int64_t blocks = (hi - lo + 1) / length;
      if (blocks < 1) ArgumentOutOfRange("BLOCK", double(length), "no longer than the draw range");
      const long* k = DrawEntries((n - 1) / length + 1, 0, blocks - 1, true);
      for (int64_t c = 0; c < n; ++c) index[start + c] = lo + length * k[c / length] + c % length;
      break;
    }
    case kStationary: {
      // A new block starts with probability 1 / b, so b is the mean length apart from cuts at hi:
      // for b = 4, when u is below 0.25. The uniform is taken even for the first entry, right
      // after this draw; changing that would alter what a given SEED produces.
      int64_t current = DrawOne(lo, hi);
      for (int64_t c = 0; c < n; ++c) {
        const double u = RandomUniform();
        if (u * b < 1 || current > hi) current = DrawOne(lo, hi);
        index[start + c] = current++;
      }
      break;
    }
    case kCircular: {
      // Blocks wrap from hi to lo, so a length beyond the draw range is allowed. With 1..10 and
      // length 4, a block starting at 9 gives 9, 10, 1, 2.
      int64_t current = lo;
      for (int64_t c = 0; c < n; ++c) {
        if (c % length == 0) current = DrawOne(lo, hi);
        index[start + c] = current;
        current = current == hi ? lo : current + 1;
      }
      break;
    }
    default: {  // overlapping
      if (hi - length + 1 < lo) {
        ArgumentOutOfRange("BLOCK", double(length), "no longer than the draw range");
      }
      // Starts stop at hi - length + 1 so that no block runs past hi: 1..10 with length 4 allows
      // starts 1 to 7.
      const long* first = DrawEntries((n - 1) / length + 1, lo, hi - length + 1, true);
      for (int64_t c = 0; c < n; ++c) index[start + c] = first[c / length] + c % length;
      break;
    }
  }
}

}  // namespace

void BootInstruction() {
  SERIES* series = ParamSeries(1);
  // The result is stored as 64-bit integers straight into the series' memory, so no other element
  // type can be accepted.
  if (series == nullptr || series->elementType != kTypeInteger) {
    ArgumentMissing("BOOT", "INDEX array");
  }
  const RANGE range = MakingRange(2);
  const ParamEntries draw = ParamRange(4);
  // Each end of the draw range falls back on its own to the range being filled.
  const int64_t lo = draw.start != kEntryNotGiven ? draw.start : range.start;
  const int64_t hi = draw.end != kEntryNotGiven ? draw.end : range.end;
  // An empty range is not an error: the instruction ends with the series unchanged and no draw
  // taken.
  if (range.end < range.start) return;
  RANGEINFO writing;
  writing.start = range.start;
  writing.end = range.end;
  SERIES::ExtendRange(series, writing, "Writing");  // a range the series cannot take is refused now
  // Drawn into scratch storage and written only when every draw was made, so a refused
  // BOOT leaves the index series as it was.
  auto* drawn = static_cast<int64_t*>(
      EMemoryManager::AllocTemp(uint64_t(range.Count()), sizeof(int64_t)));
  if (drawn == nullptr) error(msg::kNoMemory, double(range.Count()) * 8.0);
  // Shifted so that the drawing functions can index by entry number; the final copy uses the
  // unshifted pointer.
  int64_t* index = drawn - range.start;
  const bool replace = OptionInteger(kBootOptRep) != 0;
  if (OptionInteger(kBootOptPan) != 0) {
    PanelDraws(index, range.start, range.end, replace);
  } else if (OptionGiven(kBootOptBlo)) {
    BlockDraws(index, range.start, range.end, lo, hi);
  } else {
    const long* single = DrawEntries(range.Count(), lo, hi, replace);
    for (int64_t t = range.start; t <= range.end; ++t) index[t] = single[t - range.start];
  }
  SERIES::WriteCheck(series, writing);
  if (series->Data() == nullptr) ArgumentMissing("BOOT", "INDEX array");
  std::memcpy(reinterpret_cast<int64_t*>(series->Data()) + range.start, drawn,
              size_t(range.Count()) * sizeof(int64_t));
}

}  // namespace zota
