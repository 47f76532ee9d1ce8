// Guessing the date picture of an imported file's date column from what the reader saw of
// its date tokens: up to three numeric fields, their smallest and largest values, how often
// each changed from one token to the next (the slower a field moves, the likelier it is the
// year), and the character after the first field.
#pragma once

#include <string>
#include <vector>

#include "base/datatoken.h"

namespace zota {

// The date statistics of a column of texts, gathered as the text reader gathers them.
SDATAINFO ScanDateTexts(const std::vector<std::string>& texts);

// The picture ("y", "y-m", "m/d/y", "yQp", ...), or empty when none can be told.
std::string GuessDatePicture(const SDATAINFO& stats);

}  // namespace zota
