// The control loop as far as the instruction front end exists: statements are read from
// INPUT through a unit source (continuations and comments are the source's business) and
// every instruction word is reported as unrecognised until its handler is registered.
#include "language/control_loop.h"

#include <cctype>

#include "base/memory.h"
#include "base/messages.h"
#include "base/unit_manager.h"
#include "base/unitsource.h"

namespace zota {

int16_t hadError = 0;

namespace {

constexpr short kUnrecognisedInstruction = 301;

// Reads the next statement's first word into word (17 bytes); FALSE at the end of input.
// The source passes over the rest of the previous statement and any comment lines.
LOGICAL NextInstructionWord(TextSource& source, char* word) {
  int16_t c = source.CharSpanComments();
  while (c == kCharNotYet) c = source.CharSpanComments();  // nothing to read yet: ask again
  if (c == kCharEnd) return FALSE;
  if (!source.CharCodeIdentifier(word)) {
    c = source.CharGetNext();
    word[0] = char(c > ' ' && c < 127 ? c : '?');
    word[1] = 0;
  }
  return TRUE;
}

// The program's source outlives every instruction, so it is not in the temporary pool.
class ProgramSource : public UnitSource, public virtual EPermObject {
 public:
  explicit ProgramSource(UNIT* unit) : UnitSource(unit) {}
};

}  // namespace

void ZOTAControlLoop() {
  UNIT* input = Manager != nullptr ? Manager->Lookup("INPUT", 3) : nullptr;
  if (input == nullptr) return;
  ProgramSource source(input);
  char word[32];
  for (;;) {
    EMemoryManager::FreeTemp();
    try {
      if (!NextInstructionWord(source, word)) return;
      syntaxError(kUnrecognisedInstruction, word);
    } catch (int) {
      hadError = 1;
      return;  // batch runs end at the first error
    }
  }
}

}  // namespace zota
