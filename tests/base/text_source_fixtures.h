// Character sources over in-memory text for the tests: a program reader that ends its
// statements at ";" as the interpreter's input does, and a plain line reader; and the
// number of the message an action raises.
#pragma once

#include <string>
#include <vector>

#include "base/messages.h"
#include "base/textsource.h"

namespace zota::testing {

// The message number an action raises (0 when none), with messages silenced.
template <typename Action>
int RaisedError(Action action) {
  const int32_t savedHandling = errorHandling;
  errorHandling = 2;
  ErrorCode = 0;
  int raised = 0;
  try {
    action();
  } catch (int) {
    raised = int(ErrorCode);
  }
  errorHandling = savedHandling;
  return raised;
}

// Reads a text byte by byte through FromSource, then -1 for ever, like a unit.
class LineText : public virtual TextSource, public virtual ETempObject {
 public:
  explicit LineText(std::string text) : text_(std::move(text)) {}
  int16_t FromSource() override {
    if (pos_ >= text_.size()) return kCharEnd;
    return CharCodeOfByte(static_cast<unsigned char>(text_[pos_++]));
  }

 private:
  std::string text_;
  size_t pos_ = 0;
};

// ";" and the base marker end a statement and read as newlines.
class ProgramText : public LineText {
 public:
  using LineText::LineText;
  LOGICAL EOLCheck(int16_t c) override { return c == ';' || c == kCharIgnorable; }
  int16_t CharSubstitute(int16_t c) override { return EOLCheck(c) ? int16_t(kCharNewline) : c; }
};

// The statements a parser would see: each starts where CharSpanComments leaves off and
// runs to its line end or statement end with continuation on.
inline std::vector<std::string> Statements(TextSource& source) {
  std::vector<std::string> out;
  for (int guard = 0; guard < 100; ++guard) {
    int16_t c = source.CharSpanComments();
    if (c == kCharEnd) break;
    source.continuation = TRUE;
    std::string statement;
    for (;;) {
      c = source.CharGetNext();
      if (c == kCharNewline || c == kCharEnd || source.EOLCheck(c)) break;
      statement += char(c);
    }
    if (source.EOLCheck(c)) source.CharPushBack(c);
    source.continuation = FALSE;
    out.push_back(statement);
  }
  return out;
}

// Everything up to the base marker -2 (or the end), as text.
inline std::string RestOf(TextSource& source) {
  std::string rest;
  for (int i = 0; i < 2000; ++i) {
    const int16_t c = source.CharGetNext();
    if (c == kCharIgnorable || c == kCharEnd) break;
    rest += char(c);
  }
  return rest;
}

}  // namespace zota::testing
