// The record base's code reads, until the interpreter installs its own.
#include "base/base_state.h"

namespace zota {

namespace {
constinit BaseState ownState;
BaseState& OwnState() { return ownState; }
using StateAccessor = BaseState& (*)();
constinit StateAccessor currentState = OwnState;
}  // namespace

FileFolders& Folders() { return currentState().folders; }
StandardUnits& TheUnits() { return currentState().units; }
DATEINFO& BaseDate() { return currentState().calendar; }
int16_t& Interactive() { return currentState().interactive; }
std::atomic<UNIT*>& CurrentUnit() { return currentState().currentUnit; }
TextCopyFunction& FmtTextCopy() { return currentState().textCopy; }
std::atomic<int16_t>& ProgressSuppressed() { return currentState().progressSuppressed; }
int16_t& FileDialogType() { return currentState().fileDialogType; }

void InstallBaseState(BaseState& (*current)()) { currentState = current != nullptr ? current : OwnState; }

}  // namespace zota
