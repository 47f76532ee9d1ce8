// The parser reads a later stage of its own floor: must be listed.
#include "language/workspace/series.h"
#include "language/frontend/source_stack.h"
