// The Preferences dialog ("PreferDialog", five pages) and its search-folder editor
// ("SearchPathDialog"). Accepting applies the settings at once; "Make Changes Permanent?"
// answered Yes also writes them to the preferences file.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphics/graph_parameters.h"
#include "gui/dialogs/dialog.h"
#include "language/interpreter/session.h"

namespace zota {

// The interpreter's side of the dialog: read copies the settings it reads and hands them
// on; apply sets the ones chosen (permanent: also into the preferences file). The shell's is
// the session's (its ReadPreferences and ApplyPreferences, between two instructions); without
// one both are done at once on the calling thread (no interpreter runs beside it).
struct PreferencesInterpreter {
  std::function<void(std::function<void(InterpreterPreferences)>)> read;
  std::function<void(InterpreterPreferences, bool)> apply;
};

class GraphFontSelectList;

class PreferencesClass : public EDialog {
 public:
  // applied runs after the window settings changed (the windows take the new font and
  // options); the settings the interpreter reads go to it through interpreter.apply.
  // shown: the interpreter's settings as copied on its thread; read here when none is given.
  explicit PreferencesClass(std::function<void()> applied = {}, PreferencesInterpreter interpreter = {},
                            InterpreterPreferences shown = ReadInterpreterPreferences());
  ~PreferencesClass() override;
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;

  std::string fontFace;  // the program-window font being chosen
  int fontSize = 12;
  std::unique_ptr<GraphFontSelectList> graphFonts;  // the graph fonts being chosen

  // Opens the graph font dialog on the row's code; its choice reaches the list's row.
  virtual void ChangeGraphFont(int row);

 private:
  void ShowFont();
  void ChooseFolderFor(short item);
  std::function<void()> applied_;
  PreferencesInterpreter interpreter_;
  InterpreterPreferences shown_;
};

// Menu command 10108. With a session the dialog opens once the interpreter's thread has
// copied its settings (between two instructions), so a run never writes what it reads.
void SetPreferences(std::function<void()> applied = {}, PreferencesInterpreter interpreter = {});

// The search-folder editor over a working copy of the folders.
class SearchPathClass : public EDialog {
 public:
  explicit SearchPathClass(std::vector<std::string>& paths);
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  void OnAcceptance() override;

 private:
  std::vector<int> Selected() const;
  void Show(const std::vector<int>& selected);
  std::vector<std::string>& paths_;
  std::vector<std::string> work_;
};

}  // namespace zota
