// The shared readers of option, parameter and card fields.
#include "language/frontend/field_scan.h"

#include <cstring>

#include "base/memory.h"
#include "language/parser/expression_parser.h"
#include "language/code/rpn_code.h"

namespace zota {

namespace {

// Reads small fields by taking characters from a TextSource and pushing back the one that ends the
// item, so the caller's next read sees the delimiter. Word codes hold up to three upper-cased
// letters or digits; TakeWordCode consumes what it reads and PeekWordCode puts it back. KeepBlock
// copies the parser's shared code buffer, and the type helpers find an annotated type's style and
// target in its table row.
char Upper(int16_t c) { return char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

}  // namespace

bool IsAlnumChar(int16_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsWordChar(int16_t c) { return IsAlnumChar(c) || c == '@' || c == '_' || c == '%'; }

bool IsStatementEnd(const TextSource& source, int16_t c) {
  return c == kCharNewline || c == kCharEnd || c == kCharNotYet || c == ';' ||
         const_cast<TextSource&>(source).EOLCheck(c);
}

bool IsFieldSeparator(const TextSource& source, int16_t c) {
  return c == '\t' || c == '\r' || c == ' ' || c == kCharHardBlank || c == kCharIgnorable ||
         IsStatementEnd(source, c);
}

int16_t SkipBlanksPeek(TextSource& source) {
  int16_t c;
  do c = source.CharGetNext();
  while (CharIsBlank(c));
  source.CharPushBack(c);
  return c;
}

void SkipWordRest(TextSource& source) {
  int16_t c;
  do c = source.CharGetNext();
  while (IsWordChar(c));
  source.CharPushBack(c);
}

void TakeWordCode(TextSource& source, char* code) {
  code[0] = code[1] = code[2] = code[3] = 0;
  // "print" gives "PRI" and SkipWordRest then drops "nt"; "ab=" gives "AB" with a zero third byte
  // and leaves "=" to be read.
  for (int i = 0; i < 3; ++i) {
    const int16_t c = source.CharGetNext();
    if (!IsAlnumChar(c)) {
      source.CharPushBack(c);
      return;
    }
    code[i] = Upper(c);
  }
  SkipWordRest(source);
}

void PeekWordCode(TextSource& source, char* code) {
  code[0] = code[1] = code[2] = code[3] = 0;
  // The characters are kept as read, since code holds them upper-cased, and go back last first so
  // that the source yields them again in their original order.
  int16_t taken[3];
  int n = 0;
  while (n < 3) {
    const int16_t c = source.CharGetNext();
    if (!IsAlnumChar(c)) {
      source.CharPushBack(c);
      break;
    }
    taken[n] = c;
    code[n++] = Upper(c);
  }
  while (n > 0) source.CharPushBack(taken[--n]);
}

void SkipStatementRest(TextSource& source) {
  // Only continuation is put back to its former value after the scan; hold is left TRUE whatever
  // it was before.
  const int16_t savedContinuation = source.continuation;
  source.continuation = TRUE;
  source.hold = FALSE;
  int16_t c;
  do c = source.CharGetNext();
  while (!IsStatementEnd(source, c));
  // The end-of-input and nothing-read-yet marks are not pushed back; a newline or ";" is.
  if (c != kCharEnd && c != kCharNotYet) source.CharPushBack(c);
  source.hold = TRUE;
  source.continuation = savedContinuation;
}

EParser& FieldParser() {
  if (parser == nullptr) parser = new EParser;
  return *parser;
}

int64_t* KeepBlock(MEMTYPE storage) {
  // The length cell counts the whole block from cell 0, so the copy includes the header. A
  // finished parse must have set RPNCode before this call.
  const size_t cells = size_t(RPNCode[kRpnLength]);
  void* copy = storage == kLocked ? EMemoryManager::AllocLocked(cells, sizeof(int64_t))
                                  : EMemoryManager::AllocTemp(cells, sizeof(int64_t));
  std::memcpy(copy, RPNCode, cells * sizeof(int64_t));
  return static_cast<int64_t*>(copy);
}

bool IsFormulaStyle(ETYPECODE type) {
  const int64_t style = TypeStyle(type);
  return style == 4 || style == 7;
}

int64_t TypeStyle(ETYPECODE type) {
  if (type <= 0) return -1;
  // Before the first reset there is no table yet; the fixed rows say the same.
  const TYPETRIPLE& row = ttypes != nullptr          ? ttypes->Row(type)
                          : type < kBasicTypeCount ? BasicTypes[type]
                                                   : BasicTypes[0];
  return row.kind == kKindAnnotated ? row.element : -1;
}

ETYPECODE TypeTarget(ETYPECODE type) {
  if (TypeStyle(type) < 0) return type;
  return ttypes != nullptr ? ttypes->Extra(type) : BasicTypes[type].extra;
}

}  // namespace zota
