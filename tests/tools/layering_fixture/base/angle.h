// Angle brackets reach up as well as quotes: must be listed.
#include <vector>
#include <instructions/regression/linreg_instruction.h>
