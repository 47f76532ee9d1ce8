// The expression parser's tokeniser: names looked up in the symbol tables, numbers,
// quoted and unquoted strings, operator symbols by longest match, and the characters that
// end an expression in each parse mode.
#include <cstring>

#include "base/messages.h"
#include "base/textsource.h"
#include "platform/cut_texts.h"
#include "language/parser/internal.h"
#include "language/workspace/series.h"
#include "language/workspace/symbol_table.h"

namespace zota {

namespace {

// Spellings and tokens do not go one to one: "**" and "^" both give kTkPower, and ".EQ." gives the
// same token as "==". Letters in text must be upper case, because the input is upper-cased before
// the comparison and the table is not.
struct LEXENTRY {
  const char* text;
  int16_t token;
};



// Matched case-insensitively against the upper-cased input.
constexpr LEXENTRY lex[51] = {
    {"(", kTkOpenParen}, {")", kTkCloseParen}, {"&", kTkFreeze}, {",", kTkComma},
    {":", kTkColon}, {"{", kTkOpenBrace}, {"}", kTkCloseBrace}, {"[", kTkOpenBracket},
    {"]", kTkCloseBracket}, {"+", kTkPlus}, {"+=", kTkAddAssign}, {"/", kTkDivide},
    {"/=", kTkDivAssign}, {"//", kTkPanel}, {"*", kTkTimes}, {"*=", kTkMultiplyAssign},
    {"**", kTkPower}, {"-", kTkMinus}, {"-=", kTkSubtractAssign}, {"->", kTkArrow},
    {"=", kTkAssign}, {"==", kTkEqual}, {"|", kTkBar}, {"||", kTkDoubleBar}, {"^", kTkPower},
    {"<>", kTkNotEqual}, {"<=", kTkLessEqual}, {"<<", kTkShift}, {"<", kTkLess},
    {">=", kTkGreaterEqual}, {">>", kTkShift}, {">", kTkGreater}, {"!", kTkNot},
    {"!=", kTkNotEqual}, {"~", kTkGlue}, {"~\\", kTkBlockDiagonal}, {"~~", kTkStack},
    {".*", kTkElemTimes}, {".**", kTkElemPower}, {"./", kTkElemDivide}, {".^", kTkElemPower},
    {".AND.", kTkAnd}, {".EQ.", kTkEqual}, {".GE.", kTkGreaterEqual}, {".GT.", kTkGreater},
    {".LE.", kTkLessEqual}, {".LT.", kTkLess}, {".NE.", kTkNotEqual}, {".NOT.", kTkNot},
    {".OR.", kTkOr}, {".XOR.", kTkXor},
};
// Dotted words such as ".AND." set this length. It sizes the buffers of ReadSymbol and bounds its
// scan, so a longer symbol in the table needs a larger value here.
constexpr int kLongestSymbol = 5;

constexpr bool IsNbsp(int16_t c) { return c == 0xA0 || c == kCharHardBlank; }

char Upper(int16_t c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : char(c);
}

bool IsLetter(int16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

constexpr size_t Length(const char* text) {
  size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

// The symbols by first character, with their lengths: the scan of one character then
// looks at the few symbols that can match instead of the whole table.
struct SymbolIndex {
  int8_t length[51];
  int8_t first[128][16];  // indexes of the symbols starting with the character, -1 after
};

const SymbolIndex& Index() {
  static const SymbolIndex index = [] {
    SymbolIndex built{};
    for (auto& row : built.first) {
      for (int8_t& entry : row) entry = -1;
    }
    for (int i = 0; i < 51; ++i) {
      built.length[i] = int8_t(Length(lex[i].text));
      // A row holds up to sixteen indexes in table order. The fullest is that of ".", with
      // fourteen symbols, so a -1 still follows its last one.
      int8_t* row = built.first[unsigned(lex[i].text[0]) & 127];
      int k = 0;
      while (k < 15 && row[k] >= 0) ++k;
      row[k] = int8_t(i);
    }
    return built;
  }();
  return index;
}

// Symbols that begin with the n characters of text; exact gets the one equal to them.
int SymbolsBeginning(const char* text, int n, int* exact) {
  const SymbolIndex& index = Index();
  int count = 0;
  *exact = -1;
  // A negative char becomes a huge unsigned value here, so one test turns away everything outside
  // the 128 rows.
  const unsigned c = unsigned(text[0]);
  if (c >= 128) return 0;
  for (const int8_t i : index.first[c]) {
    if (i < 0) break;
    const char* symbol = lex[i].text;
    const int length = index.length[i];
    if (length < n) continue;
    int k = 1;
    while (k < n && symbol[k] == text[k]) ++k;
    if (k < n) continue;
    // The count takes in the exact symbol itself: "<" alone gives 4, for "<>", "<=", "<<" and "<",
    // with exact set to the last of them.
    ++count;
    if (length == n) *exact = i;
  }
  return count;
}

// Whether any symbol starts with the character: most tokens (numbers, ends) start none.
bool StartsSymbol(int16_t c) {
  if (c <= 0 || c > 127) return false;
  return Index().first[unsigned(Upper(c))][0] >= 0;
}

}  // namespace

// Mode 3 stops at no character at all, yet ReadToken still ends on a newline or the end of the
// source, which it tests apart from this method.
bool EParser::State::IsEndChar(int16_t c) const {
  switch (mode) {
    case 0: return c == ' ' || c == '\t' || c == '\n' || c == ';' || IsNbsp(c);
    case 1: case 8: case 9: return c == '\n' || c == ';';
    case 2: return c == '=';
    case 3: return false;
    case 4: return c == '{' || c == ';';
    case 5: return c == ',' || c == ';' || c == '\n';
    case 6: return c == ' ' || c == '\t' || c == '\n' || IsNbsp(c);
    case 7: return c == ' ' || c == ',' || c == '\n' || IsNbsp(c);
    case 10: return c == ' ' || c == ':' || c == '\t' || c == '\n' || c == ';' || IsNbsp(c);
    default: return c == '\n';
  }
}

bool EParser::State::IsStringEnd(int16_t c) const {
  if (mode == kParseOption) return c == ' ' || c == '\t' || c == ',' || c == ')' || IsNbsp(c);
  return IsEndChar(c);
}

int16_t EParser::State::ReadToken(TOKENSPEC& spec) {
  spec = TOKENSPEC();
  int16_t c;
  for (;;) {
    c = source->CharGetNext();
    if (c == kCharIgnorable) continue;
    // With blankEnds set, a blank is not skipped but goes on as the token's first character, where
    // IsEndChar can take it as the end.
    if (!blankEnds && (c == ' ' || c == '\t' || IsNbsp(c))) continue;
    break;
  }
  tokenChar = c;
  // Where text is expected, a bare word is taken whole as a string. Quotes still go to ReadQuoted,
  // and "&" falls through to the symbols. The character is given back first so that ReadUnquoted
  // reads it again with upper-casing off.
  if (tTop >= 0 && term[tTop].token == kTkGoalText && c != '"' && c != '\'' && c != '&') {
    source->CharPushBack(c);
    return ReadUnquoted(spec);
  }
  if (IsLetter(c) || c == '%') return ReadName(c, spec);
  if (c == '"' || c == '\'') return ReadQuoted(c, spec);
  // Symbols are tried before numbers because "." can start either. For ".5" ReadSymbol reads both
  // characters, finds no symbol, gives both back and returns 0, so the next read sees the "."
  // again.
  const int16_t symbol = ReadSymbol(c);
  if (symbol != 0) return symbol;
  c = source->CharGetNext();
  if (c == '.' || (c >= '0' && c <= '9')) {
    source->CharPushBack(c);
    double real = 0.0;
    long integer = 0;
    const int kind = source->ProcessNumber(real, integer, kNumberExpression);
    if (kind == kNumberInteger) {
      spec.type = kTypeInteger;
      spec.value = integer;
      return kTkInteger;
    }
    if (kind == kNumberReal) {
      spec.type = kTypeReal;
      spec.real = real;
      return kTkReal;
    }
    return kTkBadNumber;
  }
  // The end character is used up, not given back; tokenChar still holds it.
  if (c == 0 || c == -1 || c == '\n' || IsEndChar(c)) return kTkEnd;
  syntaxError(msg::kUnexpectedCharacter);
}

int16_t EParser::State::ReadName(int16_t c, TOKENSPEC& spec) {
  source->CharPushBack(c);
  char name[kSymbolNameLength + 4] = {};
  source->CharCodeIdentifier(name);
  std::memcpy(spec.name, name, kSymbolNameLength);
  spec.name[kSymbolNameLength] = '\0';
  HASHENTRY entry{};
  // An unknown name is no error yet: spec.name keeps it, and what follows decides whether it is
  // accepted, as on the left of "=".
  if (!HashTableOut(spec.name, &entry, 0)) return kTkUndefined;
  int16_t token;
  // These kinds double as token codes, which is why token can be compared with kTkGlobal and
  // kTkBuiltin below. A kind added to the list must have the same number as its token.
  switch (entry.kind) {
    case kSymbolVariable: case kSymbolParamAddress: case kSymbolParamValue: case kSymbolLocal:
    case kSymbolOption: case kSymbolProcedure: case kSymbolBuiltin: case kSymbolUserFunction:
    case kSymbolParamFunction: case kSymbolLoading:
      token = int16_t(entry.kind);
      break;
    default: return kTkUndefined;  // includes a procedure looked for and not found
  }
  spec.type = entry.type;
  spec.value = entry.word;
  if (token == kTkGlobal && entry.value == &evaltime) {
    currentEntry = true;
    usesT = true;
    notLinear = true;
  }
  if (token == kTkBuiltin) {
    int16_t next;
    // The look ahead uses up the blanks it passes, since the last character read is the one given
    // back.
    do next = source->CharGetNext();
    while (!blankEnds && (next == ' ' || next == '\t' || IsNbsp(next)));
    source->CharPushBack(next);
    // A function's name followed by an operand lacks its "("; followed by anything else
    // (an "=", the end of a list) it is the name used for something else, a series to set
    // or read: said as DECLARE says it.
    const bool operand = (next >= '0' && next <= '9') || (next >= 'A' && next <= 'Z') ||
                         (next >= 'a' && next <= 'z') || next == '.' || next == '"' ||
                         next == '%' || next == '_';
    if (next != '(' && operand) syntaxError(msg::kExpectedParenAfterFunction);
    if (next != '(') {
      char description[128];
      error(msg::kNameInUse, spec.name, HashTypeDescriptor(HASHTYPE{entry.kind, entry.type}, description));
    }
  }
  return token;
}

// Longest match against the symbol table; 0 when no symbol starts here (the characters
// read are given back).
int16_t EParser::State::ReadSymbol(int16_t c) {
  if (!StartsSymbol(c)) {
    source->CharPushBack(c);
    return 0;
  }
  char text[kLongestSymbol + 2];
  int16_t raw[kLongestSymbol + 2];
  int n = 0;
  raw[n] = c;
  text[n++] = Upper(c);
  for (;;) {
    int exact = -1;
    const int count = SymbolsBeginning(text, n, &exact);
    if (count == 1 && exact >= 0) return lex[exact].token;
    // Nothing in the table goes on this way, so the last character goes back and the shorter text
    // decides: for "<5" that is "<". One step back is enough because no symbol in the table starts
    // another that is more than one character longer. A new symbol must keep to that.
    if (count == 0 || n > kLongestSymbol) {
      source->CharPushBack(raw[--n]);
      if (n == 0) return 0;
      SymbolsBeginning(text, n, &exact);
      if (exact >= 0) return lex[exact].token;
      while (n > 0) source->CharPushBack(raw[--n]);
      return 0;
    }
    c = source->CharGetNext();
    raw[n] = c;
    text[n++] = Upper(c);
  }
}

int16_t EParser::State::StoreString(const char* text, int length, TOKENSPEC& spec) {
  texts.emplace_back(text, size_t(length));
  // The type code of a string is its length plus one, so "abc" gets 4 and an empty string 1.
  spec.type = length + 1;
  // The token holds the address of the copy in texts, so that copy must neither move nor go while
  // the token or code made from it is in use.
  spec.value = int64_t(reinterpret_cast<intptr_t>(texts.back().c_str()));
  return kTkString;
}

// Upper-casing and line continuation are switched off so that the text comes through as typed. The
// closing quote must be the same character as the opening one, so "it's" keeps its apostrophe. The
// end of the source also closes the string, without an error.
int16_t EParser::State::ReadQuoted(int16_t quote, TOKENSPEC& spec) {
  const int16_t savedUpper = source->upperCase;
  const int16_t savedContinuation = source->continuation;
  source->upperCase = FALSE;
  source->continuation = FALSE;
  char text[kStringLimit + 1];
  int length = 0;
  bool cut = false;  // characters past the limit are read and dropped
  for (;;) {
    const int16_t c = source->CharGetNext();
    if (c == quote || c == 0 || c == -1) break;
    if (c == kCharIgnorable) continue;
    if (c == '\n') {
      // Both settings belong to the source and outlast this call, so they are put back before the
      // error leaves the method.
      source->upperCase = savedUpper;
      source->continuation = savedContinuation;
      syntaxError(msg::kMissingClosingQuote, int(quote));
    }
    if (length < kStringLimit) {
      text[length++] = char(c);
    } else {
      cut = true;
    }
  }
  source->upperCase = savedUpper;
  source->continuation = savedContinuation;
  if (cut) NoteCutText(text, size_t(length));
  return StoreString(text, length, spec);
}

int16_t EParser::State::ReadUnquoted(TOKENSPEC& spec) {
  const int16_t savedUpper = source->upperCase;
  const int16_t savedContinuation = source->continuation;
  source->upperCase = FALSE;
  source->continuation = FALSE;
  char text[kStringLimit + 1];
  int length = 0;
  bool cut = false;
  int16_t c;
  for (;;) {
    c = source->CharGetNext();
    if (c == 0 || c == -1 || c == '\n' || c == kCharIgnorable || IsStringEnd(c)) break;
    if (length < kStringLimit) {
      text[length++] = char(c);
    } else {
      cut = true;
    }
  }
  if (cut) NoteCutText(text, size_t(length));
  // The end character is given back so that the next ReadToken sees it and can end the expression.
  // If it came first, the result is an empty string.
  if (c != kCharIgnorable) source->CharPushBack(c);
  source->upperCase = savedUpper;
  source->continuation = savedContinuation;
  return StoreString(text, length, spec);
}

}  // namespace zota
