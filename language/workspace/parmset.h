// PARMSET: a set of nonlinear parameters. It holds compiled code, not values: one entry per
// item (a parameter or array of parameters, an assignment to re-run when they change, or an
// equality or inequality constraint), each entry pointing at its compiled block in the code
// list. The parameters themselves are ordinary REAL variables and arrays.
#pragma once

#include <cstdint>

#include "base/memhandle.h"
#include "base/object.h"
#include "base/types.h"
#include "language/workspace/variable_factory.h"

namespace zota {

// What an entry's code is and what evaluating it yields.
enum ParmEntryKind : int64_t {
  kParmFree = 0,          // a REAL variable's storage or an array of parameters
  kParmStatement = 1,     // evaluated for its effect (an assignment)
  kParmEqual = 2,         // scalar a-b, constrained to 0
  kParmAtLeast = 3,       // scalar a-b, constrained to >= 0
  kParmAtMost = 4,        // scalar a-b, constrained to <= 0
  kParmArrayEqual = 5,    // the same for each element of an array difference
  kParmArrayAtLeast = 6,
  kParmArrayAtMost = 7,
};

struct PARMENTRY {
  char label[40];      // at most 16 significant characters and a zero byte
  int64_t codeoffset;  // cell of the entry's block in the code list
  int64_t kind;        // ParmEntryKind
  int64_t count;       // elements, written by counting; 0 when created
  int16_t anyactive;   // set once one of its constraint elements was active
};

class PARMSET : public virtual EObject {
 public:
  EMemoryHandle* entries = nullptr;  // PARMENTRY records
  EMemoryHandle* code = nullptr;     // 8-byte cells
  int16_t local = 0;
  char name[kObjectNameBytes] = {};

  // An empty set without lists: permanent for -1, else temporary at the current level.
  static PARMSET* Create(MEMTYPE type);
  // Gives the set its two lists when it has none, and empties both.
  static void Clear(void* set);
  // The default set (NLParmSetBase): made without lists when the interpreter is reset;
  // NONLIN and FRML give it lists on first use.
  static PARMSET* Base();
  static void ForgetBase();

  bool HasLists() const { return entries != nullptr; }
  int64_t Count() const { return entries != nullptr ? entries->count : 0; }
  PARMENTRY& Label(int64_t i) const { return entries->As<PARMENTRY>()[i]; }
  PARMENTRY& Entry(int64_t i) const { return entries->As<PARMENTRY>()[i]; }
  // The entry's compiled block.
  int64_t* Block(int64_t i) const { return code->As<int64_t>() + Entry(i).codeoffset; }
  // Appends an entry: its label (cut to 39 characters), kind and block (cell 0 is the
  // block's length); the lists are made when missing.
  void Append(const char* label, const int64_t* block, int64_t kind = kParmFree);
  // Appends every entry of from, its code cells after ours with offsets rebased.
  void AppendSet(const PARMSET& from);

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
