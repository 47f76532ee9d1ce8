// Type texts: spelling a type for messages and listings, and reading the type text of
// declarations and function signatures ("SERIES", "VECTOR[INTEGER]",
// "FUNCTION[REAL](INTEGER,REAL*)").
#include <cctype>
#include <cstring>

#include "base/messages.h"
#include "base/textsource.h"
#include "language/types/type_table.h"

namespace zota {

namespace {

// Keywords are matched on their first three letters.
struct BasicKeyword {
  const char* code;
  const char* name;  // what the descriptor writes
  ETYPECODE number;
};

const BasicKeyword basicTypes[] = {
    {"VOI", "VOID", 0},      {"INT", "INTEGER", 1},        {"REA", "REAL", 2},
    {"COM", "COMPLEX", 3},   {"LAB", "LABEL", 4},          {"STR", "STRING", 5},
    {"EQU", "EQUATION", 6},  {"MOD", "MODEL", 7},          {"PAR", "PARMSETSCALAR", 8},
    {"REG", "REGRESSION", 9}, {"DLM", "DLM", 10},          {"REP", "REPORT", 11},
    {"MEM", "MEMORYBLOCK", 12}, {"ANY", "ANY", 13},        {"POL", "ANY", 14},
};
constexpr long kBasicKeywords = sizeof basicTypes / sizeof basicTypes[0];

struct CompoundKeyword {
  const char* code;
  const char* name;
  ETYPECODE kind;
};

const CompoundKeyword compoundTypes[] = {
    {"VEC", "VECTOR", kKindVector},   {"REC", "RECTANGULAR", kKindRectangular},
    {"SYM", "SYMMETRIC", kKindSymmetric}, {"PAC", "PACKED", kKindPacked},
    {"MAT", "MATRIX", kKindMatrix},   {"SER", "SERIES", kKindSeries},
    {"FRM", "FRML", kKindFrml},       {"LIS", "LIST", kKindList},
    {"HAS", "HASH", kKindHash},       {"FUN", "FUNCTION", kKindFunction},
    {"CON", "CONSTANT", kKindConstant}, {"PTR", "POINTER", kKindPointer},
};

// Words that name a compound type without brackets, searched in this order.
struct Shortcut {
  const char* code;
  ETYPECODE kind;
  ETYPECODE element;
};

const Shortcut shortcuts[] = {
    {"FRM", kKindFrml, kTypeReal},          {"REC", kKindRectangular, kTypeReal},
    {"SYM", kKindSymmetric, kTypeReal},     {"PAC", kKindPacked, kTypeReal},
    {"VEC", kKindVector, kTypeReal},        {"CVE", kKindVector, kTypeComplex},
    {"CMA", kKindRectangular, kTypeComplex}, {"LVE", kKindVector, kTypeLabel},
    {"IND", kKindVector, kTypeInteger},     {"IMA", kKindRectangular, kTypeInteger},
    {"SER", kKindSeries, kTypeReal},        {"CSE", kKindSeries, kTypeComplex},
    {"LSE", kKindSeries, kTypeLabel},       {"TAB", kKindRectangular, kTypeInteger},
    {"RLI", kKindVector, kTypeInteger},
};

bool SameCode(const char* word, const char* code) { return std::strncmp(word, code, 3) == 0; }

// A blank ends a stored name as the zero byte does.
char NameChar(char c) {
  return c == ' ' ? '\0' : char(std::toupper(static_cast<unsigned char>(c)));
}

bool SameName(const char* stored, const char* word) {
  for (int i = 0; i < 16; ++i) {
    char a = NameChar(stored[i]);
    if (a != NameChar(word[i])) return false;
    if (a == '\0') return true;
  }
  return true;
}

// Appends to a caller's buffer without ever passing its end; a text that did not fit
// ends in "...".
class DescriptorText {
 public:
  DescriptorText(char* out, size_t size) : out_(out), limit_(size - 1) { out_[0] = '\0'; }
  void Add(const char* text) {
    size_t n = std::strlen(text);
    if (n > limit_ - length_) {
      n = limit_ - length_;
      cut_ = true;
    }
    std::memcpy(out_ + length_, text, n);
    length_ += n;
    out_[length_] = '\0';
  }
  bool Full() const { return cut_; }
  void Finish() {
    if (!cut_) return;
    for (size_t i = length_ >= 3 ? length_ - 3 : 0; i < length_; ++i) out_[i] = '.';
  }

 private:
  char* out_;
  size_t limit_;
  size_t length_ = 0;
  bool cut_ = false;
};

// Spells a type. A row only ever names lower codes, so a reference to its own code or a
// higher one can only come from a corrupt row: it is spelled as nothing, which also
// keeps the walk finite.
void Describe(const ETypeTable& table, ETYPECODE type, DescriptorText& text);

void DescribeRef(const ETypeTable& table, ETYPECODE from, ETYPECODE ref, DescriptorText& text) {
  if (ref >= 0 && ref < from) Describe(table, ref, text);
}

void DescribeAnnotated(const ETypeTable& table, ETYPECODE type, const TYPETRIPLE& row,
                       DescriptorText& text) {
  const char* wrapper = nullptr;
  switch (row.element) {
    case 2:
    case 3: wrapper = "Variable/Array Element["; break;
    case 4: wrapper = "Formula["; break;
    case 8: wrapper = "Element/Array["; break;
    case 10: text.Add("REAL/Real Array/Constraint"); return;
    default: DescribeRef(table, type, row.extra, text); return;
  }
  text.Add(wrapper);
  DescribeRef(table, type, row.extra, text);
  text.Add("]");
}

void Describe(const ETypeTable& table, ETYPECODE type, DescriptorText& text) {
  if (text.Full()) return;
  const TYPETRIPLE& row = table.Row(type);
  switch (row.kind) {
    case kKindAnnotated: DescribeAnnotated(table, type, row, text); return;
    case kKindBasic:
      if (row.element >= 0 && row.element < kBasicKeywords) text.Add(basicTypes[row.element].name);
      return;
    case kKindFunction:
      text.Add("FUNCTION(");
      DescribeRef(table, type, row.extra, text);
      text.Add(")-->");
      DescribeRef(table, type, row.element, text);
      return;
    case kKindAlternative:
    case kKindOverloads:
      DescribeRef(table, type, row.element, text);
      text.Add(" or ");
      DescribeRef(table, type, row.extra, text);
      return;
    case kKindArgument:
      DescribeRef(table, type, row.element, text);
      text.Add(",");
      DescribeRef(table, type, row.extra, text);
      return;
    case kKindOverload: DescribeRef(table, type, row.element, text); return;
    default: break;
  }
  if (row.kind >= kKindVector && row.kind <= kKindPointer) {
    text.Add(compoundTypes[row.kind - 1].name);
    text.Add("[");
    DescribeRef(table, type, row.element, text);
    text.Add("]");
  }
  // Kind 15 and unknown kinds are spelled as nothing.
}

}  // namespace

char* ETypeTable::TypeDescriptor(ETYPECODE type, char* out) const {
  return TypeDescriptor(type, out, kDescriptorSize);
}

char* ETypeTable::TypeDescriptor(ETYPECODE type, char* out, size_t size) const {
  if (size == 0) return out;
  DescriptorText text(out, size);
  Describe(*this, type, text);
  text.Finish();
  return out;
}

ETYPECODE ETypeTable::DeclareTypeValue() {
  if (source == nullptr) OurBad(__FILE__, __LINE__);
  return ReadType(0);
}

ETYPECODE ETypeTable::FunctionArgTypeValue() {
  if (source == nullptr) OurBad(__FILE__, __LINE__);
  return ReadArguments(0);
}

// Text nested deeper than kMaxNesting is refused before it can exhaust the machine stack.
ETYPECODE ETypeTable::ReadType(int depth) {
  if (depth >= kMaxNesting) syntaxError(msg::kStackOverflow);
  char word[24];
  if (!source->CharCodeIdentifier(word)) syntaxError(msg::kNameRequired);
  int16_t c = source->CharGetNext();
  if (c != '[') {
    source->CharPushBack(c);
    return LookUpWord(word);
  }
  ETYPECODE element = ReadType(depth + 1);
  if (source->CharGetNext() != ']') syntaxError(msg::kMissingBracketInType);
  for (const CompoundKeyword& keyword : compoundTypes) {
    if (!SameCode(word, keyword.code)) continue;
    if (keyword.kind == kKindFunction) {
      return Install(kKindFunction, element, ReadArguments(depth + 1));
    }
    return Install(keyword.kind, element, 0);
  }
  syntaxError(msg::kTypeTakesNoBrackets, word);
}

// A word without brackets: a NEW name first (whole name), then the shortcuts and the basic
// types (first three letters).
ETYPECODE ETypeTable::LookUpWord(const char* word) {
  const NAMEDTYPE* named = namedTypes->As<NAMEDTYPE>();
  for (int64_t i = 0; i < namedTypes->count; ++i) {
    if (SameName(named[i].name, word)) return named[i].type;
  }
  for (const Shortcut& shortcut : shortcuts) {
    if (SameCode(word, shortcut.code)) return Install(shortcut.kind, shortcut.element, 0);
  }
  for (const BasicKeyword& keyword : basicTypes) {
    if (SameCode(word, keyword.code)) return Install(kKindBasic, keyword.number, 0);
  }
  syntaxError(msg::kUnknownType, word);
}

// The list is built from the right: (A,B,C) is the cell (A, (B, C)). A list that goes on
// past kMaxArguments is treated as one whose ")" is missing.
ETYPECODE ETypeTable::ReadArguments(int depth) {
  if (source->CharGetNext() != '(') syntaxError(msg::kMissing, ")");
  int16_t c = source->CharGetNext();
  if (c == ')') return kTypeVoid;
  source->CharPushBack(c);
  ETYPECODE arguments[kMaxArguments];
  int n = 0;
  for (;;) {
    if (n == kMaxArguments) syntaxError(msg::kMissing, ")");
    ETYPECODE type = ReadType(depth + 1);
    c = source->CharGetNext();
    ETYPECODE mode = kModeValue;
    if (c == '*') {
      mode = kModeAddress;
      c = source->CharGetNext();
    }
    arguments[n++] = Install(kKindAnnotated, mode, type);
    if (c == ')') break;
    if (c != ',') syntaxError(msg::kMissing, ",");
  }
  ETYPECODE list = arguments[n - 1];
  for (int i = n - 2; i >= 0; --i) list = Install(kKindArgument, arguments[i], list);
  return list;
}

void ETypeTable::TypecastError(ETYPECODE given, ETYPECODE wanted, LOGICAL syntax) const {
  char wantedText[kDescriptorSize];
  char givenText[kDescriptorSize];
  TypeDescriptor(wanted, wantedText);
  TypeDescriptor(given, givenText);
  if (syntax) syntaxError(msg::kTypeMismatch, wantedText, givenText);
  error(msg::kTypeMismatch, wantedText, givenText);
}

}  // namespace zota
