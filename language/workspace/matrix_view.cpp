// The key table behind VIEWKEY: one generation number per slot, bumped when the slot's key
// is retired, so an old key never matches again even after its slot is reissued.
//
// The table is process storage (not the memory manager's): it must outlive the
// reinitialisation that frees permanent storage, since locked matrices survive that. The
// interpreter issues and retires keys; a window thread may test one while showing a
// matrix, hence the lock.
#include "language/workspace/matrix_view.h"

#include <mutex>
#include <vector>

namespace zota {

namespace {

struct KeyTable {
  std::mutex lock;
  std::vector<uint32_t> generations{0};  // slot 0 is the "not given" key
  std::vector<uint32_t> freeSlots;
  int64_t live = 0;
};

KeyTable& Table() {
  static KeyTable table;
  return table;
}

}  // namespace

VIEWKEY ViewKeyIssue() {
  KeyTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  VIEWKEY key;
  if (!table.freeSlots.empty()) {
    key.slot = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    key.slot = uint32_t(table.generations.size());
    table.generations.push_back(1);
  }
  key.generation = table.generations[key.slot];
  ++table.live;
  return key;
}

void ViewKeyRetire(VIEWKEY& key) {
  if (!key.Given()) return;
  KeyTable& table = Table();
  {
    std::lock_guard<std::mutex> hold(table.lock);
    if (key.slot < table.generations.size() && table.generations[key.slot] == key.generation) {
      // Generation 0 is skipped on wrap-around so that a stale key can never look fresh
      // through a slot that was never issued.
      uint32_t& generation = table.generations[key.slot];
      generation = generation == UINT32_MAX ? 1 : generation + 1;
      table.freeSlots.push_back(key.slot);
      --table.live;
    }
  }
  key = VIEWKEY{};
}

bool ViewKeyAlive(VIEWKEY key) {
  if (!key.Given()) return true;
  KeyTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  return key.slot < table.generations.size() && table.generations[key.slot] == key.generation;
}

int64_t ViewKeysLive() {
  KeyTable& table = Table();
  std::lock_guard<std::mutex> hold(table.lock);
  return table.live;
}

}  // namespace zota
