// HTTP: sends a request to a web address; with DAT the data are posted, otherwise the page
// is fetched. The reply is not kept.
#include "instructions/data/unit_instructions.h"

#include <cstdio>

#include "base/file_folders.h"
#include "base/messages.h"
#include "base/preferences.h"
#include "base/thread.h"
#include "base/user_interface.h"
#include "language/code/interpreter_state.h"
#include "language/frontend/handler_args.h"
#include "language/tables/option_slots.h"
#include "platform/internet.h"

namespace zota {

void HttpInstruction() {
  const char* url = OptionText(kHttpOptUrl);
  if (url == nullptr || url[0] == '\0') ArgumentMissing("HTTP", "URL");
  EInternet internet;
  // A program may reach web addresses only, never local files or other services.
  internet.webOnly = true;
  internet.deadlineSeconds = NetworkDeadlineSeconds();
  // The reply is not kept: it is not held in memory either, however long it is.
  internet.discardReply = true;
  const char* data = OptionText(kHttpOptDat);
  const bool ok = data != nullptr ? internet.OpenbyPost(url, OptionText(kHttpOptHea), data, FALSE)
                                  : internet.OpenPage(url, FALSE);
  if (ok) return;
  // A transfer a break stopped ends the instruction with no message.
  YieldCheck(1);
  if (Interactive()) {
    char text[512];
    std::snprintf(text, sizeof text, "%s: %s", url, internet.FailureText());
    ShowAlert(text);
  } else {
    warn(msg::kHttpRequestFailed, url, internet.FailureText());
  }
}

}  // namespace zota
