// Reaches up to the language floor: must be listed.
#include "base/types.h"
#include "language/code/coding.h"
