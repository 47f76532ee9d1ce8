// Definitions of the basic globals.
#include "base/types.h"

#include <bit>

namespace zota {

const double missing = std::bit_cast<double>(kMissingBits);

// Replaced by 2^-51 when the application object is built; tolerances assume that value.
double precision = 1e-12;

}  // namespace zota
