// PARMSET: a set of nonlinear parameters: a label for each, and a code list holding one
// compiled reference block per parameter that pushes the parameter's location. Formulas
// defined from a regression add their coefficients to one.
#pragma once

#include <cstdint>

#include "base/memhandle.h"
#include "base/object.h"
#include "base/types.h"
#include "language/workspace/variable_factory.h"

namespace zota {

struct PARMLABEL {
  char label[41];  // up to 40 characters
  int64_t offset;  // word offset of the parameter's reference block in the code list
  int64_t kind;    // 0 for an ordinary parameter
};

class PARMSET : public virtual EObject {
 public:
  EMemoryHandle* labels = nullptr;  // PARMLABEL entries
  EMemoryHandle* code = nullptr;    // 8-byte words
  int16_t local = 0;
  char name[kObjectNameBytes] = {};

  // An empty set: permanent for -1, else temporary at the current level.
  static PARMSET* Create(MEMTYPE type);
  // Gives the set its two lists when it has none, and empties both.
  static void Clear(void* set);
  // The default set that FRML(ADD) fills when no set is named; made on first use.
  static PARMSET* Base();
  static void ForgetBase();

  int64_t Count() const { return labels != nullptr ? labels->count : 0; }
  const PARMLABEL& Label(int64_t i) const { return labels->As<PARMLABEL>()[i]; }
  // Appends a parameter: its label (cut to 40 characters) and its reference block (word 0
  // is the block's length).
  void Append(const char* label, const int64_t* block);

 protected:
  PARMSET() = default;
  void EnsureLists();
};

class PARMSET_PERM : public PARMSET, public virtual EPermObject {
 public:
  PARMSET_PERM() = default;
  ~PARMSET_PERM() override;
};

class PARMSET_TEMP : public PARMSET, public virtual ETempObject {
 public:
  PARMSET_TEMP() = default;
};

}  // namespace zota
