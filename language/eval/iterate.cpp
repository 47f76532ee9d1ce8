// Several values: the walk that hands out the elements of an array result one at a time,
// each converted to the type its user asked for (DOFOR lists, parameter and card fields).
#include <cstring>

#include "language/eval/evaluator.h"
#include "language/workspace/matrix.h"
#include "language/types/type_table.h"

namespace zota {

void ITERATESTRUCT::Setup(MATRIX* array, ETYPECODE targetType) {
  remaining = array != nullptr && array->data != nullptr && array->ViewAlive() ? array->count : 0;
  element = array != nullptr ? static_cast<char*>(array->data) : nullptr;
  elementSize = array != nullptr ? array->elementSize : 0;
  elementType = array != nullptr ? array->elementType : 0;
  holdsPointer = 0;  // elements are stored inline; texts and objects are passed by address
  target = targetType;
}

LOGICAL ITERATESTRUCT::Next(EVALSTACKTYPE* into) {
  if (remaining <= 0 || element == nullptr) return FALSE;
  into->type = elementType;
  into->element = {nullptr, 0, 0};
  switch (elementType) {
    case kTypeInteger:
    case kTypeReal:
    case kTypeConstantInteger:
      std::memcpy(into->words, element, sizeof(int64_t));
      break;
    case kTypeComplex:
    case kTypeLabel:
      std::memcpy(into->words, element, sizeof into->words);
      break;
    default:
      into->address = element;
      break;
  }
  element += elementSize;
  remaining -= 1;
  return into->CoerceResult(target) != 0 ? TRUE : FALSE;
}

}  // namespace zota
