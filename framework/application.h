// The application object without a display: memory start-up, the thread registry, the
// yield check and the abort of the running work. The GUI's application grows from it.
#pragma once

#include "base/thread.h"
#include "base/types.h"

namespace zota {

class EApplication : public EThreadManager {
 public:
  // Starts the memory manager with 1 MiB pages, registers the calling (main) thread as the
  // first record and sets the precision unit to 2^-51.
  EApplication();
  // Returns every thread record and then every permanent and locked block.
  ~EApplication() override;

  // The interpreter's record: the main thread's in batch, the session thread's in a window
  // program (set before it runs its first request).
  std::atomic<EThread*> execThread{nullptr};

  // The stop and yield check of base/thread.h, for callers that hold the application.
  void YieldCheck(short kind) { ::zota::YieldCheck(kind); }
  // From the interpreter thread (or in batch) it clears the calling thread's break flag and
  // throws the code; from another thread of an interactive run it only asks the interpreter
  // to stop, and returns. A window program's user interface ends its Abort with it.
  virtual void AbortThread(short code);
};

// The one application object; made by main (or a test fixture) before anything else.
extern EApplication* theAppl;

}  // namespace zota
