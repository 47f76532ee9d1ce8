// Numeric display formats: the small printf-style format record, the conversion grammar
// the formatter reads, and the routines that choose one format for a column of numbers
// (from a digit picture, from the values themselves, or for the edges of even buckets).
#pragma once

#include "base/types.h"

namespace zota {

// One output format such as "%10.4lf": at most 19 characters and a NUL.
class CFORMAT {
 public:
  static constexpr int kSize = 20;
  char text[kSize] = {};

  const char* c_str() const { return text; }

  // Splits the conversion that starts just after a "%". Width and precision are -1
  // for "*" (taken from the arguments), -2 when absent; flag, modifier and conversion
  // are 0 when absent. For "r" and "R" the modifier receives the fill character.
  // Returns the position just after what was read.
  static const char* Parse(const char* text, char& flag, LOGICAL& zero, int& width,
                           int& precision, char& modifier, char& conversion);

  // Fills the format from a picture of "#" marks with at most one "." and an optional
  // "*" for an unrestricted integer part; FALSE when the picture is invalid (the format
  // is still written from what was counted).
  LOGICAL FromPicture(const char* picture, int* width = nullptr, int* decimals = nullptr);

  // Takes the other format's precision, keeping this format's room for the integer part.
  void MergePrecision(CFORMAT& other);
};

// Accumulator of the shortest fixed format that shows a set of values.
class MinimalRep {
 public:
  static constexpr long kNoLimit = 999;  // no maximum width: decimals are not tracked

  double power = 1;        // power of ten reached by the integer parts
  double scale = 1;        // 10 to the number of decimals
  int64_t digits = 0;      // smallest k with 10^k at least every |value| seen
  int64_t decimals = 0;
  int64_t maxWidth = kNoLimit;
  int64_t count = 0;       // set to 1 by the users
  int16_t signSeen = 0;

  MinimalRep() = default;
  explicit MinimalRep(long maximumWidth) { InitWidth(maximumWidth); }

  // Automatic format of at most the given width.
  void InitWidth(long width);
  // Exactly the given decimals, no maximum width, a place for the sign always counted.
  void InitDigits(long places);
  // Widens the accumulator for one value; TRUE when that changed it.
  LOGICAL Adjust(double value);
  // Writes "%W.Dlf", or "%Wlg" when the values cannot be shown in the maximum width;
  // returns the width of the format.
  long ToCFormat(CFORMAT& out) const;

  static void FromData(const double* values, long count, long maximumWidth, CFORMAT& out);
  // The same for up to ten doubles given as arguments.
  static void FromList(long maximumWidth, CFORMAT& out, long count, ...);
};

// Common format of a given width for the values; scales (or null) give the finest digit
// that matters for each value.
void BestRep(const double* values, const double* scales, LOGICAL leading, long count,
             short width, CFORMAT& out);
// BestRep of up to ten doubles given as arguments, with leading set and no scales.
// The count is an int: a short before "..." would not survive the argument promotions.
void BestRepList(short width, CFORMAT& out, int count, ...);

// A partition of a value range into evenly spaced buckets (histogram classes, axis ticks).
class BUCKETINFO {
 public:
  static constexpr short kNoLayout = 16000;

  double step = 1;          // base step: 1, 2 or 5 times a power of ten
  int64_t first = 0;        // lower edge of the first bucket, in base steps
  int16_t stepsPer = 1;     // bucket width in base steps
  int16_t buckets = 0;
  double logBase = 0;       // above 1: edges are exponents of this base

  // Chooses a layout of n buckets over [low, high]; returns its score (lower is
  // better), or kNoLayout when none fits (the fields are then left as they were).
  short Fix(double low, double high, short n, LOGICAL whole);
  // Label format for the chosen layout.
  void Format(CFORMAT& out) const;
};

}  // namespace zota
