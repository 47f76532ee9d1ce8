// File panels with a pop-up of the program's file types: which rows a panel offers for a
// list of types, the filter each row sets, the open and save panels and the folder chooser.
// Any thread may ask for a file: the panel runs on the GUI thread while the caller waits, and
// the chosen file is opened on the caller's thread.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/filetype.h"
#include "base/types.h"

class QFileDialog;
class QWidget;

namespace zota {

// One row of a panel's type pop-up: its type, its title and the types it allows, the default
// extension first and then the pattern's entries ("*" for any file).
struct FILEDIALOGROW {
  FILEFTYPE type;
  QString title;
  QStringList allowed;
};

// The rows for a list of types (ended by a code of 0 or less, or by type 1) and an initial
// type: the initial type's row first (when it is 2 or more and has one), then each listed
// type with a row; "Any Files" alone when none has one. Without a list, the initial type's
// row alone. The plain-text row also allows the extensions of the listed text data formats.
std::vector<FILEDIALOGROW> FileDialogRows(const FILEFTYPE* types, FILEFTYPE initial);
// The panel's name filter for a row: its allowed types, or any file when its first allowed
// type is "*" or all files are to be shown.
QString FileDialogFilter(const FILEDIALOGROW& row, bool showAll);

struct FILEDIALOGREQUEST {
  bool save = false;   // a save panel (the access code's create bit), else an open panel
  QString prompt;      // the panel's title
  QString name;        // proposed name (save panels)
  QString directory;   // where the panel starts; empty: where the platform likes
  std::vector<FILEDIALOGROW> rows;
};

struct FILEDIALOGANSWER {
  bool accepted = false;
  QString path;
  int row = 0;  // the pop-up row chosen
};

// The extension a save panel's row adds to a name typed without one (empty: none, as for
// any file or a pattern).
QString RowSuffix(const FILEDIALOGROW& row);
// A window title as a file name to propose: the characters file managers and shells treat
// specially (":", "/", blanks and the like) become "_".
std::string SafeFileName(const std::string& title);

// The non-native panel for a request, with the rows as its type pop-up and a "Show All
// Files" check box; made on the GUI thread, owned by the caller.
QFileDialog* MakeFileDialog(const FILEDIALOGREQUEST& request, QWidget* parent);

// What runs a panel on the GUI thread; a test installs scripted answers (null: the panels).
using FileDialogRunner = std::function<FILEDIALOGANSWER(const FILEDIALOGREQUEST&)>;
void SetFileDialogRunner(FileDialogRunner runner);
using DirectoryRunner = std::function<bool(const QString& start, QString& chosen)>;
void SetDirectoryRunner(DirectoryRunner runner);

// Runs a panel for the types and opens the chosen file with FileNameOpen (without asking
// again about replacing it); FDialogTypeCode receives the chosen row's type. -1 when the user
// cancelled; otherwise FileNameOpen's status.
int FDialogFileName(FILE** file, const char* name, const char* prompt, const FILEFTYPE* types,
                    FILEFTYPE initial, ACCESSCODE access);
// A save panel that only names the file (path, kPathMax bytes), for callers that write
// through the safe-write routine and so must not open the file first. FALSE when cancelled
// or when the path is too long.
LOGICAL FDialogSavePath(char* path, const char* name, const char* prompt, const FILEFTYPE* types,
                        FILEFTYPE initial);
// The folder chooser ("Select Directory"), starting in directory when it is not empty; the
// chosen folder into directory (kPathMax bytes). FALSE when cancelled, or when the folder's
// path is too long for the buffer.
LOGICAL FDialogDirectory(char* directory);
// A file name for the core: "File for %s" with what, the type's panel types; the chosen,
// openable path goes into path (kPathMax bytes), the file itself is closed again. The
// status of FDialogFileName.
int FileNameGetDialog(const char* what, char* path, ACCESSCODE access, FILEFTYPE type);

}  // namespace zota
