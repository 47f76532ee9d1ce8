// Import of a foreign data file into the current data-file window and export of its selected
// series to a foreign file, by file type; the user names the file in a panel.
#pragma once

#include "base/filetype.h"
#include "base/types.h"

namespace zota {

// The file type an import (export) command names, or 0 when the number is none of them.
FILEFTYPE ImportCommandType(int command);
FILEFTYPE ExportCommandType(int command);

// FALSE when nothing was read (no window, no reader, no file chosen).
LOGICAL ZOTADataImport(FILEFTYPE type);
// FALSE when nothing was written.
LOGICAL ZOTADataExport(FILEFTYPE type);

}  // namespace zota
