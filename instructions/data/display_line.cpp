// The DISPLAY line builder: placing texts by column, justification and delimiter, pictures
// for numbers, and writing finished lines. Nothing is ever written past the 256-character
// line, whatever positions and widths a program gives.
#include <algorithm>
#include <cstring>

#include "base/cformat.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "instructions/data/display.h"

namespace zota {

namespace {

// Positions far outside the line all end up on a new line or in column 1; clamping them
// keeps the column arithmetic away from overflow.
constexpr int64_t kFarColumn = 4 * DISPLAY::kLineLength;

int64_t Clamp(int64_t column) { return std::clamp<int64_t>(column, -kFarColumn, kFarColumn); }

}  // namespace

void DISPLAY::Reset() {
  std::memset(line, ' ', sizeof line);
  cursor = 1;
  length = 1;
  sticky = 0;
  relative = 1;
  position = 0;
  justify = kNone;
  pictureWidth = 0;
  pictureDecimals = 0;
  suppress = 0;
}

// A fresh line inside one instruction. The picture stays in force for the instruction's
// remaining numbers; the positioning only when it was given as sticky.
void DISPLAY::NewLine(bool keepPositioning) {
  const int16_t savedSticky = sticky, savedJustify = justify, savedRelative = relative;
  const int64_t savedPosition = position;
  const int32_t savedWidth = pictureWidth, savedDecimals = pictureDecimals;
  Reset();
  pictureWidth = savedWidth;
  pictureDecimals = savedDecimals;
  if (keepPositioning) {
    sticky = savedSticky;
    justify = savedJustify;
    relative = savedRelative;
    position = savedPosition;
  }
}

const char* DISPLAY::Text(LineText& text) const {
  const int32_t n = std::clamp<int32_t>(length - 1, 0, kLineLength);
  std::memcpy(text, line, size_t(n));
  text[n] = '\0';
  return text;
}

// A line holding nothing after an array display was already written by the array; any
// other line goes out, so text placed after an array is not lost.
void DISPLAY::WriteLine() {
  LineText text;
  if (storing) {
    if (!(suppress && length <= 1)) stored.append(Text(text)).push_back('\n');
  } else if (unit != nullptr && !(suppress && length <= 1)) {
    fmtOutputUnit(unit, "%s\n", Text(text));
  }
  NewLine(sticky != 0);
}

// Text placed after an array display is pending too, although the flag is set.
void DISPLAY::WritePendingLine() {
  if (length > 1) WriteLine();
}

void DISPLAY::PutString(const char* text) {
  const int64_t n = int64_t(strnlen(text, kLineLength));
  int64_t a = relative ? cursor + position + (position < 0 ? 1 : 0)
                       : std::max<int64_t>(position, 0);
  a = Clamp(a);
  cursor = int32_t(a);
  int64_t start = a;
  switch (justify) {
    case kLeft: start = a - 1; break;
    case kRight: start = a - n; break;
    case kCentre: start = a - (n + 1) / 2; break;
    case kPoint: {
      const char* point = static_cast<const char*>(std::memchr(text, '.', size_t(n)));
      start = a - (point != nullptr ? point - text : n);
      break;
    }
    default: break;
  }
  if (start < 2) {
    start = 1;
  } else if (start + n >= width) {
    WriteLine();
    start = 1;
  }
  const int64_t room = kLineLength - (start - 1);
  const int64_t m = std::min(n, room);
  std::memcpy(line + (start - 1), text, size_t(m));
  length = int32_t(start + m);
  if (length <= kLineLength) line[length - 1] = delimiter;
  if (!sticky) {
    cursor = length;
    relative = 1;
    position = 1;
    justify = kNone;
  }
}

// Text that opens a line of a series or hash display: the value follows it directly.
void DISPLAY::PutPrefix(const char* text) {
  const int32_t n = int32_t(strnlen(text, kLineLength));
  std::memcpy(line, text, size_t(n));
  length = n + 1;
  cursor = length;
  relative = 1;
  position = 0;
  justify = kNone;
}

// The picture's width as the format routine counts it: -1 for "*." forms, which is the free
// width, and 0 for a lone "*", which means no picture (numbers go back to their default).
void DISPLAY::SetPicture(const char* picture) {
  CFORMAT format;
  int fieldWidth = 0, decimals = 0;
  if (!format.FromPicture(picture, &fieldWidth, &decimals)) error(msg::kInvalidPicture, picture);
  pictureWidth = fieldWidth < 0 ? kFreeWidth : fieldWidth;
  pictureDecimals = decimals;
}

}  // namespace zota
