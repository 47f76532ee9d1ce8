// Uses the platform layer below it: allowed.
#include "framework/platform/files.h"
