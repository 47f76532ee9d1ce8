// One symbol table: the fixed slot array with its chains, which give listings and walks
// their order, and the index beside it that finds an entry in one probe.
#include "language/workspace/symbol_table.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "base/memory.h"
#include "base/messages.h"
#include "base/strings.h"
#include "language/workspace/symbol_table_internal.h"

namespace zota {

namespace symbols {

namespace {

constexpr uint64_t kFirstIndexSize = 64;

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

bool KeyEquals(const HASHENTRY& entry, const char key[kSymbolNameLength]) {
  if (std::memcmp(entry.name, key, kSymbolNameLength) == 0) return true;
  for (int i = 0; i < kSymbolNameLength; ++i) {
    if (UpperAscii(entry.name[i]) != key[i]) return false;
  }
  return true;
}

void* PermanentOrFail(uint64_t count, uint64_t size) {
  void* p = EMemoryManager::AllocPerm(count, size);
  if (p == nullptr) error(msg::kNoMemory, double(count) * double(size));
  return p;
}

}  // namespace

void NameKey(const char* name, char key[kSymbolNameLength]) {
  int i = 0;
  for (; i < kSymbolNameLength && name[i] != '\0'; ++i) key[i] = UpperAscii(name[i]);
  for (; i < kSymbolNameLength; ++i) key[i] = ' ';
}

// A 64-bit mix of the two halves of the key (the finaliser of SplitMix64).
uint64_t KeyHash(const char key[kSymbolNameLength]) {
  uint64_t a, b;
  std::memcpy(&a, key, 8);
  std::memcpy(&b, key + 8, 8);
  uint64_t h = a * 0x9E3779B97F4A7C15ULL ^ (b + 0x632BE59BD9B4E019ULL);
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ULL;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBULL;
  return h ^ (h >> 31);
}

void EntryName(const HASHENTRY& entry, char out[kSymbolNameLength + 1]) {
  int n = kSymbolNameLength;
  while (n > 0 && entry.name[n - 1] == ' ') --n;
  std::memcpy(out, entry.name, size_t(n));
  out[n] = '\0';
}

}  // namespace symbols

using symbols::KeyHash;
using symbols::NameKey;

void* EHashTable::operator new(size_t bytes) { return symbols::PermanentOrFail(1, bytes); }

void EHashTable::operator delete(void* p) { EMemoryManager::FreePerm(p); }

EHashTable::EHashTable(unsigned long slots) {
  elementSize = sizeof(HASHENTRY);
  itemSize = sizeof(HASHENTRY);
  AllowFor(long(slots));
  HASHENTRY* slot = Slots();
  for (unsigned long i = 0; i < slots; ++i) {
    std::memset(&slot[i], 0, sizeof(HASHENTRY));
    std::memset(slot[i].name, ' ', kSymbolNameLength);
  }
  tails_ = static_cast<HASHENTRY**>(symbols::PermanentOrFail(slots, sizeof(HASHENTRY*)));
  for (unsigned long i = 0; i < slots; ++i) tails_[i] = &slot[i];
  IndexGrow();
}

EHashTable::~EHashTable() {
  while (blocks_ != nullptr) {
    void* next = *static_cast<void**>(blocks_);
    EMemoryManager::FreePerm(blocks_);
    blocks_ = next;
  }
  EMemoryManager::FreePerm(tails_);
  EMemoryManager::FreePerm(index_);
}

// The sum of the byte values up to the first zero byte or blank, as a 16-bit number, modulo
// the slot count. Letters are summed upper-cased and at most the 16 characters that are
// stored count, so every spelling that compares equal to a name lands in its slot.
long EHashTable::SlotOf(const char* name) const {
  uint16_t sum = 0;
  for (int i = 0; i < kSymbolNameLength && name[i] != '\0' && name[i] != ' '; ++i) {
    sum = uint16_t(sum + static_cast<unsigned char>(symbols::UpperAscii(name[i])));
  }
  return long(sum % uint16_t(SlotCount()));
}

HASHENTRY* EHashTable::Find(const char* name) const {
  char key[kSymbolNameLength];
  NameKey(name, key);
  const uint64_t h = KeyHash(key);
  for (uint64_t i = h & indexMask_;; i = (i + 1) & indexMask_) {
    const IndexSlot& probe = index_[i];
    if (probe.entry == nullptr) return nullptr;
    if (probe.hash == h && symbols::KeyEquals(*probe.entry, key)) return probe.entry;
  }
}

// Blocks double from 16 entries up to 4096, so local tables stay small.
HASHENTRY* EHashTable::NewChainEntry() {
  if (spare_ != nullptr) {
    HASHENTRY* entry = spare_;
    spare_ = entry->next;
    return entry;
  }
  if (carveLeft_ == 0) {
    const long entries = blockEntries_ == 0 ? 16 : std::min(blockEntries_ * 2, 4096L);
    // The link to the next block takes the place of one entry, keeping entries aligned.
    void* block = symbols::PermanentOrFail(uint64_t(entries + 1), sizeof(HASHENTRY));
    *static_cast<void**>(block) = blocks_;
    blocks_ = block;
    carve_ = static_cast<HASHENTRY*>(block) + 1;
    carveLeft_ = entries;
    blockEntries_ = entries;
  }
  --carveLeft_;
  return carve_++;
}

void EHashTable::ReleaseChainEntry(HASHENTRY* entry) {
  entry->next = spare_;
  spare_ = entry;
}

HASHENTRY* EHashTable::Enter(const char* name, ETYPECODE kind, ETYPECODE type, void* value,
                             LOGICAL predefined, bool* isNew) {
  std::unique_lock<std::shared_mutex> hold(symbols::TableLock());
  HASHENTRY* entry = Find(name);
  *isNew = entry == nullptr;
  if (entry == nullptr) {
    // Storage first, so that a refusal leaves the table as it was.
    if (uint64_t(entries_ + 1) * 2 > indexMask_ + 1) IndexGrow();
    const long s = SlotOf(name);
    HASHENTRY* head = &Slots()[s];
    if (head->name[0] == ' ') {
      entry = head;
    } else {
      entry = NewChainEntry();
      tails_[s]->next = entry;
    }
    tails_[s] = entry;
    std::memset(entry, 0, sizeof(HASHENTRY));
    const size_t length = strnlen(name, kSymbolNameLength);
    std::memset(entry->name, ' ', kSymbolNameLength);
    std::memcpy(entry->name, name, length);
    char key[kSymbolNameLength];
    NameKey(name, key);
    IndexInsert(entry, KeyHash(key));
    ++entries_;
  }
  entry->value = value;
  entry->kind = kind;
  entry->type = type;
  entry->predefined = predefined;
  return entry;
}

// Unlinks a chain entry, empties a lone head, or moves a head's successor into the head.
void EHashTable::Remove(const char* name) {
  std::unique_lock<std::shared_mutex> hold(symbols::TableLock());
  HASHENTRY* entry = Find(name);
  if (entry == nullptr) return;
  char key[kSymbolNameLength];
  NameKey(name, key);
  const uint64_t h = KeyHash(key);
  const long s = SlotOf(name);
  HASHENTRY* head = &Slots()[s];
  IndexErase(entry, h);
  if (entry != head) {
    HASHENTRY* previous = head;
    while (previous->next != entry) previous = previous->next;
    previous->next = entry->next;
    if (tails_[s] == entry) tails_[s] = previous;
    ReleaseChainEntry(entry);
  } else if (head->next == nullptr) {
    std::memset(head, 0, sizeof(HASHENTRY));
    std::memset(head->name, ' ', kSymbolNameLength);
  } else {
    HASHENTRY* successor = head->next;
    *head = *successor;
    char successorKey[kSymbolNameLength];
    std::memcpy(successorKey, successor->name, kSymbolNameLength);
    for (char& c : successorKey) c = symbols::UpperAscii(c);
    IndexRepoint(successor, head, KeyHash(successorKey));
    if (tails_[s] == successor) tails_[s] = head;
    ReleaseChainEntry(successor);
  }
  --entries_;
  ++removals_;
}

void EHashTable::CloseMatches(const char* name, EMemoryHandle* list) const {
  if (list->elementSize != long(sizeof(HASHCLOSE))) OurBad(__FILE__, __LINE__);
  char text[kSymbolNameLength + 1];
  for (long i = 0; i < SlotCount(); ++i) {
    for (const HASHENTRY* entry = &Slots()[i]; entry != nullptr; entry = entry->next) {
      if (entry->name[0] == ' ' || entry->name[0] == '\0') continue;
      symbols::EntryName(*entry, text);
      const double score = fstrcmp(text, name);
      if (score > 0.8) {
        HASHCLOSE close{};
        std::memcpy(close.name, text, sizeof text);
        close.score = score;
        list->AddOneStruct(&close);
      }
    }
  }
}

int HASHCLOSE::Compare(void* a, void* b, void* context) {
  const double sa = static_cast<HASHCLOSE*>(a)->score;
  const double sb = static_cast<HASHCLOSE*>(b)->score;
  if (sa > sb) return -1;
  if (sa < sb) return 1;
  return 0;
}

void EHashTable::IndexInsert(HASHENTRY* entry, uint64_t hash) {
  uint64_t i = hash & indexMask_;
  while (index_[i].entry != nullptr) i = (i + 1) & indexMask_;
  index_[i] = IndexSlot{entry, hash};
}

// Linear probing without tombstones: the entries behind the hole that the hole separates
// from their home slot move back into it.
void EHashTable::IndexErase(HASHENTRY* entry, uint64_t hash) {
  uint64_t hole = hash & indexMask_;
  while (index_[hole].entry != entry) hole = (hole + 1) & indexMask_;
  for (uint64_t j = (hole + 1) & indexMask_; index_[j].entry != nullptr;
       j = (j + 1) & indexMask_) {
    const uint64_t home = index_[j].hash & indexMask_;
    const bool between = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
    if (!between) {
      index_[hole] = index_[j];
      hole = j;
    }
  }
  index_[hole].entry = nullptr;
}

void EHashTable::IndexRepoint(HASHENTRY* from, HASHENTRY* to, uint64_t hash) {
  uint64_t i = hash & indexMask_;
  while (index_[i].entry != from) i = (i + 1) & indexMask_;
  index_[i].entry = to;
}

void EHashTable::IndexGrow() {
  const uint64_t size = index_ == nullptr ? symbols::kFirstIndexSize : (indexMask_ + 1) * 2;
  auto* grown = static_cast<IndexSlot*>(symbols::PermanentOrFail(size, sizeof(IndexSlot)));
  std::memset(grown, 0, size * sizeof(IndexSlot));
  IndexSlot* old = index_;
  const uint64_t oldSize = old == nullptr ? 0 : indexMask_ + 1;
  index_ = grown;
  indexMask_ = size - 1;
  for (uint64_t i = 0; i < oldSize; ++i) {
    if (old[i].entry != nullptr) IndexInsert(old[i].entry, old[i].hash);
  }
  EMemoryManager::FreePerm(old);
}

}  // namespace zota
