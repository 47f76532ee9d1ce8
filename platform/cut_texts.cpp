// A small ring per thread: cuts are rare (a text over 255 characters), and only a file name
// opened soon after its cut needs to be recognised.
#include "platform/cut_texts.h"

#include <array>
#include <cstring>
#include <string>

namespace zota {

namespace {

constexpr size_t kRemembered = 16;

struct CutRing {
  std::array<std::string, kRemembered> texts;
  size_t next = 0;
};

thread_local CutRing ring;

}  // namespace

void NoteCutText(const char* kept, size_t length) {
  ring.texts[ring.next].assign(kept, length);
  ring.next = (ring.next + 1) % kRemembered;
}

bool IsCutText(const char* text) {
  if (text == nullptr || *text == '\0') return false;
  for (const std::string& cut : ring.texts) {
    if (!cut.empty() && cut == text) return true;
  }
  return false;
}

}  // namespace zota
