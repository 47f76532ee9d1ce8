// The number of the message an action raises, for tests of code that reports errors.
#pragma once

#include "base/messages.h"

namespace zota::testing {

// The message number an action raises (0 when none), with messages silenced.
template <typename Action>
int RaisedError(Action action) {
  const int32_t savedHandling = errorHandling;
  errorHandling = 2;
  ErrorCode = 0;
  int raised = 0;
  try {
    action();
  } catch (int) {
    raised = int(ErrorCode);
  }
  errorHandling = savedHandling;
  return raised;
}

}  // namespace zota::testing
