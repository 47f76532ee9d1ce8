// Univariate: what the two single-equation objects, EQUATION and FRML, share: the dependent
// series, a residual series of their own, the residual variance and the identity flag. The
// fitting instructions store residuals through SetResiduals; the evaluator reads them back.
#pragma once

#include <cstdint>

#include "base/object.h"
#include "base/rangeinfo.h"

namespace zota {

class SERIES;

class Univariate : public virtual EObject {
 public:
  SERIES* dependent = nullptr;
  // Owned: made with the object in its storage class. The destructors of EQUATION and FRML
  // release it.
  SERIES* residuals = nullptr;
  double variance = 0.0;
  int16_t identity = 0;  // an identity equation

  // Replaces the residuals by values[range.start] to values[range.end], an array addressed
  // by entry; null values leave an empty residual series without storage.
  void SetResiduals(const double* values, const RANGEINFO& range);
  // Replaces the residuals by a copy of the source's span of values, with missing values
  // trimmed from both ends; nothing is copied when the source has no values.
  void SetResiduals(SERIES* source);

 protected:
  // Makes the empty residual series in the storage class the object's storage base set.
  Univariate();
  Univariate(const Univariate&) = delete;
  Univariate& operator=(const Univariate&) = delete;

 private:
  void ClearResiduals();
};

}  // namespace zota
