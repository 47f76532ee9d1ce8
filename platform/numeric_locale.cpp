// The "C" conventions for numbers, for the process and for one thread.
#include "platform/numeric_locale.h"

namespace zota {

void KeepCNumericLocale() { setlocale(LC_NUMERIC, "C"); }

CLocaleScope::CLocaleScope()
    : own_(newlocale(LC_ALL_MASK, "C", locale_t(0))),
      previous_(own_ != locale_t(0) ? uselocale(own_) : locale_t(0)) {}

CLocaleScope::~CLocaleScope() {
  if (own_ == locale_t(0)) return;
  uselocale(previous_);
  freelocale(own_);
}

}  // namespace zota
