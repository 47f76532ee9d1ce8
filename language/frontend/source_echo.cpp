// The memory of the last characters read and the syntax-error marker, and the stack's part
// of the error machinery.
#include "base/fmt.h"
#include "base/messages.h"
#include "language/frontend/source_stack.h"

namespace zota {


namespace {

EUnitSource* CurrentUnitSource() { return dynamic_cast<EUnitSource*>(static_cast<TextSource*>(EUnitSource::isource)); }

LOGICAL InputEchoing() {
  EUnitSource* source = CurrentUnitSource();
  return source != nullptr && source->Echoing();
}

}  // namespace

void SourceSyntaxErrorOut() {
  if (InputEchoing()) {
    fmtEchoText(">>>>");
    return;
  }
  // Walk back from the newest character to the start of its line, or all the way round.
  const int newest = (queuePtr + kCharQueueSize - 1) % kCharQueueSize;
  int from = newest;
  while (true) {
    const int back = (from + kCharQueueSize - 1) % kCharQueueSize;
    if (back == queuePtr || charQueue[back] == '\n') break;
    from = back;
  }
  // The memory may begin inside a UTF-8 character: its stray bytes are not shown.
  while (from != newest && (charQueue[from] & 0xC0) == 0x80) from = (from + 1) % kCharQueueSize;
  char line[kCharQueueSize + 1];
  int n = 0;
  for (int i = from;; i = (i + 1) % kCharQueueSize) {
    const int16_t c = charQueue[i];
    if (c != '\n' && c > 0) line[n++] = char(c);
    if (i == newest) break;
  }
  line[n] = '\0';
  fmtOutput(">>>>%s<<<<\n", line);
}

void InstallSourceErrorHooks() {
  errorContext.traceback = SourceTraceBack;
  errorContext.inputEchoing = InputEchoing;
  errorContext.showPosition = SourceSyntaxErrorOut;
}

}  // namespace zota
