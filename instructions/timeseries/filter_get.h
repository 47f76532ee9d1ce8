// The lag filter an instruction is given: the lag polynomial of an equation, or a list of
// lags and a list of weights on the next two supplementary cards. Shared by the equation
// editing instructions and the filters.
#pragma once

#include "numerics/timeseries/filter_record.h"

namespace zota {

class EQUATION;

// Fills the filter (arrays in temporary storage) from the equation, or from the cards when
// it is null. An equation on more than one series besides the Constant is error 802.
void filterGet(EQUATION* equation, FILTERRECORD* filter);

}  // namespace zota
