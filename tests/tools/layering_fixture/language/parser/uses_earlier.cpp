// Earlier stages, its own folder and a file beside it: allowed.
#include "language/code/coding.h"
#include "language/parser/internal.h"
#include "internal.h"
#include <vector>
