// The JSON form of a program window.
#include "gui/shell/program_json.h"

#include <Qsci/qsciscintillabase.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "base/filename_open.h"
#include "gui/framework/file_dialogs.h"
#include "gui/shell/text_commands.h"
#include "platform/files.h"
#include "platform/safe_write.h"

namespace zota {

namespace {

using S = QsciScintillaBase;

constexpr int kOutputLineState = 1;

// A line's kind: the writer's key, and the other one older forms used.
constexpr const char kKindKey[] = "type";
constexpr const char kOtherKindKey[] = "state";

// SCI_REPLACESEL reads up to the first zero byte and leaves the caret behind the new text, so
// lines inserted one after another keep their order. A selection in the window is replaced by the
// first of them.
void InsertAtCaret(SciTextDocument& doc, const std::string& text) {
  doc.EditorWait(S::SCI_REPLACESEL, 0UL, const_cast<char*>(text.c_str()));
}

}  // namespace

Json::Value ProgramForm(SciTextDocument& doc, const std::string& name) {
  Json::Value lines(Json::arrayValue);
  const long end = doc.SelectEOF();
  // row counts lines for LineNote while pos is the offset the other calls take, so the two must
  // advance together. An empty window gives an empty array.
  for (long row = 0, pos = 0; pos < end; ++row) {
    const long next = doc.LineNextStartOf(pos);
    std::string text = doc.CopyRange(pos, pos + doc.LineLengthOf(pos));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.pop_back();
    Json::Value line(Json::objectValue);
    line["text"] = text;
    line[kKindKey] = doc.GetLineState(pos) == kOutputLineState ? "o" : "x";
    const std::string note = LineNote(doc, row);
    if (!note.empty()) line["note"] = note;
    lines.append(line);
    // When the next line start does not move on, stopping here keeps the loop from repeating the
    // last line forever.
    if (next <= pos) break;
    pos = next;
  }
  Json::Value form(Json::objectValue);
  form["filetype"] = "ZOTAZPF";
  form["version"] = kProgramFormVersion;
  form["name"] = name;
  form["text"] = lines;
  return form;
}

bool InsertProgramForm(SciTextDocument& doc, const Json::Value& form) {
  if (!form.isObject() || !form["text"].isArray()) return false;
  for (const Json::Value& line : form["text"]) {
    if (!line.isObject() || !line["text"].isString()) continue;
    // Taken before the insertion, since the caret moves past the line end while the kind and note
    // belong to the line just inserted.
    const long at = doc.GetInsertionPosition();
    InsertAtCaret(doc, line["text"].asString() + "\n");
    // With both keys present "type" wins; a value that is not the string "o" gives program text.
    const Json::Value& kind = line.isMember(kKindKey) ? line[kKindKey] : line[kOtherKindKey];
    doc.SetLineState(at, kind.isString() && kind.asString() == "o" ? kOutputLineState : 0);
    if (line["note"].isString()) SetLineNote(doc, doc.RowOf(at), line["note"].asString());
  }
  return true;
}

bool WriteProgramForm(SciTextDocument& doc, const std::string& name, const char* path) {
  // lstat looks at the link itself, where stat would report its target. A path that does not exist
  // yet passes, so a new file can be written.
  struct stat info {};
  if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) return false;
  std::ostringstream text;
  text << ProgramForm(doc, name) << '\n';
  const std::string bytes = text.str();
  return SafeWriteFile(path, bytes.data(), bytes.size());
}

bool ReadProgramForm(SciTextDocument& doc, const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  Json::Value form;
  Json::CharReaderBuilder builder;
  std::string errors;
  if (!Json::parseFromStream(builder, in, &form, &errors)) return false;
  return InsertProgramForm(doc, form);
}

void ToJSON(SciTextDocument& doc, const std::string& name) {
  char path[kPathMax] = "";
  if (!FDialogSavePath(path, kProgramFormName, "Save Program Form", nullptr, 0)) return;
  WriteProgramForm(doc, name, path);
}

void TestOpenZPFJ(SciTextDocument& doc) {
  FILE* file = nullptr;
  if (FDialogFileName(&file, kProgramFormName, "Open Program Form", nullptr, 0, 0) != kFileOpenRead || file == nullptr)
    return;
  std::string bytes;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  std::fclose(file);
  Json::Value form;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::istringstream in(bytes);
  if (Json::parseFromStream(builder, in, &form, &errors)) InsertProgramForm(doc, form);
}

}  // namespace zota
