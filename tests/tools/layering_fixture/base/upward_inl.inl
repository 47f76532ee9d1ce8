// An inline definitions file that reaches up.
#include "language/code/coding.h"
