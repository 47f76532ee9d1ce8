// Numbers read and print with a point whatever the process locale says. A graphical
// toolkit sets the locale from the environment when it starts (a decimal comma under many
// of them), which would change every conversion of strtod and printf.
#pragma once

#include <locale.h>

namespace zota {

// Sets the process's LC_NUMERIC back to "C"; a shell calls it right after its toolkit has
// set the locale.
void KeepCNumericLocale();

// While it lives, the calling thread works in the "C" locale, as a batch run does, whatever
// another thread sets for the process. The interpreter thread holds one for its life.
class CLocaleScope {
 public:
  CLocaleScope();
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t own_;
  locale_t previous_;
};

}  // namespace zota
