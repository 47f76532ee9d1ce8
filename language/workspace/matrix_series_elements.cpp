// Arrays of series: what the array does to its element series.
#include "language/workspace/matrix_internal.h"
#include "language/workspace/series.h"

namespace zota {

void MarkSeriesElementLocal(void* element) { static_cast<SERIES*>(element)->local = 1; }

void DropSeriesElement(void* element) {
  SERIES* series = static_cast<SERIES*>(element);
  if (!series->deleted) series->Drop();
}

}  // namespace zota
