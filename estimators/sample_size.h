// The one rule every estimation applies to its sample before an optimiser starts.
#pragma once

#include <cstdint>

#include "base/messages.h"

namespace zota {

// A fit needs at least as many usable entries (data values, for a system) as it has free
// parameters; with fewer the estimates are not determined, and a fit that converged on them
// would be reported as if it meant something. Message 1948.
inline void RequireEntries(int64_t usable, int64_t parameters) {
  if (usable < parameters) error(msg::kTooFewObservations, usable, parameters);
}

}  // namespace zota
