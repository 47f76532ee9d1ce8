// Regressor cards: a card read as a coded regressor list and expanded into a table.
#include "instructions/regression/regressor_list.h"

#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/supp_cards.h"
#include "language/workspace/equation.h"
#include "language/types/type_table.h"
#include "language/workspace/series.h"

namespace zota {

int64_t* RegressorList = nullptr;
int64_t RegressorListLength = 0;

namespace {

constexpr ETYPECODE kRegressorListType = 51;

}  // namespace

VARLAG* RegressorCardTable(long fields, int64_t* length) {
  long read = 0;
  RegressorList = static_cast<int64_t*>(SuppCardStandard(kRegressorListType, fields, &read, TRUE));
  RegressorListLength = read;
  const int64_t n = RegressionCountExpanded(RegressorList, RegressorListLength);
  auto* table = static_cast<VARLAG*>(
      EMemoryManager::AllocTemp(uint64_t(std::max<int64_t>(n, 1)), sizeof(VARLAG)));
  if (table == nullptr) error(msg::kNoMemory, double(n) * double(sizeof(VARLAG)));
  RegressionExpandTable(table, RegressorList, RegressorListLength);
  *length = n;
  return table;
}

void SetupRegressionVariables(REGRESSIONINFO& r, SERIES* dependent, EQUATION* equation, bool last,
                              long fields, const char* instruction, int64_t extra,
                              const char* what) {
  long k = 0;
  const VARLAG* source = nullptr;
  if (last) {
    if (!REGRESSIONINFO::HaveSaved || !(REGRESSIONINFO::Saved.KindFlags & kRegLeastSquares))
      error(msg::kNoRegression);
    REGRESSIONINFO saved;
    saved.Reload();
    k = long(saved.NReg);
    source = saved.Table;
    if (dependent == nullptr) dependent = saved.Dependent;
  } else if (equation != nullptr) {
    equation->UseCheck(false);
    k = long(equation->count);
    source = equation->regressors;
    if (dependent == nullptr) dependent = equation->dependent;
  } else {
    int64_t n = 0;
    source = RegressorCardTable(fields, &n);
    k = long(n);
  }
  if (dependent == nullptr) ArgumentMissing(instruction, what);
  r.NReg = k;
  r.SetupBlocks(extra);
  if (k > 0) std::memcpy(r.Table, source, sizeof(VARLAG) * size_t(k));
  r.Dependent = dependent;
}

void SetupRegressionSample(RANGE& range, const REGRESSIONINFO& r, int64_t* smplFormula,
                           const VARLAG* more, int64_t moreCount) {
  const long k = long(r.NReg);
  range.open = (range.start == kEntryNotGiven || range.end == kEntryNotGiven) ? 1 : 0;
  range.RefineFromSeriesLag(r.Dependent, 0);
  for (long i = 0; i < k; ++i) range.RefineFromSeriesLag(r.Table[i].series, long(r.Table[i].lag));
  for (int64_t i = 0; i < moreCount; ++i) range.RefineFromSeriesLag(more[i].series, long(more[i].lag));
  range.Validate();
  range.SMPLSetFromFRML(smplFormula);
  range.SMPLRefineFromSeriesLag(r.Dependent, 0);
  for (long i = 0; i < k; ++i)
    range.SMPLRefineFromSeriesLag(r.Table[i].series, long(r.Table[i].lag));
  for (int64_t i = 0; i < moreCount; ++i)
    range.SMPLRefineFromSeriesLag(more[i].series, long(more[i].lag));
}

double* RegressionLaggedData(SERIES* s, int64_t lag) {
  if (s == nullptr || s->computed) return nullptr;
  if (s->data == nullptr || s->elementType != kTypeReal) error(msg::kSeriesDoesNotExist);
  return reinterpret_cast<double*>(s->data) - lag;
}

void SetupRegressionExtractor(REGRESSIONINFO& r, const RANGEINFO& range) {
  const long k = long(r.NReg);
  for (long i = 0; i < k; ++i)
    r.DataPointers[i] = RegressionLaggedData(r.Table[i].series, r.Table[i].lag);
  r.DependentData = RegressionLaggedData(r.Dependent, 0);
  if (r.DependentData == nullptr) error(msg::kSeriesDoesNotExist);
  r.Extractor.count = k;
  r.Extractor.data = r.DataPointers;
  r.Extractor.extractFunc = LinearExtract;
  if (range.smpl != nullptr) {
    r.Extractor.smplFunc = StdSMPLFunc;
    r.Extractor.smplData = range.smpl;
  }
  if (range.map != nullptr) {
    r.Extractor.remapFunc = StdRemapFunc;
    r.Extractor.remapData = range.map;
  }
}

}  // namespace zota
