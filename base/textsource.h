// Character sources: the readers of 16-bit character codes through which the parser and
// the text-data readers see program text and data. A push-back stack lets callers look
// ahead; the source also joins "$" continued lines and passes over comments.
#pragma once

#include <cstdint>

#include "base/object.h"
#include "base/types.h"

namespace zota {

// Styles of ProcessNumber.
enum NumberStyle : int16_t {
  kNumberExpression = 0,  // looks past "12." for operators such as .EQ.
  kNumberCompile = 1,
  kNumberQuiet = 2,  // a malformed number gives 0 without a message
};

// Result of ProcessNumber.
enum : int { kNumberFailed = 0, kNumberInteger = 1, kNumberReal = 2 };

constexpr int16_t kCharHardBlank = int16_t(0xFFA0);  // a non-breaking space of pushed text

// Blanks of the scanners: tab, space, the pushed non-breaking space and the base marker.
constexpr bool CharIsBlank(int16_t c) {
  return c == '\t' || c == ' ' || c == kCharHardBlank || c == kCharIgnorable;
}

// Blanks between the words of an instruction: tab, space, the non-breaking space as read
// and as pushed back.
constexpr bool CharIsWordBlank(int16_t c) {
  return c == ' ' || c == '\t' || c == 0xA0 || c == kCharHardBlank;
}

class TextSource : public virtual EObject {
 public:
  static constexpr int kPushBackSlots = 500;

  int16_t atEndOfInput = FALSE;  // set when -1 is read
  int16_t hold = FALSE;          // a newline read is pushed back: the reader stays at the line end
  int16_t upperCase = FALSE;     // characters read are upper-cased
  int16_t continuation = FALSE;  // "$" joins the next line to this one

  TextSource();
  ~TextSource() override = default;
  TextSource(const TextSource&) = delete;
  TextSource& operator=(const TextSource&) = delete;

  // Empties the stack but for the base marker -2 and clears the four flags.
  virtual void Reset();
  virtual int16_t FromSource() = 0;
  virtual LOGICAL EOLCheck(int16_t c) { return FALSE; }
  virtual int16_t CharSubstitute(int16_t c) { return c; }
  virtual LOGICAL IsAtBinaryEOF() { return atEndOfInput; }

  int16_t CharGetNext();
  int16_t CharTestNext();
  int16_t CharNextField();
  int16_t CharScanToEOL(LOGICAL statementEnd);
  int16_t CharSpanComments();
  LOGICAL CharCodeIdentifier(char* buffer);  // buffer of at least 17 bytes
  int16_t CharSpanToken();
  void WordCodeAndLeave(short n, char* buffer);  // buffer of at least n + 1 bytes
  int ProcessNumber(double& value, long& integer, NumberStyle style);

  // Pushes c to be read again (last pushed, first read); a newline is not pushed onto a
  // newline. A full stack is error 133.
  void CharPushBack(int16_t c);
  // Pushes a text so that it reads in order.
  void CharPushBackText(const char* text);

 protected:
  // True once the source can give nothing but what it makes up (a string source's
  // endless newlines): a block comment still open then can never close.
  virtual LOGICAL SourceExhausted() const { return FALSE; }
  // Makes room for at least slots entries; used by sources that push long texts.
  void ReserveStack(int slots);

 private:
  int16_t slots_[kPushBackSlots];
  int16_t* stack_ = slots_;
  int16_t* top_ = slots_;
  int capacity_ = kPushBackSlots;

  // Nothing pushed back and nothing real left to read.
  bool NothingLeft() const { return top_ == stack_ && SourceExhausted(); }
  void ResetState();
  void SkipContinuedLine();
  int16_t PassOverLine();
  void SkipBlockComment();
  int16_t SkipBlanks();
};

// A text held in memory: its characters, then the base marker -2, then newlines without end.
class StringSource : public virtual TextSource, public virtual ETempObject {
 public:
  explicit StringSource(const char* text);
  int16_t FromSource() override;

 protected:
  LOGICAL SourceExhausted() const override { return exhausted_; }

 private:
  bool exhausted_ = false;
};

}  // namespace zota
