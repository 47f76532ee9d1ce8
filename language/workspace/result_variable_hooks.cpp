// The regression output sets reserved variables by name; here those names reach the
// global symbol table. A name missing from it gives the alert and the others are still set.
#include "language/workspace/result_variable_hooks.h"

#include <cstring>

#include "base/fmt.h"
#include "base/user_interface.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/workspace/series.h"
#include "language/workspace/symbol_table.h"
#include "reports/result_variables.h"

namespace zota {

namespace {

void SetNumber(const char* name, double value) {
  const HASHENTRY* entry = hashGlobal != nullptr ? hashGlobal->Find(name) : nullptr;
  if (entry == nullptr) {
    char text[64];
    fmtStringN(text, sizeof text, "Program Error - %s not Defined", name);
    ShowAlert(text);
    return;
  }
  if (entry->kind != kSymbolVariable || entry->value == nullptr) return;
  if (entry->type == kTypeReal) {
    std::memcpy(entry->value, &value, sizeof value);
  } else if (entry->type == kTypeInteger && !IsMissing(value)) {
    *static_cast<int64_t*>(entry->value) = int64_t(value);
  }
}

void SetView(const char* name, long rows, long cols, double* data, long count) {
  SetStdMatrixOrig(name, rows, cols, data);
}

void SetCopy(const char* name, long rows, long cols, const double* data, long count) {
  SetStdMatrixCopy(name, rows, cols, const_cast<double*>(data));
}

const char* NameOf(const SERIES* series) { return series->name; }

}  // namespace

void InstallResultVariableHooks() {
  resultVariables.setNumber = SetNumber;
  resultVariables.setMatrixView = SetView;
  resultVariables.setMatrixCopy = SetCopy;
  resultVariables.seriesName = NameOf;
}

}  // namespace zota
