// The complex-series workspace: the numbered complex series FREQUENCY lays out in one
// block (shown whole as %Z, a length x number complex matrix), and the storage checks the
// frequency-domain instructions make on complex series.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace zota {

class SERIES;

// Discards the complex series there are and makes number series of entries 1..length,
// all 0 + 0i with nothing defined, sliced from one block that %Z shows. The arguments are
// checked first (1502), so a refused call leaves the workspace as it was.
void FrequencyWorkspaceCreate(int64_t number, int64_t length);
// Releases the block and the series of the last FREQUENCY; %Z is left empty.
void FrequencyWorkspaceRelease();

// A complex series' entries over start..end made writable and added to its defined range
// (error 505 naming "Writing" for a start before entry 1); addressed by entry number.
COMPLEX* CSeriesWriting(SERIES* series, int64_t start, int64_t end);
// A complex series' entries over start..end checked for reading ("Using").
COMPLEX* CSeriesUsing(SERIES* series, int64_t start, int64_t end);
// The series' last entry when none was given: the workspace length.
int64_t CSeriesDefaultEnd();

}  // namespace zota
