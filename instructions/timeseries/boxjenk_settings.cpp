// BOXJENK's options, its regressor or INPUTS cards, and the labels and starting values of
// the coefficients.
#include <algorithm>
#include <cstdio>

#include "base/dateinfo.h"
#include "base/messages.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/timeseries/boxjenk_parts.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/tables/option_slots.h"
#include "language/tables/option_table.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

// METHOD's choices in table order, and what each runs.
constexpr int32_t kMethodStages[] = {kStageGaussNewton, kStageBFGS, kStageSimplex,
                                     kStageGenetic,     kStageAnnealing,      kStageGeneticAnnealing,
                                     kStageConjugateGradient, kBJInitialGuess, kStageEvaluate};

// An INTEGER n means lags 1..n (from, when from is 0: 0..n); a VECTOR lists them.
std::vector<int64_t> LagsOf(ETYPECODE type, int64_t integer, void* object, const char* what) {
  std::vector<int64_t> lags;
  // An integer of 3 gives lags 1, 2, 3, and 0 gives an empty list, which means no such terms. The
  // object pointer is not touched on this path.
  if (type == kTypeInteger) {
    if (integer < 0) ArgumentOutOfRange(what, double(integer), ">=0");
    for (int64_t k = 1; k <= integer; ++k) lags.push_back(k);
    return lags;
  }
  auto* array = static_cast<MATRIX*>(object);
  if (array == nullptr) error(msg::kArrayUnusable);
  // A declared array without dimensions has no data yet, so it is refused before its values are
  // read.
  if (array->data == nullptr) error(msg::kArrayNotDimensioned, array->name);
  const auto* values = static_cast<const int64_t*>(array->data);
  lags.assign(values, values + array->Size());
  // Lag 0 passes this check; ReadInputCards relies on that and drops it from numerator lists
  // itself.
  for (int64_t lag : lags)
    if (lag < 0) ArgumentOutOfRange(what, double(lag), ">=0");
  return lags;
}

// An option that was not given yields an empty list, so later loops and counts need no special
// case.
std::vector<int64_t> OptionLags(int slot, const char* what) {
  if (!OptionGiven(slot)) return {};
  return LagsOf(OptionType(slot), OptionInteger(slot), OptionObject<void>(slot), what);
}

int64_t NonNegative(int slot, const char* what) {
  const int64_t v = OptionGiven(slot) ? OptionInteger(slot) : 0;
  if (v < 0) ArgumentOutOfRange(what, double(v), ">=0");
  return v;
}

// The regressor card: one input per (series, lag), a single numerator term at lag 0.
void ReadRegressorCard(BJSETTINGS& s) {
  int64_t k = 0;
  // The table has one row per series and lag, and its row count comes back through k.
  VARLAG* table = RegressorCardTable(long(OptionInteger(kBoxjenkOptEnt)), &k);
  for (int64_t i = 0; i < k; ++i) {
    BJINPUTCARD c;
    c.series = table[i].series;
    // The card's lag becomes the shift while the numerator stays at lag 0, so a regressor at lag 2
    // is one coefficient on the series shifted by 2.
    c.shift = table[i].lag;
    c.num = {0};
    // The constant is recognised by its series having no data array. Code that loads or labels
    // inputs must test this flag before reading values.
    c.isConstant = LaggedData(c.series, 0) == nullptr;
    s.inputs.push_back(c);
  }
}

// INPUTS cards: "# series numerator denominator shift". Lag 0 always leads the numerator.
void ReadInputCards(BJSETTINGS& s, int64_t count) {
  static const ETYPECODE templ[] = {kTypeSeriesReal, argtype::kIntegerOrVector, argtype::kIntegerOrVector,
                                    kTypeInteger, 0};
  for (int64_t k = 0; k < count; ++k) {
    // A type left at 0 means the field was omitted, so each value is read only after its type has
    // been checked.
    int64_t values[5] = {};
    ETYPECODE types[5] = {};
    SuppCardTemplate(long(k), templ, values, types);
    BJINPUTCARD c;
    c.series = types[0] != 0 ? reinterpret_cast<SERIES*>(values[0]) : nullptr;
    if (c.series == nullptr || c.series == SeriesNotGiven()) error(msg::kSupplementaryFieldMissing, "series", 1);
    c.transfer = true;
    c.num = {0};
    if (types[1] != 0) {
      // The same value is passed as an integer and as a pointer; LagsOf uses the one its type
      // calls for.
      const std::vector<int64_t> more = LagsOf(types[1], values[1], reinterpret_cast<void*>(values[1]), "numerator");
      // Lag 0 is already in place, so a repeat is dropped to avoid a duplicate coefficient. Both
      // the integer 2 and a vector 0, 1, 2 end as 0, 1, 2.
      for (int64_t lag : more)
        if (lag != 0) c.num.push_back(lag);
    }
    if (types[2] != 0) c.den = LagsOf(types[2], values[2], reinterpret_cast<void*>(values[2]), "denominator");
    c.shift = types[3] != 0 ? values[3] : 0;
    c.isConstant = LaggedData(c.series, 0) == nullptr;
    s.inputs.push_back(c);
  }
}

}  // namespace

int64_t BoxJenkLimit(int slot, int64_t fallback, const char* name) {
  if (!OptionGiven(slot)) return fallback;
  // A negative limit is no setting: refused, not read as 0.
  if (OptionInteger(slot) < 0) ArgumentOutOfRange(name, double(OptionInteger(slot)), ">=0");
  // The cap is the largest 16-bit signed value. The handler narrows the subiterations to int16_t,
  // where a larger number such as 40000 would not fit.
  return std::min<int64_t>(OptionInteger(slot), 32767);
}

BJSETTINGS ReadBoxJenkSettings() {
  BJSETTINGS s;
  s.outliers = OptionGiven(kBoxjenkOptOut) ? int(OptionInteger(kBoxjenkOptOut)) : 1;
  // An outlier search implies the regression form even without GLS. This has to be settled before
  // exactML and diffInputs, which it switches on below.
  s.regArima = OptionInteger(kBoxjenkOptGls) == 1 || s.outliers != 1;
  // Without a positive SPAN the calendar's periods per year are used, and never less than 1, so
  // the seasonal lags below cannot collapse to 0.
  s.span = OptionGiven(kBoxjenkOptSpa) && OptionInteger(kBoxjenkOptSpa) > 0 ? OptionInteger(kBoxjenkOptSpa)
                                                                           : std::max<int64_t>(BaseDate().periods, 1);
  s.ar = OptionLags(kBoxjenkOptAr, "AR");
  s.ma = OptionLags(kBoxjenkOptMa, "MA");
  s.sar = OptionLags(kBoxjenkOptSar, "SAR");
  s.sma = OptionLags(kBoxjenkOptSma, "SMA");
  // Seasonal lags are given in seasons and stored in entries: with a span of 12, SAR = 2 becomes
  // lags 12 and 24. The span must therefore be known first.
  for (int64_t& lag : s.sar) lag *= s.span;
  for (int64_t& lag : s.sma) lag *= s.span;
  s.d = NonNegative(kBoxjenkOptDif, "DIFFS");
  s.D = NonNegative(kBoxjenkOptSdi, "SDIFFS");
  s.constant = OptionInteger(kBoxjenkOptCon) == 1;
  s.demean = OptionInteger(kBoxjenkOptDem) == 1;
  s.exactML = OptionInteger(kBoxjenkOptMax) == 1 || s.regArima;
  s.diffInputs = OptionInteger(kBoxjenkOptApp) == 1 || s.regArima;
  s.print = OptionInteger(kBoxjenkOptPri) == 1;
  s.vcv = OptionInteger(kBoxjenkOptVcv) == 1;
  s.trace = OptionInteger(kBoxjenkOptTra) == 1;
  // The choice counts from 1 and is clamped before indexing, so 0 runs Gauss-Newton and anything
  // above 9 runs the last entry, evaluation.
  s.method = kMethodStages[std::clamp<int64_t>(OptionInteger(kBoxjenkOptMet), 1, 9) - 1];
  // The upper bound is one lower here, which keeps evaluation from being a preliminary method. The
  // handler also needs PITERS above 0 before it runs one.
  if (OptionGiven(kBoxjenkOptPme)) s.pmethod = kMethodStages[std::clamp<int64_t>(OptionInteger(kBoxjenkOptPme), 1, 8) - 1];
  s.iters = BoxJenkLimit(kBoxjenkOptIte, 100, "ITERATIONS");
  s.piters = BoxJenkLimit(kBoxjenkOptPit, 0, "PITERS");
  s.temperature = OptionReal(kBoxjenkOptT0, 0);
  if (IsMissing(s.temperature)) s.temperature = 0;
  s.subiterations = BoxJenkLimit(kBoxjenkOptSub, 30, "SUBITERATIONS");
  // Whether the option was given is kept apart from its value, because a given option may still
  // hold a missing value; the handler then keeps its default criterion.
  s.cvcGiven = OptionGiven(kBoxjenkOptCvc);
  s.cvc = OptionReal(kBoxjenkOptCvc, missing);
  s.criticalGiven = OptionGiven(kBoxjenkOptCri);
  s.critical = OptionReal(kBoxjenkOptCri, missing);
  s.dfc = CountOption(kBoxjenkOptDfc, "DFC");
  s.title = OptionText(kBoxjenkOptTit);
  const ParamEntries entries = ParamRange(2);
  s.start = entries.start;
  s.end = entries.end;
  s.smpl = OptionObject<int64_t>(kBoxjenkOptSmp);
  s.knownVariance = OptionObject<int64_t>(kBoxjenkOptSv);
  s.residuals = ParamSeries(4);
  s.coefficients = ParamSeries(5);
  s.define = OptionObject<EQUATION>(kBoxjenkOptDef);
  // The not-given markers are turned into null here and for MEAN and ADJUST, since the results
  // code tests only for null.
  if (s.define == EQUATION::kNotGiven) s.define = nullptr;
  s.mean = OptionObject<EQUATION>(kBoxjenkOptMea);
  if (s.mean == EQUATION::kNotGiven) s.mean = nullptr;
  s.adjustments = OptionObject<SERIES>(kBoxjenkOptAdj);
  if (s.adjustments == SeriesNotGiven()) s.adjustments = nullptr;
  // The regressor card takes precedence, so INPUTS is not read when both are set. OUT by itself
  // needs no card.
  if (OptionInteger(kBoxjenkOptReg) == 1 || OptionInteger(kBoxjenkOptGls) == 1) {
    ReadRegressorCard(s);
  } else if (const int64_t n = NonNegative(kBoxjenkOptInp, "INPUTS"); n > 0) {
    ReadInputCards(s, n);
  }
  // CONSTANT as an option and on the card is one constant, not two coefficients of which
  // one is not identified: the card's stands.
  if (s.constant && std::any_of(s.inputs.begin(), s.inputs.end(), [](const BJINPUTCARD& c) { return c.isConstant; }))
    s.constant = false;
  if (s.regArima) {
    // The optimiser moves the ARMA coefficients alone: a constant becomes the first GLS
    // term, and a denominator, which GLS cannot concentrate out, is refused.
    for (const BJINPUTCARD& c : s.inputs)
      if (!c.den.empty()) error(msg::kNotAvailable, "BOXJENK with GLS or OUT and an input denominator");
    if (s.constant) {
      BJINPUTCARD c;
      c.series = SERIES::GetHandle(0);
      c.num = {0};
      c.isConstant = true;
      // The constant goes in front so that it is the first regression term. No second one can
      // arise, because a constant on the card has already cleared s.constant.
      s.inputs.insert(s.inputs.begin(), c);
      // Clearing the flag keeps the layout and the labels from counting the constant again among
      // the optimiser's coefficients.
      s.constant = false;
    }
  }
  return s;
}

namespace {

// The label is taken by reference so that sizeof gives the array's full size; a longer text is cut
// to fit.
void Label(REGLABEL& label, const char* stem, int64_t lag) {
  std::snprintf(label, sizeof label, "%s{%ld}", stem, long(lag));
}

}  // namespace

// The order here must match the layout: constant, AR, SAR, MA, SMA, then each input's numerator
// and denominator. RegArimaLabels depends on the ARMA labels coming first when it reorders them.
// Both arrays need room for every coefficient.
void BoxJenkStartAndLabels(const BJSETTINGS& s, REGLABEL* labels, double* start) {
  long k = 0;
  if (s.constant) {
    std::snprintf(labels[k], sizeof labels[k], "CONSTANT");
    start[k++] = 0.1;
  }
  struct Block {
    const std::vector<int64_t>* lags;
    const char* stem;
    double total;
  };
  // Each total is shared equally within its block, so two AR lags start at 0.4 each and more lags
  // do not raise the sum. An empty block never reaches the division.
  const Block blocks[] = {{&s.ar, "AR", 0.8}, {&s.sar, "SAR", 0.7}, {&s.ma, "MA", 0.3}, {&s.sma, "SMA", 0.2}};
  for (const Block& b : blocks) {
    for (int64_t lag : *b.lags) {
      Label(labels[k], b.stem, lag);
      start[k++] = b.total / double(b.lags->size());
    }
  }
  for (const BJINPUTCARD& c : s.inputs) {
    const char* name = c.isConstant ? "CONSTANT" : c.series->name;
    char stem[40];
    for (int64_t lag : c.num) {
      // A regressor at lag 0 shows its bare name, and at another lag its shift. A transfer input
      // shows shift plus lag, so shift 2 with lag 1 reads N_X{3} for a series X.
      if (!c.transfer && c.shift == 0) {
        std::snprintf(labels[k], sizeof labels[k], "%s", name);
      } else if (!c.transfer) {
        Label(labels[k], name, c.shift);
      } else {
        std::snprintf(stem, sizeof stem, "N_%s", name);
        Label(labels[k], stem, c.shift + lag);
      }
      start[k++] = 0.1;
    }
    // Denominator lags are labelled without the shift, as they act on the input's response and not
    // on its data.
    for (int64_t lag : c.den) {
      std::snprintf(stem, sizeof stem, "D_%s", name);
      Label(labels[k], stem, lag);
      start[k++] = 0.1;
    }
  }
  // INI replaces the defaults from the front, in layout order and not report order. With 5
  // coefficients, 3 values leave the last two at their defaults, and values beyond the fifth are
  // ignored.
  if (auto* ini = OptionObject<MATRIX>(kBoxjenkOptIni); ini != nullptr && ini->data != nullptr) {
    const long m = std::min<long>(long(ini->Size()), k);
    const auto* v = static_cast<const double*>(ini->data);
    std::copy(v, v + m, start);
  }
}

}  // namespace zota
