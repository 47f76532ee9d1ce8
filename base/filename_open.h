// Opening the file a file panel returned: probing whether it exists, asking before an
// existing file is replaced, and reporting the outcome as a status.
#pragma once

#include <cstdio>

#include "base/types.h"

namespace zota {

// Status of FileNameOpen.
enum : int {
  kFileOpenCancelled = -1,  // cancelled or failed
  kFileOpenNotCreated = 0,
  kFileOpenRead = 1,
  kFileOpenExisting = 2,  // an existing file opened for writing
  kFileOpenNew = 3,       // a new or replaced file
};

// True, after an alert with message 1855 naming it, when path names something that exists
// and is not a regular file: a folder reads as nothing, a device never ends and a FIFO
// waits for a writer before it even opens. Every open of a window checks this first.
LOGICAL RefuseIrregularFile(const char* path);

// Closes *stream if open, builds name in folder into LastFileName (unless name is
// LastFileName itself) and opens it with access; failures (a path that is not a regular
// file among them) are shown through the alert hook.
int FileNameOpen(FILE** stream, const char* name, const char* folder, ACCESSCODE access,
                 LOGICAL askReplace);

}  // namespace zota
