// Conversions between fixed-width labels and C strings, and their comparison. No routine
// here reads a label past its 16th character, so labels need no terminator.
#include "base/label.h"

#include <cctype>
#include <cstring>

namespace zota {

namespace {

template <bool kUpper>
void CopyPadded(LABEL& out, const char* in) {
  int i = 0;
  // Reads stop at 16, so the input may be the label's own unterminated text.
  for (; in && i < kLabelLength && in[i]; ++i)
    out.text[i] = kUpper ? char(std::toupper(static_cast<unsigned char>(in[i]))) : in[i];
  for (; i < kLabelLength; ++i) out.text[i] = ' ';
}

}  // namespace

void LabelCopy(LABEL& out, const char* in) { CopyPadded<false>(out, in); }

void LabelCopyUpper(LABEL& out, const char* in) { CopyPadded<true>(out, in); }

void LabelCopyZBT(char (&out)[kLabelLength + 1], const char* in) {
  int i = 0;
  for (; in && i < kLabelLength && in[i]; ++i) out[i] = in[i];
  for (; i <= kLabelLength; ++i) out[i] = 0;
}

void LabelToString(char* out, const LABEL& in) {
  int n = 0;
  while (n < kLabelLength && in.text[n]) ++n;
  while (n > 0 && in.text[n - 1] == ' ') --n;
  std::memcpy(out, in.text, size_t(n));
  out[n] = 0;
}

void LabelConcat(LABEL& label, const char* in, LOGICAL upper) {
  int end = 0;
  for (int i = 0; i < kLabelLength && label.text[i]; ++i)
    if (label.text[i] != ' ') end = i + 1;
  const char last = label.text[kLabelLength - 1];
  if (last != ' ' && last != 0) return;  // full
  for (; in && *in && end < kLabelLength; ++end) label.text[end] = *in++;
  if (upper) LabelCopyUpper(label, label.text);
}

int LabelCompareFnc(const LABEL& a, const LABEL& b) {
  for (int i = 0; i < kLabelLength; ++i) {
    const signed char x = static_cast<signed char>(a.text[i]);
    const signed char y = static_cast<signed char>(b.text[i]);
    if (x != y) return x - y;
    if (x == 0) break;
  }
  return 0;
}

}  // namespace zota
