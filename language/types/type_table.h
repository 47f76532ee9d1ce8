// The type table: every language type is a triple (kind, element, extra) numbered by its
// row. The codes below kBasicTypeCount are fixed by BasicTypes and name the same types in every run; other
// triples get the next free code on first use until the interpreter is reinitialised.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/memhandle.h"
#include "base/types.h"
#include "language/types/type_codes.h"

namespace zota {

class TextSource;

// One row of the table: kind, element, extra.
struct TYPETRIPLE {
  ETYPECODE kind;
  ETYPECODE element;
  ETYPECODE extra;
};

// Kinds of a triple; the comments say what element and extra hold.
enum TypeKind : ETYPECODE {
  kKindBasic = 0,         // basic number (VOID, INTEGER, ...), 0
  kKindVector = 1,        // element type
  kKindRectangular = 2,   // element type
  kKindSymmetric = 3,     // element type
  kKindPacked = 4,        // element type
  kKindMatrix = 5,        // element type; any array shape (signatures)
  kKindSeries = 6,        // element type
  kKindFrml = 7,          // value type
  kKindList = 8,          // element type
  kKindHash = 9,          // element type
  kKindFunction = 10,     // result type, argument list (0 none, one argument, or a cell)
  kKindConstant = 11,     // value type
  kKindPointer = 12,      // target type
  kKindAlternative = 13,  // either of two types
  kKindArgument = 14,     // this argument's type, the remaining arguments
  kKindNone = 15,         // spelled as nothing
  kKindAnnotated = 16,    // mode, base type: how a parameter takes its value
  kKindOverloads = 17,    // one overload (kind 18), the earlier type of the name
  kKindOverload = 18,     // its FUNCTION type, its function number
};

// Modes of annotated types that the table and the procedure compiler give meaning to;
// the instruction-parameter reader defines the rest.
enum : ETYPECODE {
  kModeValue = 0,    // taken by value
  kModeHandle = 1,   // an object taken by its handle (SERIES[REAL] written with "*")
  kModeAddress = 3,  // a variable taken by address
};

// The fixed rows: kBasicTypeCount and the kType names, made from language/tables/types.tbl.
extern const TYPETRIPLE BasicTypes[kBasicTypeCount];

// One slot of the triple hash; a hash of -1 marks an empty slot.
struct TYPESLOT {
  ETYPECODE kind;
  ETYPECODE element;
  ETYPECODE extra;
  ETYPECODE code;
  int64_t hash;
};

// A type named by the NEW instruction: up to 16 upper-case characters, zero-terminated.
struct NAMEDTYPE {
  char name[24];
  ETYPECODE type;
};

// The one type table. A plain object in permanent storage: the reinitialisation of the
// interpreter drops it with the rest of permanent storage and builds a new one.
class ETypeTable {
 public:
  static constexpr long kSlotCount = 2000;
  static constexpr int kMaxArguments = 100;
  static constexpr int kMaxNesting = 100;       // brackets inside brackets in a type text
  static constexpr size_t kDescriptorSize = 128;  // what the two-argument descriptor fills

  EMemoryHandle* types;       // TYPETRIPLE rows; row i is the type with code i
  EMemoryHandle* hashSlots;   // kSlotCount TYPESLOT records
  EMemoryHandle* namedTypes;  // NAMEDTYPE records, one per NEW
  TYPESLOT* slotData;         // hashSlots' data, kept beside it for the probes
  long slotCount;
  int64_t probeSlot;          // the empty slot where the last probe stopped
  int64_t probeHash;          // the hash of the last probe
  TextSource* source;         // read by DeclareTypeValue; set by the caller first

  // In permanent storage; a refusal is error 1504.
  static void* operator new(size_t bytes);
  static void operator delete(void* p);

  ETypeTable();
  ~ETypeTable();
  ETypeTable(const ETypeTable&) = delete;
  ETypeTable& operator=(const ETypeTable&) = delete;

  // The code of the triple, adding a row when it is new.
  ETYPECODE Install(ETYPECODE kind, ETYPECODE element, ETYPECODE extra);
  // Appends n triples, none of them present yet, as the next n codes.
  void Import(const TYPETRIPLE* rows, long n);
  // Appends a named type (the NEW instruction); the name is upper-cased and cut at 16.
  void NameType(const char* name, ETYPECODE type);

  ETYPECODE Count() const { return types->count; }
  // The row of a code; a code that is no row reads as a row of kind 15 (no type).
  const TYPETRIPLE& Row(ETYPECODE code) const {
    if (code < 0 || code >= types->count) return kNoTypeRow;
    return static_cast<const TYPETRIPLE*>(types->data)[code];
  }
  ETYPECODE Kind(ETYPECODE code) const { return Row(code).kind; }
  ETYPECODE Element(ETYPECODE code) const { return Row(code).element; }
  ETYPECODE Extra(ETYPECODE code) const { return Row(code).extra; }

  // The type's text, cut to fit: at most 127 characters, or size - 1 with a size. A cut
  // text ends in "...".
  char* TypeDescriptor(ETYPECODE type, char* out) const;
  char* TypeDescriptor(ETYPECODE type, char* out, size_t size) const;

  // Read one type, or a parenthesised argument list (0 when empty), from source.
  ETYPECODE DeclareTypeValue();
  ETYPECODE FunctionArgTypeValue();

  LOGICAL TypesMatch(ETYPECODE given, ETYPECODE wanted) const;
  LOGICAL MatchingTypes(ETYPECODE given, ETYPECODE wanted) const;
  LOGICAL MatchingArrays(ETYPECODE a, ETYPECODE b) const;
  // Message 122 (wanted text, given text): a syntax error for the parser, else an error.
  [[noreturn]] void TypecastError(ETYPECODE given, ETYPECODE wanted, LOGICAL syntax) const;

 private:
  static const TYPETRIPLE kNoTypeRow;

  ETYPECODE AddRow(const TYPETRIPLE& row, int64_t slot, int64_t hash);
  ETYPECODE ReadType(int depth);
  ETYPECODE ReadArguments(int depth);
  ETYPECODE LookUpWord(const char* word);
};

// The global table. Built, filled and parsed into on the interpreter thread; other
// threads only read rows and descriptions (the rows never move, see the constructor).
extern ETypeTable* ttypes;

// The reinitialisation's step for the table: a new table in ttypes holding BasicTypes.
void TypeTableInitialize();

}  // namespace zota
