// The order of a state-space model as a run-time value or, for the few states most models
// have, as a constant: the same code then runs on arrays of a size the compiler knows, the
// same operations in the same order, so its results are the same to the bit.
#pragma once

#include <type_traits>

namespace zota {

template <long N>
using FixedOrder = std::integral_constant<long, N>;

// The largest order given as a constant.
constexpr long kFixedOrders = 4;

// body(n) with n a FixedOrder for 1..kFixedOrders, else the long itself.
template <typename Body>
void ForOrder(long n, Body&& body) {
  switch (n) {
    case 1: body(FixedOrder<1>{}); break;
    case 2: body(FixedOrder<2>{}); break;
    case 3: body(FixedOrder<3>{}); break;
    case 4: body(FixedOrder<4>{}); break;
    default: body(n); break;
  }
}

}  // namespace zota
