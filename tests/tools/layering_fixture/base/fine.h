// Uses the platform layer below it: allowed.
#include "platform/files.h"
