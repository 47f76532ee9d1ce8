// The access-mode test shared by devices and unit aliasing.
#include "base/devices.h"

namespace zota {

int AccessModeConflict(ACCESSCODE held, ACCESSCODE request) {
  ACCESSCODE differ = (held ^ request) & (kAccessWrite | kAccessBinary | kAccessMode8);
  if (differ == kAccessWrite) {
    // Only the write bit differs: a held write mode serves reading, but not a request to
    // create, and a held read mode never serves writing.
    bool readOnlyAskedToWrite = !(held & kAccessWrite) && (request & kAccessWrite);
    return readOnlyAskedToWrite || (request & kAccessCreate) ? 1 : 0;
  }
  return differ != 0 ? 1 : 0;
}

}  // namespace zota
