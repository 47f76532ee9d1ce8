// The shared result builders of the numeric matrix families.
#include "functions/numeric_support.h"

#include "language/workspace/matrix.h"
#include "language/types/type_table.h"

namespace zota {

// Builds temporary vectors, places them in a stack entry and returns the storage to fill. A list
// comes from ArrayListResult first, and ListPart then dimensions its elements.
int64_t* IntegerVectorResult(EVALSTACKTYPE* args, int64_t n) {
  const ETYPECODE type = ttypes->Install(kShapeVector, kTypeInteger, 0);
  MATRIX* m = MATRIX::TempOf(type);
  auto* data = static_cast<int64_t*>(m->Write(long(n), 1));
  args->type = type;
  args->address = m;
  return data;
}

MATRIX* ArrayListResult(EVALSTACKTYPE* entry, ETYPECODE elementType, int64_t count) {
  const ETYPECODE type = ttypes->Install(kShapeVector, elementType, 0);
  MATRIX* list = MATRIX::TempOf(type);
  list->Write(long(count), 1);
  entry->type = type;
  entry->address = list;
  return list;
}

// Elements are MATRIX objects stored inline, elementSize bytes apart; k counts from 0 and must be
// below the list's count.
void* ListPart(MATRIX* list, int64_t k, int64_t rows, int64_t cols) {
  auto* element = reinterpret_cast<MATRIX*>(static_cast<char*>(list->data) + k * list->elementSize);
  return element->Write(long(rows), long(cols));
}

}  // namespace zota
