// The application object without a display: memory start-up, the thread registry, the
// yield check and the abort of the running work. The GUI's application grows from it.
#pragma once

#include "base/thread.h"
#include "base/types.h"

namespace zota {

class EApplication : public EThreadManager {
 public:
  EApplication();
  ~EApplication() override;

  // Called by long work so a stop request is honoured; the base version does nothing.
  virtual void YieldCheck(short kind) {}
  // Clears the calling thread's break flag and throws the integer code.
  [[noreturn]] virtual void AbortThread(short code);
};

// The one application object; made by main (or a test fixture) before anything else.
extern EApplication* theAppl;

}  // namespace zota
