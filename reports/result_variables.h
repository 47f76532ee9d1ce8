// How the regression output reaches the program's reserved result variables (%NOBS,
// %BETA, ...): the symbol table sits above this library, so the interpreter installs these
// at start-up. A name missing from the table gives the alert "Program Error - %s not
// Defined" there and the other variables are still set.
#pragma once

namespace zota {

class SERIES;

struct ResultVariableHooks {
  // A REAL or INTEGER reserved variable (an INTEGER keeps its value for a missing one).
  void (*setNumber)(const char* name, double value) = nullptr;
  // A matrix that views the data (which must outlive it) or a copy of it. The data are the
  // matrix's own storage: count values (a symmetric matrix keeps its packed lower triangle).
  void (*setMatrixView)(const char* name, long rows, long cols, double* data, long count) = nullptr;
  void (*setMatrixCopy)(const char* name, long rows, long cols, const double* data,
                        long count) = nullptr;
  // The name of a series, for labels.
  const char* (*seriesName)(const SERIES* series) = nullptr;
};
extern ResultVariableHooks resultVariables;

inline void SetResultNumber(const char* name, double value) {
  if (resultVariables.setNumber != nullptr) resultVariables.setNumber(name, value);
}
inline void SetResultMatrixView(const char* name, long rows, long cols, double* data, long count) {
  if (resultVariables.setMatrixView != nullptr)
    resultVariables.setMatrixView(name, rows, cols, data, count);
}
inline void SetResultMatrixCopy(const char* name, long rows, long cols, const double* data,
                                long count) {
  if (resultVariables.setMatrixCopy != nullptr)
    resultVariables.setMatrixCopy(name, rows, cols, data, count);
}
inline const char* SeriesNameOf(const SERIES* series) {
  if (series == nullptr || resultVariables.seriesName == nullptr) return "";
  return resultVariables.seriesName(series);
}

}  // namespace zota
