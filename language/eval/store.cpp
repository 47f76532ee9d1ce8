// Stores of scalar values into variables (`=` for INTEGER, REAL, COMPLEX, LABEL, STRING,
// FUNCTION and POINTER types): the lower entry holds the variable's address, the top entry
// the value; the lower entry becomes the stored value.
#include <cstring>

#include "base/messages.h"
#include "language/eval/internal.h"
#include "language/types/type_table.h"

namespace zota {

namespace {
}  // namespace

void EvalAssignment(int opcode) {
  EvalStack& s = EvalCurrentStack();
  s.depth -= 1;
  EVALSTACKTYPE& a = s.entries[s.depth];
  const EVALSTACKTYPE& b = s.entries[s.depth + 1];
  void* target = a.address;
  if (target == nullptr) error(msg::kStoreNullAddress);
  switch (opcode) {
    case 517:
      std::memcpy(target, &b.integer, sizeof(int64_t));
      a.type = kTypeInteger;
      a.integer = b.integer;
      return;
    case 518:
      std::memcpy(target, &b.real, sizeof(double));
      a.type = kTypeReal;
      a.real = b.real;
      return;
    case 519: {
      COMPLEX z = b.complex;
      if (b.type == kTypeReal) z = IsMissing(b.real) ? COMPLEX{missing, missing} : COMPLEX{b.real, 0};
      std::memcpy(target, &z, sizeof z);
      a.type = kTypeComplex;
      a.complex = z;
      return;
    }
    case 520: {
      char label[16];
      std::memcpy(label, b.label, sizeof label);
      std::memcpy(target, label, sizeof label);
      std::memcpy(a.label, label, sizeof label);
      a.type = kTypeLabel;
      return;
    }
    case 521:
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
