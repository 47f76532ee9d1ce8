// File panels over QFileDialog, with the file-type table's rows as the type pop-up.
#include "gui/framework/file_dialogs.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QRegularExpression>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "base/file_folders.h"
#include "base/file_lookup.h"
#include "base/filename_open.h"
#include "gui/framework/main_thread.h"

namespace zota {

namespace {

FileDialogRunner fileRunner;     // set by tests on the GUI thread before any panel runs
DirectoryRunner directoryRunner;

// Fills the row from the type's panel entry. On false the row is untouched, so a caller may reuse
// one row for many types.
bool RowFor(FILEFTYPE type, FILEDIALOGROW& row) {
  const FILEPANELROW* panel = type.PanelRow();
  if (panel == nullptr) return false;
  row.type = type;
  row.title = QString::fromUtf8(panel->title);
  row.allowed.clear();
  // The default extension goes in first because RowSuffix and FileDialogFilter both look at the
  // front entry.
  if (panel->defaultExtension != nullptr) row.allowed << QString::fromUtf8(panel->defaultExtension);
  const QString pattern = QString::fromUtf8(panel->pattern);
  for (const QString& entry : pattern.split(';', Qt::SkipEmptyParts)) {
    // Entries may be written with their "." ("*.csv" or ".csv").
    QString bare = entry.trimmed();
    // Both spellings end up bare: "*.csv" and ".csv" give "csv", while "*.*" gives "*", the mark
    // for any file. An entry equal to one already there, such as the default extension, is not
    // added twice.
    if (bare.startsWith("*.")) bare = bare.mid(2);
    if (bare.startsWith('.')) bare = bare.mid(1);
    if (!bare.isEmpty() && !row.allowed.contains(bare)) row.allowed << bare;
  }
  return true;
}

FILEDIALOGANSWER RunPanel(const FILEDIALOGREQUEST& request) {
  if (fileRunner) return fileRunner(request);
  std::unique_ptr<QFileDialog> panel(MakeFileDialog(request, nullptr));
  FILEDIALOGANSWER answer;
  // Accepting with nothing selected counts as a cancel, which keeps front() below from being
  // called on an empty list.
  answer.accepted = panel->exec() == QDialog::Accepted && !panel->selectedFiles().isEmpty();
  if (answer.accepted) answer.path = panel->selectedFiles().front();
  // The filters were set in row order, so a filter's index is its row. If the selected filter is
  // not found, the -1 falls back to row 0.
  answer.row = int(panel->nameFilters().indexOf(panel->selectedNameFilter()));
  if (answer.row < 0) answer.row = 0;
  return answer;
}

bool CopyPath(const QString& path, char* out) {
  const QByteArray bytes = path.toUtf8();
  // The limit is in UTF-8 bytes, not characters, and a length equal to kPathMax is refused because
  // the closing zero needs a byte too. On refusal the buffer keeps its old content.
  if (bytes.isEmpty() || size_t(bytes.size()) >= kPathMax) return false;
  std::memcpy(out, bytes.constData(), size_t(bytes.size()) + 1);
  return true;
}

}  // namespace

std::vector<FILEDIALOGROW> FileDialogRows(const FILEFTYPE* types, FILEFTYPE initial) {
  std::vector<FILEDIALOGROW> rows;
  FILEDIALOGROW row;
  if (types == nullptr) {
    if (RowFor(initial, row)) rows.push_back(row);
  } else {
    if (initial >= 2 && RowFor(initial, row)) rows.push_back(row);
    for (const FILEFTYPE* t = types; t->code > 0 && t->code != kFileTypeAny; ++t) {
      // The initial type was already tried above, so skipping it here keeps it from appearing
      // twice when the list names it as well.
      if (*t != initial && RowFor(*t, row)) rows.push_back(row);
    }
  }
  if (rows.empty() && RowFor(kFileTypeAny, row)) rows.push_back(row);
  // Plain text is read by the text readers, so its row also shows the files of the text data
  // formats the panel offers: a panel that opens on it does not hide a CSV file.
  for (FILEDIALOGROW& plain : rows) {
    if (plain.type != kFileTypePlainText) continue;
    // Only the string list inside a row grows here, never the vector, so both references stay
    // valid. The plain-text row meets itself too, without effect, as its own extension is already
    // present.
    for (const FILEDIALOGROW& other : rows) {
      const int code = other.type.code;
      if (code <= kFileTypeNone || code >= 200 || (other.type.Specs().word2 & 0x4) != 0) continue;
      // Not tested for null: a row exists only because RowFor found a panel entry for its type.
      const FILEPANELROW* panel = other.type.PanelRow();
      if (panel->defaultExtension == nullptr) continue;
      const QString extension = QString::fromUtf8(panel->defaultExtension);
      if (!plain.allowed.contains(extension)) plain.allowed << extension;
    }
  }
  return rows;
}

QString FileDialogFilter(const FILEDIALOGROW& row, bool showAll) {
  QStringList globs;
  // A row titled "Table" that allows csv and txt gives "Table (*.csv *.txt)", or "Table (*)" with
  // showAll. A "*" behind the first place is dropped, so it does not open the whole filter to
  // every file.
  if (!showAll && !row.allowed.isEmpty() && row.allowed.front() != "*") {
    for (const QString& type : row.allowed) {
      if (type != "*") globs << "*." + type;
    }
  }
  if (globs.isEmpty()) globs << "*";
  return row.title + " (" + globs.join(' ') + ")";
}

QString RowSuffix(const FILEDIALOGROW& row) {
  if (row.allowed.isEmpty()) return {};
  // Only the front entry counts. A "*" there is caught by the pattern test below, so an any-file
  // row adds no extension.
  const QString& first = row.allowed.front();
  // A pattern ("w??", "htm*") names no one extension to add.
  if (first.contains(QRegularExpression(QStringLiteral("[*?\\[]")))) return {};
  return first;
}

std::string SafeFileName(const std::string& title) {
  // Letters, digits and "._-" (UTF-8 letters kept); each run of anything else one "_", none at
  // the ends, and no leading "." or "-" (a hidden file, an option).
  std::string out;
  // Read as unsigned because isalnum must not be given a negative value, and so that the bytes of
  // UTF-8 letters compare as 0x80 or more.
  for (const unsigned char c : title) {
    const bool kept = std::isalnum(c) != 0 || c == '.' || c == '_' || c == '-' || c >= 0x80;
    if (kept) {
      out += char(c);
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  const size_t start = out.find_first_not_of(".-_");
  return start == std::string::npos ? std::string() : out.substr(start);
}

QFileDialog* MakeFileDialog(const FILEDIALOGREQUEST& request, QWidget* parent) {
  auto* panel = new QFileDialog(parent, request.prompt);
  // The check box below is put into the dialog's own grid layout, which a platform panel would not
  // show.
  panel->setOption(QFileDialog::DontUseNativeDialog);
  panel->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  panel->setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.directory.isEmpty()) panel->setDirectory(request.directory);
  if (request.save && !request.name.isEmpty()) panel->selectFile(request.name);
  // Copied, because the connected lambdas live as long as the panel and may outlast the request.
  const std::vector<FILEDIALOGROW> rows = request.rows;
  auto filters = [rows](bool showAll) {
    QStringList list;
    for (const FILEDIALOGROW& row : rows) list << FileDialogFilter(row, showAll);
    return list;
  };
  panel->setNameFilters(filters(false));
  // A name typed without an extension takes the chosen type's, before the panel asks about
  // replacing a file of that name.
  auto suffixFor = [rows](qsizetype row) {
    // An index of -1, from a filter that is not in the list, gives an empty suffix, so nothing is
    // added to the typed name.
    return row >= 0 && size_t(row) < rows.size() ? RowSuffix(rows[size_t(row)]) : QString();
  };
  // The first row is selected from the start without a filterSelected signal, so its suffix is set
  // by hand.
  panel->setDefaultSuffix(suffixFor(0));
  QObject::connect(panel, &QFileDialog::filterSelected, panel, [panel, suffixFor](const QString& filter) {
    panel->setDefaultSuffix(suffixFor(panel->nameFilters().indexOf(filter)));
  });
  // The check box keeps the chosen row while letting every file show.
  auto* showAll = new QCheckBox(QObject::tr("Show All Files"), panel);
  showAll->setObjectName("showAllFiles");
  if (auto* grid = qobject_cast<QGridLayout*>(panel->layout())) {
    grid->addWidget(showAll, grid->rowCount(), 0, 1, grid->columnCount());
  }
  QObject::connect(showAll, &QCheckBox::toggled, panel, [panel, filters](bool on) {
    // Read before setNameFilters, which replaces the list and the selection. The index carries the
    // choice over because the texts differ: "Table (*.csv)" turns into "Table (*)".
    const qsizetype row = panel->nameFilters().indexOf(panel->selectedNameFilter());
    const QStringList list = filters(on);
    panel->setNameFilters(list);
    if (row >= 0 && row < list.size()) panel->selectNameFilter(list[row]);
  });
  return panel;
}

void SetFileDialogRunner(FileDialogRunner runner) { fileRunner = std::move(runner); }
void SetDirectoryRunner(DirectoryRunner runner) { directoryRunner = std::move(runner); }

namespace {

// Runs the panel on the GUI thread; the chosen path, or empty when cancelled. FDialogTypeCode
// receives the chosen row's type.
QString ChoosePath(bool save, const char* name, const char* prompt, const FILEFTYPE* types,
                   FILEFTYPE initial) {
  FILEDIALOGREQUEST request;
  request.save = save;
  request.prompt = QString::fromUtf8(prompt != nullptr ? prompt : "");
  request.name = QString::fromUtf8(name != nullptr ? name : "");
  request.directory = QString::fromUtf8(Folders().DefaultPath);
  request.rows = FileDialogRows(types, initial);
  const FILEDIALOGANSWER answer = OnMainThread([&] { return RunPanel(request); });
  if (!answer.accepted) return {};
  // An installed runner can answer with any row number, so it is checked before use. Out of range,
  // or after a cancel, the recorded type stays as it was.
  if (answer.row >= 0 && size_t(answer.row) < request.rows.size()) {
    FileDialogType() = request.rows[size_t(answer.row)].type;
  }
  return answer.path;
}

}  // namespace

int FDialogFileName(FILE** file, const char* name, const char* prompt, const FILEFTYPE* types,
                    FILEFTYPE initial, ACCESSCODE access) {
  // The create bit alone decides between a save and an open panel.
  const QString path = ChoosePath((access & kAccessCreate) != 0, name, prompt, types, initial);
  if (path.isEmpty()) return kFileOpenCancelled;
  const QFileInfo chosen(path);
  // Kept in named strings because the c_str() pointers must stay valid during the call.
  // "/data/a.csv" is passed on as "a.csv" and "/data".
  const std::string fileName = chosen.fileName().toStdString();
  const std::string folder = chosen.absolutePath().toStdString();
  return FileNameOpen(file, fileName.c_str(), folder.c_str(), access, FALSE);
}

LOGICAL FDialogSavePath(char* path, const char* name, const char* prompt, const FILEFTYPE* types,
                        FILEFTYPE initial) {
  const QString chosen = ChoosePath(true, name, prompt, types, initial);
  if (chosen.isEmpty()) return FALSE;
  // A path too long for the buffer returns the same FALSE as a cancel, so the caller cannot tell
  // the two apart.
  return CopyPath(QFileInfo(chosen).absoluteFilePath(), path) ? TRUE : FALSE;
}

LOGICAL FDialogDirectory(char* directory) {
  // The buffer is both input and output: the start folder is copied out first, and the buffer is
  // written only after a choice that fits.
  const QString start = QString::fromUtf8(directory);
  QString chosen;
  const bool accepted = OnMainThread([&] {
    if (directoryRunner) return directoryRunner(start, chosen);
    QFileDialog panel(nullptr, QObject::tr("Select Directory"), start);
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return false;
    chosen = panel.selectedFiles().front();
    return true;
  });
  if (!accepted) return FALSE;
  return CopyPath(chosen, directory) ? TRUE : FALSE;
}

int FileNameGetDialog(const char* what, char* path, ACCESSCODE access, FILEFTYPE type) {
  const std::string prompt = std::string("File for ") + (what != nullptr ? what : "");
  FILE* file = nullptr;
  const int status = FDialogFileName(&file, nullptr, prompt.c_str(), type.FileTypes(), 0xFFFF, access);
  // The file was opened only to get its status, so it is closed at once. It is still null after a
  // cancel.
  if (file != nullptr) std::fclose(file);
  // Any status below 1, including the -1 of a cancel, leaves the caller's path untouched.
  if (status < 1) return status;
  std::strcpy(path, LastFileName);
  return status;
}

}  // namespace zota
