// The check that a text may name a series, and its canonical (upper-case, blank-free) form.
#pragma once

namespace zota {

class ZOTAVNAME {
 public:
  // 0: valid, out (when given; it may be text itself) holds the name; 1: empty text;
  // -21: a blank inside the name; -22: the name starts with neither a letter, "_" nor "%";
  // -23: a character other than a letter, digit, "$", "%" or "_".
  static short Check(const char* text, char* out);
};

}  // namespace zota
