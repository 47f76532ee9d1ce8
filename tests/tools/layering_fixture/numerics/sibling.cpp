// A sibling on the same floor: must be listed.
#include "framework/application.h"
