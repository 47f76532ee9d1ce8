// The month labels of date axes: three forms (long, short, one letter), each of which the
// graph parameters may replace with a list of their own (GraphMonthLabels).
#pragma once

#include <string>
#include <vector>

namespace zota {

// The twelve labels of form 0 (long), 1 (short) or 2 (one letter) in force.
const std::vector<std::string>& MonthLabelForm(int form);

}  // namespace zota
