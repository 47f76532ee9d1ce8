// COMPUTE evaluates an expression (normally assignments); OVERLAY makes an array a view of
// a stretch of another array's or a series' storage; HALT ends the run with its completion
// line; DDD prints the self-test of the cost-vector comparisons.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "language/workspace/matrix_view.h"

namespace zota {

struct EVALSTACKTYPE;

void ComputeInstruction();
void OverlayInstruction();
void HaltInstruction();
void DddInstruction();

// Where OVERLAY's address lies: the element and the elements from it to the end of the
// storage that holds it (the most an overlay there may show).
struct OVERLAYPLACE {
  char* location = nullptr;  // null: the element does not exist
  int64_t available = 0;
  int64_t elementSize = 0;
  ETYPECODE elementType = 0;
  void* owner = nullptr;     // the array or series whose storage it is
  VIEWKEY key;               // retired when that storage is freed or moves
};
// Locates the element that an evaluated address refers to; error 615 when the address
// has no array or series.
OVERLAYPLACE OverlayLocate(ETYPECODE addressType, const EVALSTACKTYPE& address);
// Makes the array of an evaluated array expression, target(m,n), a view at the place:
// 609 when there is no element or the view would pass the end of the storage (or is the
// array's own), 610 for a series, 615 for no array or a negative shape.
void OverlayApply(const OVERLAYPLACE& place, ETYPECODE arrayType, const EVALSTACKTYPE& target);

// Cost vectors: lexicographic order with a tolerance of 1e-10 per component, 1e100 standing
// for an infinite component; a missing component counts as 0.
constexpr double kCostInfinite = 1e100;
bool CostGreater(const double* a, const double* b, int n);
bool CostLess(const double* a, const double* b, int n);
bool CostEqual(const double* a, const double* b, int n);

}  // namespace zota
