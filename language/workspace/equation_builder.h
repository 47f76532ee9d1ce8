// EQUATIONEDIT: assembles a linear equation term by term. A term added on a (series, lag)
// already present is merged into it; the Constant merges whatever its lag. Dump writes the
// terms into an equation, optionally in the canonical order (Constant first, each series'
// lags together and ascending, moving-average terms last).
#pragma once

#include <cstdint>
#include <vector>

#include "language/workspace/equation.h"

namespace zota {

class SERIES;

struct EQUATIONTERM {
  double coefficient;
  SERIES* series;
  int64_t lag;
};

class EQUATIONEDIT {
 public:
  std::vector<EQUATIONTERM> terms;
  SERIES* dependent = nullptr;
  double variance = 0.0;
  int64_t count = 0;
  // The term being built by the formula linearizer.
  bool workPending = false;
  EQUATIONTERM work{0.0, nullptr, 0};

  // Empties the builder, then (with an equation) takes its dependent, variance and terms.
  void Start(const EQUATION* equation);
  // A null series is the Constant.
  void Add(SERIES* series, int64_t lag, double coefficient);
  void AddFromWork();
  // Adds weight x each term of the equation at its lag + shift; with weight 1, shift 0 and
  // no dependent yet, the equation's dependent and variance are taken too.
  void Combine(const EQUATION* equation, double weight, int64_t shift);
  void Lag(const EQUATION* equation, int64_t shift);
  // Writes the terms into the target (a new temporary equation when null) and returns it.
  EQUATION* Dump(EQUATION* target, bool ordered);
};

}  // namespace zota
