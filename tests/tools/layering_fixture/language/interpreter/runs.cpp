// The control loop uses every earlier stage: allowed.
#include "language/frontend/source_stack.h"
#include "language/eval/evaluator.h"
