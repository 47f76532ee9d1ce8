// Absolute paths: inside the tree and outside it.
#include "/work/tree/instructions/regression/linreg_instruction.h"
#include </usr/include/stdio.h>
