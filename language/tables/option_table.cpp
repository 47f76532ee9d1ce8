// The look-up of an instruction's option synonyms. The names, records and synonyms are made
// from options.tbl at build time.
#include "language/tables/option_table.h"

#include <cstring>

namespace zota {

const char* OptionSubstitute(int32_t instruction, std::string_view word) {
  char key[3] = {};
  std::memcpy(key, word.data(), word.size() < 3 ? word.size() : 3);
  for (const OPTIONSUB& sub : OptionSubs) {
    if (sub.instruction == instruction && std::memcmp(sub.oldWord, key, 3) == 0) return sub.newName;
  }
  return nullptr;
}

}  // namespace zota
