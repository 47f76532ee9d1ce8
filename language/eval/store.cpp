// Stores of scalar values into variables (`=` for INTEGER, REAL, COMPLEX, LABEL, STRING,
// FUNCTION and POINTER types): the lower entry holds the variable's address, the top entry
// the value; the lower entry becomes the stored value.
#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "language/eval/internal.h"
#include "language/types/type_table.h"
#include "language/workspace/matrix.h"
#include "language/tables/operator_opcodes.h"

namespace zota {

namespace {

// A store through an element reference that found no element: the user is told which
// variable, which subscripts and what its bounds are.
[[noreturn]] void StoreOutside(const EVALSTACKTYPE& a) {
  const auto* m = static_cast<const MATRIX*>(a.element.object);
  if (m == nullptr || MATRIX::IsFreed(m)) error(msg::kStoreNullAddress);
  const char* name = m->name[0] != 0 ? m->name : "the array";
  if (m->data == nullptr) error(msg::kArrayNotDimensioned, name);
  char subscripts[48], bounds[48];
  const bool two = m->shape != kShapeVector;
  if (two) {
    std::snprintf(subscripts, sizeof subscripts, "%lld,%lld", (long long)a.element.sub1,
                  (long long)a.element.sub2);
    std::snprintf(bounds, sizeof bounds, "%lldx%lld", (long long)m->rows, (long long)m->columns);
  } else {
    std::snprintf(subscripts, sizeof subscripts, "%lld", (long long)a.element.sub1);
    std::snprintf(bounds, sizeof bounds, "%lld", (long long)m->count);
  }
  error(msg::kOutsideArray, name, subscripts, bounds);
}
}  // namespace

void EvalAssignment(int opcode) {
  EvalStack& s = EvalCurrentStack();
  s.depth -= 1;
  EVALSTACKTYPE& a = s.entries[s.depth];
  const EVALSTACKTYPE& b = s.entries[s.depth + 1];
  void* target = a.address;
  if (target == nullptr) {
    if (a.element.object != nullptr && a.element.object == EvalLastMissedArray()) StoreOutside(a);
    error(msg::kStoreNullAddress);
  }
  switch (opcode) {
    case op::kAssignInteger:
      std::memcpy(target, &b.integer, sizeof(int64_t));
      a.type = kTypeInteger;
      a.integer = b.integer;
      return;
    case op::kAssignReal:
      std::memcpy(target, &b.real, sizeof(double));
      a.type = kTypeReal;
      a.real = b.real;
      return;
    case op::kAssignComplex: {
      COMPLEX z = b.complex;
      if (b.type == kTypeReal) z = IsMissing(b.real) ? COMPLEX{missing, missing} : COMPLEX{b.real, 0};
      std::memcpy(target, &z, sizeof z);
      a.type = kTypeComplex;
      a.complex = z;
      return;
    }
    case op::kAssignLabel: {
      char label[16];
      std::memcpy(label, b.label, sizeof label);
      std::memcpy(target, label, sizeof label);
      std::memcpy(a.label, label, sizeof label);
      a.type = kTypeLabel;
      return;
    }
    case op::kAssignString:
      EvalCopyText(static_cast<char*>(target), static_cast<const char*>(b.address));
      a.type = kTypeString;
      a.address = target;
      return;
    default:  // 516 FUNCTION and 529 POINTER: the variable is one 8-byte cell
      std::memcpy(target, &b.words[0], sizeof(int64_t));
      a.words[0] = b.words[0];
      return;
  }
}

}  // namespace zota
