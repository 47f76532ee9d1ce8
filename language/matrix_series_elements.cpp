// Arrays of series: what the array does to its element series.
#include "base/messages.h"
#include "language/matrix_internal.h"

namespace zota {

// Series elements need the series classes, which are not part of the program yet; no
// array of series can be dimensioned until they are (the factory cannot place a series).
void MarkSeriesElementLocal(void*) { OurBad(__FILE__, __LINE__); }

void DropSeriesElement(void*) { OurBad(__FILE__, __LINE__); }

}  // namespace zota
