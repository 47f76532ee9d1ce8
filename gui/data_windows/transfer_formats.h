// The foreign formats a data window imports from and exports to: for each file type the unit
// it goes through, the file panel's prompt and the access it opens with. Every window that
// reads or writes series by format (the data-file editor's windows, the read-only series
// windows) uses these rows and these routines.
#pragma once

#include <vector>

#include "base/filetype.h"
#include "base/types.h"

namespace zota {

class EDataTarget;
class ECopySource;

struct TRANSFERFORMAT {
  FILEFTYPE type;          // kFileTypeNone: a format no file type describes
  const char* unitName;    // null: nothing reads or writes the format
  const char* prompt;      // the file panel's title
  ACCESSCODE access;
  const char* formatName;  // the name said for a type of none
};

// The row of a type, or null when the type is none of them.
const TRANSFERFORMAT* ImportFormat(FILEFTYPE type);
const TRANSFERFORMAT* ExportFormat(FILEFTYPE type);
// The types an export can write, in menu order, ended by a code of 0 (a panel's type list).
const std::vector<FILEFTYPE>& ExportTypes();

// Reads a file of the type the user names into target. FALSE when nothing was read (no
// reader, no file chosen); a format nothing reads says so.
LOGICAL ImportByFormat(FILEFTYPE type, EDataTarget& target);
// Writes source's series to a file of the type; path names it, or null for the type's own
// panel. FALSE when nothing was written; a format nothing writes says so.
LOGICAL ExportByFormat(FILEFTYPE type, ECopySource& source, const char* path = nullptr);
// One save panel offering every export type (initial first); writes source to the file and
// type chosen. FALSE when cancelled or nothing was written.
LOGICAL ExportChoosingFormat(ECopySource& source, const char* name, FILEFTYPE initial);

}  // namespace zota
