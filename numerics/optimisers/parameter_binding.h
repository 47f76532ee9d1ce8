// The binding of a parameter set for one nonlinear estimation: its counts, where each free
// parameter is stored, and the active-set, multiplier and penalty state of the constrained
// steps. A plain record on the instruction's stack; its arrays are temporary storage.
#pragma once

#include <cstdint>

namespace zota {

class PARMSET;

struct NLPARMWORKINGINFO {
  int64_t nparms = 0;        // free-parameter elements
  int64_t start = 0;         // position of parameter 0 in the coefficient vector
  int64_t nconstraints = 0;  // constraint elements; 0 unconstrained
  int64_t nactive = 0;
  int64_t nentries = 0;
  PARMSET* parmset = nullptr;
  double** parmaddr = nullptr;
  double* activelambda = nullptr;
  int16_t* activeflag = nullptr;
  double* activevalue = nullptr;
  double* normals = nullptr;  // nconstraints x nparms
  double* work = nullptr;
  double penalty = 0.1;
  double lambdasumsq = 0;
  double penaltyvalue = 0;
  double funcvalue = 0;
  double* crossprod = nullptr;  // packed, nconstraints rows
  double* rhs = nullptr;
  double* multipliers = nullptr;  // every constraint element's; reported as %LAGRANGE
  double* normalsum = nullptr;
  int64_t* activeindex = nullptr;
};

}  // namespace zota
