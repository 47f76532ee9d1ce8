// Any header or source extension is read: must be listed.
#include "language/code/coding.h"
