// MESSAGEBOX, USERMENU, INFOBOX and OS.
#include "instructions/dialogs/dialog_instructions.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/fmt.h"
#include "base/messages.h"
#include "base/ui_hooks.h"
#include "language/code/instruction_slots.h"
#include "language/tables/option_slots.h"

namespace zota {

UserMenuHooks userMenuHooks;

namespace {

constexpr size_t kTextMax = 255;

std::string ParamString(long slot) {
  if (slot > numberParms || CurrentParms[slot].type == 0 || CurrentParms[slot].object == nullptr) {
    return "";
  }
  std::string text(static_cast<const char*>(CurrentParms[slot].object));
  if (text.size() > kTextMax) text.resize(kTextMax);
  return text;
}

int64_t Option(int k) { return CurrentOptions != nullptr ? CurrentOptions[k].integer : 0; }
bool Given(int k) { return CurrentOptions != nullptr && CurrentOptions[k].given != 0; }
const char* OptionText(int k) {
  return Given(k) && CurrentOptions[k].object != nullptr
             ? static_cast<const char*>(CurrentOptions[k].object)
             : nullptr;
}

// The blank nearest to position at (at itself, then at+1, at-1, at+2, ...) becomes a line end.
void BreakNear(std::string& text, size_t at) {
  if (text.size() <= at) return;
  for (size_t d = 0; d <= at; ++d) {
    if (at + d < text.size() && text[at + d] == ' ') {
      text[at + d] = '\n';
      return;
    }
    if (d > 0 && text[at - d] == ' ') {
      text[at - d] = '\n';
      return;
    }
  }
}

void ChildRuns(const char* command, const char* folder, int outputFd) {
  if (outputFd >= 0) {
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
    close(outputFd);
  }
  // The folder is entered by the child itself: it is never part of the command text.
  if (folder != nullptr && folder[0] != '\0' && chdir(folder) != 0) _exit(127);
  execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
  _exit(127);
}

void CopyLines(int fd) {
  FILE* in = fdopen(fd, "r");
  if (in == nullptr) {
    close(fd);
    return;
  }
  char line[kTextMax + 1];
  while (std::fgets(line, sizeof line, in) != nullptr) fmtOutput("%s", line);
  std::fclose(in);
}

}  // namespace

std::string MessageBoxLines(const char* message) {
  std::string text(message != nullptr ? message : "");
  if (text.size() > kTextMax) text.resize(kTextMax);
  if (text.size() < 2) return text;
  bool doubled = false;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\\' && text[i + 1] == '\\') {
      text[i] = ' ';
      text[i + 1] = '\n';
      doubled = true;
      ++i;
    }
  }
  if (doubled) return text;
  if (text.size() >= 161) BreakNear(text, 160);
  if (text.size() >= 81) BreakNear(text, 80);
  return text;
}

void OSEscape(const char* command, const char* folder, LOGICAL wait) {
  if (command == nullptr || command[0] == '\0') return;
  fmtFlushPending();
  if (!wait) {
    // The child starts a grandchild and ends at once, so nothing is left to reap.
    const pid_t child = fork();
    if (child == 0) {
      if (fork() == 0) ChildRuns(command, folder, -1);
      _exit(0);
    }
    if (child > 0) waitpid(child, nullptr, 0);
    return;
  }
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    fmtOutput("###Can't run %s\n", command);
    return;
  }
  const pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    fmtOutput("###Can't run %s\n", command);
    return;
  }
  if (child == 0) {
    close(pipeFds[0]);
    ChildRuns(command, folder, pipeFds[1]);
  }
  close(pipeFds[1]);
  CopyLines(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) fmtOutput("###Can't run %s\n", command);
}

void MessageBoxInstruction() {
  const std::string message = MessageBoxLines(ParamString(1).c_str());
  int64_t answer = 0;
  switch (Option(kMessageboxOptSty)) {
    case 2: answer = OKCancelHandler != nullptr ? OKCancelHandler(message.c_str()) : 1; break;
    case 3:
      answer = YesNoBoxHandler != nullptr
                   ? YesNoBoxHandler(message.c_str(), Option(kMessageboxOptDef) == 1)
                   : Option(kMessageboxOptDef) == 1;
      break;
    case 4: answer = YesNoCancelHandler != nullptr ? YesNoCancelHandler(message.c_str()) : 1; break;
    default:
      if (ShowAlertHandler != nullptr) ShowAlertHandler(message.c_str());
      break;
  }
  if (Given(kMessageboxOptSta) && CurrentOptions[kMessageboxOptSta].object != nullptr) {
    *static_cast<int64_t*>(CurrentOptions[kMessageboxOptSta].object) = answer;
  }
}

void UserMenuInstruction() {
  const int64_t action = Option(kUsermenuOptAct);
  const int64_t id = Option(kUsermenuOptId);
  if (action == 1 && userMenuHooks.init != nullptr)
    userMenuHooks.init(OptionText(kUsermenuOptTit), id);
  if (action == 3 && userMenuHooks.run != nullptr) userMenuHooks.run();
  if (action == 4 && userMenuHooks.destroy != nullptr) userMenuHooks.destroy(id);
  if (action != 1 && action != 2) return;
  for (long l = 1; l <= numberParms; ++l) {
    const PARMSLOT& p = CurrentParms[l];
    const char* text = p.hasResult ? static_cast<const char*>(p.result) : nullptr;
    if (action == 1) {
      if (userMenuHooks.item != nullptr) userMenuHooks.item(p.integer, text);
      continue;
    }
    if (p.type == 0) error(msg::kMissingItem, "USERMENU", "id");
    if (userMenuHooks.modify != nullptr)
      userMenuHooks.modify(p.integer, text, Option(kUsermenuOptEna), Option(kUsermenuOptChe));
  }
}

void InfoBoxInstruction() {
  const std::string text = ParamString(1);
  const bool haveText = numberParms >= 1 && CurrentParms[1].type != 0;
  switch (Option(kInfoboxOptAct)) {
    case 1:
      if (BeginWorkingHandler != nullptr) BeginWorkingHandler(haveText ? text.c_str() : "Working");
      if (Option(kInfoboxOptPro) && BeginProgressHandler != nullptr) {
        BeginProgressHandler(double(Option(kInfoboxOptLow)), double(Option(kInfoboxOptUpp)));
      }
      break;
    case 3:
      if (EndWorkingHandler != nullptr) EndWorkingHandler();
      break;
    default:
      if (haveText && AlterWorkingHandler != nullptr) AlterWorkingHandler(text.c_str());
      if (Given(kInfoboxOptCur) && AlterProgressHandler != nullptr)
        AlterProgressHandler(double(Option(kInfoboxOptCur)));
      break;
  }
}

void OSInstruction() {
  const std::string command = ParamString(1);
  OSEscape(command.c_str(), OptionText(kOsOptDir), Option(kOsOptWai) != 0 ? TRUE : FALSE);
}

}  // namespace zota
