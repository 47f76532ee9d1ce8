// Parameter sets: creation in both storage classes, their two lists, and the default set.
#include "language/workspace/parmset.h"

#include <algorithm>
#include <cstring>

#include "base/messages.h"

namespace zota {

namespace {

constexpr long kLabelGrowth = 100;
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
  delete labels;
  delete code;
  labels = code = nullptr;
}

void PARMSET::EnsureLists() {
  // The lists live in the set's own storage class, whatever level is current.
  if (labels == nullptr) {
    labels = ContainerStore(this, int64_t(sizeof(PARMLABEL)));
    labels->growthStep = kLabelGrowth;
  }
  if (code == nullptr) {
    code = ContainerStore(this, int64_t(sizeof(int64_t)));
    code->growthStep = kCodeGrowth;
  }
}

void PARMSET::Clear(void* object) {
  auto* set = static_cast<PARMSET*>(object);
  set->EnsureLists();
  set->labels->Adjust(0);
  set->code->Adjust(0);
}

PARMSET* PARMSET::Base() {
  if (base == nullptr) {
    base = Create(kPermanent);
    Clear(base);
  }
  return base;
}

void PARMSET::ForgetBase() { base = nullptr; }

void PARMSET::Append(const char* label, const int64_t* block) {
  EnsureLists();
  PARMLABEL entry{};
  const size_t n = strnlen(label, sizeof entry.label - 1);
  std::memcpy(entry.label, label, n);
  entry.offset = code->count;
  entry.kind = 0;
  const int64_t words = block[0];
  const int64_t at = code->count;
  code->Adjust(long(at + words));
  std::memcpy(code->As<int64_t>() + at, block, sizeof(int64_t) * size_t(words));
  labels->AddOneStruct(&entry);
}

}  // namespace zota
