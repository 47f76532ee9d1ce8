// Tests read and set interpreter state on the session's thread, between two instructions, as
// the named calls do; no window program may.
#pragma once

#include <functional>
#include <utility>

#include "language/interpreter/session.h"

namespace zota {

struct SessionTestAccess {
  static void OnInterpreter(Session& session, std::function<void()> job) { session.OnInterpreter(std::move(job)); }
};

}  // namespace zota
