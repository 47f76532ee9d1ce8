// Where the X11 tables go: the unit the caller named in the record, else the current unit.
#pragma once

#include "base/fmt.h"
#include "estimators/filters/x11/x11_record.h"

namespace zota {

template <typename... A>
void X11Print(const X11INFO& x, const char* format, A... a) {
  if (x.output != nullptr) {
    fmtOutputUnit(x.output, format, a...);
  } else {
    fmtOutput(format, a...);
  }
}

}  // namespace zota
