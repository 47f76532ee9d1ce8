// The month labels of date axes: three forms (long, short, one letter), each of which the
// graph parameters may replace with a list of their own.
#pragma once

#include <string>
#include <vector>

namespace zota {

// User lists of the long, short and one-letter month labels (GRPARM's LML, SML and CML);
// empty: the defaults.
struct GraphMonthLabels {
  static std::vector<std::string> l, s, c;
};

// The twelve labels of form 0 (long), 1 (short) or 2 (one letter) in force.
const std::vector<std::string>& MonthLabelForm(int form);

}  // namespace zota
