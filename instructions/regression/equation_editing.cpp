// Editing linear equations: MODIFY chooses the equation, VREPLACE substitutes a variable
// through a lag filter (or renormalises with SWAP), VADD adds lags with zero coefficients,
// and SMODIFY makes the residuals of a system uncorrelated. The family's table ends the file.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "instructions/instruction_registry.h"
#include "instructions/timeseries/filter_get.h"
#include "language/code/instruction_slots.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/frontend/tolist.h"
#include "language/interpreter/reinitialize.h"
#include "language/tables/instruction_table.h"
#include "language/tables/option_slots.h"
#include "language/tables/option_table.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/equation_builder.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "numerics/linalg/symalg.h"

namespace zota {

namespace {

// Clears the two globals that ModifyInstruction sets and Modified checks. It is installed as a
// reinitialization hook at the end of the file; once it has run, VADD and VREPLACE are refused
// until MODIFY chooses an equation again.
void EndEquationEditing() {
  equationModifying = false;
  equationModified = nullptr;
}

// Both the flag and the pointer must be set, so VADD and VREPLACE can use the result without a
// null test of their own.
EQUATION* Modified() {
  if (!equationModifying || equationModified == nullptr) error(msg::kNoEquationModified);
  return equationModified;
}

void PrintIfAsked(int slot, EQUATION* e) {
  if (OptionInteger(slot) != 0) e->Report();
}

// Serves both as a term of a lag polynomial and as one occurrence of a series in an equation.
struct Term {
  int64_t lag;
  double coefficient;
};

constexpr const char* kKeywords = "DIFF,SDIFF,FILTER,EQUATION,PREWHITE,LAG,SWAP";
// The order is shared with two arrays: Keyword returns the position in codes plus one, and
// KeywordName indexes names by the value itself. A new keyword has to go into all three at the
// same place.
enum { kNoKeyword = 0, kDiff, kSDiff, kFilter, kEquation, kPrewhite, kLag, kSwap };

// The keyword of a parameter by its first three letters; 404 for any other word.
int Keyword(long slot) {
  char word[17];
  ParamLabel(slot, word);
  if (word[0] == '\0') return kNoKeyword;
  static const char* const codes[] = {"DIF", "SDI", "FIL", "EQU", "PRE", "LAG", "SWA"};
  for (int k = 0; k < 7; ++k)
    if (strncasecmp(word, codes[k], 3) == 0) return k + 1;
  // Must not return, since no return statement follows it.
  ArgumentNotOneOf(word, kKeywords);
}

const char* KeywordName(int k) {
  static const char* const names[] = {"", "DIFF", "SDIFF", "FILTER", "EQUATION", "PREWHITE", "LAG", "SWAP"};
  return names[k];
}

// Coefficients of (1 - L)^d (1 - L^S)^s, the binomials by their recurrences.
std::vector<Term> Differencing(int64_t d, int64_t s, int64_t span) {
  std::vector<Term> terms;
  double ck = 1.0;
  for (int64_t k = 0; k <= s; ++k) {
    double cj = 1.0;
    for (int64_t j = 0; j <= d; ++j) {
      // Each pair of powers gives one term. With d = 1, s = 1 and span = 12 the list is lag 0: 1,
      // lag 1: -1, lag 12: -1, lag 13: 1. With d = s = 0 it is the single term 1 at lag 0, a plain
      // substitution. Equal lags, as with span = 1, stay separate entries.
      terms.push_back({j + span * k, cj * ck});
      // Steps to the next signed binomial: for d = 2, cj runs 1, -2, 1.
      cj = -cj * double(d - j) / double(j + 1);
    }
    ck = -ck * double(s - k) / double(k + 1);
  }
  return terms;
}

std::vector<Term> FromFilter(const FILTERRECORD& f) {
  std::vector<Term> terms;
  for (int64_t k = 0; k < f.count; ++k) terms.push_back({f.lags[k], f.weights[k]});
  return terms;
}

std::string EquationName(const EQUATION* e) { return e->name; }

// Solves the equation for one of its regressors, which must stand at lag 0 with a nonzero
// coefficient b, and makes it the dependent variable. From y = 2x + 4z with variance 8, swapping y
// for z gives z = 0.25y - 0.5x with variance 8/16 = 0.5. The checks all come before the first
// write, so a refused swap changes nothing.
void Swap(EQUATION* e, SERIES* old, SERIES* now) {
  double* c = e->Coefficients();
  int64_t at = -1;
  for (int64_t i = 0; i < e->count && at < 0; ++i)
    if (e->regressors[i].series == now && e->regressors[i].lag == 0) at = i;
  if (at < 0) error(msg::kEquationNoSuitableTerm, EquationName(e).c_str(), now->name);
  if (old != e->dependent) error(msg::kNotDependentVariable, old->name, EquationName(e).c_str());
  const double b = c[at];
  if (b == 0.0) error(msg::kZeroCoefficient, now->name, EquationName(e).c_str());
  for (int64_t i = 0; i < e->count; ++i) c[i] *= -1.0 / b;
  // The loop above has turned this entry into -1; it now becomes the coefficient of the old
  // dependent variable, which takes over the regressor's place.
  c[at] = 1.0 / b;
  e->regressors[at].series = old;
  e->variance *= 1.0 / (b * b);
  e->dependent = now;
}

// ---- MODIFY, VADD, VREPLACE ----

void ModifyInstruction() {
  auto* e = ParamObject<EQUATION>(1);
  // Without an equation the instruction does nothing, and an earlier choice stays in force.
  if (e == nullptr || e == EQUATION::kNotGiven) return;
  e->UseCheck(false);
  auto* copy = ParamObject<EQUATION>(2);
  if (copy != nullptr && copy != EQUATION::kNotGiven) {
    // With a second equation the edits go to the copy, and the first equation keeps its terms.
    copy->CopyFrom(e);
    e = copy;
  }
  equationModified = e;
  equationModifying = true;
  PrintIfAsked(kModifyOptPri, e);
}

void VAddInstruction() {
  EQUATION* e = Modified();
  SERIES* series = ParamSeries(1);
  if (series == nullptr) ArgumentMissing("VADD", "series");
  std::vector<int64_t> lags;
  std::vector<int64_t> items;
  // The connecting word may be left out: a number in its place is the first lag.
  char word[17];
  ParamLabel(2, word);
  char* end = nullptr;
  const long first = std::strtol(word, &end, 10);
  // A label counts as a number when strtol consumes it to the end. A connecting word fails this
  // test and is skipped, and the lags then start at parameter 3.
  if (word[0] != '\0' && end != nullptr && *end == '\0') items.push_back(first);
  for (long k = 3; k <= ParamCount(); ++k)
    if (ParamGiven(k)) items.push_back(ParamInteger(k, 0));
  if (!items.empty()) {
    long n = 0;
    const int64_t* expanded = TOListExpand(kTypeInteger, items.data(), long(items.size()), &n, FALSE);
    lags.assign(expanded, expanded + n);
  }
  // A series given without lags is added at lag 0.
  if (lags.empty()) lags.push_back(0);
  EQUATIONEDIT edit;
  edit.Start(e);
  for (int64_t lag : lags) edit.Add(series, lag, 0.0);
  edit.Dump(e, true);
  PrintIfAsked(kVaddOptPri, e);
}

// The ARMA filter of an equation: F = 1 - sum phi L^l from its autoregressive terms, G its
// moving-average terms with their coefficients.
void PrewhiteningFilter(EQUATION* source, std::vector<Term>& filter, std::vector<Term>& average) {
  source->UseCheck(true);
  const double* c = source->Coefficients();
  filter.push_back({0, 1.0});
  for (int64_t i = 0; i < source->count; ++i) {
    SERIES* x = source->regressors[i].series;
    // The autoregressive terms move to the left-hand side, hence the minus sign. From y = 0.5 y{1}
    // + 0.3 MA{1} the filter becomes 1 at lag 0 and -0.5 at lag 1, and average holds 0.3 at lag 1.
    // Other regressors are passed over.
    if (x == source->dependent) filter.push_back({source->regressors[i].lag, -c[i]});
    else if (x != nullptr && x->number == kSeriesMovingAverage)
      average.push_back({source->regressors[i].lag, c[i]});
  }
  auto byLag = [](const Term& a, const Term& b) { return a.lag < b.lag; };
  std::stable_sort(filter.begin(), filter.end(), byLag);
  std::stable_sort(average.begin(), average.end(), byLag);
}

// The lag filter the new series enters through, by the first keyword.
void ReplacementFilter(int first, int64_t d, int64_t s, const EQUATION* e, const SERIES* old,
                       std::vector<Term>& filter, std::vector<Term>& average) {
  FILTERRECORD record;
  switch (first) {
    case kFilter:
      filterGet(nullptr, &record);
      filter = FromFilter(record);
      break;
    case kEquation:
    case kPrewhite: {
      if (!ParamGiven(5))
        ArgumentMissing(first == kEquation ? "VREPLACE with EQUATION" : "VREPLACE with PREWHITE", "equation");
      const int64_t number = ParamInteger(5, 0);
      if (number < 0) error(msg::kInvalidEquationNumber, number);
      // Number 0 means no source equation: EQUATION then calls filterGet with null, just as FILTER
      // does, while PREWHITE refuses it below.
      EQUATION* source = number > 0 ? EQUATION::GetHandle(number) : nullptr;
      if (first == kEquation) {
        filterGet(source, &record);
        filter = FromFilter(record);
        break;
      }
      if (source == nullptr) ArgumentMissing("VREPLACE with PREWHITE", "equation");
      PrewhiteningFilter(source, filter, average);
      break;
    }
    case kLag:
      // A pure lag has no term at lag 0 (unless the lag is 0), so it could not supply a new
      // left-hand side.
      if (old == e->dependent) error(msg::kLagReplacesDependent);
      filter.push_back({ParamInteger(5, 0), 1.0});
      break;
    default: {
      // A seasonal difference spans one year of the base calendar when that is set in periods per
      // year, for example 12 periods, and one entry otherwise.
      const int64_t span = BaseDate().dateClass == kCalendarPerYear ? std::max<int64_t>(1, BaseDate().periods) : 1;
      filter = Differencing(d, s, span);
      break;
    }
  }
}

// The occurrences of the old series are taken out of the equation and the new series enters
// through the filter at each; moving-average terms multiply the rest of the equation.
void SubstituteSeries(EQUATION* e, SERIES* old, SERIES* now, const std::vector<Term>& filter,
                      const std::vector<Term>& average) {
  const bool onLeft = old == e->dependent;
  std::vector<Term> occurrences;
  // The equation is read as 0 = -old + right-hand side, so a dependent variable counts as an
  // occurrence at lag 0 with coefficient -1 and goes through the filter like the others.
  if (onLeft) occurrences.push_back({0, -1.0});
  EQUATIONEDIT edit;
  edit.Start(e);
  for (EQUATIONTERM& t : edit.terms) {
    if (t.series != old) continue;
    occurrences.push_back({t.lag, t.coefficient});
    t.series = nullptr;  // dropped when the list is written back
  }
  if (occurrences.empty()) error(msg::kEquationNoSuitableTerm, EquationName(e).c_str(), old->name);
  // A separate copy is needed because the Add calls below extend edit.terms while the loop over
  // the average still needs the terms as they were.
  std::vector<EQUATIONTERM> remaining;
  for (const EQUATIONTERM& t : edit.terms)
    if (t.series != nullptr) remaining.push_back(t);
  edit.terms = remaining;
  SERIES* movingAverage = SERIES::GetHandle(kSeriesMovingAverage);
  if (movingAverage == nullptr) error(msg::kNoSeriesTable);
  for (const Term& g : average) {
    if (g.lag == 0) continue;
    // Multiplying y = r + u by (1 + gL) gives y = -g y{1} + r + g r{1} + u + g u{1}. This line
    // adds the lagged dependent variable, and the next two the moving-average term and the lagged
    // rest. A replaced dependent variable is left out here because its occurrences are handled by
    // the filter loop.
    if (!onLeft) edit.Add(e->dependent, g.lag, -g.coefficient);
    edit.Add(movingAverage, g.lag, g.coefficient);
    for (const EQUATIONTERM& t : remaining) edit.Add(t.series, t.lag + g.lag, t.coefficient * g.coefficient);
  }
  for (const Term& f : filter) {
    for (const Term& o : occurrences) {
      const int64_t lag = o.lag + f.lag;
      // Take y = 0.9 y{1} + 2x with y replaced by z through 1 - L. The occurrences are -1 at lag 0
      // and 0.9 at lag 1; z receives 0.9 and 1 at lag 1 and -0.9 at lag 2, and the skipped term is
      // z itself on the left.
      if (onLeft && lag == 0) continue;  // the new left-hand side
      edit.Add(now, lag, o.coefficient * f.coefficient);
    }
  }
  edit.Dump(e, true);
  if (onLeft) e->dependent = now;
}

void VReplaceInstruction() {
  EQUATION* e = Modified();
  SERIES* old = ParamSeries(1);
  if (old == nullptr) ArgumentMissing("VREPLACE", "oldseries");
  SERIES* now = ParamSeries(3);
  if (now == nullptr) ArgumentMissing("VREPLACE", "newseries");
  // Parameter 4 is the first keyword and 5 its value, 6 the second keyword and 7 its value. A
  // difference keyword without a number means order 1, while no keyword and no number means order
  // 0.
  const int first = Keyword(4);
  int64_t d = 0, s = 0;
  switch (first) {
    case kNoKeyword: d = ParamInteger(5, 0); break;
    case kDiff: d = ParamInteger(5, 1); break;
    case kSDiff: s = ParamInteger(5, 1); break;
    default: break;
  }
  const int second = Keyword(6);
  if (second != kNoKeyword) {
    // A second keyword is accepted just to combine regular with seasonal differencing, in either
    // order; a leading number without a keyword counts as the regular order.
    if (second == kDiff && first == kSDiff) {
      d = ParamInteger(7, 1);
    } else if (second == kSDiff && (first == kDiff || first == kNoKeyword)) {
      s = ParamInteger(7, 1);
    } else {
      error(msg::kNotAllowedWith, KeywordName(second), KeywordName(first));
    }
  }
  // SWAP rearranges the equation instead of filtering a series, so it leaves before a filter is
  // built.
  if (first == kSwap) {
    Swap(e, old, now);
    PrintIfAsked(kVreplaceOptPri, e);
    return;
  }
  std::vector<Term> filter, average;
  ReplacementFilter(first, d, s, e, old, filter, average);
  SubstituteSeries(e, old, now, filter, average);
  PrintIfAsked(kVreplaceOptPri, e);
}

// ---- SMODIFY ----

double& At(std::vector<double>& packed, long i, long j) {
  // Lower triangle stored by rows, with the indices exchanged when j > i. Both (2,1) and (1,2)
  // reach position 2*3/2 + 1 = 4, so one write sets both halves.
  return i >= j ? packed[size_t(i * (i + 1) / 2 + j)] : packed[size_t(j * (j + 1) / 2 + i)];
}

// One supplementary card of SMODIFY. The snapshot holds the input's terms from before any output
// is written, and the later steps build from it and not from input.
struct Card {
  EQUATION* input = nullptr;
  EQUATION* output = nullptr;
  long column = 0;  // of the covariance matrix, from 0
  EQUATIONEDIT snapshot;
};

void SModifyInstruction() {
  const int64_t q64 = ParamInteger(1, 0);
  if (q64 < 1) ArgumentOutOfRange("equations", double(q64), ">0");
  const long q = long(q64);
  auto* sigma = ParamObject<MATRIX>(2);
  if (sigma == nullptr) ArgumentMissing("SMODIFY", "VCV Matrix");
  long rows = 0, cols = 0;
  const auto* given = static_cast<const double*>(sigma->Use(&rows, &cols));
  if (given == nullptr) error(msg::kArrayNotDimensioned, sigma->name);
  if (rows != q || (cols != q && cols != 0 && sigma->shape != kShapeSymmetric))
    error(msg::kWrongDimensions, int(q), int(q), int(rows), int(cols));
  // Every card is read, and every input equation taken as it stands, before any output is
  // written: an output may be the input of a later card.
  std::vector<Card> cards(static_cast<size_t>(q));
  for (long i = 0; i < q; ++i) {
    static const ETYPECODE templ[] = {kTypeEquation, argtype::kEquationNew, kTypeInteger, 0};
    int64_t values[4] = {};
    ETYPECODE types[4] = {};
    SuppCardTemplate(i, templ, values, types);
    Card& c = cards[size_t(i)];
    c.input = reinterpret_cast<EQUATION*>(values[0]);
    if (c.input == nullptr || c.input == EQUATION::kNotGiven) ArgumentMissing("SMODIFY", "equation");
    c.input->UseCheck(true);
    auto* out = reinterpret_cast<EQUATION*>(values[1]);
    // A type of 0 marks a field left off the card: the output then is the input equation, and the
    // column is the card's own position.
    c.output = (types[1] != 0 && out != nullptr && out != EQUATION::kNotGiven) ? out : c.input;
    const int64_t column = types[2] != 0 ? values[2] : i + 1;
    if (column < 1 || column > q) error(msg::kValueOutOfRange, "column", double(column), 1.0, double(q));
    c.column = long(column - 1);
    c.snapshot.Start(c.input);
  }
  std::vector<double> work(size_t(q * (q + 1) / 2));
  for (long i = 0; i < q; ++i)
    for (long j = 0; j <= i; ++j) {
      // Rearranges the covariances into card order, so that row i of work belongs to card i
      // whatever column the card names.
      const long a = cards[size_t(i)].column, b = cards[size_t(j)].column;
      work[size_t(i * (i + 1) / 2 + j)] = given[a >= b ? a * (a + 1) / 2 + b : b * (b + 1) / 2 + a];
    }
  std::vector<double> out(work.size(), 0.0);
  std::vector<std::vector<double>> weights(static_cast<size_t>(q));  // c(i, j) for the earlier j
  const int64_t block = std::min<int64_t>(OptionInteger(kSmodifyOptBlo), q);
  // Without a block each equation is made uncorrelated with all earlier ones. With a block of b,
  // the first b stay as they are and the later ones are cleared of correlation with those b,
  // though not with one another.
  if (block <= 0) {
    std::vector<double> k = work;
    long singularity = 0;
    if (symalg(k.data(), q, SYMALG_INVERTEDFACTOR, nullptr, nullptr, &singularity) < q)
      error(msg::kSingularResidualCovariance, singularity);
    for (long i = 0; i < q; ++i) {
      const double kii = At(k, i, i);
      if (kii == 0.0 || !std::isfinite(kii)) error(msg::kSingularResidualCovariance, i + 1);
      At(out, i, i) = 1.0 / (kii * kii);
      // Dividing row i of the inverted factor by its diagonal leaves weight 1 on the equation's
      // own residual. For variances 4 and 5 with covariance 2, the second row is -0.25, 0.5: the
      // weight is -0.5, and the new variance 1/0.25 = 4, which is 5 - 2*0.5*2 + 0.25*4.
      for (long j = 0; j < i; ++j) weights[size_t(i)].push_back(At(k, i, j) / kii);
    }
  } else {
    const long b = long(block);
    std::vector<double> inverse(size_t(b * (b + 1) / 2));
    // The leading block goes unchanged into out, and into inverse to be inverted in place. The
    // weight lists of these equations stay empty.
    for (long i = 0; i < b; ++i)
      for (long j = 0; j <= i; ++j) At(out, i, j) = At(inverse, i, j) = At(work, i, j);
    long singularity = 0;
    if (symalg(inverse.data(), b, SYMALG_INVERSE, nullptr, nullptr, &singularity) < b)
      error(msg::kSingularResidualCovariance, singularity);
    for (long i = b; i < q; ++i) {
      std::vector<double>& a = weights[size_t(i)];
      a.assign(size_t(b), 0.0);
      // These are the negated coefficients of regressing residual i on the first b residuals. With
      // b = 1 and the same variances 4 and 5, covariance 2, a is -(1/4)*2 = -0.5.
      for (long j = 0; j < b; ++j)
        for (long m = 0; m < b; ++m) a[size_t(j)] -= At(inverse, j, m) * At(work, m, i);
      // Covariances among the later equations after that regression, here 5 - 0.5*2 = 4. Entries
      // linking them to the first b keep the 0 that out was filled with.
      for (long k = b; k <= i; ++k) {
        double v = At(work, i, k);
        for (long j = 0; j < b; ++j) v += a[size_t(j)] * At(work, j, k);
        At(out, i, k) = v;
      }
    }
  }
  for (long i = 0; i < q; ++i) {
    Card& c = cards[size_t(i)];
    EQUATIONEDIT edit;
    edit.Start(nullptr);
    edit.terms = c.snapshot.terms;
    const std::vector<double>& w = weights[size_t(i)];
    for (size_t j = 0; j < w.size(); ++j) {
      const EQUATIONEDIT& earlier = cards[j].snapshot;
      // Adding w times the earlier residual, its dependent variable minus its terms, to this one
      // puts -w on the earlier dependent variable and +w on the earlier terms once they move to
      // the right-hand side.
      edit.Add(earlier.dependent, 0, -w[j]);
      for (const EQUATIONTERM& t : earlier.terms) edit.Add(t.series, t.lag, t.coefficient * w[j]);
    }
    edit.dependent = c.snapshot.dependent;
    edit.variance = At(out, i, i);
    edit.Dump(c.output, true);
    c.output->dependent = c.snapshot.dependent;
    c.output->variance = At(out, i, i);
    PrintIfAsked(kSmodifyOptPri, c.output);
    // A linked formula holds its own linear form, so it is regenerated from the new terms and
    // coefficients.
    if (c.output->formula != nullptr) {
      c.output->formula->FromLinear(c.output->count, c.output->regressors, c.output->Coefficients(),
                                    nullptr, nullptr);
      c.output->formula->dependent = c.output->dependent;
    }
  }
  // The transformed covariance matrix follows the order of the cards, not the column numbers they
  // name.
  if (auto* cvo = OptionObject<MATRIX>(kSmodifyOptCvo)) {
    auto* data = static_cast<double*>(cvo->Write(q, q));
    std::copy(out.begin(), out.end(), data);
  }
}

}  // namespace

// Besides returning the table, this connects EndEquationEditing to the reinitialization hooks, so
// it has to be called before that hook can work. The rows are static and outlive the call.
InstructionFamily EquationEditingInstructionFamily() {
  reinitializeHooks.endEquationEditing = EndEquationEditing;
  static constexpr InstructionRow rows[] = {
      {kInstrModify, ModifyInstruction},
      {kInstrVreplace, VReplaceInstruction},
      {kInstrVadd, VAddInstruction},
      {kInstrSmodify, SModifyInstruction},
  };
  return rows;
}

}  // namespace zota
