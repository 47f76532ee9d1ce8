// EQUATION sets an equation's form (dependent series, constant, AR lags, card regressors,
// MA lags) and optionally its coefficients, variance, identity flag and linked formula, or
// copies the last regression. ASSOCIATE attaches coefficients, variance, residuals and a
// formula to an equation whose form is set. Both check every argument before writing, so a
// refused instruction leaves the equation as it was.
#include "instructions/regression/equation_instructions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/messages.h"
#include "instructions/regression/regressor_list.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/types/type_table.h"
#include "language/workspace/equation.h"
#include "language/workspace/frml.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/frontend/supp_cards.h"
#include "language/tables/option_slots.h"

namespace zota {

namespace {

// EQUATION's option slots.

// ASSOCIATE's option slots.
constexpr int64_t kSwitchNotGiven = 2;
// The type passed to SuppCardStandard when ASSOCIATE reads coefficients from cards; the result is
// used as an array of doubles.
constexpr ETYPECODE kCardReals = 52;

// Lags of an AR or MA request: an INTEGER p is 1..p, an integer array its elements.
std::vector<int64_t> Lags(ETYPECODE type, int64_t integer, void* object, const char* what) {
  std::vector<int64_t> lags;
  if (type == kTypeInteger) {
    // An order of 3 gives lags 1, 2, 3, and an order of 0 gives an empty list, which still counts
    // as a request in LagsGiven.
    if (integer < 0) ArgumentOutOfRange(what, double(integer), ">=0");
    for (int64_t k = 1; k <= integer; ++k) lags.push_back(k);
    return lags;
  }
  auto* array = static_cast<MATRIX*>(object);
  if (array == nullptr) error(msg::kArrayUnusable);
  if (array->data == nullptr) error(msg::kArrayNotDimensioned, array->name);
  const int64_t n = array->Size();
  const auto* values = static_cast<const int64_t*>(array->data);
  // Array elements are taken as the lags themselves and in their given order, so an array holding
  // 1 and 12 asks for those two lags and none between.
  lags.assign(values, values + n);
  return lags;
}

bool LagsGiven(int option, long param) { return OptionGiven(option) || ParamGiven(param); }

std::vector<int64_t> LagsOf(int option, long param, const char* what) {
  // The option takes precedence: when both are given, the positional parameter is not looked at.
  if (OptionGiven(option)) {
    return Lags(OptionType(option), OptionInteger(option), OptionObject<void>(option), what);
  }
  if (ParamGiven(param)) {
    return Lags(ParamType(param), ParamInteger(param, 0), ParamObject<void>(param), what);
  }
  return {};
}

// A coefficient vector of n values: 1 x n, n x 1 or n x 0. Its values, checked.
const double* CoefficientVector(MATRIX* v, int64_t n) {
  // For n = 3 the shapes 1 x 3, 3 x 1 and 3 x 0 pass. The returned pointer leads into the matrix's
  // own storage, so it is good while that storage stays in place.
  if (v == nullptr) error(msg::kArrayUnusable);
  if (v->data == nullptr) error(msg::kArrayNotDimensioned, v->name);
  const bool fits = (v->rows == 1 && v->columns == n) || (v->rows == n && v->columns < 2);
  if (!fits) error(msg::kWrongDimensions, long(n), 1L, long(v->rows), long(v->columns));
  return static_cast<const double*>(v->data);
}

void CopyCoefficients(EQUATION* e, const double* values, int64_t available) {
  // Bounded by both the equation's count and the number of values, so neither array is overrun;
  // memmove also allows the two to overlap.
  const int64_t n = std::min(e->CoefficientCount(), available);
  double* c = e->Coefficients();
  if (c != nullptr && n > 0) std::memmove(c, values, sizeof(double) * size_t(n));
}

// Brings a linked formula into line with the equation's terms, coefficients and dependent
// variable. Without a formula, or with a negative count, there is nothing to do.
void RebuildFormula(EQUATION* e) {
  if (e->formula == nullptr || e->count < 0) return;
  e->formula->FromLinear(e->count, e->regressors, e->Coefficients(), nullptr, nullptr);
  e->formula->dependent = e->dependent;
}

}  // namespace

void EquationInstruction() {
  auto* e = ParamObject<EQUATION>(1);
  if (e == nullptr || e == EQUATION::kNotGiven) ArgumentMissing("EQUATION", "equation");
  SERIES* dependent = ParamSeries(2);
  MATRIX* coe = OptionGiven(kEquationOptCoe) ? OptionObject<MATRIX>(kEquationOptCoe) : nullptr;
  if (OptionGiven(kEquationOptCoe) && coe == nullptr) error(msg::kArrayUnusable);

  // This path takes the whole form from the saved regression and returns early, so the lag, card,
  // constant, identity and formula options below have no effect on it.
  if (OptionInteger(kEquationOptLas) == 1) {
    const int64_t n = REGRESSIONINFO::Saved().NReg;
    // The vector's size is checked against the regression before FromRegression overwrites the
    // equation.
    if (coe != nullptr) CoefficientVector(coe, n);
    EQUATION::FromRegression(e);
    if (dependent != nullptr) e->dependent = dependent;
    if (coe != nullptr) CopyCoefficients(e, static_cast<const double*>(coe->data), n);
    // The regression's variance stays unless VAR replaces it.
    if (OptionGiven(kEquationOptVar)) e->variance = OptionReal(kEquationOptVar, 0.0);
    RebuildFormula(e);
    return;
  }

  const bool empty = OptionInteger(kEquationOptEmp) == 1;
  const bool armaGiven = LagsGiven(kEquationOptAr, 3) || LagsGiven(kEquationOptMa, 4);
  const std::vector<int64_t> ar = LagsOf(kEquationOptAr, 3, "AR");
  const std::vector<int64_t> ma = LagsOf(kEquationOptMa, 4, "MA");
  // The autoregressive terms are lags of the dependent series, so they cannot be built without
  // one.
  if (!ar.empty() && dependent == nullptr) ArgumentMissing("EQUATION", "depvar");
  VARLAG* card = nullptr;
  int64_t k = 0;
  // Cards are read when no lags were requested, or when the regressor option asks for them beside
  // the lags. An AR order of 0 counts as a request and so suppresses the cards. The empty option
  // suppresses them in either case.
  if (!empty && (!armaGiven || OptionInteger(kEquationOptReg) == 1)) {
    card = RegressorCardTable(long(OptionInteger(kEquationOptEnt)), &k);
  }
  const int64_t constantSwitch = OptionInteger(kEquationOptCon);
  // An unset switch includes the constant when AR or MA lags were requested and omits it when the
  // form comes from cards alone.
  const bool constant = !empty && (constantSwitch == 1 ||
                                   (constantSwitch == kSwitchNotGiven && armaGiven));
  // With an AR order of 2, no MA lags, no cards and the switch unset, n is 1 + 2 + 0 + 0 = 3.
  const int64_t n = (constant ? 1 : 0) + int64_t(ar.size()) + k + int64_t(ma.size());
  if (coe != nullptr) CoefficientVector(coe, n);
  SERIES* constantSeries = constant ? SERIES::GetHandle(0) : nullptr;
  SERIES* average = !ma.empty() ? SERIES::GetHandle(kSeriesMovingAverage) : nullptr;

  // The first write to the equation. Argument errors have to be raised above this point, or a
  // refused instruction would leave the equation half changed.
  e->Write(n);
  int64_t at = 0;
  // The order constant, AR, cards, MA is also the order in which the values of a coefficient
  // vector are assigned. The four parts must add up to the n passed to Write.
  if (constant) e->regressors[at++] = VARLAG{constantSeries, 0};
  for (int64_t lag : ar) e->regressors[at++] = VARLAG{dependent, lag};
  for (int64_t i = 0; i < k; ++i) e->regressors[at++] = card[i];
  for (int64_t lag : ma) e->regressors[at++] = VARLAG{average, lag};
  e->dependent = dependent;
  e->identity = int16_t(OptionInteger(kEquationOptIde) == 1);
  e->formula = OptionGiven(kEquationOptFrm) ? OptionObject<FRML>(kEquationOptFrm) : nullptr;
  // The formula attached just above is filled in here when coefficients are supplied; otherwise it
  // is linked without being regenerated.
  if (coe != nullptr) {
    CopyCoefficients(e, static_cast<const double*>(coe->data), n);
    RebuildFormula(e);
  }
  // Unlike the path for the last regression, a variance not given is set to 0 and does not keep an
  // earlier value.
  e->variance = OptionGiven(kEquationOptVar) ? OptionReal(kEquationOptVar, 0.0) : 0.0;
}

void AssociateInstruction() {
  auto* e = ParamObject<EQUATION>(1);
  if (e == nullptr || e == EQUATION::kNotGiven) ArgumentMissing("ASSOCIATE", "equation");
  e->UseCheck(false);
  const int64_t n = e->count;
  const bool coefficients = OptionInteger(kAssociateOptCoe) != 0;
  MATRIX* vector = ParamObject<MATRIX>(2);
  const double* values = nullptr;
  // The values are fetched and checked before the equation is touched. They come from the vector
  // if there is one, otherwise from supplementary cards.
  if (coefficients) {
    if (vector != nullptr) {
      values = CoefficientVector(vector, n);
    } else if (OptionInteger(kAssociateOptFre) == 1 || OptionInteger(kAssociateOptBin) == 1 ||
               OptionGiven(kAssociateOptFor)) {
      // Coefficients from data files need the data-file readers.
      error(msg::kUnknownFormat, OptionGiven(kAssociateOptFor) ? OptionText(kAssociateOptFor)
                                                                  : "");
    } else {
      long read = 0;
      values = static_cast<const double*>(SuppCardStandard(kCardReals, long(n), &read, FALSE));
    }
  }
  if (OptionGiven(kAssociateOptVar)) e->variance = OptionReal(kAssociateOptVar, 0.0);
  if (OptionGiven(kAssociateOptRes)) {
    SERIES* residuals = OptionObject<SERIES>(kAssociateOptRes);
    if (residuals != nullptr) e->SetResiduals(residuals);
  }
  if (OptionGiven(kAssociateOptFrm)) e->formula = OptionObject<FRML>(kAssociateOptFrm);
  // With the coefficient switch off, the variance, residuals and formula have been attached and
  // the existing coefficients and vector link are left alone.
  if (!coefficients) return;
  // An earlier link to a vector is dropped first, so a new plain copy does not leave the equation
  // tied to the old vector.
  e->associated = nullptr;
  e->associatedVector = nullptr;
  if (OptionInteger(kAssociateOptPer) == 1 && vector != nullptr) {
    // The permanent form stores a pointer to the vector's data instead of copying it, so that data
    // must stay in place as long as the link does. Values read from cards are copied, since there
    // is no vector to link.
    e->associated = static_cast<double*>(vector->data);
    e->associatedVector = vector;
  } else {
    CopyCoefficients(e, values, n);
  }
  // Runs after the formula option was applied, so a newly attached formula receives the new
  // coefficients too.
  RebuildFormula(e);
}

}  // namespace zota
