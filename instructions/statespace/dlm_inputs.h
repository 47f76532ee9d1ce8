// The DLM instruction's inputs and outputs: each system matrix is a formula evaluated
// entry by entry and handed to the state-space engine through a supplier that checks its
// shape; the output series receive one array per entry.
#pragma once

#include <cstdint>

#include "base/rangeinfo.h"
#include "estimators/state_space/dynamic_info.h"

namespace zota {

class SERIES;
class MATRIX;
class FORMULAKERNEL;

// The system inputs, in the order of the saved model.
enum DLMInput : int {
  kInA, kInB, kInC, kInF, kInY, kInSW, kInSV, kInSX0, kInX0, kInQ, kInR, kInZ, kInMU, kInSH0,
  kInDIS, kInputCount
};

enum DLMShape : int { kShapeFull = 0, kShapePackedSym = 1, kShapeColumn = 2 };

// One input formula and the shape it must have at every entry.
struct DLMARRAYSPEC {
  int64_t* code = nullptr;
  long rows = 0, columns = 0;
  DLMShape shape = kShapeFull;
  const char* label = "";
  bool keepMissing = false;   // Y and MU: missing values are missing observations
  bool perEntry = true;       // the formula reads the entry; else one value per evaluation
  const uint64_t* generation = nullptr;  // the evaluation count of the instruction
  uint64_t filled = ~uint64_t(0);        // the evaluation the buffer holds
  bool available = false;
  double* buffer = nullptr;
  // A level of its own for each value. Pushing and popping one per entry costs about as
  // much as the filter's step, so on shorter ranges the values' temporaries are left to
  // the evaluation's level; on long ones they would pile up.
  bool ownLevel = true;
  // One observable whose formula is a plain REAL one: its values over the range come as one
  // column, once an evaluation, in place of an evaluation per entry.
  FORMULAKERNEL* kernel = nullptr;
  double* column = nullptr;  // entries first..last
  long first = 0, last = -1;
  // Set with each column when given: whether the column has every entry observed.
  bool* complete = nullptr;
};

// Ranges longer than this give each input value a temporary level of its own.
constexpr long kDLMLevelPerValue = 16384;

// Output series of arrays: entry t's array dimensioned rows x columns for writing. Entries
// first..last may show one block of the series' (values, stride apart), written directly.
struct DLMSERIESSPEC {
  SERIES* series = nullptr;
  long rows = 0, columns = 0;
  double* values = nullptr;
  long first = 0, last = 0, stride = 0;
};

// The shape of a formula's value at an entry: its rows and columns (error 615 when it is
// no array, 601 when it has no storage).
struct DLMValueShape {
  long rows = 0, columns = 0;
};
DLMValueShape DLMEvaluateShape(int64_t* code, long t, const char* label);

// Lays the input out for its shape (buffer sized) and states whether the formula reads the
// entry.
void DLMInputLayout(DLMARRAYSPEC& input, long rows, long columns, DLMShape shape);

// Gives one observable's input the column road when its formula allows it (see
// UseFormulaKernel): true when taken.
bool DLMColumnInput(DLMARRAYSPEC& input, FORMULAKERNEL& kernel, long first, long last);

// The suppliers.
double* DPFRMLofArrays(long t, void* input);
double* DPFRMLofY(long t, void* input);
double* DPFRMLofReal(long t, void* input);
double* DPSeriesOfArrays(long t, void* input);
// Their settlers (DPSETTLER): an input whose formula does not read the entry, once evaluated
// for this evaluation of the instruction; an observable's column, once made; an output's
// block of values.
bool DPSettleFRML(void* input, DPACCESS* access);
bool DPSettleSeriesOfArrays(void* output, DPACCESS* access);

// "Error was evaluating option %s".
void DLMOptionDetail(void* label);
// That detail on the stack for a scope, popped on every exit.
class DLMDetailScope {
 public:
  explicit DLMDetailScope(const char* label);
  ~DLMDetailScope();
  DLMDetailScope(const DLMDetailScope&) = delete;
  DLMDetailScope& operator=(const DLMDetailScope&) = delete;
};

}  // namespace zota

namespace zota {

// The user functions the engine calls with its state (FPR before each entry's step, FMI
// with the predicted state, FPO after the update, FSP with each smoothed state): they may
// change the state in place through the vector they are given.
struct DLMHOOKS {
  void* pre = nullptr;
  void* mid = nullptr;
  void* post = nullptr;
  void* smoothed = nullptr;
  MATRIX* state = nullptr;     // shows the engine's state vector while a hook runs
  MATRIX* variance = nullptr;  // shows its packed covariance
};
// Installs the given functions as the engine's hooks.
void DLMInstallHooks(DLMHOOKS& hooks, DYNAMICInfo& engine, long n);

}  // namespace zota
