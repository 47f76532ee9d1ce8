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
#include "gui/framework/file_dialogs.h"
#include "instructions/dialogs/preference_keys.h"
#include "language/code/interpreter_state.h"

namespace zota {

namespace {

// Items of "PreferDialog".
enum : short {
  kNewWindow = 6, kNewOutput = 7, kSeriesList = 8, kBufferOut = 9, kAccessible = 10, kLightMode = 11,
  kDisplaySize = 13, kFontButton = 14, kFontName = 15, kIndent = 17, kCommentWidth = 19,
  kLineNumbers = 21, kColorizeIn = 22, kLineNumbersOut = 24, kColorizeOut = 25,
  kPath = 27, kPathButton = 28, kSearchText = 30, kSearchButton = 31, kProc = 33, kProcButton = 34,
  kKova = 36, kKovaButton = 37, kBatch = 39, kGraphFonts = 41, kGraphFontButton = 42, kJsonGraphs = 43,
  kOneGraph = 44, kFred = 46, kHaver = 48, kHaverButton = 49, kCrsp = 51, kCrspButton = 52,
  kCitibase = 54, kCitibaseButton = 55,
};
constexpr short kPreferItems = 55;
constexpr size_t kSearchTextMax = 4999;

// Items of "SearchPathDialog".
enum : short { kPathList = 4, kAdd = 5, kDrop = 6, kEdit = 7, kUp = 8, kDown = 9 };

// The size shown for the font: at most 127, and below 5 as 4.
int ShownFontSize(int points) { return points < 5 ? 4 : std::min(points, 127); }

std::string Limited(std::string text, size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

void CopyPath(char* to, const std::string& from) {
  if (from.size() < kPathMax) std::memcpy(to, from.c_str(), from.size() + 1);
}

}  // namespace

PreferencesClass::PreferencesClass(std::function<void()> applied, InterpreterJobs onInterpreter)
    : EDialog("PreferDialog", kPreferItems), applied_(std::move(applied)), onInterpreter_(std::move(onInterpreter)) {}

void PreferencesClass::ShowFont() { SetTextFormatted(kFontName, "%s,%d", fontFace.c_str(), fontSize); }

void PreferencesClass::Initialize() {
  const ShellSettings& s = TheShellSettings();
  const std::pair<short, int> boxes[] = {
      {kNewWindow, s.startWithWindow}, {kNewOutput, s.startWithOutput}, {kSeriesList, s.startWithList},
      {kBufferOut, s.bufferText},      {kAccessible, s.accessible},     {kLightMode, s.lightMode},
      {kLineNumbers, s.lineNumbersIn}, {kColorizeIn, s.colorizeIn},     {kLineNumbersOut, s.lineNumbersOut},
      {kColorizeOut, s.colorizeOut},   {kOneGraph, s.oneGraph},
      {kJsonGraphs, s.zgfFormat == kGraphFormatJSON},
  };
  for (const auto& [item, on] : boxes) ButtonSet(item, on != 0);
  MakeEnabled(kLightMode, FALSE);
  SetTextFormatted(kDisplaySize, "%d", s.displaySize);
  SetTextFormatted(kIndent, "%d", s.indenting);
  SetTextFormatted(kCommentWidth, "%d", s.commentWidth);
  fontFace = s.editFace;
  fontSize = ShownFontSize(s.editSize);
  ShowFont();
  SetText(kPath, Folders().DefaultPath);
  SetText(kSearchText, SearchPathText(SearchPathList()).c_str());
  SetText(kProc, ProcedureLibrary.c_str());
  SetText(kKova, s.kovaPath.c_str());
  SetText(kBatch, s.batchExt.c_str());
  SetText(kFred, FREDKey().c_str());
  SetText(kHaver, s.haverRoot.c_str());
  SetText(kCrsp, s.crspRoot.c_str());
  SetText(kCitibase, s.citiPrefix.c_str());
  FolderSwitch(5, 0);
}

void PreferencesClass::ChooseFolderFor(short item) {
  char folder[kPathMax] = "";
  const std::string start = Limited(GetText(item), kPreferencePathMax);
  std::memcpy(folder, start.c_str(), start.size() + 1);
  if (FDialogDirectory(folder)) SetText(item, folder);
  SetFocus(item);
}

LOGICAL PreferencesClass::Command(short item, long, long) {
  switch (item) {
    case kFontButton: {
      bool ok = false;
      const QFont chosen = QFontDialog::getFont(&ok, QFont(QString::fromStdString(fontFace), fontSize), Window());
      if (ok) {
        fontFace = chosen.family().toStdString();
        fontSize = ShownFontSize(chosen.pointSize());
        ShowFont();
      }
      break;
    }
    case kPathButton: ChooseFolderFor(kPath); break;
    case kKovaButton: ChooseFolderFor(kKova); break;
    case kCrspButton: ChooseFolderFor(kCrsp); break;
    case kCitibaseButton: ChooseFolderFor(kCitibase); break;
    case kSearchButton: {
      std::vector<std::string> paths = ParseSearchPathText(Limited(GetText(kSearchText), kSearchTextMax));
      SearchPathClass editor(paths);
      if (editor.Process()) SetText(kSearchText, SearchPathText(paths).c_str());
      SetFocus(kSearchText);
      break;
    }
    case kProcButton: {
      static const FILEFTYPE types[] = {3, 4, 5, 8, 2, 0};
      FILE* file = nullptr;
      if (FDialogFileName(&file, GetText(kProc).c_str(), "Procedure Library", types, 3, 0) == kFileOpenRead) {
        SetText(kProc, LastFileName);
      }
      if (file != nullptr) std::fclose(file);
      SetFocus(kProc);
      break;
    }
    case kHaverButton: {
      static const FILEFTYPE types[] = {107, 0};
      std::string proposed = GetText(kHaver);
      if (!proposed.empty()) proposed = proposed.substr(0, proposed.rfind('.')) + ".IDX";
      FILE* file = nullptr;
      if (FDialogFileName(&file, proposed.c_str(), "Haver DLX Database", types, 107, 0) == kFileOpenRead) {
        std::string path = LastFileName;
        const size_t dot = path.rfind('.');
        if (dot != std::string::npos && path.find('/', dot) == std::string::npos) path.resize(dot);
        SetText(kHaver, path.c_str());
      }
      if (file != nullptr) std::fclose(file);
      SetFocus(kHaver);
      break;
    }
    case kGraphFonts:
    case kGraphFontButton:
      // No graph font descriptors are listed yet: nothing to change.
      break;
    default: break;
  }
  return TRUE;
}

LOGICAL PreferencesClass::Verify() {
  double value = 0;
  const struct {
    short item;
    double low, high;
  } fields[] = {{kIndent, kIndentMin, kNoValueBound},
                {kCommentWidth, kCommentWidthMin, kCommentWidthMax},
                {kDisplaySize, kDisplaySizeMin, kDisplaySizeMax}};
  for (const auto& f : fields) {
    if (FieldValue(f.item, &value, f.low, f.high, TRUE) != kFieldValid) {
      SelectItemText(f.item, 0, 32767);
      SetFocus(f.item);
      return FALSE;
    }
  }
  return TRUE;
}

void PreferencesClass::OnAcceptance() {
  ShellSettings& s = TheShellSettings();
  s.startWithWindow = ButtonRead(kNewWindow);
  s.startWithOutput = ButtonRead(kNewOutput);
  s.startWithList = ButtonRead(kSeriesList);
  s.bufferText = ButtonRead(kBufferOut);
  s.accessible = ButtonRead(kAccessible);
  s.lightMode = ButtonRead(kLightMode);
  double value = 0;
  FieldValue(kDisplaySize, &value, kDisplaySizeMin, kDisplaySizeMax, TRUE);
  s.displaySize = int(value);
  s.lineNumbersIn = ButtonRead(kLineNumbers);
  s.lineNumbersOut = ButtonRead(kLineNumbersOut);
  s.colorizeIn = ButtonRead(kColorizeIn);
  s.colorizeOut = ButtonRead(kColorizeOut);
  FieldValue(kIndent, &value, kIndentMin, kNoValueBound, TRUE);
  s.indenting = int(value);
  FieldValue(kCommentWidth, &value, kCommentWidthMin, kCommentWidthMax, TRUE);
  s.commentWidth = int(value);
  s.editFace = Limited(fontFace, kEditFaceMax);
  s.editSize = fontSize;
  if (applied_) applied_();
  s.kovaPath = Limited(GetText(kKova), kPreferencePathMax);
  SetBatchExtension(GetText(kBatch));
  s.oneGraph = ButtonRead(kOneGraph);
  s.zgfFormat = ButtonRead(kJsonGraphs) ? kGraphFormatJSON : kGraphFormatBinary;
  s.haverRoot = Limited(GetText(kHaver), kPreferencePathMax);
  s.crspRoot = Limited(GetText(kCrsp), kPreferencePathMax);
  s.citiPrefix = Limited(GetText(kCitibase), kPreferencePathMax);
  // The library, the folders, the online key and the file are the interpreter's: a run may
  // be reading them, so they change on its thread, between two instructions.
  auto interpreterSide = [library = Limited(GetText(kProc), kProcedureLibraryMax),
                          path = Limited(GetText(kPath), kPreferencePathMax),
                          search = ParseSearchPathText(Limited(GetText(kSearchText), kSearchTextMax)),
                          key = Limited(GetText(kFred), kFREDKeyLength),
                          permanent = TheUserInterface().YesNoBox("Make Changes Permanent?", FALSE) != FALSE] {
    ProcedureLibrary = library;
    CopyPath(Folders().DefaultPath, path);
    SetSearchPathList(search);
    SetFREDKey(key);
    if (permanent) ApplicationPreferencesOut();
  };
  if (onInterpreter_) {
    onInterpreter_(std::move(interpreterSide));
  } else {
    interpreterSide();
  }
}

LOGICAL PreferencesClass::HelpIDs(long& id, const char*& topic) {
  id = 1070;
  topic = "preferences";
  return TRUE;
}

void SetPreferences(std::function<void()> applied, InterpreterJobs onInterpreter) {
  PreferencesClass dialog(std::move(applied), std::move(onInterpreter));
  dialog.Process();
}

SearchPathClass::SearchPathClass(std::vector<std::string>& paths)
    : EDialog("SearchPathDialog", 9), paths_(paths), work_(paths) {}

void SearchPathClass::Show(const std::vector<int>& selected) {
  auto* list = qobject_cast<QListWidget*>(Reference(kPathList));
  if (list == nullptr) return;
  list->clear();
  for (const std::string& path : work_) list->addItem(QString::fromStdString(path));
  for (int row : selected)
    if (row >= 0 && row < list->count()) list->item(row)->setSelected(true);
}

std::vector<int> SearchPathClass::Selected() const {
  std::vector<int> rows;
  auto* list = qobject_cast<QListWidget*>(Reference(kPathList));
  if (list == nullptr) return rows;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

void SearchPathClass::Initialize() { Show({}); }

LOGICAL SearchPathClass::Command(short item, long, long) {
  std::vector<int> selected = Selected();
  switch (item) {
    case kAdd: {
      char folder[kPathMax] = "";
      if (FDialogDirectory(folder)) {
        work_.emplace_back(folder);
        Show({int(work_.size()) - 1});
      }
      break;
    }
    case kDrop:
    case kEdit:
      if (selected.empty()) {
        ShowAlert(item == kDrop ? "Select path to drop" : "Select path to edit");
        SetFocus(kPathList);
        break;
      }
      if (item == kDrop) {
        for (auto row = selected.rbegin(); row != selected.rend(); ++row) work_.erase(work_.begin() + *row);
        Show({});
      } else {
        char folder[kPathMax] = "";
        CopyPath(folder, work_[size_t(selected.front())]);
        if (FDialogDirectory(folder)) work_[size_t(selected.front())] = folder;
        Show(selected);
      }
      break;
    case kUp:
    case kDown: {
      // Selected paths move one place; one already at the end stays, with those it blocks.
      const int step = item == kUp ? -1 : 1;
      std::vector<char> chosen(work_.size(), 0);
      for (int row : selected) chosen[size_t(row)] = 1;
      const int n = int(work_.size());
      for (int k = 0; k < n; ++k) {
        const int i = item == kUp ? k : n - 1 - k;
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

void SearchPathClass::OnAcceptance() { paths_ = work_; }

}  // namespace zota
