// Keys that keep matrix views honest. A matrix may show elements it does not own (a
// reserved variable pointing at an instruction's block, a header-only copy sharing another
// matrix's elements). The owner of such storage holds a key and retires it when it frees
// or moves the storage; a view made under the key then finds it retired and is emptied
// instead of reading or writing released memory.
#pragma once

#include <cstdint>

namespace zota {

// Slot 0 is never issued: a default key means "not checked" (storage that lives at least
// as long as any view of it, such as a temporary REAL shown by a temporary matrix).
struct VIEWKEY {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool Given() const { return slot != 0; }
};

// A fresh key for storage that views may point into.
VIEWKEY ViewKeyIssue();
// The storage is being released or moved: every view made under the key goes stale. The
// key is reset to "not given"; retiring a key that is not given does nothing.
void ViewKeyRetire(VIEWKEY& key);
// TRUE while the key has not been retired; a key that is not given is always alive.
bool ViewKeyAlive(VIEWKEY key);
// Keys in use (for tests and the memory report).
int64_t ViewKeysLive();

}  // namespace zota
