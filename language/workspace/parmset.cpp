// Parameter sets: creation in both storage classes, their two lists, appending entries and
// whole sets, and the default set.
#include "language/workspace/parmset.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/messages.h"

namespace zota {

namespace {

// Builds parameter sets as two parallel lists, entry records and one flat run of code cells, tied
// together by each record's codeoffset. Append and AppendSet call EnsureLists first, then place
// new cells at the old end of the code list, so offsets already stored stay right. The default set
// is a single file-level pointer, filled on the first call to Base.
constexpr long kEntryGrowth = 100;
constexpr long kCodeGrowth = 500;

PARMSET* base = nullptr;

}  // namespace

PARMSET* PARMSET::Create(MEMTYPE type) {
  if (type == kPermanent || type == kLocked) {
    PARMSET_PERM* set = new PARMSET_PERM();
    if (set == nullptr) error(msg::kNoMemory, double(sizeof(PARMSET_PERM)));
    return set;
  }
  return new PARMSET_TEMP();
}

PARMSET_PERM::~PARMSET_PERM() {
  delete entries;
  delete code;
  entries = code = nullptr;
}

void PARMSET::EnsureLists() {
  // The lists live in the set's own storage class, whatever level is current.
  if (entries == nullptr) {
    entries = ContainerStore(this, int64_t(sizeof(PARMENTRY)));
    entries->growthStep = kEntryGrowth;
  }
  if (code == nullptr) {
    code = ContainerStore(this, int64_t(sizeof(int64_t)));
    code->growthStep = kCodeGrowth;
  }
}

void PARMSET::Clear(void* object) {
  auto* set = static_cast<PARMSET*>(object);
  set->EnsureLists();
  set->entries->Adjust(0);
  set->code->Adjust(0);
}

PARMSET* PARMSET::Base() {
  if (base == nullptr) base = Create(kPermanent);
  return base;
}

// Drops the pointer without deleting the set; the next Base call creates a new one.
void PARMSET::ForgetBase() { base = nullptr; }

void PARMSET::Append(const char* label, const int64_t* block, int64_t kind) {
  EnsureLists();
  PARMENTRY entry{};
  // The record starts zeroed and at most 39 bytes are copied, so a cut label still ends in a zero
  // byte.
  const size_t n = strnlen(label, sizeof entry.label - 1);
  std::memcpy(entry.label, label, n);
  entry.codeoffset = code->count;
  entry.kind = kind;
  const int64_t cells = block[0];
  const int64_t at = code->count;
  // With 12 cells held and block[0] equal to 5, the entry gets offset 12 and the list grows to 17.
  // The block must not lie in this list, whose cells may move here.
  code->Adjust(long(at + cells));
  std::memcpy(code->As<int64_t>() + at, block, sizeof(int64_t) * size_t(cells));
  entries->AddOneStruct(&entry);
}

void PARMSET::AppendSet(const PARMSET& from) {
  EnsureLists();
  if (from.entries == nullptr || &from == this) {
    if (&from == this && from.entries != nullptr) {
      // Appending a set to itself: copy its lists first, since growing them moves them.
      const int64_t n = Count(), cells = code->count;
      std::vector<PARMENTRY> e(entries->As<PARMENTRY>(), entries->As<PARMENTRY>() + n);
      std::vector<int64_t> c(code->As<int64_t>(), code->As<int64_t>() + cells);
      code->Adjust(long(2 * cells));
      std::memcpy(code->As<int64_t>() + cells, c.data(), sizeof(int64_t) * size_t(cells));
      for (PARMENTRY entry : e) {
        // With 10 cells, offsets 0 and 6 become 10 and 16 in the second half.
        entry.codeoffset += cells;
        entries->AddOneStruct(&entry);
      }
    }
    return;
  }
  const int64_t shift = code->count;
  // A set with entries also has a code list, since EnsureLists makes both.
  const int64_t cells = from.code->count;
  code->Adjust(long(shift + cells));
  std::memcpy(code->As<int64_t>() + shift, from.code->As<int64_t>(), sizeof(int64_t) * size_t(cells));
  for (int64_t i = 0; i < from.Count(); ++i) {
    PARMENTRY entry = from.Entry(i);
    entry.codeoffset += shift;
    entries->AddOneStruct(&entry);
  }
}

}  // namespace zota
