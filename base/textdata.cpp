// Field scanning of text data: comma-, tab- and blank-separated values, with quotes that
// hide separators. Fields longer than the token buffer continue as the next field.
#include "base/textdata.h"

namespace zota {

namespace {

bool IsQuoteOpener(char c) { return c == '"' || c == '\'' || c == '^'; }

// Restores the continuation flag however the scan ends (an error may unwind it).
class ContinuationScope {
 public:
  ContinuationScope(TextSource& source, int16_t value) : source_(source), saved_(source.continuation) {
    source.continuation = value;
  }
  ~ContinuationScope() { source_.continuation = saved_; }

 private:
  TextSource& source_;
  int16_t saved_;
};

}  // namespace

// Collects characters into token up to the character that ends the field, which is
// returned (0 when the field ended because the buffer is full).
int16_t TextDataSource::CollectField(int& stored) {
  const bool tabs = BreakOnTab();
  const bool commas = BreakOnComma();
  const bool white = BreakOnWhiteSpace();
  char quote = 0;
  stored = 0;
  for (;;) {
    const int16_t c = CharGetNext();
    if (c == kCharIgnorable) continue;
    if (c == kCharNewline || c == kCharEnd || c == kCharNotYet) return c;
    const char byte = char(c & 0xFF);
    if (quote != 0) {
      if (byte == quote) quote = 0;
    } else if ((c == ',' && commas) || (c == '\t' && (tabs || white)) || (c == ' ' && white)) {
      return c;
    }
    if (stored == 0 && IsQuoteOpener(byte)) quote = byte;
    token[stored++] = byte;
    tokenPt = token + stored;
    if (stored == kTokenLength) return 0;
  }
}

LOGICAL TextDataSource::EndField(int16_t ended, int stored) {
  const bool something = stored > 0;
  if (BreakOnTab()) {
    if (ended == '\t') return TRUE;
    if (ended == kCharNewline) CharPushBack(ended);
    return something;
  }
  if (ended == ',') return TRUE;
  if (ended == kCharNewline || ended == ' ' || ended == '\t') {
    CharPushBack(ended);
    SkipNonBreaking();
  }
  return something;
}

LOGICAL TextDataSource::NextTokenOnLine(LOGICAL continuation) {
  if (KeepToken) {
    KeepToken = 0;
    return TRUE;
  }
  token[0] = '\0';
  tokenPt = token;
  if (IsAtBinaryEOF()) return FALSE;
  ContinuationScope scope(*this, continuation);
  if (!BreakOnTab()) CharNextField();
  int stored = 0;
  const int16_t ended = CollectField(stored);
  token[stored] = '\0';
  return EndField(ended, stored);
}

void TextDataSource::SkipNonBreaking() {
  if (KeepToken || BreakOnTab()) return;
  for (int commas = 0;; ++commas) {
    hold = FALSE;
    int16_t c;
    do c = CharGetNext();
    while (CharIsBlank(c));
    if (c == kCharEnd || c == kCharNotYet) return;
    hold = TRUE;
    c = CharSubstitute(c);
    if (c != ',' || !BreakOnComma() || commas == 1) {
      CharPushBack(c);
      return;
    }
  }
}

LOGICAL TextDataSource::NextLine() {
  token[0] = '\0';
  tokenPt = token;
  int stored = 0;
  int16_t c;
  for (;;) {
    c = CharGetNext();
    if (c == kCharNewline || c == kCharEnd || c == kCharNotYet) break;
    // The base marker is not text; "nothing yet" would otherwise be polled for ever.
    if (c == kCharIgnorable) continue;
    if (stored < kTokenLength) token[stored++] = char(c & 0xFF);
  }
  token[stored] = '\0';
  tokenPt = token + stored;
  CharPushBack(c);
  if (!KeepToken) MoveToNextLine();
  return stored > 0 ? TRUE : FALSE;
}

LOGICAL TextDataSource::MoveToNextLine() {
  if (KeepToken) return TRUE;
  int16_t c;
  {
    ContinuationScope scope(*this, FALSE);
    hold = FALSE;
    do c = CharGetNext();
    while (c != kCharNewline && c != kCharEnd && c != kCharNotYet);
  }
  hold = TRUE;
  return c == kCharEnd ? FALSE : TRUE;
}

}  // namespace zota
