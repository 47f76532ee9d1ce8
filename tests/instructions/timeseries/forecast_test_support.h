// The fixture of the forecast family's tests: the message file open, and a VAR(2) of three
// growth rates (var_reference.py writes the data and the statsmodels numbers beside it)
// fitted equation by equation with LINREG and grouped with its residual covariance U'U/T.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../systems/system_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {

class ForecastProgramTest : public SystemProgramTest {
 protected:
  static constexpr const char* kVarProgram =
      "LINREG(DEF=E1,NOPRINT) DG 3 202 R1\n# CONSTANT DG{1 2} DC{1 2} DI{1 2}\n"
      "LINREG(DEF=E2,NOPRINT) DC 3 202 R2\n# CONSTANT DG{1 2} DC{1 2} DI{1 2}\n"
      "LINREG(DEF=E3,NOPRINT) DI 3 202 R3\n# CONSTANT DG{1 2} DC{1 2} DI{1 2}\n"
      "VCV(NOPRINT,MAT=S) 3 202\n# R1 R2 R3\n"
      "GROUP(CV=S) VM E1 E2 E3\n";

  void LoadVar() {
    LoadReferences(zota::TestSourceDir() + "/tests/instructions/timeseries/var_reference.txt");
    LoadSeries(zota::TestSourceDir() + "/tests/instructions/timeseries/data/macro_growth.csv", 202, "");
    const std::string listing = Run(kVarProgram);
    ASSERT_EQ(ErrorCode, 0) << listing;
  }
  double Ref(const std::string& name, int i) { return refs_.at(name + std::to_string(i)); }
  // A series' value at an entry (NA when it has none there).
  double At(const char* name, int64_t t) {
    auto* s = static_cast<SERIES*>(Global(name));
    if (s == nullptr || s->Data() == nullptr || t < s->storageStart || t > s->storageEnd) return missing;
    return reinterpret_cast<double*>(s->Data())[t];
  }
};

}  // namespace zota::test
