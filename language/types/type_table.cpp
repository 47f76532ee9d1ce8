// The type table's storage and numbering: the rows, the open-addressing hash over the
// triples, and the named types of NEW.
#include "language/types/type_table.h"

#include <cctype>
#include <cstring>

#include "base/memory.h"
#include "base/messages.h"

namespace zota {

ETypeTable* ttypes = nullptr;

const TYPETRIPLE ETypeTable::kNoTypeRow = {kKindNone, 0, 0};

namespace {

constexpr int64_t kEmptySlot = -1;

// Product of the shifted words, wrapping in unsigned 64-bit arithmetic, reduced modulo the
// slot count as an unsigned number.
int64_t TripleHash(ETYPECODE kind, ETYPECODE element, ETYPECODE extra, long slots) {
  uint64_t h = (uint64_t(kind) + 11) * (uint64_t(element) + 13) * (uint64_t(extra) + 17);
  return int64_t(h % uint64_t(slots));
}

}  // namespace

void* ETypeTable::operator new(size_t bytes) {
  void* p = EMemoryManager::AllocPerm(1, bytes);
  if (p == nullptr) error(msg::kNoMemory, double(bytes));
  return p;
}

void ETypeTable::operator delete(void* p) { EMemoryManager::FreePerm(p); }

// The rows get room for as many types as the hash can number, at once: the array never
// moves, so another thread reading a row while a type is being installed reads valid
// storage.
ETypeTable::ETypeTable()
    : types(EMemoryHandle::Create(sizeof(TYPETRIPLE), kPermanent, kSlotCount)),
      hashSlots(EMemoryHandle::Create(sizeof(TYPESLOT), kPermanent, kSlotCount)),
      namedTypes(EMemoryHandle::Create(sizeof(NAMEDTYPE), kPermanent)),
      slotData(nullptr),
      slotCount(kSlotCount),
      probeSlot(0),
      probeHash(0),
      source(nullptr) {
  hashSlots->Adjust(kSlotCount);
  slotData = hashSlots->As<TYPESLOT>();
  for (long i = 0; i < slotCount; ++i) slotData[i] = TYPESLOT{0, 0, 0, 0, kEmptySlot};
}

ETypeTable::~ETypeTable() {
  delete namedTypes;
  delete hashSlots;
  delete types;
}

ETYPECODE ETypeTable::AddRow(const TYPETRIPLE& row, int64_t slot, int64_t hash) {
  ETYPECODE code = types->count;
  types->AddOneStruct(&row);
  slotData[slot] = TYPESLOT{row.kind, row.element, row.extra, code, hash};
  probeSlot = slot;
  probeHash = hash;
  return code;
}

// Linear probing from the triple's hash; at most one pass over the slots, so a full hash
// ends in an error rather than a probe without end.
ETYPECODE ETypeTable::Install(ETYPECODE kind, ETYPECODE element, ETYPECODE extra) {
  const int64_t h = TripleHash(kind, element, extra, slotCount);
  int64_t i = h;
  for (long probes = 0; probes < slotCount; ++probes) {
    const TYPESLOT& slot = slotData[i];
    if (slot.hash == kEmptySlot) return AddRow(TYPETRIPLE{kind, element, extra}, i, h);
    if (slot.hash == h && slot.kind == kind && slot.extra == extra && slot.element == element) {
      return slot.code;
    }
    if (++i == slotCount) i = 0;
  }
  // Every slot of the hash holds a type: no further type can be numbered until the next
  // reinitialisation.
  error(msg::kTooManyTypes);
}

void ETypeTable::Import(const TYPETRIPLE* rows, long n) {
  for (long r = 0; r < n; ++r) {
    const TYPETRIPLE& row = rows[r];
    const int64_t h = TripleHash(row.kind, row.element, row.extra, slotCount);
    int64_t i = h;
    long probes = 0;
    while (slotData[i].hash != kEmptySlot) {
      if (++probes == slotCount) error(msg::kTooManyTypes);
      if (++i == slotCount) i = 0;
    }
    AddRow(row, i, h);
  }
}

void ETypeTable::NameType(const char* name, ETYPECODE type) {
  NAMEDTYPE record;
  std::memset(&record, 0, sizeof record);
  for (int i = 0; i < 16 && name[i] != '\0'; ++i) {
    record.name[i] = char(std::toupper(static_cast<unsigned char>(name[i])));
  }
  record.type = type;
  namedTypes->AddOneStruct(&record);
}

void TypeTableInitialize() {
  ttypes = new ETypeTable;
  ttypes->Import(BasicTypes, kBasicTypeCount);
}

}  // namespace zota
