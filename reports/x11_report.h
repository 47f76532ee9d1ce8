// The report of an X11 seasonal adjustment, from what the run kept (X11INFO::printed).
#pragma once

#include "estimators/filters/x11/x11_record.h"

namespace zota {

// Prints every kept table and test, in order, to x.output (null: the current unit).
void ShowX11Report(const X11INFO& x);

}  // namespace zota
