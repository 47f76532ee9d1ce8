// FORTRAN FORMAT texts such as (2X,F10.2,3(I5)): parsed once into a flat array of edit
// descriptors with links between matching parentheses, which the fixed-column reader and
// writer then walk column by column, line by line.
#pragma once

#include <cstdint>

namespace zota {

struct FORTRANDESCRIPTOR {
  char code;         // A I D E F G H X B ( ) / : in upper case
  char* text;        // the literal of an H descriptor, else null
  int16_t decimals;  // d of w.d; for parentheses the distance to the partner
  int16_t width;     // w; text length (H); n of nX; 0 BN, 1 BZ; for parentheses the level
  int16_t repeat;    // 1 when none was given
  int16_t remaining; // passes still to make
};

class Fortran {
 public:
  FORTRANDESCRIPTOR* descriptors = nullptr;  // temporary storage
  FORTRANDESCRIPTOR* current = nullptr;
  FORTRANDESCRIPTOR* outerEnd = nullptr;  // the final ")", set by ActivateFormat
  int count = 0;

  // Builds the descriptors; the current one becomes the first data descriptor. Errors:
  // 1822 no data descriptor, 1824 bad Hollerith count, 1825 bad descriptor, 1826 the text is
  // not one parenthesised group, 102 an unclosed quoted literal.
  void ParseFormat(const char* text);
  // Starts a pass over the group whose "(" is the current descriptor.
  void ActivateFormat();
};

}  // namespace zota
