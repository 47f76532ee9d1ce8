// ENCODE: output series i is the sum over j of W(i, j) times regressor j at its lag, with
// the regressors and the row of weights attached to the series. Everything is checked
// before any series is made or dimensioned, and the outputs are computed in full before
// any is written, so an output that is also a regressor is read unchanged.
#include "instructions/transforms/encode_instruction.h"

#include <cstdio>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"
#include "instructions/regression/regressor_list.h"
#include "instructions/transforms/transform_support.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/frontend/tolist.h"
#include "language/tables/option_slots.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/series_encoding.h"
#include "language/workspace/series_walk.h"
#include "numerics/optimisers/extraction.h"

namespace zota {

namespace {

// Drops the encodings of earlier ENCODE instructions, and the series they made.
void ClearEncodings() {
  if (realSeries == nullptr) {
    warn(msg::kNoSeriesTable);
    return;
  }
  for (int64_t i = 0; i < realSeries->count; ++i) {
    SERIES* series = realSeries->As<SERIES*>()[i];
    if (series == nullptr || series->deleted || series->encoding == nullptr) continue;
    const bool created = SeriesEncoding(series)->created != 0;
    SeriesEncodingRelease(series);
    if (created) series->Drop();
  }
}

template <typename T>
T* Scratch(int64_t count) {
  auto* p = static_cast<T*>(EMemoryManager::AllocTemp(uint64_t(count > 0 ? count : 1), sizeof(T)));
  if (p == nullptr) error(msg::kNoMemory, double(count) * double(sizeof(T)));
  return p;
}

// The range where every regressor has a value at its lag.
RANGE EncodingRange(const VARLAG* table, int64_t k) {
  const ParamEntries entries = ParamRange(2);
  RANGE range(entries.start, entries.end);
  range.open = 1;
  for (int64_t j = 0; j < k; ++j) range.RefineFromSeriesLag(table[j].series, long(table[j].lag));
  if (!range.IsEmpty() && range.start != kEntryNotGiven && range.end != kEntryNotGiven &&
      range.end >= range.start) {
    range.SMPLSetFromFRML(nullptr);
    for (int64_t j = 0; j < k; ++j) {
      range.SMPLRefineFromSeriesLag(table[j].series, long(table[j].lag));
    }
  }
  range.Validate();
  return range;
}

// SCRATCH: rows new series named "Encode(n)", their numbers written to the vector.
SERIES** NewOutputs(int64_t rows, MATRIX* numbers) {
  const int64_t firstNumber = SERIES::GenerateHandles(long(rows), kTypeReal);
  auto** outputs = Scratch<SERIES*>(rows);
  auto* out = static_cast<int64_t*>(numbers->Write(long(rows), 1));
  for (int64_t i = 0; i < rows; ++i) {
    SERIES* series = SERIES::GetHandle(firstNumber + i);
    char name[32];
    std::snprintf(name, sizeof name, "Encode(%ld)", long(firstNumber + i));
    std::snprintf(series->name, sizeof series->name, "%.16s", name);
    outputs[i] = series;
    out[i] = firstNumber + i;
  }
  return outputs;
}

// Each regressor's values at its lag (null for the constant), read after the outputs have
// their storage: extending an output may move a regressor's values.
double** RegressorData(const VARLAG* table, int64_t k, const RANGE& range) {
  auto** data = Scratch<double*>(k);
  for (int64_t j = 0; j < k; ++j) {
    SERIES* x = table[j].series;
    if (x == nullptr || x->computed || x->number == 0) {
      data[j] = nullptr;  // the constant
      continue;
    }
    RANGEINFO reading;
    reading.start = range.start - table[j].lag;
    reading.end = range.end - table[j].lag;
    data[j] = PrepareReading(x, reading) - table[j].lag;
  }
  return data;
}

}  // namespace

void EncodeInstruction() {
  MATRIX* weights = ParamObject<MATRIX>(1);
  if (OptionInteger(kEncodeOptCle) != 0) {
    const bool hadTable = realSeries != nullptr;
    ClearEncodings();
    if (!hadTable && weights == nullptr) return;
  }
  if (weights == nullptr || MATRIX::IsFreed(weights)) error(msg::kArrayUnusable);
  if (weights->data == nullptr) error(msg::kArrayNotDimensioned, weights->name);
  const int64_t rows = weights->rows, columns = weights->columns;

  int64_t k = 0;
  VARLAG* table = RegressorCardTable(long(OptionInteger(kEncodeOptEnt)), &k);
  const RANGE range = EncodingRange(table, k);

  // The outputs: listed, the elements of RES, or new series through SCR.
  SERIES** outputs = nullptr;
  int64_t count = 0;
  MATRIX* resultVector = OptionObject<MATRIX>(kEncodeOptRes);
  MATRIX* numbers = OptionObject<MATRIX>(kEncodeOptScr);
  bool create = false;
  if (ParamCount() >= 4) {
    count = ParamSeriesFrom(4, ParamCount() - 3, &outputs);
  } else if (resultVector != nullptr) {
    count = rows;
  } else if (numbers != nullptr) {
    count = rows;
    create = true;
  } else {
    warn(msg::kNothingToDo);
    return;
  }
  // W's shape before anything is made or dimensioned.
  if (count != rows || columns != k) {
    error(msg::kWrongDimensions, long(count), long(k), long(rows), long(columns));
  }
  if (ParamCount() < 4 && resultVector != nullptr) {
    outputs = reinterpret_cast<SERIES**>(MatrixSeriesHandles(resultVector, long(rows), 1));
  } else if (create) {
    outputs = NewOutputs(rows, numbers);
  }
  for (int64_t i = 0; i < count; ++i) {
    if (PrepareWriting(outputs[i], range.start, range.end) == nullptr) {
      ArgumentMissing("ENCODE", "series");
    }
  }
  double** data = RegressorData(table, k, range);

  // Every output in full before any is written: an output may also be a regressor.
  const int64_t n = range.Count();
  double* values = Scratch<double>(n * count);
  double* row = Scratch<double>(k);
  const auto* w = static_cast<const double*>(weights->data);
  for (int64_t i = 0; i < count; ++i) {
    for (int64_t j = 0; j < k; ++j) row[j] = w[j * rows + i];
    double* v = values + i * n - range.start;
    for (int64_t t = range.start; t <= range.end; ++t) {
      if (!range.InSample(t)) {
        v[t] = missing;
        continue;
      }
      double sum = 0;
      for (int64_t j = 0; j < k; ++j) sum += row[j] * LinearExtract(long(t), long(j), data, nullptr);
      v[t] = sum;
    }
  }
  for (int64_t i = 0; i < count; ++i) {
    for (int64_t j = 0; j < k; ++j) row[j] = w[j * rows + i];
    SeriesEncodingAttach(outputs[i], table, row, k, create);
    auto* y = reinterpret_cast<double*>(outputs[i]->Data());
    std::memcpy(y + range.start, values + i * n, size_t(n) * sizeof(double));
  }
}

}  // namespace zota
