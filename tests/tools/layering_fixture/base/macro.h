// A name made by a macro cannot be followed.
#define CODING_HEADER "language/code/coding.h"
#include CODING_HEADER
