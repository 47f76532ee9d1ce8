// Between real and complex series (RTOC, CTOR), polar form (POLAR), the extremes of a part
// (CXTR) and the listing of complex series in columns (CPRINT).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/cformat.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/types.h"
#include "estimators/spectral/complex_ops.h"
#include "instructions/program/environment_instruction.h"
#include "instructions/timeseries/frequency_handlers.h"
#include "instructions/timeseries/frequency_setup.h"
#include "instructions/transforms/transform_support.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/tolist.h"
#include "language/tables/option_slots.h"
#include "language/tables/option_table.h"
#include "language/types/type_table.h"
#include "language/workspace/complex_workspace.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// The part PAR chooses: 1 real, 2 imaginary, 3 modulus.
double Part(COMPLEX x, int64_t part) {
  // A part other than 2 or 3, 0 included, falls through to the real part. For 3 + 4i, parts 1, 2
  // and 3 give 3, 4 and 5.
  return part == 2 ? x.im : part == 3 ? ComplexModulus(x) : x.re;
}

// The series of the two cards, paired in order; a second card shorter than the first
// would leave sources without a target.
long CardPairs(ETYPECODE firstType, ETYPECODE secondType, SERIES*** first, SERIES*** second) {
  long n = 0;
  *first = reinterpret_cast<SERIES**>(CardList(firstType, 0, &n));
  long m = 0;
  *second = reinterpret_cast<SERIES**>(CardList(secondType, n, &m));
  // Extra series on the second card are tolerated and ignored, since the count returned is that of
  // the first card. Both callers can then index either list up to that count.
  if (m < n) error(msg::kWrongValueCount, n, m);
  return n;
}

}  // namespace

// Copies real values into the real parts of complex series, pair by pair. Clearing, copying and
// mirroring must stay in that order: clearing later would erase the data, and mirroring earlier
// would reflect zeros.
void RtoCInstruction() {
  SERIES** reals = nullptr;
  SERIES** complexes = nullptr;
  const long pairs = CardPairs(kTypeSeriesReal, kTypeSeriesComplex, &reals, &complexes);
  const bool pad = OptionInteger(kRtocOptPad) != 0;
  const bool even = OptionInteger(kRtocOptEve) != 0;
  const bool label = OptionInteger(kRtocOptLab) != 0;
  int64_t count = 1;
  for (long i = 0; i < pairs; ++i) {
    SERIES* r = reals[i];
    SERIES* c = complexes[i];
    if (r == nullptr || c == nullptr) error(msg::kSeriesDoesNotExist);
    const ParamEntries given = ParamRange(1);
    RANGE range = MakingRange(given.start, given.end);
    // The flags record which ends the user left out, and must be set before the refinement against
    // the series.
    range.startDefaulted = given.start == kEntryNotGiven;
    range.endDefaulted = given.end == kEntryNotGiven;
    range.RefineFromSeriesLag(r, 0);
    const double* x = PrepareReading(r, range);
    const int64_t length = CSeriesDefaultEnd();
    if (pad || even) {
      COMPLEX* z = CSeriesWriting(c, 1, length);
      // The whole storage is cleared, not just 1 to length, so nothing from earlier use survives
      // around the copied range. With EVE this also gives the mirror zeros to read where the
      // source range doesn't reach.
      std::fill(z + c->storageStart, z + c->storageEnd + 1, COMPLEX{0.0, 0.0});
      c->definedStart = 1;
      c->definedEnd = length;
    }
    // The shift puts the first source entry at parameter 3. A range of 5 to 10 with a target start
    // of 1 has offset -4 and fills entries 1 to 6.
    const int64_t offset = ParamGiven(3) ? ParamInteger(3, range.start) - range.start : 0;
    COMPLEX* z = CSeriesWriting(c, range.start + offset, range.end + offset);
    for (int64_t e = range.start; e <= range.end; ++e) {
      // A missing value becomes zero, so it adds nothing to sums later taken over the complex
      // series.
      z[e + offset] = IsMissing(x[e]) ? COMPLEX{0.0, 0.0} : COMPLEX{x[e], 0.0};
    }
    // Made even, x(N - j) = x(j) counting from 0, the series has a real transform.
    if (even && length > 2) {
      z = CSeriesWriting(c, 1, length);
      // With length 8, entries 8, 7 and 6 take the values of 2, 3 and 4, while 1 and 5 stay as
      // they are. With length 7, entries 7, 6 and 5 take 2, 3 and 4. Data copied into the upper
      // part are overwritten.
      for (int64_t k = length; k > length / 2 + 1; --k) z[k] = z[length + 2 - k];
    }
    if (label) std::snprintf(c->name, sizeof c->name, "%.16s", r->name);
    // Overwritten on each pass, so %NOBS ends as the length of the last pair's range, or 1 when
    // there are no pairs.
    count = range.Count();
  }
  SetReserved("%NOBS", double(count));
}

// Takes one part of every step-th complex entry and packs the results into consecutive real
// entries from t0.
void CtoRInstruction() {
  SERIES** complexes = nullptr;
  SERIES** reals = nullptr;
  // The targets are made when new, as in every list of target series.
  const long pairs = CardPairs(kTypeSeriesComplex, argtype::kSeriesRealNew, &complexes, &reals);
  const int64_t step = std::max<int64_t>(OptionInteger(kCtorOptInt), 1);
  const int64_t part = OptionInteger(kCtorOptPar);
  for (long i = 0; i < pairs; ++i) {
    SERIES* c = complexes[i];
    if (c == nullptr || reals[i] == nullptr) error(msg::kSeriesDoesNotExist);
    const ParamEntries given = ParamRange(1);
    // An end left out comes from the defined range of this pair's own source, so pairs of
    // different lengths are converted over different ranges.
    const int64_t first = given.start != kEntryNotGiven ? given.start : c->definedStart;
    const int64_t last = given.end != kEntryNotGiven ? given.end : c->definedEnd;
    CSeriesUsing(c, first, last);
    const int64_t t0 = ParamGiven(3) ? ParamInteger(3, first) : first;
    // The target's end matches the number of passes in the loop below. Entries 1 to 10 by step 3
    // read 1, 4, 7 and 10, and 9 / 3 = 3 gives t0 to t0 + 3.
    double* y = PrepareWriting(reals[i], t0, t0 + (last - first) / step);
    const COMPLEX* z = reinterpret_cast<const COMPLEX*>(c->Data());
    int64_t t = t0;
    for (int64_t e = first; e <= last; e += step) y[t++] = Part(z[e], part);
  }
}

// Parameter 4 receives the modulus and parameter 5 the phase, in separate passes; either may be
// left out.
void PolarInstruction() {
  SERIES* source = nullptr;
  const RANGE range = ComplexSourceRange(&source);
  const int64_t offset = ParamGiven(6) ? ParamInteger(6, range.start) - range.start : 0;
  const bool periods = OptionInteger(kPolarOptPer) != 0;
  // The number of entries in the range serves as the length N when phases are turned into periods.
  const double n = double(range.end - range.start + 1);
  for (long slot : {4L, 5L}) {
    SERIES* target = ParamSeries(slot);
    if (target == nullptr) continue;
    CSeriesWriting(target, range.start + offset, range.end + offset);
    const COMPLEX* x = CSeriesUsing(source, range.start, range.end);
    COMPLEX* y = reinterpret_cast<COMPLEX*>(target->Data());
    // Read the whole range before writing: the target may be the source.
    for (int64_t e = range.start; e <= range.end; ++e) {
      double value = 0;
      if (slot == 4) {
        value = ComplexModulus(x[e]);
      } else {
        value = ComplexPhase(x[e], precision);
        // The phase in periods at the frequency of the entry; entry 1 is frequency 0.
        if (periods && e >= 2) value = value * (n / kTwoPi) / double(e - 1);
      }
      y[e + offset] = {value, 0.0};
    }
  }
}

void CXtrInstruction() {
  SERIES* source = nullptr;
  const RANGE range = ComplexSourceRange(&source);
  const COMPLEX* x = CSeriesUsing(source, range.start, range.end);
  // An empty range must stop here, because the search starts from the value at range.start.
  if (range.end < range.start) error(msg::kNoUsableEntries);
  const int64_t part = OptionInteger(kCxtrOptPar);
  double maximum = Part(x[range.start], part), minimum = maximum;
  int64_t maxEntry = range.start, minEntry = range.start;
  for (int64_t e = range.start + 1; e <= range.end; ++e) {
    const double v = Part(x[e], part);
    // Strict comparisons keep the earliest entry among equal extremes. One value can't pass both
    // tests, because maximum is at least minimum from the start. A NaN after the first entry fails
    // both and is passed over.
    if (v > maximum) {
      maximum = v;
      maxEntry = e;
    } else if (v < minimum) {
      minimum = v;
      minEntry = e;
    }
  }
  // The results are stored before the PRI test, so they are available even when printing is off.
  SetReserved("%MAXENT", double(maxEntry));
  SetReserved("%MAXIMUM", maximum);
  SetReserved("%MINENT", double(minEntry));
  SetReserved("%MINIMUM", minimum);
  if (OptionInteger(kCxtrOptPri) == 0) return;
  static const char* const kParts[] = {"Real Part", "Imaginary Part", "Absolute Value"};
  const char* title = OptionText(kCxtrOptTit);
  if (title != nullptr) {
    fmtOutput("%s\n", title);
  } else {
    fmtOutput("Extreme Values of %s of Series %s\n", kParts[std::clamp<int64_t>(part, 1, 3) - 1],
              source->name);
  }
  CFORMAT format;
  // One format is chosen from both extremes, so the two lines show their values in the same form.
  MinimalRep::FromList(13, format, 2, maximum, minimum);
  char line[96];
  // The format is built in two stages: the number's format is inserted here, and %%ld becomes %ld
  // for the call that prints the value and the entry.
  std::snprintf(line, sizeof line, "Minimum Value is %s at Entry %%ld\n", format.c_str());
  fmtOutput(line, minimum, long(minEntry));
  std::snprintf(line, sizeof line, "Maximum Value is %s at Entry %%ld\n", format.c_str());
  fmtOutput(line, maximum, long(maxEntry));
}

namespace {

// One printed column. The data pointer is addressed by entry number, and width covers both parts
// of a complex value.
struct PrintColumn {
  SERIES* series = nullptr;
  const COMPLEX* data = nullptr;
  int64_t first = 0;
  int64_t last = 0;
  CFORMAT format;
  int width = 25;
};

// The column's format: the common real format of +-M turned complex ("l" becomes "Z"), or
// the picture's precision (and width, when it gives one) in its place.
void ColumnFormat(PrintColumn& column, const char* picture) {
  double largest = 0;
  for (int64_t e = column.first; e <= column.last; ++e) {
    // The modulus is at least as large as either part in absolute value, so a format that holds
    // plus and minus the largest modulus holds both parts.
    largest = std::max(largest, ComplexModulus(column.data[e]));
  }
  BestRepList(11, column.format, 2, largest, -largest);
  char* l = std::strchr(column.format.text, 'l');
  if (l != nullptr) *l = 'Z';
  if (picture == nullptr) return;
  CFORMAT pictured;
  // A picture that can't be read leaves the common format in place.
  if (!pictured.FromPicture(picture)) return;
  char flag = 0, modifier = 0, conversion = 0;
  LOGICAL zero = FALSE;
  int pw = -2, pp = -2, w2 = -2, p2 = -2;
  CFORMAT::Parse(pictured.text + 1, flag, zero, pw, pp, modifier, conversion);
  char columnModifier = 0, columnConversion = 0;
  CFORMAT::Parse(column.format.text + 1, flag, zero, w2, p2, columnModifier, columnConversion);
  const int precisionWanted = std::max(pp, 0);
  // Without a width in the picture, the common width is adapted to the new precision. A common
  // format of 12.4 with 2 decimals wanted gives (12 - 4 + 1) + 2 + 1 = 12.
  const int width = pw > 0 ? pw : p2 >= 1 ? (w2 - p2 + 1) + precisionWanted + 1 : w2 + precisionWanted + 1;
  std::snprintf(column.format.text, CFORMAT::kSize, "%%%d.%d%c%c", width, precisionWanted,
                columnModifier != 0 ? columnModifier : 'Z', columnConversion != 0 ? columnConversion : 'f');
  // Two numbers and three further characters: a number width of 11 gives 25, the default.
  if (width >= 6) column.width = 2 * width + 3;
}

}  // namespace

void CPrintInstruction() {
  SERIES** list = nullptr;
  const long listed = ParamCount() > 2 ? ParamCount() - 2 : 0;
  const long count = listed > 0 ? ParamComplexSeriesFrom(3, listed, &list) : 0;
  if (count == 0) {
    fmtOutput("\n");
    return;
  }
  // The label takes 14 characters and a column 25 plus a space. A line of 80 gives 66 / 26 = 2
  // columns. The upper limit of 5 is the size of the columns array.
  const long perBlock = std::clamp<long>((long(ZOTAEnvironment) - 14) / 26, 1, 5);
  const int64_t labels = OptionInteger(kCprintOptLc);  // 1 periods, 2 entries, 3 frequencies
  const char* picture = OptionText(kCprintOptPic);
  PrintColumn columns[5];
  for (long b = 0; b < count; b += perBlock) {
    const long width = std::min(perBlock, count - b);
    fmtOutput("\n\n   ENTRY%14t");
    int64_t first = INT64_MAX, last = INT64_MIN;
    for (long k = 0; k < width; ++k) {
      PrintColumn& column = columns[k];
      // The array is reused from block to block, so the previous block's format and width are
      // cleared first.
      column = PrintColumn{};
      column.series = list[b + k];
      if (column.series == nullptr || column.series == SeriesNotGiven()) error(msg::kSeriesDoesNotExist);
      column.first = column.series->definedStart;
      column.last = column.series->definedEnd;
      column.data = CSeriesUsing(column.series, column.first, column.last);
      ColumnFormat(column, picture);
      // The block runs over the union of its columns' ranges, unless parameters 1 and 2 replace
      // the ends.
      first = std::min(first, column.first);
      last = std::max(last, column.last);
    }
    for (long k = 0; k < width; ++k) fmtOutput("%^*s ", columns[k].width, columns[k].series->name);
    fmtOutput("\n");
    if (ParamGiven(1)) first = ParamInteger(1, first);
    if (ParamGiven(2)) last = ParamInteger(2, last);
    const int64_t length = OptionInteger(kCprintOptLen) > 0 ? OptionInteger(kCprintOptLen) : last - first + 1;
    // NUM renumbers the entry labels so that the first row shows it: first = 5 with NUM = 1 gives
    // offset -4. Frequencies and periods still use the true entry.
    const int64_t offset = OptionGiven(kCprintOptNum) ? OptionInteger(kCprintOptNum) - first : 0;
    const int64_t step = std::max<int64_t>(OptionInteger(kCprintOptInt), 1);
    for (int64_t e = first; e <= last; e += step) {
      if (labels == 3) {
        // With length 100, entry 26 has frequency 25 * 2 pi / 100 = 1.570796 and a period of 100 /
        // 25 = 4. Entry 1 has frequency zero, hence its infinite period.
        fmtOutput("%11.6lf%14t", double(e - 1) * kTwoPi / double(length));
      } else if (labels == 1) {
        if (e == 1) {
          fmtOutput("  Infinite%14t");
        } else {
          fmtOutput("%11.4lf%14t", double(length) / double(e - 1));
        }
      } else {
        fmtOutput("%11d%14t", long(e + offset));
      }
      for (long k = 0; k < width; ++k) {
        const PrintColumn& column = columns[k];
        // This test also keeps the read of data[e] within the entries requested for the column, as
        // the rows may run beyond them.
        if (e < column.first || e > column.last) {
          fmtOutput("%^*s ", column.width, "NA");
        } else {
          fmtOutput(column.format.c_str(), column.data[e].re, column.data[e].im);
          fmtOutput(" ");
        }
      }
      fmtOutput("\n");
    }
  }
  fmtOutput("\n");
}

}  // namespace zota
