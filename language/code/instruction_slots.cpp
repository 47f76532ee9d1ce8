// The instruction reader's slots; see instruction_slots.h.
#include "language/code/instruction_slots.h"

namespace zota {

PARMSLOT* CurrentParms = nullptr;
long numberParms = 0;
OPTIONSLOT* CurrentOptions = nullptr;

}  // namespace zota
