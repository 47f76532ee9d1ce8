// A path that climbs out of its folder and into a higher floor: must be listed.
#include "base/../instructions/regression/linreg_instruction.h"
