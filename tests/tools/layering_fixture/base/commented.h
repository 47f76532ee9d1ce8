// A comment inside the directive hides nothing.
#include /* the coder */ "language/code/coding.h"
# /* here too */ include "language/code/coding.h"
