// The answers a window program gives the instructions through the session: what a window
// chose or changed reaches the instructions' own state on the interpreter thread, between two
// instructions, and the window gets copies back. The shell names these calls on the session
// and never touches that state itself.
#include <cstring>
#include <memory>

#include "base/file_folders.h"
#include "base/user_interface.h"
#include "datafiles/fred_key.h"
#include "graphics/graph_parameters.h"
#include "instructions/data/dedit.h"
#include "instructions/data/edit_instruction.h"
#include "instructions/dialogs/preference_keys.h"
#include "instructions/dialogs/user_menus.h"
#include "language/code/interpreter_state.h"
#include "language/interpreter/session.h"

namespace zota {

InterpreterPreferences ReadInterpreterPreferences() {
  return {ProcedureLibrary, Folders().DefaultPath, FREDKey(), SearchPathList(), TheGraphSettings().parameters};
}

void ApplyInterpreterPreferences(const InterpreterPreferences& chosen, bool permanent) {
  ProcedureLibrary = chosen.library;
  // A folder too long for the record leaves the one in use.
  if (chosen.folder.size() < kPathMax) {
    std::memcpy(Folders().DefaultPath, chosen.folder.c_str(), chosen.folder.size() + 1);
  }
  SetSearchPathList(chosen.search);
  SetFREDKey(chosen.key);
  for (const auto& [slot, code] : chosen.chosenParameters) {
    if (slot < TheGraphSettings().parameters.size()) TheGraphSettings().parameters[slot] = code;
  }
  if (permanent) ApplicationPreferencesOut();
}

void Session::ChooseUserMenu(int command) {
  AddSnapshot([command] { UserMenuChosen(command); });
}

void Session::OfferDataFileSave(std::function<void()> done) {
  // Called when the job is run or dropped alike, so a caller waiting on done never hangs.
  auto answered = std::shared_ptr<void>(nullptr, [done = std::move(done)](void*) {
    if (done) done();
  });
  AddSnapshot([answered] {
    if (CurrentDedit != nullptr && CurrentDedit->changed &&
        TheUserInterface().YesNoBox("Save Changes to DEDIT file?", TRUE)) {
      CurrentDedit->Save();
    }
  });
}

void Session::WhenFileReleased(std::string file, std::function<void()> then) {
  AddSnapshot([file = std::move(file), then = std::move(then)] {
    if (!DeditFileIsEdited(file)) then();
  });
}

void Session::StoreFileSeries(std::string file, std::string name, const DeditSeriesCopy& copy,
                              std::function<void(bool)> stored) {
  // The copy owns the day map its calendar points into: it travels whole.
  auto held = std::make_shared<DeditSeriesCopy>(copy);
  AddSnapshot([file = std::move(file), name = std::move(name), held, stored = std::move(stored)] {
    const bool kept = DeditSeriesStore(file, name, held->dates, held->values);
    if (stored) stored(kept);
  });
}

void Session::ReleaseFileSeries(std::string file, std::string name, bool drop, bool wait) {
  AddSnapshot([file = std::move(file), name = std::move(name), drop, wait] {
    if (drop) DeditSeriesDropUnsaved(file, name);
    if (wait) EditWaitRelease();
  });
}

void Session::ReadPreferences(std::function<void(InterpreterPreferences)> deliver) {
  AddSnapshot([deliver = std::move(deliver)] { deliver(ReadInterpreterPreferences()); });
}

void Session::ApplyPreferences(InterpreterPreferences chosen, bool permanent) {
  AddSnapshot([chosen = std::move(chosen), permanent] { ApplyInterpreterPreferences(chosen, permanent); });
}

}  // namespace zota
