// The instrument list's storage.
#include "language/workspace/instrument_list.h"

#include <cstring>

#include "base/memory.h"
#include "base/messages.h"

namespace zota {

void InstrumentListSet(const VARLAG* pairs, int64_t n) {
  VARLAG* table = nullptr;
  // With n of 0 nothing is allocated and the table stays null, the same state InstrumentListForget
  // leaves.
  if (n > 0) {
    table = static_cast<VARLAG*>(EMemoryManager::AllocPerm(uint64_t(n), sizeof(VARLAG)));
    if (table == nullptr) error(msg::kNoMemory, double(n) * double(sizeof(VARLAG)));
    std::memcpy(table, pairs, size_t(n) * sizeof(VARLAG));
  }
  // The old table goes only after the copy is complete, so pairs may point into the current list
  // itself.
  InstrumentListRelease();
  InstrumentTable = table;
  NumberInstruments = n;
}

void InstrumentListRelease() {
  if (InstrumentTable != nullptr) EMemoryManager::FreePerm(InstrumentTable);
  InstrumentListForget();
}

void InstrumentListForget() {
  InstrumentTable = nullptr;
  NumberInstruments = 0;
}

}  // namespace zota
