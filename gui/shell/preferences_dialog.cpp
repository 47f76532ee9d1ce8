// The Preferences dialog and the search-folder editor.
#include "gui/shell/preferences_dialog.h"

#include <QFontDialog>
#include <QListWidget>

#include <algorithm>
#include <cstring>

#include "base/file_folders.h"
#include "base/filename_open.h"
#include "base/user_interface.h"
#include "datafiles/fred_key.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/framework/display.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/fonts.h"
#include "gui/framework/main_thread.h"
#include "gui/wizards/graph_wizards.h"
#include "instructions/dialogs/preference_keys.h"

namespace zota {

namespace {

namespace pref = item::PreferDialog;
namespace sp = item::SearchPathDialog;
// Applied both when the folder editor opens and on acceptance, so both parse the same leading part
// of the field.
constexpr size_t kSearchTextMax = 4999;

// The size shown for the font: at most 127, and below 5 as 4.
int ShownFontSize(int points) { return points < 5 ? 4 : std::min(points, 127); }

std::string Limited(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// A path that does not fit leaves the target untouched, so the caller must pass a buffer of
// kPathMax characters that already holds a valid string.
void CopyPath(char* to, const std::string& from) {
  if (from.size() < kPathMax) std::memcpy(to, from.c_str(), from.size() + 1);
}

// The graph font list refits its rows whenever its page is laid out: the page is hidden when
// the dialog builds the list, so the size it had then is not the one shown.
class PreferenceFontList : public GraphFontSelectList {
 public:
  using GraphFontSelectList::GraphFontSelectList;
  // Layout can change before the scroll view exists, hence the null check. The rectangle is given
  // as top, left, bottom, right, so the height comes before the width, and it must be set before
  // the rows are rebuilt.
  void OnLayoutChange() override {
    if (scrollView == nullptr) return;
    const QSizeF extent = scrollView->viewport()->size();
    SetListRect({0, 0, extent.height(), extent.width()});
    Reinitialize();
  }
};

}  // namespace

PreferencesClass::PreferencesClass(std::function<void()> applied, PreferencesInterpreter interpreter,
                                   InterpreterPreferences shown)
    : EDialog("PreferDialog", pref::kCount), applied_(std::move(applied)), interpreter_(std::move(interpreter)),
      shown_(std::move(shown)) {}

PreferencesClass::~PreferencesClass() = default;

// Needs an existing list and a row inside it; Command checks for both before calling. The row is
// recorded in the list first, because the font dialog is handed only the list and the row's
// present code.
void PreferencesClass::ChangeGraphFont(int row) {
  graphFonts->changing = row;
  SelectGraphFontDialog(GraphFontSelectList::GraphFontReset, graphFonts.get(), graphFonts->codes[size_t(row)]);
}

// The field is display only, for example "Courier,12". Acceptance stores fontFace and fontSize, so
// any change to them must be followed by this call.
void PreferencesClass::ShowFont() { SetTextFormatted(pref::kFontName, "%s,%d", fontFace.c_str(), fontSize); }

void PreferencesClass::Initialize() {
  const ShellSettings& s = TheShellSettings();
  const std::pair<short, int> boxes[] = {
      {pref::kNewWindow, s.startWithWindow}, {pref::kNewOutput, s.startWithOutput}, {pref::kSeriesList, s.startWithList},
      {pref::kBufferOutput, s.bufferText},      {pref::kAccessible, s.accessible},     {pref::kLightMode, s.lightMode},
      {pref::kLineNumbers, s.lineNumbersIn}, {pref::kColorizeIn, s.colorizeIn},     {pref::kLineNumbersOut, s.lineNumbersOut},
      {pref::kColorizeOut, s.colorizeOut},   {pref::kOneGraph, s.oneGraph},
      {pref::kJsonGraphs, s.zgfFormat == kGraphFormatJSON},
  };
  for (const auto& [item, on] : boxes) ButtonSet(item, on != 0);
  // The box cannot be changed here but is still read on acceptance, which puts the shown state
  // back into the settings.
  MakeEnabled(pref::kLightMode, FALSE);
  SetTextFormatted(pref::kDisplaySize, "%d", s.displaySize);
  SetTextFormatted(pref::kIndent, "%d", s.indenting);
  SetTextFormatted(pref::kCommentWidth, "%d", s.commentWidth);
  fontFace = s.editFace;
  fontSize = ShownFontSize(s.editSize);
  ShowFont();
  // The fields filled from shown_ belong to the interpreter and come from the snapshot given to
  // the constructor; the others are read straight from the shell settings.
  SetText(pref::kPath, shown_.folder.c_str());
  SetText(pref::kSearchPaths, SearchPathText(shown_.search).c_str());
  SetText(pref::kProc, shown_.library.c_str());
  SetText(pref::kKova, s.kovaPath.c_str());
  SetText(pref::kBatch, s.batchExt.c_str());
  SetText(pref::kFred, shown_.key.c_str());
  SetText(pref::kHaver, s.haverRoot.c_str());
  SetText(pref::kCrsp, s.crspRoot.c_str());
  SetText(pref::kCitibase, s.citiPrefix.c_str());
  // The list is made and attached once; a repeated Initialize reuses it and only resets its
  // contents.
  if (graphFonts == nullptr) {
    graphFonts = std::make_unique<PreferenceFontList>(shown_.graphParameters);
    ListBoxSetup(pref::kGraphFonts, graphFonts.get());
  }
  graphFonts->Initialize();
  FolderSwitch(5, 0);
}

void PreferencesClass::ChooseFolderFor(short item) {
  char folder[kPathMax] = "";
  // Cutting the text is what bounds the copy below, which relies on kPreferencePathMax being
  // smaller than kPathMax. If the chooser is cancelled the field keeps its text, uncut.
  const std::string start = Limited(GetText(item), kPreferencePathMax);
  std::memcpy(folder, start.c_str(), start.size() + 1);
  if (FDialogDirectory(folder)) SetText(item, folder);
  SetFocus(item);
}

LOGICAL PreferencesClass::Command(short item, long, long) {
  switch (item) {
    case pref::kFontButton: {
      bool ok = false;
      const QFont chosen = QFontDialog::getFont(&ok, QFont(QString::fromStdString(fontFace), fontSize), Window());
      if (ok) {
        fontFace = chosen.family().toStdString();
        // Qt reports a point size of -1 for a font sized in pixels, which becomes 4 here.
        fontSize = ShownFontSize(chosen.pointSize());
        ShowFont();
      }
      break;
    }
    case pref::kPathButton: ChooseFolderFor(pref::kPath); break;
    case pref::kKovaButton: ChooseFolderFor(pref::kKova); break;
    case pref::kCrspButton: ChooseFolderFor(pref::kCrsp); break;
    case pref::kCitibaseButton: ChooseFolderFor(pref::kCitibase); break;
    case pref::kSearchButton: {
      std::vector<std::string> paths = ParseSearchPathText(Limited(GetText(pref::kSearchPaths), kSearchTextMax));
      // The editor changes paths only when it is accepted, and even then just this dialog's field
      // is rewritten; the search folders themselves wait for OnAcceptance.
      SearchPathClass editor(paths);
      if (editor.Process()) SetText(pref::kSearchPaths, SearchPathText(paths).c_str());
      SetFocus(pref::kSearchPaths);
      break;
    }
    case pref::kProcButton: {
      static const FILEFTYPE types[] = {3, 4, 5, 8, 2, 0};
      FILE* file = nullptr;
      if (FDialogFileName(&file, GetText(pref::kProc).c_str(), "Procedure Library", types, 3, 0) == kFileOpenRead) {
        SetText(pref::kProc, LastFileName);
      }
      // Only the path is wanted, so a file the chooser opened is closed at once, whatever its
      // result was.
      if (file != nullptr) std::fclose(file);
      SetFocus(pref::kProc);
      break;
    }
    case pref::kHaverButton: {
      static const FILEFTYPE types[] = {107, 0};
      std::string proposed = GetText(pref::kHaver);
      // The field holds the database without its extension, so one is added for the chooser:
      // "/data/USECON" is proposed as "/data/USECON.IDX". An empty field stays empty.
      if (!proposed.empty()) proposed = proposed.substr(0, proposed.rfind('.')) + ".IDX";
      FILE* file = nullptr;
      if (FDialogFileName(&file, proposed.c_str(), "Haver DLX Database", types, 107, 0) == kFileOpenRead) {
        std::string path = LastFileName;
        const size_t dot = path.rfind('.');
        // The extension is dropped again, but only when no slash follows the last dot:
        // "/data/USECON.IDX" becomes "/data/USECON", while "/data.v2/USECON" is kept whole because
        // its dot belongs to a folder.
        if (dot != std::string::npos && path.find('/', dot) == std::string::npos) path.resize(dot);
        SetText(pref::kHaver, path.c_str());
      }
      if (file != nullptr) std::fclose(file);
      SetFocus(pref::kHaver);
      break;
    }
    case pref::kGraphFonts:
    case pref::kGraphFontButton: {
      if (graphFonts == nullptr) break;
      // A click in the list only selects; a double click changes like the button.
      if (item == pref::kGraphFonts) {
        if (graphFonts->activation != kActivationDone) break;
        // The activation is cleared before the font dialog opens, so one double click is acted on
        // once and a later single click only selects.
        graphFonts->activation = kActivationNone;
      }
      const int row = graphFonts->SelectedRow();
      if (row >= 0) ChangeGraphFont(row);
      break;
    }
    default: break;
  }
  return TRUE;
}

// Checks the three numeric fields in turn and stops at the first bad one, leaving its text
// selected for retyping. The indent has a lower bound only.
LOGICAL PreferencesClass::Verify() {
  double value = 0;
  const struct {
    short item;
    double low, high;
  } fields[] = {{pref::kIndent, kIndentMin, kNoValueBound},
                {pref::kCommentWidth, kCommentWidthMin, kCommentWidthMax},
                {pref::kDisplaySize, kDisplaySizeMin, kDisplaySizeMax}};
  for (const auto& f : fields) {
    if (FieldValue(f.item, &value, f.low, f.high, TRUE) != kFieldValid) {
      SelectItemText(f.item, 0, 32767);
      SetFocus(f.item);
      return FALSE;
    }
  }
  return TRUE;
}

// The shell's own settings are written directly, while the interpreter's are gathered into one
// value and handed over at the end. The results of FieldValue are not tested, because Verify has
// already applied the same bounds; keep the two in step.
void PreferencesClass::OnAcceptance() {
  ShellSettings& s = TheShellSettings();
  s.startWithWindow = ButtonRead(pref::kNewWindow);
  s.startWithOutput = ButtonRead(pref::kNewOutput);
  s.startWithList = ButtonRead(pref::kSeriesList);
  s.bufferText = ButtonRead(pref::kBufferOutput);
  s.accessible = ButtonRead(pref::kAccessible);
  s.lightMode = ButtonRead(pref::kLightMode);
  double value = 0;
  FieldValue(pref::kDisplaySize, &value, kDisplaySizeMin, kDisplaySizeMax, TRUE);
  s.displaySize = int(value);
  SetStandardFontSize(s.displaySize);
  s.lineNumbersIn = ButtonRead(pref::kLineNumbers);
  s.lineNumbersOut = ButtonRead(pref::kLineNumbersOut);
  s.colorizeIn = ButtonRead(pref::kColorizeIn);
  s.colorizeOut = ButtonRead(pref::kColorizeOut);
  FieldValue(pref::kIndent, &value, kIndentMin, kNoValueBound, TRUE);
  s.indenting = int(value);
  FieldValue(pref::kCommentWidth, &value, kCommentWidthMin, kCommentWidthMax, TRUE);
  s.commentWidth = int(value);
  s.editFace = Limited(fontFace, kEditFaceMax);
  s.editSize = fontSize;
  // The callback runs midway: it sees the new values stored above, but still the old paths, batch
  // extension and graph settings below. A setting it needs must be assigned before this line.
  if (applied_) applied_();
  s.kovaPath = Limited(GetText(pref::kKova), kPreferencePathMax);
  SetBatchExtension(GetText(pref::kBatch));
  s.oneGraph = ButtonRead(pref::kOneGraph);
  s.zgfFormat = ButtonRead(pref::kJsonGraphs) ? kGraphFormatJSON : kGraphFormatBinary;
  s.haverRoot = Limited(GetText(pref::kHaver), kPreferencePathMax);
  s.crspRoot = Limited(GetText(pref::kCrsp), kPreferencePathMax);
  s.citiPrefix = Limited(GetText(pref::kCitibase), kPreferencePathMax);
  // The library, the folders, the online key, the graph fonts and the file are the
  // interpreter's: a run may be reading them, so they change on its thread, between two
  // instructions.
  InterpreterPreferences chosen;
  chosen.library = Limited(GetText(pref::kProc), kProcedureLibraryMax);
  chosen.folder = Limited(GetText(pref::kPath), kPreferencePathMax);
  chosen.search = ParseSearchPathText(Limited(GetText(pref::kSearchPaths), kSearchTextMax));
  chosen.key = Limited(GetText(pref::kFred), kFREDKeyLength);
  if (graphFonts != nullptr) {
    // Row r of the list is paired with entry r of kGraphFontRoles, so the two must keep the same
    // order and the table must be at least as long as the list.
    for (size_t r = 0; r < graphFonts->codes.size(); ++r)
      chosen.chosenParameters.emplace_back(size_t(kGraphFontRoles[r].slot), graphFonts->codes[r]);
  }
  // By now the shell settings have already changed in memory, so answering no does not undo them;
  // the answer is only passed on with the interpreter's preferences.
  const bool permanent = TheUserInterface().YesNoBox("Make Changes Permanent?", FALSE) != FALSE;
  // Without an apply function the preferences are applied directly, on the calling thread.
  if (interpreter_.apply) {
    interpreter_.apply(std::move(chosen), permanent);
  } else {
    ApplyInterpreterPreferences(chosen, permanent);
  }
}

LOGICAL PreferencesClass::HelpIDs(long& id, const char*& topic) {
  id = 1070;
  topic = "preferences";
  return TRUE;
}

// Without a read function the dialog runs at once, and this returns when it closes. Otherwise the
// snapshot is requested first and the dialog opens from the reply, which is posted to the main
// thread because it may arrive on another one.
void SetPreferences(std::function<void()> applied, PreferencesInterpreter interpreter) {
  if (!interpreter.read) {
    PreferencesClass dialog(std::move(applied), std::move(interpreter));
    dialog.Process();
    return;
  }
  // The function is copied out because interpreter is moved into the callback; calling
  // interpreter.read directly would run a function object that had just been emptied. The lambdas
  // are mutable so that their captures can be moved on again.
  auto read = interpreter.read;
  read([applied = std::move(applied), interpreter = std::move(interpreter)](InterpreterPreferences shown) mutable {
    PostToMainThread([applied = std::move(applied), interpreter = std::move(interpreter), shown = std::move(shown)]() mutable {
      PreferencesClass dialog(std::move(applied), std::move(interpreter), std::move(shown));
      dialog.Process();
    });
  });
}

SearchPathClass::SearchPathClass(std::vector<std::string>& paths)
    : EDialog("SearchPathDialog", sp::kCount), paths_(paths), work_(paths) {}

// Rebuilds the whole list from work_, so that a list row is also an index into work_. Every change
// to work_ must end here, or the rows read by Selected would point at the wrong paths. Rows out of
// range are ignored.
void SearchPathClass::Show(const std::vector<int>& selected) {
  auto* list = qobject_cast<QListWidget*>(Reference(sp::kPaths));
  if (list == nullptr) return;
  list->clear();
  for (const std::string& path : work_) list->addItem(QString::fromStdString(path));
  for (int row : selected)
    if (row >= 0 && row < list->count()) list->item(row)->setSelected(true);
}

// Rows come back in ascending order, which dropping relies on and which makes the first one the
// topmost selected path.
std::vector<int> SearchPathClass::Selected() const {
  std::vector<int> rows;
  auto* list = qobject_cast<QListWidget*>(Reference(sp::kPaths));
  if (list == nullptr) return rows;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

void SearchPathClass::Initialize() { Show({}); }

LOGICAL SearchPathClass::Command(short item, long, long) {
  std::vector<int> selected = Selected();
  switch (item) {
    case sp::kAddButton: {
      char folder[kPathMax] = "";
      if (FDialogDirectory(folder)) {
        work_.emplace_back(folder);
        Show({int(work_.size()) - 1});
      }
      break;
    }
    case sp::kDropButton:
    case sp::kEditButton:
      if (selected.empty()) {
        ShowAlert(item == sp::kDropButton ? "Select path to drop" : "Select path to edit");
        SetFocus(sp::kPaths);
        break;
      }
      if (item == sp::kDropButton) {
        // Erasing from the last row back keeps the remaining indexes valid. With rows 1 and 3 of
        // four paths, 3 goes first, then 1; the other way round, row 3 would no longer exist after
        // the first erase.
        for (auto row = selected.rbegin(); row != selected.rend(); ++row) work_.erase(work_.begin() + *row);
        Show({});
      } else {
        char folder[kPathMax] = "";
        // Only the topmost selected path is edited, though the whole selection is restored
        // afterwards. Cancelling leaves the path as it was.
        CopyPath(folder, work_[size_t(selected.front())]);
        if (FDialogDirectory(folder)) work_[size_t(selected.front())] = folder;
        Show(selected);
      }
      break;
    case sp::kUpButton:
    case sp::kDownButton: {
      // Selected paths move one place; one already at the end stays, with those it blocks.
      const int step = item == sp::kUpButton ? -1 : 1;
      // The marks travel with their paths in the swaps below, so they end up giving the new
      // selection.
      std::vector<char> chosen(work_.size(), 0);
      for (int row : selected) chosen[size_t(row)] = 1;
      const int n = int(work_.size());
      for (int k = 0; k < n; ++k) {
        // The walk starts at the end the paths move towards, so each path finds the place ahead
        // already settled. Moving B and C up in A B C D gives B A C D, then B C A D. With A and B
        // selected, A has no place above it and B is blocked by A, so nothing moves.
        const int i = item == sp::kUpButton ? k : n - 1 - k;
        const int j = i + step;
        if (chosen[size_t(i)] && j >= 0 && j < n && !chosen[size_t(j)]) {
          std::swap(work_[size_t(i)], work_[size_t(j)]);
          std::swap(chosen[size_t(i)], chosen[size_t(j)]);
        }
      }
      std::vector<int> now;
      for (int i = 0; i < n; ++i)
        if (chosen[size_t(i)]) now.push_back(i);
      Show(now);
      break;
    }
    default: break;
  }
  return TRUE;
}

// The only write to the caller's vector, which must therefore outlive the dialog; without
// acceptance the edits in work_ are dropped.
void SearchPathClass::OnAcceptance() { paths_ = work_; }

}  // namespace zota
