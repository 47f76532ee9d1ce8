// Fixed-width names: a LABEL holds 16 characters padded with blanks, with no NUL when
// all 16 are used. Names of series, variables, units and table entries are kept so.
#pragma once

#include "base/types.h"

namespace zota {

constexpr int kLabelLength = 16;

struct LABEL {
  char text[kLabelLength];
};
static_assert(sizeof(LABEL) == kLabelLength);

// Copies up to 16 characters and pads with blanks; a null string gives 16 blanks.
void LabelCopy(LABEL& out, const char* in);
// As LabelCopy, upper-casing; the input may be the label's own text.
void LabelCopyUpper(LABEL& out, const char* in);
// The zero-padded form: up to 16 characters, zeros after them and in the 17th byte.
void LabelCopyZBT(char (&out)[kLabelLength + 1], const char* in);
// The label as a C string without trailing blanks; out must hold 17 bytes.
void LabelToString(char* out, const LABEL& in);
// Appends the string after the label's last non-blank character; a full label is left
// alone. With upper set the whole label is then upper-cased and blank-padded.
void LabelConcat(LABEL& label, const char* in, LOGICAL upper);
// Compares as signed bytes, case-sensitive: a[i] - b[i] at the first difference, else 0.
int LabelCompareFnc(const LABEL& a, const LABEL& b);

}  // namespace zota
