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

void InstallBaseState(BaseState& (*current)()) { currentState = current != nullptr ? current : OwnState; }

}  // namespace zota
