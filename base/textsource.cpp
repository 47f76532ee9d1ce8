// The character reader shared by the parser and the text-data readers: push-back,
// line continuation, comment skipping and the scanning of identifiers.
#include "base/textsource.h"

#include <cstring>
#include <set>
#include <string>

#include "base/devices.h"
#include "base/messages.h"

namespace zota {

namespace {

constexpr int16_t kNewline = kCharNewline;

bool IsLineEnd(int16_t c) { return c == kNewline || c == kCharEnd || c == kCharNotYet; }

bool IsAsciiLetter(int16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(int16_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiAlnum(int16_t c) { return IsAsciiLetter(c) || IsAsciiDigit(c); }
char UpperAscii(int16_t c) { return char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

// Names are kept to 16 characters (files and tables hold no more), so two long names that
// begin alike are one variable: the user is told once per name. Interpreter thread only.
void WarnNameCut(const std::string& full, const char* kept) {
  static std::set<std::string> warned;
  if (!warned.insert(full).second) return;
  warn(msg::kNameCut, full.c_str(), kept);
}

}  // namespace

TextSource::TextSource() { ResetState(); }

void TextSource::ResetState() {
  top_ = stack_;
  *top_++ = kCharIgnorable;
  atEndOfInput = hold = upperCase = continuation = FALSE;
}

void TextSource::Reset() { ResetState(); }

void TextSource::ReserveStack(int slots) {
  if (slots <= capacity_) return;
  auto* grown = static_cast<int16_t*>(NewSubObject(sizeof(int16_t) * size_t(slots)));
  if (grown == nullptr) error(msg::kNoMemory, double(sizeof(int16_t) * size_t(slots)));
  const ptrdiff_t used = top_ - stack_;
  std::memcpy(grown, stack_, sizeof(int16_t) * size_t(used));
  stack_ = grown;
  top_ = grown + used;
  capacity_ = slots;
}

void TextSource::CharPushBack(int16_t c) {
  if (c == kNewline && top_ > stack_ && top_[-1] == kNewline) return;
  if (top_ - stack_ >= capacity_) error(msg::kStackOverflow);
  *top_++ = c;
}

// Pushed text is sign-extended as web pages are (0xA0 reads as 0xFFA0); the bytes 0xFD-0xFF
// keep their values so that they never read as the codes -3, -2 and -1.
void TextSource::CharPushBackText(const char* text) {
  for (size_t i = std::strlen(text); i > 0; --i) {
    CharPushBack(SignExtendedByte(static_cast<unsigned char>(text[i - 1])));
  }
}

int16_t TextSource::CharGetNext() {
  for (;;) {
    int16_t c = top_ > stack_ ? *--top_ : FromSource();
    if (c == '$' && continuation) {
      SkipContinuedLine();
      continue;
    }
    if (c == kCharNotYet) return c;
    if (c == kCharEnd) {
      atEndOfInput = TRUE;
      return c;
    }
    if (c == kNewline && hold) {
      CharPushBack(c);
      return c;
    }
    if (upperCase && c >= 'a' && c <= 'z') c = int16_t(c - 'a' + 'A');
    return c;
  }
}

// The rest of a line after "$" is never seen: everything pushed back goes, and reading
// resumes with the next line (a "$" inside the skipped text is plain).
void TextSource::SkipContinuedLine() {
  top_ = stack_;
  continuation = FALSE;
  hold = FALSE;
  int16_t c;
  do c = CharGetNext();
  while (!IsLineEnd(c));
  hold = TRUE;
  continuation = TRUE;
}

int16_t TextSource::CharTestNext() {
  const int16_t c = CharGetNext();
  CharPushBack(c);
  return c;
}

int16_t TextSource::SkipBlanks() {
  int16_t c;
  do c = CharGetNext();
  while (CharIsBlank(c));
  return c;
}

int16_t TextSource::CharNextField() {
  hold = FALSE;
  int16_t c = SkipBlanks();
  if (c == kCharEnd || c == kCharNotYet) return c;
  c = CharSubstitute(c);
  CharPushBack(c);
  hold = TRUE;
  return c;
}

int16_t TextSource::CharScanToEOL(LOGICAL statementEnd) {
  const int16_t saved = continuation;
  continuation = statementEnd ? TRUE : FALSE;
  hold = FALSE;
  int16_t c;
  do c = CharGetNext();
  while (!IsLineEnd(c) && !(statementEnd && EOLCheck(c)));
  continuation = saved;
  hold = TRUE;
  return c;
}

int16_t TextSource::PassOverLine() {
  continuation = FALSE;
  hold = FALSE;
  int16_t c;
  do c = CharGetNext();
  while (!IsLineEnd(c));
  return c;
}

void TextSource::SkipBlockComment() {
  continuation = FALSE;
  hold = FALSE;
  int16_t previous = 0;
  for (;;) {
    const int16_t c = CharGetNext();
    if (c == kCharNotYet) continue;  // interactive input: wait for more
    if (c == kCharEnd || (c == kNewline && NothingLeft())) syntaxError(msg::kEndInsideComment);
    if (previous == '*' && c == '/') return;
    previous = c;
  }
}

int16_t TextSource::CharSpanComments() {
  const int16_t saved = continuation;
  continuation = TRUE;
  hold = FALSE;
  int16_t c;
  do c = CharGetNext();
  while (!IsLineEnd(c) && !EOLCheck(c));
  for (;;) {
    continuation = saved;
    hold = FALSE;
    c = SkipBlanks();
    if (c == kCharNotYet || c == kCharEnd) return c;
    c = CharSubstitute(c);
    CharPushBack(c);
    hold = TRUE;
    if (c == kNewline || c == '*') {
      PassOverLine();
      if (NothingLeft()) break;  // only made-up newlines follow: that is the end
      continue;
    }
    if (c != '/') return c;
    CharGetNext();
    const int16_t next = CharGetNext();
    if (next == '*') {
      SkipBlockComment();
      PassOverLine();
      if (NothingLeft()) break;
      continue;
    }
    CharPushBack(next);
    CharPushBack('/');
    return '/';
  }
  continuation = saved;
  hold = FALSE;
  atEndOfInput = TRUE;
  return kCharEnd;
}

LOGICAL TextSource::CharCodeIdentifier(char* buffer) {
  constexpr int kMaxStored = 16;
  std::memset(buffer, ' ', kMaxStored);
  const int16_t saved = continuation;
  continuation = FALSE;
  int stored = 0;
  std::string full;  // the whole name, to tell the user when it is cut
  bool first = true;
  int16_t c;
  for (;;) {
    c = CharGetNext();
    const bool part = IsAsciiAlnum(c) || c == '%' || (!first && (c == '_' || c == '$'));
    if (!part) break;
    first = false;
    if (stored < kMaxStored) buffer[stored++] = UpperAscii(c);
    full += UpperAscii(c);
  }
  CharPushBack(c);
  buffer[stored] = '\0';
  continuation = saved;
  if (full.size() > size_t(kMaxStored)) WarnNameCut(full, buffer);
  return stored > 0 ? TRUE : FALSE;
}

int16_t TextSource::CharSpanToken() {
  hold = FALSE;
  int16_t c;
  do c = CharGetNext();
  while (IsAsciiAlnum(c) || c == '@' || c == '_' || c == '%');
  hold = TRUE;
  c = CharSubstitute(c);
  CharPushBack(c);
  return c;
}

void TextSource::WordCodeAndLeave(short n, char* buffer) {
  const int16_t savedUpper = upperCase;
  const int16_t savedContinuation = continuation;
  upperCase = TRUE;
  continuation = FALSE;
  int taken = 0;
  while (taken < n && IsAsciiAlnum(CharTestNext())) buffer[taken++] = char(CharGetNext());
  for (int i = taken; i < n; ++i) buffer[i] = '\0';
  buffer[n < 0 ? 0 : n] = '\0';
  for (int i = taken; i > 0; --i) CharPushBack(int16_t(buffer[i - 1]));
  upperCase = savedUpper;
  continuation = savedContinuation;
}

StringSource::StringSource(const char* text) {
  const size_t length = text != nullptr ? std::strlen(text) : 0;
  // Long texts get a larger stack of their own rather than being cut.
  if (length + 1 > size_t(kPushBackSlots)) ReserveStack(int(length + 1));
  if (text != nullptr) CharPushBackText(text);
}

int16_t StringSource::FromSource() {
  exhausted_ = true;
  return kNewline;
}

}  // namespace zota
