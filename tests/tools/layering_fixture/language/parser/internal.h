// Included beside its users.
#include "language/types/type_table.h"
