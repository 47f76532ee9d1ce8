// The run mode.
#include "base/file_folders.h"

namespace zota {

int16_t interactive = 0;

}  // namespace zota
