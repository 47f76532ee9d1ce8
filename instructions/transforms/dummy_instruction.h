// DUMMY: dummy series for regressions and intervention models.
#pragma once

namespace zota {

void DummyInstruction();

}  // namespace zota
