// The DISPLAY line builder's record. Its type sits below the instructions so that the one
// instance (wdisplay) lives with the interpreter's other state (interpreter_state.h); the
// builder's code stays with the instruction (instructions/data/display_line.cpp).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "base/types.h"

namespace zota {

class HASH;
class LIST;
class MATRIX;
class SERIES;
class UNIT;
struct EVALSTACKTYPE;

class DISPLAY {
 public:
  static constexpr int kLineLength = 256;
  static constexpr int32_t kFreeWidth = 0xFFFF;  // picture with no width: "*." forms
  enum Justify : int16_t { kNone = 0, kLeft = 1, kRight = 2, kCentre = 3, kPoint = 4 };

  // Column c (from 1) is line[c - 1]; two bytes spare for the delimiter after a text that
  // fills the line and for the terminator.
  char line[kLineLength + 2];
  int16_t width = 255;
  UNIT* unit = nullptr;
  int16_t sticky = 0;
  int16_t justify = kNone;
  int16_t relative = 1;
  int32_t cursor = 1;
  int32_t length = 1;  // column after the last character written
  int64_t position = 0;
  int32_t pictureWidth = 0;  // 0 no picture
  int32_t pictureDecimals = 0;
  int16_t suppress = 0;      // the line was already written by an array display
  char delimiter = ' ';
  // With STO= every finished line is kept here, so an array's rows end in the string too.
  bool storing = false;
  std::string stored;

  // The state Reset gives: an empty line of spaces, no positioning, no picture.
  DISPLAY() { std::memset(line, ' ', sizeof line); }

  // The instruction: options read, fields parsed or replayed, line finished.
  void DoCommand();

  // Empties the line and forgets positioning and picture.
  void Reset();
  // Places one piece of text by the positioning in force.
  void PutString(const char* text);
  // Shows the value on top of the evaluator's stack (the last evaluation's result).
  void PutField(ETYPECODE type);
  // Shows a value of the type held at value (a variable's address, see the factory).
  void PutData(const void* value, ETYPECODE type);
  void PutMatrix(MATRIX* array, ETYPECODE type);
  void PutSeries(SERIES* series);
  void PutHash(HASH* hash);
  void PutList(LIST* list);
  // "DISPLAY cannot show %s" with the type's description, into buffer (256 bytes).
  void CantShow(ETYPECODE type, char* buffer);
  // Takes a picture for the following numbers; error 1204 with the text when it is bad.
  void SetPicture(const char* picture);
  // The line as it stands, cut at its length (for tests and STO), copied into the caller's
  // buffer.
  using LineText = char[kLineLength + 1];
  const char* Text(LineText& text) const;
  // Writes the line (unless there is no unit, or it is empty after an array display) and
  // starts a new one; the positioning survives only when it is sticky.
  void WriteLine();

 private:
  void NewLine(bool keepPositioning);
  void PutPrefix(const char* text);
  void PutReal(double value);
  void PutComplex(const COMPLEX& value);
  void PutInteger(int64_t value);
  void WritePendingLine();
  void PutRows(MATRIX* array);
  void ReadOptions();
  void ParseFields();
  void ApplyField(const int64_t* words, int64_t* block);
  void ReplayFields();
  void Finish();
};

}  // namespace zota
