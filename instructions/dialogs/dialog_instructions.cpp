// MESSAGEBOX, USERMENU, INFOBOX and OS, the dialog family; its table ends the file.
#include "instructions/dialogs/dialog_instructions.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/file_folders.h"
#include "base/fmt.h"
#include "base/messages.h"
#include "base/user_interface.h"
#include "instructions/dialogs/dbox_definition.h"
#include "instructions/dialogs/dialog_windows.h"
#include "instructions/dialogs/user_dialogs.h"
#include "instructions/dialogs/user_menus.h"
#include "instructions/instruction_registry.h"
#include "language/frontend/handler_args.h"
#include "language/interpreter/reinitialize.h"
#include "language/tables/option_slots.h"
#include "language/tables/instruction_table.h"

namespace zota {

namespace {

constexpr size_t kTextMax = 255;

// A text parameter cut to the longest text a dialog shows; empty when absent.
std::string DialogText(long slot) {
  const char* given = ParamText(slot);
  std::string text(given != nullptr ? given : "");
  if (text.size() > kTextMax) text.resize(kTextMax);
  return text;
}

// A text option only as written on the line.
const char* WrittenText(int slot) { return OptionGiven(slot) ? OptionText(slot) : nullptr; }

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

// A batch run has nobody to answer: the text goes to the listing with the default button,
// and a question says which answer was taken.
int64_t MessageBoxInBatch(const std::string& message) {
  int64_t answer = 0;
  const char* taken = nullptr;
  switch (OptionInteger(kMessageboxOptSty)) {
    case 2: answer = 1, taken = "OK"; break;
    case 3: answer = OptionInteger(kMessageboxOptDef) == 1, taken = answer ? "Yes" : "No"; break;
    case 4: answer = 1, taken = "Yes"; break;
    default: break;
  }
  fmtOutput("%s\n", message.c_str());
  if (taken != nullptr) fmtOutput("[answer taken: %s]\n", taken);
  return answer;
}

void MessageBoxInstruction() {
  // STYLE=5, beyond the four named styles: an error of the program's own (a procedure
  // refusing its input), reported and ended as any error is, so a batch run stops and says why.
  constexpr int64_t kStyleError = 5;
  if (OptionInteger(kMessageboxOptSty) == kStyleError) error(msg::kProgramError, DialogText(1).c_str());
  const std::string message = MessageBoxLines(DialogText(1).c_str());
  int64_t answer = 0;
  switch (Interactive() ? OptionInteger(kMessageboxOptSty) : -1) {
    case -1: answer = MessageBoxInBatch(message); break;
    case 2: answer = TheUserInterface().OKCancel(message.c_str()); break;
    case 3:
      answer = TheUserInterface().YesNoBox(message.c_str(), OptionInteger(kMessageboxOptDef) == 1);
      break;
    case 4: answer = TheUserInterface().YesNoCancel(message.c_str()); break;
    default: ShowAlert(message.c_str()); break;
  }
  if (OptionGiven(kMessageboxOptSta)) {
    if (int64_t* result = OptionObject<int64_t>(kMessageboxOptSta)) *result = answer;
  }
}

void UserMenuInstruction() {
  const int64_t action = OptionInteger(kUsermenuOptAct);
  const int64_t id = OptionInteger(kUsermenuOptId);
  DialogWindows& windows = TheDialogWindows();
  UserMenuSlots& menus = TheUserMenus();
  // The slots are checked first: nothing past eight menus or thirty items reaches a window.
  if (action == 1) {
    menus.Define(id);
    windows.UserMenuInit(WrittenText(kUsermenuOptTit), id);
  }
  if (action == 3 && menus.InUse() > 0) windows.UserMenuRun();
  if (action == 4) {
    menus.Remove(id);
    windows.UserMenuDestroy(id);
  }
  if (action != 1 && action != 2) return;
  // Each item is an id with its text given after it.
  for (long l = 1; l <= ParamCount(); ++l) {
    const char* text = ParamResult<const char>(l);
    if (action == 1) {
      // A separator is recorded with ID 0.
      menus.AddItem(text != nullptr ? ParamInteger(l, 0) : 0);
      windows.UserMenuItem(ParamInteger(l, 0), text);
      continue;
    }
    if (!ParamGiven(l)) ArgumentMissing("USERMENU", "id");
    windows.UserMenuModify(ParamInteger(l, 0), text, OptionInteger(kUsermenuOptEna),
                           OptionInteger(kUsermenuOptChe));
  }
}

void InfoBoxInstruction() {
  const std::string text = DialogText(1);
  const bool haveText = ParamGiven(1);
  if (!Interactive() && haveText && OptionInteger(kInfoboxOptAct) != 3) fmtOutput("%s\n", text.c_str());
  UserInterface& ui = TheUserInterface();
  switch (OptionInteger(kInfoboxOptAct)) {
    case 1:
      ui.BeginWorking(haveText ? text.c_str() : "Working");
      if (OptionInteger(kInfoboxOptPro)) {
        ui.BeginProgress(double(OptionInteger(kInfoboxOptLow)), double(OptionInteger(kInfoboxOptUpp)));
      }
      break;
    case 3: ui.EndWorking(); break;
    default:
      if (haveText) ui.AlterWorking(text.c_str());
      if (OptionGiven(kInfoboxOptCur)) ui.AlterProgress(double(OptionInteger(kInfoboxOptCur)));
      break;
  }
}

void OSInstruction() {
  // The longest command the shell is given: a detached one has room for the " &" that puts it
  // in the background. A longer one is refused whole, never cut and run as something else.
  constexpr size_t kDetachedMax = kTextMax - 2;
  const char* given = ParamText(1);
  if (given == nullptr || given[strspn(given, " \t")] == '\0') ArgumentMissing("OS", "command");
  const bool wait = OptionInteger(kOsOptWai) != 0;
  const size_t limit = wait ? kTextMax : kDetachedMax;
  if (std::strlen(given) > limit) error(msg::kCommandTooLong, "OS", int(limit));
  OSEscape(given, WrittenText(kOsOptDir), wait ? TRUE : FALSE);
}

// A reinitialisation forgets the dialog being defined and takes the program's menus out of
// the menu bar: their items answer to a program that is gone.
void EndUserDialogs() {
  EndDbox();
  UserMenuSlots& menus = TheUserMenus();
  if (menus.InUse() > 0) TheDialogWindows().UserMenuDestroy(0);
  menus.Clear();
}

InstructionFamily DialogInstructionFamily() {
  reinitializeHooks.endUserDialog = EndUserDialogs;
  static constexpr InstructionRow rows[] = {
      {kInstrMessagebox, MessageBoxInstruction},
      {kInstrUsermenu, UserMenuInstruction},
      {kInstrInfobox, InfoBoxInstruction},
      {kInstrOs, OSInstruction},
      {kInstrMedit, MeditInstruction},
      {kInstrSelect, SelectInstruction},
      {kInstrQuery, QueryInstruction},
      {kInstrDbox, DboxInstruction},
  };
  return rows;
}

}  // namespace zota
