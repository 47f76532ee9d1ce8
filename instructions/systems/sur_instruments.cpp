// SUR(INSTRUMENTS): the options of the system GMM read as the estimator wants them.
#include "instructions/systems/sur_instruments.h"

#include <cstring>

#include "base/messages.h"
#include "estimators/work_arrays.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "language/workspace/instrument_list.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"

namespace zota {

namespace {

// A matrix option as the estimator checks it; not given leaves the name null.
SYSGMMMATRIX MatrixOption(int slot) {
  SYSGMMMATRIX m;
  // An option left out returns the default record, while one given without a matrix behind it
  // stops with an error.
  if (!OptionGiven(slot)) return m;
  auto* matrix = OptionObject<MATRIX>(slot);
  if (matrix == nullptr) error(msg::kArrayUnusable);
  m.name = matrix->name;
  m.data = static_cast<const double*>(matrix->data);
  m.rows = long(matrix->rows);
  m.columns = long(matrix->columns);
  return m;
}

}  // namespace

// Gathers the system's layout, the instruments' data and the options, then passes them to the GMM
// setup. The equations' regressor counts and the slot numbering must already be filled in, which
// SetupData, LayOutEquations and SetSample do beforehand.
void SurInstrumentsSetup(SURGMMWEIGHTING* weighting, SURINFO* sys, MCOVINFO* mcov,
                         const EXTRACTFUNC& variables, const RANGEINFO& range) {
  const long E = sys->nEquations;
  auto* counts = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(E > 0 ? E : 1), sizeof(long)));
  auto* dependent = static_cast<long*>(EMemoryManager::AllocTemp(uint64_t(E > 0 ? E : 1), sizeof(long)));
  for (long e = 0; e < E; ++e) {
    counts[e] = sys->equations[e].nRegressors;
    dependent[e] = sys->equations[e].dependentVariable;
  }
  SYSGMMLAYOUT layout;
  layout.nEquations = E;
  layout.nVariables = sys->nVariables;
  layout.variables = &variables;
  layout.slotCounts = counts;
  layout.slotVariable = sys->slotVariable;
  layout.slotCoefficient = sys->slotCoefficient;
  layout.dependentVariable = dependent;
  layout.nSlots = sys->nSlots;
  layout.nCoefficients = sys->nCoefficients;
  const long L = long(NumberInstruments);
  auto** data = static_cast<double**>(EMemoryManager::AllocTemp(uint64_t(L > 0 ? L : 1), sizeof(double*)));
  for (long i = 0; i < L; ++i) {
    SERIES* s = InstrumentTable[i].series;
    // Shifting the pointer back by the lag lets every instrument be indexed by the same entry:
    // with lag 2, reading entry 10 reaches the series' own element 8. A computed series or one
    // without data gets null instead.
    data[i] = s == nullptr || s->computed || s->Data() == nullptr
                  ? nullptr
                  : reinterpret_cast<double*>(s->Data()) - InstrumentTable[i].lag;
  }
  layout.instrumentData = data;
  layout.nInstruments = L;
  SYSGMMOPTIONS o;
  o.mask = MatrixOption(kSurOptMas);
  o.zuMean = MatrixOption(kSurOptZum);
  o.weight = MatrixOption(kSurOptSw);
  o.inverseWeight = MatrixOption(kSurOptIsw);
  o.instrumentWeight = MatrixOption(kSurOptWma);
  o.inverseInstrumentWeight = MatrixOption(kSurOptIwm);
  o.dependent = OptionInteger(kSurOptZud) == 1;
  o.centre = OptionInteger(kSurOptCen) == 1;
  o.update = OptionGiven(kSurOptUpd) ? int(OptionInteger(kSurOptUpd)) : 0;
  // Only the fact that a covariance was given is passed on here; SetupResiduals copies its values
  // into the system later.
  o.covarianceGiven = OptionGiven(kSurOptCv);
  weighting->setup.Setup(sys, &weighting->gmm, mcov, layout, o, range);
}

void SURGMMWEIGHTING::NormalEquations(long pass, const RANGEINFO& range, double* h, double* rhs) {
  // New weights must be in place before the normal equations are formed, or the pass would solve
  // with those of an earlier one.
  if (setup.Recomputes(pass)) setup.RecomputeWeights(range, pass);
  setup.NormalEquations(h, rhs);
}

// Runs after the passes and overwrites the J fields of the record, so the caller must set its own
// defaults, such as a JForm of 0, before this call.
void SurInstrumentsFinish(SYSGMM* setup, REGRESSIONINFO* r, const RANGEINFO& range) {
  // JRO: STA the robust statistic (form 1), DIS the robust significance (form 2).
  const int choice = OptionGiven(kSurOptJro) ? int(OptionInteger(kSurOptJro)) : 0;
  double jStat = 0, jDegrees = 0, jSignif = 0, objective = 0;
  setup->JStatistic(range, choice, &jStat, &jDegrees, &jSignif, &objective);
  r->UZWZU = objective;
  r->JStat = jStat;
  r->JDegrees = jDegrees;
  r->JSignif = jSignif;
  // JForm 0 is what the record holds when this function does not run, so the default choice of 0
  // is stored as -1; choices 1 and 2 are stored unchanged.
  r->JForm = choice == 0 ? -1 : choice;
  if (auto* swo = OptionObject<MATRIX>(kSurOptSwo); swo != nullptr) {
    const long M = setup->nMoments;
    auto* out = static_cast<double*>(swo->Write(M, M));
    // The matrix is symmetric and kept packed, so PackedSize(M) values are copied, not M times M.
    std::memcpy(out, setup->FinalWeights(), sizeof(double) * size_t(PackedSize(M)));
  }
}

}  // namespace zota
