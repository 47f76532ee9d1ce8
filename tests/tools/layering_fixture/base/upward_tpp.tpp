// A template definitions file that reaches up.
#include "language/code/coding.h"
