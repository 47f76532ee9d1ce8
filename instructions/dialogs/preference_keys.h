// The main program's settings in the preferences file: which keys it holds, their defaults
// and limits, and when they are read. The batch program reads them too (the listing's
// extension, the procedure library, the search folders), so nothing here knows of Qt; the
// desktop program's Preferences dialog edits the same settings and writes them back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/memhandle.h"
#include "base/prefers.h"

namespace zota {

// Limits of the settings edited as numbers.
inline constexpr int kDisplaySizeMin = 6, kDisplaySizeMax = 20;
inline constexpr int kCommentWidthMin = 20, kCommentWidthMax = 200;
inline constexpr int kIndentMin = 1;
inline constexpr size_t kBatchExtMax = 12;
inline constexpr size_t kPreferencePathMax = 511;
inline constexpr size_t kProcedureLibraryMax = 255;
inline constexpr size_t kEditFaceMax = 64;
inline constexpr size_t kHistoryItem = 256;  // one item of the find and replace histories
inline constexpr int kGraphFormatJSON = 214, kGraphFormatBinary = 201;

// The settings the keys hold that no other part of the program keeps. Those kept elsewhere:
// PATH and SEARCH (Folders()), PROC (ProcedureLibrary), FRED (the online key), OECDDIRECTORY
// (the online settings).
struct ShellSettings {
  int accessible = 1;
  std::string batchExt = "lst";
  int bufferText = 1;
  std::string kovaPath;
  std::string citiPrefix;
  int colorizeIn = 0, colorizeOut = 0;
  int commentWidth = 80;
  int displaySize = 11;
  std::string editFace = "DejaVu Sans Mono";
  int editSize = 12;
  int indenting = 3;
  int doLexer = 1;
  int lightMode = 0;
  int lineNumbersIn = 1, lineNumbersOut = 0;
  int startWithWindow = 1, startWithOutput = 0, startWithList = 0;
  int oneGraph = 0;
  int zgfFormat = kGraphFormatJSON;
  // The environment: written at quit.
  int dataFormat = 2;
  int graphFormat = kGraphFormatJSON;
  // Edited in the dialog, never stored.
  std::string haverRoot, crspRoot;
};
ShellSettings& TheShellSettings();

// The application table (read at start, written from the Preferences dialog) and the
// environment table (read at start, written at quit), each ended by an empty key.
const APPLCONFIGINFO* ApplConfig();
const APPLCONFIGINFO* EnvConfig();

// The histories of find and replace strings (items of kHistoryItem bytes), made on first use.
EMemoryHandle* FindStrings();
EMemoryHandle* ReplaceStrings();

// The start: the search list made, both tables, the histories and the search list read.
// The batch program and the desktop program both run it before their first instruction.
void PreferencesFetchAll();
// The search list "SEARCH" into Folders().SearchPaths, and back into the store.
void SearchPathsIn();
void SearchPathsOut();
// The histories "FIND" and "REPLACE", read and written.
void HistoriesIn();
void HistoriesOut();
// The quit: the histories and the environment table into the store (not yet the file).
void EnvironmentOut();
// The dialog accepted and made permanent: the application table, then the search list,
// then the file. False when the file could not be written (FileErrorMsg says why).
bool ApplicationPreferencesOut();

// The folder the supplied procedures are looked for in first: $XDG_DATA_HOME/zota/procedures
// (~/.local/share/zota/procedures without it).
std::string UserProcedureFolder();

// The search-path text of the dialog: lines split at LF, CR or CR LF, blanks, tabs and
// semicolons dropped from each line's end, empty lines dropped.
std::vector<std::string> ParseSearchPathText(std::string_view text);
// The search list as that text, one path a line.
std::string SearchPathText(const std::vector<std::string>& paths);
std::vector<std::string> SearchPathList();
// Replaces the search list; paths longer than a record holds are refused (false), the rest kept.
bool SetSearchPathList(const std::vector<std::string>& paths);
// The listing extension as entered: one leading "." dropped. False, changing nothing, when
// the rest is empty or longer than kBatchExtMax.
bool SetBatchExtension(std::string_view entered);

}  // namespace zota
