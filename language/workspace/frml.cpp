// The formula object: its storage, definition from a compiled block, the linear form built
// from (series, lag, coefficient) terms, and its value at an entry.
#include "language/workspace/frml.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/label.h"
#include "base/memory.h"
#include "base/messages.h"
#include "language/code/rpn_code.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/series_generate.h"
#include "language/workspace/string_object.h"
#include "language/workspace/symbol_table.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {
constexpr long kCodeGrowth = 500;

// The cells that read a series at T - lag (or T) and multiply the coefficient below by it.
void AppendSeriesRead(std::vector<int64_t>& w, SERIES* series, int64_t lag) {
  w.insert(w.end(), {kOpPushGlobal, int64_t(reinterpret_cast<intptr_t>(series)), kTypeSeriesReal});
  if (lag != 0) {
    w.insert(w.end(), {kOpPushInteger, lag, op::kLagIndex});
  } else {
    w.push_back(kOpPushEntry);
  }
  w.insert(w.end(), {kFetchSeries, kFetchReal, op::kMultiplyReals});
}

}  // namespace

FRML* FRML::Create(MEMTYPE type) {
  if (type == kPermanent) {
    FRML_PERM* frml = new FRML_PERM();
    if (frml == nullptr) error(msg::kNoMemory, double(sizeof(FRML_PERM)));
    return frml;
  }
  return new FRML_TEMP();
}

void FRML::ReleaseStorage() {
  delete code;
  code = nullptr;
  delete residuals;
  residuals = nullptr;
}

FRML_PERM::~FRML_PERM() { ReleaseStorage(); }

void FRML::Define(const int64_t* block) {
  const long length = long(block[kRpnLength]);
  if (code == nullptr) {
    code = EMemoryHandle::Create(8, memType < 0 ? kPermanent : kTemporary, kCodeGrowth);
    code->growthStep = kCodeGrowth;
  }
  code->Adjust(length);
  std::memcpy(code->data, block, size_t(length) * sizeof(int64_t));
  SetResiduals(nullptr, RANGEINFO{});
}

void FRML::FromLinear(int64_t count, const VARLAG* terms, const double* coefficients,
                      const char* names, MATRIX* vector) {
  // Everything is checked before anything is written, so a refusal leaves the formula,
  // the variables and the vector as they were.
  for (int64_t i = 0; i < count; ++i) {
    if (terms[i].series == nullptr || terms[i].series->number < 0) error(msg::kFormulaTermNoSeries);
  }
  char upper[kLabelLength + 1] = {};
  if (vector == nullptr && names != nullptr) {
    LABEL label;
    LabelCopyUpper(label, names);
    LabelToString(upper, label);
    // Names are 16-character labels: a stem with no room for the number would send every
    // coefficient to the one variable.
    char digits[24];
    std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(count));
    if (std::strlen(upper) + std::strlen(digits) > kLabelLength) {
      char most[16];
      std::snprintf(most, sizeof most, "<=%zu", kLabelLength - std::strlen(digits));
      error(msg::kInvalidValue, "NAMES length", double(std::strlen(upper)), most);
    }
  }
  double* stored = nullptr;
  if (vector != nullptr) stored = static_cast<double*>(vector->Write(long(count), 1));

  std::vector<int64_t> w(kRpnFirstCell, 0);
  std::vector<int64_t> records;
  w.push_back(kOpNoOp);
  for (int64_t i = 0; i < count; ++i) {
    const int64_t at = int64_t(w.size());
    if (stored != nullptr) {
      stored[i] = coefficients[i];
      w.insert(w.end(), {kOpPushGlobal, int64_t(reinterpret_cast<intptr_t>(vector)),
                         kTypeVectorReal, kOpPushInteger, i + 1, kFetchVector, kFetchReal});
    } else if (names != nullptr) {
      char name[kLabelLength + 24];
      std::snprintf(name, sizeof name, "%s%lld", upper, static_cast<long long>(i + 1));
      auto* value = static_cast<double*>(HashTableAddGlobal(name, kTypeReal));
      if (value == nullptr) error(msg::kNoMemory, 8.0);
      *value = coefficients[i];
      w.insert(w.end(), {kOpPushGlobal, int64_t(reinterpret_cast<intptr_t>(value)), kTypeReal,
                         kFetchReal});
    } else {
      int64_t bits;
      std::memcpy(&bits, &coefficients[i], sizeof bits);
      w.insert(w.end(), {kOpPushReal, bits});
    }
    records.insert(records.end(), {at, int64_t(w.size()) - at});
    const SERIES* series = terms[i].series;
    if (series->number != 0) {
      const int64_t from = int64_t(w.size());
      AppendSeriesRead(w, terms[i].series, terms[i].lag);
      records.insert(records.end(), {from, int64_t(w.size()) - from});
    }
    if (i > 0) w.push_back(op::kAddReals);
  }
  w[kRpnEndCell] = int64_t(w.size());
  w.push_back(kOpEnd);
  w.insert(w.end(), records.begin(), records.end());
  w[kRpnLength] = int64_t(w.size());
  w[kRpnCurrentEntry] = 1;
  w[kRpnLinear] = 1;
  Define(w.data());
  storedType = 0;
  fixed = 0;
}

void* FRML::TargetOf(ETYPECODE type) {
  const TYPETRIPLE& row = ttypes->Row(type);
  if (row.kind == kKindBasic && type == kTypeString) {
    STRING* text = STRING::Create(kTemporary);
    if (text == nullptr) error(msg::kNoMemory, double(STRING::kBytes));
    text->text[0] = '\0';
    return text;
  }
  if (row.kind == kKindBasic && ElementSize(type) <= int64_t(sizeof scalarTarget)) {
    std::memset(scalarTarget, 0, sizeof scalarTarget);
    return scalarTarget;
  }
  // Arrays, series and other objects: a new temporary variable of the type.
  return Datum(type, EMemoryManager::CurrentLevel());
}

ETYPECODE FRML::ValueAt(int64_t t, void* out16) {
  int64_t* block = Code();
  if (block == nullptr) error(msg::kFormulaNotDefined, name);
  block[kRpnMode] = kRpnModeTempLevel;
  block[kRpnFirstCell] = kOpNoOp;
  // A formula of another element type than REAL assigns its value: its code opens with the
  // target's address cell, which is pointed at a target of the type for this evaluation.
  if (storedType != 0) block[kRpnFirstCell + 2] = int64_t(reinterpret_cast<intptr_t>(TargetOf(storedType)));
  EvalTimeScope keep;
  evaltime = t;
  if (formulaEvaluator.evaluateRPN == nullptr) OurBad(__FILE__, __LINE__);
  const ETYPECODE type = formulaEvaluator.evaluateRPN(block);
  std::memcpy(out16, &formulaEvaluator.result()->integer, 16);
  return type;
}

}  // namespace zota
